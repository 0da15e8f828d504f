// ring_bench: what preparing the board's highlight rings costs at their first paint (14 rings,
// three looks each), done literally in extended precision and the fast way, measured against
// decoding a board-sized photograph (600 x 540, progressive JPEG) in the same run. The fast
// rings should take at most a quarter of the decode; the program prints the ratios at the end.
// On a busy machine run it with --benchmark_repetitions=10: the ratios then use the least times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/DecodeReference.h"
#include "boardview/BlendRing.h"
#include "boardview/RingProfile.h"
#include "tests/boardview/RingLiteral.h"
#include "tests/toolkit/EncodeJpeg.h"

namespace {

// A statistic over repetitions: the least time is the one least disturbed by other work.
double Least(const std::vector<double>& Values) { return *std::min_element(Values.begin(), Values.end()); }

struct TRingLook {
  float Strength;
  bool WhiteCore;
};

struct TRingKind {
  TColor Color;
  TRingLook Looks[3];  // idle, hot, hot-active
};

const TRingKind BlueRing{0x00FF0000, {{0.25f, false}, {0.5f, false}, {1.0f, true}}};
const TRingKind YellowRing{0x0000FFFF, {{0.5f, false}, {0.75f, false}, {1.0f, false}}};
const TRingKind RedRing{0x000000FF, {{0.5f, false}, {0.75f, false}, {1.0f, false}}};

struct TBoardRing {
  int Width, Height;
  const TRingKind* Kind;
};

// The board's 14 rings by size. How the sizes repeat is our assumption (the four ports share
// one size, and three other sizes come twice); which kind a ring is hardly changes its cost.
const TBoardRing BoardRings[] = {
    {121, 73, &BlueRing}, {121, 73, &BlueRing}, {121, 73, &BlueRing}, {121, 73, &BlueRing},
    {97, 68, &YellowRing}, {97, 68, &YellowRing}, {97, 32, &YellowRing}, {51, 26, &RedRing},
    {51, 26, &RedRing},   {122, 84, &BlueRing}, {24, 24, &RedRing},   {24, 24, &RedRing},
    {77, 26, &YellowRing}, {128, 33, &RedRing},
};

// The photograph beneath each ring: noise is as costly as anything a photograph holds.
struct TRingWork {
  std::vector<std::unique_ptr<TBitmap>> Beneath;
  std::vector<std::unique_ptr<TBitmap>> Looks;
  TRingWork() {
    std::mt19937 Random(4410);
    for (const TBoardRing& Ring : BoardRings) {
      auto Bitmap = std::make_unique<TBitmap>(Ring.Width, Ring.Height);
      for (int Row = 0; Row < Ring.Height; ++Row) {
        uint8_t* Line = Bitmap->ScanLine(Row);
        for (int I = 0; I < Ring.Width * 4; ++I) Line[I] = uint8_t(Random());
      }
      Beneath.push_back(std::move(Bitmap));
      for (int Look = 0; Look < 3; ++Look) Looks.push_back(std::make_unique<TBitmap>(Ring.Width, Ring.Height));
    }
  }
  // A look starts as a copy of what lies beneath the ring.
  TBitmap* CopyBeneath(size_t RingIndex, int Look) {
    TBitmap* Target = Looks[RingIndex * 3 + size_t(Look)].get();
    const TBitmap& Source = *Beneath[RingIndex];
    std::memcpy(Target->Pixels(), Source.Pixels(), size_t(Source.Width()) * size_t(Source.Height()) * 4);
    return Target;
  }
};

void BM_RingsLiteral(benchmark::State& State) {
  TRingWork Work;
  for (auto _ : State) {
    for (size_t I = 0; I < std::size(BoardRings); ++I) {
      const TBoardRing& Ring = BoardRings[I];
      for (int Look = 0; Look < 3; ++Look)
        LiteralBlendRing(Work.CopyBeneath(I, Look), Ring.Width - 1, Ring.Height - 1, Ring.Kind->Looks[Look].Strength,
                         Ring.Kind->Color, Ring.Kind->Looks[Look].WhiteCore);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RingsLiteral)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

// Each ring works out its own profile and uses it for its three looks.
void BM_RingsFastProfilePerRing(benchmark::State& State) {
  TRingWork Work;
  for (auto _ : State) {
    for (size_t I = 0; I < std::size(BoardRings); ++I) {
      const TBoardRing& Ring = BoardRings[I];
      const TRingProfile Profile(Ring.Width - 1, Ring.Height - 1);
      for (int Look = 0; Look < 3; ++Look)
        BlendRing(Work.CopyBeneath(I, Look), Profile, Ring.Kind->Looks[Look].Strength, Ring.Kind->Color,
                  Ring.Kind->Looks[Look].WhiteCore);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RingsFastProfilePerRing)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

// Rings of one size share a profile, worked out once per paint.
void BM_RingsFastProfilePerSize(benchmark::State& State) {
  TRingWork Work;
  for (auto _ : State) {
    std::map<std::pair<int, int>, TRingProfile> Profiles;
    for (size_t I = 0; I < std::size(BoardRings); ++I) {
      const TBoardRing& Ring = BoardRings[I];
      auto Found = Profiles.try_emplace({Ring.Width, Ring.Height}, Ring.Width - 1, Ring.Height - 1).first;
      for (int Look = 0; Look < 3; ++Look)
        BlendRing(Work.CopyBeneath(I, Look), Found->second, Ring.Kind->Looks[Look].Strength, Ring.Kind->Color,
                  Ring.Kind->Looks[Look].WhiteCore);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RingsFastProfilePerSize)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

// The plain call: a profile worked out for every look.
void BM_RingsFastPlainCall(benchmark::State& State) {
  TRingWork Work;
  for (auto _ : State) {
    for (size_t I = 0; I < std::size(BoardRings); ++I) {
      const TBoardRing& Ring = BoardRings[I];
      for (int Look = 0; Look < 3; ++Look)
        BlendRing(Work.CopyBeneath(I, Look), Ring.Width - 1, Ring.Height - 1, Ring.Kind->Looks[Look].Strength,
                  Ring.Kind->Color, Ring.Kind->Looks[Look].WhiteCore);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RingsFastPlainCall)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

// Only the blends, with the profiles worked out beforehand.
void BM_RingsFastBlendsOnly(benchmark::State& State) {
  TRingWork Work;
  std::vector<TRingProfile> Profiles;
  for (const TBoardRing& Ring : BoardRings) Profiles.emplace_back(Ring.Width - 1, Ring.Height - 1);
  for (auto _ : State) {
    for (size_t I = 0; I < std::size(BoardRings); ++I) {
      const TBoardRing& Ring = BoardRings[I];
      for (int Look = 0; Look < 3; ++Look)
        BlendRing(Work.CopyBeneath(I, Look), Profiles[I], Ring.Kind->Looks[Look].Strength, Ring.Kind->Color,
                  Ring.Kind->Looks[Look].WhiteCore);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RingsFastBlendsOnly)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

// A stand-in for the board photograph: 600 x 540, smooth shapes under grain, encoded as a
// progressive JPEG at quality 90 without chroma subsampling (about 130 KB, 3 bits a pixel,
// as a photograph of that size and quality comes out; more noise would decode slower).
std::vector<uint8_t> MakeBoardJpeg() {
  constexpr int Width = 600, Height = 540;
  std::vector<uint8_t> Rgb(size_t(Width) * Height * 3);
  std::mt19937 Random(540);
  std::uniform_int_distribution<int> Noise(-12, 12);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const double Shape = 60 * std::sin(X * 0.031) * std::cos(Y * 0.047) + 40 * std::sin((X + Y) * 0.011);
      const int Base[3] = {int(90 + Shape + X / 10), int(120 + Shape / 2), int(70 - Shape / 3 + Y / 8)};
      for (int C = 0; C < 3; ++C)
        Rgb[(size_t(Y) * Width + X) * 3 + C] = uint8_t(std::clamp(Base[C] + Noise(Random), 0, 255));
    }

  return EncodeJpeg(Width, Height, 3, JCS_RGB, Rgb, [](jpeg_compress_struct& Info) {
    jpeg_set_quality(&Info, 90, TRUE);
    for (int C = 0; C < 3; ++C) Info.comp_info[C].h_samp_factor = Info.comp_info[C].v_samp_factor = 1;
    jpeg_simple_progression(&Info);
  });
}

// Decodes into 32-bit rows (blue, green, red, fourth), as the board picture is held.
void BM_DecodeBoardJpeg(benchmark::State& State) {
  const std::vector<uint8_t> Jpeg = MakeBoardJpeg();
  std::vector<uint8_t> Pixels;
  for (auto _ : State) {
    DecodeReference(Jpeg.data(), Jpeg.size(), Pixels);
    benchmark::DoNotOptimize(Pixels.data());
    benchmark::ClobberMemory();
  }
  State.counters["jpeg_bytes"] = double(Jpeg.size());
}
BENCHMARK(BM_DecodeBoardJpeg)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

// Shows the runs as usual and keeps each benchmark's CPU time for the ratios printed at the
// end: with repetitions the least (the run least disturbed by other work on the machine).
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Times;
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs) {
      if (R.error_occurred) continue;
      if (R.run_type == Run::RT_Aggregate && R.aggregate_name != "min") continue;
      if (R.run_type == Run::RT_Iteration && R.repetitions > 1) continue;
      Times[R.run_name.function_name] = R.GetAdjustedCPUTime();
    }
  }
};


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();

  const auto Decode = Reporter.Times.find("BM_DecodeBoardJpeg");
  if (Decode == Reporter.Times.end() || Decode->second <= 0) return 0;
  std::printf("\nCPU time relative to decoding the board photograph (budget for the rings: 0.25):\n");
  for (const auto& [Name, Time] : Reporter.Times)
    if (Name != Decode->first) std::printf("  %-28s %8.3f\n", Name.c_str(), Time / Decode->second);
  return 0;
}
