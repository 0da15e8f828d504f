// How controls, windows and buttons describe themselves to a screen reader (see Accessible.h).
#include "toolkit/controls/Application.h"
#include "toolkit/controls/ButtonBase.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/MnemonicText.h"

// The caption is passed through StripMnemonic, so the name a reader speaks comes from the caption
// text, not from a separate field.
std::string TControl::AccessibleName() const { return StripMnemonic(Caption()); }

TAccessibleStates TControl::AccessibleStates() const {
  TAccessibleStates S = 0;
  if (Enabled()) S |= asEnabled;
  if (Visible()) S |= asVisible;
  if (Showing()) S |= asShowing;
  return S;
}

TRect TControl::AccessibleExtents() const {
  if (!Showing()) return {};
  const TPoint O = ClientToScreen({0, 0});
  return Bounds(O.X, O.Y, Width(), Height());
}

TAccessible* TControl::AccessibleParent() const {
  // A control in a form's non-client area has no parent, so its form answers instead, matching
  // TForm::AccessibleChild, which lists it. With neither, the result is null.
  if (Parent()) return Parent();
  return NonClientForm();
}

int TWinControl::AccessibleChildCount() const {
  int N = 0;
  for (int I = 0; I < ControlCount(); ++I)
    if (Controls(I)->Visible()) ++N;
  return N;
}

TAccessible* TWinControl::AccessibleChild(int Index) const {
  // Index counts visible children only, since the short-circuit skips the decrement for hidden
  // ones. With children visible, hidden, visible, Index 1 yields the third. The same filter must
  // stay in AccessibleChildCount.
  for (int I = 0; I < ControlCount(); ++I)
    if (TControl* C = Controls(I); C->Visible() && Index-- == 0) return C;
  return nullptr;
}

TAccessibleStates TWinControl::AccessibleStates() const {
  TAccessibleStates S = TControl::AccessibleStates();
  // A control outside the tab order counts as focusable only while it holds the focus.
  if (CanFocus() && (TabStop() || Focused())) S |= asFocusable;
  if (Focused()) S |= asFocused;
  return S;
}

bool TWinControl::GrabAccessibleFocus() {
  if (!CanFocus()) return false;
  SetFocus();
  // Read back rather than assumed: TForm::FocusControl may only remember a control while another
  // program is active.
  return Focused();
}

TAccessibleRole TForm::AccessibleRole() const {
  return BorderStyle() == bsDialog ? arDialog : arFrame;
}

TAccessibleStates TForm::AccessibleStates() const {
  // Starts from TControl, not TWinControl, so the form sets its focus flags by its own rules,
  // without TabStop.
  TAccessibleStates S = TControl::AccessibleStates();
  if (Active()) S |= asActive;
  if (IsModal()) S |= asModal;
  if (BorderStyle() == bsSizeable || BorderStyle() == bsSizeToolWin) S |= asResizable;
  if (Visible() && Enabled()) S |= asFocusable;
  // The window itself is focused when it has the focus and no control of it does.
  if (Active() && Screen && Screen->ActiveControl() == this) S |= asFocused;
  return S;
}

TRect TForm::AccessibleExtents() const {
  // What is ours on the screen: the surface, menu bar and client area; the window manager draws
  // the frame and the caption around it as it likes.
  if (!Visible()) return {};
  const TPoint O = SurfaceScreenOrigin();
  const TRect S = SurfaceRect();
  return Bounds(O.X, O.Y, S.Width(), S.Height());
}

int TForm::AccessibleChildCount() const {
  int N = TWinControl::AccessibleChildCount();
  for (TGraphicControl* C : FNonClientControls)
    if (C->Visible()) ++N;
  return N;
}

TAccessible* TForm::AccessibleChild(int Index) const {
  for (TGraphicControl* C : FNonClientControls)
    if (C->Visible() && Index-- == 0) return C;
  // Each visible non-client control passed has lowered Index, so the remainder counts from the
  // first client child: with one visible bar, Index 2 arrives here as 1.
  return TWinControl::AccessibleChild(Index);
}

TAccessibleStates TButtonBase::AccessibleStates() const {
  TAccessibleStates S = TWinControl::AccessibleStates();
  if (Default()) S |= asDefault;
  return S;
}

bool TButtonBase::DoAccessibleAction(int Index) {
  // Action 0, the click, is the only one, and it is refused while the button is hidden or
  // disabled.
  if (Index != 0 || !Showing() || !Enabled()) return false;
  Click();
  return true;
}
