// TButton: the classic push button. It takes the focus when pressed, shows itself pushed in
// while the left button is held over it (or Space is held), and clicks when released over it
// or when Space comes up. The form's default button, or the button that has the focus, carries
// an extra black frame and is what Enter clicks; a focused button also shows a dotted focus
// rectangle. Clicks go through TButtonBase::Click, which hands a modal result to the form.
#pragma once
#include "toolkit/controls/ButtonBase.h"
#include "toolkit/controls/Form.h"

class TButton : public TButtonBase {
 public:
  T_CLASS(TButton, TButtonBase)
  // A button of the standard size, 75 by 25, that takes part in tabbing.
  explicit TButton(TComponent* AOwner);

  // As TButtonBase's, and the look follows at once.
  void SetDefault(bool Value);
  // Drawn pushed in: the left button is held over it, or Space is held while it has the focus.
  bool Pressed() const { return (FMouseDown && FMouseInside) || FSpaceDown; }
  // Carries the default frame: it has the focus, or it is the form's Default button while the
  // focus is on something that is not a button.
  bool ShowsDefaultFrame() const;

  // Enter clicks the focused button itself rather than the form's default one.
  bool WantsKey(uint32_t Key, TShiftState Shift) const override;
  void KeyDown(uint32_t& Key, TShiftState Shift) override;
  void KeyUp(uint32_t& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  // The focus moved onto or off a button: the form's default button gains or loses its frame.
  void RepaintDefaultButton();
  bool FMouseDown = false;
  bool FMouseInside = false;
  bool FSpaceDown = false;
};
