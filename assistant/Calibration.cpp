// The calibration cycle: while it runs, every timer tick reads every channel through the owner's
// handler and writes the readings into the owner's control sets.
#include "assistant/SetupSupporter.h"
#include "toolkit/controls/Application.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"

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
