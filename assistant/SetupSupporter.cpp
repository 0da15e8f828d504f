// TSetupSupporter, the whole of it: creation, the idle handler that builds the header and the
// windows once (the help window; the technical-support window and the installed-cards window,
// which build themselves, and the installed-cards window's File menu command and card list), the
// header text, the timer, which shows the help window once and then drives the calibration cycle,
// and the calibration passes themselves.
#include "assistant/SetupSupporter.h"

#include <cmath>
#include <string>
#include <utility>

#include "assistant/AssistantTexts.h"
#include "assistant/HelpForm.h"
#include "assistant/SupportForms.h"
#include "driver/LLNEXDRV.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Menus.h"
#include "toolkit/widgets/RichEdit.h"

constexpr uint32_t HelpAndCalibrationTimer = 1;
constexpr uint32_t TimerPeriodMs = 100;

TSetupSupporter::TSetupSupporter(TComponent* AOwner) : TComponent(AOwner) {
  // The hidden window and its timer are the application's to give.
  if (!Application) throw EComponentError("TSetupSupporter needs the application object: create it first");
  FCalibrating = false;
  FHelpPending = false;
  FTimerWindow = Application->AllocateHWnd([this](TMessage& M) { TimerWndProc(M); });
  UseCardNameB = false;
  MultiPort = false;
  Channels = 8;
  ChangeButtons = true;
  bSeries = true;
}

TSetupSupporter::~TSetupSupporter() {
  FCalibrating = false;
  if (Application) {
    try {
      UpdateTimer();
    } catch (...) {
      // Stopping never fails; a start cannot happen with both flags clear.
    }
    Application->DeallocateHWnd(FTimerWindow);
  }
}

void TSetupSupporter::SetOnBeginCalib(TNotifyEvent Handler) {
  FOnBeginCalib = std::move(Handler);
  UpdateTimer();
}

void TSetupSupporter::AppIdle(TObject* Sender, bool&) {
  if (auto* App = dynamic_cast<TApplication*>(Sender)) App->OnIdle = nullptr;
  if (OnGetCardString) {
    DeferredSetup();
    return;
  }
  // The header is part of the main window's first complete frame; building the hidden windows
  // (the help text's layout above all) took 0.4 to 3 ms that the header waited for.
  FCardName = CardName();
  BuildHeaderLabel();
  FPCIForm = nullptr;
  SetHeaderText(true);
  Application->PostMessage(FTimerWindow, WM_BUILDWINDOWS, 0, 0);
}

void TSetupSupporter::DeferredSetup() {
  FCardName = CardName();
  BuildHeaderLabel();
  BuildHelpForm();
  BuildTechForm();
  bool CardsFound = true;
  if (OnGetCardString) {
    CardsFound = ListInstalledCards();
  } else {
    FPCIForm = nullptr;
  }
  SetHeaderText(CardsFound);
  FHelpPending = true;
  UpdateTimer();
}

void TSetupSupporter::BuildWindows() {
  BuildHelpForm();
  BuildTechForm();
  FHelpPending = true;
  UpdateTimer();
}

void TSetupSupporter::BuildHeaderLabel() {
  TForm* Main = Application->MainForm();
  auto* Label = new TLabel(Main);
  FHeaderLabel = Label;
  Label->SetName("HeaderLabel");
  Label->SetAlign(alTop);
  Label->SetAlignment(taCenter);
  Label->Font().SetSize(18);
  Label->Font().SetName("Tahoma");
  Label->Font().SetStyle({fsBold});
  Label->Font().SetColor(0);
  Label->SetParent(Main);
}

void TSetupSupporter::SetHeaderText(bool CardsFound) {
  if (FHeaderLabel) FHeaderLabel->SetCaption(HeaderText(FCardName, bSeries, CardsFound));
}

void TSetupSupporter::BuildHelpForm() {
  TForm* Main = Application->MainForm();
  auto* Help = new THelpForm(Main);
  FHelpForm = Help;
  Help->SetName("HelpForm");
  Help->SetCaption("Instructions for Settings utility");
  Help->SetFormStyle(fsStayOnTop);
  Help->SetPosition(poMainFormCenter);

  auto* Label = new TLabel(Help);
  Help->HelpLabel = Label;
  Label->SetName("HelpLabel");
  Label->SetAlign(alTop);
  Label->SetAlignment(taCenter);
  Label->SetCaption("How to use this program");
  Label->Font().SetSize(12);
  Label->Font().SetName("Verdana");
  Label->Font().SetStyle({fsBold});
  Label->SetParent(Help);

  auto* Rich = new TRichEdit(Help);
  Help->HelpRich = Rich;
  Rich->SetName("HelpRich");
  Rich->SetBounds(0, 24, 305, 73);
  Rich->SetReadOnly(true);
  Rich->SetScrollBars(ssVertical);
  Rich->SetParent(Help);
  Rich->SetColor(14540253);
  Rich->LoadFromRtf(HelpDocument({CompanyName, FCardName, bSeries, MultiPort, bool(OnGetCardString)}));

  auto* Start = new TButton(Help);
  Help->StartButton = Start;
  Start->SetName("StartButton");
  Start->SetDefault(true);
  Start->SetBounds(Start->Left(), 105, 173, 25);
  Start->SetCancel(true);
  Start->SetCaption("Start");
  Start->OnClick = [Help](TObject* Sender) { Help->StartButtonClick(Sender); };
  Start->SetParent(Help);
  Start->SetTabOrder(0);

  Help->SetClientWidth(Rich->Width());
  Help->SetAutoSize(true);
  Help->SetAutoSize(false);
  Help->SetClientHeight(Help->ClientHeight() + 8);
  Rich->SetAnchors({akLeft, akTop, akRight, akBottom});
  Start->SetLeft((Help->ClientWidth() - Start->Width()) / 2);
  Start->SetAnchors({akBottom});

  // Larger screens get a larger window: by the smaller of height / 450 and width / 800, never
  // below 1, halves rounded to even.
  double F = std::min(double(Screen->Height()) / 450.0, double(Screen->Width()) / 800.0);
  if (F < 1) F = 1;
  Help->SetClientWidth(int(std::nearbyint(Help->ClientWidth() * F)));
  Help->SetClientHeight(int(std::nearbyint(Help->ClientHeight() * F)));
}

void TSetupSupporter::BuildTechForm() {
  auto* Tech = new TTechForm(Application->MainForm());
  FTechForm = Tech;
  Tech->Build(SupportText(CompanyName, CallHow), [this](TObject* Sender) { CloseButtonClick(Sender); });
}

bool TSetupSupporter::ListInstalledCards() {
  TForm* Main = Application->MainForm();
  if (auto* Menu = dynamic_cast<TMainMenu*>(Main->Menu())) {
    TMenuItem* Root = Menu->Items();
    for (int I = 0; I < Root->Count(); ++I) {
      TMenuItem* File = Root->Items(I);
      if (File->Caption() != "&File") continue;
      auto* Command = new TMenuItem(File);
      Command->SetName("DisplayPCI");
      Command->SetCaption("Display " + FCardName + " Cards Installed");
      Command->OnClick = [this](TObject* Sender) { DisplayPCIClick(Sender); };
      File->Insert(0, Command);
      break;
    }
  }

  auto* Cards = new TPCIForm(Main);
  FPCIForm = Cards;
  Cards->Build(FCardName, [this](TObject* Sender) { CloseButtonClick(Sender); });
  TMemo* Memo = Cards->PCIMemo;

  BindDriver();
  // Without the driver's entry point there is nothing to ask: that counts as no card.
  const int32_t Count = GetNumCards ? GetNumCards() : 0;
  bool Found = false;
  if (Count > 0) {
    Memo->Lines().Clear();
    for (int32_t Card = 0; Card < Count; ++Card) {
      std::string Text = OnGetCardString(this, Card);
      if (!Text.empty()) {
        Memo->Lines().Add(Text);
        Found = true;
      }
    }
  }
  if (!Found) Memo->SetText("No Card Found");
  return Found;
}

void TSetupSupporter::CloseButtonClick(TObject* Sender) {
  auto* Control = dynamic_cast<TControl*>(Sender);
  if (!Control) throw EInvalidCast();
  if (TWinControl* Window = Control->Parent()) Window->Hide();
}

void TSetupSupporter::DisplayPCIClick(TObject*) {
  if (FPCIForm) FPCIForm->ShowForm();
}

void TSetupSupporter::UpdateTimer() {
  Application->KillTimer(FTimerWindow, HelpAndCalibrationTimer);
  if (FCalibrating || FHelpPending)
    if (!Application->SetTimer(FTimerWindow, HelpAndCalibrationTimer, TimerPeriodMs))
      throw EOutOfResources("Not enough timers available");
}

void TSetupSupporter::TimerWndProc(TMessage& Message) {
  if (Message.Msg == WM_BUILDWINDOWS) {
    // Left for the loop to report, as from the idle handler that posted it.
    if (!FHelpForm) BuildWindows();
    return;
  }
  if (Message.Msg != WM_TIMER) {
    Message.Result = Application->DefWindowProc(FTimerWindow, Message);
    return;
  }
  // Whatever a handler throws is ours to report, standard exception or not: left to the loop,
  // it would be reported for the application, without the guard below.
  try {
    TimerTick();
  } catch (const std::exception& E) {
    ReportTickError(E);
  } catch (...) {
    ReportTickError(Exception("Unknown error"));
  }
}

void TSetupSupporter::ReportTickError(const std::exception& E) {
  // While this box is up the timer keeps running; the passes wait until it is closed, or
  // every tick would open a box of its own over it.
  auto Token = AliveToken();
  FPassErrorShowing = true;
  Application->HandleException(this, E);
  if (!Token.expired()) FPassErrorShowing = false;
}

void TSetupSupporter::TimerTick() {
  if (FHelpPending) {
    if (FHelpForm) FHelpForm->ShowForm();
    FHelpPending = false;
    UpdateTimer();
    return;
  }
  if (FPassErrorShowing) return;
  CalibrationPass();
}

constexpr uint32_t NotAssignedBoxFlags = 0x50030;  // OK, warning, foreground, topmost
constexpr uint32_t FailureBoxFlags = 0x50135;      // Retry/Cancel, warning, Cancel default, foreground, topmost

void TSetupSupporter::AddChannelCtrls(const TChannelCtrl& Set) {
  if (FChannelCtrls.size() >= MaxChannelCtrls)
    throw EListError("Too many channel control sets: at most " + std::to_string(MaxChannelCtrls));
  FChannelCtrls.push_back(Set);
}

void TSetupSupporter::SetCalibrating(bool Value) {
  if (Value == FCalibrating) return;
  FCalibrating = Value;
  UpdateTimer();
}

void TSetupSupporter::CalibrationPass() {
  auto Token = AliveToken();
  if (FOnBeginCalib) {
    TNotifyEvent Begin = FOnBeginCalib;
    Begin(this);
    if (Token.expired()) return;
  }
  if (!OnGetCalibString) {
    SetCalibrating(false);
    Application->MessageBox("Error: calibration begun, but OnGetCalibString isn't assigned.",
                            "OnGetCalibString Not Assigned", NotAssignedBoxFlags);
    if (!Token.expired()) EndCalibration();
    return;
  }
  // By index, and the set copied: a control's handler may add a set, and the list may move.
  for (size_t I = 0; I < FChannelCtrls.size(); ++I)
    if (const TChannelCtrl Set = FChannelCtrls[I]; Set.HideCtrl && *Set.HideCtrl) (*Set.HideCtrl)->Hide();
  bool ItsAllBad = true;
  for (int Channel = 0; Channel < Channels; ++Channel) {
    std::string Text = OnGetCalibString(this, uint8_t(Channel), ItsAllBad);
    if (Token.expired()) return;
    WriteChannelLine(uint8_t(Channel), Text);
  }
  if (!ItsAllBad) return;
  // The timer stops before the box opens, so no pass runs under it.
  SetCalibrating(false);
  int Answer = Application->MessageBox(
      "Total A/D failure. The card may not be installed, or it may be installed at a different base address.",
      "Total A/D failure", FailureBoxFlags);
  if (Token.expired()) return;
  if (Answer == IDRETRY) SetCalibrating(true);
  else EndCalibration();
}

void TSetupSupporter::WriteChannelLine(uint8_t Channel, const std::string& Text) {
  const std::string Line = "Channel " + std::to_string(int(Channel)) + "\t" + Text;
  for (size_t I = 0; I < FChannelCtrls.size(); ++I)
    if (const TChannelCtrl Set = FChannelCtrls[I]; Set.LinesCtrl && *Set.LinesCtrl)
      (*Set.LinesCtrl)->Lines().SetStrings(Channel, Line);
}

void TSetupSupporter::EndCalibration() {
  if (ChangeButtons)
    for (size_t I = 0; I < FChannelCtrls.size(); ++I)
      if (const TChannelCtrl Set = FChannelCtrls[I]; Set.ButtonCtrl && *Set.ButtonCtrl) {
        (*Set.ButtonCtrl)->OnClick = OnStartButtonClick;
        (*Set.ButtonCtrl)->SetCaption("Start");
      }
  SetCalibrating(false);
}
