// Keyboard translation: X key symbols to the platform's virtual key codes, to the characters a
// key types (UTF-8), and X modifier state to the toolkit's shift bits.
#pragma once
#include <cstdint>
#include <string>

// The virtual key of the key whose unshifted symbol is KeySym; 0 for keys the toolkit has no
// code for (their characters still arrive as text).
uint32_t VirtualKeyFromKeySym(unsigned long KeySym);

// The UTF-8 characters a key press types. KeySym is the symbol after shift and lock; Lookup is
// what XLookupString produced for it (Latin-1 bytes, control characters for Ctrl combinations).
std::string TextFromKeySym(unsigned long KeySym, const char* Lookup, int LookupLength);

// Shift bits (ssShift, ssAlt, ssCtrl) from an X modifier State. The state of a key event is the
// one before it, so the event of a modifier key itself passes its own VirtualKey and Down to
// make the bits say how things stand after the event.
uint32_t ShiftFromState(unsigned State, uint32_t VirtualKey = 0, bool Down = false);


