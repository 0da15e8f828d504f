// TPopupMenu: a menu that opens where it is asked, as a control's right-click menu. Items() is
// the root item; its visible children are the entries, shown in the drop-down window the menu
// bar uses. While the menu is up its window holds the application's mouse capture as a menu's,
// so the menu hears all of the mouse and every key first, as an open drop-down of the bar does:
// a release over an entry chooses it, a press outside or Escape closes the menu, the arrow keys
// move the highlight and Enter chooses; WM_CANCELMODE closes it. An entry with entries of its
// own is shown but does not open a second level.
#pragma once
#include <memory>

#include "toolkit/controls/KeyInput.h"
#include "toolkit/controls/MouseInput.h"
#include "toolkit/core/Component.h"
#include "toolkit/core/Events.h"

class TDropDownMenu;
class TMenuItem;

class TPopupMenu : public TComponent {
 public:
  T_CLASS(TPopupMenu, TComponent)
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  TMenuItem* Items() const { return FItems.get(); }
  // Whether a control opens the menu by itself on a right click (the default).
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  // Runs just before the menu opens, so its entries can be brought up to date.
  TNotifyEvent OnPopup;

  // Opens the menu with its top-left corner at (X, Y), screen coordinates, kept on the screen.
  // Nothing opens when no entry is visible.
  void Popup(int X, int Y);
  // Closes the menu when it is up.
  void CloseUp();
  bool IsUp() const;
  // The drop-down window once the menu has been up, for tests and layout queries; check its
  // Visible().
  TDropDownMenu* Window() const;

 private:
  class TWindow;
  // What the window hears while it holds the capture.
  void MouseInput(TMouseInput& Input);
  void KeyInput(TKeyInput& Input);
  // The menu loop ends (WM_CANCELMODE), also while it waits for a release.
  void CancelMode();
  void Choose(TMenuItem* Item);

  std::unique_ptr<TMenuItem> FItems;
  std::unique_ptr<TWindow> FWindow;
  bool FAutoPopup = true;
  bool FEatRelease = false;  // the press that closed the menu: its release goes nowhere
};
