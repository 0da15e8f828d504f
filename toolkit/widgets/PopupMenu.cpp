#include "toolkit/widgets/PopupMenu.h"

#include "toolkit/controls/Application.h"
#include "toolkit/widgets/DropDownMenu.h"
#include "toolkit/widgets/Menus.h"

// The menu's window, which holds the capture while the menu is up (and until the release of the
// press that closed it) and hands what it hears to the menu: the menu itself is a component that
// a description may own, no control. It is a drop-down like the bar's, and says so by its class
// name.
class TPopupMenu::TWindow : public TDropDownMenu {
 public:
  explicit TWindow(TPopupMenu& Menu) : TDropDownMenu(nullptr), FMenu(Menu) {}
  void MouseInput(TMouseInput& Input) override { FMenu.MouseInput(Input); }
  void KeyInput(TKeyInput& Input) override { FMenu.KeyInput(Input); }
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_CANCELMODE) {
      FMenu.CancelMode();
      return;
    }
    TDropDownMenu::WndProc(Message);
  }

 private:
  TPopupMenu& FMenu;
};

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

// The window goes after this, and lets go of the capture as it goes.
TPopupMenu::~TPopupMenu() { CloseUp(); }

bool TPopupMenu::IsUp() const { return FWindow && FWindow->Visible(); }
TDropDownMenu* TPopupMenu::Window() const { return FWindow.get(); }

void TPopupMenu::Popup(int X, int Y) {
  auto Token = AliveToken();
  if (OnPopup) OnPopup(this);
  if (Token.expired() || !Application || !TDropDownMenu::HasVisibleChildren(FItems.get())) return;
  if (!FWindow) FWindow = std::make_unique<TWindow>(*this);
  FWindow->Popup(FItems.get(), TRect{X, Y, X, Y});
  FEatRelease = false;
  // The menu loop: a menu that held the capture before hears that it is gone, and closes.
  Application->SetCaptureControl(FWindow.get(), ckMenu);
}

void TPopupMenu::CloseUp() {
  if (FWindow && FWindow->Visible()) FWindow->Hide();
  if (!FEatRelease && FWindow && Application) Application->ReleaseCapture(FWindow.get());
}

void TPopupMenu::CancelMode() {
  FEatRelease = false;
  CloseUp();
}

void TPopupMenu::Choose(TMenuItem* Item) {
  TWeakRef<TMenuItem> Ref(Item);
  // The menu closes before the handler runs: the handler may free the menu.
  CloseUp();
  if (TMenuItem* I = Ref.Get()) I->Click();
}

void TPopupMenu::MouseInput(TMouseInput& Input) {
  if (FEatRelease) {
    // Waiting for the release of the press that closed the menu: moves go on as usual, anything
    // else ends the wait and goes on too, but the release, which is kept.
    if (Input.Action == maMove) return;
    CancelMode();
    Input.Handled = Input.Action == maRelease;
    return;
  }
  if (!IsUp()) {
    CloseUp();  // the window hid by other means: the input goes on as usual
    return;
  }
  const bool Over = FWindow->BoundsRect().Contains(Input.ScreenPos);
  TMenuItem* Entry = Over ? FWindow->EntryAt(FWindow->ScreenToClient(Input.ScreenPos)) : nullptr;
  Input.Handled = true;
  switch (Input.Action) {
    case maMove: FWindow->SetHot(Entry && !Entry->IsLine() ? Entry : nullptr); return;
    case maPress:
      if (!Over) {
        // A press outside closes the menu and goes nowhere else, its release neither.
        FEatRelease = true;
        CloseUp();
      }
      return;
    case maRelease:
      // Any button chooses, as the platform's right-button popup menus let it.
      if (TDropDownMenu::IsCommand(Entry)) Choose(Entry);
      return;
    case maWheel: return;
  }
}

void TPopupMenu::KeyInput(TKeyInput& Input) {
  // A key ends the wait for a release, or a menu whose window hid by other means, and goes on.
  if (FEatRelease || !IsUp()) {
    CancelMode();
    return;
  }
  Input.Handled = true;
  if (!Input.Down) return;
  switch (Input.Key) {
    case VK_ESCAPE: CloseUp(); return;
    case VK_DOWN: FWindow->MoveHot(1); return;
    case VK_UP: FWindow->MoveHot(-1); return;
    case VK_RETURN:
      if (TMenuItem* Hot = FWindow->Hot(); TDropDownMenu::IsCommand(Hot)) Choose(Hot);
      return;
    default: return;
  }
}
