// A ring destroyed while the program runs leaves nothing pointing at it or at what went with it:
// its linked rings let go of the panel that went with its popup, the group's menu entry passes
// to a ring that stays (or goes when none does), and the board forgets it as its First ring.
// Run under AddressSanitizer, a pointer left behind shows as a use after free.
#include "BoardFixture.h"
#include "boardview/PopupForm.h"
#include "toolkit/widgets/Button.h"

namespace {

class RingLifetimeTest : public BoardTest {
 protected:
  TButton* PopupButton(TBoardHighlight* Owner, const char* Name) {
    return dynamic_cast<TButton*>(Owner->Popup()->FindComponent(Name));
  }
  // Deletes a ring of the fixture and forgets the fixture's pointer to it.
  void Destroy(TBoardHighlight*& Ring) {
    delete Ring;
    Ring = nullptr;
    Settle();
  }
  TMenuItem* Options() {
    for (int I = 0; I < Menu->Items()->Count(); ++I)
      if (Menu->Items()->Items(I)->Caption() == "&Options") return Menu->Items()->Items(I);
    return nullptr;
  }
};

// Which ring of the USB Downstream group builds the group's popup, and which one then goes.
struct TCase {
  const char* Name;
  bool BuilderIsA;
  bool GoneIsA;
};

class RingLifetimeCaseTest : public RingLifetimeTest, public ::testing::WithParamInterface<TCase> {};

TEST_P(RingLifetimeCaseTest, TheRingThatStaysHoversChoosesItsEntryAndIsReachedByNext) {
  const TCase K = GetParam();
  // The fixture gives B its panel before its Title, when the two rings are not linked yet.
  B->SetRadioPanel(PanelAB);
  ASSERT_EQ(B->RadioPanel(), PanelAB);
  TBoardHighlight* Builder = K.BuilderIsA ? A : B;
  MoveTo(Centre(Builder));
  ASSERT_NE(Builder->Popup(), nullptr);
  ASSERT_EQ(PanelAB->Parent(), Builder->Popup());
  MoveTo(OnBoard());
  ASSERT_FALSE(Builder->Popup()->Visible());

  const bool PanelGoes = K.BuilderIsA == K.GoneIsA;
  Destroy(K.GoneIsA ? A : B);
  TBoardHighlight* Survivor = K.GoneIsA ? B : A;
  if (PanelGoes) PanelAB = nullptr;  // it went with the popup it had been moved into
  EXPECT_EQ(Survivor->RadioPanel(), PanelAB);

  // Hover: the ring that stays opens the group's popup, with the panel if it is still there.
  MoveTo(Centre(Survivor));
  ASSERT_NE(Survivor->Popup(), nullptr);
  EXPECT_TRUE(Survivor->Popup()->Visible());
  EXPECT_TRUE(Survivor->MouseIn());
  MoveTo(OnBoard());
  EXPECT_FALSE(Survivor->Popup()->Visible());

  // The group's entry is still there and opens and pins the popup of the ring that stays.
  TMenuItem* Entry = Survivor->FindMenuEntry();
  ASSERT_NE(Entry, nullptr);
  Entry->Click();
  Settle();
  EXPECT_TRUE(Survivor->Popup()->Visible());
  EXPECT_TRUE(Survivor->Pinned());
  EXPECT_TRUE(Entry->Checked());
  Entry->Click();  // a checked entry closes the popup
  Settle();
  EXPECT_FALSE(Survivor->Popup()->Visible());
  EXPECT_FALSE(Entry->Checked());

  // Next from DC Power lands on the group.
  C->FindMenuEntry()->Click();
  Settle();
  ASSERT_TRUE(C->Popup()->Visible());
  PopupButton(C, "NextButton")->Click();
  Settle();
  EXPECT_FALSE(C->Popup()->Visible());
  EXPECT_TRUE(Survivor->Popup()->Visible());
  EXPECT_TRUE(Survivor->Pinned());
  EXPECT_TRUE(Entry->Checked());
}

INSTANTIATE_TEST_SUITE_P(Rings, RingLifetimeCaseTest,
                         ::testing::Values(TCase{"BuilderGoes", true, true}, TCase{"OtherBuilderGoes", false, false},
                                           TCase{"NonBuilderGoes", false, true}, TCase{"OtherNonBuilderGoes", true, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(RingLifetimeTest, WhenTheWholeGroupGoesItsEntryGoesAndNextWrapsToTheOnlyRingLeft) {
  MoveTo(Centre(A));
  MoveTo(OnBoard());
  Destroy(A);
  Destroy(B);
  ASSERT_NE(Options(), nullptr);
  ASSERT_EQ(Options()->Count(), 1);
  EXPECT_EQ(Options()->Items(0), C->FindMenuEntry());
  C->FindMenuEntry()->Click();
  Settle();
  PopupButton(C, "NextButton")->Click();
  Settle();
  EXPECT_TRUE(C->Popup()->Visible());
  EXPECT_TRUE(C->Pinned());
}

TEST_F(RingLifetimeTest, TheBoardForgetsItsFirstRingAndTheRingsTheirMenu) {
  ASSERT_EQ(Board->First(), C);
  Destroy(C);
  EXPECT_EQ(Board->First(), nullptr);
  Board->Perform(WM_STARTTOUR, 0, 0);  // the tour has no ring to start with: nothing happens
  Settle();
  delete Menu;
  Menu = nullptr;
  EXPECT_EQ(Board->Menu(), nullptr);
  EXPECT_EQ(A->MainMenu(), nullptr);
  // Without a menu the ring's Next leaves its popup open.
  MoveTo(Centre(A));
  TBoardHighlight* Owner = A->Popup() ? A : B;
  ASSERT_NE(Owner->Popup(), nullptr);
  Owner->PinLinked();
  PopupButton(Owner, "NextButton")->Click();
  Settle();
  EXPECT_TRUE(Owner->Popup()->Visible());
}

}  // namespace
