// Text: faces found by family with the platform's sizes, measuring that matches drawing exactly,
// anti-aliased drawing in the font's colour inside the measured box, fallback for unknown
// families and missing characters, mnemonic captions and word wrapping.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/graphics/MnemonicText.h"
#include "toolkit/graphics/PngWriter.h"
#include "toolkit/graphics/WordWrap.h"

namespace {

// A font set up in one expression (fonts are objects, not values: they cannot be copied).
struct TTestFont : TFont {
  TTestFont(const std::string& Name, int Height, TFontStyles Style = {}, TColor Color = clWindowText) {
    SetName(Name);
    SetHeight(Height);
    SetStyle(Style);
    SetColor(Color);
  }
};

TTestFont MakeFont(const std::string& Name, int Height, TFontStyles Style = {}, TColor Color = clWindowText) {
  return TTestFont(Name, Height, Style, Color);
}

// Where screenshots of text go: SETUP_TEST_OUTPUT if set, else the test temporary folder.
std::string OutputPath(const std::string& Name) {
  const char* Dir = std::getenv("SETUP_TEST_OUTPUT");
  return (std::filesystem::path(Dir && *Dir ? Dir : testing::TempDir()) / Name).string();
}

// The bounding box of every pixel that differs from Background.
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
  return R;
}

TBitmap& White(TBitmap& B) {
  B.Canvas().Brush() = {clWhite, bsSolid};
  B.Canvas().FillRect({0, 0, B.Width(), B.Height()});
  return B;
}

TEST(FontEngine, MsSansSerifAtHeightMinusElevenIsWinesBitmapFaceThirteenHigh) {
  const std::shared_ptr<TFontInstance> Held = TFontEngine::Instance().Resolve(MakeFont("MS Sans Serif", -11));
  TFontInstance& F = *Held;
  EXPECT_EQ(F.FamilyName(), "MS Sans Serif");
  EXPECT_FALSE(F.Scalable());
  EXPECT_EQ(F.Height(), 13);
  EXPECT_EQ(F.Ascent(), 11);
  EXPECT_EQ(F.InternalLeading(), 2);
  // Ten points is the next strike, whose characters are 13 high.
  EXPECT_EQ(TFontEngine::Instance().Resolve("MS Sans Serif", -13, false, false)->Height(), 16);
  EXPECT_EQ(TFontEngine::Instance().Resolve("MS Sans Serif", 16, false, false)->Height(), 16);
}

TEST(FontEngine, SizesFollowThePlatformsHeightRules) {
  struct TCase {
    const char* Family;
    int Height;
    int LineHeight;
  };
  // Tahoma's Windows metrics are 2049 + 423 units of 2048: at 11 pixels to the em, 11 + 2.
  const TCase Cases[] = {
      {"Tahoma", -11, 13}, {"Tahoma", -13, 16}, {"Tahoma", -16, 19}, {"Tahoma", 13, 13}, {"Tahoma", 19, 19},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Family << " " << C.Height);
    const std::shared_ptr<TFontInstance> Held = TFontEngine::Instance().Resolve(C.Family, C.Height, false, false);
    TFontInstance& F = *Held;
    EXPECT_EQ(F.FamilyName(), C.Family);
    EXPECT_TRUE(F.Scalable());
    EXPECT_EQ(F.Height(), C.LineHeight);
  }
  TFont Points;
  Points.SetName("Tahoma");
  Points.SetSize(8);
  EXPECT_EQ(Points.Height(), -11);
}

TEST(FontEngine, UnknownFamiliesFallBackToAUsableSansFace) {
  for (const char* Name : {"No Such Family 4410", "Verdana", ""}) {
    SCOPED_TRACE(Name);
    const std::shared_ptr<TFontInstance> Held = TFontEngine::Instance().Resolve(MakeFont(Name, -11));
    TFontInstance& F = *Held;
    EXPECT_NE(F.FamilyName(), Name);
    EXPECT_FALSE(F.FamilyName().empty());
    EXPECT_GT(F.TextWidth("Setup"), 0);
    EXPECT_GE(F.Height(), 11);
  }
}

const TTestFont ProgramFonts[] = {
    {"MS Sans Serif", -11}, {"MS Sans Serif", -11, {fsBold}}, {"MS Sans Serif", -13},
    {"Tahoma", -11},        {"Tahoma", -11, {fsBold}},        {"Tahoma", -16},
    {"Verdana", -11},       {"Arial", -12, {fsItalic}},
};

TEST(TextExtent, IsPositiveGrowsWithTheTextAndAddsUp) {
  for (const TFont& Font : ProgramFonts) {
    SCOPED_TRACE(Font.Name() + " " + std::to_string(Font.Height()) + (Font.Bold() ? " bold" : ""));
    const TSize Hello = TextExtent(Font, "Hello");
    EXPECT_GT(Hello.cx, 0);
    EXPECT_GT(Hello.cy, 0);
    EXPECT_GT(TextExtent(Font, "Hello, world").cx, Hello.cx);
    EXPECT_GT(TextExtent(Font, "WWW").cx, TextExtent(Font, "iii").cx);
    EXPECT_EQ(TextExtent(Font, "Hello").cx + TextExtent(Font, " world").cx, TextExtent(Font, "Hello world").cx);
    EXPECT_EQ(TextExtent(Font, "").cx, 0);
    EXPECT_EQ(TextExtent(Font, "").cy, Hello.cy);
  }
  EXPECT_GT(TextExtent(MakeFont("Tahoma", -11, {fsBold}), "Bold text").cx, TextExtent(MakeFont("Tahoma", -11), "Bold text").cx);
  EXPECT_GT(TextExtent(MakeFont("MS Sans Serif", -11, {fsBold}), "Bold").cx, TextExtent(MakeFont("MS Sans Serif", -11), "Bold").cx);
}

// A caption too wide for its frame loses whole characters from its end, one at a time, and gets
// "..." instead: never half a UTF-8 character, never more characters than it must.
TEST(TextFittedWithEllipsis, DropsWholeCharactersAsFewAsItMust) {
  const TTestFont Font{"Tahoma", -11};
  struct TCase {
    std::string Text;
    std::string Expected;  // at the width of Expected itself
  };
  const TCase Cases[] = {
      {"Technical Support", "Technical Support"},
      {"Technical Support", "Technical Sup..."},
      {"Technical Support", "T..."},
      {"Caf\xC3\xA9 \xC3\xA9t\xC3\xA9", "Caf\xC3\xA9 \xC3\xA9..."},
      {"Caf\xC3\xA9 \xC3\xA9t\xC3\xA9", "Caf\xC3\xA9..."},
      {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", "\xE2\x82\xAC..."},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Expected);
    EXPECT_EQ(TextFittedWithEllipsis(Font, C.Text, TextExtent(Font, C.Expected).cx), C.Expected);
  }
  EXPECT_EQ(TextFittedWithEllipsis(Font, "Technical Support", 1), "");
}

TEST(TextOut, DrawsInsideItsExtentBoxAndMovesThePen) {
  const char* Samples[] = {"Hello", "jig fly Qyp", "QX-4410 Setup", "W", "(j)", "Größe Ä", "ff fi"};
  for (const TFont& Font : ProgramFonts) {
    for (const char* Text : Samples) {
      SCOPED_TRACE(Font.Name() + " " + std::to_string(Font.Height()) + ": " + Text);
      TBitmap B(200, 40);
      White(B);
      TCanvas& C = B.Canvas();
      C.Font().Assign(Font);
      C.Brush().Style = bsClear;
      C.TextOut(20, 10, Text);
      const TSize S = C.TextExtent(Text);
      const TRect Ink = InkBox(B, clWhite);
      ASSERT_FALSE(Ink.IsEmpty()) << "nothing drawn";
      EXPECT_GE(Ink.Left, 20);
      EXPECT_GE(Ink.Top, 10);
      EXPECT_LE(Ink.Right, 20 + S.cx);
      EXPECT_LE(Ink.Bottom, 10 + S.cy);
      // The ink reaches most of the way across: the extent is not padded.
      EXPECT_GE(Ink.Width(), S.cx - 3);
    }
  }
}

TEST(TextOut, LeavesThePenAtTheEndOfTheText) {
  TBitmap B(100, 20);
  White(B);
  TCanvas& C = B.Canvas();
  C.Font().Assign(MakeFont("Tahoma", -11));
  C.Brush().Style = bsClear;
  C.Pen().Color = clLime;
  C.TextOut(3, 4, "Pen");
  const int End = 3 + C.TextWidth("Pen");
  C.LineTo(End + 4, 4);
  EXPECT_EQ(B.GetPixel(End, 4), clLime);
  EXPECT_EQ(B.GetPixel(End + 3, 4), clLime);
  EXPECT_NE(B.GetPixel(End - 1, 4), clLime);
}

TEST(TextOut, SolidBrushFillsTheCellAndTextRectClips) {
  TBitmap B(100, 30);
  White(B);
  TCanvas& C = B.Canvas();
  C.Font().Assign(MakeFont("Tahoma", -11));
  C.Brush() = {clYellow, bsSolid};
  C.TextOut(5, 5, "Filled");
  const TSize S = C.TextExtent("Filled");
  EXPECT_EQ(InkBox(B, clWhite), Bounds(5, 5, S.cx, S.cy));

  TBitmap R(100, 30);
  White(R);
  R.Canvas().Font().Assign(MakeFont("Tahoma", -16));
  R.Canvas().Brush().Style = bsClear;
  R.Canvas().TextRect({10, 8, 30, 14}, 10, 2, "Clipped text");
  const TRect Ink = InkBox(R, clWhite);
  ASSERT_FALSE(Ink.IsEmpty());
  EXPECT_GE(Ink.Left, 10);
  EXPECT_GE(Ink.Top, 8);
  EXPECT_LE(Ink.Right, 30);
  EXPECT_LE(Ink.Bottom, 14);
}

TEST(TextOut, OutlineFacesAreSmoothedBitmapFacesAreNotAndColourIsTheFonts) {
  auto Colours = [](const TFont& Font) {
    TBitmap B(120, 30);
    White(B);
    B.Canvas().Font().Assign(Font);
    B.Canvas().Brush().Style = bsClear;
    B.Canvas().TextOut(2, 2, "Smooth aegis");
    std::set<TColor> Seen;
    for (int Y = 0; Y < B.Height(); ++Y)
      for (int X = 0; X < B.Width(); ++X) Seen.insert(B.GetPixel(X, Y));
    return Seen;
  };
  const auto Tahoma = Colours(MakeFont("Tahoma", -11, {}, clRed));
  EXPECT_GT(Tahoma.size(), 4u) << "no intermediate shades: not anti-aliased";
  EXPECT_TRUE(Tahoma.count(clRed));
  for (TColor C : Tahoma) {
    // Blends of red over white only: full red, the green and blue falling together.
    EXPECT_EQ(GetRValue(C), 255);
    EXPECT_EQ(GetGValue(C), GetBValue(C));
  }
  const auto Sans = Colours(MakeFont("MS Sans Serif", -11, {}, clWindowText));
  EXPECT_EQ(Sans, (std::set<TColor>{clWhite, clBlack}));
}

// Ink of Text in Font, black on white: the sum over every pixel of how dark it is.
long Ink(const TFont& Font, const std::string& Text) {
  TBitmap B(600, 80);
  White(B);
  B.Canvas().Font().Assign(Font);
  B.Canvas().Brush().Style = bsClear;
  B.Canvas().TextOut(4, 4, Text);
  long Sum = 0;
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) Sum += 255 - GetRValue(B.GetPixel(X, Y));
  return Sum;
}

TEST(TextOut, BoldHasClearlyMoreInkThanRegular) {
  struct TBoldCase {
    const char* Name;
    int Height;
  };
  // Tahoma's bold file in Debian's fonts-wine has bold metrics with regular strokes; DejaVu's
  // bold is truly bold; MS Sans Serif has no bold face at all.
  for (const TBoldCase& C : {TBoldCase{"Tahoma", -24}, TBoldCase{"Tahoma", -13}, TBoldCase{"DejaVu Sans", -13},
                             TBoldCase{"MS Sans Serif", -11}}) {
    const std::string Text = "QX-4410 Settings Program";
    const long Regular = Ink(MakeFont(C.Name, C.Height), Text);
    const long Bold = Ink(MakeFont(C.Name, C.Height, {fsBold}), Text);
    ASSERT_GT(Regular, 0) << C.Name;
    EXPECT_GT(double(Bold) / double(Regular), 1.3) << C.Name << " " << C.Height << ": bold " << Bold << ", regular " << Regular;
    // Not smeared into blots either.
    EXPECT_LT(double(Bold) / double(Regular), 2.2) << C.Name << " " << C.Height;
  }
}

TEST(TextOut, UnderlineRunsUnderTheWholeText) {
  for (const char* Family : {"MS Sans Serif", "Tahoma"}) {
    SCOPED_TRACE(Family);
    TBitmap B(100, 30);
    White(B);
    TCanvas& C = B.Canvas();
    C.Font().Assign(MakeFont(Family, -11, {fsUnderline}));
    C.Brush().Style = bsClear;
    C.TextOut(4, 3, "Under");
    const std::shared_ptr<TFontInstance> Held = TFontEngine::Instance().Resolve(C.Font());
    TFontInstance& F = *Held;
    const int Row = 3 + F.UnderlineTop();
    EXPECT_GT(F.UnderlineTop(), F.Ascent() - 1);
    EXPECT_LT(F.UnderlineTop(), F.Height());
    const int W = C.TextWidth("Under");
    for (int X = 4; X < 4 + W; ++X) EXPECT_EQ(B.GetPixel(X, Row), clBlack) << X;
    EXPECT_EQ(B.GetPixel(3, Row), clWhite);
    EXPECT_EQ(B.GetPixel(4 + W, Row), clWhite);
  }
}

TEST(TextOut, Utf8MissingCharactersAndBadBytes) {
  const TTestFont Sans("MS Sans Serif", -11);
  // U+2192 is not in Wine's MS Sans Serif: it comes from the fallback face and takes room.
  EXPECT_GT(TextExtent(Sans, "a\xE2\x86\x92" "b").cx, TextExtent(Sans, "ab").cx);
  EXPECT_GT(TextExtent(Sans, "\xC3\xA4").cx, 0);
  // Bad bytes measure and draw as replacement characters; control characters take no room.
  EXPECT_GT(TextExtent(Sans, "\xFF\xC3").cx, 0);
  EXPECT_EQ(TextExtent(Sans, "a\tb\r\n").cx, TextExtent(Sans, "ab").cx);
  TBitmap B(50, 20);
  B.Canvas().Font().Assign(Sans);
  B.Canvas().TextOut(0, 0, std::string("\xF0\x9F\x98\x80 \xED\xA0\x80 \xC0\xAF", 12));
}

TEST(MnemonicText, AmpersandsAreResolved) {
  struct TCase {
    const char* Caption;
    const char* Text;
    size_t Start, Length;
    uint32_t Key;
  };
  const TCase Cases[] = {
      {"&File", "File", 0, 1, 'F'},        {"E&xit", "Exit", 1, 1, 'x'},     {"Fish && Chips", "Fish & Chips", 0, 0, 0},
      {"&&&Save", "&Save", 1, 1, 'S'},     {"Trailing&", "Trailing", 0, 0, 0}, {"&One &Two", "One Two", 0, 1, 'O'},
      {"&\xC3\x84nderung", "\xC3\x84nderung", 0, 2, 0xC4}, {"", "", 0, 0, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Caption);
    const TMnemonicCaption M = ParseMnemonic(C.Caption);
    EXPECT_EQ(M.Text, C.Text);
    EXPECT_EQ(M.UnderlineLength, C.Length);
    if (C.Length) {
      EXPECT_EQ(M.UnderlineStart, C.Start);
    }
    EXPECT_EQ(MnemonicKey(C.Caption), C.Key);
    EXPECT_EQ(StripMnemonic(C.Caption), C.Text);
  }
}

TEST(MnemonicText, DrawsTheTextAndUnderlinesOnlyTheMarkedCharacter) {
  TBitmap B(100, 20), Plain(100, 20);
  White(B);
  White(Plain);
  for (TBitmap* T : {&B, &Plain}) {
    T->Canvas().Font().Assign(MakeFont("MS Sans Serif", -11));
    T->Canvas().Brush().Style = bsClear;
  }
  DrawMnemonicText(B.Canvas(), 5, 2, "E&xit", true);
  Plain.Canvas().TextOut(5, 2, "Exit");
  const TFont& Font = B.Canvas().Font();
  EXPECT_EQ(MnemonicTextExtent(Font, "E&xit").cx, TextExtent(Font, "Exit").cx);
  // The difference from the plain text is the underline under the x, and nothing else.
  const std::shared_ptr<TFontInstance> Held = TFontEngine::Instance().Resolve(Font);
  TFontInstance& F = *Held;
  const int X0 = 5 + F.TextWidth("E"), X1 = X0 + F.TextWidth("x");
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 100; ++X) {
      const bool Underline = Y >= 2 + F.UnderlineTop() && Y < 2 + F.UnderlineTop() + F.UnderlineThickness() && X >= X0 && X < X1;
      EXPECT_EQ(B.GetPixel(X, Y), Underline ? clBlack : Plain.GetPixel(X, Y)) << X << "," << Y;
    }
  // Hidden underline: exactly the plain text.
  TBitmap H(100, 20);
  White(H);
  H.Canvas().Font().Assign(Font);
  H.Canvas().Brush().Style = bsClear;
  DrawMnemonicText(H.Canvas(), 5, 2, "E&xit", false);
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 100; ++X) ASSERT_EQ(H.GetPixel(X, Y), Plain.GetPixel(X, Y));
}

TEST(WordWrap, LinesFitTheWidthAndKeepEveryWord) {
  const TTestFont Font("MS Sans Serif", -11);
  const std::string Text =
      "Connect the board to a free USB port of the computer. The green LED lights when the hub has power; "
      "the four ports can then be used.";
  for (int Width : {60, 100, 150, 250, 1000}) {
    SCOPED_TRACE(Width);
    const auto Lines = WrapText(Font, Text, Width);
    std::string Joined;
    for (const auto& L : Lines) {
      EXPECT_LE(TextExtent(Font, L).cx, Width) << L;
      EXPECT_FALSE(L.empty());
      EXPECT_NE(L.front(), ' ');
      EXPECT_NE(L.back(), ' ');
      Joined += (Joined.empty() ? "" : " ") + L;
    }
    EXPECT_EQ(Joined, Text);
    // Greedy: the first word of each line did not fit on the line before.
    for (size_t I = 1; I < Lines.size(); ++I) {
      const std::string First = Lines[I].substr(0, Lines[I].find(' '));
      EXPECT_GT(TextExtent(Font, Lines[I - 1] + " " + First).cx, Width);
    }
  }
}

TEST(WordWrap, LineBreaksLongWordsAndEdgeCases) {
  const TTestFont Font("MS Sans Serif", -11);
  using TLines = std::vector<std::string>;
  EXPECT_EQ(WrapText(Font, "", 100), TLines{});
  EXPECT_EQ(WrapText(Font, "one\r\ntwo\rthree\nfour\n", 1000), (TLines{"one", "two", "three", "four"}));
  EXPECT_EQ(WrapText(Font, "a\n\nb", 1000), (TLines{"a", "", "b"}));
  EXPECT_EQ(WrapText(Font, "  indented", 1000), (TLines{"  indented"}));
  // A word wider than the line: broken between characters, or left whole and sticking out.
  const std::string Long = "Connectivity";
  const int Half = TextExtent(Font, Long).cx / 2;
  const auto Broken = WrapText(Font, "a " + Long, Half);
  ASSERT_GE(Broken.size(), 3u);
  EXPECT_EQ(Broken[0], "a");
  std::string Rejoined;
  for (size_t I = 1; I < Broken.size(); ++I) {
    EXPECT_LE(TextExtent(Font, Broken[I]).cx, Half);
    Rejoined += Broken[I];
  }
  EXPECT_EQ(Rejoined, Long);
  EXPECT_EQ(WrapText(Font, "a " + Long, Half, false), (TLines{"a", Long}));
  // No width at all: still one character a line, and the end is reached.
  EXPECT_EQ(WrapText(Font, "abc", 0), (TLines{"a", "b", "c"}));
  const auto Ranges = WrapTextLines(Font, "ab cd", TextExtent(Font, "ab").cx);
  ASSERT_EQ(Ranges.size(), 2u);
  EXPECT_EQ(Ranges[1].Start, 3u);
  EXPECT_EQ(Ranges[1].Length, 2u);
}

// A sheet of the program's fonts to look at (crispness, smoothing, baselines, underlines),
// written to OutputPath("font-samples.png"). Each sample is drawn in a slot of its own, one under
// the other: all its ink falls inside its slot, in the sample's colour, and nothing else is drawn.
TEST(TextSamples, EachSampleInksOnlyItsOwnSlotInItsColour) {
  TBitmap B(520, 330);
  const TColor Face = ColorToRGB(clBtnFace);
  B.Canvas().Brush() = {clBtnFace, bsSolid};
  B.Canvas().FillRect({0, 0, B.Width(), B.Height()});
  TCanvas& C = B.Canvas();
  struct TSlot {
    TRect Area;
    TColor Ink;  // the colour every inked pixel is a shade of over the face
    std::string What;
  };
  std::vector<TSlot> Slots;
  int Y = 6;
  struct TLine {
    TTestFont Font;
    const char* Text;
  };
  const TLine Lines[] = {
      {MakeFont("MS Sans Serif", -11), "MS Sans Serif 8: The QX-4410 hub has four USB ports."},
      {MakeFont("MS Sans Serif", -11, {fsBold}), "MS Sans Serif 8 bold: Power LED, Port 1-4"},
      {MakeFont("MS Sans Serif", -13), "MS Sans Serif 10: Setup of the board"},
      {MakeFont("MS Sans Serif", -16), "MS Sans Serif 12: Gr\xC3\xB6\xC3\x9F" "e, \xE2\x86\x92 fallback"},
      {MakeFont("Tahoma", -11), "Tahoma 8: Hover a ring to see what it is for."},
      {MakeFont("Tahoma", -11, {fsBold}), "Tahoma 8 bold: Connector J1 (5 V DC in)"},
      {MakeFont("Tahoma", -13), "Tahoma 10: The quick brown fox jumps over the lazy dog"},
      {MakeFont("Tahoma", -16, {fsBold}), "Tahoma 12 bold: Help and support"},
      {MakeFont("Verdana", -11), "Verdana 8 (fallback): Installed cards"},
      {MakeFont("Tahoma", -11, {fsUnderline}, clBlue), "Tahoma 8 underlined, blue: www.example.com"},
      {MakeFont("Tahoma", -11, {}, clGrayText), "Tahoma 8 grey text: disabled"},
  };
  C.Brush().Style = bsClear;
  for (const auto& L : Lines) {
    C.Font().Assign(L.Font);
    C.TextOut(8, Y, L.Text);
    const TSize S = C.TextExtent(L.Text);
    Slots.push_back({Bounds(8, Y, S.cx, S.cy), ColorToRGB(L.Font.Color()), L.Text});
    Y += S.cy + 6;
  }
  C.Font().Assign(MakeFont("MS Sans Serif", -11));
  const char* Mnemonics = "&File   &Help   E&xit   Fish && Chips";
  DrawMnemonicText(C, 8, Y, Mnemonics, true);
  const TSize M = MnemonicTextExtent(C.Font(), Mnemonics);
  Slots.push_back({Bounds(8, Y, M.cx, M.cy), clBlack, Mnemonics});
  Y += 20;
  C.Brush() = {clHighlight, bsSolid};
  C.Font().SetColor(clHighlightText);
  C.TextOut(8, Y, " Selected menu item ");
  const TSize Selected = C.TextExtent(" Selected menu item ");
  const TRect SelectedArea = Bounds(8, Y, Selected.cx, Selected.cy);
  Y += 20;
  C.Brush() = {clWhite, bsSolid};
  C.Font().Assign(MakeFont("Tahoma", -11));
  const TRect Box{8, Y, 208, Y + 60};
  C.FillRect(Box);
  C.Brush().Style = bsClear;
  int LY = Y;
  for (const auto& Line : WrapText(C.Font(), "Word wrapping: the lines of this paragraph are broken to fit a box 200 pixels wide.", 200)) {
    C.TextOut(8, LY, Line);
    EXPECT_LE(C.TextWidth(Line), 200) << Line;
    LY += C.TextHeight(Line);
  }
  EXPECT_LE(LY, Box.Bottom) << "the wrapped paragraph runs out of its box";
  const std::string Path = OutputPath("font-samples.png");
  SavePng(B, Path);
  std::printf("font samples: %s\n", Path.c_str());

  // Whether Pixel is Ink smoothed over Background: equal channels of the ink stay equal, and
  // each channel lies between the background's and the ink's.
  auto ShadeOf = [](TColor Pixel, TColor Ink, TColor Background) {
    const int P[3] = {GetRValue(Pixel), GetGValue(Pixel), GetBValue(Pixel)};
    const int I[3] = {GetRValue(Ink), GetGValue(Ink), GetBValue(Ink)};
    const int G[3] = {GetRValue(Background), GetGValue(Background), GetBValue(Background)};
    for (int K = 0; K < 3; ++K)
      if (P[K] < std::min(I[K], G[K]) || P[K] > std::max(I[K], G[K])) return false;
    return true;
  };
  std::vector<int> Inked(Slots.size(), 0), Stray(Slots.size(), 0);
  int Outside = 0;
  for (int PY = 0; PY < B.Height(); ++PY)
    for (int PX = 0; PX < B.Width(); ++PX) {
      const TColor P = B.GetPixel(PX, PY);
      if (SelectedArea.Contains({PX, PY}) || Box.Contains({PX, PY})) continue;
      if (P == Face) continue;
      bool InSlot = false;
      for (size_t K = 0; K < Slots.size(); ++K)
        if (Slots[K].Area.Contains({PX, PY})) {
          InSlot = true;
          ++Inked[K];
          Stray[K] += !ShadeOf(P, Slots[K].Ink, Face);
        }
      Outside += !InSlot;
    }
  EXPECT_EQ(Outside, 0) << "ink outside every sample's slot";
  for (size_t K = 0; K < Slots.size(); ++K) {
    SCOPED_TRACE(Slots[K].What);
    EXPECT_GT(Inked[K], 20) << "the sample is not drawn";
    EXPECT_EQ(Stray[K], 0) << "ink not in the sample's colour";
  }
  // The selected item is drawn on the highlight, its text in the highlight's text colour.
  EXPECT_EQ(B.GetPixel(SelectedArea.Left, SelectedArea.Top), ColorToRGB(clHighlight));
  int HighlightText = 0;
  for (int PY = SelectedArea.Top; PY < SelectedArea.Bottom; ++PY)
    for (int PX = SelectedArea.Left; PX < SelectedArea.Right; ++PX)
      HighlightText += B.GetPixel(PX, PY) == ColorToRGB(clHighlightText);
  EXPECT_GT(HighlightText, 20);
}

}  // namespace

// The engine keeps a bounded number of sized instances: a stream of sizes lets go of those
// nobody holds, the least recently asked for first, while one a control holds stays the same
// object and keeps working.
TEST(FontEngineCache, KeepsABoundedNumberOfInstancesAndNeverOneInUse) {
  TFontEngine& Engine = TFontEngine::Instance();
  const std::shared_ptr<TFontInstance> Held = Engine.Resolve("Tahoma", -11, false, false);
  const int HeldHeight = Held->Height();
  std::shared_ptr<TFontInstance> Recent;
  for (int Size = 8; Size < 8 + 3 * int(TFontEngine::KeptInstances); ++Size) {
    Recent = Engine.Resolve("DejaVu Sans", -Size, false, false);
    EXPECT_LE(Engine.InstanceCount(), TFontEngine::KeptInstances);
  }
  EXPECT_EQ(Engine.Resolve("Tahoma", -11, false, false), Held) << "an instance in use was let go";
  EXPECT_EQ(Held->Height(), HeldHeight);
  EXPECT_GT(Held->TextWidth("Setup"), 0);
  // The most recent sizes are still kept; the first ones of the stream were let go.
  const TFontInstance* Last = Recent.get();
  Recent.reset();
  EXPECT_EQ(Engine.Resolve("DejaVu Sans", -(7 + 3 * int(TFontEngine::KeptInstances)), false, false).get(), Last);
}

// Faces readied in the background are the very instances text gets afterwards, their characters
// already rendered; a character the face lacks is rendered from the fallback face on the
// preparing thread without waiting for itself. Sizes no other test uses, so that nothing else
// made them first.
TEST(FontEngineCache, FacesReadiedInTheBackgroundAreWhatTextGetsWithTheirCharactersRendered) {
  TFontEngine& Engine = TFontEngine::Instance();
  Engine.PrepareInBackground({{"DejaVu Sans", -37, true, "Hi"}, {"MS Sans Serif", -13, false, "a\xE2\x86\x92"}});
  const std::shared_ptr<TFontInstance> Bold = Engine.Resolve("DejaVu Sans", -37, true, false);
  EXPECT_EQ(Bold->RenderedGlyphCount(), 2u) << "the characters were not rendered beforehand";
  EXPECT_EQ(Engine.Resolve("DejaVu Sans", -37, true, false), Bold);
  const std::shared_ptr<TFontInstance> Bitmap = Engine.Resolve("MS Sans Serif", -13, false, false);
  EXPECT_EQ(Bitmap->RenderedGlyphCount(), 2u);  // "a" and the arrow, from the fallback face
  EXPECT_GT(Bitmap->TextWidth("\xE2\x86\x92"), 0);
  // A second preparation readies more once the first is done (counting the instances waits for
  // the thread; text in the first faces did not).
  EXPECT_GE(Engine.InstanceCount(), 2u);
  Engine.PrepareInBackground({{"DejaVu Sans", -39, false, "xyz"}});
  EXPECT_EQ(Engine.Resolve("DejaVu Sans", -39, false, false)->RenderedGlyphCount(), 3u);
}

// Started before the screen is open, the first faces are readied at their logical size, then,
// once the screen's factor is given, at that factor too: both are what text gets, characters
// rendered. A size no other test uses.
TEST(FontEngineCache, FacesReadiedBeforeTheScreenGetTheirScaledInstanceOnceTheFactorIsGiven) {
  TFontEngine& Engine = TFontEngine::Instance();
  Engine.InstanceCount();  // waits for an earlier test's preparation, which would leave this one alone
  Engine.PrepareBeforeTheScreen({{"DejaVu Sans", -47, false, "Hj"}}, {});
  Engine.GiveScreenFactor(2.0);
  const std::shared_ptr<TFontInstance> Logical = Engine.Resolve("DejaVu Sans", -47, false, false);
  EXPECT_EQ(Logical->RenderedGlyphCount(), 2u) << "the characters were not rendered beforehand";
  EXPECT_EQ(Logical->Scaled(2.0).RenderedGlyphCount(), 2u) << "the instance at the factor was not readied";
  // Given once: a second factor changes nothing.
  Engine.GiveScreenFactor(3.0);
  EXPECT_EQ(Logical->Scaled(2.0).RenderedGlyphCount(), 2u);
}

// Faces readied after the first ones are what text gets too, once the thread is done. Text in a
// first face does not wait for it; a later face that shares its font file with a first one is
// left alone on the thread (the painting thread may be drawing with that file's face) and made
// when it is asked for.
TEST(FontEngineCache, FacesReadiedAfterTheFirstAreWhatTextGetsSaveThoseSharingAFirstFacesFile) {
  TFontEngine& Engine = TFontEngine::Instance();
  // No other test opens DejaVu Serif: its file is new to the engine here.
  Engine.PrepareInBackground({{"DejaVu Sans", -41, false, "ab"}},
                             {{"DejaVu Serif", -43, true, "cd"},   // a file of its own
                              {"DejaVu Sans", -45, false, "ef"}}); // the first face's file
  const std::shared_ptr<TFontInstance> First = Engine.Resolve("DejaVu Sans", -41, false, false);
  EXPECT_EQ(First->RenderedGlyphCount(), 2u);
  EXPECT_GT(First->TextWidth("ab"), 0);
  const std::shared_ptr<TFontInstance> Later = Engine.Resolve("DejaVu Serif", -43, true, false);
  EXPECT_EQ(Later->FamilyName(), "DejaVu Serif");
  EXPECT_EQ(Later->RenderedGlyphCount(), 2u) << "the later face was not readied";
  EXPECT_EQ(Engine.Resolve("DejaVu Serif", -43, true, false), Later);
  const std::shared_ptr<TFontInstance> SameFile = Engine.Resolve("DejaVu Sans", -45, false, false);
  EXPECT_EQ(SameFile->RenderedGlyphCount(), 0u) << "a face sharing the first face's file was made on the thread";
  EXPECT_EQ(SameFile->FamilyName(), First->FamilyName());
  EXPECT_GT(SameFile->TextWidth("ef"), First->TextWidth("ef"));
}
