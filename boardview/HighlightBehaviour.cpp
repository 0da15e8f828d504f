// How a ring answers the mouse and its popup's activation, and how it repeats every change on
// its linked highlights.
#include "boardview/BoardHighlight.h"
#include "boardview/PopupForm.h"
#include "toolkit/controls/Screen.h"

void TBoardHighlight::CMMouseEnter(TMessage& Message) {
  if (FMouseIn) return;
  FMouseIn = true;
  Invalidate();
  auto Token = AliveToken();
  if (FCreatePopup) ShowPopup();
  if (Token.expired() || Message.WParam == 1) return;
  ForEachLinked([](TBoardHighlight* H) { H->Perform(CM_MOUSEENTER, 1, 0); });
}

void TBoardHighlight::CMMouseLeave(TMessage& Message) {
  if (!FMouseIn) return;
  auto Token = AliveToken();
  if (FPopup && !FPinned) {
    TPoint P = Screen->CursorPos();
    P = {P.X - FPopup->Left(), P.Y - FPopup->Top()};
    if (PtInRect(Rect(0, 0, FPopup->Width(), FPopup->Height()), P)) {
      // The mouse went into the popup: it stays, and closes itself when the mouse leaves it.
      FPopup->FCloseOnLeave = true;
      PinLinked();
    } else {
      FPopup->Close();
    }
  }
  // FMouseIn stays set while the popup is open; closing the popup clears it.
  if (Token.expired() || Message.WParam == 1) return;
  ForEachLinked([](TBoardHighlight* H) { H->Perform(CM_MOUSELEAVE, 1, 0); });
}

void TBoardHighlight::Click() {
  auto Token = AliveToken();
  TGraphicControl::Click();
  if (!Token.expired()) PinLinked();
}

void TBoardHighlight::PinLinked() {
  if (FPopup) {
    FPinned = true;
    SetMenuCheck(true);
  }
  ForEachLinked([](TBoardHighlight* H) { H->PinPopup(); });
}

void TBoardHighlight::PinPopup() {
  if (!FPopup) return;
  FPinned = true;
  SetMenuCheck(true);
  // A popup closed from the keyboard while the mouse stayed on the ring is hidden when the ring
  // is clicked; it is shown again rather than refused, so the click opens it as the user expects.
  if (!FPopup->Visible()) FPopup->ShowForm();
  FPopup->SetFocus();
}

void TBoardHighlight::SetActive(bool Active) { SetActiveState(Active, true); }

void TBoardHighlight::SetActiveState(bool Active, bool Propagate) {
  FActive = Active;
  BringToFront();
  Invalidate();
  TWinControl* Board = BoardParent();
  if (!Propagate || !Board) return;
  int N = Board->ControlCount();
  int I = 0;
  while (I < N) {
    TControl* C = Board->Controls(I);
    if (C && C != this && IsLinkedTo(C)) {
      // C moves to the end of the list; the next child slides into index I.
      static_cast<TBoardHighlight*>(C)->SetActiveState(Active, false);
      --N;
    } else {
      ++I;
    }
  }
}

void TBoardHighlight::ClearHover() {
  FMouseIn = false;
  Invalidate();
}

void TBoardHighlight::SetTitle(const std::string& Value) {
  if (Value == FTitle) return;
  FTitle = Value;
  FPlainTitle = StripAmpersands(Value);
  FTitleIdent = MakeIdent(Value);
}
