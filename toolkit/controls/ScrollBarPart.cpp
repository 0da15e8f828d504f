/*
 * Computes the geometry of a scroll bar from its bounds, range, page and position, and reads the
 * mouse against that same geometry. Painting, hit-testing and dragging all derive the arrows,
 * track and thumb afresh, so there are no cached rectangles to update. A press records the part it
 * hit; RepeatStep and MouseMove then turn that part into a new position through ScrollTo, the one
 * place that calls OnScroll.
 */
#include "toolkit/controls/ScrollBarPart.h"

#include <algorithm>

#include "toolkit/graphics/Bevel.h"

void TScrollBarPart::SetRange(int Range, int Page) {
  FRange = std::max(0, Range);
  FPage = std::max(0, Page);
  // Range and page must be stored first, as MaxPosition reads both. With range 100 and page 30 a
  // position of 90 becomes 70; OnScroll is not told.
  FPosition = std::clamp(FPosition, 0, MaxPosition());
}

// Content that fits gives 0 and not a negative number: range 20 with page 50 is simply not
// scrollable.
int TScrollBarPart::MaxPosition() const { return std::max(0, FRange - FPage); }

void TScrollBarPart::SetPosition(int Value) { FPosition = std::clamp(Value, 0, MaxPosition()); }

int TScrollBarPart::ArrowLength() const {
  const int Length = Vertical() ? FBounds.Height() : FBounds.Width();
  // A bar too short for two square arrows squeezes them and has no track.
  return std::min(Thickness, Length / 2);
}

TRect TScrollBarPart::FirstArrowRect() const {
  const int A = ArrowLength();
  return Vertical() ? TRect{FBounds.Left, FBounds.Top, FBounds.Right, FBounds.Top + A}
                    : TRect{FBounds.Left, FBounds.Top, FBounds.Left + A, FBounds.Bottom};
}

TRect TScrollBarPart::SecondArrowRect() const {
  const int A = ArrowLength();
  return Vertical() ? TRect{FBounds.Left, FBounds.Bottom - A, FBounds.Right, FBounds.Bottom}
                    : TRect{FBounds.Right - A, FBounds.Top, FBounds.Right, FBounds.Bottom};
}

TRect TScrollBarPart::TrackRect() const {
  const int A = ArrowLength();
  return Vertical() ? TRect{FBounds.Left, FBounds.Top + A, FBounds.Right, FBounds.Bottom - A}
                    : TRect{FBounds.Left + A, FBounds.Top, FBounds.Right - A, FBounds.Bottom};
}

TRect TScrollBarPart::ThumbRect() const {
  // This also guards the divisions below: past it both FRange and MaxPosition() are above zero.
  if (!Scrollable() || FRange <= 0) return {};
  const TRect T = TrackRect();
  const int TrackLength = Vertical() ? T.Height() : T.Width();
  // A bar 100 long has 16 for each arrow and a track of 68. With range 200 and page 50 the thumb
  // is 68 * 50 / 200 = 17 long; at position 50 of 150 it starts (68 - 17) * 50 / 150 = 17 into the
  // track.
  const int Length = std::max(MinThumb, MulDiv(TrackLength, FPage, FRange));
  if (Length > TrackLength) return {};  // no room for a thumb
  const int Start = MulDiv(TrackLength - Length, FPosition, MaxPosition());
  return Vertical() ? TRect{T.Left, T.Top + Start, T.Right, T.Top + Start + Length}
                    : TRect{T.Left + Start, T.Top, T.Left + Start + Length, T.Bottom};
}

TScrollBarHit TScrollBarPart::HitTest(TPoint P) const {
  if (!FBounds.Contains(P)) return shNone;
  if (FirstArrowRect().Contains(P)) return shLineUp;
  if (SecondArrowRect().Contains(P)) return shLineDown;
  const TRect Thumb = ThumbRect();
  // Without a thumb there is nothing to page towards, so the track counts as no part at all. The
  // arrows were tested before this and still answer.
  if (Thumb.IsEmpty()) return shNone;
  if (Thumb.Contains(P)) return shThumb;
  return Along(P) < (Vertical() ? Thumb.Top : Thumb.Left) ? shPageUp : shPageDown;
}

void TScrollBarPart::Paint(TCanvas& C) const {
  if (FBounds.IsEmpty()) return;
  const bool Enabled = Scrollable();
  auto Arrow = [&](TRect R, TScrollBarHit Part, TArrowDirection Direction) {
    if (R.IsEmpty()) return;
    // The button looks pressed only while the mouse is over it, and comes up again when the mouse
    // slides off with the button held.
    const bool Down = FPressed == Part && FPressedInside;
    const TRect Whole = R;
    // The face first, the edge over it: scaled, the face shows between the edge's lines and
    // the inside.
    C.Brush().Style = bsSolid;
    C.Brush().Color = clBtnFace;
    C.FillRect(R);
    if (Down) DrawFrameEdge(C, R, clBtnShadow, clBtnShadow);
    else DrawRaisedEdge(C, R);
    DrawArrowGlyph(C, Whole, Direction, Enabled, Down);
  };
  Arrow(FirstArrowRect(), shLineUp, Vertical() ? adUp : adLeft);
  Arrow(SecondArrowRect(), shLineDown, Vertical() ? adDown : adRight);

  const TRect Track = TrackRect();
  const TRect Thumb = ThumbRect();
  FillChecker(C, Track, clBtnHighlight, clBtnFace);
  if (Thumb.IsEmpty()) return;
  // The part of the track being paged through shows dark while the press lasts.
  if ((FPressed == shPageUp || FPressed == shPageDown) && FPressedInside) {
    // Paging up darkens from the track's start to the thumb, paging down from the thumb's end to
    // the track's end. The thumb is painted afterwards.
    TRect Dark = Track;
    if (FPressed == shPageUp) (Vertical() ? Dark.Bottom : Dark.Right) = Vertical() ? Thumb.Top : Thumb.Left;
    else (Vertical() ? Dark.Top : Dark.Left) = Vertical() ? Thumb.Bottom : Thumb.Right;
    FillChecker(C, Dark, clBlack, RGB(43, 47, 55));
  }
  TRect R = Thumb;
  C.Brush().Style = bsSolid;
  C.Brush().Color = clBtnFace;
  C.FillRect(R);
  DrawRaisedEdge(C, R);
}

// Compares after clamping, so an arrow pressed at the end of the range reports nothing. OnScroll
// has to stay the last step here and in the callers: its handler may destroy the owner, and this
// bar with it.
void TScrollBarPart::ScrollTo(int Value) {
  const int Old = FPosition;
  SetPosition(Value);
  if (FPosition != Old && OnScroll) OnScroll(FPosition);
}

void TScrollBarPart::ScrollBy(int Delta) { ScrollTo(FPosition + Delta); }

// A true result keeps the pair's timer going even when no step was taken, so the repeat resumes
// once the mouse is back on the part.
bool TScrollBarPart::RepeatStep() {
  if (FPressed == shNone || FPressed == shThumb) return false;
  // The step is taken only while the mouse stays on the pressed part; paging stops once the
  // thumb has come under the mouse.
  if (HitTest(FLastMouse) != FPressed) return true;
  switch (FPressed) {
    case shLineUp: ScrollBy(-FLineStep); break;
    case shLineDown: ScrollBy(FLineStep); break;
    // A page of 0 still moves by one unit.
    case shPageUp: ScrollBy(-std::max(1, FPage)); break;
    case shPageDown: ScrollBy(std::max(1, FPage)); break;
    default: break;
  }
  return true;
}

bool TScrollBarPart::MouseDown(TPoint P) {
  if (!FBounds.Contains(P)) return false;
  if (!Scrollable()) return true;  // a greyed bar takes the press and does nothing
  const TScrollBarHit Hit = HitTest(P);
  if (Hit == shNone) return true;
  // The press is recorded before RepeatStep runs below, since that compares FLastMouse with
  // FPressed to decide whether to take the first step.
  FPressed = Hit;
  FPressedInside = true;
  FLastMouse = P;
  if (Hit == shThumb) {
    const TRect Thumb = ThumbRect();
    // Keeps the grabbed point of the thumb under the mouse: a thumb starting at 33 and grabbed at
    // 40 gives an offset of 7.
    FDragOffset = Along(P) - (Vertical() ? Thumb.Top : Thumb.Left);
    return true;
  }
  RepeatStep();
  return true;
}

void TScrollBarPart::MouseMove(TPoint P) {
  FLastMouse = P;
  if (FPressed == shNone) return;
  // Moves don't scroll for an arrow or the track; they only update the pressed look.
  if (FPressed != shThumb) {
    FPressedInside = HitTest(P) == FPressed ||
                     (FPressed == shLineUp && FirstArrowRect().Contains(P)) ||
                     (FPressed == shLineDown && SecondArrowRect().Contains(P));
    return;
  }
  const TRect Track = TrackRect();
  const TRect Thumb = ThumbRect();
  const int TrackLength = Vertical() ? Track.Height() : Track.Width();
  const int ThumbLength = Vertical() ? Thumb.Height() : Thumb.Width();
  const int Room = TrackLength - ThumbLength;
  // Room is the divisor below, so a thumb that fills the track must stop here.
  if (Room <= 0) return;
  const int Start = Along(P) - FDragOffset - (Vertical() ? Track.Top : Track.Left);
  // The inverse of ThumbRect. With a track starting at 16, a drag offset of 7 and room 51, the
  // mouse at 57 gives a start of 34 and a position of 34 * 150 / 51 = 100.
  ScrollTo(MulDiv(std::clamp(Start, 0, Room), MaxPosition(), Room));
}

void TScrollBarPart::MouseUp() {
  FPressed = shNone;
  FPressedInside = false;
}
