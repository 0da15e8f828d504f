// Random walks over the real main window: thousands of seeded sequences of what a person can do
// at the board (TBoardWalker), with the board's rules (TBoardInvariants) checked after every
// step. A broken rule fails with the seed, the step and the whole trail, so it replays with
//   SETUP_WALK_SEED=<seed> SETUP_WALK_SEQUENCES=1 app_tests --gtest_filter='RandomWalk.*'
// SETUP_WALK_SEQUENCES and SETUP_WALK_STEPS change the size of the walk; the sanitizer build
// walks less by default, being many times slower.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "BoardInvariants.h"
#include "BoardWalker.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int DefaultSequences = 100;
#else
constexpr int DefaultSequences = 1000;
#endif
// Starting the program costs as much as some 150 steps, so walks are long rather than many.
constexpr int DefaultSteps = 100;

int FromEnvironment(const char* Name, int Default) {
  const char* V = std::getenv(Name);
  return V && *V ? std::atoi(V) : Default;
}

struct TWalkResult {
  int Steps = 0;           // steps taken
  bool Ended = false;      // the program ended on the way (steered round, but possible)
  std::string Violation;   // the first broken rule, with seed, step and trail; empty when none
  std::vector<std::string> Trail;
};

// One walk of Steps steps from Seed, on a fresh program.
TWalkResult Walk(uint32_t Seed, int Steps) {
  TWalkResult Result;
  TWalkSession Session;
  TBoardInvariants Rules(Session);
  TBoardWalker Walker(Session, Seed);
  auto Report = [&](int Step, const std::vector<std::string>& Broken) {
    std::ostringstream S;
    S << "seed " << Seed << ", after step " << Step << ":\n";
    for (const std::string& B : Broken) S << "  broken: " << B << "\n";
    S << "trail:\n" << Walker.TrailText();
    return S.str();
  };
  if (auto Broken = Rules.Check(true); !Broken.empty()) {
    Result.Violation = Report(-1, Broken);
    return Result;
  }
  for (int Step = 0; Step < Steps; ++Step) {
    Walker.Step();
    ++Result.Steps;
    if (Session.App->Terminated()) {
      Result.Ended = true;
      break;
    }
    // Every pixel of every ring at the end; a few telling ones after the other steps.
    if (auto Broken = Rules.Check(Step == Steps - 1); !Broken.empty()) {
      Result.Violation = Report(Step, Broken);
      break;
    }
  }
  Result.Trail = Walker.Trail();
  return Result;
}

TEST(RandomWalk, SeededWalksOverTheRealBoardKeepEveryRule) {
  const int Sequences = FromEnvironment("SETUP_WALK_SEQUENCES", DefaultSequences);
  const int Steps = FromEnvironment("SETUP_WALK_STEPS", DefaultSteps);
  const uint32_t FirstSeed = uint32_t(FromEnvironment("SETUP_WALK_SEED", 1));
  int TotalSteps = 0, Violations = 0, Ended = 0;
  std::vector<std::string> Shown;
  for (int I = 0; I < Sequences; ++I) {
    TWalkResult R = Walk(FirstSeed + uint32_t(I), Steps);
    TotalSteps += R.Steps;
    Ended += R.Ended;
    if (!R.Violation.empty()) {
      ++Violations;
      // One line a failing seed, so a long walk's failures can be told apart at a glance.
      std::cout << R.Violation.substr(0, R.Violation.find("\ntrail:")) << "\n";
      if (Shown.size() < 3) Shown.push_back(R.Violation);
    }
  }
  RecordProperty("sequences", Sequences);
  RecordProperty("steps", TotalSteps);
  RecordProperty("violations", Violations);
  std::cout << "random walk: " << Sequences << " sequences x " << Steps << " steps, " << TotalSteps
            << " steps taken, " << Ended << " ended the program, " << Violations << " broke a rule\n";
  for (const std::string& S : Shown) ADD_FAILURE() << S;
  EXPECT_EQ(Violations, 0);
}

// Walks that once broke a rule, replayed to the step that broke it. Each checks first that the
// walker still takes the recorded route (a changed walker needs its seeds found anew).
void Replay(uint32_t Seed, const std::vector<std::string>& Route) {
  TWalkResult R = Walk(Seed, int(Route.size()));
  ASSERT_EQ(R.Trail, Route) << "the walker no longer takes this route; find a new seed for it";
  EXPECT_EQ(R.Violation, "");
}

// Its popup closed by the close box while the mouse stays on the ring; then the ring is clicked.
// The click showed the popup again with the rings unlit: the hot look instead of the hot-active
// one while their popup was open and active.
TEST(RandomWalkRegression, Seed300) {
  Replay(300, {"click at ring USBUpstreamHighlight1 (394, 312)", "move to ring USBUpstreamHighlight1 (415, 318)",
               "close box of TPopupForm \"USB Upstream\"", "click at near the mouse (411, 322)"});
}

// The same with Alt+F4 on the popup, the mouse resting on the ring.
TEST(RandomWalkRegression, Seed264) {
  Replay(264, {"menu &Options > Downstream Power LEDs", "move to ring LEDDownstreamHighlight0 (921, 222)", "key Alt+F4",
               "move to near the mouse (922, 225)", "click at near the mouse (924, 225)"});
}

// The button held down on a ring while the help window opens over it: the ring hears the mouse
// leave and closes its popup; letting go on the ring is still a click on it.
TEST(RandomWalkRegression, Seed95) {
  Replay(95, {"move to ring LEDUpstreamHighlight (429, 279)", "key Left", "press at (429, 279)", "let 1200 ms pass",
              "release at (429, 279), then menu &Options > Downstream Power LEDs"});
}

}  // namespace
