// TPopupForm: the small stay-on-top tool window that explains the spot under a ring. The ring
// that builds it owns it; closing only hides it. Its activation lights the rings brightest, and
// once the mouse came in from the ring it closes when the mouse leaves it. When the screen
// changes, a popup on it is kept on the screen by the rule it opened with.
#pragma once
#include "toolkit/controls/Form.h"

class TBoardHighlight;
class TStatusBar;

class TPopupForm : public TForm {
 public:
  T_CLASS(TPopupForm, TForm)
  explicit TPopupForm(TComponent* AOwner) : TForm(AOwner) {}

  TStatusBar* PopupStatus = nullptr;       // owned by the popup as a component

  // The ring that built the popup and follows its activation.
  void SetHighlight(TBoardHighlight* Value) { FHighlight = Value; }
  // Set when the mouse came in from the ring: leaving the window then closes it.
  bool CloseOnLeave() const { return FCloseOnLeave; }
  void SetCloseOnLeave(bool Value) { FCloseOnLeave = Value; }

  // Moves the window onto the primary screen, as it is placed when it opens: one pass per
  // axis, so a popup larger than the screen ends at a negative place.
  void KeepOnScreen();

  void WndProc(TMessage& Message) override;

  // Described by its explanation, what the status memo shows: a screen reader reads it as the
  // window opens or comes back, whichever control has the focus then (shown again, the popup
  // gives the focus back to the one that had it, a button as often as the panel).
  std::string AccessibleDescription() const override;

 private:
  TBoardHighlight* FHighlight = nullptr;   // the ring that built it; not owned
  bool FCloseOnLeave = false;
};
