// The menu bar and its drop-downs on a headless display: given a form with File (Exit) and
// Help (How to use, Technical Support), when the user clicks, moves or types, then these menus
// open, these entries are chosen, and activation stays where it was.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <sstream>

#include "HeadlessFixture.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/DropDownMenu.h"
#include "toolkit/widgets/MenuBar.h"
#include "toolkit/widgets/Menus.h"

namespace {

using Log = std::vector<std::string>;

// A form that writes down its activations.
class TActivationProbe : public TForm {
 public:
  T_CLASS(TActivationProbe, TForm)
  TActivationProbe(TComponent* Owner, Log* L, std::string Label) : TForm(Owner), FLog(L), FLabel(std::move(Label)) {}
  // The note is taken before the form handles the message, so the log keeps the order of arrival.
  // WParam is appended, which tells activation from deactivation.
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_ACTIVATE) FLog->push_back(FLabel + ":activate" + std::to_string(M.WParam));
    TForm::WndProc(M);
  }
  // Borrowed from the fixture and shared with the press probe, so one list shows the order of
  // events across windows and controls.
  Log* FLog;
  std::string FLabel;
};

// A control that writes down the buttons that reach it, and counts the moves.
class TPressProbe : public TGraphicControl {
 public:
  T_CLASS(TPressProbe, TGraphicControl)
  TPressProbe(TComponent* Owner, Log* L) : TGraphicControl(Owner), FLog(L) {}
  void MouseInput(TMouseInput& In) override {
    if (In.Action == maPress) FLog->push_back(In.Button == mbLeft ? "probe:down" : "probe:right down");
    if (In.Action == maRelease && In.Button == mbLeft) FLog->push_back("probe:up");
    if (In.Action == maMove) ++Moves;
    TGraphicControl::MouseInput(In);
  }
  Log* FLog;
  int Moves = 0;
};

// Builds the form, its menu and a probe control, and offers helpers that turn headings, entries
// and key names into input on the display. L holds what reached the form and the probe, Clicks
// what the menu chose; most tests compare these two.
class MenuBarTest : public HeadlessTest {
 protected:
  void SetUp() override {
    Main = App->CreateForm<TActivationProbe>(&L, "main");
    Main->SetBounds(100, 80, 400, 300);
    // The form owns the menu and, through AddItem, the items too. Deleting the menu therefore
    // leaves the items alive, which the tests that free it rely on.
    Menu = new TMainMenu(Main);
    File = AddItem(Menu->Items(), "&File", "File1");
    Exit = AddItem(File, "&Exit", "Exit1");
    Help = AddItem(Menu->Items(), "&Help", "Help1");
    HowTo = AddItem(Help, "&How to use", "HowToUse1");
    Tech = AddItem(Help, "&Technical Support", "TechSupport1");
    Main->SetMenu(Menu);
    Probe = new TPressProbe(Main, &L);
    // Placed well away from the bar, so a press here is a press outside the headings.
    Probe->SetBounds(200, 150, 100, 100);
    Probe->SetParent(Main);
    Main->Show();
    Settle();
    // Showing the form logs its activation. Clearing that lets a test read an empty log as
    // "nothing was disturbed".
    L.clear();
  }

  // Makes an item owned by the form, gives it a recording handler and lists it under Parent. A
  // test that needs another reaction replaces OnClick afterwards.
  TMenuItem* AddItem(TMenuItem* Parent, const std::string& Caption, const std::string& Name) {
    auto* I = new TMenuItem(Main);
    I->SetCaption(Caption);
    I->SetName(Name);
    I->OnClick = [this](TObject* Sender) {
      // The sender should be the item itself; anything else is noted as "?" and fails the
      // comparison of names.
      auto* Item = dynamic_cast<TMenuItem*>(Sender);
      Clicks.push_back(Item ? Item->Name() : "?");
      // The menus are closed by the time a handler runs.
      DropDownShowingAtClick.push_back(Bar().DroppedDown() || Bar().Mode() != TMenuBar::mdIdle);
    };
    Parent->Add(I);
    return I;
  }

  // Goes through Menu on each call, so this and the helpers built on it must not be used once a
  // test has deleted the menu.
  TMenuBar& Bar() { return Menu->Bar(); }
  TDropDownMenu* DropDown() { return Bar().DropDown(); }
  bool Dropped() { return Bar().DroppedDown(); }
  // Screen point in the middle of a heading of the bar, or of an entry of the open drop-down.
  TPoint OnHeading(TMenuItem* H) {
    // Heading rectangles are relative to the form's surface, so the surface's place on the screen
    // is added to get a point for the mouse.
    TRect R = Bar().HeadingRect(H);
    TPoint O = Main->SurfaceScreenOrigin();
    return {O.X + (R.Left + R.Right) / 2, O.Y + (R.Top + R.Bottom) / 2};
  }
  TPoint OnEntry(TMenuItem* E) {
    // Works while the entry is laid out in the drop-down, so its menu has to be opened first.
    TRect R = DropDown()->EntryRect(E);
    return DropDown()->ClientToScreen({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
  }
  void Click(TPoint P) { ClickAt(P.X, P.Y); }
  void Move(TPoint P) { MoveTo(P.X, P.Y); }

  // Types a list of keys such as "Alt+F E", "Alt Right Down Enter": Alt alone is a tap of Alt,
  // Alt+X holds Alt round X, other words are single keys.
  void Type(const std::string& Keys) {
    std::istringstream In(Keys);
    std::string Word;
    while (In >> Word) {
      if (Word == "Alt") {
        // Press and release with no key between them, which is what makes the bar take the
        // keyboard. The release carries no shift state because Alt is up by then.
        Display->KeyDown(VK_MENU, ssAlt);
        Display->KeyUp(VK_MENU, 0);
      } else if (Word.rfind("Alt+", 0) == 0) {
        // Alt goes down before the letter and up after it. The intervening key makes this a
        // shortcut and not a tap: "Alt+F" sends the key F with ssAlt.
        Display->KeyDown(VK_MENU, ssAlt);
        Display->Key(KeyCode(Word.substr(4)), ssAlt);
        Display->KeyUp(VK_MENU, 0);
      } else {
        // A one-letter word also carries its text in lower case, 'E' becoming "e", so such words
        // must be capitals A to Z. Named keys carry no text.
        Display->Key(KeyCode(Word), 0, Word.size() == 1 ? std::string(1, char(Word[0] - 'A' + 'a')) : "");
      }
    }
    // Runs once after the whole list, so a test sees the state after the last key and not the
    // steps between.
    Settle();
  }
  static uint32_t KeyCode(const std::string& Name) {
    static const std::map<std::string, uint32_t> Named = {
        {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP},      {"Down", VK_DOWN},
        {"Enter", VK_RETURN}, {"Esc", VK_ESCAPE}, {"F10", VK_F10}, {"Home", VK_HOME}, {"End", VK_END}};
    auto It = Named.find(Name);
    // Letter keys have the code of their capital, so the first character serves. A longer name
    // missing from the map is sent as its first letter too: "Tab" would arrive as T, so add new
    // names above.
    return It != Named.end() ? It->second : uint32_t(Name[0]);
  }

  Log L;
  std::vector<std::string> Clicks;
  // Grows in step with Clicks: entry n tells whether a menu was still showing when click n was
  // handled.
  std::vector<bool> DropDownShowingAtClick;
  TActivationProbe* Main = nullptr;
  // Tests that delete the menu set this to null, since the fixture keeps no other record of it
  // being gone.
  TMainMenu* Menu = nullptr;
  TMenuItem *File = nullptr, *Exit = nullptr, *Help = nullptr, *HowTo = nullptr, *Tech = nullptr;
  TPressProbe* Probe = nullptr;
};

TEST_F(MenuBarTest, HeadingsLieLeftToRightWithPaddingAroundTheirCaptions) {
  TRect F = Bar().HeadingRect(File), H = Bar().HeadingRect(Help);
  EXPECT_EQ(F.Left, 0);
  EXPECT_EQ(H.Left, F.Right);
  EXPECT_GT(F.Width(), 14);
  EXPECT_EQ(F.Top, 0);
  EXPECT_EQ(F.Bottom, 18);
  EXPECT_EQ(Bar().HeadingAt({F.Left + 1, 10}), File);
  // The bar goes on to the right of the last heading, but a point there belongs to no heading.
  EXPECT_EQ(Bar().HeadingAt({H.Right + 5, 10}), nullptr);
}

TEST_F(MenuBarTest, TheBarIsAControlInTheMenuBandAndNoneOfTheFormsChildren) {
  const TRect H = Bar().HeadingRect(Help);
  EXPECT_EQ(Main->NonClientControlAt({H.Left + 2, 5}, false), &Bar());
  EXPECT_EQ(Bar().Parent(), nullptr);
  EXPECT_EQ(Bar().GetParentForm(), Main);
  EXPECT_EQ(Main->ControlCount(), 1);  // the probe alone
  EXPECT_EQ(Main->Controls(0), Probe);
  EXPECT_EQ(Bar().BoundsRect(), (TRect{0, 0, Main->ClientWidth(), 19}));
  Main->SetBounds(100, 80, 500, 300);
  Settle();
  EXPECT_EQ(Bar().BoundsRect(), (TRect{0, 0, Main->ClientWidth(), 19}));
  // Taking the menu off the form takes the bar out of the band.
  Main->SetMenu(nullptr);
  EXPECT_EQ(Main->NonClientControlCount(), 0);
  EXPECT_EQ(Bar().GetParentForm(), nullptr);
}

TEST_F(MenuBarTest, InsertingAHeadingAtRunTimeRepaintsTheBarWithTheHeadingBetween) {
  const TRect HelpBefore = Bar().HeadingRect(Help);
  TBitmap Before;
  Before.Assign(*Main->PresentedPicture());
  Display->ClearPresented();

  auto* Options = new TMenuItem(Main);
  Options->SetCaption("&Options");
  Menu->Items()->Insert(Menu->Items()->IndexOf(Help), Options);
  EXPECT_TRUE(Main->HasDamage());  // the bar is marked at once
  Settle();

  const TRect F = Bar().HeadingRect(File), O = Bar().HeadingRect(Options), H = Bar().HeadingRect(Help);
  EXPECT_EQ(O.Left, F.Right);
  EXPECT_EQ(H.Left, O.Right);
  EXPECT_EQ(H.Left, HelpBefore.Left + O.Width());
  // The bar went to the screen again, and the pixels where Help was now show Options.
  bool BarPresented = false;
  for (auto& [Handle, R] : Display->Presented())
    if (Handle == Main->Handle() && R.Top < 19) BarPresented = true;
  EXPECT_TRUE(BarPresented);
  int Changed = 0, DarkInHelp = 0;
  for (int Y = 0; Y < 19; ++Y) {
    for (int X = O.Left; X < O.Right; ++X) Changed += Main->PresentedPicture()->GetPixel(X, Y) != Before.GetPixel(X, Y);
    for (int X = H.Left; X < H.Right; ++X) DarkInHelp += Main->PresentedPicture()->GetPixel(X, Y) == clBlack;
  }
  EXPECT_GT(Changed, 10);
  EXPECT_GT(DarkInHelp, 10);
}

TEST_F(MenuBarTest, ClickingAHeadingOpensAVisibleDropDownBelowItWithoutTakingActivation) {
  const size_t ActivationsBefore = Display->Activations().size();
  Click(OnHeading(Help));
  ASSERT_TRUE(Dropped());
  TDropDownMenu* D = DropDown();
  EXPECT_TRUE(Display->IsMapped(D->Handle()));
  EXPECT_EQ(D->Heading(), Help);
  const TPoint O = Main->SurfaceScreenOrigin();
  const TRect H = Bar().HeadingRect(Help);
  EXPECT_EQ(D->Left(), O.X + H.Left);
  EXPECT_EQ(D->Top(), O.Y + H.Bottom);
  EXPECT_EQ(D->Height(), 3 + 17 + 17 + 3);
  EXPECT_EQ(D->FormStyle(), fsStayOnTop);
  EXPECT_EQ(Screen->ZOrder().front(), D);
  EXPECT_EQ(Bar().Mode(), TMenuBar::mdOpen);
  EXPECT_EQ(D->Hot(), nullptr);  // opened by the mouse: nothing highlighted yet
  // The menu loop: the bar holds the mouse and the keys.
  EXPECT_EQ(App->CaptureControl(), &Bar());
  EXPECT_EQ(App->CaptureKind(), ckMenu);
  // The form with the bar stays active; no window heard of any activation.
  EXPECT_EQ(App->ActiveForm(), Main);
  EXPECT_TRUE(Main->Active());
  EXPECT_TRUE(L.empty());
  EXPECT_EQ(Display->Activations().size(), ActivationsBefore);
}

TEST_F(MenuBarTest, ClickingAnEntryRunsItsClickOnceAfterTheMenusAreClosed) {
  Click(OnHeading(Help));
  ASSERT_TRUE(Dropped());
  Click(OnEntry(Tech));
  EXPECT_EQ(Clicks, (std::vector<std::string>{"TechSupport1"}));
  EXPECT_EQ(DropDownShowingAtClick, (std::vector<bool>{false}));
  EXPECT_FALSE(Display->IsMapped(DropDown()->Handle()));
  EXPECT_EQ(App->CaptureControl(), nullptr);
  EXPECT_EQ(App->ActiveForm(), Main);
  EXPECT_TRUE(L.empty());
}

TEST_F(MenuBarTest, PressOnAHeadingDragToAnEntryAndReleaseChoosesIt) {
  Move(OnHeading(File));
  // Press and release are sent apart, so the button stays down during the move. The entry is
  // chosen by the release, without a second press.
  Display->Press();
  Settle();
  ASSERT_TRUE(Dropped());
  Move(OnEntry(Exit));
  EXPECT_EQ(DropDown()->Hot(), Exit);
  Display->Release();
  Settle();
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Exit1"}));
}

TEST_F(MenuBarTest, AMouseTourOfTheBarSwitchesHighlightsAndClosesOnASecondPress) {
  Click(OnHeading(File));
  ASSERT_EQ(DropDown()->Heading(), File);
  // No button is held here: once a menu is open, hovering over another heading is enough to
  // switch.
  Move(OnHeading(Help));  // moving along the bar carries the open menu with it
  EXPECT_EQ(DropDown()->Heading(), Help);
  EXPECT_EQ(Bar().HotHeading(), Help);
  Move(OnEntry(HowTo));
  EXPECT_EQ(DropDown()->Hot(), HowTo);
  Move(OnEntry(Tech));
  EXPECT_EQ(DropDown()->Hot(), Tech);
  // Leaving takes away the highlight but does not close the menu, so the click below finds Help
  // still open.
  Move({5, 700});  // off the menu: the highlight goes
  EXPECT_EQ(DropDown()->Hot(), nullptr);
  Click(OnHeading(Help));  // the open heading again: closed
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Bar().Mode(), TMenuBar::mdIdle);
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(MenuBarTest, APressOutsideTheMenusClosesThemAndReachesNothingElse) {
  const TPoint InProbe = Probe->ClientToScreen({10, 10});
  Click(OnHeading(File));
  ASSERT_TRUE(Dropped());
  Move(InProbe);
  Display->Press();
  Settle();
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Bar().Mode(), TMenuBar::mdIdle);
  EXPECT_EQ(App->CaptureControl(), &Bar()) << "the bar lets go before the press's release";
  Display->Release();
  Settle();
  EXPECT_EQ(App->CaptureControl(), nullptr);
  EXPECT_TRUE(L.empty());  // neither the button nor any activation reached anything
  Click(InProbe);  // with the menu closed the next click goes through
  EXPECT_EQ(L, (Log{"probe:down", "probe:up"}));
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(MenuBarTest, WhileThePressThatClosedTheMenusIsHeldMovesAndOtherButtonsGoOn) {
  const TPoint InProbe = Probe->ClientToScreen({10, 10});
  Click(OnHeading(File));
  Move(InProbe);
  const int MovesWhileOpen = Probe->Moves;
  Display->Press();
  Move({InProbe.X + 5, InProbe.Y});
  EXPECT_EQ(Probe->Moves, MovesWhileOpen + 1) << "a move while the release is awaited was kept";
  EXPECT_EQ(MovesWhileOpen, 0) << "a move over the open menu's window reached it";
  // Another button ends the wait: it goes on, and so does the release after it.
  Display->Press(3);
  Display->Release(3);
  Display->Release();
  Settle();
  EXPECT_EQ(L, (Log{"probe:right down", "probe:up"}));
  EXPECT_EQ(App->CaptureControl(), nullptr);
}

TEST_F(MenuBarTest, APressOnAnotherFormClosesTheMenuAndLeavesActivationAlone) {
  auto* Other = new TActivationProbe(App.get(), &L, "other");
  Other->SetBounds(600, 100, 200, 200);
  Other->Show();
  // Showing the second form may have moved activation, so it is put back and the log is cleared
  // before the menu comes into play.
  App->ActivateForm(Main);
  Settle();
  L.clear();
  Click(OnHeading(File));
  // This point lies inside the other form, which covers 600 to 800 across and 100 to 300 down. Its
  // activation would appear in the shared log.
  Click({700, 200});
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(App->ActiveForm(), Main);
  EXPECT_TRUE(L.empty());
}

// One row of the keyboard table: the keys to type and the state they must leave behind. Chosen and
// Hot hold item names, compared with what the items report.
struct TKeyCase {
  const char* Keys;
  const char* Chosen;  // "" when nothing is chosen
  TMenuBar::TMode Mode;
  const char* Hot;     // the hot heading after the keys, "" for none
  bool Dropped;
};

class MenuKeyboardTest : public MenuBarTest, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(MenuKeyboardTest, KeysLeadToTheirEntry) {
  const TKeyCase& C = GetParam();
  Type(C.Keys);
  EXPECT_EQ(Clicks, C.Chosen[0] ? std::vector<std::string>{C.Chosen} : std::vector<std::string>{});
  EXPECT_EQ(Bar().Mode(), C.Mode);
  TMenuItem* Hot = Bar().HotHeading();
  EXPECT_EQ(Hot ? Hot->Name() : "", C.Hot);
  EXPECT_EQ(Dropped(), C.Dropped);
  EXPECT_EQ(App->CaptureControl() == &Bar(), C.Mode != TMenuBar::mdIdle) << "the menu in use holds the capture";
  EXPECT_EQ(App->ActiveForm(), Main);
  EXPECT_TRUE(L.empty());
}

// Opening by keyboard highlights the first entry. "Alt+H Down Down Enter" starts on HowToUse1,
// goes to TechSupport1, wraps back to HowToUse1 and chooses it. Esc steps back one level at a
// time: from the open menu to the bar, then to idle.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuKeyboardTest,
    ::testing::Values(TKeyCase{"Alt+F E", "Exit1", TMenuBar::mdIdle, "", false},
                      TKeyCase{"Alt+F Enter", "Exit1", TMenuBar::mdIdle, "", false},
                      TKeyCase{"Alt Right Down Enter", "HowToUse1", TMenuBar::mdIdle, "", false},
                      TKeyCase{"Alt Right Down Down Enter", "TechSupport1", TMenuBar::mdIdle, "", false},
                      TKeyCase{"Alt+H Up Enter", "TechSupport1", TMenuBar::mdIdle, "", false},  // wraps
                      TKeyCase{"Alt+H Down Down Enter", "HowToUse1", TMenuBar::mdIdle, "", false},
                      TKeyCase{"Alt+H T", "TechSupport1", TMenuBar::mdIdle, "", false},
                      TKeyCase{"Alt+H Left Enter", "Exit1", TMenuBar::mdIdle, "", false},
                      TKeyCase{"Alt+H End Home Enter", "HowToUse1", TMenuBar::mdIdle, "", false},
                      TKeyCase{"F10 Enter Enter", "Exit1", TMenuBar::mdIdle, "", false},
                      TKeyCase{"Alt", "", TMenuBar::mdBar, "File1", false},
                      TKeyCase{"Alt Left", "", TMenuBar::mdBar, "Help1", false},  // wraps
                      TKeyCase{"Alt H", "", TMenuBar::mdOpen, "Help1", true},
                      TKeyCase{"Alt Alt", "", TMenuBar::mdIdle, "", false},
                      TKeyCase{"Alt+F", "", TMenuBar::mdOpen, "File1", true},
                      TKeyCase{"Alt+F Right", "", TMenuBar::mdOpen, "Help1", true},
                      TKeyCase{"Alt+F Esc", "", TMenuBar::mdBar, "File1", false},
                      TKeyCase{"Alt+F Esc Esc", "", TMenuBar::mdIdle, "", false},
                      TKeyCase{"Alt+F X", "", TMenuBar::mdOpen, "File1", true},  // no entry's letter
                      TKeyCase{"Alt+F Alt+H", "", TMenuBar::mdOpen, "Help1", true},
                      TKeyCase{"Alt+Q", "", TMenuBar::mdIdle, "", false}),
    [](const ::testing::TestParamInfo<TKeyCase>& Info) {
      // GoogleTest accepts letters, digits and underscores in these names, so other characters are
      // dropped. The index keeps names apart that would then be equal: "Alt+F E" at 0 becomes
      // AltFE_0.
      std::string Name;
      for (const char* P = Info.param.Keys; *P; ++P)
        if (std::isalnum((unsigned char)*P)) Name += *P;
      return Name + "_" + std::to_string(Info.index);
    });

// What ends an open menu besides the user's choices in it: WM_CANCELMODE in each case the
// application sends it, and the bar's window going away; and what leaves it open.
struct TCancelCase {
  const char* Name;
  void (*Act)(class MenuCancelTest& T);
  bool Closes;
};

class MenuCancelTest : public MenuBarTest, public ::testing::WithParamInterface<TCancelCase> {
 public:
  using MenuBarTest::Display;
  using MenuBarTest::DropDown;
  using MenuBarTest::Main;
  TForm* Other = nullptr;
  TPressProbe* OtherProbe = nullptr;
};

TEST_P(MenuCancelTest, AnOpenMenuClosesWhenItsModeIsCancelled) {
  Other = App->CreateForm<TForm>();
  Other->SetBounds(600, 100, 200, 200);
  OtherProbe = new TPressProbe(Other, &L);
  OtherProbe->SetParent(Other);
  Other->Show();
  App->ActivateForm(Main);
  Click(OnHeading(File));
  ASSERT_TRUE(Dropped());
  L.clear();
  GetParam().Act(*this);
  Settle();
  const bool Closes = GetParam().Closes;
  EXPECT_EQ(Dropped(), !Closes);
  EXPECT_EQ(Display->IsMapped(DropDown()->Handle()), !Closes);
  EXPECT_EQ(Bar().Mode(), Closes ? TMenuBar::mdIdle : TMenuBar::mdOpen);
  if (Closes) EXPECT_NE(App->CaptureControl(), &Bar());
  else EXPECT_EQ(App->CaptureControl(), &Bar());
  EXPECT_TRUE(Clicks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuCancelTest,
    ::testing::Values(
        TCancelCase{"AnotherProgramTakesTheKeyboard", [](MenuCancelTest& T) { T.Display->OtherProgramActivates(); }, true},
        TCancelCase{"TheDesktopActivatesAnotherWindow",
                    [](MenuCancelTest& T) { T.Display->UserActivates(T.Other->Handle()); }, true},
        TCancelCase{"TheDesktopActivatesTheBarsWindow", [](MenuCancelTest& T) { T.Display->UserActivates(T.Main->Handle()); },
                    false},
        TCancelCase{"TheDesktopActivatesTheDropDown",
                    [](MenuCancelTest& T) { T.Display->UserActivates(T.DropDown()->Handle()); }, false},
        TCancelCase{"AWindowIsAskedToClose", [](MenuCancelTest& T) { T.Display->RequestClose(T.Other->Handle()); }, true},
        TCancelCase{"TheDisplayGoes", [](MenuCancelTest& T) { T.Display->ConnectionBreaks(); }, true},
        TCancelCase{"AnotherControlTakesTheCapture", [](MenuCancelTest& T) { T.OtherProbe->SetMouseCapture(true); }, true},
        TCancelCase{"TheBarsWindowHides",
                    [](MenuCancelTest& T) {
                      T.Main->Hide();
                      T.Display->MoveMouse(700, 150);  // the next input finds the menu's window gone
                    },
                    true}),
    [](const ::testing::TestParamInfo<TCancelCase>& Info) { return std::string(Info.param.Name); });

TEST_F(MenuBarTest, EscapeClosesAMenuOpenedWithTheMouse) {
  Click(OnHeading(File));
  ASSERT_TRUE(Dropped());
  Type("Esc");
  EXPECT_FALSE(Dropped());
  EXPECT_FALSE(Display->IsMapped(DropDown()->Handle()));
  Type("Esc");
  EXPECT_EQ(Bar().Mode(), TMenuBar::mdIdle);
  EXPECT_EQ(App->CaptureControl(), nullptr);
}

// Keys report a letter as its capital whatever Shift says, so a mnemonic matches in either case:
// a caption underlined at a small letter, or at a digit, is reached as one underlined at a
// capital, with or without Shift, and with Alt still held inside an open menu. Ctrl with Alt is
// no menu key, and F10 enters the bar only on its own.
TEST_F(MenuBarTest, MnemonicsMatchInEitherCaseAndModifiersCountWhereTheyMatter) {
  TMenuItem* View = AddItem(Menu->Items(), "&view", "View1");
  AddItem(View, "zoom &in", "ZoomIn1");
  AddItem(View, "&2 pages", "TwoPages1");
  AddItem(View, "Fit &Width", "FitWidth1");
  Settle();
  struct TStroke {
    uint32_t Key, Shift;
  };
  struct TCase {
    const char* What;
    std::vector<TStroke> Strokes;
    const char* Chosen;
    TMenuItem* Open;  // the heading left open when nothing is chosen
  };
  const TCase Cases[] = {
      {"Alt+V I", {{'V', ssAlt}, {'I', 0}}, "ZoomIn1", nullptr},
      {"Alt+V Shift+I", {{'V', ssAlt}, {'I', ssShift}}, "ZoomIn1", nullptr},
      {"Alt+Shift+V Alt+I", {{'V', ssAlt | ssShift}, {'I', ssAlt}}, "ZoomIn1", nullptr},
      {"Alt+V 2", {{'V', ssAlt}, {'2', 0}}, "TwoPages1", nullptr},
      {"Alt+V w", {{'V', ssAlt}, {'W', 0}}, "FitWidth1", nullptr},
      {"Alt+V Shift+W", {{'V', ssAlt}, {'W', ssShift}}, "FitWidth1", nullptr},
      {"Alt+H Alt+V", {{'H', ssAlt}, {'V', ssAlt}}, "", View},
      {"Ctrl+Alt+V", {{'V', ssAlt | ssCtrl}}, "", nullptr},
      // F10 enters the bar on its own only; Shift+F10 is the context-menu key.
      {"Shift+F10", {{VK_F10, ssShift}}, "", nullptr},
      {"Ctrl+F10", {{VK_F10, ssCtrl}}, "", nullptr},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.What);
    Clicks.clear();
    for (const TStroke& S : K.Strokes) {
      if (S.Shift & ssAlt) Display->KeyDown(VK_MENU, ssAlt);
      const bool Types = std::isalnum(int(S.Key)) && !(S.Shift & (ssAlt | ssCtrl));
      Display->Key(S.Key, S.Shift, Types ? std::string(1, char(S.Shift & ssShift ? S.Key : std::tolower(int(S.Key)))) : "");
      if (S.Shift & ssAlt) Display->KeyUp(VK_MENU, 0);
    }
    Settle();
    EXPECT_EQ(Clicks, K.Chosen[0] ? std::vector<std::string>{K.Chosen} : std::vector<std::string>{});
    EXPECT_EQ(Bar().HotHeading(), K.Open);
    EXPECT_EQ(Dropped(), K.Open != nullptr);
    if (!K.Open) {
      EXPECT_EQ(Bar().Mode(), TMenuBar::mdIdle);
    }
    Bar().CloseAll();
    Settle();
  }
}

// The menu takes the keyboard while it is in use and gives it back whole: the control that had
// the focus still has it, and shows it, after the menu opened and closed from the keyboard or
// the mouse, and after a command ran.
TEST_F(MenuBarTest, TheFocusedControlKeepsTheFocusAndItsMarkThroughTheMenu) {
  auto* First = new TButton(Main);
  First->SetBounds(10, 150, 75, 25);
  First->SetParent(Main);
  auto* Focused = new TButton(Main);
  Focused->SetBounds(100, 150, 75, 25);
  Focused->SetParent(Main);
  Focused->SetFocus();
  Settle();
  auto Dots = [&] {
    const auto Shown = Main->PaintedSurface();
    const TPoint O = Focused->SurfaceOrigin();
    int N = 0;
    for (int X = 4; X < Focused->Width() - 4; ++X) N += Shown->GetPixel(O.X + X, O.Y + 4) == ColorToRGB(clBlack);
    return N;
  };
  const int Before = Dots();
  ASSERT_GT(Before, 0);
  struct TWay {
    const char* What;
    std::function<void()> Do;
  } Ways[] = {
      {"Alt+F Esc Esc", [&] { Type("Alt+F Esc Esc"); }},
      {"Alt Alt", [&] { Type("Alt Alt"); }},
      {"F10 Right Down Esc Esc", [&] { Type("F10 Right Down Esc Esc"); }},
      {"a click on a heading and a second one", [&] {
         Click(OnHeading(Help));
         Click(OnHeading(Help));
       }},
      {"a click on a heading and one outside", [&] {
         Click(OnHeading(File));
         Click({700, 200});
       }},
      {"Alt+H T (a command)", [&] { Type("Alt+H T"); }},
  };
  for (const TWay& W : Ways) {
    W.Do();
    Settle();
    EXPECT_EQ(Bar().Mode(), TMenuBar::mdIdle) << W.What;
    EXPECT_TRUE(Focused->Focused()) << "after " << W.What;
    EXPECT_EQ(Main->ActiveControl(), Focused) << "after " << W.What;
    EXPECT_EQ(Dots(), Before) << "the focus mark after " << W.What;
  }
  EXPECT_FALSE(First->Focused());
}

TEST_F(MenuBarTest, ADisabledEntryIsSkippedAndNeverFires) {
  HowTo->SetEnabled(false);
  Type("Alt+H");
  EXPECT_EQ(DropDown()->Hot(), Tech);  // the keyboard starts at the first entry it can choose
  // Tech is the one entry left to choose, so moving down from it comes round to itself.
  Type("Down");
  EXPECT_EQ(DropDown()->Hot(), Tech);  // and wraps past the disabled one
  Type("H");                           // its mnemonic does nothing either
  Click(OnEntry(HowTo));
  EXPECT_TRUE(Clicks.empty());
  EXPECT_TRUE(Dropped());  // a click on a disabled entry leaves the menu open
  Click(OnEntry(Tech));
  EXPECT_EQ(Clicks, (std::vector<std::string>{"TechSupport1"}));
}

TEST_F(MenuBarTest, ADisabledHeadingDoesNotOpen) {
  Help->SetEnabled(false);
  Click(OnHeading(Help));
  EXPECT_FALSE(Dropped());
  // The Esc clears whatever the click may have started, so that Alt+H is tried from a resting bar.
  Type("Esc Alt+H");
  EXPECT_FALSE(Dropped());
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(MenuBarTest, SeparatorsAreSkippedAndHiddenEntriesTakeNoRoom) {
  auto* Line = new TMenuItem(Main);
  // A caption of a single dash is what turns an item into a separator line, 8 high instead of 17.
  Line->SetCaption("-");
  Help->Insert(1, Line);
  Click(OnHeading(Help));
  EXPECT_EQ(DropDown()->Height(), 3 + 17 + 8 + 17 + 3);
  EXPECT_EQ(DropDown()->EntryRect(Tech).Top, 3 + 17 + 8);
  Click(OnEntry(Line));
  EXPECT_TRUE(Dropped());  // a separator is no choice
  // Home goes to the first entry and Down steps over the line, so the highlight lands on the third
  // item.
  Type("Home Down");
  EXPECT_EQ(DropDown()->Hot(), Tech);
  HowTo->SetVisible(false);
  Settle();
  EXPECT_EQ(DropDown()->Height(), 3 + 8 + 17 + 3);  // the open drop-down follows at once
  // A hidden entry has an empty rectangle, so nothing can be aimed at it. The separator keeps its
  // 8, which gives 31 in all.
  EXPECT_EQ(DropDown()->EntryRect(HowTo), TRect{});
}

TEST_F(MenuBarTest, ChangesWhileADropDownIsOpenShowAtOnce) {
  Click(OnHeading(Help));
  const int WidthBefore = DropDown()->Width();
  Display->ClearPresented();
  Tech->SetCaption("&Technical Support on the World Wide Web");
  Settle();
  EXPECT_GT(DropDown()->Width(), WidthBefore);
  bool DropDownPresented = false;
  for (auto& [Handle, R] : Display->Presented()) DropDownPresented |= Handle == DropDown()->Handle();
  EXPECT_TRUE(DropDownPresented);
  // The open heading leaves the bar: its menu closes with it.
  Menu->Items()->Remove(Help);
  Settle();
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(App->CaptureControl(), nullptr);
}

TEST_F(MenuBarTest, AHandlerMayFreeTheMenuThatRanIt) {
  Exit->OnClick = [this](TObject*) {
    delete Menu;
    Menu = nullptr;
  };
  Type("Alt+F E");
  EXPECT_EQ(Menu, nullptr);
  EXPECT_EQ(Main->Menu(), nullptr);
  EXPECT_EQ(App->CaptureControl(), nullptr);
  Click(Probe->ClientToScreen({5, 5}));  // input flows normally afterwards
  EXPECT_EQ(L, (Log{"probe:down", "probe:up"}));
}

TEST_F(MenuBarTest, FreeingTheMenuWhileItIsOpenClosesIt) {
  Click(OnHeading(File));
  HWND DropDownHandle = DropDown()->Handle();
  delete Menu;
  Menu = nullptr;
  Settle();
  EXPECT_FALSE(Display->IsMapped(DropDownHandle));
  EXPECT_EQ(App->CaptureControl(), nullptr);
  Click(Probe->ClientToScreen({5, 5}));
  EXPECT_EQ(L, (Log{"probe:down", "probe:up"}));
}

TEST_F(MenuBarTest, EntriesBelowEntriesShowButDoNotOpenOrFire) {
  auto* Deeper = new TMenuItem(Main);
  Deeper->SetCaption("&More");
  auto* Deepest = new TMenuItem(Main);
  Deepest->SetCaption("&Deepest");
  Deepest->OnClick = [this](TObject*) { Clicks.push_back("deepest"); };
  Deeper->Add(Deepest);
  // Put first so that Alt+F lands on it.
  File->Insert(0, Deeper);
  Type("Alt+F");
  EXPECT_EQ(DropDown()->Hot(), Deeper);
  // Enter, the entry's own letter and a click are tried in turn. None may open a further level,
  // run a handler or close the menu.
  Type("Enter M");
  Click(OnEntry(Deeper));
  EXPECT_TRUE(Clicks.empty());
  EXPECT_TRUE(Dropped());
}

TEST_F(MenuBarTest, ACommandHeadingWithoutEntriesRunsOnRelease) {
  auto* About = new TMenuItem(Main);
  About->SetCaption("&About");
  About->SetName("About1");
  About->OnClick = [this](TObject* Sender) { Clicks.push_back(static_cast<TMenuItem*>(Sender)->Name()); };
  Menu->Items()->Add(About);
  Settle();
  // With no entries there is nothing to drop down, so the click runs the heading's own handler.
  // Alt with its letter does the same below, hence two entries in the list.
  Click(OnHeading(About));
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Clicks, (std::vector<std::string>{"About1"}));
  Type("Alt+A");
  EXPECT_EQ(Clicks, (std::vector<std::string>{"About1", "About1"}));
}

TEST_F(MenuBarTest, WhileTheMenuIsInUseTheFormsControlsHearNoHover) {
  Click(OnHeading(File));
  Move(Probe->ClientToScreen({10, 10}));
  // While a menu is open the mouse belongs to it, so the control under the pointer is not told.
  EXPECT_NE(App->MouseControl(), Probe);
  Type("Esc Esc");
  // One pixel further than before, so that the pointer really moves and the control under it is
  // looked up again.
  Move(Probe->ClientToScreen({11, 11}));
  EXPECT_EQ(App->MouseControl(), Probe);
}

TEST_F(MenuBarTest, ADropDownNearTheScreenEdgeStaysOnTheScreen) {
  // Pushes the form into the bottom right corner. Its top is at 718, so an 18-high heading and a
  // 40-high drop-down would reach 776, past the screen's 768.
  Main->SetBounds(1024 - 120, 768 - 50, 120, 50);
  Settle();
  Click(OnHeading(Help));
  ASSERT_TRUE(Dropped());
  const TRect D = DropDown()->BoundsRect();
  // Checks the setting of the test itself: lined up with its heading, the drop-down would not fit,
  // so the next check proves that it was moved left.
  EXPECT_GT(Main->SurfaceScreenOrigin().X + Bar().HeadingRect(Help).Left + D.Width(), 1024);  // would stick out
  EXPECT_EQ(D.Right, 1024);
  EXPECT_LE(D.Bottom, 768);
  // No room below the bar: it opens upwards, ending where the heading starts.
  EXPECT_EQ(D.Bottom, Main->SurfaceScreenOrigin().Y + Bar().HeadingRect(Help).Top);
}

}  // namespace
