// The numbers of AT-SPI2's roles and states (as at-spi2-core defines them), and how the
// toolkit's own roles and states map to them.
#pragma once
#include <cstdint>
#include <string>

#include "toolkit/controls/Accessible.h"

namespace Atspi {

// AtspiRole values.
enum : uint32_t {
  RoleAlert = 2, RoleCheckMenuItem = 8, RoleDialog = 16, RoleFiller = 20, RoleFrame = 23, RoleImage = 27,
  RoleLabel = 29, RoleMenu = 33, RoleMenuBar = 34, RoleMenuItem = 35, RolePanel = 39, RolePushButton = 43,
  RoleScrollBar = 48, RoleSeparator = 50, RoleStatusBar = 54, RoleText = 61, RoleToggleButton = 62,
  RoleUnknown = 67, RoleApplication = 75, RoleDocumentText = 94,
};

// AtspiStateType values.
enum : uint32_t {
  StateActive = 1, StateArmed = 2, StateChecked = 4, StateEditable = 7, StateEnabled = 8, StateExpandable = 9,
  StateExpanded = 10, StateFocusable = 11, StateFocused = 12, StateModal = 16, StateMultiLine = 17, StateOpaque = 19,
  StatePressed = 20, StateResizable = 21, StateSelectable = 22, StateSelected = 23, StateSensitive = 24,
  StateShowing = 25, StateSingleLine = 26, StateVisible = 30, StateSelectableText = 38, StateIsDefault = 39,
  StateCheckable = 41, StateHasPopup = 42, StateReadOnly = 43,
};

// AtspiCoordType values, and the layers GetLayer answers.
enum : uint32_t { CoordScreen = 0, CoordWindow = 1, CoordParent = 2 };
enum : uint32_t { LayerWidget = 3, LayerPopup = 5, LayerWindow = 7 };

uint32_t Role(TAccessibleRole Role);
// The role's name as at-spi2 spells it ("push button").
std::string RoleName(TAccessibleRole Role);
// The two 32-bit words of the state set.
void States(TAccessibleStates States, uint32_t Words[2]);
// The toolkit's state bits one by one, each with the name AT-SPI's state-changed events give it
// ("checked").
int StateBitCount();
TAccessibleStates StateBit(int Index);
const char* StateName(int Index);

}  // namespace Atspi
