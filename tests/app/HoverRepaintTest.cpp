// What the mouse repaints on the real board: entering or leaving a ring repaints exactly the
// rings of its group whose look changed, and nothing else of the main window, not even where the
// ring's explanation waits to move into its popup. Once the mouse has left, the board looks as it
// did before, also where rings overlap (a ring that comes to the front covers no corner of its
// neighbours).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "WalkSession.h"

namespace {

std::vector<TRect> Sorted(std::vector<TRect> R) {
  std::sort(R.begin(), R.end(), [](const TRect& A, const TRect& B) { return std::tie(A.Top, A.Left) < std::tie(B.Top, B.Left); });
  return R;
}

// What was presented, with the bands of one painted rectangle joined again: a window paints a
// rectangle as bands of the band buffer's height, one under the other.
std::vector<TRect> Joined(std::vector<TRect> Bands) {
  std::sort(Bands.begin(), Bands.end(), [](const TRect& A, const TRect& B) {
    return std::tie(A.Left, A.Right, A.Top) < std::tie(B.Left, B.Right, B.Top);
  });
  std::vector<TRect> Out;
  for (const TRect& B : Bands) {
    if (!Out.empty() && Out.back().Left == B.Left && Out.back().Right == B.Right && Out.back().Bottom == B.Top)
      Out.back().Bottom = B.Bottom;
    else
      Out.push_back(B);
  }
  return Sorted(Out);
}

// Moves the mouse and returns what was presented on the main window, and the surface rectangles
// of the rings whose look changed.
std::pair<std::vector<TRect>, std::vector<TRect>> MoveAndCompare(TWalkSession& S, TPoint To) {
  std::vector<const TBitmap*> Before;
  for (TBoardHighlight* R : S.Rings()) Before.push_back(&R->CurrentLook());
  S.Display->ClearPresented();
  S.Display->MoveMouse(To.X, To.Y);
  S.Settle();
  std::vector<TRect> Presented, Changed;
  for (const auto& [Handle, R] : S.Display->Presented())
    if (Handle == S.Main->Handle()) Presented.push_back(R);
  const TPoint Surface = S.Main->ClientToScreen({0, 0});
  for (size_t I = 0; I < S.Rings().size(); ++I) {
    TBoardHighlight* R = S.Rings()[I];
    if (&R->CurrentLook() == Before[I]) continue;
    const TPoint P = R->ClientToScreen({0, 0});
    Changed.push_back(Bounds(P.X - Surface.X, P.Y - Surface.Y + S.Main->MenuBarHeight(), R->Width(), R->Height()));
  }
  return {Joined(Presented), Sorted(Changed)};
}

TEST(HoverRepaintTest, EnteringAndLeavingEachGroupRepaintsExactlyItsChangedRings) {
  TWalkSession S;
  const TPoint Away = S.Main->ClientToScreen({8, S.Main->ClientHeight() - 8});
  std::vector<std::string> Seen;
  for (TBoardHighlight* Ring : S.Rings()) {
    if (std::find(Seen.begin(), Seen.end(), Ring->PlainTitle()) != Seen.end()) continue;
    Seen.push_back(Ring->PlainTitle());
    const TPoint Centre = Ring->ClientToScreen({Ring->Width() / 2, Ring->Height() / 2});
    auto [EnterPresented, EnterChanged] = MoveAndCompare(S, Centre);
    EXPECT_FALSE(EnterChanged.empty()) << Ring->PlainTitle();
    EXPECT_EQ(EnterPresented, EnterChanged) << "entering " << Ring->PlainTitle();
    auto [LeavePresented, LeaveChanged] = MoveAndCompare(S, Away);
    EXPECT_EQ(LeavePresented, LeaveChanged) << "leaving " << Ring->PlainTitle();
  }
  EXPECT_EQ(Seen.size(), 7u);
}

TEST(HoverRepaintTest, AfterEachGroupIsHoveredAndLeftTheBoardIsAsBefore) {
  TWalkSession S;
  const TPoint Away = S.Main->ClientToScreen({8, S.Main->ClientHeight() - 8});
  S.Display->MoveMouse(Away.X, Away.Y);
  S.Settle();
  const auto Before = S.Main->PaintedSurface();
  std::vector<std::string> Seen;
  for (TBoardHighlight* Ring : S.Rings()) {
    if (std::find(Seen.begin(), Seen.end(), Ring->PlainTitle()) != Seen.end()) continue;
    Seen.push_back(Ring->PlainTitle());
    const TPoint Centre = Ring->ClientToScreen({Ring->Width() / 2, Ring->Height() / 2});
    S.Display->MoveMouse(Centre.X, Centre.Y);
    S.Settle();
    S.Display->MoveMouse(Away.X, Away.Y);
    S.Settle();
    const auto After = S.Main->PaintedSurface();
    // Where the board differs, ring by ring.
    std::string Where;
    int Differing = 0;
    for (int Y = 0; Y < After->Height(); ++Y)
      for (int X = 0; X < After->Width(); ++X)
        if (After->GetPixel(X, Y) != Before->GetPixel(X, Y)) {
          ++Differing;
          for (TBoardHighlight* R : S.Rings())
            if (R->VisibleSurfaceRect().Contains({X, Y}) && Where.find(R->Name()) == std::string::npos) Where += R->Name() + " ";
        }
    EXPECT_EQ(Differing, 0) << "after " << Ring->PlainTitle() << ", pixels differ in " << Where;
  }
}

}  // namespace
