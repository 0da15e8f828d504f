// TMenuBar: the bar of a main menu, a control that its form holds in the menu band above the
// client area (a non-client control, none of the form's children). It lays out and paints the
// headings across the band, takes the presses on it and the keys its form offers it first, and
// runs the menu's modes: entered from the keyboard (a heading hot, nothing open) and open (a
// heading pressed, its drop-down showing). While in either mode the bar holds the application's
// mouse capture as a menu's: all of the mouse, wherever it is, and every key reach it first, and
// it keeps them; a press outside the menus closes them, and the bar keeps the capture until that
// press's release, so neither reaches anything else. WM_CANCELMODE closes the menus.
#pragma once
#include <memory>
#include <vector>

#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/core/Object.h"
#include "toolkit/core/Types.h"

class TCanvas;
class TDropDownMenu;
class TForm;
class TMainMenu;
class TMenuItem;

class TMenuBar : public TGraphicControl {
 public:
  T_CLASS(TMenuBar, TGraphicControl)
  enum TMode { mdIdle, mdBar, mdOpen };

  explicit TMenuBar(TMainMenu& Menu);
  ~TMenuBar() override;
  TMenuBar(const TMenuBar&) = delete;
  TMenuBar& operator=(const TMenuBar&) = delete;

  struct THeading {
    TMenuItem* Item;
    TRect Rect;  // bar coordinates (the bar lies at the top-left of its form's surface)
  };
  // The visible headings from left to right, with their places.
  std::vector<THeading> Headings() const;
  TRect HeadingRect(const TMenuItem* Item) const;
  TMenuItem* HeadingAt(TPoint P) const;

  TMode Mode() const { return FMode; }
  // The heading shown hot (entered from the keyboard) or pressed (open), or null.
  TMenuItem* HotHeading() const;
  // The drop-down window, once one has been opened; check its Visible().
  TDropDownMenu* DropDown() const { return FDropDown.get(); }
  bool DroppedDown() const;

  // Not in use: a left press on a heading opens it; every press, release and move over the bar
  // is the bar's, and a wheel turn goes on to the form. In use, with the capture, all of the
  // mouse: moves follow the highlight and carry an open menu along the bar, a release on a
  // command chooses it, a press elsewhere closes the menus.
  void MouseInput(TMouseInput& Input) override;
  // Alt, F10 and Alt with a heading's mnemonic enter the menu; while it is in use every key is
  // the menu's.
  void KeyInput(TKeyInput& Input) override;
  // WM_CANCELMODE closes the menus.
  void WndProc(TMessage& Message) override;
  // The menu's items changed at Changed: repaint the bar if it shows what changed (the headings
  // and their list), and follow or close what is open.
  void ItemsChanged(const TMenuItem* Changed);
  // Leaves every mode: the drop-down hides, nothing is hot.
  void CloseAll();
  // Chooses a command entry as the keyboard would: every menu closes, then it runs.
  void ChooseEntry(TMenuItem* Item) { Choose(Item); }

  // To a screen reader: the menu bar, with the visible headings as its children.
  TAccessibleRole AccessibleRole() const override { return arMenuBar; }
  std::string AccessibleName() const override { return {}; }
  int AccessibleChildCount() const override;
  TAccessible* AccessibleChild(int Index) const override;

 protected:
  void Paint() override;

 private:
  TForm* Form() const;
  // The bar still shows on the form it was opened on: the form is visible and shows this menu.
  bool OnItsForm() const;
  TMenuItem* Root() const;
  // A heading that has a drop-down to show: enabled, with visible entries.
  static bool Opens(const TMenuItem* Heading);
  // The visible heading Step places from Heading along the bar, wrapping round.
  TMenuItem* Neighbour(TMenuItem* Heading, int Step) const;
  // The visible item under Parent whose mnemonic is Key (a virtual key), an enabled one first;
  // null when none.
  static TMenuItem* MnemonicMatch(const TMenuItem* Parent, uint32_t Key);

  // The menu loop begins: the bar takes the capture as a menu's.
  void StartTracking();
  void EnterBar(TMenuItem* Heading);
  // Opens Heading: its drop-down shows (from the keyboard with the first entry highlighted).
  void Open(TMenuItem* Heading, bool FromKeyboard);
  // From the keyboard: a heading with entries opens, a command heading is chosen, a disabled one
  // is only shown hot.
  void ActivateHeading(TMenuItem* Heading);
  void HideDropDown();
  // A press closed the menus: they close, and the release that follows is kept from the window
  // below as well as the press.
  void CloseOnPress();
  // Closes every menu, then runs the item's Click.
  void Choose(TMenuItem* Item);

  void PressOnBar(TMenuItem* Heading);
  // After a press closed the menus, until its release: the release is kept, moves go on as
  // usual, and anything else ends the wait and goes on too.
  void WaitForRelease(TMouseInput& Input);
  void MouseMoved(TPoint ScreenPos);
  void MousePressed(TPoint ScreenPos, TMouseButton Button);
  void MouseReleased(TPoint ScreenPos, TMouseButton Button);
  bool OverDropDown(TPoint ScreenPos) const;
  // The heading under a screen point on this form's bar; none off the bar or between headings.
  TMenuItem* HeadingAtScreen(TPoint ScreenPos) const;
  bool KeyDown(uint32_t Key, TShiftState Shift);
  bool KeyUp(uint32_t Key, TShiftState Shift);
  void KeyInBar(uint32_t Key, TShiftState Shift);
  void KeyInOpen(uint32_t Key, TShiftState Shift);

  TMainMenu& FMenu;
  std::unique_ptr<TDropDownMenu> FDropDown;
  TMode FMode = mdIdle;
  TWeakRef<TMenuItem> FHot;
  // The mouse is over the drop-down: its highlight follows the mouse.
  bool FMouseInDropDown = false;
  // The menus closed on a press whose release is still to come.
  bool FEatRelease = false;
  // Alt went down with nothing else since: its release enters (or leaves) the bar.
  bool FAltAlone = false;
};
