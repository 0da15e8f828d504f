/*
 * Translates one xkbcommon key event into a virtual key, shift bits and typed text.
 * TranslateXkbKey finds the virtual key first, because ShiftFromXkbState needs it to correct the
 * bits of a modifier key, and asks for text only on a press. The keyboard state is only read here;
 * whoever owns it feeds in the modifier changes.
 */
#include "toolkit/display/wayland/WaylandKeys.h"

#include <xkbcommon/xkbcommon.h>

#include "toolkit/core/Messages.h"

uint32_t VirtualKeyFromXkbSym(uint32_t KeySym) {
  // Both cases give the upper-case code: XKB_KEY_c lies 2 above XKB_KEY_a, so it becomes 'A' + 2,
  // which is 'C'.
  if (KeySym >= XKB_KEY_a && KeySym <= XKB_KEY_z) return KeySym - XKB_KEY_a + 'A';
  if (KeySym >= XKB_KEY_A && KeySym <= XKB_KEY_Z) return KeySym;
  if (KeySym >= XKB_KEY_0 && KeySym <= XKB_KEY_9) return KeySym;
  // F1..F24 follow each other in both numberings.
  if (KeySym >= XKB_KEY_F1 && KeySym <= XKB_KEY_F24) return VK_F4 - 3 + (KeySym - XKB_KEY_F1);
  switch (KeySym) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return VK_RETURN;
    case XKB_KEY_Escape: return VK_ESCAPE;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab: return VK_TAB;
    case XKB_KEY_space:
    case XKB_KEY_KP_Space: return VK_SPACE;
    case XKB_KEY_BackSpace: return VK_BACK;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: return VK_LEFT;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return VK_UP;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return VK_RIGHT;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return VK_DOWN;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home: return VK_HOME;
    case XKB_KEY_End:
    case XKB_KEY_KP_End: return VK_END;
    case XKB_KEY_Prior:
    case XKB_KEY_KP_Prior: return VK_PRIOR;
    case XKB_KEY_Next:
    case XKB_KEY_KP_Next: return VK_NEXT;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R: return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R: return VK_CONTROL;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R: return VK_MENU;
    default: return 0;
  }
}

uint32_t ShiftFromXkbState(xkb_state* State, uint32_t VirtualKey, bool Down) {
  uint32_t Shift = 0;
  if (State) {
    // The query answers -1 for a modifier the keymap does not know, so only a positive result
    // counts as held.
    if (xkb_state_mod_name_is_active(State, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0) Shift |= ssShift;
    if (xkb_state_mod_name_is_active(State, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0) Shift |= ssCtrl;
    if (xkb_state_mod_name_is_active(State, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0) Shift |= ssAlt;
  }
  // Pressing Shift alone reads 0 from the state and leaves as ssShift; releasing it reads ssShift
  // and leaves as 0. With VirtualKey 0, Own is 0 and the state's bits pass unchanged.
  uint32_t Own = VirtualKey == VK_SHIFT ? ssShift : VirtualKey == VK_CONTROL ? ssCtrl : VirtualKey == VK_MENU ? ssAlt : 0;
  if (Down) Shift |= Own;
  else Shift &= ~Own;
  return Shift;
}

std::string TextFromXkbKey(xkb_state* State, uint32_t Code, uint32_t KeySym) {
  if (!State || KeySym == XKB_KEY_Delete || KeySym == XKB_KEY_KP_Delete) return {};
  char Buffer[64];
  int Length = xkb_state_key_get_utf8(State, Code, Buffer, sizeof Buffer);
  // The length returned is the one needed, without the closing null: 63 bytes still fit, while 64
  // or more mean the text was cut, and it is dropped whole.
  if (Length <= 0 || Length >= int(sizeof Buffer)) return {};
  return std::string(Buffer, size_t(Length));
}

TXkbKey TranslateXkbKey(xkb_keymap* Keymap, xkb_state* State, uint32_t Code, bool Down) {
  TXkbKey K;
  if (!Keymap || !State) return K;
  // The symbol of the key's first level in its layout: Shift+1 is still the key 1.
  const xkb_keysym_t* Syms = nullptr;
  const xkb_layout_index_t Layout = xkb_state_key_get_layout(State, Code);
  const int N = xkb_keymap_key_get_syms_by_level(Keymap, Code, Layout == XKB_LAYOUT_INVALID ? 0 : Layout, 0, &Syms);
  // On a US layout Shift+1 gives '1' here, while the text below, taken with the modifiers in
  // force, is "!".
  K.Key = VirtualKeyFromXkbSym(N > 0 ? Syms[0] : XKB_KEY_NoSymbol);
  K.Shift = ShiftFromXkbState(State, K.Key, Down);
  if (Down) K.Text = TextFromXkbKey(State, Code, xkb_state_key_get_one_sym(State, Code));
  return K;
}
