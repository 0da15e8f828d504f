#include "toolkit/widgets/PopupMenu.h"

#include "toolkit/controls/Application.h"
#include "toolkit/controls/InputGrab.h"
#include "toolkit/display/Display.h"
#include "toolkit/widgets/DropDownMenu.h"
#include "toolkit/widgets/Menus.h"

// While the menu is up it holds the input as the application's grab, through this small
// adapter: the menu itself is a component that a description may own, the grab its own.
class TPopupMenu::TTracker : public TInputGrab {
 public:
  explicit TTracker(TPopupMenu& Menu) : TInputGrab(nullptr), FMenu(Menu) {}
  bool GrabbedInput(const TInputEvent& Event) override { return FMenu.TrackInput(Event); }

 private:
  TPopupMenu& FMenu;
};

TPopupMenu::TPopupMenu(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)), FTracker(std::make_unique<TTracker>(*this)) {}

TPopupMenu::~TPopupMenu() {
  CloseUp();
  if (Application && Application->InputGrab() == FTracker.get()) Application->SetInputGrab(nullptr);
}

bool TPopupMenu::IsUp() const { return FWindow && FWindow->Visible(); }

void TPopupMenu::Popup(int X, int Y) {
  auto Token = AliveToken();
  if (OnPopup) OnPopup(this);
  if (Token.expired() || !Application || !TDropDownMenu::HasVisibleChildren(FItems.get())) return;
  if (!FWindow) FWindow = std::make_unique<TDropDownMenu>(nullptr);
  FWindow->Popup(FItems.get(), TRect{X, Y, X, Y});
  FEatRelease = false;
  Application->SetInputGrab(FTracker.get());
}

void TPopupMenu::CloseUp() {
  if (FWindow && FWindow->Visible()) FWindow->Hide();
  if (!FEatRelease && Application && Application->InputGrab() == FTracker.get())
    Application->SetInputGrab(nullptr);
}

void TPopupMenu::Choose(TMenuItem* Item) {
  TWeakRef<TMenuItem> Ref(Item);
  // The menu closes before the handler runs: the handler may free the menu.
  CloseUp();
  if (TMenuItem* I = Ref.Get()) I->Click();
}

bool TPopupMenu::TrackInput(const TInputEvent& E) {
  if (FEatRelease) {
    if (E.Kind == ikMouseMove) return false;
    FEatRelease = false;
    Application->SetInputGrab(nullptr);
    return E.Kind == ikButtonUp;
  }
  if (!IsUp()) {
    CloseUp();
    return false;
  }
  const bool Over = FWindow->BoundsRect().Contains(E.ScreenPos);
  TMenuItem* Entry = Over ? FWindow->EntryAt(FWindow->ScreenToClient(E.ScreenPos)) : nullptr;
  const bool Command = TDropDownMenu::Selectable(Entry) && !TDropDownMenu::HasVisibleChildren(Entry);
  switch (E.Kind) {
    case ikMouseMove:
      FWindow->SetHot(Entry && !Entry->IsLine() ? Entry : nullptr);
      return true;
    case ikButtonDown:
      if (!Over) {
        // A press outside closes the menu and goes nowhere else, its release neither.
        FEatRelease = true;
        CloseUp();
      }
      return true;
    case ikButtonUp:
      // Either button chooses, as the platform's right-button popup menus let it.
      if (Command) Choose(Entry);
      return true;
    case ikKeyDown:
      if (E.Key == VK_ESCAPE) CloseUp();
      else if (E.Key == VK_DOWN) FWindow->MoveHot(1);
      else if (E.Key == VK_UP) FWindow->MoveHot(-1);
      else if (E.Key == VK_RETURN) {
        TMenuItem* Hot = FWindow->Hot();
        if (TDropDownMenu::Selectable(Hot) && !TDropDownMenu::HasVisibleChildren(Hot)) Choose(Hot);
      }
      return true;
    case ikKeyUp:
    case ikWheel: return true;
    case ikActivate:
      if (E.Window == FWindow->Handle()) return true;
      CloseUp();
      return false;
    case ikCloseRequest:
    case ikDisplayGone: CloseUp(); return false;
    default: return false;
  }
}
