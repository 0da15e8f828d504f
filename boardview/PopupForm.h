// TPopupForm: the small stay-on-top tool window that explains the spot under a ring. The ring
// that builds it owns it; closing only hides it. Its activation lights the rings brightest, and
// once the mouse came in from the ring it closes when the mouse leaves it.
#pragma once
#include "toolkit/controls/Form.h"

class TBoardHighlight;
class TStatusBar;

class TPopupForm : public TForm {
 public:
  T_CLASS(TPopupForm, TForm)
  explicit TPopupForm(TComponent* AOwner) : TForm(AOwner) {}

  TStatusBar* PopupStatus = nullptr;       // owned by the popup as a component
  TBoardHighlight* FHighlight = nullptr;   // the ring that built it; not owned
  bool FCloseOnLeave = false;

  void WndProc(TMessage& Message) override;
};
