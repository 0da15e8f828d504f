// A message box on a real X server without a window manager, where the back end itself keeps
// the stacking: a stay-on-top window that a timer shows while the box is up comes up behind the
// box, which the user still has to answer. (Under a window manager the stacking is the manager's
// to decide; openbox keeps the box below such a window.)
#include <memory>

// The toolkit's headers come before Xlib's, whose macros (KeyPress, None) clash with their names.
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/widgets/MessageBoxes.h"
#include "X11Fixture.h"

namespace {

using namespace X11Test;

class ModalStackingTest : public TX11Fixture {
 protected:
  void TearDown() override {
    App.reset();  // closes the connection before the server goes
    TX11Fixture::TearDown();
  }
  std::unique_ptr<TApplication> App;
};

TEST_P(ModalStackingTest, AStayOnTopWindowShownUnderABoxStaysBehindIt) {
  App = std::make_unique<TApplication>(std::move(Display));
  UseMessageBoxes(*App);
  App->SetTitle("Setup");
  auto* Main = App->CreateForm<TForm>();
  Main->SetBounds(100, 100, 500, 400);
  Main->Show();
  auto* Help = new TForm(Main);
  Help->SetCaption("Help");
  Help->SetFormStyle(fsStayOnTop);
  Help->SetBounds(150, 150, 400, 300);  // covers where the box comes up
  App->ProcessMessages();

  bool Shown = false, Checked = false;
  int BoxIndex = -1, HelpIndex = -1;
  HWND Timer = App->AllocateHWnd([&](TMessage& M) {
    if (M.Msg != WM_TIMER || Checked) return;
    TForm* Box = App->ModalForms().empty() ? nullptr : App->ModalForms().back();
    if (!Box) return;
    if (!Shown) {
      Help->ShowForm();
      Shown = true;
      return;
    }
    const Window BoxId = Window(X->NativeWindow(Box->Handle())), HelpId = Window(X->NativeWindow(Help->Handle()));
    if (MapState(BoxId) != IsViewable || MapState(HelpId) != IsViewable) return;
    X->Sync();
    BoxIndex = StackIndex(BoxId);
    HelpIndex = StackIndex(HelpId);
    Checked = true;
    Box->SetModalResult(mrOk);
  });
  App->SetTimer(Timer, 1, 100);
  // A guard that ends the box if the check never comes.
  HWND Guard = App->AllocateHWnd([&](TMessage& M) {
    if (M.Msg == WM_TIMER && !App->ModalForms().empty()) App->ModalForms().back()->SetModalResult(mrCancel);
  });
  App->SetTimer(Guard, 1, 10000);
  App->MessageBox("Checking the hub...", "Setup", MB_OK);
  App->DeallocateHWnd(Timer);
  App->DeallocateHWnd(Guard);
  ASSERT_TRUE(Checked) << "the box and the help window were never both on screen";
  EXPECT_GT(BoxIndex, HelpIndex) << "the box is behind the window shown after it";
}

INSTANTIATE_TEST_SUITE_P(Desktop, ModalStackingTest, ::testing::Values(false), ServerKind);

}  // namespace
