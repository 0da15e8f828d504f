// Painting in bands, as every form paints: it paints its damage a band at a time and presents
// every band, and keeps no picture itself. What the screen ends up showing must be exactly what
// one whole paint of the window shows, rings included (their looks are made from what lies
// beneath them, which a band may cut), and exposed parts come back from the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "IdleBoard.h"
#include "WalkSession.h"
#include "tests/support/ScreenShot.h"
#include "toolkit/widgets/Menus.h"

namespace {

// A headless screen that can hold a window back as not showing yet. Like every display, it
// assembles each window's picture from the bands presented to it.
class TBandedDisplay : public THeadlessDisplay {
 public:
  TBandedDisplay(int Width = TWalkSession::ScreenWidth, int Height = TWalkSession::ScreenHeight)
      : THeadlessDisplay(Width, Height) {}
  bool CanPresent(HWND Handle) const override { return !Held.count(Handle); }
  const TBitmap& Shown(HWND Handle) { return *Picture(Handle); }
  std::set<HWND> Held;
};

// The first differing pixel of two pictures, or "" when they are the same.
std::string Difference(const TBitmap& Expected, const TBitmap& Actual) {
  if (Expected.Width() != Actual.Width() || Expected.Height() != Actual.Height())
    return "size " + std::to_string(Actual.Width()) + "x" + std::to_string(Actual.Height()) + " instead of " +
           std::to_string(Expected.Width()) + "x" + std::to_string(Expected.Height());
  for (int Y = 0; Y < Expected.Height(); ++Y)
    for (int X = 0; X < Expected.Width(); ++X)
      if (Expected.GetPixel(X, Y) != Actual.GetPixel(X, Y)) return "first at " + std::to_string(X) + "," + std::to_string(Y);
  return "";
}

// Every heading of the main menu with its entries, in order.
std::string MenuListing(TMainForm& Main) {
  std::string Listing;
  TMenuItem* Root = Main.MainMenu1->Items();
  for (int I = 0; I < Root->Count(); ++I) {
    Listing += Root->Items(I)->Caption() + ":";
    for (int J = 0; J < Root->Items(I)->Count(); ++J) Listing += " " + Root->Items(I)->Items(J)->Caption() + ";";
    Listing += "\n";
  }
  return Listing;
}

TPoint CentreOf(const TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }

// The main window and the first ring's popup as one whole paint of each shows them: on first
// show, and with the mouse resting on the first ring.
struct TWholePictures {
  std::unique_ptr<TBitmap> Main, MainHovered, Popup;
  std::string Menus;
  TWholePictures() {
    TWalkSession S;
    Main = CaptureForm(*S.Main, false);
    Menus = MenuListing(*S.Main);
    S.Display->MoveMouse(CentreOf(S.Rings().front()).X, CentreOf(S.Rings().front()).Y);
    S.Settle();
    MainHovered = CaptureForm(*S.Main, false);
    if (TForm* P = S.Rings().front()->Popup(); P && P->Visible()) Popup = CaptureForm(*P, false);
  }
};

const TWholePictures& Kept() {
  static const TWholePictures Pictures;
  return Pictures;
}

std::vector<TRect> PresentedOn(const THeadlessDisplay& D, HWND Handle) {
  std::vector<TRect> R;
  for (const auto& [H, Rect] : D.Presented())
    if (H == Handle) R.push_back(Rect);
  return R;
}

TEST(BandedPaintTest, TheScreenShowsExactlyWhatOneWholePaintShows) {
  const TWholePictures& Expected = Kept();
  ASSERT_TRUE(Expected.Popup) << "the first ring opens no popup";
  auto D = std::make_unique<TBandedDisplay>();
  TBandedDisplay* Screen = D.get();
  TWalkSession S(std::move(D));
  EXPECT_EQ(Difference(*Expected.Main, Screen->Shown(S.Main->Handle())), "");
  // The bands really were bands: the first paint came in several pieces.
  EXPECT_GT(PresentedOn(*Screen, S.Main->Handle()).size(), 1u);
  // The rings list themselves in the menus as they do after one paint of the whole board, though
  // rings lower on the board's list were painted first.
  EXPECT_EQ(MenuListing(*S.Main), Expected.Menus);

  TBoardHighlight* Ring = S.Rings().front();
  Screen->MoveMouse(CentreOf(Ring).X, CentreOf(Ring).Y);
  S.Settle();
  EXPECT_EQ(Difference(*Expected.MainHovered, Screen->Shown(S.Main->Handle())), "");
  ASSERT_TRUE(Ring->Popup() && Ring->Popup()->Visible());
  EXPECT_EQ(Difference(*Expected.Popup, Screen->Shown(Ring->Popup()->Handle())), "");
  // A screenshot paints afresh and agrees.
  EXPECT_EQ(Difference(*Expected.MainHovered, *CaptureForm(*S.Main, false)), "");
}

TEST(BandedPaintTest, AnExposedPartIsPaintedAgainAndNothingElse) {
  auto D = std::make_unique<TBandedDisplay>();
  TBandedDisplay* Screen = D.get();
  TWalkSession S(std::move(D));
  const HWND Main = S.Main->Handle();
  TBitmap Before;
  Before.Assign(Screen->Shown(Main));
  // Lost: a block across the board's edge and some of its rings.
  const TRect Lost = Bounds(300, 200, 500, 260);
  for (int Y = Lost.Top; Y < Lost.Bottom; ++Y)
    for (int X = Lost.Left; X < Lost.Right; ++X) Screen->Picture(Main)->SetPixel(X, Y, clFuchsia);
  Screen->ClearPresented();
  Screen->Expose(Main, Lost);
  S.Settle();
  for (const TRect& R : PresentedOn(*Screen, Main)) EXPECT_EQ(R.Intersect(Lost), R) << "presented outside what was lost";
  EXPECT_EQ(Difference(Before, Screen->Shown(Main)), "");
}

TEST(BandedPaintTest, AWindowThatCannotShowYetKeepsItsDamageUntilItCan) {
  const TWholePictures& Expected = Kept();
  auto D = std::make_unique<TBandedDisplay>();
  TBandedDisplay* Screen = D.get();
  TWalkSession S(std::move(D));
  const HWND Main = S.Main->Handle();
  Screen->Held.insert(Main);
  Screen->ClearPresented();
  TBoardHighlight* Ring = S.Rings().front();
  Screen->MoveMouse(CentreOf(Ring).X, CentreOf(Ring).Y);
  S.Settle();
  EXPECT_TRUE(PresentedOn(*Screen, Main).empty()) << "painted for a window that could not show it";
  EXPECT_TRUE(S.Main->HasDamage());
  Screen->Held.clear();
  S.Settle();
  EXPECT_FALSE(S.Main->HasDamage());
  EXPECT_EQ(Difference(*Expected.MainHovered, Screen->Shown(Main)), "");
}

struct TScreenCase {
  int Width, Height;
};

class BandedScreenTest : public ::testing::TestWithParam<TScreenCase> {};

// Painted in bands as on a real screen, the idle board is exact at every common screen size:
// where the bands fall differs with the screen's width, and no ring may show a band's leftovers.
TEST_P(BandedScreenTest, TheIdleBoardIsExactWhereverTheBandsFall) {
  auto D = std::make_unique<TBandedDisplay>(GetParam().Width, GetParam().Height);
  TBandedDisplay* Screen = D.get();
  TWalkSession S(std::move(D));
  TBoardImage* Board = S.Main->BoardImage1;
  ASSERT_NE(Board->Picture().Graphic(), nullptr);
  const auto Expected = IdleBoard(*Board->Picture().Graphic());
  const TBitmap& Shown = Screen->Shown(S.Main->Handle());
  const TPoint At = Board->SurfaceOrigin();
  const TRect Seen = Board->VisibleSurfaceRect();
  ASSERT_FALSE(Seen.IsEmpty());
  ASSERT_GE(Shown.Height(), Seen.Bottom) << "part of the board never presented";
  std::map<std::string, int> WrongInRing;
  int WrongElsewhere = 0;
  for (int Y = Seen.Top; Y < Seen.Bottom; ++Y)
    for (int X = Seen.Left; X < Seen.Right; ++X) {
      const int BX = X - At.X, BY = Y - At.Y;
      if (Shown.GetPixel(X, Y) == Expected->GetPixel(BX, BY)) continue;
      if (const DescribedBoard::TRing* In = RingAt(BX, BY)) ++WrongInRing[In->Name];
      else ++WrongElsewhere;
    }
  for (const auto& [Name, Count] : WrongInRing) ADD_FAILURE() << Name << ": " << Count << " wrong pixels";
  EXPECT_EQ(WrongElsewhere, 0) << "wrong pixels of the photograph";
  // The ring order above is the board's own: a ring moved in the description shows here too.
  for (size_t I = 0; I < DescribedBoard::Rings.size(); ++I) {
    const TControl* Ring = Board->Controls(int(I));
    ASSERT_NE(Ring, nullptr);
    EXPECT_EQ(Ring->Name(), DescribedBoard::Rings[I].Name);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, BandedScreenTest,
                         ::testing::Values(TScreenCase{640, 480}, TScreenCase{800, 600}, TScreenCase{1024, 768},
                                           TScreenCase{1280, 800}, TScreenCase{1280, 1024}, TScreenCase{1366, 768},
                                           TScreenCase{1440, 900}, TScreenCase{1600, 900}, TScreenCase{1920, 1080},
                                           TScreenCase{1920, 1200}, TScreenCase{2560, 1440}, TScreenCase{3840, 2160}),
                         [](const ::testing::TestParamInfo<TScreenCase>& Info) {
                           return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height);
                         });

}  // namespace
