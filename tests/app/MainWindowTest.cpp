// The real main window, built from the description compiled into the program, on a headless
// screen: its components and settings, the board's linked groups, the start-up order, and the
// Help and File commands.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BoardPopups.h"
#include "DescribedBoard.h"
#include "../assistant/SupportTextPieces.h"
#include "../toolkit/HeadlessFixture.h"
#include "app/MainForm.h"
#include "assistant/HelpForm.h"
#include "assistant/SetupSupporter.h"
#include "assistant/SupportForms.h"
#include "boardview/SetupCtrls.h"
#include "tests/support/ScreenShot.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/graphics/PngWriter.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Menus.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

class MainWindowTest : public HeadlessTest {
 protected:
  MainWindowTest() : HeadlessTest(1280, 800) {}
  void SetUp() override {
    RegisterProgramClasses(Registry);
    Main = App->CreateForm<TMainForm>(Registry);
    Main->Show();  // what Run does first
    if (SettleAtStart) Settle();
  }
  bool SettleAtStart = true;
  std::vector<TBoardHighlight*> Rings() {
    std::vector<TBoardHighlight*> R;
    for (int I = 0; I < Main->BoardImage1->ControlCount(); ++I)
      R.push_back(dynamic_cast<TBoardHighlight*>(Main->BoardImage1->Controls(I)));
    return R;
  }
  TPoint Centre(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }
  void MoveTo(TPoint P) { HeadlessTest::MoveTo(P.X, P.Y); }
  // Saves a screenshot for the docs when asked to.
  void Shoot(const std::string& Name) {
    const char* Dir = std::getenv("SETUP_WRITE_DOCS_DIR");
    if (!Dir) return;
    Settle();
    SavePng(*CaptureScreen(), std::string(Dir) + "/" + Name);
  }

  TClassRegistry Registry;
  TMainForm* Main = nullptr;
};

TEST_F(MainWindowTest, TheWindowIsTheDescribedOneMaximisedOnTheWorkArea) {
  EXPECT_EQ(Main->Name(), "MainForm");
  EXPECT_EQ(Main->Caption(), "Setup");
  EXPECT_EQ(Main->Color(), clWhite);
  EXPECT_EQ(Main->WindowState(), wsMaximized);
  EXPECT_EQ(Main->BoundsRect(), Rect(-4, -4, 1284, 804));
  EXPECT_EQ(App->MainForm(), Main);
  EXPECT_EQ(Main->Menu(), Main->MainMenu1);
  std::vector<std::string> Bar;
  for (int I = 0; I < Main->MainMenu1->Items()->Count(); ++I) Bar.push_back(Main->MainMenu1->Items()->Items(I)->Caption());
  EXPECT_EQ(Bar, (std::vector<std::string>{"&File", "&Options", "&Help"}));
  EXPECT_EQ(Main->Help1->Items(0), Main->Howtousethisprogram1);
  EXPECT_EQ(Main->Help1->Items(1), Main->TechnicalSupport1);
  Main->SetWindowState(wsNormal);  // restored: the work area, not the described 928 x 818
  EXPECT_EQ(Main->BoundsRect(), Rect(0, 0, 1280, 800));
}

// Where each ring sits, what it is called and what its popup explains are held to the described
// board in BoardAsDescribedTest; here the board's own settings.
TEST_F(MainWindowTest, TheBoardIsFourteenBlueRingsOnThePhotographAndTheTourStartsAtDCPower) {
  auto R = Rings();
  ASSERT_EQ(R.size(), DescribedBoard::Rings.size());
  for (TBoardHighlight* Ring : R) {
    ASSERT_NE(Ring, nullptr);
    SCOPED_TRACE(Ring->Name());
    EXPECT_EQ(Ring->HighlightType(), htOptions);
    EXPECT_EQ(Ring->RingColor(), 0x00FF0000);
    EXPECT_TRUE(Ring->Prepared());
  }
  EXPECT_EQ(Main->BoardImage1->First(), Main->DCINHighlight);
  EXPECT_EQ(Main->BoardImage1->DesignLeft(), DescribedBoard::BoardDesignLeft);
  EXPECT_EQ(Main->BoardImage1->DesignTop(), DescribedBoard::BoardDesignTop);
  EXPECT_EQ(Main->BoardImage1->Width(), 600);
  EXPECT_EQ(Main->BoardImage1->Height(), 540);
  EXPECT_EQ(Main->Image1->Parent(), Main->DCINPanel);
  EXPECT_EQ(Main->Image1->Width(), 112);
  EXPECT_EQ(Main->Image1->Height(), 48);
  TMenuItem* Options = Main->MainMenu1->Items()->Items(1);
  EXPECT_EQ(Options->Name(), "Options1");
  EXPECT_EQ(Options->Items(0)->Name(), "USBUpstream1");
}

TEST_F(MainWindowTest, AnyDownstreamRingLightsAllFourAndShowsOnePopup) {
  Shoot("main-window.png");
  TBoardHighlight* Ports[] = {Main->USBDownstreamHighlight0, Main->USBDownstreamHighlight1, Main->USBDownstreamHighlight2,
                              Main->USBDownstreamHighlight3};
  for (TBoardHighlight* Hovered : Ports) {
    MoveTo(Centre(Hovered));
    for (TBoardHighlight* P : Ports) EXPECT_TRUE(P->MouseIn() && P->IsActive()) << P->Name();
    int Shown = 0;
    for (int I = 0; I < Screen->FormCount(); ++I)
      if (Screen->Forms(I)->ClassNameIs("TPopupForm") && Screen->Forms(I)->Visible()) ++Shown;
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(Main->USBDownstreamPanel->Parent()->Caption(), "USB Downstream");
    MoveTo(Main->BoardImage1->ClientToScreen({300, 300}));
  }
}

TEST_F(MainWindowTest, TheSmallUpstreamConnectorLightsTheSocketToo) {
  MoveTo(Centre(Main->USBUpstreamHighlight1));
  EXPECT_TRUE(Main->USBUpstreamHighlight0->MouseIn());
  EXPECT_TRUE(Main->USBUpstreamHighlight0->IsActive());
}

TEST_F(MainWindowTest, EveryPopupShowsItsExplanationAndDCPowerShowsTheJack) {
  BoardPopups::ForEachGroupFromTheMenu(*App, *Main, [&](const DescribedBoard::TGroup& Group, TPopupForm&) {
    std::string Shot = Group.Caption;
    std::erase(Shot, ' ');
    Shoot("popup-" + Shot + ".png");
  });
}

class StartUpTest : public MainWindowTest {
 protected:
  StartUpTest() { SettleAtStart = false; }
};

// The deferred set-up works on the main window as shown: it runs from the idle handler only once
// the board has been painted and put on the screen.
TEST_F(StartUpTest, TheAssistantsSetUpRunsOnlyOnceTheMainWindowIsOnTheScreen) {
  ASSERT_TRUE(App->OnIdle) << "the creation handler installed no idle handler";
  const TIdleEvent Installed = App->OnIdle;
  bool Ran = false, Shown = false;
  App->OnIdle = [&Ran, &Shown, Installed, this](TObject* Sender, bool& Done) {
    Ran = true;
    for (const auto& [Handle, Area] : Display->Presented()) Shown |= Handle == Main->Handle() && !Area.IsEmpty();
    TIdleEvent Run = Installed;  // the handler removes itself, and this wrapper with it
    Run(Sender, Done);
  };
  Settle();
  EXPECT_TRUE(Ran);
  EXPECT_TRUE(Shown) << "the set-up ran before the main window was on the screen";
  ASSERT_NE(Main->SetSup->HeaderLabel(), nullptr);
}

TEST_F(StartUpTest, TheAssistantRunsAtTheFirstIdleMomentAndTheHelpCommandsShowItsWindows) {
  // Before the deferred set-up the Help commands have nothing to show.
  EXPECT_EQ(Main->SetSup->HelpForm(), nullptr);
  Main->Howtousethisprogram1Click(nullptr);
  Main->TechnicalSupport1Click(nullptr);
  Settle();
  ASSERT_NE(Main->SetSup->HelpForm(), nullptr);  // the idle handler ran at the first idle moment
  EXPECT_EQ(Main->SetSup->HeaderLabel()->Caption(), "QX-4410 Settings Program");
  App->RunFor(100);
  EXPECT_TRUE(Main->SetSup->HelpForm()->Visible());
  Shoot("help-window.png");
  Main->SetSup->HelpForm()->StartButton->Click();
  Settle();
  EXPECT_TRUE(Main->DCINHighlight->Popup() && Main->DCINHighlight->Popup()->Visible());
  Main->TechnicalSupport1->Click();
  Settle();
  TTechForm* Tech = Main->SetSup->TechForm();
  EXPECT_TRUE(Tech->Visible());
  EXPECT_EQ(Tech->ClientWidth(), 305);
  EXPECT_EQ(Tech->ClientHeight(), 122);
  EXPECT_EQ(Tech->CloseButton->Left(), 116);
  // The support text for Ostrelo: two paragraphs with an empty line between; the sentence about
  // calling is completed by the description's support hours and number.
  const std::string CallHow = Main->SetSup->CallHow;
  EXPECT_NE(CallHow.find_first_of("0123456789"), std::string::npos) << "no telephone number: " << CallHow;
  EXPECT_EQ(Tech->TechMemo->Lines().Lines(), SupportTextPieces::Paragraphs("Ostrelo", CallHow));
  Shoot("support-window.png");
  App->ActivateForm(Tech);
  Display->Key(VK_ESCAPE);
  Settle();
  EXPECT_FALSE(Tech->Visible());
  EXPECT_EQ(Main->SetSup->PCIForm(), nullptr);
}

// A Help command whose window is already open only keeps it visible: the window stays where it
// is in the stacking order and the keyboard stays on the main window it was chosen from.
TEST_F(StartUpTest, AHelpCommandLeavesItsOpenWindowWhereItIs) {
  Settle();
  App->RunFor(100);
  TForm* HelpWindow = Main->SetSup->HelpForm();
  ASSERT_TRUE(HelpWindow && HelpWindow->Visible());
  Main->TechnicalSupport1->Click();
  Settle();
  TForm* Tech = Main->SetSup->TechForm();
  ASSERT_TRUE(Tech->Visible());
  struct TCase {
    const char* Name;
    TForm* Window;
    TMenuItem* Command;
  };
  for (const TCase& C : {TCase{"Technical Support", Tech, Main->TechnicalSupport1},
                         TCase{"How to use this program", HelpWindow, Main->Howtousethisprogram1}}) {
    SCOPED_TRACE(C.Name);
    App->ActivateForm(Main);
    Settle();
    ASSERT_EQ(App->ActiveForm(), Main);
    const std::vector<TForm*> Order = Screen->ZOrder();
    const size_t Activations = Display->Activations().size();
    C.Command->Click();
    Settle();
    EXPECT_TRUE(C.Window->Visible());
    EXPECT_EQ(App->ActiveForm(), Main) << "the window took the keyboard";
    EXPECT_EQ(Screen->ZOrder(), Order) << "the stacking order changed";
    EXPECT_EQ(Display->Activations().size(), Activations) << "the desktop was asked to activate a window";
  }
}

TEST_F(MainWindowTest, FileExitEndsTheProgram) {
  Main->Exit2->Click();
  EXPECT_TRUE(App->Terminated());
}

}  // namespace

namespace {

// The board from the keyboard, as a person would: Alt+O opens the Options menu, an entry's
// mnemonic opens and pins its popup, and choosing it again closes it.
TEST_F(MainWindowTest, TheOptionsMenuFromTheKeyboardOpensAndClosesAPopup) {
  App->ActivateForm(Main);
  Settle();
  Display->Key('O', ssAlt);
  Display->Key('P');  // "DC &Power"
  Settle();
  TPopupForm* Popup = Main->DCINHighlight->Popup();
  ASSERT_NE(Popup, nullptr);
  EXPECT_TRUE(Popup->Visible());
  EXPECT_TRUE(Main->DCINHighlight->Pinned());
  EXPECT_TRUE(Main->DCINHighlight->FindMenuEntry()->Checked());
  App->ActivateForm(Main);
  Display->Key('O', ssAlt);
  Display->Key('P');
  Settle();
  EXPECT_FALSE(Popup->Visible());
  EXPECT_FALSE(Main->DCINHighlight->FindMenuEntry()->Checked());
}

}  // namespace

namespace {

// A box is up when the assistant's timer fires: the help window comes up under it, the box keeps
// the keyboard and the mouse until it is answered, and then the help window works.
TEST_F(StartUpTest, TheHelpWindowComesUpUnderAnOpenBoxAndWorksOnceItIsAnswered) {
  Settle();  // the deferred set-up arms the timer
  THelpForm* Help = Main->SetSup->HelpForm();
  ASSERT_NE(Help, nullptr);
  bool Checked = false;
  HWND Probe = App->AllocateHWnd([&](TMessage& M) {
    if (M.Msg != WM_TIMER || Checked) return;
    Checked = true;
    EXPECT_TRUE(Help->Visible()) << "the help timer fired under the box";
    ASSERT_FALSE(App->ModalForms().empty());
    TForm* Box = App->ModalForms().back();
    EXPECT_EQ(App->ActiveForm(), Box);
    EXPECT_EQ(Screen->ZOrder().front(), Box) << "the box stays in front of the stay-on-top help window";
    const TPoint Start = Help->StartButton->ClientToScreen({4, 4});
    if (!Box->BoundsRect().Contains(Start)) Display->Click(Start.X, Start.Y);
    Display->Key(VK_RETURN, 0, "\r");  // answers the box, not the help window's default button
  });
  App->SetTimer(Probe, 1, 150);
  ScriptedBoxes().Script(IDOK, 300);
  EXPECT_EQ(App->MessageBox("Checking the hub...", "Setup", MB_OK), IDOK);
  App->DeallocateHWnd(Probe);
  EXPECT_TRUE(Checked);
  EXPECT_TRUE(Help->Visible()) << "neither the click nor Enter reached the help window";
  App->ActivateForm(Help);
  Display->Key(VK_RETURN, 0, "\r");
  Settle();
  EXPECT_FALSE(Help->Visible());
  EXPECT_TRUE(Main->DCINHighlight->Popup() && Main->DCINHighlight->Popup()->Visible());
}

}  // namespace

namespace {

// The tour as the user starts it, with the help window's Start button: the power jack's popup
// opens pinned and stays, its ring lit and its entry checked, while the mouse passes over the
// ring, into the popup and out onto the board, and while the help window goes.
TEST_F(StartUpTest, TheTourPopupStaysWhileTheMousePassesIntoItAndOut) {
  Settle();
  App->RunFor(100);
  THelpForm* Help = Main->SetSup->HelpForm();
  ASSERT_TRUE(Help && Help->Visible());
  const TPoint Start = Help->StartButton->ClientToScreen({Help->StartButton->Width() / 2, Help->StartButton->Height() / 2});
  Display->Click(Start.X, Start.Y);
  Settle();
  EXPECT_FALSE(Help->Visible());
  TBoardHighlight* Ring = Main->DCINHighlight;
  TPopupForm* Popup = Ring->Popup();
  ASSERT_TRUE(Popup && Popup->Visible());
  auto* Memo = dynamic_cast<TControl*>(Popup->FindComponent("StatusMemo"));
  ASSERT_NE(Memo, nullptr);
  const TPoint OnBoard = Main->BoardImage1->ClientToScreen({300, 20});
  for (TPoint P : {Centre(Ring), Centre(Memo), OnBoard, Centre(Memo), OnBoard}) {
    MoveTo(P);
    EXPECT_TRUE(Popup->Visible()) << "the tour's popup closed with the mouse at " << P.X << "," << P.Y;
    EXPECT_TRUE(Ring->MouseIn());
    EXPECT_TRUE(Ring->FindMenuEntry()->Checked());
  }
}

}  // namespace
