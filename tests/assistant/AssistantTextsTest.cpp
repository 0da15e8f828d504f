// The texts the assistant composes: the help document, the support text and the header.
#include <gtest/gtest.h>

#include "SupportTextPieces.h"
#include "assistant/AssistantTexts.h"
#include "toolkit/widgets/RtfReader.h"

namespace {

// What the help window shows of the document: its paragraphs as text, an empty line between
// each two, and how the marked words look.
std::string VisibleText(const TRichDocument& D) {
  std::string Text;
  // Only one newline goes between paragraphs, so a blank line on the screen is an empty paragraph
  // of its own: "Title", "" and "Body" give "Title\n\nBody". Joining the runs drops their looks,
  // which LookOf checks separately.
  for (size_t P = 0; P < D.Paragraphs.size(); ++P) {
    if (P) Text += "\n";
    for (const TRichRun& R : D.Paragraphs[P].Runs) Text += R.Text;
  }
  return Text;
}

// The first run whose text is exactly Words; fails the test when there is none.
TRichFormat LookOf(const TRichDocument& D, const std::string& Words) {
  // The whole run must match, so "setup" does not find the run "setup circles". The first match in
  // document order wins, and only the format part of the run is returned.
  for (const TRichParagraph& P : D.Paragraphs)
    for (const TRichRun& R : P.Runs)
      if (R.Text == Words) return R;
  // ADD_FAILURE records the failure without leaving the function, which has to return a value. The
  // default format lets the caller's remaining checks run.
  ADD_FAILURE() << "no run reads \"" << Words << "\"";
  return {};
}

// A TColor holds blue in its high byte and red in its low byte, so 0x40FFFF is full red and green
// with a little blue, which is yellow, and 0xFF4040 is blue.
constexpr TColor Grey = 0x404040, Yellow = 0x40FFFF, Blue = 0xFF4040, Red = 0x4040FF;

// Two companies, two cards and eight option sets make 32 documents, so a name or paragraph fixed
// in the text fails for some of them.
TEST(HelpDocument, ReadsAsTheHelpTextForEveryCombinationOfSettings) {
  for (const std::string Company : {"Ostrelo", "Acme"})
    for (const std::string Card : {"QX-4410", "AB-1"})
      for (int Options = 0; Options < 8; ++Options) {
        // Each bit of Options is one setting: 5, for example, is a series that lists cards but is
        // not multi-port.
        const bool Series = Options & 1, Multi = Options & 2, Cards = Options & 4;
        SCOPED_TRACE(Company + " " + Card + (Series ? " series" : "") + (Multi ? " multi-port" : "") +
                     (Cards ? " lists cards" : ""));
        std::string Expected = Company + " " + Card + (Series ? " Series" : "") + " Settings Program\n\n" +
            "This program will help you configure the option jumpers and settings associated with this product. "
            "You should have the product in-hand when first using this program.\n\n"
            "Yellow circles provide information on configuring jumpers and switches.\n\n"
            "Blue circles are informational only. They provide information on standard and optional features of "
            "the product family.\n\n"
            "Red circles handle calibration and types of configuration that require actually controlling the "
            "hardware device. Run this settings program again once the card is installed. Repeat the setup "
            "circles (using the same settings) to configure this program, then perform the calibration "
            "circles.\n\n"
            "Mouse over the highlight circles to see configuration or information popups for setup, features, "
            "and calibration. Click a highlight circle to make its popup remain on-screen. You can have all or "
            "as many of these popups onscreen at the same time as you desire.\n\n";
        // The optional paragraphs come last, the multi-port note before the card list when both
        // are present.
        if (Multi)
          Expected += "Note: Make sure to set the jumpers for each option group \u2014 the configuration options "
                      "for each port are handled identically; this program only shows the setup once, but you need "
                      "to perform this setup for each group of options on your device.\n\n";
        if (Cards)
          Expected += "To see a list of " + Card + " cards installed, click \"Display " + Card +
                      " Cards Installed\" under the File menu.\n\n";
        const TRichDocument D = ReadRtf(HelpDocument({Company, Card, Series, Multi, Cards}));
        // The document ends in an empty paragraph, so the visible text ends in one newline where
        // Expected has two; the added newline makes up the difference.
        EXPECT_EQ(VisibleText(D) + "\n", Expected);

        // The title is large and bold; the body is 12 points in grey Verdana.
        const TRichFormat Title = LookOf(D, Company + " " + Card + (Series ? " Series" : "") + " Settings Program");
        EXPECT_TRUE(Title.Bold);
        EXPECT_EQ(Title.HalfPoints, 32);
        EXPECT_EQ(Title.Color, Grey);
        EXPECT_EQ(Title.FontName, "Verdana");
        // Paragraph 0 is the title and 1 the empty line after it, so 2 is the first body
        // paragraph.
        const TRichFormat Body = D.Paragraphs.at(2).Runs.at(0);
        EXPECT_FALSE(Body.Bold);
        EXPECT_EQ(Body.HalfPoints, 24);
        EXPECT_EQ(Body.Color, Grey);
        EXPECT_EQ(Body.FontName, "Verdana");
        // Each kind of circle is named in its ring's colour, in bold where it is introduced.
        struct TMarked { const char* Words; TColor Color; bool Bold; };
        // Bold belongs only to the three phrases that introduce a kind of circle; later mentions
        // keep the colour alone.
        for (const TMarked& M : {TMarked{"Yellow circles", Yellow, true}, TMarked{"Blue circles", Blue, true},
                                 TMarked{"Red circles", Red, true}, TMarked{"setup circles", Yellow, false},
                                 TMarked{"calibration circles", Red, false}, TMarked{"setup", Yellow, false},
                                 TMarked{"features", Blue, false}, TMarked{"calibration", Red, false}}) {
          const TRichFormat Look = LookOf(D, M.Words);
          EXPECT_EQ(Look.Color, M.Color) << M.Words;
          EXPECT_EQ(Look.Bold, M.Bold) << M.Words;
          EXPECT_EQ(Look.HalfPoints, 24) << M.Words;
        }
        // Without the multi-port note there is no such run, and LookOf would fail the test.
        if (Multi) {
          const TRichFormat Note = LookOf(D, "Note:");
          EXPECT_TRUE(Note.Bold);
          EXPECT_EQ(Note.HalfPoints, 32);
        }
      }
}

TEST(HelpDocument, ValuesGoInEscaped) {
  std::string D = HelpDocument({"Br{ace}\\", "X", false, false, false});
  EXPECT_NE(D.find("{\\b Br\\{ace\\}\\\\ X Settings Program}"), std::string::npos);
}

// The support text: two paragraphs with an empty line between, the company named in each and
// the call sentence completed by CallHow.
TEST(SupportText, IsThePiecesInOrderWithTheCompanyTwiceAndCallHowOnce) {
  for (const std::string Company : {"Ostrelo", "Acme"})
    for (const std::string CallHow : {"at 555-0100", "on weekdays between 8 and 5 at (555) 014-4410"}) {
      SCOPED_TRACE(Company + " " + CallHow);
      EXPECT_EQ(SupportText(Company, CallHow), SupportTextPieces::Text(Company, CallHow));
    }
}

// The arguments after the name are series and found. The word "Card" appears only when a series is
// not found.
TEST(HeaderText, FoundAndNotFoundWithAndWithoutSeries) {
  EXPECT_EQ(HeaderText("QX-4410", false, true), "QX-4410 Settings Program");
  EXPECT_EQ(HeaderText("QX-4410", true, true), "QX-4410 Series Settings Program");
  EXPECT_EQ(HeaderText("QX-4410", false, false), "No QX-4410 Found");
  EXPECT_EQ(HeaderText("QX-4410", true, false), "No QX-4410 Series Card Found");
}

}  // namespace
