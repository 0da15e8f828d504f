// Keyboard translation for the Wayland back end: xkbcommon's key symbols (the same numbers X
// uses) to the platform's virtual key codes, and the keymap's active modifiers to the toolkit's
// shift bits.
#pragma once
#include <cstdint>
#include <string>

struct xkb_keymap;
struct xkb_state;

// What one key event (Code: the XKB key code, the evdev code plus 8) means to the toolkit in
// State, the modifiers as they stood before it.
struct TXkbKey {
  uint32_t Key = 0;    // virtual key, from the key's own symbol whatever shift does to it
  uint32_t Shift = 0;  // ssShift, ssCtrl, ssAlt after the event
  std::string Text;    // what a press types (nothing for a release)
};
TXkbKey TranslateXkbKey(xkb_keymap* Keymap, xkb_state* State, uint32_t Code, bool Down);

// The virtual key of the key whose symbol on the first shift level is KeySym; 0 for keys the
// toolkit has no code for (their characters still arrive as text).
uint32_t VirtualKeyFromXkbSym(uint32_t KeySym);

// Shift bits (ssShift, ssAlt, ssCtrl) as the keymap state has them. The compositor sends the
// modifiers' change after the key that changed them, so the event of a modifier key itself
// passes its own VirtualKey and Down to make the bits say how things stand after the event.
uint32_t ShiftFromXkbState(xkb_state* State, uint32_t VirtualKey = 0, bool Down = false);

// The UTF-8 characters the key Code types in State; nothing for Delete, as on the platform.
std::string TextFromXkbKey(xkb_state* State, uint32_t Code, uint32_t KeySym);
