// The calibration cycle on a real X server: a calibration window with two control sets runs on
// the X11 back end, the user clicks Start with the real pointer, readings arrive in both memos on
// the assistant's real-time timer, and Stop ends the cycle. With SETUP_WRITE_DOCS_DIR set, the
// window is saved mid-cycle as calibration.png for the documentation.
#include <cstdlib>
#include <memory>

// The toolkit's headers come before Xlib's, whose macros (KeyPress, None) clash with their names.
#include "CalibrationOwner.h"
#include "assistant/SetupSupporter.h"
#include "toolkit/controls/Application.h"
#include "tests/support/ScreenShot.h"
#include "toolkit/graphics/PngWriter.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/MessageBoxes.h"
#include "X11Fixture.h"

namespace {

using namespace X11Test;

class CalibrationWindowTest : public TX11Fixture {
 protected:
  void SetUp() override {
    TX11Fixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    App = std::make_unique<TApplication>(std::move(Display));
    UseMessageBoxes(*App);
    App->SetTitle("Calibration");
    Owner = App->CreateForm<TCalibrationOwner>();
    Owner->Show();
    App->ProcessMessages();
    Id = Window(X->NativeWindow(Owner->Handle()));
    ASSERT_TRUE(RunUntil([&] { return MapState(Id) == IsViewable && (!WM() || Extents(Id).size() == 4); }))
        << "the calibration window never appeared";
  }
  void TearDown() override {
    App.reset();  // closes the connection before the server goes
    TX11Fixture::TearDown();
  }

  // Runs the application's loop in real time until Done says so; false after a generous bound.
  bool RunUntil(const std::function<bool()>& Done) {
    const int64_t GiveUp = App->Now() + 10000;
    while (!Done()) {
      if (App->Now() > GiveUp) return false;
      App->RunFor(20);
    }
    return true;
  }

  // Clicks the middle of Button with the real pointer, where the server shows it.
  void ClickOn(TButton* Button) {
    const TPoint Surface = RootPos(Id);
    const TPoint InForm = Owner->ScreenToClient(Button->ClientToScreen({Button->Width() / 2, Button->Height() / 2}));
    ASSERT_TRUE(Xdotool({"mousemove", "--sync", std::to_string(Surface.X + InForm.X), std::to_string(Surface.Y + InForm.Y),
                         "click", "1"}));
  }

  bool AllLinesRead(const TMemo* Memo) const {
    for (int Channel = 0; Channel < TCalibrationOwner::ChannelCount; ++Channel) {
      const std::string Line = Memo->Lines().Strings(Channel);
      if (Line.rfind("Channel " + std::to_string(Channel) + "\t", 0) != 0 || Line.find(" counts\t") == std::string::npos)
        return false;
    }
    return true;
  }

  std::unique_ptr<TApplication> App;
  TCalibrationOwner* Owner = nullptr;
  Window Id = 0;
};

TEST_P(CalibrationWindowTest, StartClickedWithThePointerRunsPassesIntoBothSetsAndStopEndsThem) {
  if (!TTestXServer::Installed("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  for (int Set = 0; Set < TCalibrationOwner::SetCount; ++Set) {
    EXPECT_EQ(Owner->ReadingsMemo[Set]->Lines().Strings(5), "Channel 5\tnot read yet");
    EXPECT_TRUE(Owner->HintLabel[Set]->Visible());
  }

  ClickOn(Owner->StartStopButton[0]);
  ASSERT_TRUE(RunUntil([&] { return Owner->Passes() >= 3; })) << "no passes after Start; passes: " << Owner->Passes();
  EXPECT_TRUE(Owner->SetSup->Calibrating());
  for (int Set = 0; Set < TCalibrationOwner::SetCount; ++Set) {
    SCOPED_TRACE("set " + std::to_string(Set));
    EXPECT_EQ(Owner->StartStopButton[Set]->Caption(), "Stop");
    EXPECT_FALSE(Owner->HintLabel[Set]->Visible()) << "the hint stays hidden while readings come in";
    EXPECT_TRUE(AllLinesRead(Owner->ReadingsMemo[Set])) << Owner->ReadingsMemo[Set]->Text();
    EXPECT_EQ(Owner->ReadingsMemo[Set]->Text(), Owner->ReadingsMemo[0]->Text()) << "every set shows the same readings";
  }
  // What the server shows of the memos is what the latest pass painted.
  App->ProcessMessages();
  X->Sync();
  const std::unique_ptr<TBitmap> Painted = CaptureForm(*Owner, false);
  for (TMemo* Memo : Owner->ReadingsMemo) {
    const TPoint At = Owner->ScreenToClient(Memo->ClientToScreen({0, 0}));
    EXPECT_TRUE(ShowsSurface(Id, *Painted, Bounds(At.X, At.Y, Memo->Width(), Memo->Height())));
  }
  if (const char* Dir = std::getenv("SETUP_WRITE_DOCS_DIR"))
    SavePng(*CaptureForm(*Owner, true), std::string(Dir) + "/calibration.png");

  // Stop on the other set's button: the cycle ends for both, and the hints come back.
  ClickOn(Owner->StartStopButton[1]);
  ASSERT_TRUE(RunUntil([&] { return !Owner->SetSup->Calibrating(); })) << "Stop did not end the cycle";
  EXPECT_EQ(App->NextTimerDeadline(), -1) << "no timer is left to run a pass";
  for (int Set = 0; Set < TCalibrationOwner::SetCount; ++Set) {
    SCOPED_TRACE("set " + std::to_string(Set));
    EXPECT_EQ(Owner->StartStopButton[Set]->Caption(), "Start");
    EXPECT_TRUE(Owner->HintLabel[Set]->Visible());
  }
}

INSTANTIATE_TEST_SUITE_P(Desktop, CalibrationWindowTest, ::testing::Values(false, true), ServerKind);

}  // namespace
