// TMouseInput: one press, release, move or wheel turn, typed, as the application's dispatch hands
// it to the control under the mouse or the one holding the mouse capture.
#pragma once
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/core/Types.h"

enum TMouseAction { maPress, maRelease, maMove, maWheel };

struct TMouseInput {
  TMouseAction Action = maMove;
  TMouseButton Button = mbNone;  // of a press or a release; mbNone for a move or a wheel turn
  TShiftState Shift = 0;
  TPoint Local;      // in the receiving control's client coordinates
  TPoint ScreenPos;  // where the cursor is on the screen
  int WheelDelta = 0;  // notches; positive turned away from the user
  // Set by the control that used the input. A wheel turn nobody used goes on to the parent.
  bool Handled = false;
};
