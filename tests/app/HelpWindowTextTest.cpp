// The help window of the real program as a person reads it: its text in the colours, weights
// and sizes the document gives each span, and the coloured headings drawn in their colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../toolkit/HeadlessFixture.h"
#include "app/MainForm.h"
#include "assistant/HelpForm.h"
#include "assistant/SetupSupporter.h"
#include "tests/support/ScreenShot.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/widgets/RichEdit.h"

namespace {

// The document's colour table.
constexpr TColor Body = RGB(64, 64, 64);
constexpr TColor Yellow = RGB(255, 255, 64);
constexpr TColor Blue = RGB(64, 64, 255);
constexpr TColor Red = RGB(255, 64, 64);
constexpr int Title = 32, Text = 24;  // half-points: 16 and 12 points

struct TSpan {
  std::string Text;
  TColor Color;
  bool Bold;
  int HalfPoints;
};
using TParagraph = std::vector<TSpan>;

// The paragraphs that hold text, as the program's settings (Ostrelo, QX-4410, no series, no
// multi-port note, no card list) make them.
const std::vector<TParagraph> Expected = {
    {{"Ostrelo QX-4410 Settings Program", Body, true, Title}},
    {{"This program will help you configure the option jumpers and settings associated with this product. You should "
      "have the product in-hand when first using this program.",
      Body, false, Text}},
    {{"Yellow circles", Yellow, true, Text}, {" provide information on configuring jumpers and switches.", Body, false, Text}},
    {{"Blue circles", Blue, true, Text},
     {" are informational only. They provide information on standard and optional features of the product family.", Body,
      false, Text}},
    {{"Red circles", Red, true, Text},
     {" handle calibration and types of configuration that require actually controlling the hardware device. Run this "
      "settings program again once the card is installed. Repeat the ",
      Body, false, Text},
     {"setup circles", Yellow, false, Text},
     {" (using the same settings) to configure this program, then perform the ", Body, false, Text},
     {"calibration circles", Red, false, Text},
     {".", Body, false, Text}},
    {{"Mouse over the highlight circles to see configuration or information popups for ", Body, false, Text},
     {"setup", Yellow, false, Text},
     {", ", Body, false, Text},
     {"features", Blue, false, Text},
     {", and ", Body, false, Text},
     {"calibration", Red, false, Text},
     {". Click a highlight circle to make its popup remain on-screen. You can have all or as many of these popups "
      "onscreen at the same time as you desire.",
      Body, false, Text}},
};

std::string Describe(const TSpan& S) {
  char Colour[16];
  std::snprintf(Colour, sizeof Colour, "%06X", unsigned(S.Color) & 0xFFFFFF);
  return "\"" + S.Text + "\" colour $" + Colour + (S.Bold ? " bold" : "") + " size " + std::to_string(S.HalfPoints);
}

class HelpWindowTextTest : public HeadlessTest {
 protected:
  HelpWindowTextTest() : HeadlessTest(1280, 800) {}
  void SetUp() override {
    RegisterProgramClasses(Registry);
    Main = App->CreateForm<TMainForm>(Registry);
    Main->Show();  // what Run does first
    Settle();
    App->RunFor(100);  // the help window comes at the assistant's first tick
    ASSERT_NE(Main->SetSup->HelpForm(), nullptr);
    Rich = Main->SetSup->HelpForm()->HelpRich;
    ASSERT_TRUE(Rich->Showing());
  }

  TClassRegistry Registry;
  TMainForm* Main = nullptr;
  TRichEdit* Rich = nullptr;
};

TEST_F(HelpWindowTextTest, EverySpanHasItsColourWeightSizeAndFace) {
  std::vector<std::vector<std::string>> Got, Want;
  for (const TRichParagraph& P : Rich->Document().Paragraphs) {
    if (P.Runs.empty()) continue;
    std::vector<std::string> Spans;
    for (const TRichRun& R : P.Runs) {
      Spans.push_back(Describe({R.Text, R.Color, R.Bold, R.HalfPoints}));
      EXPECT_EQ(R.FontName, "Verdana") << R.Text;
      EXPECT_FALSE(R.Italic || R.Underline) << R.Text;
    }
    Got.push_back(Spans);
  }
  for (const TParagraph& P : Expected) {
    std::vector<std::string> Spans;
    for (const TSpan& S : P) Spans.push_back(Describe(S));
    Want.push_back(Spans);
  }
  EXPECT_EQ(Got, Want);
}

// Whether a pixel of text in Colour, smoothed over the field's grey, could be Colour's ink: the
// channels that are equal in Colour stay equal, and the others keep their order.
bool InkOf(TColor Pixel, TColor Colour) {
  auto Sign = [](int D) { return (D > 0) - (D < 0); };
  const int P[3] = {GetRValue(Pixel), GetGValue(Pixel), GetBValue(Pixel)};
  const int C[3] = {GetRValue(Colour), GetGValue(Colour), GetBValue(Colour)};
  for (int A = 0; A < 3; ++A)
    for (int B = A + 1; B < 3; ++B) {
      if (C[A] == C[B] ? P[A] != P[B] : P[A] != P[B] && Sign(P[A] - P[B]) != Sign(C[A] - C[B])) return false;
    }
  return true;
}

// The three headings as drawn: every pixel of ink in the heading's words is its colour over the
// field, and the words after it on the line are the body's grey.
TEST_F(HelpWindowTextTest, TheCircleHeadingsAreDrawnInTheirColours) {
  struct THeading {
    const char* Words;
    TColor Colour;
  };
  const TColor Field = Rich->Color();
  for (const THeading& H : {THeading{"Yellow circles", Yellow}, THeading{"Blue circles", Blue}, THeading{"Red circles", Red}}) {
    SCOPED_TRACE(H.Words);
    int Line = -1;
    for (int I = 0; I < Rich->LineCount() && Line < 0; ++I)
      if (Rich->LineText(I).starts_with(H.Words)) Line = I;
    ASSERT_GE(Line, 0) << "no line begins with the heading";
    Rich->SetScrollPos(Rich->LineBounds(Line).Top);
    Settle();
    const auto Shot = CaptureControl(*Rich);
    const TRect Text = Rich->TextRect();
    const TRect Box = Rich->LineBounds(Line);
    const int Top = Text.Top + Box.Top - Rich->ScrollPos();
    const int Words = TFontEngine::Instance().Resolve("Verdana", -16, true, false)->TextWidth(H.Words);
    ASSERT_LE(Top + Box.Height(), Text.Bottom) << "the heading's line is not in sight";
    int HeadingInk = 0, WrongInHeading = 0, BodyInk = 0, WrongInBody = 0;
    for (int Y = Top; Y < Top + Box.Height(); ++Y)
      for (int X = Text.Left; X < Text.Left + Box.Width() && X < Text.Right; ++X) {
        const TColor P = Shot->GetPixel(X, Y);
        if (P == Field) continue;
        if (X < Text.Left + Words) {
          ++HeadingInk;
          WrongInHeading += !InkOf(P, H.Colour);
        } else if (X > Text.Left + Words + 2) {
          ++BodyInk;
          WrongInBody += !InkOf(P, Body);
        }
      }
    EXPECT_GT(HeadingInk, 50);
    EXPECT_EQ(WrongInHeading, 0) << "heading pixels not in the heading's colour";
    EXPECT_GT(BodyInk, 50);
    EXPECT_EQ(WrongInBody, 0) << "body pixels not in the body's grey";
  }
}

}  // namespace
