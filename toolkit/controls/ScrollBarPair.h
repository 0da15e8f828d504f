// TScrollBarPair: the two scroll bars a control draws inside its own area (a form's view over
// its children, a text view's field), and the press on one of them: the mouse goes to the bar
// it was pressed on until it is released, and a press held on an arrow or the track repeats on
// a timer of the owner's window. Where the bars lie, their range and what a scroll does stay
// the owner's (each bar's OnScroll).
#pragma once
#include <cstdint>

#include "toolkit/controls/ScrollBarPart.h"

class TWinControl;

class TScrollBarPair {
 public:
  // Owner's window runs the repeat timer under RepeatTimerId and is repainted as a press
  // changes the bars; it outlives the pair (the pair is its member).
  TScrollBarPair(TWinControl& Owner, uint32_t RepeatTimerId) : FOwner(Owner), FRepeatTimerId(RepeatTimerId) {}
  ~TScrollBarPair() { StopRepeat(); }
  TScrollBarPair(const TScrollBarPair&) = delete;
  TScrollBarPair& operator=(const TScrollBarPair&) = delete;

  TScrollBarPart& Vert() { return FVert; }
  TScrollBarPart& Horz() { return FHorz; }
  const TScrollBarPart& Vert() const { return FVert; }
  const TScrollBarPart& Horz() const { return FHorz; }
  bool VertShown() const { return !FVert.BoundsRect().IsEmpty(); }
  bool HorzShown() const { return !FHorz.BoundsRect().IsEmpty(); }
  // The bar at P (the owner's client coordinates), null where neither lies.
  TScrollBarPart* BarAt(TPoint P);

  // A left press at P: the bar there takes it, and follows the mouse from now on when the
  // press is on one of its parts. False where no bar lies. The bar's OnScroll may run; the
  // owner checks that it is still alive after this.
  bool MouseDown(TPoint P);
  // The mouse moved while a press lasts; false when no bar is pressed.
  bool MouseMove(TPoint P);
  // The left button went up: the press ends; false when no bar was pressed.
  bool MouseUp();
  bool Tracking() const { return FPressed != nullptr; }
  // A WM_TIMER for the owner: the held press repeats. False when the timer is not the pair's.
  bool TimerFired(uint32_t TimerId);

  // Both bars and, where both show, the button-face box in the corner between them.
  void Paint(TCanvas& Canvas) const;

 private:
  void StopRepeat();

  TWinControl& FOwner;
  const uint32_t FRepeatTimerId;
  TScrollBarPart FVert{sbVertical};
  TScrollBarPart FHorz{sbHorizontal};
  TScrollBarPart* FPressed = nullptr;  // the bar the mouse goes to until the release
  bool FRepeating = false;             // the repeat timer runs
};
