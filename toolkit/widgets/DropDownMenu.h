// TDropDownMenu: the popup window that shows the entries under one heading of a menu bar. It is a
// borderless, stay-on-top form that never takes activation, so opening it leaves the form with
// the bar active. It only shows and measures: the menu bar decides what is hot and what is chosen.
#pragma once
#include <vector>

#include "toolkit/controls/Form.h"

class TMenuItem;

class TDropDownMenu : public TForm {
 public:
  T_CLASS(TDropDownMenu, TForm)
  explicit TDropDownMenu(TComponent* AOwner);

  // Shows Heading's visible children just below Anchor (screen coordinates; above it when there
  // is no room below), kept on the screen.
  void Popup(TMenuItem* Heading, const TRect& Anchor);
  // The entries changed, or the heading moved to Anchor: size, place and paint again.
  void Rebuild(const TRect& Anchor);
  // The heading whose entries are shown (null once it is gone).
  TMenuItem* Heading() const { return FHeading.Get(); }

  struct TEntry {
    TMenuItem* Item;
    TRect Rect;  // client coordinates
  };
  // The visible entries in order, with their places.
  std::vector<TEntry> Entries() const;
  TRect EntryRect(const TMenuItem* Item) const;
  // The entry under P (client coordinates), separators included; null elsewhere.
  TMenuItem* EntryAt(TPoint P) const;

  // The highlighted entry, or null.
  TMenuItem* Hot() const { return FHot.Get(); }
  void SetHot(TMenuItem* Item);
  // Moves the highlight to the next (Step 1) or previous (-1) selectable entry, wrapping round;
  // from no highlight Step 1 goes to the first, -1 to the last.
  void MoveHot(int Step);
  // The first (Step 1) or last (-1) selectable entry highlighted.
  void HotEnd(int Step);

  // Keyboard and mouse choose only visible, enabled entries that are not separators.
  static bool Selectable(const TMenuItem* Item);
  static bool HasVisibleChildren(const TMenuItem* Item);
  // An entry that choosing runs: selectable, without entries of its own.
  static bool IsCommand(const TMenuItem* Item) { return Selectable(Item) && !HasVisibleChildren(Item); }

 protected:
  void Paint() override;

 private:
  TSize ContentSize() const;
  void PlaceOnScreen();
  void PaintEntry(TCanvas& Canvas, const TEntry& E);

  TWeakRef<TMenuItem> FHeading;
  TWeakRef<TMenuItem> FHot;
  TRect FAnchor;
};
