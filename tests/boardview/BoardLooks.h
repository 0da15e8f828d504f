// Every look of every ring kind on the board, as the rings draw them: idle, hot, and hot-active
// with its white core, in all three colours.
#pragma once
#include "toolkit/graphics/Color.h"

struct TLook {
  const char* Name;
  TColor Color;
  float Strength;
  bool WhiteCore;
};

constexpr TColor RingBlue = 0x00FF0000, RingYellow = 0x0000FFFF, RingRed = 0x000000FF;

inline const TLook BoardLooks[] = {
    {"blue idle", RingBlue, 0.25f, false},   {"blue hot", RingBlue, 0.5f, false},
    {"blue hot-active", RingBlue, 1.0f, true}, {"yellow idle", RingYellow, 0.5f, false},
    {"yellow hot", RingYellow, 0.75f, false}, {"yellow hot-active", RingYellow, 1.0f, true},
    {"red idle", RingRed, 0.5f, false},      {"red hot", RingRed, 0.75f, false},
    {"red hot-active", RingRed, 1.0f, true},
};
