// The main window on a screen too small for the board: it shows scroll bars, the wheel and the
// bars move the view, every ring can be brought into view and opens its popup there, and the
// board looks the same scrolled as unscrolled. On a screen the board fits, nothing scrolls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "BoardPopups.h"
#include "DescribedBoard.h"
#include "WalkSession.h"
#include "tests/support/ScreenShot.h"
#include "toolkit/graphics/PngWriter.h"
#include "toolkit/widgets/MenuBar.h"

namespace {

struct TSmallScreen {
  int Width, Height;
  bool Vertical, Horizontal;  // the board is higher, wider than the view
};

class ScrolledBoardTest : public ::testing::TestWithParam<TSmallScreen> {
 protected:
  ScrolledBoardTest() : S(std::make_unique<THeadlessDisplay>(GetParam().Width, GetParam().Height)) {}

  // The ring's area on the screen lies wholly inside the view (the client area less the bars).
  bool InView(const TControl& Ring) {
    const TRect View = S.Main->ChildArea().Offset(S.Main->ClientOrigin().X, S.Main->ClientOrigin().Y);
    const TPoint At = Ring.ClientToScreen({0, 0});
    return View.Contains(At) && View.Contains({At.X + Ring.Width() - 1, At.Y + Ring.Height() - 1});
  }

  TWalkSession S;
};

TEST_P(ScrolledBoardTest, EveryRingCanBeScrolledIntoViewAndOpensItsPopupThere) {
  TMainForm* Main = S.Main;
  ASSERT_EQ(Main->WindowState(), wsMaximized);
  EXPECT_EQ(Main->VertScrollBarShown(), GetParam().Vertical);
  EXPECT_EQ(Main->HorzScrollBarShown(), GetParam().Horizontal);
  const TRect Before = Main->BoardImage1->BoundsRect();

  for (TBoardHighlight* Ring : S.Rings()) {
    SCOPED_TRACE(Ring->Name());
    // As a user would: the wheel over the board moves the view up and down, the arrows of the
    // bottom bar move it sideways.
    for (int Turn = 0; Turn < 80 && !InView(*Ring); ++Turn) {
      const TRect View = Main->ChildArea();
      const TPoint At = Ring->ClientToScreen({0, 0});
      const TPoint ViewAt = Main->ClientToScreen({0, 0});
      if (At.Y < ViewAt.Y || At.Y + Ring->Height() > ViewAt.Y + View.Bottom) {
        const TPoint Middle = Main->ClientToScreen({View.Width() / 2, View.Height() / 2});
        S.Display->MoveMouse(Middle.X, Middle.Y);
        S.Display->Wheel(At.Y < ViewAt.Y ? 1 : -1);
      } else {
        const TScrollBarPart& Bar = Main->HorzScrollBar();
        const TRect Arrow = At.X < ViewAt.X ? Bar.FirstArrowRect() : Bar.SecondArrowRect();
        const TPoint ArrowAt = Main->ClientToScreen({(Arrow.Left + Arrow.Right) / 2, (Arrow.Top + Arrow.Bottom) / 2});
        S.Display->Click(ArrowAt.X, ArrowAt.Y);
      }
      S.Settle();
    }
    ASSERT_TRUE(InView(*Ring)) << "scrolled to " << Main->ScrollOffset().X << "," << Main->ScrollOffset().Y;
    EXPECT_EQ(Main->BoardImage1->BoundsRect(), Before) << "the board itself does not move";

    // Hovered where it now shows, the ring opens its popup.
    const TPoint Centre = Ring->ClientToScreen({Ring->Width() / 2, Ring->Height() / 2});
    S.Display->MoveMouse(Centre.X, Centre.Y);
    S.Settle();
    EXPECT_TRUE(Ring->MouseIn());
    // Its group's explanation opens, as described (linked rings share one popup).
    const DescribedBoard::TGroup& Group = DescribedBoard::GroupOf(Ring->Name());
    BoardPopups::ExpectShowsGroup(*Main, BoardPopups::PopupCaptioned(Group.Caption), Group);
    // On the screen the ring shows its current look where it now is.
    const auto Shown = Main->PaintedSurface();
    const TPoint On = Ring->SurfaceOrigin();
    int Differing = 0;
    for (int Y = 0; Y < Ring->Height(); ++Y)
      for (int X = 0; X < Ring->Width(); ++X)
        Differing += Ring->OwnsPixel({X, Y}) && Shown->GetPixel(On.X + X, On.Y + Y) != Ring->CurrentLook().GetPixel(X, Y);
    EXPECT_EQ(Differing, 0);
    // The documentation's picture of a small screen: scrolled down to the last ring, its popup open.
    if (const char* Dir = std::getenv("SETUP_WRITE_DOCS_DIR"); Dir && Ring == S.Rings().back() && GetParam().Width == 640)
      SavePng(*CaptureScreen(), std::string(Dir) + "/small-screen.png");
    // Away again, into the view's empty corner: the popup goes, as it does unscrolled.
    const TPoint Corner = Main->ClientToScreen({2, Main->ChildArea().Bottom - 2});
    S.Display->MoveMouse(Corner.X, Corner.Y);
    S.Settle();
  }
}

TEST_P(ScrolledBoardTest, TheBarsScrollAndNothingUnderThemIsHit) {
  TMainForm* Main = S.Main;
  const bool Vertical = Main->VertScrollBarShown();
  const TScrollBarPart& Bar = Vertical ? Main->VertScrollBar() : Main->HorzScrollBar();
  ASSERT_FALSE(Bar.BoundsRect().IsEmpty());
  auto Along = [&] { return Vertical ? Main->ScrollOffset().Y : Main->ScrollOffset().X; };
  const int Start = Along();
  // The far arrow scrolls a line, the track beyond the thumb a page.
  const TRect Arrow = Bar.SecondArrowRect();
  const TPoint ArrowAt = Main->ClientToScreen({(Arrow.Left + Arrow.Right) / 2, (Arrow.Top + Arrow.Bottom) / 2});
  S.Display->Click(ArrowAt.X, ArrowAt.Y);
  S.Settle();
  EXPECT_GT(Along(), Start);
  const int AfterLine = Along();
  const TRect Thumb = Bar.ThumbRect();
  const TPoint Beyond = Vertical ? TPoint{(Thumb.Left + Thumb.Right) / 2, Thumb.Bottom + 2}
                                 : TPoint{Thumb.Right + 2, (Thumb.Top + Thumb.Bottom) / 2};
  // (Where the board only just overhangs, the thumb fills the track.)
  if (Bar.TrackRect().Contains(Beyond)) {
    const TPoint TrackAt = Main->ClientToScreen(Beyond);
    S.Display->Click(TrackAt.X, TrackAt.Y);
    S.Settle();
    EXPECT_GT(Along(), AfterLine);
  }
  // The bar is the form's: no control beneath it hears the mouse, though the board reaches under it.
  for (TBoardHighlight* Ring : S.Rings()) EXPECT_FALSE(Ring->MouseIn()) << Ring->Name();
  // The bar is on the screen: its face (or its light edge) along its middle.
  const auto Shown = Main->PaintedSurface();
  const TPoint O = Main->ClientOnSurface();
  const TRect B = Bar.BoundsRect();
  int Face = 0, Length = 0;
  for (int I = Vertical ? B.Top : B.Left; I < (Vertical ? B.Bottom : B.Right); ++I, ++Length) {
    const TColor P = Vertical ? Shown->GetPixel(O.X + B.Left + 1, O.Y + I) : Shown->GetPixel(O.X + I, O.Y + B.Top + 1);
    Face += P == ColorToRGB(clBtnFace) || P == ColorToRGB(clWhite);
  }
  EXPECT_GT(Face, Length / 2);
}

// Once scrolled, the view stays where the user left it through everything that is no scrolling:
// a ring's popup opening and closing, a popup pinned from the menu, activation going to the
// popup and back to the main window, the menu opening and closing, the popup closed again.
TEST_P(ScrolledBoardTest, TheViewStaysWhereItWasScrolledToThroughTheRingsAndTheMenu) {
  TMainForm* Main = S.Main;
  const TRect View = Main->ChildArea();
  const TPoint Middle = Main->ClientToScreen({View.Width() / 2, View.Height() / 2});
  for (int Turn = 0; Turn < 2; ++Turn) {
    if (Main->VertScrollBarShown()) {
      S.Display->MoveMouse(Middle.X, Middle.Y);
      S.Display->Wheel(-1);
    } else {
      const TRect Arrow = Main->HorzScrollBar().SecondArrowRect();
      const TPoint At = Main->ClientToScreen({(Arrow.Left + Arrow.Right) / 2, (Arrow.Top + Arrow.Bottom) / 2});
      S.Display->Click(At.X, At.Y);
    }
    S.Settle();
  }
  const TPoint Scrolled = Main->ScrollOffset();
  ASSERT_NE(Scrolled, TPoint{});
  const TRect ViewOnScreen = View.Offset(Main->ClientOrigin().X, Main->ClientOrigin().Y);
  TBoardHighlight* Ring = nullptr;
  for (TBoardHighlight* R : S.Rings())
    if (!Ring && ViewOnScreen.Contains(R->ClientToScreen({R->Width() / 2, R->Height() / 2}))) Ring = R;
  ASSERT_NE(Ring, nullptr) << "no ring in view";
  TMenuItem* Entry = Ring->FindMenuEntry();
  ASSERT_NE(Entry, nullptr);
  auto Expect = [&](const char* After) { EXPECT_EQ(Main->ScrollOffset(), Scrolled) << "the view moved after " << After; };
  auto Move = [&](TPoint P) {
    S.Display->MoveMouse(P.X, P.Y);
    S.Settle();
  };
  // A corner of the view that lies on no ring and under no popup.
  auto Empty = [&]() {
    auto OnARing = [&](TPoint P) {
      for (TBoardHighlight* R : S.Rings())
        if (R->ClientRect().Contains(R->ScreenToClient(P))) return true;
      return false;
    };
    const TPoint Corners[] = {{ViewOnScreen.Left + 2, ViewOnScreen.Bottom - 3}, {ViewOnScreen.Right - 3, ViewOnScreen.Bottom - 3},
                              {ViewOnScreen.Left + 2, ViewOnScreen.Top + 2}, {ViewOnScreen.Right - 3, ViewOnScreen.Top + 2}};
    for (TPoint P : Corners)
      if (Screen->FormAtPos(P) == Main && !OnARing(P)) return P;
    ADD_FAILURE() << "no empty corner in view";
    return Corners[0];
  };

  Move(Ring->ClientToScreen({Ring->Width() / 2, Ring->Height() / 2}));
  ASSERT_TRUE(Ring->MouseIn());
  Expect("a ring's popup opened");
  Move(Empty());
  Expect("the mouse left the ring");
  Entry->Click();  // opens and pins the popup, which becomes active
  S.Settle();
  ASSERT_TRUE(Entry->Checked());
  TPopupForm* Popup = BoardPopups::PopupCaptioned(DescribedBoard::GroupOf(Ring->Name()).Caption);
  ASSERT_TRUE(Popup && Popup->Visible());
  Expect("the popup was pinned from the menu");
  const TPoint Away = Empty();
  S.Display->Click(Away.X, Away.Y);  // the main window becomes active again
  S.Settle();
  ASSERT_EQ(S.App->ActiveForm(), Main);
  Expect("the main window took the activation back");
  const TPoint Bar = Main->SurfaceScreenOrigin();
  const TRect Heading = Main->MainMenu1->Bar().HeadingRect(Main->MainMenu1->Items()->Items(1));
  for (int Press = 0; Press < 2; ++Press) {  // opens the menu, then closes it
    S.Display->Click(Bar.X + (Heading.Left + Heading.Right) / 2, Bar.Y + (Heading.Top + Heading.Bottom) / 2);
    S.Settle();
  }
  Expect("the menu opened and closed");
  S.Display->Key('O', ssAlt);
  S.Display->Key(VK_ESCAPE);
  S.Display->Key(VK_ESCAPE);
  S.Settle();
  Expect("the menu opened and closed from the keyboard");
  ASSERT_TRUE(Popup->Visible());
  Entry->Click();  // checked: closes the popup
  S.Settle();
  ASSERT_FALSE(Popup->Visible());
  Expect("the popup closed from its entry");
  Entry->Click();  // opens and pins it again, and activates it
  S.Settle();
  ASSERT_EQ(S.App->ActiveForm(), Popup);
  S.Display->Key(VK_F4, ssAlt);  // the popup closes; the main window is active again
  S.Settle();
  ASSERT_FALSE(Popup->Visible());
  Expect("the popup closed by Alt+F4");
}

INSTANTIATE_TEST_SUITE_P(SmallScreens, ScrolledBoardTest,
                         ::testing::Values(TSmallScreen{640, 480, true, false}, TSmallScreen{800, 600, true, false},
                                           TSmallScreen{1024, 576, true, false}, TSmallScreen{600, 800, false, true},
                                           TSmallScreen{560, 420, true, true}),
                         [](const ::testing::TestParamInfo<TSmallScreen>& Info) {
                           return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height);
                         });

TEST(UnscrolledBoardTest, WhereTheBoardFitsThereAreNoBarsAndTheViewStartsAtTheCorner) {
  for (auto [W, H] : {std::pair{1024, 768}, std::pair{1280, 800}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H));
    TWalkSession S(std::make_unique<THeadlessDisplay>(W, H));
    EXPECT_FALSE(S.Main->VertScrollBarShown());
    EXPECT_FALSE(S.Main->HorzScrollBarShown());
    EXPECT_EQ(S.Main->ScrollOffset(), TPoint{});
    EXPECT_EQ(S.Main->ChildArea(), S.Main->ClientRect());
    // The wheel has nothing to scroll.
    const TPoint Middle = S.Main->ClientToScreen({S.Main->ClientWidth() / 2, S.Main->ClientHeight() / 2});
    S.Display->MoveMouse(Middle.X, Middle.Y);
    S.Display->Wheel(-1);
    S.Settle();
    EXPECT_EQ(S.Main->ScrollOffset(), TPoint{});
  }
}

}  // namespace
