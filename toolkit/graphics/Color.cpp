#include "toolkit/graphics/Color.h"

// The classic desktop scheme (button face 212, 208, 200).
TColor ColorToRGB(TColor Color) {
  if ((Color & clSystemColor) == 0 || Color == clNone) return Color;
  switch (Color & 0xFF) {
    case 2: return RGB(10, 36, 106);     // active caption
    case 4: return RGB(212, 208, 200);   // menu
    case 5: return RGB(255, 255, 255);   // window
    case 7: return RGB(0, 0, 0);         // menu text
    case 8: return RGB(0, 0, 0);         // window text
    case 13: return RGB(10, 36, 106);    // highlight
    case 14: return RGB(255, 255, 255);  // highlight text
    case 15: return RGB(212, 208, 200);  // button face
    case 16: return RGB(128, 128, 128);  // button shadow
    case 17: return RGB(128, 128, 128);  // grey text
    case 18: return RGB(0, 0, 0);        // button text
    case 20: return RGB(255, 255, 255);  // button highlight
    case 21: return RGB(64, 64, 64);     // 3-D dark shadow
    case 22: return RGB(212, 208, 200);  // 3-D light
    case 24: return RGB(255, 255, 225);  // tooltip background
    default: return RGB(0, 0, 0);
  }
}
