// TScrollBarPart: a classic scroll bar that a control draws and drives inside its own area
// (a memo's bars are part of the memo, not controls of their own). It keeps the range, the
// page and the position, paints the arrow buttons, the checkered track and a thumb in
// proportion to the visible part, and turns presses into scrolling: an arrow scrolls one line,
// the track one page, the thumb follows a drag. A press held on an arrow or the track repeats;
// the owner runs the timer and calls RepeatStep (TScrollBarPair does both for a pair of bars).
#pragma once
#include <functional>

#include "toolkit/core/Types.h"
#include "toolkit/graphics/Canvas.h"

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollBarHit { shNone, shLineUp, shLineDown, shPageUp, shPageDown, shThumb };

class TScrollBarPart {
 public:
  // The classic bar's thickness and the smallest thumb, at 96 dpi.
  static constexpr int Thickness = 16;
  static constexpr int MinThumb = 8;
  // Before a held press starts repeating, and between repeats (milliseconds).
  static constexpr int RepeatDelay = 400;
  static constexpr int RepeatInterval = 50;

  explicit TScrollBarPart(TScrollBarKind Kind) : FKind(Kind) {}

  TScrollBarKind Kind() const { return FKind; }
  // Where the bar lies, in the owner's client coordinates.
  const TRect& BoundsRect() const { return FBounds; }
  void SetBounds(const TRect& R) { FBounds = R; }

  // Content of Range units of which Page are visible; positions go from 0 to Range - Page.
  void SetRange(int Range, int Page);
  int Range() const { return FRange; }
  int Page() const { return FPage; }
  int MaxPosition() const;
  int Position() const { return FPosition; }
  // Clamps to the range; does not call OnScroll.
  void SetPosition(int Value);
  // Units per arrow click.
  int LineStep() const { return FLineStep; }
  void SetLineStep(int Value) { FLineStep = Value > 0 ? Value : 1; }
  // A bar whose content fits shows no thumb and greyed arrows and ignores presses.
  bool Scrollable() const { return MaxPosition() > 0; }

  // The parts, in the owner's client coordinates.
  TRect FirstArrowRect() const;
  TRect SecondArrowRect() const;
  TRect TrackRect() const;
  TRect ThumbRect() const;  // empty when not scrollable
  TScrollBarHit HitTest(TPoint P) const;

  void Paint(TCanvas& Canvas) const;

  // Mouse input in the owner's client coordinates. MouseDown returns true when the press is
  // the bar's (it then scrolls at once for arrows and track); the owner then routes moves and
  // the release here until MouseUp.
  bool MouseDown(TPoint P);
  void MouseMove(TPoint P);
  void MouseUp();
  bool Tracking() const { return FPressed != shNone; }
  TScrollBarHit PressedPart() const { return FPressed; }
  // One repeat of a held arrow or track press; false when the press has nothing more to do.
  bool RepeatStep();

  // Called with the new position whenever input moved it.
  std::function<void(int NewPosition)> OnScroll;

 private:
  bool Vertical() const { return FKind == sbVertical; }
  int ArrowLength() const;
  // Moves by Delta units as input asks and reports it.
  void ScrollBy(int Delta);
  void ScrollTo(int Value);
  int Along(TPoint P) const { return Vertical() ? P.Y : P.X; }

  TScrollBarKind FKind;
  TRect FBounds;
  int FRange = 0;
  int FPage = 0;
  int FPosition = 0;
  int FLineStep = 1;
  TScrollBarHit FPressed = shNone;
  bool FPressedInside = false;  // the mouse is still over the pressed part
  int FDragOffset = 0;          // from the thumb's start to where it was grabbed
  TPoint FLastMouse;
};
