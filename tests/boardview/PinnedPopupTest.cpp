// A pinned popup stays: however it was pinned (a click on its ring, its menu entry, the guided
// tour, Next from a neighbouring popup), the mouse passing over its ring, into the popup and out
// again, another group's popup opening and closing, and the main menu opening and closing leave
// it on screen with its rings lit and its entry checked, until it is closed on purpose. A popup the
// mouse reached from its ring, by contrast, stays only until the mouse leaves it.
#include "BoardFixture.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/MenuBar.h"

namespace {

enum TPinWay { pwClickOnRing, pwMenuEntry, pwTour, pwNextButton };

class PopupStayTest : public BoardTest {
 protected:
  TControl* PopupChild(TPopupForm* P, const char* Name) { return dynamic_cast<TControl*>(P->FindComponent(Name)); }
  // A point of the popup window that lies on none of its controls: right of Done, in the margin.
  TPoint OnPopupItself(TPopupForm* P) {
    TControl* Done = PopupChild(P, "DoneButton");
    const TPoint At{Done->Left() + Done->Width() + 3, Done->Top() + 5};
    EXPECT_EQ(P->ControlAtPos(At, true), nullptr) << "the margin right of Done holds a control";
    return P->ClientToScreen(At);
  }
  TPoint OnHeading(TMenuItem* H) {
    const TRect R = Menu->Bar().HeadingRect(H);
    const TPoint O = Main->SurfaceScreenOrigin();
    return {O.X + (R.Left + R.Right) / 2, O.Y + (R.Top + R.Bottom) / 2};
  }
  TMenuItem* OptionsHeading() {
    for (int I = 0; I < Menu->Items()->Count(); ++I)
      if (Menu->Items()->Items(I)->Caption() == "&Options") return Menu->Items()->Items(I);
    return nullptr;
  }

  // The rings of Ring's group on this board.
  std::vector<TBoardHighlight*> Group(TBoardHighlight* Ring) {
    return Ring == C ? std::vector<TBoardHighlight*>{C} : std::vector<TBoardHighlight*>{A, B};
  }
  // The group of Ring: its popup shows, every ring of it is lit, its entry carries the mark.
  void ExpectStillPinned(TBoardHighlight* Ring, const std::string& After);
};

class PinnedPopupTest : public PopupStayTest, public ::testing::WithParamInterface<TPinWay> {
 protected:
  // Pins a popup the given way; returns the ring whose group it belongs to.
  TBoardHighlight* Pin(TPinWay Way) {
    switch (Way) {
      case pwClickOnRing:
        MoveTo(Centre(A));
        ClickOn(Centre(A));
        return A;
      case pwMenuEntry:
        // From the keyboard, as a person without a mouse would: Options, "USB &Downstream".
        App->ActivateForm(Main);
        Settle();
        Display->Key('O', ssAlt);
        Display->Key('D');
        Settle();
        return A;
      case pwTour:
        Board->Perform(WM_STARTTOUR, 0, 0);
        Settle();
        return C;
      case pwNextButton: {
        // DC Power from its entry, then Next: the group after it, USB Downstream.
        C->FindMenuEntry()->Click();
        Settle();
        dynamic_cast<TButton*>(C->Popup()->FindComponent("NextButton"))->Click();
        Settle();
        return A;
      }
    }
    return nullptr;
  }
};

void PopupStayTest::ExpectStillPinned(TBoardHighlight* Ring, const std::string& After) {
  SCOPED_TRACE("after " + After);
  TPopupForm* P = Ring == C ? C->Popup() : GroupPopup();
  ASSERT_NE(P, nullptr);
  EXPECT_TRUE(P->Visible()) << "the pinned popup closed";
  EXPECT_FALSE(P->CloseOnLeave()) << "the pinned popup would close when the mouse leaves it";
  EXPECT_TRUE(Ring->FindMenuEntry()->Checked()) << "the entry lost its check mark";
  for (TBoardHighlight* R : Group(Ring))
    EXPECT_TRUE(R->MouseIn()) << R->Name() << " went dark";
  ExpectLooksFollowFlags();
}

TEST_P(PinnedPopupTest, ThePopupStaysThroughTheMouseTheOtherPopupsAndTheMenu) {
  TBoardHighlight* Ring = Pin(GetParam());
  ASSERT_NE(Ring, nullptr);
  TPopupForm* P = Ring == C ? C->Popup() : GroupPopup();
  ASSERT_NE(P, nullptr);
  ExpectStillPinned(Ring, "pinning");
  TBoardHighlight* Other = Ring == C ? A : C;

  // The mouse over each ring of the group, from there into the popup (a control of it, then the
  // window itself) and out onto the board; then straight from the board into the popup and out.
  MoveTo(OnBoard());
  ExpectStillPinned(Ring, "the mouse onto the board");
  for (TBoardHighlight* Over : Group(Ring)) {
    SCOPED_TRACE("by way of " + Over->Name());
    MoveTo(Centre(Over));
    ExpectStillPinned(Ring, "the mouse onto a ring of the group");
    MoveTo(Centre(PopupChild(P, "StatusMemo")));
    ExpectStillPinned(Ring, "the mouse from the ring into the popup's memo");
    MoveTo(OnPopupItself(P));
    ExpectStillPinned(Ring, "the mouse onto the popup itself");
    MoveTo(OnBoard());
    ExpectStillPinned(Ring, "the mouse out of the popup onto the board");
  }
  MoveTo(OnPopupItself(P));
  MoveTo(OnBoard());
  ExpectStillPinned(Ring, "the mouse from the board into the popup and out again");

  // Another group's popup opens under the mouse and closes when the mouse leaves its ring.
  MoveTo(Centre(Other));
  ASSERT_TRUE(Other->MouseIn());
  ExpectStillPinned(Ring, "another group's popup opening");
  MoveTo(OnBoard());
  ExpectStillPinned(Ring, "another group's popup closing");

  // The main menu opens under a click on its heading and closes under a second one; it takes
  // no activation, so the rings keep the look they had.
  TMenuItem* Heading = OptionsHeading();
  ASSERT_NE(Heading, nullptr);
  const bool WasActive = Ring->IsActive();
  ClickOn(OnHeading(Heading));
  ASSERT_TRUE(Menu->Bar().DroppedDown());
  ExpectStillPinned(Ring, "the menu opening");
  EXPECT_EQ(Ring->IsActive(), WasActive);
  ClickOn(OnHeading(Heading));
  ASSERT_FALSE(Menu->Bar().DroppedDown());
  MoveTo(OnBoard());
  ExpectStillPinned(Ring, "the menu closing");
  EXPECT_EQ(Ring->IsActive(), WasActive);

  // A click into the popup makes it the active window again: its rings take the brightest look,
  // and the focus is back on the control that had it.
  ClickOn(OnPopupItself(P));
  EXPECT_EQ(App->ActiveForm(), P);
  for (TBoardHighlight* R : Group(Ring))
    EXPECT_TRUE(R->IsActive() && R->MouseIn()) << R->Name();
  EXPECT_EQ(P->ActiveControl(), Ring == C ? static_cast<TWinControl*>(PanelC) : PanelAB);
  ExpectStillPinned(Ring, "a click into the popup");

  // Another group pinned from its entry stays beside it, both entries checked; closing that one
  // leaves this one as it was.
  Other->FindMenuEntry()->Click();
  Settle();
  TPopupForm* OtherPopup = Other == C ? C->Popup() : GroupPopup();
  ASSERT_TRUE(OtherPopup && OtherPopup->Visible());
  EXPECT_TRUE(Other->FindMenuEntry()->Checked());
  ExpectStillPinned(Ring, "another group pinned from its entry");
  dynamic_cast<TButton*>(OtherPopup->FindComponent("DoneButton"))->Click();
  Settle();
  EXPECT_FALSE(OtherPopup->Visible());
  ExpectStillPinned(Ring, "the other pinned popup closed");

  // Closed on purpose, it goes, and its rings go dark.
  dynamic_cast<TButton*>(P->FindComponent("DoneButton"))->Click();
  Settle();
  EXPECT_FALSE(P->Visible());
  EXPECT_FALSE(Ring->FindMenuEntry()->Checked());
  EXPECT_FALSE(Ring->MouseIn());
}

// The contrast: a popup the mouse reached from its ring is pinned and checked only until the
// mouse leaves the popup window; moving from one of its controls onto the window itself is no
// leaving. Its rings then go dark and the mark goes.
TEST_F(PopupStayTest, APopupReachedFromItsRingStaysOnlyUntilTheMouseLeavesIt) {
  MoveTo(Centre(A));
  TPopupForm* P = A->Popup();
  ASSERT_NE(P, nullptr);
  EXPECT_FALSE(A->FindMenuEntry()->Checked());
  MoveTo(Centre(PopupChild(P, "StatusMemo")));
  EXPECT_TRUE(P->CloseOnLeave());
  EXPECT_TRUE(A->FindMenuEntry()->Checked());
  EXPECT_TRUE(A->MouseIn() && B->MouseIn());
  for (const char* Name : {"DoneButton", "PreviousButton", "StatusMemo"}) {
    MoveTo(Centre(PopupChild(P, Name)));
    MoveTo(OnPopupItself(P));
    EXPECT_TRUE(P->Visible()) << "closed on the way from " << Name << " to the popup itself";
  }
  EXPECT_TRUE(A->FindMenuEntry()->Checked());
  MoveTo(OnBoard());
  EXPECT_FALSE(P->Visible());
  EXPECT_FALSE(P->CloseOnLeave());
  EXPECT_FALSE(A->FindMenuEntry()->Checked());
  EXPECT_FALSE(A->MouseIn() || B->MouseIn());
  ExpectLooksFollowFlags();
}

std::string PinWayName(const ::testing::TestParamInfo<TPinWay>& Info) {
  static const char* const Names[] = {"ByAClickOnItsRing", "ByItsMenuEntry", "ByTheTour", "ByNextFromTheGroupBefore"};
  return Names[Info.param];
}

INSTANTIATE_TEST_SUITE_P(Pinned, PinnedPopupTest, ::testing::Values(pwClickOnRing, pwMenuEntry, pwTour, pwNextButton),
                         PinWayName);

}  // namespace
