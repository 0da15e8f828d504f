// The company and card names in the help window: whatever characters they hold, the window shows
// them as they are, though the document is cp1252 RTF and the names UTF-8.
#include <iterator>
#include <string>

#include "AssistantFixture.h"
#include "assistant/AssistantTexts.h"
#include "assistant/RtfText.h"

namespace {

// How values are put into the document: cp1252's characters as their byte, the rest as \uN?.
TEST(RtfText, Cp1252CharactersAsBytesOthersAsUnicodeEscapesSyntaxEscaped) {
  struct Case { std::string Utf8, Rtf; };
  const Case Cases[] = {
      {"Plain 4410", "Plain 4410"},
      {"M\u00FCller", "M\xFCller"},                   // Latin-1 half of cp1252
      {"\u20AC \u2122 \u0178", "\x80 \x99 \x9F"},     // cp1252's own 0x80..0x9F
      {"\u03A912", "\\u937?12"},                      // a digit after the escape stays text
      {"\u65E5", "\\u26085?"},
      {"\uFF21", "\\u-223?"},                         // code units above 0x7FFF are written negative
      {"\U0001F600", "\\u-10179?\\u-8704?"},          // beyond the BMP: a surrogate pair
      {"\u0081", "\\u129?"},                          // a C1 control has no cp1252 byte
      {"\uFFFD", "\\u-3?"},                           // nor the replacement character: no unassigned byte
      {"a\\b{c}d", "a\\\\b\\{c\\}d"},
  };
  for (const Case& K : Cases) EXPECT_EQ(RtfText(K.Utf8), K.Rtf) << K.Utf8;
}

class HelpDocumentNameTest : public AssistantBoardTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(HelpDocumentNameTest, TheHelpWindowShowsTheNamesAsTheyAre) {
  const std::string Name = GetParam();
  Sup->CompanyName = Name;
  Sup->CardNameA = "Card " + Name;
  HookIdle();
  Settle();
  ASSERT_NE(Sup->HelpForm(), nullptr);
  const std::string Text = Sup->HelpForm()->HelpRich->PlainText();
  const std::string Title = Text.substr(0, Text.find("\r\n"));
  EXPECT_EQ(Title, Name + " Card " + Name + " Settings Program");
  // Nothing of the name leaked into the formatting: the body after it is intact.
  EXPECT_NE(Text.find("\r\nThis program will help you configure"), std::string::npos);
}

// With a card-text handler the document closes with the card-list paragraph, which names the
// card twice: there too the name shows as it is, and the paragraph around it is intact.
TEST_P(HelpDocumentNameTest, TheCardListParagraphShowsTheCardNameAsItIs) {
  const std::string Name = GetParam();
  Sup->CompanyName = Name;
  Sup->CardNameA = "Card " + Name;
  Sup->OnGetCardString = [](TObject*, int32_t) { return std::string("card"); };
  HookIdle();
  Settle();
  ASSERT_NE(Sup->HelpForm(), nullptr);
  const std::string Text = Sup->HelpForm()->HelpRich->PlainText();
  const std::string Paragraph = "To see a list of Card " + Name + " cards installed, click \"Display Card " + Name +
                                " Cards Installed\" under the File menu.";
  const size_t At = Text.find(Paragraph);
  ASSERT_NE(At, std::string::npos) << Text;
  // It is the last paragraph: after it only the paragraph ends.
  EXPECT_EQ(Text.find_first_not_of("\r\n", At + Paragraph.size()), std::string::npos) << Text.substr(At);
}

// The case names of the names below, in their order.
std::string WhatTheNameTries(const ::testing::TestParamInfo<std::string>& Info) {
  static const char* const What[] = {"Umlaut",  "LigatureSlashedOSharpS", "EuroQuotesPermilleOE", "Greek",
                                     "Japanese", "Emoji",                  "Braces",               "Backslashes",
                                     "ParWord",  "BoldGroup",              "Mixed"};
  return Info.index < std::size(What) ? What[Info.index] : "Name" + std::to_string(Info.index);
}

INSTANTIATE_TEST_SUITE_P(
    Names, HelpDocumentNameTest,
    ::testing::Values("M\u00FCller GmbH", "\u00C6sir & S\u00F8n Stra\u00DFe", "\u20AC\u201Cquoted\u201D\u2030 \u0152uvre",
                      "\u03A9mega \u0395\u03BB\u03BB\u03AC\u03B4\u03B1 12", "\u65E5\u672C\u96FB\u6C17",
                      "Smile \U0001F600 Ltd", "Br{ace}s", "Back\\slash\\", "\\par not a paragraph",
                      "{\\b}", "Mixed {\u00FC}\\\u20AC\U0001F600?"),
    WhatTheNameTries);

}  // namespace
