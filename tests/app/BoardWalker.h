// TBoardWalker: a person at the real board, made of dice. Each Step picks one thing a person
// can do, by weight, and does it through the headless display's input (or lets time pass):
// moving the mouse anywhere (onto rings, along and across popup edges, over the menu bar and
// its drop-downs), clicking, pressing and releasing apart, keys, the close box of a window,
// activating a window, the popups' and the help window's buttons, menu commands. A seed gives
// the same walk every time; Trail() tells it step by step, so a failure can be replayed.
//
// Ending the program is left out: File, Exit, Alt+F4 on the main window and its close box are
// steered round (a walk that still ends it just stops there).
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "WalkSession.h"

class TButton;

class TBoardWalker {
 public:
  TBoardWalker(TWalkSession& Session, uint32_t Seed);

  // Does one action and lets the program settle; returns what was done.
  std::string Step();
  const std::vector<std::string>& Trail() const { return FTrail; }
  std::string TrailText() const;

 private:
  using TDo = std::string (TBoardWalker::*)();
  struct TAction {
    const char* Name;
    int Weight;
    TDo Do;
  };
  static const std::vector<TAction>& Actions();

  // Actions.
  std::string Move();
  std::string Click();
  std::string Press();
  std::string Release();
  std::string Key();
  std::string MenuCommand();
  std::string CloseBox();
  std::string Activate();
  std::string PassTime();
  std::string FormButton();

  // Where to point: anywhere, at a ring, at a window's edge or inside it, at the menu bar, at a
  // drop-down entry, or a few pixels from where the mouse is.
  TPoint Target(std::string& Where);
  // Lets go of a held button where the mouse is (a mouse has no second press of one button);
  // says so for the trail.
  std::string LetGo();
  // A press here would choose File, Exit.
  bool ChoosesExit(TPoint P) const;
  // Forms other than the main window that are showing now (popups, help, support, drop-down).
  std::vector<TForm*> OtherForms(bool WithDropDown) const;
  std::vector<TButton*> ShowingButtons() const;
  int Roll(int N) { return std::uniform_int_distribution<int>(0, N - 1)(FRandom); }
  int Between(int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(FRandom); }
  template <class T> const T& Pick(const std::vector<T>& V) { return V[Roll(int(V.size()))]; }

  TWalkSession& FSession;
  std::mt19937 FRandom;
  std::vector<std::string> FTrail;
  TPoint FCursor{-1, -1};
  bool FPressed = false;
  int FButton = 0;  // the button held down, 0 for none
};
