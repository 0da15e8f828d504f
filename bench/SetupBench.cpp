// setup_bench: what the real program costs in process, each figure against decoding its own
// photograph with libjpeg-turbo in the same run, on a headless 1920 x 1080 screen:
//   - preparing the fourteen rings' three looks each from what lies beneath them,
//   - from creating the application to the main window's first complete frame,
//   - a popup's first build and show, and showing a hidden one again,
//   - what a mouse entry or exit repaints, against the area of the rings whose look changed.
// It prints each figure with its budget and exits with 1 when one is missed. Run it with
// --benchmark_repetitions=N: the figures then use the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "bench/DecodeReference.h"
#include "boardview/BoardHighlight.h"
#include "boardview/BoardImage.h"
#include "boardview/PopupForm.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/core/MemoryPolicy.h"
#include "toolkit/core/Resources.h"
#include "toolkit/display/headless/HeadlessDisplay.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point Start) { return std::chrono::duration<double>(TClock::now() - Start).count(); }

// A headless screen that notes the wall-clock time of each window's first picture.
class TTimedDisplay : public THeadlessDisplay {
 public:
  TTimedDisplay() : THeadlessDisplay(1920, 1080) {}
  void Present(HWND Handle, const TRect& Damage, const TBitmap& Pixels, TPoint PixelsAt) override {
    THeadlessDisplay::Present(Handle, Damage, Pixels, PixelsAt);
    FirstPresent.try_emplace(Handle, TClock::now());
  }
  std::map<HWND, TClock::time_point> FirstPresent;
};

// The real main window on a fresh application.
struct TSession {
  TTimedDisplay* Display = nullptr;
  std::unique_ptr<TApplication> App;
  TClassRegistry Registry;
  TMainForm* Main = nullptr;

  // Factor: the screen's scale (the headless screen is 1920 x 1080 logical pixels at every one).
  explicit TSession(double Factor = 1.0) {
    auto D = std::make_unique<TTimedDisplay>();
    D->SetScaleFactor(Factor);
    Display = D.get();
    App = std::make_unique<TApplication>(std::move(D));
    UseScriptedMessageBoxes(*App);
    RegisterProgramClasses(Registry);
    Main = App->CreateForm<TMainForm>(Registry);
    Main->Show();
  }
  void Settle() { App->ProcessMessages(); }
  std::vector<TBoardHighlight*> Rings() const {
    std::vector<TBoardHighlight*> Found;
    for (int I = 0; I < Main->BoardImage1->ControlCount(); ++I)
      if (auto* Ring = dynamic_cast<TBoardHighlight*>(Main->BoardImage1->Controls(I))) Found.push_back(Ring);
    return Found;
  }
  static TPoint Centre(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }
  // A point of the main window's client area away from the picture and its rings.
  TPoint Away() const { return {8, Main->ClientToScreen({0, Main->ClientHeight() - 8}).Y}; }
};

std::pair<const uint8_t*, size_t> Photograph() {
  const TResource* R = FindResource("board.jpg");
  if (!R) {
    std::fprintf(stderr, "setup_bench: the program has no board.jpg\n");
    std::exit(2);
  }
  return {R->Data, R->Size};
}

void BM_DecodePhotograph(benchmark::State& State) {
  auto [Data, Size] = Photograph();
  std::vector<uint8_t> Pixels;
  for (auto _ : State) {
    DecodeReference(Data, Size, Pixels);
    benchmark::DoNotOptimize(Pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DecodePhotograph)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RingPreparation(benchmark::State& State) {
  TSession S;
  S.Settle();
  const std::vector<TBoardHighlight*> Rings = S.Rings();
  for (auto _ : State) {
    for (TBoardHighlight* Ring : Rings) Ring->RenderStateBitmaps();
    benchmark::ClobberMemory();
  }
  State.counters["rings"] = double(Rings.size());
}
BENCHMARK(BM_RingPreparation)->Unit(benchmark::kMicrosecond)->UseRealTime();

// From creating the application to the main window's first picture: the photograph decoded,
// the rings prepared and painted, the menu bar drawn. The font configuration stays loaded
// between runs, as the process keeps it.
void BM_FirstFrame(benchmark::State& State) {
  for (auto _ : State) {
    const TClock::time_point Start = TClock::now();
    TSession S;
    S.Settle();
    auto Shown = S.Display->FirstPresent.find(S.Main->Handle());
    if (Shown == S.Display->FirstPresent.end()) {
      State.SkipWithError("the main window was never presented");
      return;
    }
    State.SetIterationTime(std::chrono::duration<double>(Shown->second - Start).count());
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The same on a high-density screen, the argument its factor in per cent: everything painted at
// device resolution (text rasterised at the scaled size, the photograph resampled, the rings
// rendered at their device size).
void BM_FirstFrameAtScale(benchmark::State& State) {
  for (auto _ : State) {
    const TClock::time_point Start = TClock::now();
    TSession S(double(State.range(0)) / 100);
    S.Settle();
    auto Shown = S.Display->FirstPresent.find(S.Main->Handle());
    if (Shown == S.Display->FirstPresent.end()) {
      State.SkipWithError("the main window was never presented");
      return;
    }
    State.SetIterationTime(std::chrono::duration<double>(Shown->second - Start).count());
  }
}
BENCHMARK(BM_FirstFrameAtScale)->Unit(benchmark::kMicrosecond)->UseManualTime()->Arg(150)->Arg(200);

// The mouse enters the ring whose popup has not been built yet: the popup is built and shown.
void BM_PopupFirstShow(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto S = std::make_unique<TSession>();
    S->Settle();
    TBoardHighlight* Ring = S->Rings().front();
    State.ResumeTiming();
    const TClock::time_point Start = TClock::now();
    S->Display->MoveMouse(TSession::Centre(Ring).X, TSession::Centre(Ring).Y);
    S->Settle();
    const double Took = SecondsSince(Start);
    if (!Ring->Popup() || !Ring->Popup()->Visible()) {
      State.SkipWithError("no popup came up");
      return;
    }
    State.SetIterationTime(Took);
    State.PauseTiming();
    S.reset();
    State.ResumeTiming();
  }
}
// Each run builds a whole program first, untimed: a fixed number of runs keeps that bounded.
BENCHMARK(BM_PopupFirstShow)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);

// The mouse leaves the ring, which hides its popup, and comes back: the popup shows again.
void BM_PopupShowAgain(benchmark::State& State) {
  TSession S;
  S.Settle();
  TBoardHighlight* Ring = S.Rings().front();
  const TPoint On = TSession::Centre(Ring), Off = S.Away();
  S.Display->MoveMouse(On.X, On.Y);
  S.Settle();
  for (auto _ : State) {
    S.Display->MoveMouse(Off.X, Off.Y);
    S.Settle();
    if (!Ring->Popup() || Ring->Popup()->Visible()) {
      State.SkipWithError("the popup did not hide when the mouse left its ring");
      return;
    }
    const TClock::time_point Start = TClock::now();
    S.Display->MoveMouse(On.X, On.Y);
    S.Settle();
    State.SetIterationTime(SecondsSince(Start));
    if (!Ring->Popup()->Visible()) {
      State.SkipWithError("the popup did not show again");
      return;
    }
  }
}
BENCHMARK(BM_PopupShowAgain)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Medians (or single runs) by benchmark name.
class TFigureReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Times;
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs) {
      if (R.error_occurred) {
        Failed = true;
        continue;
      }
      if (R.run_type == Run::RT_Aggregate && R.aggregate_name != "median") continue;
      if (R.run_type == Run::RT_Iteration && R.repetitions > 1) continue;
      Times[R.run_name.function_name] = R.GetAdjustedRealTime();
    }
  }
  bool Failed = false;
};

// Where a whole-process measurement can point to open a popup on the same screen: the centre of
// the first ring that no other window covers once the help window is up.
void PrintUncoveredRingCentre() {
  TSession S;
  S.App->RunFor(10000);
  for (TBoardHighlight* Ring : S.Rings()) {
    const TPoint P = TSession::Centre(Ring);
    bool Covered = false;
    for (int I = 0; I < Screen->FormCount(); ++I) {
      TForm* F = Screen->Forms(I);
      Covered = Covered || (F != S.Main && F->Visible() && F->BoundsRect().Contains(P));
    }
    if (Covered) continue;
    std::printf("uncovered ring centre on the screen: %d %d\n", P.X, P.Y);
    return;
  }
  std::printf("setup_bench: every ring is covered by another window\n");
}

// What a mouse entry and exit repaint on the main window, over the area of the rings whose look
// they changed; for the first ring of every linked group. Returns the largest ratio.
double HoverPaintRatio() {
  TSession S;
  S.Settle();
  const std::vector<TBoardHighlight*> Rings = S.Rings();
  std::vector<std::string> Seen;
  double Worst = 0;
  for (TBoardHighlight* Ring : Rings) {
    if (std::find(Seen.begin(), Seen.end(), Ring->PlainTitle()) != Seen.end()) continue;
    Seen.push_back(Ring->PlainTitle());
    for (int Entering = 1; Entering >= 0; --Entering) {
      std::map<TBoardHighlight*, const TBitmap*> Before;  // the board's order changes as rings come forward
      for (TBoardHighlight* Each : Rings) Before[Each] = &Each->CurrentLook();
      S.Display->ClearPresented();
      const TPoint To = Entering ? TSession::Centre(Ring) : S.Away();
      S.Display->MoveMouse(To.X, To.Y);
      S.Settle();
      long Changed = 0, Painted = 0;
      for (TBoardHighlight* Each : Rings)
        if (&Each->CurrentLook() != Before[Each]) Changed += long(Each->Width()) * Each->Height();
      for (const auto& [Handle, Rect] : S.Display->Presented())
        if (Handle == S.Main->Handle()) Painted += long(Rect.Width()) * Rect.Height();
      const double Ratio = Changed ? double(Painted) / double(Changed) : (Painted ? 1e9 : 1.0);
      std::printf("hover %-28s %s: painted %ld px, changed rings %ld px, ratio %.3f\n", Ring->PlainTitle().c_str(),
                  Entering ? "enter" : "leave", Painted, Changed, Ratio);
      Worst = std::max(Worst, Ratio);
    }
  }
  return Worst;
}

}  // namespace

int main(int argc, char** argv) {
  UseProgramMemoryPolicy();  // as the program itself runs
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  TFigureReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  if (Reporter.Failed) return 1;

  const double Decode = Reporter.Times["BM_DecodePhotograph"];
  struct TFigure {
    const char* Name;
    const char* Benchmark;
    double Budget;
  };
  const TFigure Figures[] = {{"ring preparation / decode", "BM_RingPreparation", 0.25},
                             {"first frame in process / decode", "BM_FirstFrame", 2.0},
                             {"popup first build and show / decode", "BM_PopupFirstShow", 0.5},
                             {"popup shown again / decode", "BM_PopupShowAgain", 0.05}};
  bool Missed = false;
  std::printf("\ndecode of the photograph: %.0f us\n", Decode);
  for (const TFigure& F : Figures) {
    auto Found = Reporter.Times.find(F.Benchmark);
    if (Found == Reporter.Times.end() || Decode <= 0) continue;  // filtered out
    const double Ratio = Found->second / Decode;
    const bool Ok = Ratio <= F.Budget;
    Missed = Missed || !Ok;
    std::printf("%-40s %7.3f  budget %5.2f  %s\n", F.Name, Ratio, F.Budget, Ok ? "ok" : "MISSED");
  }
  PrintUncoveredRingCentre();
  const double Hover = HoverPaintRatio();
  const bool HoverOk = Hover <= 1.0 + 1e-9;
  Missed = Missed || !HoverOk;
  std::printf("%-40s %7.3f  budget %5.2f  %s\n", "hover painted / changed rings (worst)", Hover, 1.0, HoverOk ? "ok" : "MISSED");
  return Missed ? 1 : 0;
}
