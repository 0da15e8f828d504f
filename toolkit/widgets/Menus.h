// Menus: TMenuItem, one entry of a menu tree, and TMainMenu, the menu a form shows in its bar.
// An item is owned (as a component) by whoever created it and sits in the tree independently of
// that: its parent item only lists it. Every change to an item reaches the menu at the root,
// which repaints its bar and the open drop-down at once.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls/Accessible.h"
#include "toolkit/controls/FormMenu.h"
#include "toolkit/core/Events.h"
#include "toolkit/core/Exceptions.h"

class TMainMenu;
class TMenuBar;

class EMenuError : public Exception { using Exception::Exception; };

// One entry of a menu: a heading in the bar, an entry of a drop-down, or a separator ("-").
// The program tells a menu item sender by its class name, so no class derives from this one.
class TMenuItem : public TComponent, public TAccessible {
 public:
  T_CLASS(TMenuItem, TComponent)
  explicit TMenuItem(TComponent* AOwner);
  // Leaves its parent item and lets go of its children; children it owns are freed with it.
  ~TMenuItem() override;

  // The caption, "&" marking the mnemonic; "-" alone makes the item a separator.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool IsLine() const { return FCaption == "-"; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  // An entry that carries a check mark at times, as a toggle does: a screen reader reads it as
  // a check menu item, "not checked" while it has none. Changes nothing of how the menu works.
  bool AccessibleCheckable() const { return FAccessibleCheckable; }
  void SetAccessibleCheckable(bool Value) { FAccessibleCheckable = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  TNotifyEvent OnClick;
  // Runs OnClick with this item as Sender; a disabled item does nothing.
  virtual void Click();

  // Child items, in the order shown.
  int Count() const { return (int)FItems.size(); }
  // Throws EMenuError when Index is out of range.
  TMenuItem* Items(int Index) const;
  int IndexOf(const TMenuItem* Item) const;
  // Appends Item. Throws EMenuError when Item is null, already sits under an item, or is this
  // item or one above it.
  void Add(TMenuItem* Item);
  // Places Item at Index (0..Count()); the same errors as Add, and for an Index out of range.
  void Insert(int Index, TMenuItem* Item);
  // Takes the child at Index out of the list; it is not freed.
  void Delete(int Index);
  // Takes Item out of the list if it is there; it is not freed.
  void Remove(TMenuItem* Item);
  // The item this one is listed under, or null.
  TMenuItem* Parent() const { return FParent; }
  // The menu at the root of the tree this item sits in, or null.
  TMainMenu* GetParentMenu() const;

  // To a screen reader (MenuAccessible.cpp): a heading is a menu in the bar, an entry a menu item
  // (a check menu item when checkable or checked, its check mark the checked state), a line a separator; each has its mnemonic as key binding,
  // and a command entry the action "click", which chooses it as the keyboard would.
  TAccessibleRole AccessibleRole() const override;
  std::string AccessibleName() const override;
  TAccessibleStates AccessibleStates() const override;
  TRect AccessibleExtents() const override;
  TAccessible* AccessibleParent() const override;
  int AccessibleChildCount() const override;
  TAccessible* AccessibleChild(int Index) const override;
  int AccessibleActionCount() const override;
  std::string AccessibleActionName(int Index) const override;
  std::string AccessibleKeyBinding(int Index) const override;
  bool DoAccessibleAction(int Index) override;

 private:
  friend class TMainMenu;
  // Tells the menu at the root that this item (or its list) changed.
  void MenuChanged();

  std::string FCaption;
  bool FChecked = false;
  bool FAccessibleCheckable = false;
  bool FEnabled = true;
  bool FVisible = true;
  TMenuItem* FParent = nullptr;   // not owned
  std::vector<TMenuItem*> FItems;  // not owned
  TMainMenu* FMenu = nullptr;      // set on the root item only
};

// The menu of a form's bar. Items() is the root item: its children are the headings shown in
// the bar, theirs the entries of the drop-downs. Assign it with Form->SetMenu(Menu).
class TMainMenu : public TFormMenu {
 public:
  T_CLASS(TMainMenu, TFormMenu)
  explicit TMainMenu(TComponent* AOwner);
  // Closes an open drop-down and takes the menu off its form's bar.
  ~TMainMenu() override;

  TMenuItem* Items() const { return FItems.get(); }

  // The bar at work: the control the form holds in its menu band; also for layout and state
  // queries.
  TMenuBar& Bar() const { return *FBar; }

  // Called by the items: something in the tree changed, at Changed (an item whose own state or
  // list of items changed).
  void ItemsChanged(const TMenuItem* Changed);

  TGraphicControl* BarControl() const override;

 private:
  std::unique_ptr<TMenuItem> FItems;
  std::unique_ptr<TMenuBar> FBar;
};
