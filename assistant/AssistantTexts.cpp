// The assistant's texts, made from its settings.
#include "assistant/AssistantTexts.h"

#include "assistant/RtfText.h"

// The settings' values go in through RtfText: the document is cp1252 RTF, our strings UTF-8.
std::string HelpDocument(const THelpTextSettings& S) {
  const std::string CRLF = "\r\n";
  // Both names are escaped once here and only the escaped copies are used below, so a brace in a
  // name cannot close one of the document's groups early.
  const std::string CompanyName = RtfText(S.CompanyName);
  const std::string CardName = RtfText(S.CardName);
  std::string D;
  // The outer group opened here stays open until the function's last append. Colours count from
  // the table's first entry: \cf0 is the dark grey of the body, \cf1 yellow, \cf2 blue, \cf3 red.
  // Sizes are in half-points, so \fs32 is 16 points.
  D += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
       "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;\\red255\\green64\\blue64;}"
       "\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0" + CRLF + "{\\b ";
  D += CompanyName;
  D += " ";
  D += CardName;
  if (S.bSeries) D += " Series";
  // \fs24 follows the brace that ends the bold title, so 12 points holds for the text after it.
  D += " Settings Program}\\par\\par\\fs24" + CRLF;
  D += "This program will help you configure the option jumpers and settings associated with this product. "
       "You should have the product in-hand when first using this program.\\par\\par" + CRLF;
  // The braces confine colour and bold to these words; the text after them is plain \cf0 again.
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
  if (S.MultiPort) {
    // The first space after \emdash only ends the control word; the second is the one that shows.
    D += "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the configuration options "
         "for each port are handled identically; ";
    D += "this program only shows the setup once, but you need to perform this setup for each group of options "
         "on your device.\\par\\par" + CRLF;
  }
  if (S.ListsCards) {
    // The quoted command must read like the caption ListInstalledCards gives its menu item.
    D += "To see a list of " + CardName + " cards installed, click \"Display " + CardName +
         " Cards Installed\" under the File menu.\\par\\par" + CRLF;
  }
  D += "}";
  return D;
}

// Plain text, not RTF, so the values go in unescaped. CallHow must read on from "You can call us".
std::string SupportText(const std::string& CompanyName, const std::string& CallHow) {
  return "There are several ways to get technical support. First and fastest is to skim the relevant sections of "
         "the manual. However, some questions require personal assistance, and " +
         CompanyName + " stands ready to provide that help. You can call us " + CallHow +
         " for any of your product questions.\r\n\r\nIn order to provide the best and fastest support possible, we "
         "ask that you be at your computer when you call, and have the " +
         CompanyName + " product manual and Velmora CD at hand.";
}

// With bSeries, a card named X gives "X Series Settings Program" or "No X Series Card Found";
// without it, "X Settings Program" or "No X Found".
std::string HeaderText(const std::string& CardName, bool bSeries, bool CardsFound) {
  if (CardsFound) return CardName + (bSeries ? " Series" : "") + " Settings Program";
  return "No " + CardName + (bSeries ? " Series Card" : "") + " Found";
}
