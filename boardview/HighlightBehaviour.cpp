// How a ring answers the mouse and its popup's activation, and how it repeats every change on
// its linked highlights.
#include "boardview/BoardHighlight.h"
#include "boardview/PopupForm.h"
#include "boardview/TitleText.h"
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
      FPopup->SetCloseOnLeave(true);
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
  if (Token.expired()) return;
  // A ring clicked while it is not lit never had the mouse entry the click stands on: its popup
  // was closed while the mouse stayed on it (from the keyboard, the close box, or the popup
  // leaving under a held button), and no new entry comes while the mouse does not move off.
  // The click takes the entry first, so the group lights and its popup shows the way hovering
  // shows it; pinning it then keeps the rings lit exactly as long as the popup is open.
  if (!FMouseIn) {
    Perform(CM_MOUSEENTER, 0, 0);
    if (Token.expired()) return;
  }
  PinLinked();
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
  // Focusing a hidden window is refused; a hidden popup is shown again instead. Click lights the
  // group and shows the popup before it pins, so this only guards callers that do not.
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
