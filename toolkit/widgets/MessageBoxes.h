// The message-box services of the widgets.
//
// TMessageBoxes: the real boxes: each one a TMessageForm run modally until the user answers.
//
// TScriptedMessageBoxes: boxes answered by script, for tests and other runs without a user. Each
// box is really shown (it is painted, and it holds the modal place, so other windows take no
// input) until its answer comes at the display clock's time; timers go on meanwhile. Answers are
// used in order; a box without one gets its default button at once. Every box is recorded.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "toolkit/controls/MessageBoxService.h"

class TApplication;

class TMessageBoxes : public TMessageBoxService {
 public:
  explicit TMessageBoxes(TApplication& App) : FApp(App) {}
  int Show(const std::string& Text, const std::string& Caption, uint32_t Flags) override;

 private:
  TApplication& FApp;
};

struct TShownBox {
  std::string Text;
  std::string Caption;
  uint32_t Flags = 0;
  int64_t OpenedAt = 0;  // the display clock's time
  bool Scripted = false;
};

class TScriptedMessageBoxes : public TMessageBoxService {
 public:
  explicit TScriptedMessageBoxes(TApplication& App) : FApp(App) {}
  int Show(const std::string& Text, const std::string& Caption, uint32_t Flags) override;

  // The next box is answered with Answer after HoldMs of the display's clock.
  void Script(int Answer, int64_t HoldMs = 0) { FScript.push_back({Answer, HoldMs}); }
  const std::vector<TShownBox>& Shown() const { return FShown; }
  void Clear() { FShown.clear(); }

 private:
  struct TScripted {
    int Answer;
    int64_t HoldMs;
  };
  TApplication& FApp;
  std::deque<TScripted> FScript;
  std::vector<TShownBox> FShown;
};

// Gives App the real boxes.
void UseMessageBoxes(TApplication& App);
// Gives App boxes answered by script, and returns them.
TScriptedMessageBoxes& UseScriptedMessageBoxes(TApplication& App);
// The scripted boxes of the application object; throws EInvalidOperation when it has others.
TScriptedMessageBoxes& ScriptedBoxes();
