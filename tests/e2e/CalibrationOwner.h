// TCalibrationOwner: a small calibration window that drives the setup assistant's calibration
// cycle the way a product's own window would. It has two control sets side by side, one for
// trimming the offset and one for the gain; each is a heading, a memo with a line per channel,
// a hint that is hidden while readings come in, and a Start/Stop button. Either Start button
// begins the cycle, either Stop button ends it, and both sets show the same readings.
//
// The readings come from a stand-in A/D converter: every channel reads near mid-scale and drifts
// by a count or two from pass to pass, so the window looks live; a test can make channels fail.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/controls/Form.h"

class TButton;
class TLabel;
class TMemo;
class TSetupSupporter;

class TCalibrationOwner : public TForm {
 public:
  T_CLASS(TCalibrationOwner, TForm)
  static constexpr int SetCount = 2;
  static constexpr uint8_t ChannelCount = 8;

  explicit TCalibrationOwner(TComponent* AOwner);

  TSetupSupporter* SetSup = nullptr;  // owned as a component
  // One control set each; the assistant keeps the addresses of these fields.
  std::array<TLabel*, SetCount> HeadingLabel{};
  std::array<TControl*, SetCount> HintLabel{};
  std::array<TMemo*, SetCount> ReadingsMemo{};
  std::array<TButton*, SetCount> StartStopButton{};

  // The A/D counts of a channel at a pass (counting from 1); below 0 means the channel does not
  // answer. Replace it to simulate a card that is missing or half working.
  std::function<int(uint8_t Channel, int Pass)> ReadChannel;

  // Passes begun since the window was made.
  int Passes() const { return FPasses; }

  // The handlers given to the assistant and the buttons.
  void BeginCalib(TObject* Sender);
  std::string GetCalibString(TObject* Sender, uint8_t Channel, bool& ItsAllBad);
  void StartButtonClick(TObject* Sender);
  void StopButtonClick(TObject* Sender);

  // The line a reading of Counts shows after "Channel n<TAB>".
  static std::string ReadingText(int Counts);

 private:
  void BuildSet(int Index, int Left, const std::string& Heading, const std::string& Hint);

  int FPasses = 0;
};
