// The ring's numbered sequences: what each user action sends, in order, and the flags and looks
// that follow. A and B are linked; C stands alone and starts the tour.
#include "BoardFixture.h"
#include "boardview/TitleText.h"

namespace {

// Drives the rings with simulated mouse moves, clicks and tour messages, then compares the
// messages logged with an exact ordered list and checks each ring's flags. The log belongs to the
// fixture and is emptied after each comparison, so a test can check several actions in turn. The
// tests further down skip the mouse where they can and call a ring directly, to pin down guards,
// linking by title and kind, list order and title text.
class RingSequenceTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The log is attached only after the base set-up, so messages sent while the board is built
    // stay out of it. A test that cares about another message must add it to the filter itself.
    Log.Filter = {CM_MOUSEENTER, CM_MOUSELEAVE, WM_ACTIVATE};
    App->SetLog(&Log);
  }
  // App keeps a pointer to Log, and Log is destroyed before the BoardTest part of the object, so
  // it must be detached here.
  void TearDown() override { App->SetLog(nullptr); }
  // Clearing after the comparison makes the next call in the same test see only what was sent
  // since this one.
  void Expect(std::vector<TExpected> Want, const std::string& Scenario) {
    ExpectSequence(Log, Want, Scenario);
    Log.Clear();
  }
  void ExpectFlags(TBoardHighlight* R, bool MouseIn, bool Active, bool Pinned) {
    EXPECT_EQ(R->MouseIn(), MouseIn) << R->Name();
    EXPECT_EQ(R->IsActive(), Active) << R->Name();
    EXPECT_EQ(R->Pinned(), Pinned) << R->Name();
  }
  TMessageLog Log;
};

// In the tables below the third value is wParam. For ENTER and LEAVE, 0 is the notice that starts
// a change and may be passed on to linked rings, while 1 is the passed-on form that stays with its
// receiver.
constexpr uint32_t ENTER = CM_MOUSEENTER, LEAVE = CM_MOUSELEAVE, ACTIVATE = WM_ACTIVATE;

// The popup takes activation between A's own entry and the passed-on ones. A then receives a
// second ENTER, with 1, like any other member of its group.
TEST_F(RingSequenceTest, MouseOntoARingOpensTheGroupPopupAndLightsTheLinkedRing) {
  Log.Clear();
  MoveTo(Centre(A));
  Expect({{"BoardImage1", LEAVE, 0},
          {"MainForm", LEAVE, 0},
          {"USBDownstreamHighlight0", ENTER, 0},
          {"MainForm", ACTIVATE, WA_INACTIVE},
          {"TPopupForm", ACTIVATE, WA_ACTIVE},
          {"USBDownstreamHighlight0", ENTER, 1},
          {"USBDownstreamHighlight1", ENTER, 1}},
         "mouse onto A");
  ASSERT_NE(A->Popup(), nullptr);
  EXPECT_EQ(B->Popup(), nullptr);
  EXPECT_TRUE(A->Popup()->Visible());
  EXPECT_EQ(App->ActiveForm(), A->Popup());
  EXPECT_EQ(A->Popup()->ActiveControl(), PanelAB);
  ExpectFlags(A, true, true, false);
  ExpectFlags(B, true, true, false);
  ExpectFlags(C, false, false, false);
  ExpectLooksFollowFlags();
  // Both linked rings came to the front, A before B.
  EXPECT_EQ(Board->Controls(1), A);
  EXPECT_EQ(Board->Controls(2), B);
}

// Closing hides the popup and keeps the object: A->Popup() is still valid afterwards. Activation
// returns to the main form before the group gets its passed-on LEAVE.
TEST_F(RingSequenceTest, MouseFromTheRingOntoTheBoardClosesThePopup) {
  MoveTo(Centre(A));
  Log.Clear();
  MoveTo(OnBoard());
  Expect({{"USBDownstreamHighlight0", LEAVE, 0},
          {"TPopupForm", ACTIVATE, WA_INACTIVE},
          {"MainForm", ACTIVATE, WA_ACTIVE},
          {"USBDownstreamHighlight0", LEAVE, 1},
          {"USBDownstreamHighlight1", LEAVE, 1},
          {"BoardImage1", ENTER, 0},
          {"MainForm", ENTER, 0}},
         "mouse from A onto the board");
  EXPECT_FALSE(A->Popup()->Visible());
  ExpectFlags(A, false, false, false);
  ExpectFlags(B, false, false, false);
  ExpectLooksFollowFlags();
}

TEST_F(RingSequenceTest, MouseFromTheRingIntoThePopupPinsItUntilTheMouseLeavesThePopup) {
  MoveTo(Centre(A));
  TPopupForm* Popup = A->Popup();
  TControl* Memo = Popup->FindComponent("StatusMemo") ? static_cast<TControl*>(Popup->FindComponent("StatusMemo")) : nullptr;
  ASSERT_NE(Memo, nullptr);
  Log.Clear();
  MoveTo(Centre(Memo));
  Expect({{"USBDownstreamHighlight0", LEAVE, 0},
          {"USBDownstreamHighlight0", LEAVE, 1},
          {"USBDownstreamHighlight1", LEAVE, 1},
          {"StatusMemo", ENTER, 0},
          {"TPopupForm", ENTER, 0}},
         "mouse from A into the popup");
  EXPECT_TRUE(Popup->Visible());
  EXPECT_TRUE(Popup->CloseOnLeave());
  ExpectFlags(A, true, true, true);
  ExpectFlags(B, true, true, false);
  ExpectLooksFollowFlags();

  MoveTo(OnBoard());
  Expect({{"StatusMemo", LEAVE, 0},
          {"TPopupForm", LEAVE, 0},
          {"TPopupForm", ACTIVATE, WA_INACTIVE},
          {"MainForm", ACTIVATE, WA_ACTIVE},
          {"BoardImage1", ENTER, 0},
          {"MainForm", ENTER, 0}},
         "mouse out of the popup");
  EXPECT_FALSE(Popup->Visible());
  EXPECT_FALSE(Popup->CloseOnLeave());
  ExpectFlags(A, false, false, true);
  ExpectFlags(B, false, false, false);
  ExpectLooksFollowFlags();
}

TEST_F(RingSequenceTest, ClickingTheRingPinsThePopupSoLeavingTheRingKeepsIt) {
  MoveTo(Centre(A));
  TPopupForm* Popup = A->Popup();
  Log.Clear();
  Display->Press();
  Settle();
  // Pressing on the board activates the main window: the popup loses activation.
  Expect({{"TPopupForm", ACTIVATE, WA_INACTIVE}, {"MainForm", ACTIVATE, WA_CLICKACTIVE}}, "press on A");
  // The press alone takes activation away without pinning. The pin and the renewed activation come
  // with the release.
  ExpectFlags(A, true, false, false);
  ExpectLooksFollowFlags();
  Display->Release();
  Settle();
  Expect({{"MainForm", ACTIVATE, WA_INACTIVE}, {"TPopupForm", ACTIVATE, WA_ACTIVE}}, "release on A");
  ExpectFlags(A, true, true, true);
  ExpectFlags(B, true, true, false);
  MoveTo(OnBoard());
  // The same three LEAVE notices as on any exit, but no ACTIVATE pair: the pin keeps the popup
  // open and the group lit.
  Expect({{"USBDownstreamHighlight0", LEAVE, 0},
          {"USBDownstreamHighlight0", LEAVE, 1},
          {"USBDownstreamHighlight1", LEAVE, 1},
          {"BoardImage1", ENTER, 0},
          {"MainForm", ENTER, 0}},
         "leave the pinned ring");
  EXPECT_TRUE(Popup->Visible());
  ExpectFlags(A, true, true, true);
  ExpectFlags(B, true, true, false);
  ExpectLooksFollowFlags();
}

// The popup closed by its close box (or Alt+F4) while the mouse rests on the ring: no new entry
// comes, so the click itself lights the group and shows the popup, then pins it.
TEST_F(RingSequenceTest, ClickingARingWhosePopupClosedUnderTheMouseLightsAndPinsIt) {
  MoveTo(Centre(A));
  TPopupForm* Popup = A->Popup();
  Display->RequestClose(Popup->Handle());
  Settle();
  ASSERT_FALSE(Popup->Visible());
  // The mouse still rests on A, but closing the popup has cleared the hover flag of the whole
  // group. That leaves the click below a dark ring to start from.
  ExpectFlags(A, false, false, false);
  ExpectFlags(B, false, false, false);
  ClickOn(Centre(A));
  EXPECT_TRUE(Popup->Visible());
  EXPECT_TRUE(A->FindMenuEntry()->Checked());
  ExpectFlags(A, true, true, true);
  ExpectFlags(B, true, true, false);
  ExpectLooksFollowFlags();
  MoveTo(OnBoard());
  EXPECT_TRUE(Popup->Visible());
  ExpectFlags(A, true, true, true);
  ExpectFlags(B, true, true, false);
}

// A linked group shares one popup, held by the ring that first built it. B is hovered, but the
// activation pair falls right after A's passed-on ENTER, and B never gets a popup of its own.
TEST_F(RingSequenceTest, HoveringTheSecondRingShowsTheHiddenPopupThroughTheFirst) {
  MoveTo(Centre(A));
  MoveTo(OnBoard());
  Log.Clear();
  MoveTo(Centre(B));
  Expect({{"BoardImage1", LEAVE, 0},
          {"MainForm", LEAVE, 0},
          {"USBDownstreamHighlight1", ENTER, 0},
          {"USBDownstreamHighlight0", ENTER, 1},
          {"MainForm", ACTIVATE, WA_INACTIVE},
          {"TPopupForm", ACTIVATE, WA_ACTIVE},
          {"USBDownstreamHighlight1", ENTER, 1}},
         "mouse onto B with A's popup hidden");
  EXPECT_EQ(B->Popup(), nullptr);
  EXPECT_TRUE(A->Popup()->Visible());
  ExpectFlags(A, true, true, false);
  ExpectFlags(B, true, true, false);
  ExpectLooksFollowFlags();
}

TEST_F(RingSequenceTest, TheTourActsAsEntryClickAndExitOnTheFirstRing) {
  // Added before the clear and the Perform, so that the tour message itself heads the expected
  // list.
  Log.Filter.push_back(WM_STARTTOUR);
  Log.Clear();
  EXPECT_EQ(Board->Perform(WM_STARTTOUR, 0, 0), 0);
  Settle();
  Expect({{"BoardImage1", WM_STARTTOUR, 0},
          {"DCINHighlight", ENTER, 0, dkDirect},
          {"MainForm", ACTIVATE, WA_INACTIVE},
          {"TPopupForm", ACTIVATE, WA_ACTIVE},
          {"DCINHighlight", ENTER, 1},
          {"DCINHighlight", LEAVE, 0, dkDirect},
          {"DCINHighlight", LEAVE, 1}},
         "guided tour");
  ASSERT_NE(C->Popup(), nullptr);
  EXPECT_TRUE(C->Popup()->Visible());
  ExpectFlags(C, true, true, true);
  ExpectLooksFollowFlags();
}

TEST_F(RingSequenceTest, TheTourWithoutAFirstRingDoesNothing) {
  Board->SetFirst(nullptr);
  Log.Filter.push_back(WM_STARTTOUR);
  Log.Clear();
  EXPECT_EQ(Board->Perform(WM_STARTTOUR, 0, 0), 0);
  Settle();
  Expect({{"BoardImage1", WM_STARTTOUR, 0}}, "tour without First");
  // No popup may exist at all, not even a hidden one, so every form on the screen is checked.
  for (int I = 0; I < Screen->FormCount(); ++I) EXPECT_FALSE(Screen->Forms(I)->ClassNameIs("TPopupForm"));
}

// Uses the plain board fixture with no log attached; a test that needs one attaches its own.
class RingRulesTest : public BoardTest {};

TEST_F(RingRulesTest, GuardsStopRepeatedNoticesAndWParamOneStaysWithItsReceiver) {
  TMessageLog Log;
  Log.Filter = {CM_MOUSEENTER, CM_MOUSELEAVE};
  App->SetLog(&Log);
  A->Perform(CM_MOUSELEAVE, 0, 0);  // not hovered: nothing, not even propagation
  // The single entry is the performed message itself; a propagated LEAVE would have added more.
  EXPECT_EQ(Log.Entries().size(), 1u);
  // With popups switched off, an entry changes flags without opening a form or moving activation.
  B->SetCreatePopup(false);
  A->SetCreatePopup(false);
  B->Perform(CM_MOUSEENTER, 1, 0);  // only B
  EXPECT_TRUE(B->MouseIn());
  EXPECT_FALSE(A->MouseIn());
  Log.Clear();
  B->Perform(CM_MOUSEENTER, 0, 0);  // hovered already: no propagation
  EXPECT_EQ(Log.Entries().size(), 1u);
  // Log is local to this test, so App must let go of it before it goes out of scope.
  App->SetLog(nullptr);
}

// With no popup to close, nothing clears the group when the mouse leaves, in contrast to the rings
// above that own one.
TEST_F(RingRulesTest, RingsWithoutPopupStayLitAfterTheirFirstEntry) {
  A->SetCreatePopup(false);
  B->SetCreatePopup(false);
  MoveTo(Centre(A));
  MoveTo(OnBoard());
  EXPECT_TRUE(A->MouseIn());
  EXPECT_TRUE(B->MouseIn());
  EXPECT_EQ(A->Popup(), nullptr);
  ExpectLooksFollowFlags();
}

TEST_F(RingRulesTest, OnlyEqualTitleAndKindLink) {
  // Other has A's title but a different kind; Cased has A's kind but a title that differs in
  // letter case. Either difference is enough to keep them unlinked.
  auto* Other = MakeRing("Other", 10, 10, 30, 30, "USB &Downstream", nullptr, htSettings);
  auto* Cased = MakeRing("Cased", 50, 10, 30, 30, "usb &downstream", nullptr);
  EXPECT_TRUE(A->IsLinkedTo(B));
  EXPECT_TRUE(A->IsLinkedTo(A));
  EXPECT_FALSE(A->IsLinkedTo(Other));
  EXPECT_FALSE(A->IsLinkedTo(Cased));
  EXPECT_FALSE(A->IsLinkedTo(C));
}

TEST_F(RingRulesTest, SetActiveStateVisitsEachLinkedRingOnceAndMovesThemToTheEnd) {
  auto* D = MakeRing("D", 10, 10, 30, 30, "USB &Downstream", nullptr);
  auto* E = MakeRing("E", 50, 10, 30, 30, "Other", nullptr);
  // List now: C, A, B, D, E. B calls: B first, then A and D in their earlier order.
  B->SetActiveState(true, true);
  std::vector<TControl*> Order;
  for (int I = 0; I < Board->ControlCount(); ++I) Order.push_back(Board->Controls(I));
  // Each visited ring moves to the end in turn: B gives C, A, D, E, B; then A gives C, D, E, B, A;
  // then D gives C, E, B, A, D. The list shifts during the walk, yet no ring may be skipped or
  // visited twice.
  EXPECT_EQ(Order, (std::vector<TControl*>{C, E, B, A, D}));
  EXPECT_TRUE(A->IsActive() && B->IsActive() && D->IsActive());
  EXPECT_FALSE(C->IsActive() || E->IsActive());
}

// The plain title drops every ampersand, doubled ones included. The identifier keeps ASCII
// letters, digits and underscores but no leading digits: "9 _x-y" loses the 9, the space and the
// hyphen and gives "_xy", while "12 34" leaves nothing. The two bytes of the accented letter are
// dropped as well.
TEST(TitleText, PlainTitleAndIdentifier) {
  struct Case { const char* Title; const char* Plain; const char* Ident; };
  for (Case K : {Case{"USB &Upstream", "USB Upstream", "USBUpstream"}, Case{"USB &Downstream", "USB Downstream", "USBDownstream"},
                 Case{"DC &Power", "DC Power", "DCPower"}, Case{"Power &LED", "Power LED", "PowerLED"},
                 Case{"Downstream Power LEDs", "Downstream Power LEDs", "DownstreamPowerLEDs"},
                 Case{"Port &Fault LEDs", "Port Fault LEDs", "PortFaultLEDs"}, Case{"&External LEDs", "External LEDs", "ExternalLEDs"},
                 Case{"12 34", "12 34", ""}, Case{"A&&B", "AB", "AB"}, Case{"", "", ""}, Case{"9 _x-y", "9 _x-y", "_xy"},
                 Case{"Caf\xc3\xa9 2", "Caf\xc3\xa9 2", "Caf2"}, Case{"ok_1", "ok_1", "ok_1"}}) {
    EXPECT_EQ(StripAmpersands(K.Title), K.Plain) << K.Title;
    EXPECT_EQ(MakeIdent(K.Title), K.Ident) << K.Title;
  }
}

// A title is read when the popup and the menu entry are built; writing it later changes which
// rings are linked, and nothing a person sees: no repaint, no new caption.
TEST_F(RingRulesTest, ANewTitleUnlinksTheRingButLeavesWhatIsShownAsBuilt) {
  // B is entered first here, so B builds and holds the group's popup.
  MoveTo(Centre(B));
  TPopupForm* Popup = B->Popup();
  ASSERT_NE(Popup, nullptr);
  MoveTo(OnBoard());
  TMenuItem* Entry = B->FindMenuEntry();
  ASSERT_NE(Entry, nullptr);
  // The first title equals the current one and the second is new; neither write may repaint
  // anything.
  for (const char* Title : {"USB &Downstream", "New &Title"}) {
    SCOPED_TRACE(Title);
    Display->ClearPresented();
    B->SetTitle(Title);
    Settle();
    EXPECT_TRUE(Display->Presented().empty()) << "writing the title repainted something";
    // The popup's caption was built without the ampersand, while the menu entry keeps it as its
    // accelerator mark.
    EXPECT_EQ(Popup->Caption(), "USB Downstream");
    EXPECT_EQ(Entry->Caption(), "USB &Downstream");
  }
  // Unlike the captions, these two follow the title as it is now.
  EXPECT_EQ(B->PlainTitle(), "New Title");
  EXPECT_EQ(B->TitleIdent(), "NewTitle");
  EXPECT_FALSE(A->IsLinkedTo(B));
  EXPECT_FALSE(B->IsLinkedTo(A));
  // The renamed ring lights alone now, and shows the popup it built, as it was built.
  MoveTo(Centre(B));
  EXPECT_TRUE(B->MouseIn());
  EXPECT_FALSE(A->MouseIn());
  EXPECT_TRUE(Popup->Visible());
  EXPECT_EQ(Popup->Caption(), "USB Downstream");
}

}  // namespace
