/*
 * Turns mouse and keyboard input into one pushed-in look and repaints when it changes. The mouse
 * handlers keep FMouseDown and FMouseInside, the Space handling keeps FSpaceDown, and Paint draws
 * from Pressed, which combines them. Enter clicks on key down, Space on key up; mouse events go on
 * to TButtonBase with no Click call here. Where a base call or a focus change may run handlers
 * that destroy the button, an alive token is tested before members are touched again.
 */
#include "toolkit/widgets/Button.h"

#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/MnemonicText.h"
#include "toolkit/graphics/Bevel.h"

TButton::TButton(TComponent* AOwner) : TButtonBase(AOwner) {
  SetControlStyle(csSetCaption | csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks);
  StoreSize(75, 25);
  SetTabStop(true);
  StoreColor(clBtnFace);
}

void TButton::SetDefault(bool Value) {
  if (Value == Default()) return;
  TButtonBase::SetDefault(Value);
  Invalidate();
}

// F->Active() matters: when the form is inactive, a default button keeps its frame even if another
// button is the form's active control.
bool TButton::ShowsDefaultFrame() const {
  if (Focused()) return true;
  if (!Default()) return false;
  // While another button holds the focus, that one is what Enter clicks.
  const TForm* F = GetParentForm();
  const TWinControl* Focus = F ? F->ActiveControl() : nullptr;
  return !(Focus && Focus != this && Focus->Is<TButton>() && F->Active());
}

bool TButton::WantsKey(uint32_t Key, TShiftState Shift) const {
  return Key == VK_RETURN && !(Shift & (ssAlt | ssCtrl));
}

void TButton::KeyDown(uint32_t& Key, TShiftState Shift) {
  auto Token = AliveToken();
  TButtonBase::KeyDown(Key, Shift);
  // A zero Key means the base or a handler has consumed it. Key is cleared before Click below,
  // because the click may destroy the button.
  if (Token.expired() || Key == 0) return;
  if (Key == VK_RETURN) {
    Key = 0;
    Click();
  } else if (Key == VK_SPACE && !(Shift & (ssAlt | ssCtrl))) {
    Key = 0;
    // A held Space repeats its key down; FSpaceDown lets the first one alone repaint.
    if (!FSpaceDown) {
      FSpaceDown = true;
      Invalidate();
    }
  }
}

void TButton::KeyUp(uint32_t& Key, TShiftState Shift) {
  TButtonBase::KeyUp(Key, Shift);
  // A Space that was pressed elsewhere, or whose press DoExit cancelled, comes up here without a
  // click.
  if (Key != VK_SPACE || !FSpaceDown) return;
  FSpaceDown = false;
  Invalidate();
  Key = 0;
  Click();
}

void TButton::DoEnter() {
  auto Token = AliveToken();
  TButtonBase::DoEnter();
  if (!Token.expired()) RepaintDefaultButton();
}

void TButton::DoExit() {
  // Losing the focus ends a press by keyboard without a click.
  FSpaceDown = false;
  Invalidate();
  auto Token = AliveToken();
  TButtonBase::DoExit();
  if (!Token.expired()) RepaintDefaultButton();
}

void TButton::RepaintDefaultButton() {
  if (TForm* F = GetParentForm())
    if (TButtonBase* B = F->DefaultButton(); B && B != this) B->Invalidate();
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  auto Token = AliveToken();
  if (Button == mbLeft) {
    // SetFocus runs exit and enter handlers, hence the token test before the press is recorded.
    if (CanFocus() && !Focused()) SetFocus();
    if (Token.expired()) return;
    FMouseDown = true;
    FMouseInside = true;
    Invalidate();
  }
  TButtonBase::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y) {
  // FMouseDown stays set while the pointer is outside, so dragging back in pushes the button in
  // again.
  if (FMouseDown) {
    const bool Inside = ClientRect().Contains({X, Y});
    if (Inside != FMouseInside) {
      FMouseInside = Inside;
      Invalidate();
    }
  }
  TButtonBase::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && FMouseDown) {
    FMouseDown = false;
    Invalidate();
  }
  TButtonBase::MouseUp(Button, Shift, X, Y);
}

void TButton::Paint() {
  TCanvas& C = Canvas();
  const TRect R = ClientRect();
  const bool Down = Pressed();
  const TRect Face = DrawButtonFace(C, R, Down ? bfPressed : ShowsDefaultFrame() ? bfDefault : bfNormal);

  {
    TCanvasSave Clipped(C);
    C.IntersectClip(Face);
    C.Font().Assign(Font());
    C.Brush().Style = bsClear;
    // The caption is centred in the whole client area: 30 pixels wide on a 75 pixel button it
    // starts at (75 - 30) / 2 = 22, or 23 when pressed.
    const TSize S = MnemonicTextExtent(Font(), Caption());
    int X = R.Left + (R.Width() - S.cx) / 2, Y = R.Top + (R.Height() - S.cy) / 2;
    if (Down) {
      ++X;
      ++Y;
    }
    if (Enabled()) DrawMnemonicText(C, X, Y, Caption(), true);
    else DrawEmbossedText(C, X, Y, Caption(), true);
  }

  if (Focused()) DrawFocusRect(C, {R.Left + 4, R.Top + 4, R.Right - 4, R.Bottom - 4});
}
