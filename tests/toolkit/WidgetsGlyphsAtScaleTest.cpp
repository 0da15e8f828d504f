// The widgets' small pictures on a high-density screen: the menu's check mark and submenu arrow
// and the message boxes' icons are drawn at device resolution, the factor larger in each
// direction, with edges finer than a logical pixel.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/core/Messages.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/widgets/MenuBarLook.h"
#include "toolkit/widgets/MessageIcons.h"

namespace {

const double Factors[] = {1.0, 1.25, 1.5, 2.0, 3.0};

std::string Named(double F) { return "factor " + std::to_string(F); }

struct TDrawn {
  TDrawn(double F, int W, int H) : Scale{F}, Surface(Scale.Edge(W), Scale.Edge(H)), Canvas(&Surface) {
    Canvas.SetScale(Scale);
    Canvas.Brush().Color = clFuchsia;
    Canvas.FillRect({0, 0, W, H});
  }
  int Ink() const {
    int N = 0;
    for (int Y = 0; Y < Surface.Height(); ++Y)
      for (int X = 0; X < Surface.Width(); ++X) N += Surface.GetPixel(X, Y) != clFuchsia;
    return N;
  }
  TRect InkBox() const {
    TRect R{Surface.Width(), Surface.Height(), 0, 0};
    for (int Y = 0; Y < Surface.Height(); ++Y)
      for (int X = 0; X < Surface.Width(); ++X)
        if (Surface.GetPixel(X, Y) != clFuchsia) R = {std::min(R.Left, X), std::min(R.Top, Y), std::max(R.Right, X + 1), std::max(R.Bottom, Y + 1)};
    return R;
  }
  // Aligned blocks of whole logical cells (at a whole factor) that hold two colours: a 1x
  // picture enlarged has none.
  int SplitCells() const {
    const int N = int(Scale.Factor);
    int Split = 0;
    for (int Y = 0; Y + N <= Surface.Height(); Y += N)
      for (int X = 0; X + N <= Surface.Width(); X += N) {
        bool Same = true;
        for (int J = 0; J < N; ++J)
          for (int I = 0; I < N; ++I) Same = Same && Surface.GetPixel(X + I, Y + J) == Surface.GetPixel(X, Y);
        Split += !Same;
      }
    return Split;
  }
  TDeviceScale Scale;
  TBitmap Surface;
  TCanvas Canvas;
};

TEST(GlyphsAtScale, CheckMarkAndSubmenuArrowGrowByTheFactorInEachDirection) {
  struct TCase {
    const char* Name;
    void (*Draw)(TCanvas&, int, int, TColor);
    int Pixels;  // ink at factor 1
    TRect Box;   // logical, drawn at (2, 3)
  } Cases[] = {{"check mark", DrawCheckMark, 21, {2, 3, 9, 10}}, {"submenu arrow", DrawSubmenuArrow, 16, {2, 3, 6, 10}}};
  for (const TCase& C : Cases)
    for (double F : Factors) {
      TDrawn D(F, 12, 12);
      C.Draw(D.Canvas, 2, 3, clBlack);
      EXPECT_NEAR(D.Ink(), C.Pixels * F * F, 0.15 * C.Pixels * F * F + 1) << C.Name << " " << Named(F);
      const TRect Ink = D.InkBox(), Box = D.Scale.Rect(C.Box);
      EXPECT_EQ(Ink.Intersect(Box), Ink) << C.Name << " " << Named(F);
      // Single-pixel tips may fall between device pixel middles at a fractional factor.
      EXPECT_GE(Ink.Width(), Box.Width() - 2) << C.Name << " " << Named(F);
      EXPECT_GE(Ink.Height(), Box.Height() - 2) << C.Name << " " << Named(F);
      if (F == 1.0) {
        EXPECT_EQ(D.Ink(), C.Pixels) << C.Name;
      }
      if (F == 2.0 || F == 3.0) {
        EXPECT_GT(D.SplitCells(), 2) << C.Name << " " << Named(F);
      }
    }
}

TEST(GlyphsAtScale, MessageIconsFillTheirScaledBoxAtDeviceResolution) {
  for (uint32_t Icon : {MB_ICONERROR, MB_ICONWARNING, MB_ICONQUESTION, MB_ICONINFORMATION})
    for (double F : Factors) {
      TDrawn D(F, 40, 40);
      DrawMessageIcon(D.Canvas, 4, 4, Icon);
      const TRect Ink = D.InkBox(), Box = D.Scale.Rect(Bounds(4, 4, MessageIconSize, MessageIconSize));
      EXPECT_EQ(Ink.Intersect(Box), Ink) << Icon << " " << Named(F);
      EXPECT_GE(Ink.Width(), Box.Width() * 9 / 10) << Icon << " " << Named(F);
      if (F == 2.0 || F == 3.0) {
        EXPECT_GT(D.SplitCells(), 20) << Icon << " " << Named(F);
      }
    }
}

}  // namespace
