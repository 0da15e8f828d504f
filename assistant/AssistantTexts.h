// The texts the assistant builds from its settings: the help document (RTF), the support text,
// and the header line.
#pragma once
#include <string>

struct THelpTextSettings {
  std::string CompanyName;
  std::string CardName;
  bool bSeries = true;
  bool MultiPort = false;
  bool ListsCards = false;  // the owner supplies card texts
};

std::string HelpDocument(const THelpTextSettings& S);
std::string SupportText(const std::string& CompanyName, const std::string& CallHow);
std::string HeaderText(const std::string& CardName, bool bSeries, bool CardsFound);
