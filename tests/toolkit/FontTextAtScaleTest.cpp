// Text on a high-density screen: rasterised by FreeType at the scaled size (never a 1x glyph
// enlarged), while what layout sees (widths, line heights) stays the logical measure at every
// factor, and the ink stays inside the device pixels of the text's logical cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/graphics/MnemonicText.h"
#include "toolkit/graphics/PngWriter.h"

namespace {

const double Factors[] = {1.0, 1.25, 1.5, 2.0, 3.0};
const char* const Families[] = {"MS Sans Serif", "Tahoma", "DejaVu Sans"};

std::string Named(const std::string& Family, double F) { return Family + " at factor " + std::to_string(F); }

std::string OutputPath(const std::string& Name) {
  const char* Dir = std::getenv("SETUP_TEST_OUTPUT");
  return (std::filesystem::path(Dir && *Dir ? Dir : testing::TempDir()) / Name).string();
}

TRect InkBox(const TBitmap& B, TColor Background) {
  TRect R{B.Width(), B.Height(), 0, 0};
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X)
      if (B.GetPixel(X, Y) != Background) {
        R.Left = std::min(R.Left, X);
        R.Top = std::min(R.Top, Y);
        R.Right = std::max(R.Right, X + 1);
        R.Bottom = std::max(R.Bottom, Y + 1);
      }
  return R.Left < R.Right ? R : TRect{};
}

// Text drawn at (4, 3) on white at factor F; Cell is its logical cell.
struct TDrawnText {
  TDrawnText(const std::string& Family, int Height, double F, const std::string& Text) : Scale{F} {
    TCanvas Measure;
    Measure.Font().SetName(Family);
    Measure.Font().SetHeight(Height);
    Extent = Measure.TextExtent(Text);
    Cell = Bounds(4, 3, Extent.cx, Extent.cy);
    Surface.SetSize(Scale.Edge(Cell.Right + 4), Scale.Edge(Cell.Bottom + 3));
    TCanvas C(&Surface);
    C.SetScale(Scale);
    C.Brush().Color = clWhite;
    C.FillRect({0, 0, Cell.Right + 4, Cell.Bottom + 3});
    C.Font().SetName(Family);
    C.Font().SetHeight(Height);
    C.Brush().Style = bsClear;
    C.TextOut(Cell.Left, Cell.Top, Text);
    EndPen = C.TextWidth(Text);
  }
  TDeviceScale Scale;
  TSize Extent;
  TRect Cell;
  TBitmap Surface;
  int EndPen = 0;
};

TEST(TextAtScale, LayoutStaysLogicalWhileTheInkGrowsWithTheFactor) {
  for (const char* Family : Families) {
    const TDrawnText One(Family, -11, 1.0, "Hxg Setup");
    const TRect Ink1 = InkBox(One.Surface, clWhite);
    ASSERT_FALSE(Ink1.IsEmpty()) << Family;
    for (double F : Factors) {
      const TDrawnText At(Family, -11, F, "Hxg Setup");
      EXPECT_EQ(At.Extent.cx, One.Extent.cx) << Named(Family, F);
      EXPECT_EQ(At.Extent.cy, One.Extent.cy) << Named(Family, F);
      const TRect Ink = InkBox(At.Surface, clWhite);
      // Inside the device rows of the logical cell; across, the scaled face's last letter may
      // reach a little past the cell's end (it is drawn whole, see below), never further than
      // a logical pixel and a half.
      const TRect Cell = At.Scale.Rect(At.Cell);
      EXPECT_GE(Ink.Top, Cell.Top) << Named(Family, F);
      EXPECT_LE(Ink.Bottom, Cell.Bottom) << Named(Family, F);
      EXPECT_GE(Ink.Left, Cell.Left) << Named(Family, F);
      EXPECT_LE(Ink.Right, Cell.Right + int(1.5 * F)) << Named(Family, F) << ": ink to " << Ink.Right << ", cell to " << Cell.Right;
      // The ink is the factor taller and wider, within what hinting and a stand-in face move.
      EXPECT_NEAR(Ink.Height(), Ink1.Height() * F, 1 + 0.1 * Ink1.Height() * F) << Named(Family, F);
      EXPECT_NEAR(Ink.Width(), Ink1.Width() * F, 2 + 0.06 * Ink1.Width() * F) << Named(Family, F);
    }
  }
}

// A letter at the end of a text is drawn as whole as the same letter followed by more text:
// the scaled face's ink is not cut at the logical cell's end.
TEST(TextAtScale, TheLastLetterIsDrawnWhole) {
  for (const char* Family : Families)
    for (double F : Factors) {
      const TDrawnText Alone(Family, -11, F, "Upstream");
      const TDrawnText Followed(Family, -11, F, "Upstream |");
      ASSERT_LE(Alone.Surface.Width(), Followed.Surface.Width());
      int Differ = 0;
      for (int Y = 0; Y < Alone.Surface.Height(); ++Y)
        for (int X = 0; X < Alone.Surface.Width(); ++X)
          Differ += Alone.Surface.GetPixel(X, Y) != Followed.Surface.GetPixel(X, Y);
      EXPECT_EQ(Differ, 0) << Named(Family, F);
    }
}

// An enlarged 1x glyph is made of F x F blocks of one colour; text rasterised at the size has
// edges that fall inside such blocks.
TEST(TextAtScale, GlyphsAreRasterisedAtTheScaledSizeNotEnlarged) {
  for (const char* Family : Families)
    for (double F : {2.0, 3.0}) {
      const TDrawnText At(Family, -11, F, "Setup Help");
      const int N = int(F);
      int Split = 0;
      for (int Y = 0; Y + N <= At.Surface.Height(); Y += N)
        for (int X = 0; X + N <= At.Surface.Width(); X += N) {
          const TColor First = At.Surface.GetPixel(X, Y);
          bool Same = true;
          for (int J = 0; J < N && Same; ++J)
            for (int I = 0; I < N && Same; ++I) Same = At.Surface.GetPixel(X + I, Y + J) == First;
          Split += !Same;
        }
      EXPECT_GT(Split, 10) << Named(Family, F);
    }
}

TEST(TextAtScale, UnderlineIsOneLineWidthAcrossTheDeviceTextWidth) {
  for (double F : Factors) {
    const TDeviceScale Scale{F};
    TCanvas Measure;
    const int W = Measure.TextWidth("File");
    TBitmap B(Scale.Edge(W + 8), Scale.Edge(20));
    TCanvas C(&B);
    C.SetScale(Scale);
    C.Brush().Color = clWhite;
    C.FillRect({0, 0, W + 8, 20});
    C.Brush().Style = bsClear;
    DrawMnemonicText(C, 2, 2, "&File", true);
    const std::shared_ptr<TFontInstance> Font = TFontEngine::Instance().Resolve(C.Font());
    const int Row = Scale.Edge(2 + Font->UnderlineTop());
    // Under "F" only: from its device start to where the word's layout starts the "i",
    // LineWidth rows thick.
    const int MarkEnd = C.TextBoundaryDeviceX(*Font, 2, "File", 1);
    int Rows = 0;
    for (int Y = Row; Y < B.Height() && B.GetPixel(Scale.Edge(2) + 1, Y) == clBlack; ++Y) ++Rows;
    EXPECT_EQ(Rows, Scale.LineWidth(Font->UnderlineThickness())) << F;
    EXPECT_EQ(B.GetPixel(MarkEnd - 1, Row), clBlack) << F;
    EXPECT_NE(B.GetPixel(MarkEnd + 1, Row), clBlack) << F;
  }
}

TEST(TextAtScale, ScreenshotsOfMenuTextAtEachFactor) {
  for (double F : Factors) {
    const TDrawnText At("MS Sans Serif", -11, F, "File  Options  Settings  Help  &Calibration  Qg");
    const std::string Path = OutputPath("text-at-" + std::to_string(int(F * 100)) + ".png");
    SavePng(At.Surface, Path);
    EXPECT_TRUE(std::filesystem::exists(Path)) << Path;
  }
}

}  // namespace
