// The 3-D look on a high-density screen: bevel lines one line width each and touching, the face
// under them everywhere else, dotted focus frames, arrows, checkered tracks and size grips drawn
// at device resolution, and every one of them the same whether a window is painted whole or in
// bands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/graphics/Bevel.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace {

// Whole and fractional factors: the line width is 1 device pixel for the first three, then 2 and
// 3. The fractional ones make logical edges fall between device pixels, where rounding could leave
// gaps or overlaps.
const double Factors[] = {1.0, 1.25, 1.5, 2.0, 3.0};

// Tags a failure message with the factor, since each test runs through several in a loop.
std::string Named(double F) { return "factor " + std::to_string(F); }

// A bitmap of W x H logical pixels at factor F with a canvas that scales onto it. Drawing calls
// take logical coordinates, while GetPixel on Surface takes device ones, so the tests convert with
// Scale before reading. The fuchsia ground shows up anything left unpainted or painted outside its
// bounds.
struct TScaledSurface {
  TScaledSurface(double F, int W, int H) : Scale{F}, Surface(Scale.Edge(W), Scale.Edge(H)), Canvas(&Surface) {
    Canvas.SetScale(Scale);
    Canvas.Brush().Color = clFuchsia;  // what no look paints
    Canvas.FillRect({0, 0, W, H});
  }
  // Members are initialised in this order, and it must stay so: Surface takes its size from Scale,
  // and Canvas is given the address of Surface.
  TDeviceScale Scale;
  TBitmap Surface;
  TCanvas Canvas;
};

// The colours met going from the outside of a bevel inwards along a row or a column, each with
// how many device pixels it runs.
std::vector<std::pair<TColor, int>> Runs(const TBitmap& B, TPoint From, TPoint Step, int Count) {
  std::vector<std::pair<TColor, int>> R;
  for (int I = 0; I < Count; ++I) {
    const TColor C = B.GetPixel(From.X + Step.X * I, From.Y + Step.Y * I);
    // A new run starts at zero because the line below counts the current pixel for old and new
    // runs alike. A Count of zero gives an empty list.
    if (R.empty() || R.back().first != C) R.push_back({C, 0});
    ++R.back().second;
  }
  return R;
}

TEST(BevelAtScale, ButtonFaceLinesAreOneLineWidthEachAndTheFaceFillsTheRest) {
  struct TCase {
    TButtonFaceState State;
    std::vector<TColor> TopLeft, BottomRight;  // outside in
  } Cases[] = {
      {bfNormal, {clBtnHighlight, cl3DLight}, {cl3DDkShadow, clBtnShadow}},
      {bfDefault, {clBlack, clBtnHighlight, cl3DLight}, {clBlack, cl3DDkShadow, clBtnShadow}},
      {bfPressed, {clBlack, clBtnShadow}, {clBlack, clBtnShadow}},
  };
  for (const TCase& Case : Cases)
    for (double F : Factors) {
      TScaledSurface S(F, 40, 30);
      const TRect Bounds{5, 4, 36, 27};
      const TRect Face = DrawButtonFace(S.Canvas, Bounds, Case.State);
      // The returned face is in logical pixels and is inset by one for each line: for bfDefault
      // with three lines, Left goes from 5 to 8.
      EXPECT_EQ(Face.Left - Bounds.Left, int(Case.TopLeft.size())) << Named(F);
      const TRect D = S.Scale.Rect(Bounds);
      const int T = S.Scale.LineWidth(), MidX = (D.Left + D.Right) / 2, MidY = (D.Top + D.Bottom) / 2;
      // A failed ASSERT leaves only this lambda, so the remaining sides are still checked.
      auto Check = [&](TPoint From, TPoint Step, int Count, const std::vector<TColor>& Lines, const char* Side) {
        // Line I takes the device pixels [I * T, (I + 1) * T) from the edge; the face the rest.
        for (int K = 0; K < Count; ++K) {
          // At factor 2 a line is 2 wide, so for bfDefault K = 0 and 1 are black, 2 and 3
          // highlight, 4 and 5 light, and from 6 on the face. At 1.5 the two lines of bfNormal
          // take 2 device pixels of the 3 that their logical inset covers, and the face must fill
          // the third.
          const size_t Line = size_t(K / T);
          // System colours such as clBtnFace are resolved first, because the surface gives back
          // plain RGB values.
          const TColor Want = ColorToRGB(Line < Lines.size() ? Lines[Line] : clBtnFace);
          ASSERT_EQ(S.Surface.GetPixel(From.X + Step.X * K, From.Y + Step.Y * K), Want)
              << Named(F) << " " << Side << " " << K << " device pixels in";
        }
      };
      Check({MidX, D.Top}, {0, 1}, MidY - D.Top, Case.TopLeft, "top");
      Check({D.Left, MidY}, {1, 0}, MidX - D.Left, Case.TopLeft, "left");
      // Right and Bottom are exclusive, so these two walks start one pixel inside and step
      // backwards.
      Check({MidX, D.Bottom - 1}, {0, -1}, D.Bottom - MidY, Case.BottomRight, "bottom");
      Check({D.Right - 1, MidY}, {-1, 0}, D.Right - MidX, Case.BottomRight, "right");
      // Nothing outside, everything inside painted.
      for (int Y = 0; Y < S.Surface.Height(); ++Y)
        for (int X = 0; X < S.Surface.Width(); ++X)
          ASSERT_EQ(S.Surface.GetPixel(X, Y) == clFuchsia, !D.Contains({X, Y})) << Named(F) << " at " << X << "," << Y;
    }
}

TEST(BevelAtScale, SunkenEdgeLinesTouchAndLeaveTheFieldItsColour) {
  for (double F : Factors) {
    TScaledSurface S(F, 30, 30);
    TRect R{2, 2, 28, 28};
    S.Canvas.Brush().Color = clWindow;
    S.Canvas.FillRect(R);
    DrawSunkenEdge(S.Canvas, R);
    // DrawSunkenEdge changes the rectangle it is given, leaving in R the field inside the two
    // lines, two logical pixels in from each side.
    EXPECT_EQ(R, TRect({4, 4, 26, 26}));
    const int T = S.Scale.LineWidth();
    // Three logical rows from the edge hold both lines and some of the field: 1 + 1 + 1 device
    // pixels at factor 1, 3 + 3 + 3 at factor 3. Only the colour of the third run is compared, as
    // its length varies with the rounding.
    const auto Top = Runs(S.Surface, {S.Scale.Edge(15), S.Scale.Edge(2)}, {0, 1}, S.Scale.Edge(5) - S.Scale.Edge(2));
    ASSERT_GE(Top.size(), 3u) << Named(F);
    EXPECT_EQ(Top[0], std::make_pair(ColorToRGB(clBtnShadow), T)) << Named(F);
    EXPECT_EQ(Top[1], std::make_pair(ColorToRGB(cl3DDkShadow), T)) << Named(F);
    EXPECT_EQ(Top[2].first, ColorToRGB(clWindow)) << Named(F);
  }
}

TEST(BevelAtScale, FocusFrameIsDottedInDevicePixelsOneLineWide) {
  for (double F : Factors) {
    TScaledSurface S(F, 30, 20);
    S.Canvas.Brush().Color = clWhite;
    S.Canvas.FillRect({0, 0, 30, 20});
    DrawFocusRect(S.Canvas, {3, 3, 25, 15});
    const TRect D = S.Scale.Rect({3, 3, 25, 15});
    const int T = S.Scale.LineWidth();
    for (int X = D.Left; X < D.Right; ++X)
      for (int Y = D.Top; Y < D.Top + T; ++Y)
        ASSERT_EQ(S.Surface.GetPixel(X, Y), ((X + Y) & 1) ? clWhite : clBlack) << Named(F) << " at " << X << "," << Y;
    // Left and top are equal here, so the coordinates of these three points have an even sum. A
    // dotted frame that ran too far in or out would turn them black, where a point with an odd sum
    // would stay white and hide it.
    EXPECT_EQ(S.Surface.GetPixel(D.Left + T, D.Top + T), clWhite) << Named(F) << " inside";
    EXPECT_EQ(S.Surface.GetPixel(D.Left + T + 1, D.Top + T + 1), clWhite) << Named(F) << " inside";
    EXPECT_EQ(S.Surface.GetPixel(D.Left - 1, D.Top + 1), clWhite) << Named(F) << " outside";
  }
}

TEST(BevelAtScale, ArrowIsATriangleAtDeviceResolutionCentredInItsBox) {
  for (double F : Factors)
    for (TArrowDirection Dir : {adUp, adDown, adLeft, adRight}) {
      TScaledSurface S(F, 17, 17);
      S.Canvas.Brush().Color = clBtnFace;
      S.Canvas.FillRect({0, 0, 17, 17});
      DrawArrowGlyph(S.Canvas, {0, 0, 17, 17}, Dir, true, false);
      const bool Vertical = Dir == adUp || Dir == adDown;
      // Widths of the ink across the arrow, line by line along it.
      std::vector<int> Widths;
      int First = -1, Last = -1;
      for (int I = 0; I < S.Surface.Width(); ++I) {
        int W = 0, Lo = 1 << 20, Hi = -1;
        for (int J = 0; J < S.Surface.Height(); ++J) {
          const TPoint P = Vertical ? TPoint{J, I} : TPoint{I, J};
          if (S.Surface.GetPixel(P.X, P.Y) == ColorToRGB(clBtnText)) {
            ++W;
            Lo = std::min(Lo, J);
            Hi = std::max(Hi, J);
          }
        }
        // Lines without ink lie before or after the arrow and must not count towards its length or
        // widths.
        if (W == 0) continue;
        EXPECT_EQ(Hi - Lo + 1, W) << Named(F) << " one run a line";
        // Centred: the middle of the run is the box's middle within a device pixel.
        EXPECT_NEAR((Lo + Hi + 1) / 2.0, S.Scale.Edge(17) / 2.0, 1.0) << Named(F);
        if (First < 0) First = I;
        Last = I;
        Widths.push_back(W);
      }
      ASSERT_FALSE(Widths.empty()) << Named(F);
      // The length is the device distance between logical 6 and 10, not 4 * F rounded, so it
      // follows the rounding of the edges: 5 at factor 1.25, 6 at 1.5, 12 at 3.
      EXPECT_EQ(Last - First + 1, S.Scale.Edge(4 + 6) - S.Scale.Edge(6)) << Named(F) << " four logical pixels long";
      // The scan goes down or to the right, so an up or left arrow is met tip first and the others
      // base first.
      const bool TipFirst = Dir == adUp || Dir == adLeft;
      const int Base = TipFirst ? Widths.back() : Widths.front(), Tip = TipFirst ? Widths.front() : Widths.back();
      EXPECT_NEAR(Base, 7 * F, 1.0) << Named(F);
      EXPECT_LE(Tip, int(F) + 1) << Named(F);
      // Neighbouring lines may be equally wide, as happens at higher factors, but the width must
      // never shrink on the way to the base.
      for (size_t I = 1; I < Widths.size(); ++I)
        EXPECT_TRUE(TipFirst ? Widths[I] >= Widths[I - 1] : Widths[I] <= Widths[I - 1]) << Named(F) << " widens to the base";
    }
}

// Checker, focus frame, size grip and bevels, painted once whole and once in uneven bands.
void PaintLooks(TCanvas& C) {
  // Coordinates are those of the whole surface even when a band is painted; the band's canvas
  // shifts and clips them. Later looks cover earlier ones, so the order is part of the picture.
  FillChecker(C, {0, 0, 16, 40}, clBtnHighlight, clBtnFace);
  TRect Thumb{0, 10, 16, 26};
  DrawRaisedEdge(C, Thumb);
  DrawFocusRect(C, {18, 2, 40, 38});
  C.Brush().Color = clBtnFace;
  C.FillRect({16, 0, 44, 40});
  DrawFocusRect(C, {18, 2, 40, 38});
  DrawSizeGrip(C, {20, 20, 44, 40});
  DrawArrowGlyph(C, {0, 26, 16, 40}, adDown, false, true);
}

TEST(BevelAtScale, LooksPaintedInBandsJoinIntoTheWholePaint) {
  for (double F : Factors) {
    const TDeviceScale Scale{F};
    TScaledSurface Whole(F, 44, 40);
    PaintLooks(Whole.Canvas);
    TBitmap Joined(Whole.Surface.Width(), Whole.Surface.Height());
    // The band heights run 3, 4, 5, 6, 7, 1, 2 and round again, giving tops at 0, 3, 7, 12, 18,
    // 25, 26, 28, 31 and 35, so that seams cut through the looks at many places.
    for (int Top = 0, Rows = 3; Top < 40; Top += Rows, Rows = Rows % 7 + 1) {
      const int Bottom = std::min(40, Top + Rows);
      // The height is the difference of two rounded edges, not the rounded number of rows. Each
      // band then ends on the device row where the next begins, and the heights add up to the
      // whole surface.
      TBitmap Band(Whole.Surface.Width(), Scale.Edge(Bottom) - Scale.Edge(Top));
      TCanvas C(&Band);
      // The band's logical top goes into the scale, the origin and the brush origin alike. Without
      // it, edges would round and patterns would start from the band's own corner, and the seams
      // would show.
      C.SetScale(Scale, {0, Top});
      C.SetOrigin({0, -Top});
      C.SetBrushOrigin({0, -Top});
      C.IntersectClip({0, Top, 44, Bottom});
      PaintLooks(C);
      // Each band lands at the device row of its logical top, the same edge its height was
      // measured from.
      for (int Y = 0; Y < Band.Height(); ++Y)
        for (int X = 0; X < Band.Width(); ++X) Joined.SetPixel(X, Scale.Edge(Top) + Y, Band.GetPixel(X, Y));
    }
    for (int Y = 0; Y < Joined.Height(); ++Y)
      for (int X = 0; X < Joined.Width(); ++X)
        ASSERT_EQ(Joined.GetPixel(X, Y), Whole.Surface.GetPixel(X, Y)) << Named(F) << " at " << X << "," << Y;
  }
}

TEST(BevelAtScale, CheckerAlternatesDevicePixels) {
  for (double F : Factors) {
    TScaledSurface S(F, 10, 10);
    FillChecker(S.Canvas, {1, 1, 9, 9}, clWhite, clBlack);
    const TRect D = S.Scale.Rect({1, 1, 9, 9});
    // At factor 2 the square starts at device (2, 2): that pixel is white and (3, 2) black, so the
    // pattern does not grow with the factor.
    for (int Y = D.Top; Y < D.Bottom; ++Y)
      for (int X = D.Left; X < D.Right; ++X)
        ASSERT_EQ(S.Surface.GetPixel(X, Y), ((X + Y) & 1) ? clBlack : clWhite) << Named(F) << " at " << X << "," << Y;
    // The first column past the exclusive right edge must still be the ground colour.
    EXPECT_EQ(S.Surface.GetPixel(D.Right, D.Top), clFuchsia) << Named(F);
  }
}

TEST(BevelAtScale, EtchedLinesAndNestedFramesAreOneLineWidthWherever) {
  for (double F : Factors)
    for (int Y : {3, 4, 5, 6}) {  // every phase of the rounding
      TScaledSurface S(F, 30, 30);
      DrawEtchedLine(S.Canvas, 2, 20, Y);
      const int T = S.Scale.LineWidth(), Row = S.Scale.Edge(Y), X = S.Scale.Edge(10);
      // At factor 3 and Y = 3 the shadow takes rows 9 to 11 and the highlight 12 to 14; rows 8 and
      // 15 must stay fuchsia, which the two checks after the loop read.
      for (int K = 0; K < 2 * T; ++K)
        EXPECT_EQ(S.Surface.GetPixel(X, Row + K), ColorToRGB(K < T ? clBtnShadow : clBtnHighlight)) << Named(F) << " " << Y;
      EXPECT_EQ(S.Surface.GetPixel(X, Row + 2 * T), clFuchsia) << Named(F) << " " << Y;
      EXPECT_EQ(S.Surface.GetPixel(X, Row - 1), clFuchsia) << Named(F) << " " << Y;
      // Three nested frames from an edge at this phase: three touching lines.
      TScaledSurface N(F, 30, 30);
      const TRect Outer{Y, Y, 28, 28};
      const TColor Colours[] = {clRed, clLime, clBlue};
      // Each frame gets the same outer rectangle and its depth. Shrinking the rectangle by a
      // logical pixel each time would not do: at factor 1.5 the edges 3, 4 and 5 lie at 4.5, 6 and
      // 7.5, so after rounding the lines could not all be one device pixel apart.
      for (int D = 0; D < 3; ++D) DrawFrameAt(N.Canvas, Outer, D, Colours[D], Colours[D]);
      const TRect O = N.Scale.Rect(Outer);
      for (int K = 0; K < 3 * T; ++K) {
        // Read inwards from the left side and from the bottom, so both a near and a far edge are
        // covered; K / T is the depth of the frame expected there.
        EXPECT_EQ(N.Surface.GetPixel(O.Left + K, (O.Top + O.Bottom) / 2), Colours[K / T]) << Named(F) << " " << Y;
        EXPECT_EQ(N.Surface.GetPixel((O.Left + O.Right) / 2, O.Bottom - 1 - K), Colours[K / T]) << Named(F) << " " << Y;
      }
    }
}

}  // namespace
