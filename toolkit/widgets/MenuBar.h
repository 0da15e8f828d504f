// TMenuBar: the bar of a main menu at work. It lays out and paints the headings across the
// form's bar strip and runs the menu's modes: entered from the keyboard (a heading hot, nothing
// open) and open (a heading pressed, its drop-down showing). While in either mode it registers
// with the application as the tracking menu: it then sees every mouse event first, in screen
// coordinates, and keeps it, so a press outside the menus closes them and reaches nothing else.
#pragma once
#include <memory>
#include <vector>

#include "toolkit/controls/ControlTypes.h"
#include "toolkit/core/Object.h"
#include "toolkit/core/Types.h"

class TCanvas;
class TDropDownMenu;
class TForm;
class TMainMenu;
class TMenuItem;
struct TInputEvent;

class TMenuBar {
 public:
  enum TMode { mdIdle, mdBar, mdOpen };

  explicit TMenuBar(TMainMenu& Menu);
  ~TMenuBar();
  TMenuBar(const TMenuBar&) = delete;
  TMenuBar& operator=(const TMenuBar&) = delete;

  struct THeading {
    TMenuItem* Item;
    TRect Rect;  // bar coordinates (the form's surface)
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

  // What the main menu passes on from its form.
  void Paint(TCanvas& Canvas, const TRect& R);
  bool MouseDown(TPoint P);
  bool KeyDown(uint32_t Key, TShiftState Shift);
  bool KeyUp(uint32_t Key, TShiftState Shift);
  bool TrackInput(const TInputEvent& Event);
  // The menu's items changed at Changed: repaint the bar if it shows what changed (the headings
  // and their list), and follow or close what is open.
  void ItemsChanged(const TMenuItem* Changed);
  // Leaves every mode: the drop-down hides, nothing is hot.
  void CloseAll();

 private:
  TForm* Form() const;
  TMenuItem* Root() const;
  // A heading that has a drop-down to show: enabled, with visible entries.
  static bool Opens(const TMenuItem* Heading);
  // The visible heading Step places from Heading along the bar, wrapping round.
  TMenuItem* Neighbour(TMenuItem* Heading, int Step) const;
  // The visible item under Parent whose mnemonic is Key (a virtual key), an enabled one first;
  // null when none.
  static TMenuItem* MnemonicMatch(const TMenuItem* Parent, uint32_t Key);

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
  void MouseMoved(TPoint ScreenPos);
  void MousePressed(TPoint ScreenPos, int Button);
  void MouseReleased(TPoint ScreenPos, int Button);
  bool OverDropDown(TPoint ScreenPos) const;
  // The heading under a screen point on this form's bar, and whether the point is on the bar.
  TMenuItem* HeadingAtScreen(TPoint ScreenPos, bool* OnBar) const;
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
