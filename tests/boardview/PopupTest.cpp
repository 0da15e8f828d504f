// Building, placing, sizing, sharing and closing the rings' popup windows.
#include "BoardFixture.h"
#include "PopupLayout.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/MessageBoxes.h"
#include "toolkit/widgets/StatusBar.h"

namespace {

// Drives the rings of the fixture's board with simulated mouse moves and clicks, then checks the
// popup window that results. Hovering a ring builds its group's popup on first use; later hovers
// of any linked ring show that same window again. Closing only hides it, so a popup pointer taken
// early in a test stays usable after a close. Expected positions come from the board's centred
// place plus the panel's described offset, held within the screen.
class PopupTest : public BoardTest {
 protected:
  template <class T> T* Child(TForm* F, const char* Name) { return dynamic_cast<T*>(F->FindComponent(Name)); }
};

TEST_F(PopupTest, ANinePixelPanelGivesTheMinimumPopupWithItsControlsLaidOut) {
  MoveTo(Centre(A));
  TPopupForm* P = A->Popup();
  ASSERT_NE(P, nullptr);
  // Caption and tag together are what a ring looks for before it builds, so both matter beyond
  // their looks.
  EXPECT_EQ(P->Caption(), "USB Downstream");
  EXPECT_EQ(P->Tag(), 0);
  EXPECT_EQ(P->BorderStyle(), bsSizeToolWin);
  EXPECT_EQ(P->FormStyle(), fsStayOnTop);
  // Client 177 x (9 + 58 + 51) = 118 is widened to the minimum outer width 194.
  EXPECT_EQ(P->Width(), 194);
  // The frame takes 8 across and 23 down: 194 - 8 = 186 client columns, and 118 + 23 = 141 outer
  // rows.
  EXPECT_EQ(P->Height(), 141);
  EXPECT_EQ(P->Constraints().MinWidth, 194);
  EXPECT_EQ(P->Constraints().MinHeight, 141);
  EXPECT_EQ(P->ClientWidth(), 186);
  EXPECT_EQ(P->ClientHeight(), 118);
  EXPECT_EQ(PanelAB->BoundsRect(), Bounds(0, 0, 177, 9));
  EXPECT_TRUE(PanelAB->Visible());
  ExpectPopupLaidOutForAPerson(P, PanelAB);
  auto* Memo = Child<TMemo>(P, "StatusMemo");
  EXPECT_EQ(Memo->Height(), 58);
  EXPECT_TRUE(Memo->ReadOnly());
  EXPECT_EQ(Memo->Lines().Text(), "Each downstream port has a socket.\r\n");
  EXPECT_EQ(PanelAB->StatusMemo(), Memo);
  EXPECT_TRUE(PanelAB->InPopup());
}

TEST_F(PopupTest, PopupIsPlacedWhereThePanelLiesMovedWithTheBoard) {
  MoveTo(Centre(A));
  TPopupForm* P = A->Popup();
  // The board moved from its described place (150, 98) by the centring; the panel's described
  // place (760, 368) moves with it.
  EXPECT_EQ(Board->DesignLeft(), 150);
  EXPECT_EQ(Board->DesignTop(), 98);
  // With the board centred at 216, 118 this gives 216 + 610 = 826 and 118 + 270 = 388; the popup
  // ends at 1020, 529, so no screen edge interferes.
  EXPECT_EQ(P->Left(), Board->Left() - (150 - 760));
  EXPECT_EQ(P->Top(), Board->Top() - (98 - 368));
}

TEST_F(PopupTest, ARingWithoutPanelGetsAnEmptyPopupBelowTheBoard) {
  auto* Lone = MakeRing("Lone", 300, 10, 40, 40, "Lone", nullptr);
  Settle();
  MoveTo(Centre(Lone));
  TPopupForm* P = Lone->Popup();
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Width(), 194);
  EXPECT_EQ(P->Height(), 141);
  EXPECT_EQ(Child<TMemo>(P, "StatusMemo")->Height(), 58);
  EXPECT_EQ(Child<TMemo>(P, "StatusMemo")->Lines().Count(), 0);
  ExpectPopupLaidOutForAPerson(P, nullptr);
  EXPECT_EQ(P->Left(), std::min(Board->Left(), Screen->Width() - 194));
  const int Below = Board->Top() + Board->Height() + 38;
  // On a screen 768 high the second term wins: Below is 118 + 540 + 38 = 696, but the popup must
  // start by 768 - 141 = 627.
  EXPECT_EQ(P->Top(), std::min(Below, Screen->Height() - 141));
  // There is no explanation panel to take the focus, so it starts on Done.
  EXPECT_EQ(P->ActiveControl(), Child<TButton>(P, "DoneButton"));
}

TEST_F(PopupTest, PopupsAreKeptOnTheScreenAtEveryEdge) {
  struct Case { int PL, PT; int WantL, WantT; };
  // Panel places relative to the board's described place; the board sits at its centred place.
  const int BL = 216, BT = 118;  // 1024 x 768 work area, outer 1032 x 776, board 600 x 540
  ASSERT_EQ(Board->Left(), BL);
  ASSERT_EQ(Board->Top(), BT);
  // A wanted value of -1 means that axis is not clamped; 0 is a real expectation, hence the >= 0
  // tests below. For PL = -500 the unclamped left is 216 - 650 = -434, held at 0; for PL = 2000 it
  // is 2066, held at 830.
  for (Case K : {Case{-500, 100, 0, -1}, Case{2000, 100, 1024 - 194, -1}, Case{100, -500, -1, 0}, Case{100, 2000, -1, 768 - 141}}) {
    auto* Panel = MakePanel("EdgePanel", K.PL, K.PT, 177, 9, "edge");
    auto* Ring = MakeRing("EdgeRing", 200, 200, 40, 40, "Edge", Panel);
    Settle();
    Ring->ShowPopup();
    TPopupForm* P = Ring->Popup();
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->Left(), K.WantL >= 0 ? K.WantL : BL - (150 - K.PL)) << K.PL << "," << K.PT;
    EXPECT_EQ(P->Top(), K.WantT >= 0 ? K.WantT : BT - (98 - K.PT)) << K.PL << "," << K.PT;
    // The popup and the panel moved into it go with the ring. A leftover form captioned "Edge"
    // would keep the next round's ring from building its own.
    delete Ring;
    Settle();
  }
}

TEST_F(PopupTest, LinkedRingsShareOnePopupBuiltOnce) {
  MoveTo(Centre(A));
  TPopupForm* P = A->Popup();
  MoveTo(OnBoard());
  MoveTo(Centre(B));
  // B shows the popup that A built but does not own one, so its own pointer stays null.
  EXPECT_EQ(B->Popup(), nullptr);
  EXPECT_TRUE(P->Visible());
  int Popups = 0;
  for (int I = 0; I < Screen->FormCount(); ++I) Popups += Screen->Forms(I)->ClassNameIs("TPopupForm");
  EXPECT_EQ(Popups, 1);
}

TEST_F(PopupTest, AnyFormWithTheCaptionAndTagKeepsARingFromBuilding) {
  auto* Impostor = new TForm(App.get());
  Impostor->SetCaption("DC Power");
  Impostor->SetTag(0);
  MoveTo(Centre(C));
  EXPECT_EQ(C->Popup(), nullptr);
  EXPECT_TRUE(C->MouseIn());
  // With another tag the caption alone does not count.
  Impostor->SetTag(1);
  // The first hover left C with MouseIn set; leaving and clearing it makes the next move a fresh
  // entry that looks for a popup again.
  MoveTo(OnBoard());
  C->ClearHover();
  MoveTo(Centre(C));
  EXPECT_NE(C->Popup(), nullptr);
}

TEST_F(PopupTest, CloseBoxActsAsDoneAndAHiddenPopupReturnsWhereItWasLeft) {
  MoveTo(Centre(A));
  TPopupForm* P = A->Popup();
  ClickOn(Centre(A));  // pinned
  MoveTo(OnBoard());
  P->SetBounds(100, 100, 300, 200);
  Display->RequestClose(P->Handle());
  Settle();
  EXPECT_FALSE(P->Visible());
  EXPECT_FALSE(A->MouseIn());
  EXPECT_FALSE(B->MouseIn());
  // Closing ends the hover of the whole group but leaves the pin flag set; it is dropped only when
  // the popup is next shown.
  EXPECT_TRUE(A->Pinned());
  MoveTo(Centre(B));
  EXPECT_TRUE(P->Visible());
  EXPECT_EQ(P->BoundsRect(), Bounds(100, 100, 300, 200));
  EXPECT_FALSE(A->Pinned());  // shown again: no longer pinned
  Child<TButton>(P, "DoneButton")->Click();
  Settle();
  EXPECT_FALSE(P->Visible());
  EXPECT_FALSE(A->MouseIn());
}

TEST_F(PopupTest, ResizingMovesTheControlsByTheirAnchorsAndNeverShrinksBelowTheBuiltSize) {
  MoveTo(Centre(A));
  TPopupForm* P = A->Popup();
  P->SetBounds(P->Left(), P->Top(), 100, 100);
  EXPECT_EQ(P->Width(), 194);
  EXPECT_EQ(P->Height(), 141);
  // Taken after the refused shrink, so these are the bounds at the minimum size; 294 x 241 then
  // adds exactly 100 each way.
  const TRect Built = Child<TMemo>(P, "StatusMemo")->BoundsRect();
  P->SetBounds(P->Left(), P->Top(), 294, 241);
  ExpectPopupLaidOutForAPerson(P, PanelAB);
  // The memo takes all the room gained; the explanation keeps its size.
  const TRect Grown = Child<TMemo>(P, "StatusMemo")->BoundsRect();
  EXPECT_EQ(Grown.Top, Built.Top);
  EXPECT_EQ(Grown.Width(), Built.Width() + 100);
  EXPECT_EQ(Grown.Height(), Built.Height() + 100);
  EXPECT_EQ(PanelAB->BoundsRect(), Bounds(0, 0, 177, 9));
}

TEST_F(PopupTest, PanelSettingsAfterThePopupExists) {
  PanelC->SetFinalAnchors({akLeft, akTop, akRight});
  EXPECT_EQ(PanelC->Anchors(), (TAnchors{akLeft, akTop}));  // not in a popup yet: only kept
  MoveTo(Centre(C));
  EXPECT_EQ(PanelC->Anchors(), (TAnchors{akLeft, akTop, akRight}));
  PanelC->SetFinalAnchors({akLeft, akTop});
  EXPECT_EQ(PanelC->Anchors(), (TAnchors{akLeft, akTop}));
  PanelC->Lines().Add("Added later");
  // The memo keeps the text it was given when the popup was built; lines added to the panel later
  // do not reach it.
  EXPECT_EQ(PanelC->StatusMemo()->Lines().Count(), 1);
}

TEST_F(PopupTest, APanelServesOneGroupOnly) {
  auto* Other = MakeRing("Other", 10, 10, 30, 30, "Other", nullptr);
  Other->SetRadioPanel(PanelAB);  // A and B (another Title) have it: refused silently
  EXPECT_EQ(Other->RadioPanel(), nullptr);
  auto* Third = MakeRing("Third", 50, 10, 30, 30, "USB &Downstream", nullptr);
  Third->SetRadioPanel(PanelAB);  // same Title and kind: accepted
  EXPECT_EQ(Third->RadioPanel(), PanelAB);
  // The refusal must not raise a message box either.
  EXPECT_TRUE(ScriptedBoxes().Shown().empty());
}

}  // namespace
