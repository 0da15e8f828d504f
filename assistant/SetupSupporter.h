// TSetupSupporter: the non-visual assistant on the main window. At the first idle moment after
// start it builds the header line, the help window (with the guided tour's Start button), the
// technical-support window and, when its owner supplies card texts, the installed-cards window.
// It owns the program's only timer, on a hidden window of its own: the first tick shows the
// help window, and while a calibration cycle runs every tick is a calibration pass.
#pragma once
#include <exception>
#include <string>
#include <vector>

#include "toolkit/core/Component.h"
#include "toolkit/core/Events.h"
#include "toolkit/core/Messages.h"

class TLabel;
class TMemo;
class TButton;
class TControl;
class THelpForm;
class TTechForm;
class TPCIForm;

// Supplies the text shown for one installed card.
using TPCIEvent = TEvent<std::string(TObject* Sender, int32_t CardIndex)>;
// Supplies one channel's reading; clears ItsAllBad when the channel reads well.
using TCalibEvent = TEvent<std::string(TObject* Sender, uint8_t Channel, bool& ItsAllBad)>;

// One set of controls that shows a calibration cycle. Each field is the location of a control
// reference (a field of the owner, say), read afresh at every use, so a set can be added before
// its controls exist.
struct TChannelCtrl {
  TMemo** LinesCtrl = nullptr;     // line n shows channel n
  TButton** ButtonCtrl = nullptr;  // becomes a Start button when the cycle ends
  TControl** HideCtrl = nullptr;   // hidden at every pass
};

class TSetupSupporter : public TComponent {
 public:
  T_CLASS(TSetupSupporter, TComponent)
  // Raises EComponentError when there is no application object yet.
  explicit TSetupSupporter(TComponent* AOwner);
  ~TSetupSupporter() override;

  // Published properties.
  std::string CompanyName;
  std::string CardNameA;
  std::string CardNameB;
  bool UseCardNameB = false;
  std::string CallHow;
  bool MultiPort = false;
  uint8_t Channels = 8;
  bool ChangeButtons = true;
  bool bSeries = true;

  // Published events.
  const TNotifyEvent& OnBeginCalib() const { return FOnBeginCalib; }
  void SetOnBeginCalib(TNotifyEvent Handler);
  TPCIEvent OnGetCardString;
  TCalibEvent OnGetCalibString;
  TNotifyEvent OnStopButtonClick;  // held for the owner; never invoked here
  TNotifyEvent OnStartButtonClick;

  // The windows, none until the deferred set-up has run.
  TLabel* HeaderLabel() const { return FHeaderLabel; }
  THelpForm* HelpForm() const { return FHelpForm; }
  TTechForm* TechForm() const { return FTechForm; }
  TPCIForm* PCIForm() const { return FPCIForm; }
  HWND TimerWindow() const { return FTimerWindow; }
  bool HelpPending() const { return FHelpPending; }

  // The application's idle handler: removes itself, then runs the deferred set-up once. Where no
  // card list is asked for (OnGetCardString unset), the header's text is known at once: the
  // header is built with it first, so that it is painted with the main window's first frame,
  // and the hidden windows are built on the loop's next turn (a message to the timer window).
  void AppIdle(TObject* Sender, bool& Done);
  void DeferredSetup();
  // Stops timer 1 of the hidden window, then starts it again (100 ms) while a flag asks for it.
  void UpdateTimer();
  void TimerWndProc(TMessage& Message);
  // The message AppIdle leaves for the timer window: build the hidden windows.
  static constexpr uint32_t WM_BUILDWINDOWS = WM_USER + 1;
  void TimerTick();

  // The calibration cycle.
  bool Calibrating() const { return FCalibrating; }
  void SetCalibrating(bool Value);
  // The list holds at most MaxChannelCtrls sets; one more raises EListError.
  static constexpr size_t MaxChannelCtrls = 256;
  void AddChannelCtrls(const TChannelCtrl& Set);
  const std::vector<TChannelCtrl>& ChannelCtrls() const { return FChannelCtrls; }
  void WriteChannelLine(uint8_t Channel, const std::string& Text);
  void EndCalibration();

  // The installed-cards window's and the support window's handlers.
  void CloseButtonClick(TObject* Sender);
  void DisplayPCIClick(TObject* Sender);

  // The card name used by every product text: CardNameB when UseCardNameB is set.
  std::string CardName() const { return UseCardNameB ? CardNameB : CardNameA; }

 private:
  void BuildHeaderLabel();
  void BuildHelpForm();
  void BuildTechForm();
  // Adds the menu command, the window and the card list; true when a card was found.
  bool ListInstalledCards();
  void SetHeaderText(bool CardsFound);
  void CalibrationPass();
  // Hands an exception that left a tick to the application's handler, one box at a time.
  void ReportTickError(const std::exception& E);

  bool FHelpPending = false;
  bool FCalibrating = false;
  HWND FTimerWindow = 0;
  TLabel* FHeaderLabel = nullptr;  // owned by the main window
  // The help and technical-support windows, then the help window's timer.
  void BuildWindows();
  TPCIForm* FPCIForm = nullptr;    // owned by the main window
  THelpForm* FHelpForm = nullptr;  // owned by the main window
  TTechForm* FTechForm = nullptr;  // owned by the main window
  std::vector<TChannelCtrl> FChannelCtrls;
  TNotifyEvent FOnBeginCalib;
  std::string FCardName;
  // An error box from a pass is up: no further pass starts under it.
  bool FPassErrorShowing = false;
};
