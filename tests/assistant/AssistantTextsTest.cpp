// The texts the assistant composes: the help document, the support text and the header.
#include <gtest/gtest.h>

#include "assistant/AssistantTexts.h"

namespace {

const std::string Head =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
    "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;\\red255\\green64\\blue64;}"
    "\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n{\\b ";

TEST(HelpDocument, TheBoardsSettingsGiveTitleAndBodyWithoutOptionalParagraphs) {
  std::string D = HelpDocument({"Ostrelo", "QX-4410", false, false, false});
  ASSERT_EQ(D.substr(0, Head.size()), Head);
  const std::string Title = "Ostrelo QX-4410 Settings Program}\\par\\par\\fs24\r\nThis ";
  EXPECT_EQ(D.substr(Head.size(), Title.size()), Title);
  EXPECT_EQ(D.find("Note:"), std::string::npos);
  EXPECT_EQ(D.find("To see a list"), std::string::npos);
  EXPECT_NE(D.find("installed. Repeat the {\\cf1 setup circles}"), std::string::npos);
  EXPECT_NE(D.find("on-screen. You can have all"), std::string::npos);
  const std::string End = "you desire.\\par\\par\r\n}";
  EXPECT_EQ(D.substr(D.size() - End.size()), End);
}

TEST(HelpDocument, OptionsAddSeriesTheNoteAndTheCardsParagraphInOrder) {
  struct Case { bool Series, Multi, Cards; };
  for (Case K : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}, Case{true, true, true}}) {
    std::string D = HelpDocument({"Acme", "AB-1", K.Series, K.Multi, K.Cards});
    EXPECT_EQ(D.find("Acme AB-1 Series Settings Program}") != std::string::npos, K.Series);
    size_t Note = D.find("{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the configuration");
    size_t Cards = D.find("To see a list of AB-1 cards installed, click \"Display AB-1 Cards Installed\" under the File menu.\\par\\par\r\n");
    size_t YouCan = D.find("You can have all");
    EXPECT_EQ(Note != std::string::npos, K.Multi);
    EXPECT_EQ(Cards != std::string::npos, K.Cards);
    if (K.Multi) {
      EXPECT_GT(Note, YouCan);
    }
    if (K.Multi && K.Cards) {
      EXPECT_GT(Cards, Note);
    }
    EXPECT_EQ(D.back(), '}');
  }
}

TEST(HelpDocument, ValuesGoInUnescaped) {
  std::string D = HelpDocument({"Br{ace}\\", "X", false, false, false});
  EXPECT_NE(D.find("{\\b Br{ace}\\ X Settings Program}"), std::string::npos);
}

TEST(SupportText, CompanyTwiceCallHowOnceAndAnEmptyLineBetweenParagraphs) {
  std::string T = SupportText("Ostrelo", "at 555-0100");
  EXPECT_EQ(T,
            "There are several ways to get technical support. First and fastest is to skim the relevant sections of the "
            "manual. However, some questions require personal assistance, and Ostrelo stands ready to provide that help. "
            "You can call us at 555-0100 for any of your product questions.\r\n\r\nIn order to provide the best and "
            "fastest support possible, we ask that you be at your computer when you call, and have the Ostrelo product "
            "manual and Velmora CD at hand.");
}

TEST(HeaderText, FoundAndNotFoundWithAndWithoutSeries) {
  EXPECT_EQ(HeaderText("QX-4410", false, true), "QX-4410 Settings Program");
  EXPECT_EQ(HeaderText("QX-4410", true, true), "QX-4410 Series Settings Program");
  EXPECT_EQ(HeaderText("QX-4410", false, false), "No QX-4410 Found");
  EXPECT_EQ(HeaderText("QX-4410", true, false), "No QX-4410 Series Card Found");
}

}  // namespace
