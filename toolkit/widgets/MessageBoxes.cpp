/*
 * Shows message boxes through a form that runs modally, with the answer coming either from the
 * user or from a queue. The scripted service records each box, settles its answer beforehand and
 * keeps the form up until the time that answer is due.
 */
#include "toolkit/widgets/MessageBoxes.h"

#include <memory>

#include "toolkit/controls/Application.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/widgets/MessageBoxForm.h"

int TMessageBoxes::Show(const std::string& Text, const std::string& Caption, uint32_t Flags) {
  // The weak reference covers a form freed while it ran: Get then gives null, and deleting null
  // does nothing.
  TWeakRef<TMessageForm> Box(new TMessageForm(&FApp, Text, Caption, Flags));
  const int Answer = Box.Get()->Execute();
  delete Box.Get();
  return Answer;
}

namespace {

// The answer of a box's default button: the second button with MB_DEFBUTTON2, else the first.
int DefaultAnswer(uint32_t Flags) {
  // For MB_YESNO | MB_DEFBUTTON2, 0x104, this mask leaves 0x100 and the one below leaves 4, so the
  // answer is IDNO.
  const bool Second = (Flags & 0x0F00) == MB_DEFBUTTON2;
  switch (Flags & 0x0F) {
    case MB_OKCANCEL: return Second ? IDCANCEL : IDOK;
    case MB_YESNO: return Second ? IDNO : IDYES;
    case MB_RETRYCANCEL: return Second ? IDCANCEL : IDRETRY;
    default: return IDOK;
  }
}

}  // namespace

int TScriptedMessageBoxes::Show(const std::string& Text, const std::string& Caption, uint32_t Flags) {
  const bool Scripted = !FScript.empty();
  FShown.push_back({Text, Caption, Flags, FApp.Now(), Scripted});
  int Answer = DefaultAnswer(Flags);
  int64_t AnswerAt = FApp.Now();
  if (Scripted) {
    Answer = FScript.front().Answer;
    // The deadline is a point in time: at clock 1000, a hold of 250 gives 1250.
    AnswerAt += FScript.front().HoldMs;
    // Taken off before the form runs, so a box opened meanwhile gets the next answer.
    FScript.pop_front();
  }
  TWeakRef<TMessageForm> Box(new TMessageForm(&FApp, Text, Caption, Flags));
  FApp.ShowModalUntil(Box.Get(), AnswerAt);
  delete Box.Get();
  return Answer;
}

void UseMessageBoxes(TApplication& App) { App.SetMessageBoxService(std::make_unique<TMessageBoxes>(App)); }

TScriptedMessageBoxes& UseScriptedMessageBoxes(TApplication& App) {
  auto Boxes = std::make_unique<TScriptedMessageBoxes>(App);
  // Taken before the move empties the pointer; the object itself stays where it is.
  TScriptedMessageBoxes& Result = *Boxes;
  App.SetMessageBoxService(std::move(Boxes));
  return Result;
}

TScriptedMessageBoxes& ScriptedBoxes() {
  auto* Boxes = Application ? dynamic_cast<TScriptedMessageBoxes*>(Application->MessageBoxService()) : nullptr;
  if (!Boxes) throw EInvalidOperation("The application's message boxes are not scripted");
  return *Boxes;
}
