// The assistant's deferred set-up, header, help window, Start button and timer.
#include "AssistantFixture.h"
#include "NoCardFound.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/widgets/MessageBoxes.h"

#include <string>
#include <tuple>

namespace {

// Drives the setup assistant on a headless screen with simulated time and checks what it builds,
// shows and stops. Most tests install the idle handler with HookIdle, then call Settle or RunFor:
// the idle moment builds the windows and starts a 100 ms timer, and its tick shows the help
// window. Handlers and flags that affect the building therefore have to be set before that first
// idle moment. The scaling tests skip the idle route and call DeferredSetup themselves, on an
// application of their own.
class AssistantTest : public AssistantBoardTest {};

// Time is stepped as 99 ms and then 1 ms, so a tick that came early or late by a millisecond would
// fail.
TEST_F(AssistantTest, TheSetUpRunsOnceAtTheFirstIdleMomentAndTheHelpWindowComesAtTheFirstTick) {
  EXPECT_EQ(Sup->HelpForm(), nullptr);
  HookIdle();
  const int64_t T0 = App->Now();
  Settle();
  ASSERT_NE(Sup->HelpForm(), nullptr);
  EXPECT_FALSE(App->OnIdle);  // removed itself
  EXPECT_FALSE(Sup->HelpForm()->Visible());
  EXPECT_TRUE(Sup->HelpPending());
  ASSERT_NE(Sup->HeaderLabel(), nullptr);
  EXPECT_EQ(Sup->HeaderLabel()->Caption(), "QX-4410 Settings Program");
  EXPECT_EQ(Sup->HeaderLabel()->Parent(), Main);
  EXPECT_EQ(Sup->HeaderLabel()->Align(), alTop);
  EXPECT_EQ(Sup->HeaderLabel()->Font().Name(), "Tahoma");
  EXPECT_TRUE(Sup->HeaderLabel()->Font().Bold());
  EXPECT_EQ(Sup->PCIForm(), nullptr);
  App->RunFor(99);
  EXPECT_FALSE(Sup->HelpForm()->Visible());
  App->RunFor(1);
  EXPECT_TRUE(Sup->HelpForm()->Visible());
  EXPECT_EQ(App->Now(), T0 + 100);
  EXPECT_FALSE(Sup->HelpPending());
  // A deadline of -1 means that no timer is waiting in the whole application.
  EXPECT_EQ(App->NextTimerDeadline(), -1);  // the timer stopped
  Sup->HelpForm()->Hide();
  App->RunFor(1000);
  EXPECT_FALSE(Sup->HelpForm()->Visible());  // only once on its own
}

TEST_F(AssistantTest, AFailingTimerShowsItsErrorAndLeavesTheWindowsBuilt) {
  App->SetTimerLimit(0);
  HookIdle();
  Settle();
  ASSERT_EQ(ScriptedBoxes().Shown().size(), 1u);
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Text, "Not enough timers available.");
  EXPECT_NE(Sup->HelpForm(), nullptr);
  EXPECT_NE(Sup->TechForm(), nullptr);
  App->RunFor(500);
  EXPECT_FALSE(Sup->HelpForm()->Visible());
  EXPECT_TRUE(Sup->HelpPending());
}

TEST_F(AssistantTest, HelpWindowIsBuiltAsDescribed) {
  HookIdle();
  Settle();
  THelpForm* H = Sup->HelpForm();
  EXPECT_EQ(H->Name(), "HelpForm");
  EXPECT_EQ(H->Caption(), "Instructions for Settings utility");
  EXPECT_EQ(H->FormStyle(), fsStayOnTop);
  EXPECT_EQ(H->Position(), poMainFormCenter);
  EXPECT_EQ(H->Owner(), Main);
  // 1024 x 768: factor 1.28 gives 390 x 177.
  EXPECT_EQ(H->ClientWidth(), 390);
  EXPECT_EQ(H->ClientHeight(), 177);
  EXPECT_EQ(H->HelpLabel->Caption(), "How to use this program");
  EXPECT_EQ(H->HelpLabel->Align(), alTop);
  EXPECT_EQ(H->HelpRich->Color(), 14540253);
  EXPECT_TRUE(H->StartButton->Default());
  EXPECT_TRUE(H->StartButton->Cancel());
  EXPECT_EQ(H->StartButton->Caption(), "Start");
  EXPECT_EQ(H->StartButton->TabOrder(), 0);
}

// The support window and the installed-cards window are the same kind of window, a memo over a
// Close button, and differ where they are built differently: the installed-cards window is
// visible at once, its memo has a face of its own, and its button is placed before the window is
// fitted to its controls instead of being centred after it.
TEST_F(AssistantTest, SupportAndInstalledCardsWindowsAreBuiltAsDescribed) {
  Sup->OnGetCardString = [](TObject*, int32_t) { return std::string("card"); };
  HookIdle();
  Settle();
  ASSERT_NE(Sup->TechForm(), nullptr);
  ASSERT_NE(Sup->PCIForm(), nullptr);
  const TMemo PlainMemo(nullptr);  // the face a memo has unless it is given another
  struct TWindowCase {
    TForm* Window;
    TMemo* Memo;
    TButton* Close;
    std::string Name, Caption, MemoName;
    bool Visible;
    std::string FaceName;
    int FaceSize;
    TFontStyles FaceStyle;
    int CloseLeft;
  };
  const TWindowCase Cases[] = {
      {Sup->TechForm(), Sup->TechForm()->TechMemo, Sup->TechForm()->CloseButton, "TechForm",
       "Technical Support", "TechMemo", false, PlainMemo.Font().Name(), PlainMemo.Font().Size(),
       PlainMemo.Font().Style(), 116},
      {Sup->PCIForm(), Sup->PCIForm()->PCIMemo, Sup->PCIForm()->CloseButton, "PCIForm",
       "QX-4410 Cards installed", "PCIMemo", true, "Tahoma", 10, {fsBold}, 115},
  };
  for (const TWindowCase& K : Cases) {
    SCOPED_TRACE(K.Name);
    TForm* W = K.Window;
    EXPECT_EQ(W->Name(), K.Name);
    EXPECT_EQ(W->Caption(), K.Caption);
    EXPECT_EQ(W->Owner(), Main);
    EXPECT_EQ(W->FormStyle(), fsStayOnTop);
    EXPECT_EQ(W->Position(), poDefaultPosOnly);
    EXPECT_EQ(W->Visible(), K.Visible);
    EXPECT_EQ(W->ClientWidth(), 305);
    EXPECT_EQ(W->ClientHeight(), 122);

    ASSERT_NE(K.Memo, nullptr);
    EXPECT_EQ(K.Memo->Name(), K.MemoName);
    EXPECT_EQ(K.Memo->Owner(), W);
    EXPECT_EQ(K.Memo->Parent(), W);
    EXPECT_EQ(K.Memo->BoundsRect(), Rect(0, 0, 305, 89));
    EXPECT_TRUE(K.Memo->ReadOnly());
    EXPECT_EQ(K.Memo->ScrollBars(), ssVertical);
    EXPECT_EQ(K.Memo->Anchors(), TAnchors({akLeft, akTop, akRight, akBottom}));
    EXPECT_EQ(K.Memo->Font().Name(), K.FaceName);
    EXPECT_EQ(K.Memo->Font().Size(), K.FaceSize);
    EXPECT_EQ(K.Memo->Font().Style(), K.FaceStyle);

    ASSERT_NE(K.Close, nullptr);
    EXPECT_EQ(K.Close->Name(), "CloseButton");
    EXPECT_EQ(K.Close->Owner(), W);
    EXPECT_EQ(K.Close->Parent(), W);
    EXPECT_EQ(K.Close->BoundsRect(), Rect(K.CloseLeft, 97, K.CloseLeft + 73, 122));
    EXPECT_TRUE(K.Close->Cancel());
    EXPECT_EQ(K.Close->Caption(), "Close");
    EXPECT_EQ(K.Close->TabOrder(), 0);
    EXPECT_EQ(K.Close->Anchors(), TAnchors({akBottom}));
  }
  // The plain face must differ from the installed-cards face, or the first case proves nothing.
  EXPECT_NE(std::make_tuple(PlainMemo.Font().Name(), PlainMemo.Font().Size(), PlainMemo.Font().Style()),
            std::make_tuple(std::string("Tahoma"), 10, TFontStyles{fsBold}));
}

TEST_F(AssistantTest, StartHidesTheHelpAndTheTourOpensTheFirstRingsPopupPinned) {
  HookIdle();
  // One call covers both stages: the idle set-up runs at the start of these 100 ms and the tick
  // falls at their end.
  App->RunFor(100);
  ASSERT_TRUE(Sup->HelpForm()->Visible());
  Sup->HelpForm()->StartButton->Click();
  Settle();
  EXPECT_FALSE(Sup->HelpForm()->Visible());
  ASSERT_NE(C->Popup(), nullptr);
  EXPECT_TRUE(C->Popup()->Visible());
  EXPECT_TRUE(C->Pinned());
  EXPECT_EQ(C->Popup()->Caption(), "DC Power");
}

TEST_F(AssistantTest, EnterAndEscapeInTheHelpWindowActAsStart) {
  // The idle handler removes itself after running, so each pass hooks it again.
  for (uint32_t Key : {VK_RETURN, VK_ESCAPE}) {
    HookIdle();
    App->RunFor(100);
    // The help window comes up on its own just once, so the second pass has to show it by hand;
    // activating it then directs the key to it.
    Sup->HelpForm()->SetVisible(true);
    App->ActivateForm(Sup->HelpForm());
    Settle();
    Display->Key(Key);
    Settle();
    EXPECT_FALSE(Sup->HelpForm()->Visible()) << Key;
    EXPECT_TRUE(C->Popup() && C->Popup()->Visible()) << Key;
    // Closed so that the next key has to open the popup again, rather than find it still open from
    // this pass.
    C->Popup()->Close();
    Settle();
  }
}

TEST_F(AssistantTest, WithoutABoardStartOnlyHidesTheHelp) {
  delete Board;
  Board = nullptr;
  HookIdle();
  App->RunFor(100);
  Sup->HelpForm()->StartButton->Click();
  Settle();
  EXPECT_FALSE(Sup->HelpForm()->Visible());
}

TEST_F(AssistantTest, DestroyingTheAssistantStopsItsTimerAndReleasesItsWindow) {
  HookIdle();
  Settle();
  // The handle is read while the assistant still exists, because after the delete only the
  // application can be asked about it.
  HWND H = Sup->TimerWindow();
  EXPECT_TRUE(App->IsWindow(H));
  EXPECT_NE(App->NextTimerDeadline(), -1);
  delete Sup;
  EXPECT_FALSE(App->IsWindow(H));
  EXPECT_EQ(App->NextTimerDeadline(), -1);
}

// Setting the handler 60 ms into the period starts a full 100 ms again, so the tick moves from T0
// + 100 to T0 + 160. Once it has fired, setting the handler again must not revive the timer.
TEST_F(AssistantTest, WritingOnBeginCalibRestartsARunningPeriodOnly) {
  HookIdle();
  Settle();
  const int64_t T0 = App->Now();
  App->RunFor(60);
  Sup->SetOnBeginCalib([](TObject*) {});
  EXPECT_EQ(App->NextTimerDeadline(), T0 + 60 + 100);
  App->RunFor(100);
  EXPECT_EQ(App->NextTimerDeadline(), -1);
  Sup->SetOnBeginCalib(nullptr);  // both flags clear: stays stopped
  EXPECT_EQ(App->NextTimerDeadline(), -1);
}

// The help window's size on screens of several sizes: the factor is the smaller of the height's
// and the width's ratio to 450 x 800, and never below one.
struct TScreenCase {
  // The screen size, then the client size the help window should get on it.
  int W, H, ClientW, ClientH;
};

class HelpScalingTest : public ::testing::TestWithParam<TScreenCase> {};

TEST_P(HelpScalingTest, ClientAreaScalesByTheSmallerRatioNeverBelowOne) {
  const TScreenCase K = GetParam();
  auto D = std::make_unique<THeadlessDisplay>(K.W, K.H);
  TApplication App(std::move(D));
  UseScriptedMessageBoxes(App);
  auto* Main = App.CreateForm<TForm>();
  auto* Sup = new TSetupSupporter(Main);
  Main->Show();
  App.ProcessMessages();
  Sup->DeferredSetup();
  EXPECT_EQ(Sup->HelpForm()->ClientWidth(), K.ClientW) << K.W << "x" << K.H;
  EXPECT_EQ(Sup->HelpForm()->ClientHeight(), K.ClientH) << K.W << "x" << K.H;
  // The Start button stays centred and at the bottom.
  TButton* S = Sup->HelpForm()->StartButton;
  EXPECT_NEAR(S->Left() + S->Width() / 2.0, K.ClientW / 2.0, 1.0);
  EXPECT_EQ(S->Top() + S->Height(), K.ClientH - 8);
}

// The unscaled client area is 305 x 138. On 640 x 480 the ratios are 0.8 and 1.07, so the smaller
// is raised to 1. On 1600 x 600 they are 2 and 1.333, giving 406.7 x 184, rounded to 407 x 184. At
// 1.25 the height is exactly 172.5 and is expected as 172, so a change in how halves are rounded
// would show here.
INSTANTIATE_TEST_SUITE_P(Screens, HelpScalingTest,
                         ::testing::Values(TScreenCase{800, 600, 305, 138}, TScreenCase{640, 480, 305, 138},
                                           // the width limits: 1.28 and 1.25
                                           TScreenCase{1024, 768, 390, 177}, TScreenCase{1000, 600, 381, 172},
                                           // the height limits: 1.333... (not 2) and 2.4 (not 3.2)
                                           TScreenCase{1600, 600, 407, 184}, TScreenCase{2560, 1080, 732, 331}),
                         [](const ::testing::TestParamInfo<TScreenCase>& Info) {
                           return std::to_string(Info.param.W) + "x" + std::to_string(Info.param.H);
                         });

}  // namespace

namespace {

// An owner that supplies card texts: the File menu command, the installed-cards window and, with
// no driver library on this machine, no card found.
class InstalledCardsTest : public AssistantBoardTest {};

TEST_F(InstalledCardsTest, WithoutADriverTheListSaysNoCardFound) {
  auto* File = new TMenuItem(Main);
  File->SetCaption("Exit");
  Menu->Items()->Items(0)->Add(File);
  int Asked = 0;
  Sup->OnGetCardString = [&](TObject*, int32_t) {
    ++Asked;
    return std::string("card");
  };
  Sup->bSeries = true;
  HookIdle();
  Settle();
  TMenuItem* FileMenu = Menu->Items()->Items(0);
  ASSERT_EQ(FileMenu->Count(), 2);
  EXPECT_EQ(FileMenu->Items(0)->Name(), "DisplayPCI");
  EXPECT_EQ(FileMenu->Items(0)->Caption(), "Display QX-4410 Cards Installed");
  ASSERT_NE(Sup->PCIForm(), nullptr);
  EXPECT_TRUE(Sup->PCIForm()->Visible());
  EXPECT_EQ(Sup->PCIForm()->Caption(), "QX-4410 Cards installed");
  EXPECT_EQ(Sup->PCIForm()->ClientWidth(), 305);
  EXPECT_EQ(Sup->PCIForm()->ClientHeight(), 122);
  EXPECT_EQ(Sup->PCIForm()->CloseButton->Left(), 115);
  EXPECT_EQ(Asked, 0);
  ExpectNoCardFound(*App, *Sup, "No QX-4410 Series Card Found");
  Sup->PCIForm()->CloseButton->Click();
  EXPECT_FALSE(Sup->PCIForm()->Visible());
  FileMenu->Items(0)->Click();
  EXPECT_TRUE(Sup->PCIForm()->Visible());
}

}  // namespace
