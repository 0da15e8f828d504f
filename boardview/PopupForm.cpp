#include "boardview/PopupForm.h"

#include "boardview/BoardHighlight.h"
#include "boardview/RadioPanel.h"
#include "toolkit/controls/Screen.h"

void TPopupForm::KeepOnScreen() {
  const int SW = Screen->Width(), SH = Screen->Height();
  if (Left() < 0) SetLeft(0);
  else if (Left() + Width() > SW) SetLeft(SW - Width());
  if (Top() < 0) SetTop(0);
  else if (Top() + Height() > SH) SetTop(SH - Height());
}

void TPopupForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_DISPLAYCHANGE:
      if (Visible()) KeepOnScreen();
      TForm::WndProc(Message);
      return;
    case WM_ACTIVATE:
      // The ring follows the window's activation; the form's own handling does not run.
      if (FHighlight) FHighlight->SetActive((Message.WParam & 0xFFFF) != WA_INACTIVE);
      Message.Result = 0;
      return;
    case CM_MOUSELEAVE: {
      // Arrives when the mouse leaves the window or one of its controls: only leaving the whole
      // window closes it, and only when the mouse came in from the ring.
      TPoint P = Screen->CursorPos();
      P = {P.X - Left(), P.Y - Top()};
      if (!PtInRect(Rect(0, 0, Width(), Height()), P) && FCloseOnLeave) {
        Close();
        return;
      }
      TForm::WndProc(Message);
      return;
    }
    default:
      TForm::WndProc(Message);
  }
}

std::string TPopupForm::AccessibleDescription() const {
  // The panel of the ring that built the popup is the one in it; without one the memo is empty.
  const TRadioPanel* Panel = FHighlight ? FHighlight->RadioPanel() : nullptr;
  return Panel && Panel->Parent() == this ? Panel->StatusText() : std::string();
}
