// The X11 back end's translations that need no server: key symbols to virtual keys and text,
// modifier state to shift bits.
#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>

#include "toolkit/core/Messages.h"
#include "toolkit/display/x11/X11Keys.h"

namespace {

TEST(X11Keys, KeySymbolsBecomeThePlatformsVirtualKeys) {
  struct TCase {
    unsigned long Sym;
    uint32_t Key;
  } Cases[] = {
      {XK_a, 'A'},           {XK_z, 'Z'},          {XK_Q, 'Q'},          {XK_0, '0'},         {XK_9, '9'},
      {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN}, {XK_Escape, VK_ESCAPE}, {XK_Tab, VK_TAB},
      {XK_ISO_Left_Tab, VK_TAB}, {XK_space, VK_SPACE}, {XK_BackSpace, VK_BACK}, {XK_Left, VK_LEFT},
      {XK_KP_Up, VK_UP},     {XK_Right, VK_RIGHT}, {XK_Down, VK_DOWN},   {XK_Home, VK_HOME},  {XK_End, VK_END},
      {XK_Prior, VK_PRIOR},  {XK_Next, VK_NEXT},   {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL},
      {XK_Alt_L, VK_MENU},   {XK_Alt_R, VK_MENU},  {XK_F1, 0x70},        {XK_F4, VK_F4},      {XK_F10, VK_F10},
      {XK_F12, 0x7B},        {XK_eacute, 0},       {XK_exclam, 0},       {NoSymbol, 0},
  };
  for (const TCase& C : Cases) EXPECT_EQ(VirtualKeyFromKeySym(C.Sym), C.Key) << std::hex << C.Sym;
}

TEST(X11Keys, TextComesFromTheLookupOrTheSymbol) {
  struct TCase {
    unsigned long Sym;
    std::string Lookup;
    std::string Text;
  } Cases[] = {
      {XK_a, "a", "a"},
      {XK_A, "A", "A"},
      {XK_Return, "\r", "\r"},
      {XK_a, "\x01", "\x01"},  // Ctrl+A types the control character, as on the platform
      // Latin-1 bytes of the lookup become UTF-8.
      {XK_eacute, "\xE9", "\xC3\xA9"},
      // Without a lookup, a Latin-1 symbol is its own character.
      {XK_ssharp, "", "\xC3\x9F"},
      // Unicode key symbols carry any character.
      {0x010020AC, "", "\xE2\x82\xAC"},
      {0x0101F600, "", "\xF0\x9F\x98\x80"},
      // Delete types nothing on the platform, although X's lookup gives DEL.
      {XK_Delete, "\x7F", ""},
      {XK_Left, "", ""},
      {XK_F1, "", ""},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(TextFromKeySym(C.Sym, C.Lookup.data(), int(C.Lookup.size())), C.Text) << std::hex << C.Sym;
}

TEST(X11Keys, ModifierStateBecomesShiftBitsAsTheyStandAfterTheKey) {
  EXPECT_EQ(ShiftFromState(0), 0u);
  EXPECT_EQ(ShiftFromState(ShiftMask | ControlMask | Mod1Mask), ssShift | ssCtrl | ssAlt);
  EXPECT_EQ(ShiftFromState(LockMask | Mod2Mask | Mod4Mask), 0u) << "caps, num lock and the logo key are no shift";
  // A modifier's own press and release.
  EXPECT_EQ(ShiftFromState(0, VK_SHIFT, true), ssShift);
  EXPECT_EQ(ShiftFromState(ShiftMask, VK_SHIFT, false), 0u);
  EXPECT_EQ(ShiftFromState(ShiftMask, VK_MENU, true), ssShift | ssAlt);
  EXPECT_EQ(ShiftFromState(ControlMask | Mod1Mask, VK_CONTROL, false), ssAlt);
  EXPECT_EQ(ShiftFromState(ShiftMask, 'A', false), ssShift) << "other keys leave the state alone";
}

}  // namespace
