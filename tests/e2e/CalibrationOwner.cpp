/*
 * Builds a calibration window with two control sets side by side and connects it to a setup
 * assistant that runs the measuring cycle. The constructor fills in the channel source and the
 * assistant's callbacks before it lays out the sets, because each button copies its click handler
 * from the assistant. During a cycle the assistant calls back here at the start of a pass and for
 * the text of a channel, and the pass count kept here is handed to the channel source. Start turns
 * both buttons into Stop, whichever set was clicked.
 */
#include "CalibrationOwner.h"

#include <cstdio>

#include "assistant/SetupSupporter.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"

namespace {

constexpr int Margin = 12;
constexpr int ColumnWidth = 250;
constexpr int ColumnGap = 20;
constexpr int MemoTop = 34;
constexpr int MemoHeight = 118;  // eight lines of the memo's font, inside its sunken frame
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;

// A 12-bit converter over -10 V .. +10 V: mid-scale is 0 V.
constexpr int MidScale = 2048;
// About 4.88 mV per count, so +9 V lies 1843 counts above mid-scale, at 3891, the figure in the
// gain hint.
constexpr double VoltsPerCount = 20.0 / 4096.0;

// How far each channel of the stand-in sits from mid-scale before trimming.
constexpr int StandInOffset[TCalibrationOwner::ChannelCount] = {0, 3, -2, 1, -4, 2, 0, -1};

}  // namespace

TCalibrationOwner::TCalibrationOwner(TComponent* AOwner) : TForm(AOwner) {
  SetName("CalibrationForm");
  SetCaption("QX-4410 Calibration");
  SetBorderStyle(bsSingle);
  SetPosition(poScreenCenter);
  SetClientSize(2 * Margin + 2 * ColumnWidth + ColumnGap, MemoTop + MemoHeight + 10 + ButtonHeight + Margin);

  // The remainder term drifts through -1, 0 and +1 from pass to pass. Channel 4 at pass 1 reads
  // 2048 - 4 + 2 - 1 = 2045.
  ReadChannel = [](uint8_t Channel, int Pass) { return MidScale + StandInOffset[Channel] + (Pass + Channel) % 3 - 1; };

  SetSup = new TSetupSupporter(this);
  SetSup->SetName("SetSup");
  SetSup->Channels = ChannelCount;
  SetSup->SetOnBeginCalib([this](TObject* Sender) { BeginCalib(Sender); });
  SetSup->OnGetCalibString = [this](TObject* Sender, uint8_t Channel, bool& ItsAllBad) {
    return GetCalibString(Sender, Channel, ItsAllBad);
  };
  SetSup->OnStartButtonClick = [this](TObject* Sender) { StartButtonClick(Sender); };
  SetSup->OnStopButtonClick = [this](TObject* Sender) { StopButtonClick(Sender); };

  BuildSet(0, Margin, "Offset", "Trim until each channel reads 2048.");
  BuildSet(1, Margin + ColumnWidth + ColumnGap, "Gain", "Apply +9 V, trim to read 3891.");
}

void TCalibrationOwner::BuildSet(int Index, int Left, const std::string& Heading, const std::string& Hint) {
  auto* Title = new TLabel(this);
  HeadingLabel[Index] = Title;
  Title->SetName(Heading + "Label");
  Title->Font().SetName("Tahoma");
  Title->Font().SetSize(10);
  Title->Font().SetStyle({fsBold});
  Title->SetCaption(Heading);
  Title->SetLeft(Left);
  Title->SetTop(Margin);
  Title->SetParent(this);

  auto* Memo = new TMemo(this);
  ReadingsMemo[Index] = Memo;
  Memo->SetName(Heading + "Memo");
  Memo->SetBounds(Left, MemoTop, ColumnWidth, MemoHeight);
  Memo->SetReadOnly(true);
  Memo->SetWordWrap(false);
  // The cycle only replaces lines, so every channel needs one before the first pass.
  for (int Channel = 0; Channel < ChannelCount; ++Channel)
    Memo->Lines().Add("Channel " + std::to_string(Channel) + "\tnot read yet");
  Memo->SetParent(this);

  auto* Button = new TButton(this);
  StartStopButton[Index] = Button;
  Button->SetName(Heading + "Button");
  Button->SetBounds(Left, MemoTop + MemoHeight + 10, ButtonWidth, ButtonHeight);
  Button->SetCaption("Start");
  Button->OnClick = SetSup->OnStartButtonClick;
  Button->SetParent(this);
  Button->SetTabOrder(Index);

  auto* Note = new TLabel(this);
  HintLabel[Index] = Note;
  Note->SetName(Heading + "Hint");
  Note->SetCaption(Hint);
  Note->SetLeft(Left + ButtonWidth + 10);
  Note->SetParent(this);
  // Comes after the caption and parent are set, since centring on the button needs the label's
  // final height.
  Note->SetTop(Button->Top() + (ButtonHeight - Note->Height()) / 2);

  SetSup->AddChannelCtrls({&ReadingsMemo[Index], &StartStopButton[Index], &HintLabel[Index]});
}

// Counts a pass as it begins, so the channels of the first pass are read with Pass equal to 1.
void TCalibrationOwner::BeginCalib(TObject*) { ++FPasses; }

std::string TCalibrationOwner::GetCalibString(TObject*, uint8_t Channel, bool& ItsAllBad) {
  const int Counts = ReadChannel ? ReadChannel(Channel, FPasses) : -1;
  // ItsAllBad is left as the caller set it, so a single answering channel is enough to clear it
  // for the pass. An empty ReadChannel also counts as no answer, while 0 counts is a valid reading
  // of -10 V.
  if (Counts < 0) return "no answer";
  ItsAllBad = false;
  return ReadingText(Counts);
}

std::string TCalibrationOwner::ReadingText(int Counts) {
  char Text[48];
  // The sign is always printed: 2051 counts gives "2051 counts", a tab and "+0.015 V".
  std::snprintf(Text, sizeof Text, "%4d counts\t%+.3f V", Counts, (Counts - MidScale) * VoltsPerCount);
  return Text;
}

void TCalibrationOwner::StartButtonClick(TObject*) {
  try {
    SetSup->SetCalibrating(true);
  } catch (...) {
    // Without a timer no pass would ever come: leave the cycle stopped, so the next Start can
    // try again, and let the application report why.
    SetSup->SetCalibrating(false);
    throw;
  }
  // Reached only once the cycle is running, so a failed start leaves both buttons on Start with
  // their handlers unchanged.
  for (TButton* Button : StartStopButton) {
    Button->SetCaption("Stop");
    Button->OnClick = SetSup->OnStopButtonClick;
  }
}

void TCalibrationOwner::StopButtonClick(TObject*) {
  // Ending the cycle also returns the buttons to Start; only the hints are brought back here.
  SetSup->EndCalibration();
  for (TControl* Hint : HintLabel) Hint->Show();
}
