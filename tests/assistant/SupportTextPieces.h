// The support text put together by hand from its pieces: the first paragraph names the company
// and is completed by CallHow, an empty line follows, and the second paragraph names the company
// again. The texts tests and the main window's tests share it, so the wording lives in one place.
#pragma once
#include <string>
#include <vector>

namespace SupportTextPieces {

// The paragraphs as a memo lists them, the empty line between included.
inline std::vector<std::string> Paragraphs(const std::string& Company, const std::string& CallHow) {
  return {"There are several ways to get technical support. First and fastest is to skim the relevant sections of "
          "the manual. However, some questions require personal assistance, and " + Company +
              " stands ready to provide that help. You can call us " + CallHow + " for any of your product questions.",
          "",
          "In order to provide the best and fastest support possible, we ask that you be at your computer when you "
          "call, and have the " + Company + " product manual and Velmora CD at hand."};
}

// The whole text, its lines joined by CR LF.
inline std::string Text(const std::string& Company, const std::string& CallHow) {
  const std::vector<std::string> Lines = Paragraphs(Company, CallHow);
  std::string Joined = Lines.front();
  for (size_t I = 1; I < Lines.size(); ++I) Joined += "\r\n" + Lines[I];
  return Joined;
}

}  // namespace SupportTextPieces
