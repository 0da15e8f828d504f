/*
 * Translates the toolkit's roles and states into AT-SPI's numbers and names by linear search
 * through two constant tables. A role gives one number and one name, taken from the same entry. A
 * state set is folded into two 32-bit words, or walked bit by bit through an index that the count,
 * bit and name functions share. Nothing here changes at run time.
 */
#include "toolkit/accessibility/AtspiConstants.h"

namespace Atspi {

namespace {

struct TRoleEntry {
  TAccessibleRole Role;
  uint32_t Number;
  const char* Name;
};

// The unknown role must stay first: EntryOf falls back on Roles[0] for a role without an entry, so
// number and name are then 67 and "unknown".
constexpr TRoleEntry Roles[] = {
    {arUnknown, RoleUnknown, "unknown"},         {arApplication, RoleApplication, "application"},
    {arFrame, RoleFrame, "frame"},               {arDialog, RoleDialog, "dialog"},
    {arAlert, RoleAlert, "alert"},               {arPanel, RolePanel, "panel"},
    {arFiller, RoleFiller, "filler"},            {arLabel, RoleLabel, "label"},
    {arText, RoleText, "text"},                  {arDocument, RoleDocumentText, "document text"},
    {arPushButton, RolePushButton, "push button"}, {arToggleButton, RoleToggleButton, "toggle button"},
    {arMenuBar, RoleMenuBar, "menu bar"},        {arMenu, RoleMenu, "menu"},
    {arMenuItem, RoleMenuItem, "menu item"},     {arCheckMenuItem, RoleCheckMenuItem, "check menu item"},
    {arSeparator, RoleSeparator, "separator"},   {arStatusBar, RoleStatusBar, "status bar"},
    {arImage, RoleImage, "image"},               {arScrollBar, RoleScrollBar, "scroll bar"},
};

const TRoleEntry& EntryOf(TAccessibleRole Role) {
  for (const TRoleEntry& E : Roles)
    if (E.Role == Role) return E;
  return Roles[0];
}

// Each toolkit state, with the AT-SPI state (or two) it stands for.
struct TStateEntry {
  TAccessibleStates Bit;
  // Second is set along with First when the bit is on; Name belongs to First alone.
  uint32_t First, Second;
  const char* Name;
};

// Marks an entry without a second state. States has to skip it, since dividing it by 32 would give
// an index far outside the two words.
constexpr uint32_t NoState = UINT32_MAX;

constexpr TStateEntry StateTable[] = {
    {asEnabled, StateEnabled, StateSensitive, "enabled"},
    {asVisible, StateVisible, NoState, "visible"},
    {asShowing, StateShowing, NoState, "showing"},
    {asFocusable, StateFocusable, NoState, "focusable"},
    {asFocused, StateFocused, NoState, "focused"},
    {asActive, StateActive, NoState, "active"},
    {asCheckable, StateCheckable, NoState, "checkable"},
    {asChecked, StateChecked, NoState, "checked"},
    {asModal, StateModal, NoState, "modal"},
    {asResizable, StateResizable, NoState, "resizable"},
    {asMultiLine, StateMultiLine, NoState, "multi-line"},
    {asSingleLine, StateSingleLine, NoState, "single-line"},
    {asReadOnly, StateReadOnly, NoState, "read-only"},
    {asEditable, StateEditable, NoState, "editable"},
    {asSelectableText, StateSelectableText, NoState, "selectable-text"},
    {asDefault, StateIsDefault, NoState, "is-default"},
    {asPressed, StatePressed, NoState, "pressed"},
    {asHasPopup, StateHasPopup, NoState, "has-popup"},
    {asArmed, StateArmed, NoState, "armed"},
    {asSelected, StateSelected, StateSelectable, "selected"},
    {asExpandable, StateExpandable, NoState, "expandable"},
    {asExpanded, StateExpanded, NoState, "expanded"},
    {asOpaque, StateOpaque, NoState, "opaque"},
};

}  // namespace

uint32_t Role(TAccessibleRole Role) { return EntryOf(Role).Number; }

std::string RoleName(TAccessibleRole Role) { return EntryOf(Role).Name; }

void States(TAccessibleStates States, uint32_t Words[2]) {
  Words[0] = Words[1] = 0;
  auto Set = [&](uint32_t State) {
    // The low five bits pick the bit and the rest the word: StateSelectableText, 38, is bit 6 of
    // Words[1], and StateEnabled, 8, is bit 8 of Words[0].
    if (State != NoState) Words[State / 32] |= 1u << (State % 32);
  };
  for (const TStateEntry& E : StateTable)
    if (States & E.Bit) {
      Set(E.First);
      Set(E.Second);
    }
}

int StateBitCount() { return int(sizeof(StateTable) / sizeof(StateTable[0])); }
// Index is not checked here or in StateName: it must run from 0 to StateBitCount() - 1.
TAccessibleStates StateBit(int Index) { return StateTable[Index].Bit; }
const char* StateName(int Index) { return StateTable[Index].Name; }

}  // namespace Atspi
