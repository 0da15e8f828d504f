#include "toolkit/widgets/MenuBar.h"

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Metrics.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/MnemonicText.h"
#include "toolkit/widgets/DropDownMenu.h"
#include "toolkit/widgets/MenuBarLook.h"
#include "toolkit/widgets/Menus.h"

TMenuBar::TMenuBar(TMainMenu& Menu) : TGraphicControl(nullptr), FMenu(Menu) {
  // No capture for a press as such: the bar takes it as a menu's when the menu is in use.
  SetControlStyle(0);
  StoreColor(clMenu);
}

TMenuBar::~TMenuBar() = default;

TForm* TMenuBar::Form() const { return FMenu.WindowForm(); }

bool TMenuBar::OnItsForm() const {
  TForm* F = Form();
  return F && F->Visible() && F->Menu() == &FMenu;
}

TMenuItem* TMenuBar::Root() const { return FMenu.Items(); }
TMenuItem* TMenuBar::HotHeading() const { return FHot.Get(); }
bool TMenuBar::DroppedDown() const { return FDropDown && FDropDown->Visible(); }

bool TMenuBar::Opens(const TMenuItem* Heading) {
  return Heading && Heading->Enabled() && TDropDownMenu::HasVisibleChildren(Heading);
}

std::vector<TMenuBar::THeading> TMenuBar::Headings() const {
  std::vector<THeading> Out;
  TMenuItem* R = Root();
  if (!R) return Out;
  int X = 0;
  for (int I = 0; I < R->Count(); ++I) {
    TMenuItem* Item = R->Items(I);
    if (!Item->Visible()) continue;
    const int W = MnemonicTextExtent(MenuFont(), Item->Caption()).cx + 2 * MenuLook::BarItemPadding;
    // The last row of the strip stays menu colour under a pressed heading, as in the classic bar.
    Out.push_back({Item, {X, 0, X + W, Metrics::MenuBar - 1}});
    X += W;
  }
  return Out;
}

TRect TMenuBar::HeadingRect(const TMenuItem* Item) const {
  for (const THeading& H : Headings())
    if (H.Item == Item) return H.Rect;
  return {};
}

TMenuItem* TMenuBar::HeadingAt(TPoint P) const {
  if (P.Y < 0 || P.Y >= Metrics::MenuBar) return nullptr;
  for (const THeading& H : Headings())
    if (P.X >= H.Rect.Left && P.X < H.Rect.Right) return H.Item;
  return nullptr;
}

TMenuItem* TMenuBar::Neighbour(TMenuItem* Heading, int Step) const {
  std::vector<THeading> List = Headings();
  const int N = (int)List.size();
  if (N == 0) return nullptr;
  int At = -1;
  for (int I = 0; I < N; ++I)
    if (List[I].Item == Heading) At = I;
  if (At < 0) return List[Step > 0 ? 0 : N - 1].Item;
  return List[((At + Step) % N + N) % N].Item;
}

// The key of a caption's mnemonic as a virtual key: letters and digits only, as keys report them.
static uint32_t MnemonicVirtualKey(const std::string& Caption) {
  uint32_t C = MnemonicKey(Caption);
  if (C >= 'a' && C <= 'z') C = C - 'a' + 'A';
  return ((C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9')) ? C : 0;
}

TMenuItem* TMenuBar::MnemonicMatch(const TMenuItem* Parent, uint32_t Key) {
  if (!Parent || Key == 0) return nullptr;
  TMenuItem* Disabled = nullptr;
  for (int I = 0; I < Parent->Count(); ++I) {
    TMenuItem* Item = Parent->Items(I);
    if (!Item->Visible() || Item->IsLine() || MnemonicVirtualKey(Item->Caption()) != Key) continue;
    if (Item->Enabled()) return Item;
    if (!Disabled) Disabled = Item;
  }
  return Disabled;
}

void TMenuBar::StartTracking() {
  // Only one menu tracks at a time: another that held the capture hears that it is gone, and
  // closes.
  if (Application) Application->SetCaptureControl(this, ckMenu);
}

void TMenuBar::EnterBar(TMenuItem* Heading) {
  if (!Heading) return;
  StartTracking();
  HideDropDown();
  FMode = mdBar;
  FHot = Heading;
  Invalidate();
  NotifyAccessible(Heading, aeFocused);
}

void TMenuBar::Open(TMenuItem* Heading, bool FromKeyboard) {
  TForm* F = Form();
  if (!Heading || !F) return;
  StartTracking();
  FMode = mdOpen;
  FHot = Heading;
  Invalidate();
  NotifyAccessible(Heading, aeFocused);
  if (!Opens(Heading)) {
    HideDropDown();
    return;
  }
  if (!FDropDown) FDropDown = std::make_unique<TDropDownMenu>(nullptr);
  const TPoint O = ClientOrigin();
  FDropDown->Popup(Heading, HeadingRect(Heading).Offset(O.X, O.Y));
  if (FromKeyboard) FDropDown->HotEnd(1);
}

void TMenuBar::ActivateHeading(TMenuItem* Heading) {
  if (TDropDownMenu::IsCommand(Heading)) Choose(Heading);
  else if (Heading->Enabled()) Open(Heading, true);
  else EnterBar(Heading);
}

void TMenuBar::HideDropDown() {
  if (FDropDown && FDropDown->Visible()) FDropDown->Hide();
}

void TMenuBar::CloseAll() {
  HideDropDown();
  const bool WasTracking = FMode != mdIdle;
  FMode = mdIdle;
  FHot = nullptr;
  FAltAlone = false;
  FEatRelease = false;
  FMouseInDropDown = false;
  if (Application) Application->ReleaseCapture(this);
  if (WasTracking) {
    Invalidate();
    // The keyboard is back with the window's focused control.
    if (Screen)
      if (TWinControl* Focused = Screen->ActiveControl()) NotifyAccessible(Focused, aeFocused);
  }
}

void TMenuBar::CloseOnPress() {
  CloseAll();
  FEatRelease = true;
  if (Application) Application->SetCaptureControl(this, ckMenu);
}

void TMenuBar::Choose(TMenuItem* Item) {
  TWeakRef<TMenuItem> Ref(Item);
  // Every menu is closed before the handler runs: it may open windows, change the menu, or free
  // it (and this bar with it), so nothing here is touched afterwards.
  CloseAll();
  if (TMenuItem* I = Ref.Get()) I->Click();
}

void TMenuBar::ItemsChanged(const TMenuItem* Changed) {
  // An entry deeper down (a ring's check mark, say) changes nothing the bar shows.
  if (!Changed || Changed == Root() || Changed->Parent() == Root()) Invalidate();
  if (FMode == mdIdle) return;
  TMenuItem* H = FHot.Get();
  if (!H || H->Parent() != Root() || !H->Visible()) {
    CloseAll();
    return;
  }
  if (!DroppedDown()) return;
  if (!Opens(H)) {
    HideDropDown();
    return;
  }
  const TPoint O = ClientOrigin();
  FDropDown->Rebuild(HeadingRect(H).Offset(O.X, O.Y));
}

void TMenuBar::Paint() {
  TCanvas& Canvas = this->Canvas();
  const TRect R = ClientRect();
  Canvas.Brush().Style = bsSolid;
  Canvas.Brush().Color = clMenu;
  Canvas.FillRect(R);
  for (const THeading& H : Headings()) {
    const bool Enabled = H.Item->Enabled();
    const bool Hot = FMode != mdIdle && H.Item == FHot.Get() && Enabled;
    // Open: pressed in, the caption one pixel down and right. Entered from the keyboard: raised.
    const int Shift = Hot && FMode == mdOpen ? 1 : 0;
    if (Hot) DrawThinEdge(Canvas, H.Rect, FMode != mdOpen);
    const int TextHeight = MnemonicTextExtent(MenuFont(), H.Item->Caption()).cy;
    DrawMenuCaption(Canvas, H.Rect.Left + MenuLook::BarItemPadding + Shift,
                    H.Rect.Top + (H.Rect.Height() - TextHeight) / 2 + Shift, H.Item->Caption(),
                    Enabled ? mcsNormal : mcsDisabled);
  }
}

void TMenuBar::PressOnBar(TMenuItem* Heading) {
  // A second press on the open heading closes its menu.
  if (FMode == mdOpen && Heading == FHot.Get()) {
    CloseOnPress();
    return;
  }
  Open(Heading, false);
}

void TMenuBar::MouseInput(TMouseInput& Input) {
  if (FEatRelease) {
    WaitForRelease(Input);
    return;
  }
  if (FMode == mdIdle) {
    // A wheel turn is not the bar's: it scrolls the form.
    if (Input.Action == maWheel) return;
    Input.Handled = true;
    if (Input.Action != maPress || Input.Button != mbLeft) return;
    FAltAlone = false;
    if (TMenuItem* H = HeadingAt(Input.Local)) PressOnBar(H);
    return;
  }
  // In use: the bar holds the capture, and the input may be anywhere on the screen.
  if (!OnItsForm()) {
    CloseAll();  // its form went away or hid: the input goes on as usual
    return;
  }
  Input.Handled = true;
  switch (Input.Action) {
    case maMove: MouseMoved(Input.ScreenPos); return;
    case maPress: MousePressed(Input.ScreenPos, Input.Button); return;
    case maRelease: MouseReleased(Input.ScreenPos, Input.Button); return;
    case maWheel: return;  // nothing scrolls under an open menu
  }
}

void TMenuBar::WaitForRelease(TMouseInput& Input) {
  if (Input.Action == maMove) return;
  CloseAll();  // done waiting, whatever comes: the release is kept, the rest goes on as usual
  Input.Handled = Input.Action == maRelease;
}

void TMenuBar::WndProc(TMessage& Message) {
  // The capture was taken, another program or window took over, a window is to close or the
  // display went: the menu loop ends.
  if (Message.Msg == WM_CANCELMODE) {
    CloseAll();
    return;
  }
  TGraphicControl::WndProc(Message);
}

bool TMenuBar::OverDropDown(TPoint ScreenPos) const {
  return DroppedDown() && FDropDown->BoundsRect().Contains(ScreenPos);
}

TMenuItem* TMenuBar::HeadingAtScreen(TPoint ScreenPos) const {
  TForm* F = Form();
  if (!F || !Showing() || !Screen || Screen->FormAtPos(ScreenPos) != F) return nullptr;
  const TPoint P = ScreenToClient(ScreenPos);
  if (!ClientRect().Contains(P)) return nullptr;
  return HeadingAt(P);
}

void TMenuBar::MouseMoved(TPoint ScreenPos) {
  if (OverDropDown(ScreenPos)) {
    TMenuItem* E = FDropDown->EntryAt(FDropDown->ScreenToClient(ScreenPos));
    FDropDown->SetHot(E && !E->IsLine() ? E : nullptr);
    FMouseInDropDown = true;
    return;
  }
  // Leaving the drop-down takes the mouse's highlight with it.
  if (FMouseInDropDown && DroppedDown()) FDropDown->SetHot(nullptr);
  FMouseInDropDown = false;
  TMenuItem* H = HeadingAtScreen(ScreenPos);
  if (!H || H == FHot.Get()) return;
  // With a menu open the mouse carries it along the bar; in the bar mode it moves the hot heading.
  if (FMode == mdOpen) Open(H, false);
  else EnterBar(H);
}

void TMenuBar::MousePressed(TPoint ScreenPos, TMouseButton Button) {
  FAltAlone = false;
  if (OverDropDown(ScreenPos)) {
    if (Button == mbLeft) {
      TMenuItem* E = FDropDown->EntryAt(FDropDown->ScreenToClient(ScreenPos));
      FDropDown->SetHot(E && !E->IsLine() ? E : nullptr);
    }
    return;
  }
  TMenuItem* H = HeadingAtScreen(ScreenPos);
  if (H && Button == mbLeft) PressOnBar(H);
  else CloseOnPress();  // outside every menu: the press closes them and goes nowhere else
}

void TMenuBar::MouseReleased(TPoint ScreenPos, TMouseButton Button) {
  if (Button != mbLeft) return;
  if (OverDropDown(ScreenPos)) {
    TMenuItem* E = FDropDown->EntryAt(FDropDown->ScreenToClient(ScreenPos));
    if (TDropDownMenu::IsCommand(E)) Choose(E);
    return;
  }
  TMenuItem* H = HeadingAtScreen(ScreenPos);
  if (FMode == mdOpen && H && H == FHot.Get() && TDropDownMenu::IsCommand(H)) Choose(H);
}

void TMenuBar::KeyInput(TKeyInput& Input) {
  // A key ends the wait for a release, or the use of a bar whose form went away or hid, and goes
  // on as usual: the form offers it to the bar again, now as its idle self.
  if (FEatRelease || (FMode != mdIdle && !OnItsForm())) {
    CloseAll();
    return;
  }
  Input.Handled = Input.Down ? KeyDown(Input.Key, Input.Shift) : KeyUp(Input.Key, Input.Shift);
}

bool TMenuBar::KeyDown(uint32_t Key, TShiftState Shift) {
  if (Key == VK_MENU) {
    FAltAlone = true;
    return true;
  }
  FAltAlone = false;
  if (Key == VK_SHIFT || Key == VK_CONTROL) return FMode != mdIdle;
  switch (FMode) {
    case mdIdle: {
      if (Key == VK_F10 && !(Shift & (ssShift | ssCtrl | ssAlt))) {
        EnterBar(Neighbour(nullptr, 1));
        return true;
      }
      if (!(Shift & ssAlt) || (Shift & ssCtrl)) return false;
      TMenuItem* H = MnemonicMatch(Root(), Key);
      if (!H) return false;
      ActivateHeading(H);
      return true;
    }
    case mdBar: KeyInBar(Key, Shift); return true;
    case mdOpen: KeyInOpen(Key, Shift); return true;
  }
  return false;
}

bool TMenuBar::KeyUp(uint32_t Key, TShiftState) {
  if (Key == VK_MENU && FAltAlone) {
    FAltAlone = false;
    // Alt pressed and released alone enters the bar, or leaves the menu when it is in use.
    if (FMode == mdIdle) EnterBar(Neighbour(nullptr, 1));
    else CloseAll();
    return true;
  }
  return FMode != mdIdle || Key == VK_MENU;
}

void TMenuBar::KeyInBar(uint32_t Key, TShiftState) {
  TMenuItem* H = FHot.Get();
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT: EnterBar(Neighbour(H, Key == VK_RIGHT ? 1 : -1)); return;
    case VK_UP:
    case VK_DOWN:
      if (Opens(H)) Open(H, true);
      return;
    case VK_RETURN:
      if (H) ActivateHeading(H);
      return;
    case VK_ESCAPE:
    case VK_F10: CloseAll(); return;
    default: break;
  }
  if (TMenuItem* M = MnemonicMatch(Root(), Key))
    ActivateHeading(M);
}

void TMenuBar::KeyInOpen(uint32_t Key, TShiftState Shift) {
  TMenuItem* H = FHot.Get();
  TDropDownMenu* D = DroppedDown() ? FDropDown.get() : nullptr;
  switch (Key) {
    case VK_ESCAPE:
      // Back to the bar with the heading still hot; a second Escape leaves the bar.
      EnterBar(H);
      if (!H) CloseAll();
      return;
    case VK_F10: CloseAll(); return;
    case VK_LEFT:
    case VK_RIGHT:
      if (TMenuItem* N = Neighbour(H, Key == VK_RIGHT ? 1 : -1)) Open(N, true);
      return;
    case VK_UP:
    case VK_DOWN:
      if (D) D->MoveHot(Key == VK_DOWN ? 1 : -1);
      return;
    case VK_HOME:
    case VK_END:
      if (D) D->HotEnd(Key == VK_HOME ? 1 : -1);
      return;
    case VK_RETURN:
      if (D) {
        if (TDropDownMenu::IsCommand(D->Hot())) Choose(D->Hot());
      } else if (TDropDownMenu::IsCommand(H)) {
        Choose(H);
      }
      return;
    default: break;
  }
  if (D) {
    if (TMenuItem* M = MnemonicMatch(D->Heading(), Key)) {
      if (TDropDownMenu::IsCommand(M)) Choose(M);
      else if (TDropDownMenu::Selectable(M)) D->SetHot(M);
      return;
    }
  }
  // A letter that no entry claims may still name a heading (Alt+H while File is open).
  if (D && !(Shift & ssAlt)) return;
  if (TMenuItem* M = MnemonicMatch(Root(), Key))
    if (M != H) ActivateHeading(M);
}
