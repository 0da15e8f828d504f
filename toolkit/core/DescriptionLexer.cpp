/*
 * Turns description text into tokens by looking at the first character of each and handing over to
 * the reader for that kind. The constructor loads the first token, and each Take gives out the
 * held one and reads its successor through Advance, so the readers share one position, one line
 * count and one token being filled. A fault ends the reading by an exception from
 * DescriptionError, which is why the readers return no status. The lexer keeps only a view, so the
 * caller's text must outlive it.
 */
#include "toolkit/core/DescriptionLexer.h"
#include "toolkit/core/Utf8.h"

#include <charconv>
#include <limits>

#include "toolkit/core/DescriptionValue.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/core/Object.h"

namespace {

// ASCII ranges are spelled out so that the result depends neither on the locale nor on whether
// char is signed; bytes of 0x80 and above are never letters.
bool IsLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
// Gives -1 for anything else, including the '\0' that Current() yields at the end of the text, so
// digit loops stop there without a test of their own.
int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

}  // namespace

void DescriptionError(int Line, const std::string& Text) {
  throw EReadError("Description line " + std::to_string(Line) + ": " + Text);
}

bool TDescToken::IsWord(std::string_view Word) const { return Kind == dtIdent && SameText(Text, std::string(Word)); }

std::string TDescToken::Describe() const {
  switch (Kind) {
    case dtEnd: return "the end of the text";
    case dtIdent: return "\"" + DescQuote(Text) + "\"";
    case dtInteger:
    case dtFloat: return DescQuote(Text);
    case dtString: return "a string";
    case dtSymbol: return std::string("\"") + Symbol + "\"";
  }
  return "a token";
}

TDescriptionLexer::TDescriptionLexer(std::string_view Text) : FText(Text) {
  if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;  // a byte-order mark some editors write
  Advance();
}

// The following token is read before this one is returned, so a fault in that next token is thrown
// here and the taken token is lost with it.
TDescToken TDescriptionLexer::Take() {
  TDescToken Result = std::move(FToken);
  Advance();
  return Result;
}

void TDescriptionLexer::SkipSpaceAndComments() {
  while (!AtEnd()) {
    char C = Current();
    // Line breaks are counted only here. That suffices because no token can span one: a quoted
    // string refuses a raw line break. CR is plain space, so CR LF counts as one line.
    if (C == '\n') {
      ++FLine;
      ++FPos;
    } else if (C == ' ' || C == '\t' || C == '\r') {
      ++FPos;
    } else if (C == '/' && At(1) == '/') {
      while (!AtEnd() && Current() != '\n') ++FPos;
    } else {
      break;
    }
  }
}

void TDescriptionLexer::Advance() {
  SkipSpaceAndComments();
  // Starting from a fresh token clears the fields of the last one and leaves the kind at dtEnd, so
  // at the end of the text every further call yields dtEnd again.
  FToken = TDescToken{};
  FToken.Line = FLine;
  if (AtEnd()) return;
  char C = Current();
  if (IsLetter(C)) return ReadIdent();
  // A minus belongs to the number only when a digit or "$" follows directly. It is not among the
  // symbols below, so a lone "-" is an error.
  if (IsDigit(C) || C == '$' || (C == '-' && (IsDigit(At(1)) || At(1) == '$'))) return ReadNumber();
  if (C == '\'' || C == '#') return ReadString();
  if (std::string_view("=:.[](),+").find(C) != std::string_view::npos) {
    FToken.Kind = dtSymbol;
    FToken.Symbol = C;
    ++FPos;
    return;
  }
  unsigned char U = (unsigned char)C;
  if (U > 0x20 && U < 0x7F)
    DescriptionError(FLine, std::string("unexpected character \"") + C + "\"");
  DescriptionError(FLine, "unexpected character (byte " + std::to_string(U) + ")");
}

// A dot ends the identifier, so Font.Name arrives as three tokens: identifier, symbol, identifier.
void TDescriptionLexer::ReadIdent() {
  size_t Start = FPos;
  while (!AtEnd() && (IsLetter(Current()) || IsDigit(Current()))) ++FPos;
  FToken.Kind = dtIdent;
  FToken.Text = std::string(FText.substr(Start, FPos - Start));
}

void TDescriptionLexer::ReadNumber() {
  size_t Start = FPos;
  bool Negative = Current() == '-';
  if (Negative) ++FPos;
  // The magnitude may reach 2^63 for a negative number only.
  const uint64_t Limit = uint64_t(std::numeric_limits<int64_t>::max()) + (Negative ? 1 : 0);
  uint64_t Magnitude = 0;
  bool Float = false;
  if (Current() == '$') {
    ++FPos;
    if (HexDigit(Current()) < 0) DescriptionError(FLine, "expected hexadecimal digits after \"$\"");
    while (HexDigit(Current()) >= 0) {
      // Tests before multiplying, so the magnitude cannot wrap: $7FFFFFFFFFFFFFFF passes, while
      // $8000000000000000 is accepted only after a minus.
      if (Magnitude > (Limit - HexDigit(Current())) / 16) DescriptionError(FLine, "number too large");
      Magnitude = Magnitude * 16 + HexDigit(Current());
      ++FPos;
    }
  } else {
    while (IsDigit(Current())) {
      // Digits beyond the integer range are not yet an error, since a fraction or exponent may
      // follow and make the number a float. Magnitude is then no longer meaningful and is not
      // used.
      if (Magnitude > (Limit - (Current() - '0')) / 10) Float = true;  // read on; decided below
      else Magnitude = Magnitude * 10 + (Current() - '0');
      ++FPos;
    }
    // The dot is taken only with a digit after it; in "1." it stays behind as a symbol of its own.
    if (Current() == '.' && IsDigit(At(1))) {
      Float = true;
      ++FPos;
      while (IsDigit(Current())) ++FPos;
    }
    if ((Current() == 'e' || Current() == 'E') &&
        (IsDigit(At(1)) || ((At(1) == '+' || At(1) == '-') && IsDigit(At(2))))) {
      Float = true;
      // Skips the "e" and the sign or first digit after it, both already checked above; "1.5e-3"
      // goes on at the 3.
      FPos += 2;
      while (IsDigit(Current())) ++FPos;
    }
    // Digits alone that do not fit are an integer too large, not a float.
    if (Float && FText.substr(Start, FPos - Start).find_first_of(".eE") == std::string_view::npos)
      DescriptionError(FLine, "number too large");
  }
  // A number must not run into a letter or "$". The message includes the offending character:
  // "12px" is reported as "12p". An "e" without digits, as in "2e", ends up here too.
  if (IsLetter(Current()) || Current() == '$') DescriptionError(FLine, "malformed number \"" + DescQuote(FText.substr(Start, FPos - Start + 1)) + "\"");
  FToken.Text = std::string(FText.substr(Start, FPos - Start));
  if (Float) {
    double Value = 0;
    auto [End, Error] = std::from_chars(FToken.Text.data(), FToken.Text.data() + FToken.Text.size(), Value);
    if (Error != std::errc() || End != FToken.Text.data() + FToken.Text.size())
      DescriptionError(FLine, "number out of range: " + DescQuote(FToken.Text));
    FToken.Kind = dtFloat;
    FToken.Float = Value;
    return;
  }
  FToken.Kind = dtInteger;
  // Two's complement turns the magnitude 2^63 into the smallest int64 without overflow.
  FToken.Integer = Negative ? int64_t(0 - Magnitude) : int64_t(Magnitude);
}

void TDescriptionLexer::ReadString() {
  FToken.Kind = dtString;
  uint32_t PendingHigh = 0;  // a UTF-16 high surrogate waiting for its low half
  // Pieces join only when they touch; a space ends the token.
  while (Current() == '\'' || Current() == '#') {
    if (Current() == '#') {
      ReadCharCode(FToken.Text, PendingHigh);
    } else {
      // A high surrogate must be completed by the very next character code, so quoted text may not
      // come between the halves.
      if (PendingHigh) DescriptionError(FLine, "character code #" + std::to_string(PendingHigh) + " is half of a pair");
      ReadQuoted(FToken.Text);
    }
  }
  if (PendingHigh) DescriptionError(FLine, "character code #" + std::to_string(PendingHigh) + " is half of a pair");
}

void TDescriptionLexer::ReadQuoted(std::string& Out) {
  ++FPos;  // the opening quote
  for (;;) {
    if (AtEnd() || Current() == '\n' || Current() == '\r') DescriptionError(FLine, "unterminated string");
    char C = Current();
    if (C == '\'') {
      // A quote followed by another is one quote in the text, otherwise it closes the piece:
      // 'it''s' gives it's.
      if (At(1) != '\'') {
        ++FPos;
        return;
      }
      Out += '\'';
      FPos += 2;
      continue;
    }
    unsigned char U = (unsigned char)C;
    if (U < 0x20 && C != '\t') DescriptionError(FLine, "control character in a string (write it as #" + std::to_string(U) + ")");
    size_t End = FPos;
    uint32_t CodePoint;
    // Decodes only to check and to find the end of the character; the original bytes are then
    // copied unchanged.
    if (!NextWellFormedCodePoint(FText, End, CodePoint)) DescriptionError(FLine, "a string holds bytes that are not UTF-8");
    Out.append(FText.substr(FPos, End - FPos));
    FPos = End;
  }
}

void TDescriptionLexer::ReadCharCode(std::string& Out, uint32_t& PendingHigh) {
  ++FPos;  // '#'
  bool Hex = Current() == '$';
  if (Hex) ++FPos;
  uint32_t Code = 0;
  bool Any = false;
  for (;;) {
    int Digit = Hex ? HexDigit(Current()) : (IsDigit(Current()) ? Current() - '0' : -1);
    if (Digit < 0) break;
    Code = Code * (Hex ? 16 : 10) + Digit;
    // Checking after each digit keeps Code small enough that the next multiplication by 16 fits in
    // 32 bits.
    if (Code > 0x10FFFF) DescriptionError(FLine, "character code out of range");
    Any = true;
    ++FPos;
  }
  if (!Any) DescriptionError(FLine, "expected a character code after \"#\"");
  if (PendingHigh) {
    if (Code < 0xDC00 || Code > 0xDFFF) DescriptionError(FLine, "character code #" + std::to_string(PendingHigh) + " is half of a pair");
    // Joins the halves: #$D83D#$DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as
    // one four-byte character.
    AppendUtf8(Out, 0x10000 + ((PendingHigh - 0xD800) << 10) + (Code - 0xDC00));
    PendingHigh = 0;
    return;
  }
  if (Code >= 0xD800 && Code <= 0xDBFF) {
    PendingHigh = Code;
    return;
  }
  if (Code >= 0xDC00 && Code <= 0xDFFF) DescriptionError(FLine, "character code #" + std::to_string(Code) + " is half of a pair");
  AppendUtf8(Out, Code);
}
