/*
 * Handles the frame, scroll position and input of a text view, leaving everything about the text
 * to virtual methods. Changes of size, bars or wrapping call UpdateLayout, from which a view is
 * expected to place the bars and then fit their ranges. FScrollPos and FLeftOffset hold the view's
 * position, and each is kept equal to its bar's position from both sides: input on a bar arrives
 * through OnScroll, while keys and code set the field and then the bar. Mouse input goes to the
 * bars first and selects text only when they decline it.
 */
#include "toolkit/controls/ScrollingTextView.h"

#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/graphics/Bevel.h"

namespace {

constexpr int Border = 2;             // the sunken edit border
constexpr int MarginX = 2;            // between the border (or bar) and the text
constexpr int MarginTop = 1;
constexpr int WheelLines = 3;         // lines a wheel notch scrolls
constexpr uint32_t KeyInsert = 0x2D;  // the platform's VK_INSERT
constexpr uint32_t RepeatTimerId = 1;

bool HasVertBar(TScrollStyle S) { return S == ssVertical || S == ssBoth; }
bool HasHorzBar(TScrollStyle S) { return S == ssHorizontal || S == ssBoth; }

}  // namespace

TScrollingTextView::TScrollingTextView(TComponent* AOwner) : TWinControl(AOwner), FBars(*this, RepeatTimerId) {
  SetControlStyle(csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks);
  StoreSize(185, 89);
  SetTabStop(true);
  StoreColor(clWindow);
  // Vertical movement goes through a virtual method, so a view can turn the bar's position into
  // one of its own. Sideways the bar has already clamped the value, and it is taken over as it is.
  FBars.Vert().OnScroll = [this](int Position) { VertBarScrolled(Position); };
  FBars.Horz().OnScroll = [this](int Position) {
    FLeftOffset = Position;
    Invalidate();
  };
  FBars.Horz().SetLineStep(HorzStep);
}

TScrollingTextView::~TScrollingTextView() = default;

void TScrollingTextView::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  UpdateLayout();
  Invalidate();
}

void TScrollingTextView::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  // Wrapped text has no sideways position, so the offset is dropped before the new layout is made.
  FLeftOffset = 0;
  UpdateLayout();
  Invalidate();
}

void TScrollingTextView::BoundsChanged() {
  TWinControl::BoundsChanged();
  UpdateLayout();
}

// ---------------------------------------------------------------------------------------------
// The field and its bars

TRect TScrollingTextView::TextRect() const {
  TRect R{Border, Border, Width() - Border, Height() - Border};
  // At 185 by 89 with both bars, the border leaves 2..183 by 2..87, the bars cut that to 167 and
  // 71, and the margins give 4..165 by 3..71.
  if (HasVertBar(FScrollBars)) R.Right -= TScrollBarPart::Thickness;
  if (HasHorzBar(FScrollBars)) R.Bottom -= TScrollBarPart::Thickness;
  R = {R.Left + MarginX, R.Top + MarginTop, R.Right - MarginX, R.Bottom};
  // A view smaller than its border, bars and margins gets an empty text area, not one of negative
  // size.
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

void TScrollingTextView::PlaceScrollBars() {
  TRect In{Border, Border, Width() - Border, Height() - Border};
  const bool V = HasVertBar(FScrollBars), H = HasHorzBar(FScrollBars);
  const int T = TScrollBarPart::Thickness;
  TScrollBarPart &VertBar = FBars.Vert(), &HorzBar = FBars.Horz();
  // For a view 10 wide the inside is 2..8. Here the vertical bar would span -8..8 at its full
  // thickness; the squeezed form below gives 2..8.
  if (!FBarsInsideBorder) {
    // With both bars on, each one stops short of the other by its thickness, leaving the corner
    // that TScrollBarPair paints.
    VertBar.SetBounds(V ? TRect{In.Right - T, In.Top, In.Right, In.Bottom - (H ? T : 0)} : TRect{});
    HorzBar.SetBounds(H ? TRect{In.Left, In.Bottom - T, In.Right - (V ? T : 0), In.Bottom} : TRect{});
    return;
  }
  if (In.Right < In.Left) In.Right = In.Left;
  if (In.Bottom < In.Top) In.Bottom = In.Top;
  VertBar.SetBounds(V ? TRect{std::max(In.Left, In.Right - T), In.Top, In.Right, std::max(In.Top, In.Bottom - (H ? T : 0))}
                      : TRect{});
  HorzBar.SetBounds(H ? TRect{In.Left, std::max(In.Top, In.Bottom - T), std::max(In.Left, In.Right - (V ? T : 0)), In.Bottom}
                      : TRect{});
}

void TScrollingTextView::FitScrollBars(int VertRange, int VertPage, int ContentWidth) {
  TScrollBarPart &VertBar = FBars.Vert(), &HorzBar = FBars.Horz();
  // The range is set before the position is clamped, as MaxPosition depends on it. SetPosition
  // does not call OnScroll, so fitting the bars does not come back as a scroll.
  VertBar.SetRange(VertRange, VertPage);
  FScrollPos = std::clamp(FScrollPos, 0, VertBar.MaxPosition());
  VertBar.SetPosition(FScrollPos);
  // A range of 0 under word wrap leaves the horizontal bar unscrollable and forces the offset to
  // 0. Otherwise content 300 wide in a text area of 161 can scroll by 301 - 161 = 140.
  HorzBar.SetRange(FWordWrap ? 0 : ContentWidth + 1, TextRect().Width());
  FLeftOffset = std::clamp(FLeftOffset, 0, HorzBar.MaxPosition());
  HorzBar.SetPosition(FLeftOffset);
}

void TScrollingTextView::PaintFrame(TCanvas& C) {
  TRect Client = ClientRect();
  // The field's colour first under the whole inside, the edge over it: scaled, the field shows
  // between the edge's lines and the text.
  C.Brush().Style = bsSolid;
  C.Brush().Color = Color();
  C.FillRect({Client.Left + 1, Client.Top + 1, Client.Right - 1, Client.Bottom - 1});
  DrawSunkenEdge(C, Client);  // leaves Client inside the edge
  TRect Field = Client;
  // The second fill stops where the bars begin; they paint their own areas below.
  if (FBars.VertShown()) Field.Right = FBars.Vert().BoundsRect().Left;
  if (FBars.HorzShown()) Field.Bottom = FBars.Horz().BoundsRect().Top;
  C.Brush().Style = bsSolid;
  C.Brush().Color = Color();
  C.FillRect(Field);
  FBars.Paint(C);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TScrollingTextView::SetScrollPos(int Value) {
  // Clamping comes before the comparison, so scrolling on at either end costs no repaint. It also
  // lets callers overshoot, as the page keys do.
  Value = std::clamp(Value, 0, FBars.Vert().MaxPosition());
  if (Value == FScrollPos) return;
  FScrollPos = Value;
  FBars.Vert().SetPosition(Value);
  Invalidate();
}

void TScrollingTextView::ResetForNewContent() {
  FScrollPos = FLeftOffset = 0;
  FSelecting = false;
}

void TScrollingTextView::ScrollSideways(int Delta) {
  const int Value = std::clamp(FLeftOffset + Delta, 0, FBars.Horz().MaxPosition());
  if (Value == FLeftOffset) return;
  FLeftOffset = Value;
  FBars.Horz().SetPosition(Value);
  Invalidate();
}

bool TScrollingTextView::MouseWheel(TShiftState, int Delta, TPoint) {
  // A positive Delta scrolls towards the start: 1 gives -3 lines, and -2 gives 6.
  ScrollLines(-WheelLines * Delta);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Keyboard and focus

bool TScrollingTextView::WantsKey(uint32_t Key, TShiftState) const {
  // The same keys as in ScrollByKey; keep the two lists in step, or a key is held back from the
  // form without being used, or used without being asked for.
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case VK_RETURN:
    case VK_ESCAPE:
      return true;
    default:
      return false;
  }
}

void TScrollingTextView::KeyDown(uint32_t& Key, TShiftState Shift) {
  auto Token = AliveToken();
  TWinControl::KeyDown(Key, Shift);
  // OnKeyDown runs in the inherited call. Its handler may destroy this view, or set Key to 0 to
  // say that it used the key.
  if (Token.expired() || Key == 0) return;
  if (Shift & ssCtrl) {
    if (Key == 'A') {
      SelectAll();
      // Selecting everything is a finished selection, with no mouse release to follow, so it is
      // settled at once.
      SelectionSettled();
      Key = 0;
      return;
    }
    if (Key == 'C' || Key == KeyInsert) {
      CopyToClipboard();
      Key = 0;
      return;
    }
  }
  // Other Ctrl combinations end up here too. Key is cleared only when the view used it, so the
  // caller can tell.
  if (HandleKey(Key, Shift)) Key = 0;
}

bool TScrollingTextView::HandleKey(uint32_t Key, TShiftState) { return ScrollByKey(Key); }

bool TScrollingTextView::ScrollByKey(uint32_t Key) {
  switch (Key) {
    case VK_UP: ScrollLines(-1); break;
    case VK_DOWN: ScrollLines(1); break;
    case VK_PRIOR: SetScrollPos(FScrollPos - PageStep()); break;
    case VK_NEXT: SetScrollPos(FScrollPos + PageStep()); break;
    case VK_HOME:
      SetScrollPos(0);
      // Home returns to the left edge as well; End leaves the sideways position alone.
      ScrollSideways(-FLeftOffset);
      break;
    case VK_END: SetScrollPos(FBars.Vert().MaxPosition()); break;
    case VK_LEFT: ScrollSideways(-HorzStep); break;
    case VK_RIGHT: ScrollSideways(HorzStep); break;
    case VK_RETURN:
    case VK_ESCAPE: break;  // kept from the form, and nothing to do in a view
    default: return false;
  }
  return true;
}

void TScrollingTextView::DoEnter() {
  Invalidate();
  TWinControl::DoEnter();
}

void TScrollingTextView::DoExit() {
  // Leaving during a drag drops it without settling: the later release finds FSelecting false and
  // hands nothing out.
  FSelecting = false;
  Invalidate();
  TWinControl::DoExit();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TScrollingTextView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  auto Token = AliveToken();
  if (Button == mbLeft && CanFocus() && !Focused()) SetFocus();
  // Taking the focus can run handlers that destroy this view, so the token is taken before
  // SetFocus and tested before any member is used.
  if (Token.expired()) return;
  if (Button == mbLeft) {
    const TPoint P{X, Y};
    if (FBars.MouseDown(P)) {
      if (Token.expired()) return;
    } else {
      // With Shift held the click extends the existing selection; without it a new one starts
      // here.
      SelectAtPoint(P, Shift & ssShift);
      FSelecting = true;
    }
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TScrollingTextView::MouseMove(TShiftState Shift, int X, int Y) {
  if (!FBars.MouseMove({X, Y}) && FSelecting) {
    // Dragging past the text scrolls a line at a time toward the mouse.
    if (Y < TextRect().Top) ScrollLines(-1);
    else if (Y >= VisibleTextBottom()) ScrollLines(1);
    // Done after the scroll, so that the selection reaches into the line just brought into sight.
    SelectAtPoint({X, Y}, true);
  }
  TWinControl::MouseMove(Shift, X, Y);
}

void TScrollingTextView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    FBars.MouseUp();
    if (FSelecting) {
      // Cleared before the hook runs, so the drag is already over by the time the view hands out
      // its text.
      FSelecting = false;
      SelectionSettled();
    }
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TScrollingTextView::WndProc(TMessage& Message) {
  // A timer with another id is declined by the bars and goes on to the inherited handling.
  if (Message.Msg == WM_TIMER && FBars.TimerFired(Message.WParam)) return;
  TWinControl::WndProc(Message);
}
