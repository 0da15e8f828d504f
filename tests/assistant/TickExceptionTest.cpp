// Whatever a calibration handler throws, standard exception or not, the assistant reports it as
// its own (the assistant is the sender), one box at a time, and the cycle goes on.
#include <functional>
#include <stdexcept>

#include "../toolkit/HeadlessFixture.h"
#include "assistant/SetupSupporter.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

struct NotAnException {};

struct TThrower {
  const char* Name;
  std::function<void()> Throw;
  std::string Text;  // what the report says
};

const TThrower Throwers[] = {
    {"Exception", [] { throw Exception("Card not responding"); }, "Card not responding."},
    {"StandardError", [] { throw std::out_of_range("channel out of range"); }, "channel out of range."},
    {"Integer", [] { throw 42; }, "Unknown error."},
    {"CString", [] { throw "no card"; }, "Unknown error."},
    {"PlainStruct", [] { throw NotAnException{}; }, "Unknown error."},
};

void PrintTo(const TThrower& T, std::ostream* Os) { *Os << T.Name; }

// Where in a pass the handler throws.
enum TWhere { InBeginCalib, InGetCalibString };

class TickExceptionTest : public HeadlessTest, public ::testing::WithParamInterface<std::tuple<TThrower, TWhere>> {
 protected:
  void SetUp() override {
    Main = App->CreateForm<TForm>();
    Main->SetBounds(0, 0, 600, 400);
    Sup = new TSetupSupporter(Main);
    Sup->Channels = 2;
    Main->Show();
    Settle();
    const auto& [Thrower, Where] = GetParam();
    // (init-captures: C++20 lets a lambda capture a structured binding, clang 14 does not yet)
    Sup->SetOnBeginCalib([this, Where = Where, Throw = Thrower.Throw](TObject*) {
      ++Passes;
      if (Where == InBeginCalib) Throw();
    });
    Sup->OnGetCalibString = [Where = Where, Throw = Thrower.Throw](TObject*, uint8_t, bool& AllBad) {
      AllBad = false;
      if (Where == InGetCalibString) Throw();
      return std::string("ok");
    };
  }

  TForm* Main = nullptr;
  TSetupSupporter* Sup = nullptr;
  int Passes = 0;
};

TEST_P(TickExceptionTest, TheAssistantIsTheSenderAndTheCycleGoesOn) {
  std::vector<std::pair<TObject*, std::string>> Reports;
  App->OnException = [&](TObject* Sender, const std::exception& E) { Reports.emplace_back(Sender, E.what()); };
  Sup->SetCalibrating(true);
  App->RunFor(100);
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_EQ(Reports[0].first, Sup);
  EXPECT_EQ(Reports[0].second + ".", std::get<0>(GetParam()).Text);
  EXPECT_TRUE(Sup->Calibrating());
  App->RunFor(100);
  EXPECT_EQ(Passes, 2);
  EXPECT_EQ(Reports.size(), 2u);
}

TEST_P(TickExceptionTest, NoPassStartsWhileTheReportIsUp) {
  ScriptedBoxes().Script(IDOK, 450);  // the box stays up for four more ticks
  Sup->SetCalibrating(true);
  App->RunFor(100);
  EXPECT_EQ(Passes, 1);
  ASSERT_EQ(ScriptedBoxes().Shown().size(), 1u);
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Text, std::get<0>(GetParam()).Text);
  // After the box the cycle goes on with the next tick.
  ScriptedBoxes().Script(IDOK, 0);
  App->RunFor(100);
  EXPECT_EQ(Passes, 2);
  EXPECT_EQ(ScriptedBoxes().Shown().size(), 2u);
  EXPECT_TRUE(Sup->Calibrating());
}

INSTANTIATE_TEST_SUITE_P(Thrown, TickExceptionTest,
                         ::testing::Combine(::testing::ValuesIn(Throwers),
                                            ::testing::Values(InBeginCalib, InGetCalibString)),
                         [](const auto& Info) {
                           return std::string(std::get<0>(Info.param).Name) +
                                  (std::get<1>(Info.param) == InBeginCalib ? "InBeginCalib" : "InGetCalibString");
                         });

}  // namespace
