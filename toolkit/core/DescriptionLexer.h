// TDescriptionLexer: cuts the text of a description into tokens (identifiers, numbers, strings,
// punctuation), one token ahead, keeping the line of each. Strings come out decoded: quoted
// pieces with '' for a quote and #nn / #$hh character codes are joined into UTF-8. The text is
// untrusted: anything it cannot read is an EReadError naming the line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

enum TDescTokenKind { dtEnd, dtIdent, dtInteger, dtFloat, dtString, dtSymbol };

struct TDescToken {
  TDescTokenKind Kind = dtEnd;
  int Line = 1;
  // The identifier, the decoded string, or the number as written.
  std::string Text;
  int64_t Integer = 0;
  double Float = 0;
  char Symbol = 0;

  bool Is(char C) const { return Kind == dtSymbol && Symbol == C; }
  // True for an identifier equal to Word without regard to case.
  bool IsWord(std::string_view Word) const;
  // The token in words for a message: "\"Left\"", "a string", "the end of the text".
  std::string Describe() const;
};

// Throws the EReadError of a faulty description: "Description line 42: <Text>".
[[noreturn]] void DescriptionError(int Line, const std::string& Text);

class TDescriptionLexer {
 public:
  explicit TDescriptionLexer(std::string_view Text);

  const TDescToken& Peek() const { return FToken; }
  // The present token; the lexer moves on to the next.
  TDescToken Take();

 private:
  void Advance();
  void SkipSpaceAndComments();
  void ReadIdent();
  void ReadNumber();
  void ReadString();
  void ReadQuoted(std::string& Out);
  void ReadCharCode(std::string& Out, uint32_t& PendingHigh);
  bool AtEnd() const { return FPos >= FText.size(); }
  char Current() const { return AtEnd() ? '\0' : FText[FPos]; }
  char At(size_t Offset) const { return FPos + Offset < FText.size() ? FText[FPos + Offset] : '\0'; }

  std::string_view FText;
  size_t FPos = 0;
  int FLine = 1;
  TDescToken FToken;
};
