/*
 * Maps X key symbols and modifier masks to toolkit values in three functions that keep no state
 * between calls. One key press needs both its unshifted symbol, for the key code, and its shifted
 * one, for the text. That key code also lets the shift calculation recognise a modifier's own
 * event.
 */
#include "toolkit/display/x11/X11Keys.h"
#include "toolkit/core/Utf8.h"

#include "toolkit/core/Messages.h"

#include <X11/X.h>
#include <X11/keysym.h>

uint32_t VirtualKeyFromKeySym(unsigned long KeySym) {
  // Both letter cases share the capital's code: XK_c (0x63) gives 0x63 - 0x61 + 0x41 = 0x43, 'C'.
  if (KeySym >= XK_a && KeySym <= XK_z) return uint32_t(KeySym - XK_a + 'A');
  if (KeySym >= XK_A && KeySym <= XK_Z) return uint32_t(KeySym);
  if (KeySym >= XK_0 && KeySym <= XK_9) return uint32_t(KeySym);
  // F1..F24 follow each other in both numberings.
  if (KeySym >= XK_F1 && KeySym <= XK_F24) return VK_F4 - 3 + uint32_t(KeySym - XK_F1);
  switch (KeySym) {
    case XK_Return:
    case XK_KP_Enter: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_Tab:
    case XK_ISO_Left_Tab: return VK_TAB;
    case XK_space:
    case XK_KP_Space: return VK_SPACE;
    case XK_BackSpace: return VK_BACK;
    case XK_Left:
    case XK_KP_Left: return VK_LEFT;
    case XK_Up:
    case XK_KP_Up: return VK_UP;
    case XK_Right:
    case XK_KP_Right: return VK_RIGHT;
    case XK_Down:
    case XK_KP_Down: return VK_DOWN;
    case XK_Home:
    case XK_KP_Home: return VK_HOME;
    case XK_End:
    case XK_KP_End: return VK_END;
    case XK_Prior:
    case XK_KP_Prior: return VK_PRIOR;
    case XK_Next:
    case XK_KP_Next: return VK_NEXT;
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return VK_MENU;
    default: return 0;
  }
}


std::string TextFromKeySym(unsigned long KeySym, const char* Lookup, int LookupLength) {
  std::string Text;
  // Symbols 0x01000000 + code point carry any Unicode character (xdotool types through them).
  if (KeySym >= 0x01000100 && KeySym <= 0x0110FFFF) {
    // Taking off the offset leaves the code point: 0x010020AC becomes U+20AC, the euro sign.
    AppendUtf8(Text, uint32_t(KeySym - 0x01000000));
    return Text;
  }
  // The platform types no character for Delete; X's lookup gives DEL for it.
  if (KeySym == XK_Delete || KeySym == XK_KP_Delete) return Text;
  if (Lookup && LookupLength > 0) {
    // Each Latin-1 byte is a code point, so 0xE9 becomes C3 A9; the cast keeps a signed char from
    // turning negative.
    for (int I = 0; I < LookupLength; ++I) AppendUtf8(Text, uint8_t(Lookup[I]));
    return Text;
  }
  // Latin-1 symbols are their own code points.
  if ((KeySym >= 0x20 && KeySym <= 0x7E) || (KeySym >= 0xA0 && KeySym <= 0xFF)) AppendUtf8(Text, uint32_t(KeySym));
  return Text;
}

uint32_t ShiftFromState(unsigned State, uint32_t VirtualKey, bool Down) {
  uint32_t Shift = 0;
  if (State & ShiftMask) Shift |= ssShift;
  if (State & ControlMask) Shift |= ssCtrl;
  if (State & Mod1Mask) Shift |= ssAlt;
  // Pressing Shift arrives with ShiftMask still clear, so Down adds ssShift; its release arrives
  // with the mask set and takes it away. For other keys Own is 0 and neither branch changes
  // anything.
  uint32_t Own = VirtualKey == VK_SHIFT ? ssShift : VirtualKey == VK_CONTROL ? ssCtrl : VirtualKey == VK_MENU ? ssAlt : 0;
  if (Down) Shift |= Own;
  else Shift &= ~Own;
  return Shift;
}
