// The calibration cycle: passes on the timer, readings written into every control set, the
// failure prompt with Retry, and the end of the cycle.
#include "../toolkit/HeadlessFixture.h"
#include "assistant/HelpForm.h"
#include "assistant/SetupSupporter.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

// An owner with two control sets, as a calibration window would have them.
class CalibrationTest : public HeadlessTest {
 protected:
  void SetUp() override {
    Main = App->CreateForm<TForm>();
    Main->SetBounds(0, 0, 600, 400);
    Sup = new TSetupSupporter(Main);
    Sup->Channels = 4;
    for (int I = 0; I < 2; ++I) {
      Lines[I] = new TMemo(Main);
      Lines[I]->SetParent(Main);
      for (int L = 0; L < 4; ++L) Lines[I]->Lines().Add("");
      auto* Note = new TLabel(Main);
      Note->SetParent(Main);
      Hide[I] = Note;
      Button[I] = new TButton(Main);
      Button[I]->SetParent(Main);
      Button[I]->SetCaption("Stop");
      Sup->AddChannelCtrls({&Lines[I], &Button[I], &Hide[I]});
    }
    Main->Show();
    Settle();
  }

  // Every pass reads every channel as "ok", so no pass ends in the failure prompt.
  void ReadEveryChannelWell() {
    Sup->OnGetCalibString = [](TObject*, uint8_t, bool& AllBad) {
      AllBad = false;
      return std::string("ok");
    };
  }
  // Counts the passes in Passes.
  void CountPasses() {
    Sup->SetOnBeginCalib([this](TObject*) { ++Passes; });
  }

  int Passes = 0;
  TForm* Main = nullptr;
  TSetupSupporter* Sup = nullptr;
  TMemo* Lines[2] = {};
  TControl* Hide[2] = {};
  TButton* Button[2] = {};
};

TEST_F(CalibrationTest, PassesEveryHundredMillisecondsWriteEveryChannelIntoEverySet) {
  std::vector<std::string> Calls;
  Sup->SetOnBeginCalib([&](TObject*) { Calls.push_back("begin"); });
  Sup->OnGetCalibString = [&](TObject*, uint8_t Channel, bool& AllBad) {
    Calls.push_back("read" + std::to_string(Channel));
    if (Channel == 2) AllBad = false;
    return "value " + std::to_string(Channel);
  };
  Sup->SetCalibrating(true);
  App->RunFor(99);
  EXPECT_TRUE(Calls.empty());
  App->RunFor(1);
  EXPECT_EQ(Calls, (std::vector<std::string>{"begin", "read0", "read1", "read2", "read3"}));
  for (TMemo* M : Lines) EXPECT_EQ(M->Lines().Strings(3), "Channel 3\tvalue 3");
  EXPECT_FALSE(Hide[0]->Visible());
  EXPECT_FALSE(Hide[1]->Visible());
  App->RunFor(200);
  EXPECT_EQ(Calls.size(), 15u);
  EXPECT_TRUE(ScriptedBoxes().Shown().empty());
  EXPECT_TRUE(Sup->Calibrating());
}

TEST_F(CalibrationTest, TotalFailureStopsTheTimerBeforeTheBoxAndRetryResumesAfterIt) {
  CountPasses();
  Sup->OnGetCalibString = [](TObject*, uint8_t, bool&) { return std::string("bad"); };
  ScriptedBoxes().Script(IDRETRY, 350);
  Sup->SetCalibrating(true);
  App->RunFor(100);
  ASSERT_EQ(ScriptedBoxes().Shown().size(), 1u);
  const TShownBox& Box = ScriptedBoxes().Shown()[0];
  EXPECT_EQ(Box.Text, "Total A/D failure. The card may not be installed, or it may be installed at a different base address.");
  EXPECT_EQ(Box.Caption, "Total A/D failure");
  EXPECT_EQ(Box.Flags, MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND | MB_TOPMOST);
  // No pass ran while the box was up for 350 ms; the next comes 100 ms after it closed.
  EXPECT_EQ(Passes, 1);
  EXPECT_TRUE(Sup->Calibrating());
  const int64_t Closed = App->Now();
  ScriptedBoxes().Script(IDCANCEL);
  App->RunFor(99);
  EXPECT_EQ(Passes, 1);
  App->RunFor(1);
  EXPECT_EQ(Passes, 2);
  EXPECT_EQ(App->Now(), Closed + 100);
  // Cancel ends the cycle: every button becomes a Start button.
  EXPECT_FALSE(Sup->Calibrating());
  for (TButton* B : Button) {
    EXPECT_EQ(B->Caption(), "Start");
  }
  App->RunFor(500);
  EXPECT_EQ(Passes, 2);
}

TEST_F(CalibrationTest, EndingGivesTheButtonsTheStartHandlerOnlyWithChangeButtons) {
  int Started = 0;
  Sup->OnStartButtonClick = [&](TObject*) { ++Started; };
  Sup->EndCalibration();
  Button[0]->Click();
  EXPECT_EQ(Started, 1);
  Button[0]->SetCaption("Stop");
  Sup->ChangeButtons = false;
  Sup->EndCalibration();
  EXPECT_EQ(Button[0]->Caption(), "Stop");
}

TEST_F(CalibrationTest, WithoutAReadingHandlerTheMissingHandlerBoxEndsTheCycle) {
  Sup->SetCalibrating(true);
  App->RunFor(100);
  ASSERT_EQ(ScriptedBoxes().Shown().size(), 1u);
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Text, "Error: calibration begun, but OnGetCalibString isn't assigned.");
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Caption, "OnGetCalibString Not Assigned");
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Flags, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND | MB_TOPMOST);
  EXPECT_FALSE(Sup->Calibrating());
  EXPECT_EQ(Button[1]->Caption(), "Start");
}

TEST_F(CalibrationTest, StartingTwiceDoesNotRestartThePeriod) {
  CountPasses();
  ReadEveryChannelWell();
  Sup->SetCalibrating(true);
  App->RunFor(60);
  Sup->SetCalibrating(true);
  App->RunFor(40);
  EXPECT_EQ(Passes, 1);
}

TEST_F(CalibrationTest, ACycleStartedBeforeTheHelpWindowShowsTheHelpFirst) {
  CountPasses();
  ReadEveryChannelWell();
  Sup->DeferredSetup();
  Sup->SetCalibrating(true);
  App->RunFor(100);
  EXPECT_TRUE(Sup->HelpForm()->Visible());
  EXPECT_EQ(Passes, 0);
  App->RunFor(100);
  EXPECT_EQ(Passes, 1);
}

// With every timer taken, starting fails after the flag is set; no pass runs until the timer
// rule is next applied with success.
TEST_F(CalibrationTest, WithoutATimerNoPassRunsUntilTheTimerRuleNextSucceeds) {
  ReadEveryChannelWell();
  App->SetTimerLimit(0);
  EXPECT_THROW(Sup->SetCalibrating(true), EOutOfResources);
  EXPECT_TRUE(Sup->Calibrating());
  App->RunFor(500);
  EXPECT_EQ(App->NextTimerDeadline(), -1);
  App->SetTimerLimit(1000);
  CountPasses();  // writing OnBeginCalib applies the timer rule again
  App->RunFor(100);
  EXPECT_EQ(Passes, 1);
  EXPECT_EQ(Lines[1]->Lines().Strings(0), "Channel 0\tok");
}

// A pass that fails every time must not stack error boxes: while one is up, no pass starts.
TEST_F(CalibrationTest, NoPassStartsUnderAnEarlierPassesErrorBox) {
  Sup->SetOnBeginCalib([&](TObject*) {
    ++Passes;
    throw Exception("Card not responding");
  });
  Sup->OnGetCalibString = [](TObject*, uint8_t, bool&) { return std::string(); };
  ScriptedBoxes().Script(IDOK, 450);
  Sup->SetCalibrating(true);
  App->RunFor(100);
  EXPECT_EQ(Passes, 1);
  EXPECT_EQ(ScriptedBoxes().Shown().size(), 1u);
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Text, "Card not responding.");
  // The cycle goes on after the box: the next pass comes with the next tick.
  ScriptedBoxes().Script(IDOK, 0);
  App->RunFor(100);
  EXPECT_EQ(Passes, 2);
  EXPECT_TRUE(Sup->Calibrating());
}

TEST_F(CalibrationTest, AReadingLineBeyondTheMemoIsReportedAndTheCycleGoesOn) {
  Sup->Channels = 6;  // the memos hold 4 lines
  ReadEveryChannelWell();
  Sup->SetCalibrating(true);
  App->RunFor(100);
  ASSERT_EQ(ScriptedBoxes().Shown().size(), 1u);
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Text, "List index out of bounds (4).");
  EXPECT_TRUE(Sup->Calibrating());
}

}  // namespace
