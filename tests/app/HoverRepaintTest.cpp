// What the mouse repaints on the real board: entering or leaving a ring repaints exactly the
// rings of its group whose look changed, and nothing else of the main window, not even where the
// ring's explanation waits to move into its popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "../toolkit/HeadlessFixture.h"
#include "app/MainForm.h"
#include "boardview/BoardHighlight.h"
#include "boardview/BoardImage.h"
#include "toolkit/core/ClassRegistry.h"

namespace {

class HoverRepaintTest : public HeadlessTest {
 protected:
  HoverRepaintTest() : HeadlessTest(1280, 800) {}
  void SetUp() override {
    RegisterProgramClasses(Registry);
    Main = App->CreateForm<TMainForm>(Registry);
    Main->Show();
    Settle();
  }
  std::vector<TBoardHighlight*> Rings() {
    std::vector<TBoardHighlight*> R;
    for (int I = 0; I < Main->BoardImage1->ControlCount(); ++I)
      if (auto* Ring = dynamic_cast<TBoardHighlight*>(Main->BoardImage1->Controls(I))) R.push_back(Ring);
    return R;
  }
  static std::vector<TRect> Sorted(std::vector<TRect> R) {
    std::sort(R.begin(), R.end(), [](const TRect& A, const TRect& B) { return std::tie(A.Top, A.Left) < std::tie(B.Top, B.Left); });
    return R;
  }
  // Moves the mouse and returns what was presented on the main window, and the surface
  // rectangles of the rings whose look changed.
  std::pair<std::vector<TRect>, std::vector<TRect>> MoveAndCompare(TPoint To) {
    // Keyed by ring: a ring coming to the front changes the order of the board's controls.
    std::map<TBoardHighlight*, const TBitmap*> Before;
    for (TBoardHighlight* R : Rings()) Before[R] = &R->CurrentLook();
    Display->ClearPresented();
    MoveTo(To.X, To.Y);
    std::vector<TRect> Presented, Changed;
    for (const auto& [Handle, R] : Display->Presented())
      if (Handle == Main->Handle()) Presented.push_back(R);
    const TPoint Surface = Main->ClientToScreen({0, 0});
    for (TBoardHighlight* R : Rings()) {
      if (&R->CurrentLook() == Before[R]) continue;
      const TPoint P = R->ClientToScreen({0, 0});
      Changed.push_back(Bounds(P.X - Surface.X, P.Y - Surface.Y + Main->MenuBarHeight(), R->Width(), R->Height()));
    }
    return {Sorted(Presented), Sorted(Changed)};
  }

  TClassRegistry Registry;
  TMainForm* Main = nullptr;
};

TEST_F(HoverRepaintTest, EnteringAndLeavingEachGroupRepaintsExactlyItsChangedRings) {
  const TPoint Away = Main->ClientToScreen({8, Main->ClientHeight() - 8});
  std::vector<std::string> Seen;
  for (TBoardHighlight* Ring : Rings()) {
    if (std::find(Seen.begin(), Seen.end(), Ring->PlainTitle()) != Seen.end()) continue;
    Seen.push_back(Ring->PlainTitle());
    const TPoint Centre = Ring->ClientToScreen({Ring->Width() / 2, Ring->Height() / 2});
    auto [EnterPresented, EnterChanged] = MoveAndCompare(Centre);
    EXPECT_FALSE(EnterChanged.empty()) << Ring->PlainTitle();
    EXPECT_EQ(EnterPresented, EnterChanged) << "entering " << Ring->PlainTitle();
    auto [LeavePresented, LeaveChanged] = MoveAndCompare(Away);
    EXPECT_EQ(LeavePresented, LeaveChanged) << "leaving " << Ring->PlainTitle();
  }
  EXPECT_EQ(Seen.size(), 7u);
}

}  // namespace
