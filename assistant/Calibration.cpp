// The calibration cycle: while it runs, every timer tick reads every channel through the owner's
// handler and writes the readings into the owner's control sets.
#include "assistant/SetupSupporter.h"
#include "toolkit/controls/Application.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"

constexpr uint32_t NotAssignedBoxFlags = 0x50030;  // OK, warning, foreground, topmost
constexpr uint32_t FailureBoxFlags = 0x50135;      // Retry/Cancel, warning, Cancel default, foreground, topmost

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
  for (const TChannelCtrl& Set : FChannelCtrls)
    if (Set.HideCtrl && *Set.HideCtrl) (*Set.HideCtrl)->Hide();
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
  for (const TChannelCtrl& Set : FChannelCtrls)
    if (Set.LinesCtrl && *Set.LinesCtrl) (*Set.LinesCtrl)->Lines().SetStrings(Channel, Line);
}

void TSetupSupporter::EndCalibration() {
  if (ChangeButtons)
    for (const TChannelCtrl& Set : FChannelCtrls)
      if (Set.ButtonCtrl && *Set.ButtonCtrl) {
        (*Set.ButtonCtrl)->OnClick = OnStartButtonClick;
        (*Set.ButtonCtrl)->SetCaption("Start");
      }
  SetCalibrating(false);
}
