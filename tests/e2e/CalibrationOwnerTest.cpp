// The example calibration window on the headless display, for the faults its own code handles:
// a Start that finds no timer left, and channels that never answer.
#include <gtest/gtest.h>

#include "../toolkit/HeadlessFixture.h"
#include "CalibrationOwner.h"
#include "assistant/SetupSupporter.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

class CalibrationOwnerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    Owner = App->CreateForm<TCalibrationOwner>();
    Owner->Show();
    Settle();
  }
  void ClickButton(int Set) {
    TButton* B = Owner->StartStopButton[Set];
    const TPoint P = B->ClientToScreen({B->Width() / 2, B->Height() / 2});
    ClickAt(P.X, P.Y);
  }
  void ExpectStopped() {
    EXPECT_FALSE(Owner->SetSup->Calibrating());
    EXPECT_EQ(App->NextTimerDeadline(), -1);
    for (TButton* B : Owner->StartStopButton) EXPECT_EQ(B->Caption(), "Start");
  }

  TCalibrationOwner* Owner = nullptr;
};

TEST_F(CalibrationOwnerTest, StartWithoutATimerIsReportedAndTheNextStartWorks) {
  App->SetTimerLimit(0);
  ClickButton(0);
  ASSERT_EQ(ScriptedBoxes().Shown().size(), 1u);
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Text, "Not enough timers available.");
  ExpectStopped();
  App->RunFor(300);
  EXPECT_EQ(Owner->Passes(), 0);

  App->SetTimerLimit(1000);
  ClickButton(1);
  App->RunFor(100);
  EXPECT_EQ(Owner->Passes(), 1);
  EXPECT_EQ(Owner->StartStopButton[0]->Caption(), "Stop");
  EXPECT_EQ(ScriptedBoxes().Shown().size(), 1u);
}

TEST_F(CalibrationOwnerTest, ChannelsThatNeverAnswerAskToRetryAndCancelEndsTheCycle) {
  Owner->ReadChannel = [](uint8_t, int) { return -1; };
  ScriptedBoxes().Script(IDRETRY, 150);
  ScriptedBoxes().Script(IDCANCEL, 150);
  ClickButton(0);
  App->RunFor(400);  // a pass at 100, Retry at 250, the next pass at 350 and its box
  ASSERT_EQ(ScriptedBoxes().Shown().size(), 2u);
  EXPECT_EQ(ScriptedBoxes().Shown()[1].Caption, "Total A/D failure");
  EXPECT_EQ(Owner->Passes(), 2);
  for (TMemo* Memo : Owner->ReadingsMemo) EXPECT_EQ(Memo->Lines().Strings(3), "Channel 3\tno answer");
  ExpectStopped();
  App->RunFor(500);
  EXPECT_EQ(Owner->Passes(), 2);

  // The buttons carry the Start handler again: a working card reads at the next pass.
  Owner->ReadChannel = [](uint8_t Channel, int) { return 2048 + Channel; };
  ClickButton(0);
  App->RunFor(100);
  EXPECT_EQ(Owner->ReadingsMemo[1]->Lines().Strings(3), "Channel 3\t" + TCalibrationOwner::ReadingText(2051));
}

}  // namespace
