// The start does not depend on where the mouse rests. Before its first paint the board still
// lies where the description puts it, not centred yet, and the rings have neither their looks
// nor their menu entries: a mouse resting over a ring's described place must not reach it then.
// Whichever ring's place the mouse starts over, the Options menu lists the same entries in the
// same order, and the tour's popup opens at the same place, pinned, as with the mouse far away.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardPopups.h"
#include "WalkSession.h"

namespace {

struct TStart {
  std::vector<std::string> OptionsMenu;
  TRect TourPopup;
  bool TourPinned = false;
};

// Starts the program with the mouse at Mouse (screen), runs the tour, and tells what came of it.
TStart StartWithTheMouseAt(TPoint Mouse) {
  auto D = std::make_unique<THeadlessDisplay>(TWalkSession::ScreenWidth, TWalkSession::ScreenHeight);
  D->MoveMouse(Mouse.X, Mouse.Y);
  TWalkSession S(std::move(D));
  TStart Result;
  TMenuItem* Options = BoardPopups::MenuItemCaptioned(S.Main->MainMenu1->Items(), "&Options");
  if (Options)
    for (int I = 0; I < Options->Count(); ++I) Result.OptionsMenu.push_back(Options->Items(I)->Caption());
  S.Main->BoardImage1->Perform(WM_STARTTOUR, 0, 0);
  S.Settle();
  // The mouse moves a little, where it is: an unpinned popup would close if it left its ring.
  S.Display->MoveMouse(Mouse.X + 1, Mouse.Y + 1);
  S.Settle();
  TBoardHighlight* First = S.Main->BoardImage1->First();
  if (First && First->Popup()) {
    Result.TourPopup = First->Popup()->BoundsRect();
    Result.TourPinned = First->Pinned() && First->Popup()->Visible();
  }
  return Result;
}

TEST(StartPointerTest, WhereverTheMouseRestsTheMenuAndTheTourAreTheSame) {
  // The rings' described places on the screen, as the window shows them before its first paint:
  // the board at its described place in the maximised window's client area.
  TPoint ClientOrigin;
  {
    TWalkSession S;
    ClientOrigin = S.Main->ClientToScreen({0, 0});
  }
  const TStart FarAway = StartWithTheMouseAt({TWalkSession::ScreenWidth - 2, TWalkSession::ScreenHeight - 2});
  ASSERT_FALSE(FarAway.OptionsMenu.empty());
  ASSERT_TRUE(FarAway.TourPinned);
  // Read from the description: BoardImage1 at 150,98, and each ring within it.
  const std::vector<std::pair<const char*, TRect>> Described = {
      {"USBUpstreamHighlight0", Bounds(0, 200, 121, 73)}, {"DCINHighlight", Bounds(0, 392, 97, 68)},
      {"LEDUpstreamHighlight", Bounds(0, 100, 97, 32)},   {"USBUpstreamHighlight1", Bounds(32, 136, 51, 26)},
      {"USBDownstreamHighlight0", Bounds(478, 68, 122, 84)}, {"LEDDownstreamHighlight2", Bounds(576, 258, 24, 24)},
      {"LEDFaultHighlight", Bounds(276, 508, 77, 26)},    {"LEDExternalHighlight", Bounds(359, 501, 128, 33)}};
  for (const auto& [Name, R] : Described) {
    SCOPED_TRACE(std::string("mouse over the described place of ") + Name);
    const TPoint Mouse{ClientOrigin.X + 150 + R.Left + R.Width() / 2, ClientOrigin.Y + 98 + R.Top + R.Height() / 2};
    const TStart Here = StartWithTheMouseAt(Mouse);
    EXPECT_EQ(Here.OptionsMenu, FarAway.OptionsMenu);
    EXPECT_EQ(Here.TourPopup, FarAway.TourPopup);
    EXPECT_TRUE(Here.TourPinned) << "the tour's popup is not pinned";
  }
}

}  // namespace
