// The assistant's life and its deferred set-up: creation, the idle handler that builds the
// header and the windows once, the header text, and the timer, which shows the help window once
// and then drives the calibration cycle. The help window is built in HelpForm, the support
// windows in SupportWindows; the calibration passes run in Calibration.
#include "assistant/SetupSupporter.h"

#include "assistant/AssistantTexts.h"
#include "assistant/HelpForm.h"
#include "assistant/SupportForms.h"
#include "toolkit/controls/Application.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/widgets/Label.h"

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
  DeferredSetup();
}

void TSetupSupporter::DeferredSetup() {
  if (InState(csDesigning)) return;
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

void TSetupSupporter::UpdateTimer() {
  Application->KillTimer(FTimerWindow, HelpAndCalibrationTimer);
  if (FCalibrating || FHelpPending)
    if (!Application->SetTimer(FTimerWindow, HelpAndCalibrationTimer, TimerPeriodMs))
      throw EOutOfResources("Not enough timers available");
}

void TSetupSupporter::TimerWndProc(TMessage& Message) {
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
