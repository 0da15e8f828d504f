// How the menu bar, its headings and their entries describe themselves to a screen reader.
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/MnemonicText.h"
#include "toolkit/widgets/DropDownMenu.h"
#include "toolkit/widgets/MenuBar.h"
#include "toolkit/widgets/Menus.h"

namespace {

// A heading sits directly under the root item of its menu.
bool IsHeading(const TMenuItem* Item) {
  const TMenuItem* P = Item->Parent();
  // The root item has no parent, so it fails the first test, and an entry deeper down fails the
  // second because its parent has a parent of its own.
  return P && !P->Parent() && P->GetParentMenu();
}

// The drop-down that shows Item's entries now, or null.
TDropDownMenu* OpenDropDownOf(const TMenuItem* Heading) {
  TMainMenu* Menu = Heading ? Heading->GetParentMenu() : nullptr;
  if (!Menu) return nullptr;
  TDropDownMenu* D = Menu->Bar().DropDown();
  // The bar reuses one drop-down for all its headings and keeps it after hiding, so both its
  // visibility and its current heading must match.
  return D && D->Visible() && D->Heading() == Heading ? D : nullptr;
}

}  // namespace

TAccessibleRole TMenuItem::AccessibleRole() const {
  // The order decides: an item with visible entries reports a menu even when it is checked.
  if (IsLine()) return arSeparator;
  if (TDropDownMenu::HasVisibleChildren(this)) return arMenu;
  return FChecked || FAccessibleCheckable ? arCheckMenuItem : arMenuItem;
}

std::string TMenuItem::AccessibleName() const { return IsLine() ? std::string() : StripMnemonic(FCaption); }

TAccessibleStates TMenuItem::AccessibleStates() const {
  TAccessibleStates S = 0;
  if (FEnabled && !IsLine()) S |= asEnabled;
  if (FVisible) S |= asVisible;
  // An entry of a closed menu has empty extents, so it is visible but not showing.
  if (!AccessibleExtents().IsEmpty()) S |= asShowing;
  if (FChecked) S |= asChecked | asCheckable;
  if (FAccessibleCheckable) S |= asCheckable;
  if (TDropDownMenu::HasVisibleChildren(this)) {
    S |= asExpandable | asHasPopup;
    if (OpenDropDownOf(this)) S |= asExpanded;
  }
  if (TMainMenu* Menu = GetParentMenu()) {
    TMenuBar& Bar = Menu->Bar();
    // The bar tracks the hot heading, while the drop-down tracks the hot entry.
    const bool Hot = IsHeading(this) ? Bar.HotHeading() == this
                                     : (Bar.DropDown() && Bar.DropDown()->Visible() && Bar.DropDown()->Hot() == this);
    if (Hot) S |= asSelected | asFocused;
  }
  return S;
}

TRect TMenuItem::AccessibleExtents() const {
  if (!FVisible) return {};
  TMainMenu* Menu = GetParentMenu();
  if (!Menu) return {};
  TMenuBar& Bar = Menu->Bar();
  if (IsHeading(this)) {
    if (!Bar.Showing()) return {};
    const TPoint O = Bar.ClientToScreen({0, 0});
    // HeadingRect is in bar coordinates: with the bar at (100, 50) on the screen, a heading
    // spanning X 0 to 40 is reported at 100 to 140.
    return Bar.HeadingRect(this).Offset(O.X, O.Y);
  }
  // An entry is on the screen while its heading's drop-down is open.
  if (TDropDownMenu* D = OpenDropDownOf(FParent)) {
    const TPoint O = D->ClientToScreen({0, 0});
    return D->EntryRect(this).Offset(O.X, O.Y);
  }
  return {};
}

TAccessible* TMenuItem::AccessibleParent() const {
  // The root item is skipped, to agree with the bar, which lists the headings as its own children.
  if (IsHeading(this)) return &FParent->GetParentMenu()->Bar();
  return FParent;
}

int TMenuItem::AccessibleChildCount() const {
  int N = 0;
  for (TMenuItem* C : FItems)
    if (C->Visible()) ++N;
  return N;
}

TAccessible* TMenuItem::AccessibleChild(int Index) const {
  // Index drops only on visible items: with A, hidden B and C, Index 1 falls to 0 at A, passes B
  // and returns C. This keeps the numbering in step with AccessibleChildCount.
  for (TMenuItem* C : FItems)
    if (C->Visible() && Index-- == 0) return C;
  return nullptr;
}

int TMenuItem::AccessibleActionCount() const { return TDropDownMenu::IsCommand(this) ? 1 : 0; }

std::string TMenuItem::AccessibleActionName(int Index) const { return Index == 0 ? "click" : ""; }

std::string TMenuItem::AccessibleKeyBinding(int Index) const {
  // A heading's mnemonic takes Alt from anywhere in its window; an entry's works in its open menu.
  return Index == 0 ? MnemonicKeyBinding(FCaption, IsHeading(this)) : "";
}

bool TMenuItem::DoAccessibleAction(int Index) {
  if (Index != 0 || !TDropDownMenu::IsCommand(this)) return false;
  // ChooseEntry closes every menu before the handler runs. The handler may free this item, so no
  // member is used after this.
  if (TMainMenu* Menu = GetParentMenu()) Menu->Bar().ChooseEntry(this);
  else Click();
  return true;
}

int TMenuBar::AccessibleChildCount() const { return int(Headings().size()); }

TAccessible* TMenuBar::AccessibleChild(int Index) const {
  const std::vector<THeading> List = Headings();
  // The pointer outlives List, since the vector holds only pointers to the menu's items.
  return Index >= 0 && Index < int(List.size()) ? List[Index].Item : nullptr;
}
