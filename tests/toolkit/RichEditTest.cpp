// The rich-text view: the program's help document laid out, coloured, wrapped and scrolled in
// the help window's sizes; the formats of runs, line heights and baselines, tab stops, layout
// kept between paints, the keys it keeps from the form, selecting and copying, and documents or
// sizes that could break it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "WidgetsFixture.h"
#include "toolkit/graphics/PngWriter.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/RichEdit.h"

namespace {

// The help document as the program writes it for the QX-4410.
const std::string HelpRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
    "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;\\red255\\green64\\blue64;}"
    "\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n"
    "{\\b Ostrelo QX-4410 Settings Program}\\par\\par\\fs24\r\n"
    "This program will help you configure the option jumpers and settings associated with this product. You "
    "should have the product in-hand when first using this program.\\par\\par\r\n"
    "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches.\\par\\par\r\n"
    "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on standard and optional "
    "features of the product family.\\par\\par\r\n"
    "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require actually "
    "controlling the hardware device. Run this settings program again once the card is installed. Repeat the "
    "{\\cf1 setup circles} (using the same settings) to configure this program, then perform the {\\cf3 "
    "calibration circles}.\\par\\par\r\n"
    "Mouse over the highlight circles to see configuration or information popups for {\\cf1 setup}, {\\cf2 "
    "features}, and {\\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. You can "
    "have all or as many of these popups onscreen at the same time as you desire.\\par\\par\r\n"
    "}";

constexpr TColor HelpGrey = RGB(221, 221, 221);  // 14540253, the help window's background
// BodyText, Yellow, Blue and Red repeat the colour table in HelpRtf. That table has no leading
// semicolon, so its first entry is index 0: \cf0 is dark grey, \cf1 yellow, \cf2 blue and \cf3
// red. Change both together, or the pixel counts below look for colours the document no longer
// uses.
constexpr TColor BodyText = RGB(64, 64, 64);
constexpr TColor Yellow = RGB(255, 255, 64);
constexpr TColor Blue = RGB(64, 64, 255);
constexpr TColor Red = RGB(255, 64, 64);
constexpr TColor HighlightBlue = RGB(10, 36, 106);

// Characters before any trailing blanks (blanks hang past the end of a line).
int Characters(const std::string& Line) {
  const size_t End = Line.find_last_not_of(' ');
  int N = 0;
  // UTF-8 continuation bytes have 10 as their top two bits and are skipped, so "ab\xc3\xa9" "cd"
  // has six bytes but counts as five characters.
  for (size_t I = 0; End != std::string::npos && I <= End; ++I) N += (uint8_t(Line[I]) & 0xC0) != 0x80;
  return N;
}

// The sizes are compared first, so the loops never read a pixel that B lacks. The comparison is
// exact, without tolerance for smoothing.
bool SamePixels(const TBitmap& A, const TBitmap& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int Y = 0; Y < A.Height(); ++Y)
    for (int X = 0; X < A.Width(); ++X)
      if (A.GetPixel(X, Y) != B.GetPixel(X, Y)) return false;
  return true;
}

// Each test builds its view with MakeRich, acts on it through the base fixture's mouse and key
// helpers, then checks layout figures or the rendered pixels.
class RichEditTest : public WidgetTest {
 protected:
  // A view as the help window sets it up, at (10, 10) on a form of its own.
  TRichEdit* MakeRich(int Width, int Height, const std::string& Rtf = HelpRtf) {
    // The view's 10-pixel offset leaves 10 pixels to its right and 50 below, where tests put
    // buttons. The minimum of 200 by 120 keeps the form usable when a test asks for a view of 0 or
    // 1 pixel.
    Form = MakeForm(std::max(Width + 20, 200), std::max(Height + 60, 120));
    auto* R = Put<TRichEdit>(Form, 10, 10, Width, Height);
    R->SetReadOnly(true);
    R->SetScrollBars(ssVertical);
    // The same number as HelpGrey. Ink searches treat HelpGrey as background, so a different
    // colour here would make the whole field count as ink.
    R->SetColor(14540253);
    R->LoadFromRtf(Rtf);
    Settle();
    return R;
  }

  // Every display line's text, joined: the document's text without paragraph ends and line
  // breaks.
  static std::string LinesJoined(const TRichEdit& R) {
    std::string Text;
    for (int I = 0; I < R.LineCount(); ++I) Text += R.LineText(I);
    return Text;
  }
  // The other side of the comparison with LinesJoined: the text as the document holds it, before
  // layout. When both are equal, wrapping has neither lost, doubled nor reordered a character.
  static std::string RunsJoined(const TRichDocument& D) {
    std::string Text;
    for (const TRichParagraph& P : D.Paragraphs)
      for (const TRichRun& Run : P.Runs)
        for (char C : Run.Text)
          if (C != '\n') Text += C;
    return Text;
  }
  static int FindLine(const TRichEdit& R, const std::string& Start) {
    // rfind from position 0 can match at index 0 alone, which makes it a test for a prefix. The
    // first matching line wins.
    for (int I = 0; I < R.LineCount(); ++I)
      if (R.LineText(I).rfind(Start, 0) == 0) return I;
    ADD_FAILURE() << "no line starts with \"" << Start << "\"";
    return 0;
  }
  // The display line that holds content y.
  static int LineAtY(const TRichEdit& R, int Y) {
    // Bottom is exclusive and lines are stacked downwards, so the first line ending below Y holds
    // it. With lines at 0..20 and 20..35, y 20 belongs to the second. A y past the end gives the
    // last line.
    for (int I = 0; I < R.LineCount(); ++I)
      if (Y < R.LineBounds(I).Bottom) return I;
    return R.LineCount() - 1;
  }
  // The ink of the view's text area in its present picture.
  TRect TextInk(TRichEdit& R, TColor Background) {
    // Limiting the search to TextRect keeps the border and the scroll bar from counting as ink.
    auto Shot = Look(R);
    return InkBox(*Shot, Background, R.TextRect());
  }

  // Points to the form of the latest MakeRich call, so in tests that build several views it no
  // longer belongs to the earlier ones.
  TForm* Form = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The help document in the help window's sizes

struct THelpSize {
  int Width, Height;
};
// GoogleTest finds this by argument lookup and prints the size in failure messages instead of the
// struct's raw bytes.
void PrintTo(const THelpSize& S, std::ostream* Out) { *Out << S.Width << " x " << S.Height; }

class RichEditHelpTest : public RichEditTest, public ::testing::WithParamInterface<THelpSize> {};

TEST_P(RichEditHelpTest, LinesWrapWithinTheWidthAndKeepEveryCharacter) {
  TRichEdit* R = MakeRich(GetParam().Width, GetParam().Height);
  // Six texts, each followed by two \par: the first ends the text, the second makes an empty
  // paragraph. The final \par does not open a thirteenth.
  ASSERT_EQ(R->Document().Paragraphs.size(), 12u);
  EXPECT_GT(R->LineCount(), 24);  // the paragraphs wrap
  const int Width = R->TextRect().Width();
  // The running sum of the line heights. Each line's top must equal it, so tops are measured from
  // the start of the content and do not depend on scrolling.
  int Height = 0;
  for (int I = 0; I < R->LineCount(); ++I) {
    const std::string Line = R->LineText(I);
    EXPECT_LE(R->LineBounds(I).Width(), Width) << Line;
    EXPECT_TRUE(Line.empty() || Line.front() != ' ') << "a wrapped line starts with the blank of its break: " << Line;
    EXPECT_EQ(R->LineBounds(I).Top, Height) << "lines follow each other without gaps";
    Height += R->LineBounds(I).Height();
  }
  EXPECT_EQ(R->ContentHeight(), Height);
  EXPECT_EQ(LinesJoined(*R), RunsJoined(R->Document()));
}

TEST_P(RichEditHelpTest, TitleIsLargerThanTheBodyAndColouredWordsShowInTheirColours) {
  TRichEdit* R = MakeRich(GetParam().Width, GetParam().Height);
  // 16 pt against 12 pt: the lines are as high as their fonts.
  const int Title = R->LineBounds(0).Height();
  const int Body = R->LineBounds(FindLine(*R, "This program")).Height();
  // Multiplied crosswise to stay in integers: the title must be at least 15/12 of the body height,
  // a little under the true 16/12 to allow for rounding. A body line of 20 needs a title of 25.
  EXPECT_GE(Title * 12, Body * 15) << Title << " against " << Body;
  EXPECT_EQ(R->LineBounds(FindLine(*R, "Yellow circles")).Height(), Body);

  // Page through the whole text and look at what shows.
  int Found[5] = {};
  const TColor Colours[5] = {BodyText, Yellow, Blue, Red, HelpGrey};
  const TRect T = R->TextRect();
  // The exit test comes after the counting, so the last page is looked at even when Pos oversteps
  // the maximum. That page may overlap the one before and count pixels twice, which is harmless
  // because the checks below are lower bounds and a rough comparison.
  for (int Pos = 0;; Pos += T.Height()) {
    R->SetScrollPos(Pos);
    auto Shot = Look(*R);
    for (int C = 0; C < 5; ++C) Found[C] += CountPixels(*Shot, Colours[C], T);
    if (Pos >= R->MaxScrollPos()) break;
  }
  EXPECT_GT(Found[0], 1000) << "body text in dark grey";
  EXPECT_GT(Found[1], 50) << "yellow";
  EXPECT_GT(Found[2], 50) << "blue";
  EXPECT_GT(Found[3], 50) << "red";
  EXPECT_GT(Found[4], Found[0]) << "on the light grey background";
}

TEST_P(RichEditHelpTest, ContentIsTallerThanTheViewSoTheBarScrolls) {
  TRichEdit* R = MakeRich(GetParam().Width, GetParam().Height);
  EXPECT_GT(R->ContentHeight(), GetParam().Height);
  // The range is measured against the text area, not the view's full height, because the border
  // takes part of that height.
  EXPECT_EQ(R->MaxScrollPos(), R->ContentHeight() - R->TextRect().Height());
  const TScrollBarPart& Bar = R->VertScrollBar();
  EXPECT_TRUE(Bar.Scrollable());
  EXPECT_FALSE(Bar.ThumbRect().IsEmpty());
  // The bar lies against the inside of the 2-pixel sunken border.
  EXPECT_EQ(Bar.BoundsRect().Right, R->Width() - 2);

  // Kept as the reference picture: the view must differ from it after one notch and match it again
  // once scrolled back to the top.
  auto Top = Look(*R);
  Display->MoveMouse(Middle(R).X, Middle(R).Y);
  Display->Wheel(-1);
  Settle();
  EXPECT_EQ(R->TopLine(), 3);
  EXPECT_EQ(R->ScrollPos(), R->LineBounds(3).Top);
  EXPECT_FALSE(SamePixels(*Top, *Look(*R))) << "the text moved";
  // At the end the last line shows whole at the bottom.
  Display->Wheel(-100);
  Settle();
  EXPECT_EQ(R->ScrollPos(), R->MaxScrollPos());
  // No blank space may show below the last line and no part of it may be cut off.
  EXPECT_EQ(R->LineBounds(R->LineCount() - 1).Bottom - R->ScrollPos(), R->TextRect().Height());
  Display->Wheel(100);
  Settle();
  EXPECT_EQ(R->ScrollPos(), 0);
  EXPECT_TRUE(SamePixels(*Top, *Look(*R)));
}

TEST_P(RichEditHelpTest, KeepsEnterAndEscapeFromTheFormButNotTab) {
  TRichEdit* R = MakeRich(GetParam().Width, GetParam().Height);
  auto* Ok = Put<TButton>(Form, 10, GetParam().Height + 20, 75, 25);
  // The default button answers Enter and the cancel button Escape, each with its own modal result,
  // so a key that slips past the view shows up in the form's ModalResult.
  Ok->SetDefault(true);
  Ok->SetModalResult(mrOk);
  auto* Cancel = Put<TButton>(Form, 100, GetParam().Height + 20, 75, 25);
  Cancel->SetCancel(true);
  Cancel->SetModalResult(mrCancel);
  EXPECT_TRUE(R->TabStop());
  Click(Middle(R));
  ASSERT_TRUE(R->Focused()) << "a click takes the focus";
  Key(VK_RETURN, 0, "\r");
  Key(VK_ESCAPE, 0, "\x1b");
  EXPECT_EQ(Form->ModalResult(), mrNone);
  // Declining Tab leaves it to the form, which moves the focus on. Without this the keyboard could
  // not get out of the view.
  EXPECT_FALSE(R->WantsKey(VK_TAB, 0));
  Key(VK_TAB);
  EXPECT_FALSE(R->Focused());
  // The same Escape now reaches the cancel button, which proves that the earlier one was held back
  // by the view and not lost for another reason.
  Key(VK_ESCAPE, 0, "\x1b");
  EXPECT_EQ(Form->ModalResult(), mrCancel);
}

INSTANTIATE_TEST_SUITE_P(HelpWindow, RichEditHelpTest, ::testing::Values(THelpSize{305, 73}, THelpSize{390, 112}),
                         [](const auto& Info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the form "305x73" is used here and not the spaced one that
                           // PrintTo writes.
                           return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height);
                         });

// ---------------------------------------------------------------------------------------------
// Scrolling

TEST_F(RichEditTest, KeysScrollByLinesPagesAndToTheEnds) {
  TRichEdit* R = MakeRich(305, 73);
  R->SetFocus();
  const int Page = R->TextRect().Height();
  const int L1 = R->LineBounds(1).Top, L2 = R->LineBounds(2).Top;
  // Up from a line cut by the top edge shows that line whole first.
  const int CutLine = R->LineBounds(LineAtY(*R, L1 + 2 * Page)).Top;
  // If a line began exactly at this position, Up would go to the line before it and the expected
  // CutLine step would be wrong. The test stops here in that case.
  ASSERT_LT(CutLine, L1 + 2 * Page);
  struct TStep {
    uint32_t Key;
    uint32_t Shift;
    int ScrollPos;
  };
  // Every step starts where the previous one ended, so the order matters. Two pages down from L1
  // land inside a line, Up then aligns to its top, and Page Up subtracts a page from there. Keys
  // pressed at either end must leave the position unchanged.
  const TStep Steps[] = {
      {VK_DOWN, 0, L1},  {VK_DOWN, 0, L2},        {VK_UP, 0, L1},    {VK_NEXT, 0, L1 + Page},
      {VK_NEXT, 0, L1 + 2 * Page}, {VK_UP, 0, CutLine}, {VK_PRIOR, 0, CutLine - Page},
      {VK_END, 0, R->MaxScrollPos()}, {VK_DOWN, 0, R->MaxScrollPos()}, {VK_HOME, 0, 0},
      {VK_END, ssCtrl, R->MaxScrollPos()}, {VK_HOME, ssCtrl, 0}, {VK_UP, 0, 0}, {VK_PRIOR, 0, 0},
  };
  for (const TStep& S : Steps) {
    Key(S.Key, S.Shift);
    EXPECT_EQ(R->ScrollPos(), S.ScrollPos) << "key " << S.Key;
  }
}

TEST_F(RichEditTest, BarArrowsStepALineAndTheTrackAPage) {
  TRichEdit* R = MakeRich(305, 73);
  const TScrollBarPart& Bar = R->VertScrollBar();
  // Takes a rectangle in the view's coordinates and returns its middle as a point to click.
  auto Centre = [&](const TRect& B) { return At(R, (B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2); };
  Click(Centre(Bar.SecondArrowRect()));
  EXPECT_EQ(R->ScrollPos(), R->LineBounds(1).Top);
  Click(Centre(Bar.SecondArrowRect()));
  EXPECT_EQ(R->ScrollPos(), R->LineBounds(2).Top);
  Click(Centre(Bar.FirstArrowRect()));
  EXPECT_EQ(R->ScrollPos(), R->LineBounds(1).Top);
  const int Before = R->ScrollPos();
  const TRect Track = Bar.TrackRect();
  // The last row of the track lies below the thumb while the view is still near the top, so the
  // click counts as a page down.
  Click(At(R, Track.Left + 8, Track.Bottom - 1));
  EXPECT_EQ(R->ScrollPos(), Before + R->TextRect().Height());
  // The thumb drags the view to its end.
  const TRect Thumb = Bar.ThumbRect();
  // Thumb was read after the page click because the thumb moves with the scroll position. The
  // press lands 2 pixels inside its top edge.
  Press(At(R, Thumb.Left + 8, Thumb.Top + 2));
  // The pointer goes 40 pixels beyond the track, so the scroll position has to stop at its maximum
  // instead of following the pointer.
  Drag(At(R, Thumb.Left + 8, Track.Bottom + 40));
  Release();
  EXPECT_EQ(R->ScrollPos(), R->MaxScrollPos());
}

TEST_F(RichEditTest, BarIsAlwaysShownAndGreyedWhileTheContentFits) {
  TRichEdit* R = MakeRich(305, 73, "{\\rtf1 Short}");
  const TScrollBarPart& Bar = R->VertScrollBar();
  ASSERT_FALSE(Bar.BoundsRect().IsEmpty());
  EXPECT_FALSE(Bar.Scrollable());
  EXPECT_TRUE(Bar.ThumbRect().IsEmpty());
  const TRect A = Bar.SecondArrowRect();
  // The arrow, the Down key and the wheel are each tried before the single check: none of them may
  // move content that already fits.
  Click(At(R, A.Left + 8, A.Top + 8));
  R->SetFocus();
  Key(VK_DOWN);
  Display->Wheel(-1);
  Settle();
  EXPECT_EQ(R->ScrollPos(), 0);
  // The arrow is embossed grey rather than black.
  auto Shot = Look(*R);
  EXPECT_EQ(CountPixels(*Shot, Black, A), 0);
  // The inset of 2 pixels leaves out the button's own edge, which could contain the shadow colour
  // without any arrow being drawn.
  EXPECT_GT(CountPixels(*Shot, Shadow, {A.Left + 2, A.Top + 2, A.Right - 2, A.Bottom - 2}), 0);
}

TEST_F(RichEditTest, WithoutWordWrapLinesRunOnAndTheHorizontalBarScrolls) {
  TRichEdit* R = MakeRich(305, 73);
  R->SetScrollBars(ssBoth);
  R->SetWordWrap(false);
  Settle();
  // One line for each paragraph. This holds because the help document has no \line breaks inside
  // its paragraphs.
  EXPECT_EQ(R->LineCount(), (int)R->Document().Paragraphs.size());
  const TScrollBarPart& Bar = R->HorzScrollBar();
  ASSERT_TRUE(Bar.Scrollable());
  EXPECT_EQ(Bar.BoundsRect().Right, R->VertScrollBar().BoundsRect().Left);
  R->SetFocus();
  Key(VK_RIGHT);
  EXPECT_EQ(R->LeftOffset(), 8);
  Key(VK_HOME);
  EXPECT_EQ(R->LeftOffset(), 0);
  R->SetWordWrap(true);
  // Bar refers to the view's own part, so it shows the new state. There is no Settle before these
  // checks: asking must already give the layout for the new wrap setting.
  EXPECT_FALSE(Bar.Scrollable());
  EXPECT_GT(R->LineCount(), (int)R->Document().Paragraphs.size());
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(RichEditTest, EachRunShowsInItsOwnFormat) {
  // The same word plain and formatted, measured by its ink on a white background.
  struct TInk {
    TRect Box;
    double Lean = 0;  // how far the ink's upper third lies right of its lower third
    int Dark = 0;
    int Red = 0;
  };
  // The blank after \cf0 ends that control word and is not text, so each word starts at the left
  // margin. Entry 0 is black, entry 1 a red of 200.
  const std::string Head = "{\\rtf1{\\fonttbl{\\f0 Verdana;}}{\\colortbl\\red0\\green0\\blue0;\\red200\\green0\\blue0;}\\f0\\cf0 ";
  auto InkOf = [&](const std::string& Word) {
    TRichEdit* R = MakeRich(300, 100, Head + Word + "}");
    R->SetColor(clWhite);
    auto Shot = Look(*R);
    const TRect T = R->TextRect();
    TInk Ink;
    Ink.Box = InkBox(*Shot, White, T);
    // The mean column of the ink between two rows, each pixel weighted by its darkness. Weights of
    // 255 at x 10 and 85 at x 14 give 3740 / 340 = 11. Rows without ink give 0 instead of a
    // division by zero.
    auto Centre = [&](int Top, int Bottom) {
      double Sum = 0, Weight = 0;
      for (int Y = Top; Y < Bottom; ++Y)
        for (int X = T.Left; X < T.Right; ++X) {
          // Green is 0 in both black and the test's red, so either colour at full cover weighs
          // 255, while the white background weighs nothing.
          const double W = 255 - GetGValue(Shot->GetPixel(X, Y));
          Sum += W * X;
          Weight += W;
        }
      return Weight > 0 ? Sum / Weight : 0;
    };
    const int Third = Ink.Box.Height() / 3;
    // Upright letters give a value near that of the plain word. Slanted ones push the upper third
    // to the right: centres of 42.5 above and 40 below give 2.5.
    Ink.Lean = Centre(Ink.Box.Top, Ink.Box.Top + Third) - Centre(Ink.Box.Bottom - Third, Ink.Box.Bottom);
    // Smoothed text has few pixels of the full colour: count those mostly covered.
    for (int Y = T.Top; Y < T.Bottom; ++Y)
      for (int X = T.Left; X < T.Right; ++X) {
        const TColor C = Shot->GetPixel(X, Y);
        // The red text never counts as dark: its red channel is 200 at full cover and rises
        // towards 255 where it blends with white, so it stays above 128.
        Ink.Dark += GetRValue(C) < 128 && GetGValue(C) < 128 && GetBValue(C) < 128;
        Ink.Red += GetRValue(C) > 150 && GetGValue(C) < 128 && GetBValue(C) < 128;
      }
    return Ink;
  };
  // A word without descenders, so that an underline shows below it.
  const TInk Plain = InkOf("Address");
  // The cases below are judged relative to this word, so without enough ink in it their ratios
  // would mean nothing.
  ASSERT_GT(Plain.Dark, 100);
  struct TCase {
    const char* Name;
    const char* Word;
    std::function<void(const TInk&)> Check;
  } Cases[] = {
      {"bold", "{\\b Address}", [&](const TInk& Ink) {
         EXPECT_GT(Ink.Box.Width(), Plain.Box.Width());
         EXPECT_GT(Ink.Dark, Plain.Dark * 3 / 2);
       }},
      {"italic", "{\\i Address}", [&](const TInk& Ink) {
         EXPECT_EQ(Ink.Box.Bottom, Plain.Box.Bottom);
         EXPECT_GT(Ink.Lean, Plain.Lean + 1) << "the letters lean to the right";
       }},
      {"underline", "{\\ul Address}", [&](const TInk& Ink) {
         EXPECT_GT(Ink.Box.Bottom, Plain.Box.Bottom);
         // An underline adds at least one row of dark pixels about as wide as the word. The 2
         // allows for its ends.
         EXPECT_GE(Ink.Dark, Plain.Dark + Plain.Box.Width() - 2);
       }},
      {"size", "{\\fs48 Address}", [&](const TInk& Ink) {
         // \fs counts half points, so \fs48 is 24 pt against RTF's default of 12 pt. Double size
         // is checked as 1.8 times to allow for rounding: a plain height of 10 needs at least 18.
         EXPECT_GE(Ink.Box.Height() * 10, Plain.Box.Height() * 18);
         EXPECT_GE(Ink.Box.Width() * 10, Plain.Box.Width() * 18);
       }},
      {"colour", "{\\cf1 Address}", [&](const TInk& Ink) {
         // Colour must not affect the layout, so the ink has to cover exactly the same box.
         EXPECT_EQ(Ink.Box, Plain.Box);
         EXPECT_EQ(Ink.Dark, 0);
         EXPECT_GT(Ink.Red, Plain.Dark / 2);
       }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    C.Check(InkOf(C.Word));
  }
}

// Documents in a scalable face, where every size is its own.
std::string InVerdana(const std::string& Body) { return "{\\rtf1{\\fonttbl{\\f0 Verdana;}}\\f0" + Body + "}"; }

TEST_F(RichEditTest, ALineIsAsHighAsItsTallestFontAndRunsShareTheBaseline) {
  TRichEdit* Big = MakeRich(300, 120, InVerdana("\\fs60 HH"));
  // Heights of lines set in one size each, taken as the measure for the mixed line below.
  const int BigHeight = Big->LineBounds(0).Height();
  TRichEdit* Small = MakeRich(300, 120, InVerdana("\\fs20 mm"));
  const int SmallHeight = Small->LineBounds(0).Height();
  ASSERT_GT(BigHeight, SmallHeight * 2);

  // The group's closing brace restores \fs20, so the second "mm" and the next paragraph are small
  // again. The first line therefore mixes three runs and the second has one size.
  TRichEdit* R = MakeRich(300, 120, InVerdana("\\fs20 mm{\\fs60 HH}mm\\par mm"));
  ASSERT_EQ(R->LineCount(), 2);
  EXPECT_EQ(R->LineBounds(0).Height(), BigHeight);
  EXPECT_EQ(R->LineBounds(1).Height(), SmallHeight);
  // Letters without descenders all end on the baseline.
  auto Shot = Look(*R);
  const TRect T = R->TextRect();
  const TRect Line{T.Left, T.Top, T.Right, T.Top + BigHeight};
  const TRect All = InkBox(*Shot, HelpGrey, Line);
  // The first 4 columns belong to the first small m, so this box shows where the small letters
  // begin and end without the large ones beside them.
  const TRect FirstSmall = InkBox(*Shot, HelpGrey, {T.Left, T.Top, T.Left + 4, T.Top + BigHeight});
  ASSERT_FALSE(FirstSmall.IsEmpty());
  EXPECT_EQ(FirstSmall.Bottom, All.Bottom);
  EXPECT_GT(FirstSmall.Top, All.Top + 15) << "the large letters rise above the small ones";
}

TEST_F(RichEditTest, AnEmptyParagraphIsAsHighAsItsMark) {
  TRichEdit* Tall = MakeRich(300, 120, InVerdana("\\fs60 a"));
  const int TallHeight = Tall->LineBounds(0).Height();
  // Five paragraphs: a, an empty one whose mark is set at \fs60, b, an empty one at \fs20, and c.
  // With no letters in it, an empty line can take its height from the mark alone.
  TRichEdit* R = MakeRich(300, 120, InVerdana("\\fs20 a\\par\\fs60\\par\\fs20 b\\par\\par c"));
  ASSERT_EQ(R->LineCount(), 5);
  EXPECT_EQ(R->LineBounds(1).Height(), TallHeight);
  EXPECT_EQ(R->LineBounds(3).Height(), R->LineBounds(0).Height());
  EXPECT_LT(R->LineBounds(0).Height(), TallHeight);
}

TEST_F(RichEditTest, TabsGoToStopsEveryHalfInch) {
  struct TCase {
    const char* Body;
    // Distance in pixels from the left of the text; half an inch is 48 pixels at 96 per inch. A
    // tab goes to the next stop after the text before it: one a stays short of 48, but six pass
    // it, so the b lands at 96.
    int Stop;
  } Cases[] = {
      {"\\tab b", 48}, {"a\\tab b", 48}, {"\\tab\\tab b", 96}, {"aaaaaa\\tab b", 96}, {"{\\b a}\\tab b", 48},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Body);
    TRichEdit* R = MakeRich(300, 60, std::string("{\\rtf1{\\fonttbl{\\f0 Verdana;}}\\f0 ") + C.Body + "}");
    const TRect T = R->TextRect();
    auto Shot = Look(*R);
    // The b is the last ink on the line.
    const TRect Ink = InkBox(*Shot, HelpGrey, {T.Left + C.Stop - 8, T.Top, T.Right, T.Bottom});
    ASSERT_FALSE(Ink.IsEmpty());
    // The search began 8 pixels before the stop, so a letter placed too early would be seen and
    // fail here. The 2 pixels allowed after the stop cover the blank space at the letter's left
    // side.
    EXPECT_GE(Ink.Left, T.Left + C.Stop);
    EXPECT_LE(Ink.Left, T.Left + C.Stop + 2);
    EXPECT_LT(Ink.Right, T.Left + C.Stop + 16);
  }
}

TEST_F(RichEditTest, AWordWiderThanTheViewBreaksBetweenCharacters) {
  const std::string Word(120, 'W');
  TRichEdit* R = MakeRich(200, 80, "{\\rtf1 Short " + Word + " end}");
  // The blank stays at the end of the line it breaks, so "end" is the sole text to follow the long
  // word in the joined lines.
  EXPECT_EQ(R->LineText(0), "Short ") << "the long word starts a line of its own";
  std::string Joined;
  for (int I = 1; I < R->LineCount(); ++I) {
    EXPECT_LE(R->LineBounds(I).Width(), R->TextRect().Width());
    Joined += R->LineText(I);
  }
  EXPECT_EQ(Joined, Word + " end");
  EXPECT_GT(R->LineCount(), 4);
}

TEST_F(RichEditTest, LayoutIsKeptBetweenPaintsAndRedoneForANewWidth) {
  TRichEdit* R = MakeRich(305, 73);
  const int Layouts = R->LayoutCount();
  const int Lines = R->LineCount();
  for (int I = 0; I < 5; ++I) {
    R->Invalidate();
    // Scrolls to 0, 40, 80, 120 and 160, with a repaint each time; none of this may lay the text
    // out again.
    R->SetScrollPos(I * 40);
    Settle();
  }
  R->SetHeight(150);  // a new height only changes how far it scrolls
  Settle();
  EXPECT_EQ(R->LayoutCount(), Layouts);
  EXPECT_EQ(R->MaxScrollPos(), R->ContentHeight() - R->TextRect().Height());
  R->SetWidth(390);
  Settle();
  // Exactly one more layout for the new width, however many paints and queries come after the
  // change.
  EXPECT_EQ(R->LayoutCount(), Layouts + 1);
  EXPECT_LT(R->LineCount(), Lines);
  R->SetWidth(305);
  EXPECT_EQ(R->LineCount(), Lines);
  // The view's font matters to runs without a font of their own.
  TRichEdit* Plain = MakeRich(305, 73, "{\\rtf1 Short}");
  const int Before = Plain->LineBounds(0).Width();
  // This document has no font table, so its run takes the view's font. Changing that font must
  // discard the kept layout, or the old width would be returned.
  Plain->Font().SetName("DejaVu Sans Mono");
  EXPECT_NE(Plain->LineBounds(0).Width(), Before);
}

TEST_F(RichEditTest, AnchoredViewReflowsWhenItsFormGrows) {
  TRichEdit* R = MakeRich(305, 73);
  R->SetAnchors({akLeft, akTop, akRight, akBottom});
  const int Lines = R->LineCount();
  Form->SetClientSize(Form->ClientWidth() + 100, Form->ClientHeight() + 50);
  Settle();
  EXPECT_EQ(R->Width(), 405);
  EXPECT_LT(R->LineCount(), Lines);
  for (int I = 0; I < R->LineCount(); ++I) EXPECT_LE(R->LineBounds(I).Width(), R->TextRect().Width());
}

// ---------------------------------------------------------------------------------------------
// Selection

TEST_F(RichEditTest, DraggingSelectsAndCtrlCCopiesPlainText) {
  TRichEdit* R = MakeRich(305, 73);
  // Gives the form a second control, so that SelectNext at the end of the test has somewhere to
  // move the focus.
  Put<TButton>(Form, 10, 90, 75, 25);
  const int Line = FindLine(*R, "This program");
  R->SetTopLine(Line);
  Settle();
  const TRect T = R->TextRect();
  // Starts at the left edge of the first line, 5 pixels down. The drag ends at the right edge one
  // line lower, so the selection covers two whole lines.
  Press(At(R, T.Left, T.Top + 5));
  EXPECT_TRUE(R->Focused());
  Drag(At(R, T.Right - 1, T.Top + R->LineBounds(Line).Height() + 5));
  Release();
  Key('C', ssCtrl);
  // Both lines come from wrapping one paragraph, so the copy has no line break between them.
  EXPECT_EQ(Display->Clipboard(), R->LineText(Line) + R->LineText(Line + 1));
  // The selection shows in the highlight colours while the view has the focus.
  EXPECT_GT(CountPixels(*Look(*R), HighlightBlue, T), 500);
  EXPECT_GT(CountPixels(*Look(*R), White, T), 50);

  Key('A', ssCtrl);
  Key('C', ssCtrl);
  EXPECT_EQ(Display->Clipboard(), R->PlainText());
  // The title's paragraph end and the empty paragraph after it each copy as CR LF, hence two in a
  // row. rfind at 0 tests for the beginning of the text.
  EXPECT_EQ(R->PlainText().rfind("Ostrelo QX-4410 Settings Program\r\n\r\nThis program will help", 0), 0u);
  // The last 9 characters: seven for "desire." and two for CR LF. The final \par is copied too.
  EXPECT_EQ(R->PlainText().substr(R->PlainText().size() - 9), "desire.\r\n");

  Form->SelectNext(true);  // the focus leaves: the selection hides
  Settle();
  EXPECT_EQ(CountPixels(*Look(*R), HighlightBlue, T), 0);
}

TEST_F(RichEditTest, AFinishedSelectionBecomesThePrimarySelection) {
  TRichEdit* R = MakeRich(305, 73);
  const int Line = FindLine(*R, "This program");
  R->SetTopLine(Line);
  Settle();
  const TRect T = R->TextRect();
  // A drag over two lines offers nothing until the button is up.
  Press(At(R, T.Left, T.Top + 5));
  Drag(At(R, T.Left + 40, T.Top + 5));
  Drag(At(R, T.Right - 1, T.Top + R->LineBounds(Line).Height() + 5));
  EXPECT_EQ(Display->PrimarySelection(), "") << "offered during the drag";
  Release();
  EXPECT_EQ(Display->PrimarySelection(), R->LineText(Line) + R->LineText(Line + 1));
  EXPECT_EQ(Display->Clipboard(), "") << "selecting is not copying";

  // The view has no caret: Shift with an arrow scrolls and leaves the selection; Ctrl+A offers
  // everything.
  Key(VK_DOWN, ssShift);
  // The primary selection must still hold the two dragged lines: the scroll has neither extended
  // the selection nor offered it anew.
  EXPECT_EQ(Display->PrimarySelection(), R->LineText(Line) + R->LineText(Line + 1));
  Key('A', ssCtrl);
  EXPECT_EQ(Display->PrimarySelection(), R->PlainText());

  // A click empties the selection and leaves the primary selection as it was.
  Click(At(R, T.Left, T.Top + 5));
  ASSERT_FALSE(R->HasSelection());
  EXPECT_EQ(Display->PrimarySelection(), R->PlainText());
}

TEST_F(RichEditTest, LineBreaksInsideAParagraphCopyAsCrLf) {
  TRichEdit* R = MakeRich(305, 73, "{\\rtf1 one\\line two\\par three}");
  EXPECT_EQ(R->LineCount(), 3);
  EXPECT_EQ(R->LineText(0), "one");
  R->SelectAll();
  EXPECT_EQ(R->SelText(), "one\r\ntwo\r\nthree");
  // A position is a paragraph and an offset in its text, not a display line. {0, 1} lies after the
  // o of "one" and {1, 3} after "thr", so the range crosses both the line break and the paragraph
  // end.
  R->SetSelection({0, 1}, {1, 3});
  EXPECT_EQ(R->SelText(), "ne\r\ntwo\r\nthr");
}

TEST_F(RichEditTest, LoadingANewDocumentStartsAtTheTopWithoutSelection) {
  TRichEdit* R = MakeRich(305, 73);
  // The view is scrolled and selected first, so that a load which failed to reset either would be
  // noticed.
  R->SetScrollPos(200);
  R->SelectAll();
  R->LoadFromRtf("{\\rtf1 Another text}");
  EXPECT_EQ(R->ScrollPos(), 0);
  EXPECT_FALSE(R->HasSelection());
  EXPECT_EQ(R->PlainText(), "Another text");
}

// ---------------------------------------------------------------------------------------------
// Robustness

TEST_F(RichEditTest, DocumentsAndSizesThatCouldBreakItStillPaint) {
  struct TCase {
    const char* Name;
    std::string Rtf;
    int Width, Height;
  } Cases[] = {
      {"empty text", "", 305, 73},
      {"empty document", "{\\rtf1 }", 305, 73},
      {"largest font", "{\\rtf1\\fs99999 Wg\\par x}", 305, 73},
      {"long word", "{\\rtf1 " + std::string(3000, 'x') + "}", 305, 73},
      {"zero size", HelpRtf, 0, 0},
      {"one pixel", HelpRtf, 1, 1},
      {"narrower than the bar", HelpRtf, 12, 200},
      {"malformed bytes", "{\\rtf1 \\u-5 \\'ff\\'c3 \xc3\x28 \xf4\x90\x80\x80 \\fs0\\f99\\cf99 a\\tab\\tab\\line}", 305, 73},
      {"plain text", "Just\r\nplain\ttext", 305, 73},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TRichEdit* R = MakeRich(C.Width, C.Height, C.Rtf);
    auto Shot = Look(*R);
    // Stops the test if the picture does not have the requested width, even for a view 0 or 1
    // pixel wide.
    ASSERT_EQ(Shot->Width(), C.Width);
    EXPECT_EQ(LinesJoined(*R), RunsJoined(R->Document()));
    int Height = 0;
    for (int I = 0; I < R->LineCount(); ++I) {
      Height += R->LineBounds(I).Height();
      // However narrow the view, a line holds no more than fits, or a single character.
      EXPECT_TRUE(R->LineBounds(I).Width() <= std::max(1, R->TextRect().Width()) || Characters(R->LineText(I)) == 1)
          << R->LineText(I);
    }
    EXPECT_EQ(R->ContentHeight(), Height);
    R->SetFocus();
    // The keys run to both ends and beyond, where a view with no room for text is most likely to
    // compute a position out of range.
    for (uint32_t K : {VK_END, VK_DOWN, VK_NEXT, VK_HOME, VK_UP}) Key(K);
    EXPECT_GE(R->ScrollPos(), 0);
    EXPECT_LE(R->ScrollPos(), R->MaxScrollPos());
    // Painted once more, because the keys may have left the view at another scroll position than
    // in the first picture.
    Look(*R);
  }
}

TEST_F(RichEditTest, RunsWithMalformedTextAreDecodedOnTheirOwn) {
  // A run that ends inside a character must not swallow the start of the next run.
  TRichDocument D;
  TRichParagraph P;
  TRichRun A, B;
  A.Text = "ab\xc3";
  // The literal is split because a hex escape takes every hex digit that follows: joined up, c and
  // d would become part of the number.
  B.Text = "\xa9" "cd";
  B.Bold = true;
  P.Runs = {A, B};
  D.Paragraphs = {P};
  TRichEdit* R = MakeRich(305, 73, "");
  // The document is set directly, past the RTF reader, so the runs reach the view with exactly
  // these bytes.
  R->SetDocument(D);
  Settle();
  // The joined bytes would read as a single é, but each run is laid out alone. The text must still
  // come back byte for byte, with nothing replaced or dropped.
  EXPECT_EQ(R->LineText(0), "ab\xc3\xa9" "cd");
  R->SelectAll();
  EXPECT_EQ(R->SelText(), "ab\xc3\xa9" "cd");
  EXPECT_FALSE(TextInk(*R, HelpGrey).IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The picture

TEST_F(RichEditTest, LooksLikeTheHelpWindowsText) {
  TRichEdit* Small = MakeRich(305, 73);
  auto Shot = Look(*Small);
  // The sunken edit border, the light grey field, the bar's top arrow.
  EXPECT_EQ(Shot->GetPixel(0, 0), Shadow);
  EXPECT_EQ(Shot->GetPixel(1, 1), DarkShadow);
  EXPECT_EQ(Shot->GetPixel(Shot->Width() - 1, Shot->Height() - 1), White);
  EXPECT_EQ(Shot->GetPixel(2, 2), HelpGrey);
  EXPECT_EQ(Shot->GetPixel(Small->VertScrollBar().BoundsRect().Left + 1, 3), White);
  // The title's ink starts right at the inner margin.
  const TRect Ink = InkBox(*Shot, HelpGrey, Small->TextRect());
  EXPECT_LE(Ink.Left, Small->TextRect().Left + 2);
  EXPECT_LE(Ink.Top, Small->TextRect().Top + 5);
  SavePng(*Shot, OutputPath("help-text.png"));

  // The larger window on a larger screen, scrolled to where the coloured words begin.
  TRichEdit* Large = MakeRich(390, 112);
  // Relies on the wrap at this width putting "in-hand" at the start of a line. If the font or the
  // width changes that, FindLine reports a failure and the view stays at the title.
  Large->SetTopLine(FindLine(*Large, "in-hand"));
  auto LargeShot = Look(*Large);
  for (TColor C : {BodyText, Yellow, Blue}) EXPECT_GT(CountPixels(*LargeShot, C, Large->TextRect()), 50);
  SavePng(*LargeShot, OutputPath("help-text-large.png"));
  // Writes into the documentation folder only when the variable is exactly "1", so an ordinary
  // test run leaves that folder unchanged.
  if (const char* Write = std::getenv("SETUP_WRITE_DOCS"); Write && std::string(Write) == "1") {
    const std::filesystem::path Docs = std::filesystem::path(SETUP_TEST_DATA) / ".." / ".." / "docs";
    std::filesystem::create_directories(Docs);
    SavePng(*LargeShot, (Docs / "help-text.png").string());
  }
}

}  // namespace

// The help text's view clicked into shows a caret there, one pixel wide and a line high, and
// none while another program has the keyboard.
TEST_F(RichEditTest, AFocusedViewShowsACaretWhereItWasClicked) {
  TRichEdit* R = MakeRich(300, 150);
  // In the form's client coordinates, 60 pixels right and 12 down inside the view. The checks at
  // the end compare the caret with these two numbers.
  const TPoint At = {R->Left() + 60, R->Top() + 12};
  Click(Form->ClientToScreen(At));
  Settle();
  ASSERT_TRUE(R->Focused());
  const auto Active = Look(*R);
  // A click leaves no selection, so the caret is what should differ between the two pictures.
  // Comparing them finds it without knowing its colour.
  Display->OtherProgramActivates();
  Settle();
  const auto Inactive = Look(*R);
  TRect Box;
  int Count = 0;
  // Box grows to enclose every differing pixel. Count is 0 at the first one, which sets Box
  // outright instead of joining it to the empty default rectangle.
  for (int Y = 0; Y < Active->Height(); ++Y)
    for (int X = 0; X < Active->Width(); ++X)
      if (Active->GetPixel(X, Y) != Inactive->GetPixel(X, Y)) Box = Count++ ? Box.Union(Bounds(X, Y, 1, 1)) : Bounds(X, Y, 1, 1);
  EXPECT_EQ(Box.Width(), 1) << "a caret is one pixel wide";
  EXPECT_GE(Box.Height(), 10);
  // With a width of 1, as many differing pixels as rows means an unbroken line, and that nothing
  // else in the view changed.
  EXPECT_EQ(Count, Box.Height());
  // The caret goes to a boundary between characters, so it may stand a few pixels to either side
  // of the click.
  EXPECT_NEAR(Box.Left, 60, 10) << "the caret is not where the click was";
  // Together with the next check: the clicked row, 12, must lie within the caret's height, which
  // puts it on the clicked line.
  EXPECT_LE(Box.Top, 12);
  EXPECT_GT(Box.Bottom, 12);
}
