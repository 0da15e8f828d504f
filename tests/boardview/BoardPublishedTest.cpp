// What a description may set on the board's classes: exactly what each publishes. The board
// picture keeps its hint settings, its popup menu and its double-click handler, and acts on the
// last two; what a class does not publish is refused as an unknown property.
#include <gtest/gtest.h>

#include "../toolkit/HeadlessFixture.h"
#include "boardview/RegisterBoard.h"
#include "boardview/SetupCtrls.h"
#include "toolkit/controls/RegisterControls.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/core/Description.h"
#include "toolkit/widgets/DropDownMenu.h"
#include "toolkit/widgets/Menus.h"
#include "toolkit/widgets/PopupMenu.h"
#include "toolkit/widgets/RegisterWidgets.h"

namespace {

// A window that a description fills, with the handlers its events name.
class TBoardRoot : public TForm {
 public:
  T_CLASS(TBoardRoot, TForm)
  using TForm::TForm;
  // The handlers only append to Log, so a test can compare the whole order of events and not just
  // whether each one came.
  void BoardDblClick(TObject* Sender) { Log.push_back("dblclick " + static_cast<TComponent*>(Sender)->Name()); }
  void BoardClick(TObject*) { Log.push_back("click"); }
  void BoardMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int, int) {
    // Every button but the left is logged as "right"; " double" is added when the shift state
    // carries ssDouble.
    Log.push_back(std::string("down ") + (Button == mbLeft ? "left" : "right") + ((Shift & ssDouble) ? " double" : ""));
  }
  void ItemClick(TObject* Sender) { Log.push_back("item " + static_cast<TComponent*>(Sender)->Name()); }
  std::vector<std::string> Log;
};

class BoardPublishedTest : public HeadlessTest {
 protected:
  BoardPublishedTest() {
    // Classes and handlers must be registered before the first Read, since the descriptions refer
    // to both by name alone.
    RegisterToolkitClasses(Registry);
    RegisterWidgetClasses(Registry);
    RegisterBoardClasses(Registry);
    // The string is what a description writes after an event, as in OnDblClick = BoardDblClick, so
    // it has to match that text exactly.
    Registry.RegisterMethod<TBoardRoot>("BoardDblClick", &TBoardRoot::BoardDblClick);
    Registry.RegisterMethod<TBoardRoot>("BoardClick", &TBoardRoot::BoardClick);
    Registry.RegisterMethod<TBoardRoot>("BoardMouseDown", &TBoardRoot::BoardMouseDown);
    Registry.RegisterMethod<TBoardRoot>("ItemClick", &TBoardRoot::ItemClick);
  }

  // Reads a window whose board picture carries Settings (one a line); a ring and a panel with
  // RingSettings and PanelSettings.
  TBoardRoot* Read(const std::string& Settings, const std::string& RingSettings = "",
                   const std::string& PanelSettings = "") {
    delete Root;  // the window of an earlier read, fit or failed
    // If the read below throws, Board is never assigned again; null keeps it from pointing into
    // the deleted window.
    Board = nullptr;
    // Root is set before reading starts, so a window left half filled by a failed read is still
    // found and deleted by the next call.
    Root = new TBoardRoot(App.get());
    // Settings go in after the board's own values and before its ring, so they must be property
    // lines and need no final line break. The board comes before Menu1, so PopupMenu = Menu1 names
    // a component that has not been read yet.
    ReadDescription(Registry, Root,
                    "object Root: TBoardRoot\n"
                    "  Left = 0\n  Top = 0\n  Width = 800\n  Height = 600\n"
                    "  object Board1: TBoardImage\n    Left = 50\n    Top = 40\n    Width = 300\n    Height = 200\n" +
                        Settings +
                        "\n    object Ring1: TBoardHighlight\n      Left = 10\n      Top = 10\n" + RingSettings +
                        "\n    end\n  end\n"
                        "  object Panel1: TRadioPanel\n" +
                        PanelSettings +
                        "\n  end\n"
                        "  object Menu1: TPopupMenu\n"
                        "    object First1: TMenuItem\n      Caption = 'First'\n      OnClick = ItemClick\n    end\n"
                        "    object Second1: TMenuItem\n      Caption = 'Second'\n      OnClick = ItemClick\n    end\n"
                        "  end\n"
                        "end\n");
    Board = static_cast<TBoardImage*>(Root->FindComponent("Board1"));
    return Root;
  }

  // The reader's message for Text, or "" when it reads.
  std::string ErrorOf(const std::string& Settings, const std::string& RingSettings = "",
                      const std::string& PanelSettings = "") {
    // Only the reader's own error becomes text; any other exception leaves this method and fails
    // the test.
    try {
      Read(Settings, RingSettings, PanelSettings);
    } catch (const EReadError& E) {
      return E.what();
    }
    return "";
  }

  TClassRegistry Registry;
  // Built with the application as its owner; the fixture deletes it only to make room for the next
  // read.
  TBoardRoot* Root = nullptr;
  TBoardImage* Board = nullptr;
};

TEST_F(BoardPublishedTest, TheBoardLoadsAndKeepsItsHintsPopupMenuAndDoubleClick) {
  Read("    ParentShowHint = False\n    ShowHint = True\n    PopupMenu = Menu1\n    OnDblClick = BoardDblClick");
  ASSERT_NE(Board, nullptr);
  EXPECT_FALSE(Board->Hints().ParentShowHint());
  EXPECT_TRUE(Board->Hints().ShowHint());
  // The reference was written ahead of the menu's own description and still has to end at that
  // very component.
  EXPECT_EQ(Board->PopupMenu(), Root->FindComponent("Menu1"));
  EXPECT_TRUE(Board->OnDblClick);
  // ShowHint written alone takes the control off its parent's setting, as the class library does.
  Read("    ShowHint = True");
  EXPECT_TRUE(Board->Hints().ShowHint());
  EXPECT_FALSE(Board->Hints().ParentShowHint());
}

TEST_F(BoardPublishedTest, WhatAClassDoesNotPublishIsAnUnknownProperty) {
  // Each row sets one property on one of the three classes and leaves the other two texts empty,
  // so the error can come only from that setting.
  struct TCase {
    const char* Board;
    const char* Ring;
    const char* Panel;
    const char* Property;
    const char* Class;
  };
  const TCase Cases[] = {
      {"    BevelOuter = bvRaised", "", "", "BevelOuter", "TBoardImage"},
      {"    BevelInner = bvLowered", "", "", "BevelInner", "TBoardImage"},
      {"    BevelWidth = 2", "", "", "BevelWidth", "TBoardImage"},
      {"    BorderWidth = 2", "", "", "BorderWidth", "TBoardImage"},
      {"    Caption = 'Board'", "", "", "Caption", "TBoardImage"},
      {"    Color = clRed", "", "", "Color", "TBoardImage"},
      {"    Font.Name = 'Tahoma'", "", "", "Font.Name", "TBoardImage"},
      {"    TabOrder = 0", "", "", "TabOrder", "TBoardImage"},
      {"    TabStop = True", "", "", "TabStop", "TBoardImage"},
      {"    FullRepaint = False", "", "", "FullRepaint", "TBoardImage"},
      {"    Alignment = taCenter", "", "", "Alignment", "TBoardImage"},
      {"    OnResize = BoardClick", "", "", "OnResize", "TBoardImage"},
      {"", "      Caption = 'Ring'", "", "Caption", "TBoardHighlight"},
      {"", "      Color = clRed", "", "Color", "TBoardHighlight"},
      {"", "", "    Caption = 'Panel'", "Caption", "TRadioPanel"},
      {"", "", "    Anchors = [akLeft, akBottom]", "Anchors", "TRadioPanel"},
  };
  // Each row reads into a new window, so a refused row leaves nothing behind for the next.
  for (const TCase& K : Cases) {
    const std::string Error = ErrorOf(K.Board, K.Ring, K.Panel);
    // Looks for a part of the message, such as: unknown property "Caption" of TRadioPanel. Text
    // around it, for instance a position, does not matter. A row that reads without error gives an
    // empty string and fails here too.
    EXPECT_NE(Error.find(std::string("unknown property \"") + K.Property + "\" of " + K.Class), std::string::npos)
        << K.Class << "." << K.Property << ": " << (Error.empty() ? "read without error" : Error);
  }
}

TEST_F(BoardPublishedTest, RingsAndPanelsKeepTheirHintSettingsToo) {
  // The ring writes only ShowHint and the panel only ParentShowHint, so the checks show what each
  // does to the other: the first clears ParentShowHint, the second leaves ShowHint false.
  Read("", "      ShowHint = True", "    ParentShowHint = False");
  auto* Ring = static_cast<TBoardHighlight*>(Root->FindComponent("Ring1"));
  auto* Panel = static_cast<TRadioPanel*>(Root->FindComponent("Panel1"));
  EXPECT_TRUE(Ring->Hints().ShowHint());
  EXPECT_FALSE(Ring->Hints().ParentShowHint());
  EXPECT_FALSE(Panel->Hints().ParentShowHint());
  EXPECT_FALSE(Panel->Hints().ShowHint());
  // Back on the parent's setting: our windows show no hints.
  Ring->Hints().SetParentShowHint(true);
  EXPECT_FALSE(Ring->Hints().ShowHint());
}

TEST_F(BoardPublishedTest, WhatTheyDoPublishStillReads) {
  // Comparing with "" makes a failure print the reader's message. The panel takes TabOrder and
  // Color, which the board refuses, and FinalAnchors where it refuses Anchors.
  EXPECT_EQ(ErrorOf("    Align = alNone\n    Anchors = [akLeft, akTop]\n    AutoSize = True\n    Enabled = True\n"
                    "    Visible = True\n    Constraints.MinWidth = 10\n    Tag = 3\n    OnClick = BoardClick\n"
                    "    OnMouseDown = BoardMouseDown",
                    "      Anchors = [akLeft]\n      Enabled = True\n      Constraints.MaxWidth = 99\n      Title = 'A'",
                    "    BevelOuter = bvNone\n    TabOrder = 0\n    Color = clRed\n    FinalAnchors = [akLeft]"),
            "");
}

// Adds a shown window with every handler connected, for tests that drive the board with real mouse
// and key input.
class BoardInputTest : public BoardPublishedTest {
 protected:
  void SetUp() override {
    // No picture: without AutoSize the board keeps the size it is given.
    Read("    AutoSize = False\n    Width = 300\n    Height = 200\n    OnDblClick = BoardDblClick\n    OnClick = BoardClick\n"
         "    OnMouseDown = BoardMouseDown\n    PopupMenu = Menu1");
    // The window is shown and settled before Spot is worked out, because a first paint may move
    // the board and Spot is a screen position.
    Root->Show();
    Settle();
    Spot = Board->ClientToScreen({200, 150});  // on the board, away from the ring
  }
  TPoint Spot;
};

TEST_F(BoardInputTest, TwoQuickPressesAreAClickAndADoubleClickAsTheClassLibraryDeliversThem) {
  Display->Click(Spot.X, Spot.Y);
  Settle();
  // Two pixels off on both axes still makes a pair; the next test shows that three on either axis
  // does not.
  Display->Click(Spot.X + 2, Spot.Y - 2);
  Settle();
  // The second press reports the double-click first and then its own mouse-down, marked double.
  // Its release adds no second click.
  EXPECT_EQ(Root->Log, (std::vector<std::string>{"down left", "click", "dblclick Board1", "down left double"}));
  // A third press starts a new pair.
  Root->Log.clear();
  Display->Click(Spot.X, Spot.Y);
  Settle();
  // No "double" here: the second press used up the pair, so the third cannot join it.
  EXPECT_EQ(Root->Log, (std::vector<std::string>{"down left", "click"}));
}

TEST_F(BoardInputTest, PressesTooFarApartInTimeOrPlaceAreTwoClicks) {
  struct TCase { const char* Name; int64_t WaitMs; int Dx, Dy; };
  // Each case breaks one condition only: 501 ms with no movement, or 3 pixels on one axis with no
  // added wait. The negative y shows that distance counts in both directions.
  for (TCase K : {TCase{"late", 501, 0, 0}, TCase{"apart in x", 0, 3, 0}, TCase{"apart in y", 0, 0, -3}}) {
    App->RunFor(1000);  // no pair left over from the case before
    Root->Log.clear();
    Display->Click(Spot.X, Spot.Y);
    Settle();
    App->RunFor(K.WaitMs);
    Display->Click(Spot.X + K.Dx, Spot.Y + K.Dy);
    Settle();
    EXPECT_EQ(Root->Log, (std::vector<std::string>{"down left", "click", "down left", "click"})) << K.Name;
  }
}

TEST_F(BoardInputTest, ARightClickOpensThePopupMenuAtTheCursorAndAnEntryIsChosen) {
  auto* Menu = static_cast<TPopupMenu*>(Root->FindComponent("Menu1"));
  // Press and Release take only a button number, so the mouse has to be on the spot beforehand.
  Display->MoveMouse(Spot.X, Spot.Y);
  Display->Press(3);
  Display->Release(3);
  Settle();
  ASSERT_TRUE(Menu->IsUp());
  EXPECT_EQ(App->CaptureControl(), Menu->Window()) << "the open menu holds the mouse and the keys";
  EXPECT_EQ(Menu->Window()->Left(), Spot.X);
  EXPECT_EQ(Menu->Window()->Top(), Spot.Y);
  // The entry's rectangle is in the menu window's own coordinates and must be converted before the
  // display can use it.
  const TRect Second = Menu->Window()->EntryRect(Menu->Items()->Items(1));
  const TPoint On = Menu->Window()->ClientToScreen({Second.Left + 5, Second.Top + Second.Height() / 2});
  Display->MoveMouse(On.X, On.Y);
  Settle();
  // The entry under the mouse is already marked before any button goes down.
  EXPECT_EQ(Menu->Window()->Hot(), Menu->Items()->Items(1));
  Display->Click(On.X, On.Y);
  Settle();
  EXPECT_FALSE(Menu->IsUp());
  // The right press reaches the board as a mouse-down but gives no click, and the press that
  // chooses the entry reaches only the entry.
  EXPECT_EQ(Root->Log, (std::vector<std::string>{"down right", "item Second1"}));
}

TEST_F(BoardInputTest, APressOutsideClosesThePopupMenuAndGoesNowhereElse) {
  auto* Menu = static_cast<TPopupMenu*>(Root->FindComponent("Menu1"));
  Display->MoveMouse(Spot.X, Spot.Y);
  Display->Press(3);
  Display->Release(3);
  Settle();
  ASSERT_TRUE(Menu->IsUp());
  // Drops the "down right" that opened the menu, so an empty log below speaks for the closing
  // press alone.
  Root->Log.clear();
  // Spot is at 200 on a board 300 wide, so 100 to its left is still the board. Without the menu
  // holding the mouse, this press would be logged.
  Display->Click(Spot.X - 100, Spot.Y);  // on the board, outside the menu
  Settle();
  EXPECT_FALSE(Menu->IsUp());
  EXPECT_TRUE(Root->Log.empty());
  // The board hears the next press again.
  Display->Click(Spot.X - 100, Spot.Y);
  Settle();
  EXPECT_EQ(Root->Log, (std::vector<std::string>{"down left", "click"}));
}

TEST_F(BoardInputTest, EscapeClosesThePopupMenuAndAMenuFreedFirstIsNoLongerOpened) {
  auto* Menu = static_cast<TPopupMenu*>(Root->FindComponent("Menu1"));
  Display->MoveMouse(Spot.X, Spot.Y);
  Display->Press(3);
  Display->Release(3);
  Settle();
  ASSERT_TRUE(Menu->IsUp());
  Display->Key(VK_ESCAPE);
  Settle();
  EXPECT_FALSE(Menu->IsUp());
  // The board still refers to the menu at this point and has to let go of it; Menu must not be
  // used after this line.
  delete Menu;
  EXPECT_EQ(Board->PopupMenu(), nullptr);
  // The mouse has not moved from Spot, so this is the same right click that opened the menu
  // before. No control holding the capture afterwards means that nothing opened.
  Display->Press(3);
  Display->Release(3);
  Settle();
  EXPECT_EQ(App->CaptureControl(), nullptr);
}

}  // namespace
