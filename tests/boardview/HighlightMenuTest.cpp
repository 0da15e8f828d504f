// The rings' menu entries: headings in their fixed order, entry names, check marks that follow
// the popup, choosing entries, and walking a group with Previous and Next.
#include "BoardFixture.h"

#include <functional>

#include "toolkit/widgets/Button.h"

namespace {

// Checks the rings' menu entries through the menu of the main window. The helpers look up
// top-level headings by caption and buttons by component name in a ring's popup. The tests act by
// hovering, clicking rings, choosing entries or pressing popup buttons, then compare check marks,
// pinning and popup visibility. A ring is listed at its first paint, so Settle() has to run
// between making a ring and looking for its entry.
class HighlightMenuTest : public BoardTest {
 protected:
  // The caption must match exactly, ampersand included. A null result means the heading is absent,
  // which one test relies on.
  TMenuItem* TopItem(const std::string& Caption) {
    for (int I = 0; I < Menu->Items()->Count(); ++I)
      if (Menu->Items()->Items(I)->Caption() == Caption) return Menu->Items()->Items(I);
    return nullptr;
  }
  std::vector<std::string> BarCaptions() {
    std::vector<std::string> R;
    for (int I = 0; I < Menu->Items()->Count(); ++I) R.push_back(Menu->Items()->Items(I)->Caption());
    return R;
  }
  // Owner must be the ring that built its group's popup, because Popup() stays null on the linked
  // rings and is dereferenced here. The result is null if no button has that name.
  TButton* PopupButton(TBoardHighlight* Owner, const char* Name) {
    return dynamic_cast<TButton*>(Owner->Popup()->FindComponent(Name));
  }
};

TEST_F(HighlightMenuTest, RingsListThemselvesUnderTheirHeadingInPaintOrder) {
  EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"&File", "&Options", "&Help"}));
  TMenuItem* Options = TopItem("&Options");
  ASSERT_NE(Options, nullptr);
  EXPECT_EQ(Options->Name(), "Options1");
  EXPECT_EQ(Options->Owner(), Main);
  ASSERT_EQ(Options->Count(), 2);
  EXPECT_EQ(Options->Items(0)->Caption(), "DC &Power");
  EXPECT_EQ(Options->Items(0)->Name(), "DCPower1");
  EXPECT_EQ(Options->Items(1)->Caption(), "USB &Downstream");
  EXPECT_EQ(Options->Items(1)->Name(), "USBDownstream1");
  // A and B share a title and so one entry, which is why three rings give a count of two.
  EXPECT_EQ(A->FindMenuEntry(), Options->Items(1));
  EXPECT_EQ(B->FindMenuEntry(), Options->Items(1));
}

TEST_F(HighlightMenuTest, HeadingsStandSettingsCalibrationOptionsBeforeHelpInAnyOrder) {
  const THighlightType Kinds[] = {htSettings, htCalibration, htOptions};
  // Starts in ascending order because next_permutation stops after the last arrangement; any other
  // start would skip some of the six. With and without Help that makes twelve menus.
  int Order[] = {0, 1, 2};
  do {
    for (bool WithHelp : {true, false}) {
      auto* M = new TMainMenu(Main);
      auto* File = new TMenuItem(Main);
      File->SetCaption("&File");
      M->Items()->Add(File);
      if (WithHelp) {
        auto* Help = new TMenuItem(Main);
        Help->SetCaption("&Help");
        M->Items()->Add(Help);
      }
      // A new menu for each pass, so headings made in an earlier order cannot influence this one.
      Board->SetMenu(M);
      for (int K : Order) {
        // The three kinds land at left 10, 50 and 90, each 30 wide, so the rings don't overlap.
        MakeRing("R", 10 + 40 * K, 10, 30, 30, "Ring", nullptr, Kinds[K]);
        Settle();  // the new ring's first paint lists it
        // The newest ring is the last control; clearing its name lets the next ring be called R
        // too.
        Board->Controls(Board->ControlCount() - 1)->SetName("");
      }
      std::vector<std::string> Captions;
      for (int I = 0; I < M->Items()->Count(); ++I) Captions.push_back(M->Items()->Items(I)->Caption());
      std::vector<std::string> Want{"&File", "&Settings", "&Calibration", "&Options"};
      if (WithHelp) Want.push_back("&Help");
      // A failure prints the order as digits: 021 means settings, options, calibration.
      EXPECT_EQ(Captions, Want) << Order[0] << Order[1] << Order[2] << (WithHelp ? " with Help" : "");
      while (Board->ControlCount() > 3) delete Board->Controls(Board->ControlCount() - 1);
    }
  } while (std::next_permutation(std::begin(Order), std::end(Order)));
}

TEST_F(HighlightMenuTest, NamesTakeTheNextFreeNumberAndAnEmptyTitleGivesAHeadingWithoutEntry) {
  (new TComponent(Main))->SetName("settings1");
  (new TComponent(Main))->SetName("RING1");
  MakeRing("Empty", 10, 10, 30, 30, "", nullptr, htSettings);
  Settle();
  TMenuItem* Settings = TopItem("&Settings");
  ASSERT_NE(Settings, nullptr);
  // The component called settings1 takes the number 1 although it differs in case.
  EXPECT_EQ(Settings->Name(), "Settings2");
  EXPECT_EQ(Settings->Count(), 0);
  MakeRing("Named", 50, 10, 30, 30, "&Ring", nullptr, htSettings);
  MakeRing("Digits", 90, 10, 30, 30, "12 34", nullptr, htSettings);
  Settle();
  ASSERT_EQ(Settings->Count(), 2);
  // The ampersand is dropped from the name, and RING1 already holds number 1.
  EXPECT_EQ(Settings->Items(0)->Name(), "Ring2");
  EXPECT_EQ(Settings->Items(1)->Name(), "N1");  // no letters: the platform's name for such items
  MakeRing("Again", 130, 10, 30, 30, "", nullptr, htSettings);
  Settle();
  EXPECT_EQ(Settings->Count(), 2);
}

TEST_F(HighlightMenuTest, TheCheckMarkFollowsPinningAndClosing) {
  TMenuItem* Entry = A->FindMenuEntry();
  MoveTo(Centre(A));
  // Hovering opens the popup without pinning it, and only pinning sets the check mark.
  EXPECT_FALSE(Entry->Checked());
  ClickOn(Centre(A));
  EXPECT_TRUE(Entry->Checked());
  PopupButton(A, "DoneButton")->Click();
  Settle();
  EXPECT_FALSE(Entry->Checked());
}

TEST_F(HighlightMenuTest, ChoosingAnEntryOpensAndPinsChoosingItAgainCloses) {
  TMenuItem* Entry = C->FindMenuEntry();
  Entry->Click();
  Settle();
  ASSERT_NE(C->Popup(), nullptr);
  EXPECT_TRUE(C->Popup()->Visible());
  EXPECT_TRUE(C->Pinned());
  EXPECT_TRUE(Entry->Checked());
  // A pinned popup stays open when the mouse leaves its ring.
  MoveTo(OnBoard());
  EXPECT_TRUE(C->Popup()->Visible());
  Entry->Click();
  Settle();
  EXPECT_FALSE(C->Popup()->Visible());
  EXPECT_FALSE(Entry->Checked());
  EXPECT_FALSE(C->MouseIn());
}

TEST_F(HighlightMenuTest, ACheckedEntryClosesThePopupEvenWhenAnotherRingOfTheGroupBuiltIt) {
  MoveTo(Centre(B));  // B builds the group's popup; A added the entry
  ASSERT_NE(B->Popup(), nullptr);
  ClickOn(Centre(B));
  TMenuItem* Entry = A->FindMenuEntry();
  ASSERT_TRUE(Entry->Checked());
  // The entry has to close a popup that its own ring doesn't hold: A->Popup() is null here.
  Entry->Click();
  Settle();
  EXPECT_FALSE(B->Popup()->Visible());
  EXPECT_FALSE(Entry->Checked());
}

TEST_F(HighlightMenuTest, NextAndPreviousWalkTheGroupAndWrapAround) {
  C->FindMenuEntry()->Click();  // first entry
  Settle();
  PopupButton(C, "PreviousButton")->Click();  // wraps to the last: USB Downstream
  Settle();
  EXPECT_FALSE(C->Popup()->Visible());
  ASSERT_NE(GroupPopup(), nullptr);
  EXPECT_TRUE(GroupPopup()->Visible());
  EXPECT_TRUE(A->FindMenuEntry()->Checked());
  EXPECT_FALSE(C->FindMenuEntry()->Checked());
  // Either linked ring may have built the shared popup, so take the one that holds it.
  TBoardHighlight* Owner = A->Popup() ? A : B;
  PopupButton(Owner, "NextButton")->Click();  // wraps to the first: DC Power
  Settle();
  EXPECT_FALSE(GroupPopup()->Visible());
  EXPECT_TRUE(C->Popup()->Visible());
  EXPECT_TRUE(C->Pinned());
  EXPECT_EQ(App->ActiveForm(), C->Popup());
}

TEST_F(HighlightMenuTest, ASingleEntryGroupReopensItsOwnPopupWhereItWas) {
  // The only ring of its kind, so its heading has one entry and Next wraps from it to itself.
  auto* Lone = MakeRing("Lone", 300, 10, 40, 40, "&Lone", nullptr, htCalibration);
  Settle();
  Lone->FindMenuEntry()->Click();
  Settle();
  TPopupForm* P = Lone->Popup();
  // Moved away from where it was built, so a popup placed afresh would show in the last two
  // checks.
  P->SetBounds(40, 50, P->Width(), P->Height());
  PopupButton(Lone, "NextButton")->Click();
  Settle();
  EXPECT_TRUE(P->Visible());
  EXPECT_TRUE(Lone->Pinned());
  EXPECT_TRUE(Lone->FindMenuEntry()->Checked());
  EXPECT_EQ(P->Left(), 40);
  EXPECT_EQ(P->Top(), 50);
}

TEST_F(HighlightMenuTest, AnEntryOfARingWithoutPopupLightsTheGroupAndChecksNothing) {
  // Set before the ring is first opened, while no popup exists yet.
  C->SetCreatePopup(false);
  C->FindMenuEntry()->Click();
  Settle();
  EXPECT_TRUE(C->MouseIn());
  EXPECT_EQ(C->Popup(), nullptr);
  EXPECT_FALSE(C->FindMenuEntry()->Checked());
}

TEST_F(HighlightMenuTest, ARingOffTheBoardHasNoEntryAndItsButtonsLeaveThePopupOpen) {
  auto* Plain = new TCustomPanel(Main);
  Plain->SetBounds(10, 10, 100, 100);
  // The parent is a plain panel and not the board, so the ring finds no menu to be listed in.
  Plain->SetParent(Main);
  auto* R = new TBoardHighlight(Main);
  R->SetTitle("Loose");
  R->SetParent(Plain);
  Settle();
  EXPECT_EQ(TopItem("&Settings"), nullptr);
  // Opened directly, as there is no entry to choose.
  R->ShowPopup();
  Settle();
  ASSERT_NE(R->Popup(), nullptr);
  PopupButton(R, "NextButton")->Click();
  PopupButton(R, "PreviousButton")->Click();
  Settle();
  EXPECT_TRUE(R->Popup()->Visible());
  // Pinning it checks no entry anywhere: the ring has no menu to look in.
  EXPECT_EQ(R->MainMenu(), nullptr);
  R->SetMenuCheck(true);
  // Counts check marks through the whole menu tree. A std::function is used because the lambda
  // calls itself by name.
  std::function<int(TMenuItem*)> Checked = [&](TMenuItem* Item) {
    int N = Item->Checked();
    for (int I = 0; I < Item->Count(); ++I) N += Checked(Item->Items(I));
    return N;
  };
  EXPECT_EQ(Checked(Menu->Items()), 0);
}

TEST_F(HighlightMenuTest, AnItemWithoutHandlerUnderTheHeadingLeadsNowhere) {
  auto* Foreign = new TMenuItem(Main);
  Foreign->SetCaption("Foreign");
  // The entries are now DC Power 0, USB Downstream 1, Foreign 2, so Next from 1 lands on an item
  // that opens nothing, and the current popup must stay open and checked.
  TopItem("&Options")->Add(Foreign);  // after USB Downstream
  A->FindMenuEntry()->Click();
  Settle();
  TBoardHighlight* Owner = A->Popup() ? A : B;
  PopupButton(Owner, "NextButton")->Click();
  Settle();
  EXPECT_TRUE(Owner->Popup()->Visible());
  EXPECT_TRUE(A->FindMenuEntry()->Checked());
}

}  // namespace
