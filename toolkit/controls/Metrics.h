// The fixed non-client metrics of the window model, at 96 dpi, the same in every back end:
// outer size = client size + frame + caption (+ menu bar). A window manager draws its own frame;
// the model keeps computing with these so that sizes come out as the program expects.
#pragma once
#include "toolkit/controls/ControlTypes.h"

namespace Metrics {
constexpr int SizeableFrame = 4;   // each side
constexpr int FixedFrame = 3;      // dialog and single borders, each side
constexpr int Caption = 19;
constexpr int ToolCaption = 15;
constexpr int MenuBar = 19;

constexpr int FrameFor(TBorderStyle S) {
  switch (S) {
    case bsNone: return 0;
    case bsSizeable:
    case bsSizeToolWin: return SizeableFrame;
    default: return FixedFrame;
  }
}
constexpr int CaptionFor(TBorderStyle S) {
  switch (S) {
    case bsNone: return 0;
    case bsToolWindow:
    case bsSizeToolWin: return ToolCaption;
    default: return Caption;
  }
}
}  // namespace Metrics
