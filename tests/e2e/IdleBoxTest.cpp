// A message box opened from idle-time work (as a deferred set-up that fails does) on a real X
// server: it is drawn while its own loop runs inside the idle handler, and the real pointer's
// click on its OK button answers it.
#include <memory>
#include <string>
#include <vector>

// The toolkit's headers come before Xlib's, whose macros (KeyPress, None) clash with their names.
#include "toolkit/controls/Application.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/MessageBoxForm.h"
#include "toolkit/widgets/MessageBoxes.h"
#include "X11Fixture.h"

namespace {

using namespace X11Test;

class IdleBoxX11Test : public TX11Fixture {
 protected:
  void SetUp() override {
    TX11Fixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    App = std::make_unique<TApplication>(std::move(Display));
    UseMessageBoxes(*App);
    App->SetTitle("Setup");
  }
  void TearDown() override {
    for (HWND H : Timers) App->DeallocateHWnd(H);
    App.reset();  // closes the connection before the server goes
    TX11Fixture::TearDown();
  }
  // The box the model has up: it is the active form while its loop runs.
  TMessageForm* VisibleBox() const {
    auto* B = dynamic_cast<TMessageForm*>(App->ActiveForm());
    return B && B->Visible() ? B : nullptr;
  }
  static TButton* OkButton(TMessageForm* Box) {
    for (int I = 0; I < Box->ControlCount(); ++I)
      if (auto* B = dynamic_cast<TButton*>(Box->Controls(I))) return B;
    return nullptr;
  }
  // Runs Tick every 100 ms while the application's loops run (the box's own among them).
  void Every100ms(std::function<void()> Tick) {
    HWND H = App->AllocateHWnd([Tick](TMessage& M) {
      if (M.Msg == WM_TIMER) Tick();
    });
    App->SetTimer(H, 1, 100);
    Timers.push_back(H);
  }
  // Pixels of the error icon's red in the window's area on the screen: a window never painted
  // shows only its background.
  int RedPixels(Window W) {
    const TPoint At = RootPos(W), S = Size(W);
    XImage* I = XGetImage(Peer, DefaultRootWindow(Peer), At.X, At.Y, unsigned(S.X), unsigned(S.Y), AllPlanes, ZPixmap);
    if (!I) return -1;
    int N = 0;
    for (int Y = 0; Y < S.Y; ++Y)
      for (int X = 0; X < S.X; ++X) {
        const unsigned long P = XGetPixel(I, X, Y);
        N += ((P >> 16) & 0xFF) > 180 && ((P >> 8) & 0xFF) < 90 && (P & 0xFF) < 90;
      }
    XDestroyImage(I);
    return N;
  }

  std::unique_ptr<TApplication> App;
  std::vector<HWND> Timers;
};

TEST_P(IdleBoxX11Test, IsDrawnAndAnswersTheRealPointer) {
  if (!TTestXServer::Installed("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  TForm* Main = App->CreateForm<TForm>();
  Main->SetBounds(100, 100, 400, 300);
  Main->Show();
  int Answer = 0;
  bool Returned = false;
  App->OnIdle = [&](TObject*, bool&) {
    App->OnIdle = nullptr;
    Answer = App->MessageBox("Not enough timers available", "Setup", MB_OK | MB_ICONERROR);
    Returned = true;
  };
  // While the box's loop runs: wait until the box is on the screen and drawn, then click OK with
  // the real pointer, once. A box that never shows is cancelled after 10 s so the test ends.
  int Ticks = 0, Drawn = 0;
  bool Clicked = false;
  Every100ms([&] {
    ++Ticks;
    TMessageForm* Box = VisibleBox();
    if (!Box || Clicked) return;
    if (Ticks > 100) {
      Box->SetModalResult(mrCancel);
      return;
    }
    const Window Id = Window(X->NativeWindow(Box->Handle()));
    if (!Id || MapState(Id) != IsViewable) return;
    Drawn = RedPixels(Id);
    if (Drawn < 100) return;
    TButton* Ok = OkButton(Box);
    ASSERT_NE(Ok, nullptr);
    const TPoint Surface = RootPos(Id);
    const TPoint InBox = Box->ScreenToClient(Ok->ClientToScreen({Ok->Width() / 2, Ok->Height() / 2}));
    Clicked = Xdotool({"mousemove", "--sync", std::to_string(Surface.X + InBox.X), std::to_string(Surface.Y + InBox.Y),
                       "click", "1"});
  });
  const int64_t GiveUp = App->Now() + 15000;
  while (!Returned && App->Now() < GiveUp) App->RunFor(20);
  ASSERT_TRUE(Returned) << "the box never closed";
  EXPECT_TRUE(Clicked) << "the box was never drawn: " << Drawn << " pixels of its icon's red";
  EXPECT_EQ(Answer, IDOK) << "the box did not answer the click on OK";
}

INSTANTIATE_TEST_SUITE_P(, IdleBoxX11Test, ::testing::Values(false, true), ServerKind);

}  // namespace
