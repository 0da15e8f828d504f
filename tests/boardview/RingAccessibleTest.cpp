// What a ring tells a screen reader, on the headless display: given the small board, a ring is a
// toggle button named by its title without the ampersand and described by its panel's text (a
// linked ring without a panel by the group's); when the mouse lights it, it is armed; when its
// action runs, the popup opens pinned and every ring of the group is checked, as its menu entry
// is; when the popup closes, none is. The listener hears of each change.
#include "BoardFixture.h"
#include "toolkit/controls/Accessible.h"

namespace {

class TStateLog : public TAccessibilityListener {
 public:
  void AccessibleChanged(TAccessible& Source, TAccessibleEvent Event) override {
    if (Event == aeStatesChanged) Changed.push_back(&Source);
  }
  void AccessibleGone(TAccessible&) override {}
  std::vector<const TAccessible*> Changed;
};

class RingAccessibleTest : public BoardTest {};

TEST_F(RingAccessibleTest, ARingIsAToggleButtonNamedAndDescribedByItsGroup) {
  EXPECT_EQ(A->AccessibleRole(), arToggleButton);
  EXPECT_EQ(A->AccessibleName(), "USB Downstream");
  EXPECT_EQ(C->AccessibleName(), "DC Power");
  EXPECT_EQ(A->AccessibleDescription(), "Each downstream port has a socket.");
  B->SetRadioPanel(nullptr);
  EXPECT_EQ(B->AccessibleDescription(), "Each downstream port has a socket.");
  EXPECT_EQ(A->AccessibleParent(), static_cast<TAccessible*>(Board));
  ASSERT_EQ(A->AccessibleActionCount(), 1);
  EXPECT_EQ(A->AccessibleActionName(0), "click");
  EXPECT_TRUE(A->AccessibleStates() & asCheckable);
  EXPECT_FALSE(A->AccessibleStates() & (asChecked | asArmed));
}

TEST_F(RingAccessibleTest, LitArmedPinnedCheckedAndTheListenerHearsEachChange) {
  TStateLog Log;
  App->SetAccessibilityListener(&Log);
  MoveTo(Centre(A));
  EXPECT_TRUE(A->AccessibleStates() & asArmed);
  EXPECT_TRUE(B->AccessibleStates() & asArmed);  // linked: lit together
  EXPECT_FALSE(A->AccessibleStates() & asChecked);
  EXPECT_NE(std::find(Log.Changed.begin(), Log.Changed.end(), A), Log.Changed.end());
  // A click on the lit ring pins the popup: only the check mark changes, on every ring of the
  // group, and each says so.
  Log.Changed.clear();
  ClickOn(Centre(A));
  EXPECT_TRUE(B->AccessibleStates() & asChecked);
  EXPECT_NE(std::find(Log.Changed.begin(), Log.Changed.end(), B), Log.Changed.end());
  GroupPopup()->Close();
  Settle();
  MoveTo(OnBoard());
  // The action pins the popup as a click does: open, checked, the menu entry with it.
  Log.Changed.clear();
  ASSERT_TRUE(A->DoAccessibleAction(0));
  Settle();
  ASSERT_TRUE(GroupPopup() && GroupPopup()->Visible());
  EXPECT_TRUE(A->Pinned() || B->Pinned());
  EXPECT_TRUE(A->AccessibleStates() & asChecked);
  EXPECT_TRUE(B->AccessibleStates() & asChecked);
  EXPECT_FALSE(C->AccessibleStates() & asChecked);
  EXPECT_NE(std::find(Log.Changed.begin(), Log.Changed.end(), B), Log.Changed.end());
  // Done closes it: neither is checked any more, and both said so.
  Log.Changed.clear();
  GroupPopup()->Close();
  Settle();
  EXPECT_FALSE(A->AccessibleStates() & asChecked);
  EXPECT_FALSE(B->AccessibleStates() & (asChecked | asArmed));
  EXPECT_NE(std::find(Log.Changed.begin(), Log.Changed.end(), A), Log.Changed.end());
  EXPECT_NE(std::find(Log.Changed.begin(), Log.Changed.end(), B), Log.Changed.end());
  App->SetAccessibilityListener(nullptr);
}

// The popup gives its panel the focus: the panel is named by the popup's caption, the popup is
// described by what the memo shows, so that a screen reader reads the explanation once as the
// popup opens, and again when it comes back with the focus on a button. Before it is in a popup
// (hidden on the main window) the panel has no name; the listener hears of both changes.
TEST_F(RingAccessibleTest, APanelInItsPopupIsNamedByTheCaptionThePopupDescribedByTheMemo) {
  struct TLog : TAccessibilityListener {
    void AccessibleChanged(TAccessible& Source, TAccessibleEvent Event) override {
      if ((&Source == Panel && Event == aeNameChanged) || Event == aeDescriptionChanged)
        Events.push_back({&Source, Event});
    }
    void AccessibleGone(TAccessible&) override {}
    const TAccessible* Panel = nullptr;
    std::vector<std::pair<const TAccessible*, TAccessibleEvent>> Events;
  } Log;
  Log.Panel = PanelAB;
  EXPECT_EQ(PanelAB->AccessibleName(), "");
  App->SetAccessibilityListener(&Log);
  ASSERT_TRUE(A->DoAccessibleAction(0));
  Settle();
  App->SetAccessibilityListener(nullptr);
  ASSERT_TRUE(GroupPopup() && GroupPopup()->Visible());
  EXPECT_TRUE(PanelAB->Focused());
  TPopupForm* Popup = GroupPopup();
  EXPECT_EQ(PanelAB->AccessibleRole(), arPanel);
  EXPECT_EQ(PanelAB->AccessibleName(), "USB Downstream");
  EXPECT_EQ(PanelAB->AccessibleDescription(), "");  // not read twice
  EXPECT_EQ(Popup->AccessibleName(), "USB Downstream");
  EXPECT_EQ(Popup->AccessibleDescription(), "Each downstream port has a socket.");
  const std::vector<std::pair<const TAccessible*, TAccessibleEvent>> Told{{PanelAB, aeNameChanged},
                                                                          {Popup, aeDescriptionChanged}};
  EXPECT_EQ(Log.Events, Told);
  // What the memo shows, not the panel's lines: those may change afterwards, the memo does not.
  PanelAB->Lines().SetText("Changed.");
  EXPECT_EQ(Popup->AccessibleDescription(), "Each downstream port has a socket.");
  // A popup of a ring without a panel has an empty memo, and no description.
  C->SetRadioPanel(nullptr);
  ASSERT_TRUE(C->DoAccessibleAction(0));
  Settle();
  ASSERT_TRUE(C->Popup() && C->Popup()->Visible());
  EXPECT_EQ(C->Popup()->AccessibleDescription(), "");
}

// A ring's menu entry carries a check mark while its popup is pinned: to a screen reader it is a
// check menu item, checkable and not checked until then, checked while pinned; the menu's other
// items stay plain menu items.
TEST_F(RingAccessibleTest, ARingsMenuEntryIsACheckMenuItem) {
  TMenuItem* Entry = A->FindMenuEntry();
  ASSERT_NE(Entry, nullptr);
  EXPECT_EQ(Entry->AccessibleRole(), arCheckMenuItem);
  EXPECT_TRUE(Entry->AccessibleStates() & asCheckable);
  EXPECT_FALSE(Entry->AccessibleStates() & asChecked);
  ASSERT_TRUE(A->DoAccessibleAction(0));
  Settle();
  EXPECT_TRUE(Entry->AccessibleStates() & asChecked);
  TMenuItem* File = Menu->Items()->Items(0);  // the fixture's, without entries
  EXPECT_EQ(File->Caption(), "&File");
  EXPECT_EQ(File->AccessibleRole(), arMenuItem);
  EXPECT_FALSE(File->AccessibleStates() & asCheckable);
}

}  // namespace
