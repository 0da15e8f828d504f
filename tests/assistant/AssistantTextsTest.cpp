// The texts the assistant composes: the help document, the support text and the header.
#include <gtest/gtest.h>

#include "SupportTextPieces.h"
#include "assistant/AssistantTexts.h"

namespace {

// The help document as the documentation lays it out, piece by piece: the head with its font
// and colour tables, the title line, the body paragraphs, the optional note and card-list
// paragraphs, and the closing brace.
std::string DocumentFromPieces(const std::string& Company, const std::string& Card, bool Series, bool MultiPort,
                               bool ListsCards) {
  const std::string CRLF = "\r\n";
  std::string D = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
                  "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;"
                  "\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0" + CRLF + "{\\b ";
  D += Company + " " + Card + (Series ? " Series" : "") + " Settings Program}\\par\\par\\fs24" + CRLF;
  D += "This program will help you configure the option jumpers and settings associated with this product. You "
       "should have the product in-hand when first using this program.\\par\\par" + CRLF;
  D += "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches.\\par\\par" + CRLF;
  D += "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on standard and optional "
       "features of the product family.\\par\\par" + CRLF;
  D += "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require actually "
       "controlling the hardware device. Run this settings program again once the card is installed. ";
  D += "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, then perform the "
       "{\\cf3 calibration circles}.\\par\\par" + CRLF;
  D += "Mouse over the highlight circles to see configuration or information popups for {\\cf1 setup}, "
       "{\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. ";
  D += "You can have all or as many of these popups onscreen at the same time as you desire.\\par\\par" + CRLF;
  if (MultiPort)
    D += "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the configuration options for "
         "each port are handled identically; this program only shows the setup once, but you need to perform this "
         "setup for each group of options on your device.\\par\\par" + CRLF;
  if (ListsCards)
    D += "To see a list of " + Card + " cards installed, click \"Display " + Card +
         " Cards Installed\" under the File menu.\\par\\par" + CRLF;
  return D + "}";
}

TEST(HelpDocument, IsThePiecesInOrderForEveryCombinationOfSettings) {
  for (const std::string Company : {"Ostrelo", "Acme"})
    for (const std::string Card : {"QX-4410", "AB-1"})
      for (int Options = 0; Options < 8; ++Options) {
        const bool Series = Options & 1, Multi = Options & 2, Cards = Options & 4;
        SCOPED_TRACE(Company + " " + Card + (Series ? " series" : "") + (Multi ? " multi-port" : "") +
                     (Cards ? " lists cards" : ""));
        EXPECT_EQ(HelpDocument({Company, Card, Series, Multi, Cards}), DocumentFromPieces(Company, Card, Series, Multi, Cards));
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

TEST(HeaderText, FoundAndNotFoundWithAndWithoutSeries) {
  EXPECT_EQ(HeaderText("QX-4410", false, true), "QX-4410 Settings Program");
  EXPECT_EQ(HeaderText("QX-4410", true, true), "QX-4410 Series Settings Program");
  EXPECT_EQ(HeaderText("QX-4410", false, false), "No QX-4410 Found");
  EXPECT_EQ(HeaderText("QX-4410", true, false), "No QX-4410 Series Card Found");
}

}  // namespace
