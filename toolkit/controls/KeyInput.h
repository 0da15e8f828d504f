// TKeyInput: one key going down or up, typed, as the application's dispatch hands it to the
// holder of a menu capture (an open menu) and then, unless it kept it, to the active window: its
// menu bar first, then the focused control or the window's dialog keys.
#pragma once
#include <cstdint>
#include <string>

#include "toolkit/controls/ControlTypes.h"

struct TKeyInput {
  bool Down = true;
  uint32_t Key = 0;  // the virtual key
  TShiftState Shift = 0;
  std::string Text;  // what a press types, if anything
  // Set by whoever used the key: the menu bar, the focused control or a dialog key.
  bool Handled = false;
};
