// Keys on Wayland: what a key event of the US keymap means to the toolkit, with the modifiers
// the compositor last said: the virtual key from the key's own symbol, the shift bits after the
// event, and the characters a press types.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/Messages.h"
#include "toolkit/display/wayland/WaylandKeys.h"

namespace {

struct TKeyCase {
  const char* Name;
  uint32_t Code;             // XKB key code (evdev + 8)
  std::vector<const char*> Held;  // modifiers held before the event
  bool Down;
  uint32_t Key;
  uint32_t Shift;
  std::string Text;
};

class WaylandKeysTest : public ::testing::TestWithParam<TKeyCase> {
 protected:
  void SetUp() override {
    Context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    ASSERT_NE(Context, nullptr);
    xkb_rule_names Names{"evdev", "pc105", "us", "", ""};
    Keymap = xkb_keymap_new_from_names(Context, &Names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!Keymap) GTEST_SKIP() << "no US keymap (xkb-data is not installed)";
    State = xkb_state_new(Keymap);
  }
  void TearDown() override {
    if (State) xkb_state_unref(State);
    if (Keymap) xkb_keymap_unref(Keymap);
    if (Context) xkb_context_unref(Context);
  }
  // The compositor's modifiers event: Held depressed.
  void Hold(const std::vector<const char*>& Held) {
    xkb_mod_mask_t Mask = 0;
    for (const char* M : Held) Mask |= 1u << xkb_keymap_mod_get_index(Keymap, M);
    xkb_state_update_mask(State, Mask, 0, 0, 0, 0, 0);
  }
  xkb_context* Context = nullptr;
  xkb_keymap* Keymap = nullptr;
  xkb_state* State = nullptr;
};

TEST_P(WaylandKeysTest, MeansWhatThePlatformsKeyMeans) {
  const TKeyCase& C = GetParam();
  Hold(C.Held);
  const TXkbKey K = TranslateXkbKey(Keymap, State, C.Code, C.Down);
  EXPECT_EQ(K.Key, C.Key);
  EXPECT_EQ(K.Shift, C.Shift);
  EXPECT_EQ(K.Text, C.Text);
}

constexpr uint32_t KeyA = 38, KeyF = 41, Key1 = 10, KeyTab = 23, KeyReturn = 36, KeyKpEnter = 104, KeyEscape = 9,
                   KeyF4 = 70, KeyDelete = 119, KeyShiftL = 50, KeyControlL = 37, KeyAltL = 64, KeyLeft = 113;

INSTANTIATE_TEST_SUITE_P(
    UsKeymap, WaylandKeysTest,
    ::testing::Values(
        TKeyCase{"Letter", KeyA, {}, true, 'A', 0, "a"},
        TKeyCase{"ShiftedLetter", KeyA, {XKB_MOD_NAME_SHIFT}, true, 'A', ssShift, "A"},
        TKeyCase{"ControlLetterTypesItsControlCharacter", KeyA, {XKB_MOD_NAME_CTRL}, true, 'A', ssCtrl, "\x01"},
        TKeyCase{"AltMnemonic", KeyF, {XKB_MOD_NAME_ALT}, true, 'F', ssAlt, "f"},
        TKeyCase{"ShiftedDigitIsStillTheDigitsKey", Key1, {XKB_MOD_NAME_SHIFT}, true, '1', ssShift, "!"},
        TKeyCase{"ShiftTabIsTab", KeyTab, {XKB_MOD_NAME_SHIFT}, true, VK_TAB, ssShift, ""},
        TKeyCase{"Return", KeyReturn, {}, true, VK_RETURN, 0, "\r"},
        TKeyCase{"KeypadEnterIsReturn", KeyKpEnter, {}, true, VK_RETURN, 0, "\r"},
        TKeyCase{"Escape", KeyEscape, {}, true, VK_ESCAPE, 0, "\x1b"},
        TKeyCase{"FunctionKeyTypesNothing", KeyF4, {}, true, VK_F4, 0, ""},
        TKeyCase{"DeleteTypesNothing", KeyDelete, {}, true, 0, 0, ""},
        TKeyCase{"ArrowTypesNothing", KeyLeft, {}, true, VK_LEFT, 0, ""},
        TKeyCase{"ReleaseTypesNothing", KeyA, {}, false, 'A', 0, ""},
        // A modifier's own event: the bits as they stand after it.
        TKeyCase{"ShiftGoingDown", KeyShiftL, {}, true, VK_SHIFT, ssShift, ""},
        TKeyCase{"ShiftComingUp", KeyShiftL, {XKB_MOD_NAME_SHIFT}, false, VK_SHIFT, 0, ""},
        TKeyCase{"ControlGoingDownWithShiftHeld", KeyControlL, {XKB_MOD_NAME_SHIFT}, true, VK_CONTROL, ssShift | ssCtrl, ""},
        TKeyCase{"AltGoingDown", KeyAltL, {}, true, VK_MENU, ssAlt, ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
