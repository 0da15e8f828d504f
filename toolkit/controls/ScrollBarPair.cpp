/*
 * Routes a press to whichever of two bars lies under it and keeps that bar in FPressed until the
 * release, so moves reach it even after the mouse has left it. A press held on an arrow or the
 * track also sets a timer on the owner's window; each firing takes one step and sets the timer
 * again, until the release.
 */
#include "toolkit/controls/ScrollBarPair.h"

#include "toolkit/controls/Application.h"
#include "toolkit/controls/WinControl.h"

TScrollBarPart* TScrollBarPair::BarAt(TPoint P) {
  for (TScrollBarPart* Bar : {&FVert, &FHorz})
    if (Bar->BoundsRect().Contains(P)) return Bar;
  return nullptr;
}

bool TScrollBarPair::MouseDown(TPoint P) {
  TScrollBarPart* Bar = BarAt(P);
  if (!Bar) return false;
  // The press can run OnScroll, and its handler may destroy the owner and this pair with it. Once
  // the token has expired no member may be touched.
  auto Token = FOwner.AliveToken();
  Bar->MouseDown(P);
  if (Token.expired()) return true;
  if (Bar->Tracking()) {
    FPressed = Bar;
    if (Bar->PressedPart() != shThumb && Application)
      FRepeating = Application->SetTimer(FOwner.Handle(), FRepeatTimerId, TScrollBarPart::RepeatDelay);
  }
  FOwner.Invalidate();
  return true;
}

bool TScrollBarPair::MouseMove(TPoint P) {
  if (!FPressed) return false;
  FPressed->MouseMove(P);
  FOwner.Invalidate();
  return true;
}

bool TScrollBarPair::MouseUp() {
  if (!FPressed) return false;
  FPressed->MouseUp();
  FPressed = nullptr;
  StopRepeat();
  FOwner.Invalidate();
  return true;
}

bool TScrollBarPair::TimerFired(uint32_t TimerId) {
  if (TimerId != FRepeatTimerId) return false;
  if (FPressed && FPressed->RepeatStep()) {
    // The first wait is RepeatDelay (400 ms); from here on the steps follow at RepeatInterval (50
    // ms).
    if (Application) Application->SetTimer(FOwner.Handle(), FRepeatTimerId, TScrollBarPart::RepeatInterval);
    FOwner.Invalidate();
  } else {
    StopRepeat();
  }
  return true;
}

void TScrollBarPair::StopRepeat() {
  if (FRepeating && Application) Application->KillTimer(FOwner.Handle(), FRepeatTimerId);
  FRepeating = false;
}

void TScrollBarPair::Paint(TCanvas& C) const {
  FVert.Paint(C);
  FHorz.Paint(C);
  if (VertShown() && HorzShown()) {
    C.Brush().Color = clBtnFace;
    C.Brush().Style = bsSolid;
    const TRect V = FVert.BoundsRect(), H = FHorz.BoundsRect();
    C.FillRect({V.Left, H.Top, V.Right, H.Bottom});
  }
}
