// Types and messages shared by the controls of the board picture.
#pragma once
#include <cstdint>

#include "toolkit/core/Messages.h"

// The kind of a highlight ring, one byte: it decides the colour, the blend strengths and the
// menu group.
enum THighlightType : uint8_t { htOptions = 0, htSettings = 1, htCalibration = 2 };

// Sent to a board picture control to start the guided tour: it opens and pins the popup of the
// control's First ring. WParam and LParam are 0.
constexpr uint32_t WM_STARTTOUR = WM_USER + 0xA2;
