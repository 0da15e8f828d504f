/*
 * Keeps a tree of menu items and reports its changes to the bar that shows it. A change to an
 * item's list, or a setter given a new value, climbs the parent links to the root, whose menu
 * pointer leads to the menu and on to its bar. In a tree whose root has no menu, the climb ends
 * without effect, so items can be built up before they are attached.
 */
#include "toolkit/widgets/Menus.h"

#include <algorithm>

#include "toolkit/controls/Form.h"
#include "toolkit/widgets/MenuBar.h"

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  // The children stay alive unless this item owns them (the component part frees those next);
  // either way they no longer sit under anything.
  for (TMenuItem* Child : FItems) Child->FParent = nullptr;
  // Read before the list is cleared, since afterwards it would be false for every item.
  const bool HadChildren = !FItems.empty();
  FItems.clear();
  // The parent reports this removal itself, through Delete; only an item without a parent has to
  // report the loss of its children.
  if (FParent) FParent->Remove(this);
  else if (HadChildren) MenuChanged();
}

void TMenuItem::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  MenuChanged();
  NotifyAccessible(this, aeNameChanged);
}

void TMenuItem::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  MenuChanged();
  NotifyAccessible(this, aeStatesChanged);
}

void TMenuItem::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  MenuChanged();
  NotifyAccessible(this, aeStatesChanged);
}

void TMenuItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  MenuChanged();
}

void TMenuItem::Click() {
  if (!FEnabled) return;
  if (OnClick) OnClick(this);
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
  return FItems[Index];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : int(It - FItems.begin());
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  // Every check comes before the first change, so a throw leaves both items as they were.
  if (!Item) throw EMenuError("Cannot insert an empty menu item");
  if (Item->FParent) throw EMenuError("Menu \"" + Item->FCaption + "\" is inserted twice");
  if (Item->FMenu) throw EMenuError("The items of a menu cannot be inserted into another menu");
  // The climb starts at this item, so inserting an item into itself is refused as well as a cycle
  // further up.
  for (const TMenuItem* Up = this; Up; Up = Up->FParent)
    if (Up == Item) throw EMenuError("A menu item cannot be inserted under itself");
  if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  MenuChanged();
}

void TMenuItem::Delete(int Index) {
  if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
  TMenuItem* Item = FItems[Index];
  FItems.erase(FItems.begin() + Index);
  Item->FParent = nullptr;
  // Reported from the parent, as the removed item no longer has a path to the menu.
  MenuChanged();
}

void TMenuItem::Remove(TMenuItem* Item) {
  int Index = IndexOf(Item);
  if (Index >= 0) Delete(Index);
}

TMainMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* Root = this;
  while (Root->FParent) Root = Root->FParent;
  return Root->FMenu;
}

void TMenuItem::MenuChanged() {
  if (TMainMenu* Menu = GetParentMenu()) Menu->ItemsChanged(this);
}

TMainMenu::TMainMenu(TComponent* AOwner)
    : TFormMenu(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)), FBar(std::make_unique<TMenuBar>(*this)) {
  FItems->FMenu = this;
}

TMainMenu::~TMainMenu() {
  FBar->CloseAll();
  // A form must not keep showing a menu that is gone.
  if (TForm* F = WindowForm(); F && F->Menu() == this) F->SetMenu(nullptr);
  // The headings outlive the menu when others own them; they must not reach back to it.
  FItems->FMenu = nullptr;
  // With the root's menu pointer already null, changes reported while the items are destroyed stop
  // at the root and do not reach this menu.
  FItems.reset();
  FBar.reset();
}

void TMainMenu::ItemsChanged(const TMenuItem* Changed) {
  if (FBar) FBar->ItemsChanged(Changed);
}

TGraphicControl* TMainMenu::BarControl() const { return FBar.get(); }
