// TApplicationAccessible: the application as a screen reader sees it, the root of the program's
// tree: named after the program, with the windows that are shown as its children (drop-down
// menus excepted: a menu's entries are read through the menu bar they belong to).
#pragma once
#include "toolkit/controls/Accessible.h"

class TForm;

class TApplicationAccessible : public TAccessible {
 public:
  TAccessibleRole AccessibleRole() const override { return arApplication; }
  std::string AccessibleName() const override;
  TAccessibleStates AccessibleStates() const override { return 0; }
  TRect AccessibleExtents() const override { return {}; }
  TAccessible* AccessibleParent() const override { return nullptr; }
  int AccessibleChildCount() const override;
  TAccessible* AccessibleChild(int Index) const override;
  // Whether Form is one of the children.
  static bool IsTopLevel(const TForm* Form);
};
