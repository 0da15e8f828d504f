// The program's icon on real windows (Xvfb, alone and under openbox): every top-level window
// carries it in each size desktops use, drop-down menus carry none, and every size shows the
// same artwork.
// The fixture first: it brings GoogleTest in before Xlib's macros (None) can spoil it.
#include "X11Fixture.h"
#include "IconProperty.h"
#include "app/icon/ProgramIcon.h"

#include <cmath>
#include <cstdlib>

namespace {

using namespace X11Test;

const std::vector<int> Sizes = {16, 24, 32, 48, 64, 128, 256};

class WindowIconTest : public TX11Fixture {
 protected:
  std::vector<TIconImage> IconOf(Window Id) {
    std::vector<TIconImage> Images;
    EXPECT_TRUE(ParseIcon(IconItems(Peer, Id), Images)) << "_NET_WM_ICON is missing or malformed";
    return Images;
  }
  // The icon of a window shown once the display has the program's icon.
  std::vector<TIconImage> IconOfANewWindow() {
    Display->SetIcon(DrawProgramIcon());
    TBitmap Surface(240, 160);
    Pattern(Surface);
    return IconOf(Show(Form(1, "Setup", Surface, {80, 60})));
  }
};

struct TRgbaSum {
  double A = 0, R = 0, G = 0, B = 0;
};

// One pixel of Big brought down by Factor: the average of its block, colours weighted by alpha,
// as a desktop scaling the large icon down would show it.
TRgbaSum Average(const TIconImage& Big, int X, int Y, int Factor) {
  TRgbaSum S;
  for (int Dy = 0; Dy < Factor; ++Dy)
    for (int Dx = 0; Dx < Factor; ++Dx) {
      const uint32_t P = Big.At(X * Factor + Dx, Y * Factor + Dy);
      const double A = double(P >> 24) / 255;
      S.A += A;
      S.R += A * ((P >> 16) & 0xFF);
      S.G += A * ((P >> 8) & 0xFF);
      S.B += A * (P & 0xFF);
    }
  const double N = double(Factor) * Factor;
  if (S.A > 0) S = {S.A / N, S.R / S.A, S.G / S.A, S.B / S.A};
  return S;
}

TEST_P(WindowIconTest, AShownWindowCarriesTheIconInEverySizeFrom16To256) {
  const std::vector<TIconImage> Images = IconOfANewWindow();
  EXPECT_EQ(Widths(Images), Sizes);
  for (const TIconImage& I : Images) {
    EXPECT_EQ(I.Height, I.Width);
    // Something is drawn, and the corners stay clear: an icon, not a square.
    EXPECT_EQ(I.At(0, 0) >> 24, 0u) << I.Width;
    EXPECT_EQ(I.At(I.Width / 2, I.Height / 2) >> 24, 0xFFu) << I.Width;
  }
}

TEST_P(WindowIconTest, The16And256ImagesShowTheSameArtwork) {
  const std::vector<TIconImage> Images = IconOfANewWindow();
  ASSERT_EQ(Widths(Images), Sizes);
  const TIconImage& Small = Images.front();
  const TIconImage& Large = Images.back();
  // Pixel by pixel the 256 image brought down to 16 looks like the 16 image: the same coverage
  // everywhere, and where both are solid, the same colour within a loose margin (the small one's
  // edges are smoothed on their own).
  double AlphaError = 0, ColourError = 0;
  int Solid = 0;
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X) {
      const TRgbaSum L = Average(Large, X, Y, 16);
      const uint32_t P = Small.At(X, Y);
      const double A = double(P >> 24) / 255;
      AlphaError += std::abs(L.A - A);
      EXPECT_LT(std::abs(L.A - A), 0.35) << "coverage differs at " << X << "," << Y;
      if (A > 0.9 && L.A > 0.9) {
        ++Solid;
        ColourError += (std::abs(L.R - double((P >> 16) & 0xFF)) + std::abs(L.G - double((P >> 8) & 0xFF)) +
                        std::abs(L.B - double(P & 0xFF))) / 3;
      }
    }
  EXPECT_LT(AlphaError / 256, 0.04);
  ASSERT_GT(Solid, 100);
  EXPECT_LT(ColourError / Solid, 16.0);
}

TEST_P(WindowIconTest, EverySizeOnTheWindowIsTheArtworkDrawnAtThatSize) {
  const std::vector<TIconImage> Images = IconOfANewWindow();
  ASSERT_EQ(Widths(Images), Sizes);
  for (const TIconImage& I : Images) {
    std::vector<uint32_t> Drawn(size_t(I.Width) * size_t(I.Width));
    ProgramIconArtwork().Draw(I.Width, Drawn.data());
    int Wrong = 0;
    for (int Y = 0; Y < I.Width; ++Y)
      for (int X = 0; X < I.Width; ++X) Wrong += I.At(X, Y) != Drawn[size_t(Y) * size_t(I.Width) + size_t(X)];
    EXPECT_EQ(Wrong, 0) << "pixels of the " << I.Width << " image that differ from the artwork";
  }
}

TEST_P(WindowIconTest, AWindowAlreadyOnScreenGetsTheIconWhenItComes) {
  TBitmap Surface(240, 160);
  Pattern(Surface);
  const Window Id = Show(Form(1, "Setup", Surface, {80, 60}));
  // Nothing of ours yet (openbox puts a default icon of its own on a window that has none).
  std::vector<TIconImage> Before;
  ParseIcon(IconItems(Peer, Id), Before);
  EXPECT_NE(Widths(Before), Sizes);
  Display->SetIcon(DrawProgramIcon());
  X->Sync();
  EXPECT_EQ(Widths(IconOf(Id)), Sizes);
}

TEST_P(WindowIconTest, ADropDownMenuCarriesNoIcon) {
  Display->SetIcon(DrawProgramIcon());
  TBitmap MainSurface(240, 160), MenuSurface(120, 80);
  Pattern(MainSurface);
  Pattern(MenuSurface, 3);
  const Window Main = Show(Form(1, "Setup", MainSurface, {80, 60}));
  TNativeWindow Menu = Form(2, "", MenuSurface, {100, 100});
  Menu.Popup = true;
  Menu.Bounds = Bounds(100, 100, 120, 80);
  Menu.SurfaceOrigin = {100, 100};
  Display->WindowUpdated(Menu);
  Present(2, {0, 0, 120, 80});
  const Window MenuId = Window(X->NativeWindow(2));
  ASSERT_TRUE(Pump([&] { return MapState(MenuId) == IsViewable; }));
  X->Sync();
  EXPECT_TRUE(IconItems(Peer, MenuId).empty());
  EXPECT_EQ(Widths(IconOf(Main)), Sizes);
}

INSTANTIATE_TEST_SUITE_P(, WindowIconTest, ::testing::Values(false, true), ServerKind);

}  // namespace
