// The reader is one pass over the bytes with an explicit stack of group states, so neither
// nesting nor length can exhaust the call stack. Every number read is clamped where it is read,
// and every index is checked where it is used.
#include "toolkit/widgets/RtfReader.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>

#include "toolkit/core/Cp1252.h"
#include "toolkit/core/Utf8.h"

namespace {

constexpr size_t MaxGroupDepth = 1000;   // deeper groups are skipped whole
constexpr size_t MaxControlWord = 32;     // RTF's own limit; longer words are unknown
constexpr size_t MaxFontName = 256;
constexpr int DefaultHalfPoints = 24;
constexpr int MinHalfPoints = 2;       // 1 pt
constexpr int MaxHalfPoints = 3276;    // 1638 pt, the largest size word processors offer
constexpr char32_t Replacement = 0xFFFD;

// ---------------------------------------------------------------------------------------------
// Characters

// A text byte as a code point; 0 for the control characters text never shows (NUL among them).
char32_t DecodeTextByte(uint8_t Byte) {
  if (Byte == '\t') return '\t';
  if (Byte < 0x20 || Byte == 0x7F) return 0;
  return Cp1252ToUnicode(Byte);
}

// Code points from \u, decoded UTF-8 and special characters pass through here as well. '\n'
// only arrives from \line: line breaks in the source never get this far.
bool IsShowable(char32_t C) {
  if (C == '\t' || C == '\n') return true;
  return C >= 0x20 && !(C >= 0x7F && C < 0xA0) && C <= 0x10FFFF && !(C >= 0xD800 && C < 0xE000);
}

// What text shows of a character: nothing of one it never shows.
void AppendShowable(std::string& Out, char32_t C) {
  if (IsShowable(C)) AppendUtf8(Out, uint32_t(C));
}

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// Control words that stand for one character.
struct TSpecialCharacter {
  std::string_view Word;
  char32_t Character;
};

constexpr TSpecialCharacter SpecialCharacters[] = {
    {"emdash", 0x2014},   {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
    {"rquote", 0x2019},   {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
    {"enspace", 0x2002},  {"qmspace", 0x2005},   {"zwj", 0x200D},       {"zwnj", 0x200C},
    {"tab", '\t'},        {"cell", '\t'},        {"line", '\n'}};

// Destinations whose content is never text. They take effect only as the first word of a
// group, as writers put them, so a stray "\info" in inserted text cannot swallow a document.
constexpr std::string_view SkippedDestinations[] = {
    "info", "stylesheet", "pict", "object", "objdata", "header", "headerl", "headerr", "headerf",
    "footer", "footerl", "footerr", "footerf", "footnote", "fldinst", "listtable",
    "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl", "filetbl", "themedata",
    "colorschememapping", "latentstyles", "datastore", "generator", "author", "operator",
    "title", "subject", "keywords", "comment", "doccomm", "company", "creatim", "revtim",
    "printim", "buptim", "bkmkstart", "bkmkend", "annotation", "atnid", "atnauthor", "txe", "xe",
    "tc", "private", "pnseclvl", "shp", "shpinst", "nonshppict", "do", "template", "mmathPr"};

// ---------------------------------------------------------------------------------------------
// The parser

enum TDestination { dsText, dsFontTable, dsColorTable, dsSkip };

// Character formatting as RTF states it: font and colour by number, resolved when text arrives.
struct TCharState {
  int Font = -1;  // -1: the default font (\deff)
  int HalfPoints = DefaultHalfPoints;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Hidden = false;
  int Color = -1;  // colour table index; -1: auto
};

struct TGroupState {
  TCharState Char;
  TDestination Destination = dsText;
  int UnicodeSkip = 1;  // \uc: fallback characters after each \u
};

class TRtfParser {
 public:
  explicit TRtfParser(std::string_view Rtf) : FRtf(Rtf) { FGroups.emplace_back(); }
  TRichDocument Parse();

 private:
  TGroupState& Current() { return FGroups.back(); }
  void OpenGroup();
  void CloseGroup();
  void ReadControl();
  void ReadText();
  void SkipOverDeepGroup();
  void ControlSymbol(char Symbol);
  void ControlWord(std::string_view Word, bool HasParameter, int Parameter);
  bool Formatting(std::string_view Word, bool HasParameter, int Parameter);
  void Unicode(int Parameter);
  void Put(char32_t C);
  void FlushSurrogate();
  void AppendText(const std::string& Utf8);
  void EndParagraph();
  void FinishFontEntry();
  void FinishColorEntry();
  TRichFormat Resolve(const TCharState& State) const;

  std::string_view FRtf;
  size_t FPos = 0;
  std::vector<TGroupState> FGroups;  // the bottom one stays: extra '}' cannot pop it
  size_t FOverDeep = 0;              // open groups beyond MaxGroupDepth, being skipped
  bool FGroupStart = false;          // nothing but '{' (and \*) read since the group opened
  int FPendingSkip = 0;              // \u fallback characters still to skip
  char32_t FHighSurrogate = 0;       // first half of a \u pair, waiting for the second

  std::map<int, std::string> FFonts;
  int FDefaultFont = 0;
  int FEntryFont = 0;
  std::string FEntryName;
  std::vector<std::optional<TColor>> FColors;  // empty optional: auto
  int FRed = 0, FGreen = 0, FBlue = 0;
  bool FColorGiven = false;

  TRichDocument FDocument;
  TRichParagraph FParagraph;
};

TRichDocument TRtfParser::Parse() {
  while (FPos < FRtf.size()) {
    if (FOverDeep) {
      SkipOverDeepGroup();
      continue;
    }
    switch (FRtf[FPos]) {
      case '{': ++FPos; OpenGroup(); break;
      case '}': ++FPos; CloseGroup(); break;
      case '\\': ++FPos; ReadControl(); break;
      case '\r':
      case '\n': ++FPos; break;  // line breaks in RTF source are not text
      default: ReadText(); break;
    }
  }
  FlushSurrogate();
  if (!FParagraph.Runs.empty()) EndParagraph();
  return std::move(FDocument);
}

void TRtfParser::OpenGroup() {
  FPendingSkip = 0;  // fallback skipping never crosses a group boundary
  if (FGroups.size() > MaxGroupDepth) {
    FOverDeep = 1;
    return;
  }
  FGroups.push_back(Current());
  FGroupStart = true;
}

void TRtfParser::CloseGroup() {
  FPendingSkip = 0;
  FGroupStart = false;
  // A font entry may end with its group instead of ';'.
  if (Current().Destination == dsFontTable) FinishFontEntry();
  if (FGroups.size() > 1) FGroups.pop_back();
}

// Only braces count inside a group too deep to keep; escaped braces do not.
void TRtfParser::SkipOverDeepGroup() {
  const char C = FRtf[FPos++];
  if (C == '\\') {
    if (FPos < FRtf.size()) ++FPos;
  } else if (C == '{') {
    ++FOverDeep;
  } else if (C == '}') {
    --FOverDeep;
  }
}

void TRtfParser::ReadControl() {
  if (FPos >= FRtf.size()) return;  // a lone backslash at the end
  const char First = FRtf[FPos];
  if (First < 'a' || First > 'z') {
    ++FPos;
    ControlSymbol(First);
    return;
  }
  const size_t Start = FPos;
  while (FPos < FRtf.size() && FRtf[FPos] >= 'a' && FRtf[FPos] <= 'z') ++FPos;
  std::string_view Word = FRtf.substr(Start, FPos - Start);
  if (Word.size() > MaxControlWord) Word = {};

  const auto IsDigit = [&](size_t At) { return At < FRtf.size() && FRtf[At] >= '0' && FRtf[At] <= '9'; };
  const bool Negative = FPos < FRtf.size() && FRtf[FPos] == '-' && IsDigit(FPos + 1);
  if (Negative) ++FPos;
  bool HasParameter = false;
  int64_t Value = 0;
  while (IsDigit(FPos)) {
    HasParameter = true;
    Value = std::min<int64_t>(Value * 10 + (FRtf[FPos] - '0'), INT32_MAX);
    ++FPos;
  }
  if (FPos < FRtf.size() && FRtf[FPos] == ' ') ++FPos;  // the delimiter belongs to the word
  ControlWord(Word, HasParameter, int(Negative ? -Value : Value));
}

void TRtfParser::ControlSymbol(char Symbol) {
  const bool First = FGroupStart;
  FGroupStart = false;
  if (Symbol == '*') {
    // {\* ...}: a destination this reader may not know; none of them holds text we show.
    if (First) Current().Destination = dsSkip;
    FGroupStart = First;
    return;
  }
  if (Symbol == '\'') {
    const int High = FPos < FRtf.size() ? HexValue(FRtf[FPos]) : -1;
    const int Low = FPos + 1 < FRtf.size() ? HexValue(FRtf[FPos + 1]) : -1;
    if (High < 0 || Low < 0) {
      // A broken escape is dropped with its one hex digit; what follows is read as usual.
      if (High >= 0) ++FPos;
      return;
    }
    FPos += 2;
    if (FPendingSkip > 0) { --FPendingSkip; return; }
    Put(DecodeTextByte(uint8_t(High * 16 + Low)));
    return;
  }
  if (FPendingSkip > 0) { --FPendingSkip; return; }
  switch (Symbol) {
    case '\\': case '{': case '}': Put(char32_t(Symbol)); break;
    case '~': Put(0x00A0); break;
    case '_': Put(0x2011); break;
    case '\r': case '\n':
      if (Current().Destination == dsText) EndParagraph();
      break;
    default: break;  // \- (optional hyphen: we never hyphenate), \: and the rest show nothing
  }
}

void TRtfParser::ControlWord(std::string_view Word, bool HasParameter, int Parameter) {
  const bool First = FGroupStart;
  FGroupStart = false;
  TGroupState& Group = Current();

  // Binary data (in pictures and objects) follows; its bytes could look like braces. Text has
  // none, so there the word is ignored: "\bin" in inserted text cannot swallow the document.
  if (Word == "bin" && Group.Destination != dsText) {
    const size_t Count = HasParameter && Parameter > 0 ? size_t(Parameter) : 0;
    FPos += std::min(Count, FRtf.size() - FPos);
    return;
  }
  if (FPendingSkip > 0) { --FPendingSkip; return; }
  if (Group.Destination == dsSkip) return;

  if (First) {
    if (Word == "fonttbl") {
      Group.Destination = dsFontTable;
      FEntryName.clear();
      return;
    }
    if (Word == "colortbl") {
      Group.Destination = dsColorTable;
      FColorGiven = false;
      FRed = FGreen = FBlue = 0;
      return;
    }
    if (std::find(std::begin(SkippedDestinations), std::end(SkippedDestinations), Word) !=
        std::end(SkippedDestinations)) {
      Group.Destination = dsSkip;
      return;
    }
  }
  if (Word == "u") {
    if (HasParameter) Unicode(Parameter);
    return;
  }
  if (Word == "uc") {
    Group.UnicodeSkip = HasParameter ? std::clamp(Parameter, 0, 16) : 1;
    return;
  }
  if (Word == "deff") {
    FDefaultFont = Parameter;
    return;
  }
  switch (Group.Destination) {
    case dsFontTable:
      if (Word == "f") FEntryFont = Parameter;
      return;
    case dsColorTable: {
      int* Component = Word == "red" ? &FRed : Word == "green" ? &FGreen : Word == "blue" ? &FBlue : nullptr;
      if (Component) {
        *Component = HasParameter ? std::clamp(Parameter, 0, 255) : 0;
        FColorGiven = true;
      }
      return;
    }
    case dsSkip: return;
    case dsText: break;
  }
  if (Formatting(Word, HasParameter, Parameter)) return;
  if (Word == "par" || Word == "sect" || Word == "page" || Word == "row") {
    EndParagraph();
    return;
  }
  for (const TSpecialCharacter& Special : SpecialCharacters) {
    if (Word == Special.Word) {
      Put(Special.Character);
      return;
    }
  }
  // Anything else (\rtf1, \ansi, \pard, \viewkind, \deflang, ...) changes nothing we model.
}

// Character formatting words; says whether Word was one. Without a parameter Parameter is 0.
bool TRtfParser::Formatting(std::string_view Word, bool HasParameter, int Parameter) {
  TCharState& Char = Current().Char;
  const bool On = !HasParameter || Parameter != 0;
  if (Word == "plain") {
    Char = TCharState{};
  } else if (Word == "f") {
    Char.Font = Parameter;
  } else if (Word == "fs") {
    Char.HalfPoints =
        Parameter > 0 ? std::clamp(Parameter, MinHalfPoints, MaxHalfPoints) : DefaultHalfPoints;
  } else if (Word == "cf") {
    Char.Color = Parameter;
  } else if (Word == "b") {
    Char.Bold = On;
  } else if (Word == "i") {
    Char.Italic = On;
  } else if (Word == "v") {
    Char.Hidden = On;
  } else if (Word == "ulnone") {
    Char.Underline = false;
  } else if (Word.starts_with("ul") && Word != "ulc") {  // \ul, \uld, \ulw, \uldb...; \ulc is a colour
    Char.Underline = On;
  } else {
    return false;
  }
  return true;
}

void TRtfParser::Unicode(int Parameter) {
  // \u is a signed 16-bit value: negative numbers stand for the upper half.
  char32_t C = Parameter < 0 ? char32_t(Parameter + 65536) : char32_t(Parameter);
  if (Parameter < -32768 || Parameter > 0x10FFFF) C = Replacement;
  if (C >= 0xD800 && C < 0xDC00) {
    FlushSurrogate();
    FHighSurrogate = C;
  } else if (C >= 0xDC00 && C < 0xE000) {
    if (FHighSurrogate) {
      const char32_t Pair = 0x10000 + ((FHighSurrogate - 0xD800) << 10) + (C - 0xDC00);
      FHighSurrogate = 0;
      Put(Pair);
    } else {
      Put(Replacement);
    }
  } else {
    Put(C);
  }
  FPendingSkip = Current().UnicodeSkip;
}

void TRtfParser::FlushSurrogate() {
  if (!FHighSurrogate) return;
  FHighSurrogate = 0;
  Put(Replacement);
}

// One character into the current destination.
void TRtfParser::Put(char32_t C) {
  FlushSurrogate();
  switch (Current().Destination) {
    case dsText: {
      std::string Utf8;
      AppendShowable(Utf8, C);
      AppendText(Utf8);
      break;
    }
    case dsFontTable:
      if (C == ';') FinishFontEntry();
      else if (C >= ' ' && FEntryName.size() < MaxFontName) AppendShowable(FEntryName, C);
      break;
    case dsColorTable:
      if (C == ';') FinishColorEntry();
      break;
    case dsSkip: break;
  }
}

// Plain bytes up to the next brace, backslash or line break.
void TRtfParser::ReadText() {
  FGroupStart = false;
  const bool Text = Current().Destination == dsText;
  std::string Utf8;
  while (FPos < FRtf.size()) {
    const char C = FRtf[FPos];
    if (C == '{' || C == '}' || C == '\\' || C == '\r' || C == '\n') break;
    ++FPos;
    if (FPendingSkip > 0) {
      --FPendingSkip;
      continue;
    }
    const char32_t Decoded = DecodeTextByte(uint8_t(C));
    if (!Decoded) continue;
    if (Text) {
      if (FHighSurrogate) FlushSurrogate();
      AppendShowable(Utf8, Decoded);
    } else {
      Put(Decoded);
    }
  }
  AppendText(Utf8);
}

void TRtfParser::AppendText(const std::string& Utf8) {
  if (Utf8.empty() || Current().Char.Hidden) return;
  TRichFormat Format = Resolve(Current().Char);
  std::vector<TRichRun>& Runs = FParagraph.Runs;
  if (!Runs.empty() && static_cast<const TRichFormat&>(Runs.back()) == Format) {
    Runs.back().Text += Utf8;
    return;
  }
  TRichRun Run;
  static_cast<TRichFormat&>(Run) = std::move(Format);
  Run.Text = Utf8;
  Runs.push_back(std::move(Run));
}

void TRtfParser::EndParagraph() {
  FlushSurrogate();
  FParagraph.Mark = Resolve(Current().Char);
  FDocument.Paragraphs.push_back(std::move(FParagraph));
  FParagraph = TRichParagraph{};
}

void TRtfParser::FinishFontEntry() {
  // Names are trimmed: writers put a space between the last control word's delimiter and ';'.
  const size_t First = FEntryName.find_first_not_of(' ');
  if (First != std::string::npos) {
    const size_t Last = FEntryName.find_last_not_of(' ');
    FFonts[FEntryFont] = FEntryName.substr(First, Last - First + 1);
  }
  FEntryName.clear();
}

void TRtfParser::FinishColorEntry() {
  if (FColorGiven) FColors.push_back(RGB(uint8_t(FRed), uint8_t(FGreen), uint8_t(FBlue)));
  else FColors.push_back(std::nullopt);
  FRed = FGreen = FBlue = 0;
  FColorGiven = false;
}

TRichFormat TRtfParser::Resolve(const TCharState& State) const {
  TRichFormat Format;
  auto Font = FFonts.find(State.Font < 0 ? FDefaultFont : State.Font);
  if (Font == FFonts.end()) Font = FFonts.find(FDefaultFont);  // an unknown \f: the default font
  if (Font != FFonts.end()) Format.FontName = Font->second;
  Format.HalfPoints = State.HalfPoints;
  Format.Bold = State.Bold;
  Format.Italic = State.Italic;
  Format.Underline = State.Underline;
  if (State.Color >= 0 && size_t(State.Color) < FColors.size() && FColors[size_t(State.Color)])
    Format.Color = *FColors[size_t(State.Color)];
  return Format;
}

// ---------------------------------------------------------------------------------------------
// Plain text

TRichDocument ReadPlainText(std::string_view Text) {
  TRichDocument Document;
  TRichParagraph Paragraph;
  std::string Line;
  const auto EndLine = [&] {
    if (!Line.empty()) {
      TRichRun Run;
      Run.Text = std::move(Line);
      Paragraph.Runs.push_back(std::move(Run));
      Line.clear();
    }
    Document.Paragraphs.push_back(std::move(Paragraph));
    Paragraph = TRichParagraph{};
  };
  size_t Pos = 0;
  while (Pos < Text.size()) {
    const char C = Text[Pos];
    if (C == '\r' || C == '\n') {
      Pos += (C == '\r' && Pos + 1 < Text.size() && Text[Pos + 1] == '\n') ? 2 : 1;
      EndLine();
      continue;
    }
    // UTF-8 where the bytes are well formed, else a code-page byte.
    uint32_t CodePoint;
    if (!NextWellFormedCodePoint(Text, Pos, CodePoint)) CodePoint = DecodeTextByte(uint8_t(Text[Pos++]));
    AppendShowable(Line, CodePoint);
  }
  if (!Line.empty()) EndLine();
  return Document;
}

bool LooksLikeRtf(std::string_view Text) {
  const size_t Start = Text.find_first_not_of(" \t\r\n");
  return Start != std::string_view::npos && Text.substr(Start).starts_with("{\\rtf");
}

}  // namespace

TRichDocument ReadRtf(const std::string& Rtf) {
  if (!LooksLikeRtf(Rtf)) return ReadPlainText(Rtf);
  return TRtfParser(Rtf).Parse();
}
