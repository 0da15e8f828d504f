// The RTF reader: the help document's structure, escapes, groups, tables, and input that is
// broken, hostile or not RTF at all.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "toolkit/widgets/RtfReader.h"

// Readable failure messages.
void PrintTo(const TRichRun& Run, std::ostream* Out) {
  *Out << "{\"" << Run.Text << "\" font=\"" << Run.FontName << "\" hp=" << Run.HalfPoints
       << (Run.Bold ? " b" : "") << (Run.Italic ? " i" : "") << (Run.Underline ? " ul" : "")
       << " color=" << std::hex << Run.Color << std::dec << "}";
}

namespace {

using namespace std::string_literals;

// The outer group opens here and stays open; HelpDocument supplies its closing brace. The header
// ends with \fs32 and \cf0 in force, so the text that follows starts at 32 half points in colour
// entry 0.
const char* const HelpHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
    "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
    "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n";

// The help document as the program writes it; Company goes in unescaped.
std::string HelpDocument(const std::string& Company = "Ostrelo") {
  // The title is bold only inside its own group, so the two \par after it are not bold. \fs24
  // comes after both of them, which leaves the empty second paragraph at size 32. Of the two
  // spaces after \emdash the first ends the control word and the second is text. A Company with
  // braces or backslashes changes the structure from that point on.
  return std::string(HelpHeader) + "{\\b " + Company + " QX-4410 Settings Program}\\par\\par\\fs24\r\n" +
         "This program will help you set up your board. \\par\\par\r\n" +
         "{\\cf1\\fs24\\b Yellow circles} provide information about a connector.\\par\\par\r\n" +
         "Before you start: {\\fs32\\b Note:} Make sure the board is seated \\emdash  the "
         "configuration is read when the program starts.\\par\\par\r\n}";
}

// Grey and Yellow must match entries 0 and 1 of the colour table in HelpHeader, which \cf0 and
// \cf1 select.
const TColor Grey = RGB(64, 64, 64);
const TColor Yellow = RGB(255, 255, 64);

// Italic and Underline keep the defaults of TRichRun, so an expected run built here also demands
// whatever those defaults are. The default font is the one HelpHeader declares.
TRichRun MakeRun(std::string Text, int HalfPoints, bool Bold, TColor Color, std::string Font = "Verdana") {
  TRichRun R;
  R.Text = std::move(Text);
  R.FontName = std::move(Font);
  R.HalfPoints = HalfPoints;
  R.Bold = Bold;
  R.Color = Color;
  return R;
}

// Paragraph texts joined by '|', for tables that care about text only.
std::string Texts(const TRichDocument& Document) {
  // The bar goes before each paragraph but the first, so an empty paragraph shows as two bars in a
  // row: "a||b". No paragraphs and one empty paragraph both give "", so a test that must tell them
  // apart has to check the count as well.
  std::string Result;
  for (size_t P = 0; P < Document.Paragraphs.size(); ++P) {
    if (P) Result += '|';
    for (const TRichRun& R : Document.Paragraphs[P].Runs) Result += R.Text;
  }
  return Result;
}

// The one run of a one-paragraph document, or a default run when the shape is different.
TRichRun OnlyRun(const TRichDocument& Document) {
  if (Document.Paragraphs.size() != 1 || Document.Paragraphs[0].Runs.size() != 1) {
    // An ASSERT macro returns without a value and cannot be used in a function that returns a run.
    // This records the failure and goes on, and the caller then compares against a default run.
    ADD_FAILURE() << "expected one paragraph with one run, got \"" << Texts(Document) << "\"";
    return {};
  }
  return Document.Paragraphs[0].Runs[0];
}

// Checks the byte structure: each lead byte must be followed by as many continuation bytes as it
// announces. The index moves by whole sequences, and an empty string passes.
bool IsValidUtf8(const std::string& S) {
  for (size_t I = 0; I < S.size();) {
    const unsigned char C = S[I];
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is 14,
    // so 3; 0xF0 >> 3 is 30, so 4. A continuation byte such as 0xA9 matches none of these and
    // gives 0, which is rejected below.
    size_t Length = C < 0x80 ? 1 : (C >> 5) == 6 ? 2 : (C >> 4) == 14 ? 3 : (C >> 3) == 30 ? 4 : 0;
    // The length test has to come before the loop, which reads up to S[I + Length - 1]. It also
    // turns down a sequence cut off by the end of the string.
    if (Length == 0 || I + Length > S.size()) return false;
    for (size_t K = 1; K < Length; ++K)
      if ((static_cast<unsigned char>(S[I + K]) & 0xC0) != 0x80) return false;
    I += Length;
  }
  return true;
}

TEST(RtfReader, HelpDocumentGivesItsParagraphsAndRuns) {
  const TRichDocument Doc = ReadRtf(HelpDocument());
  // An empty inner list is a paragraph without runs, made by the second \par of a pair. The last
  // one is there because the document ends in \par\par; the line break and closing brace after
  // that pair add no ninth paragraph.
  const std::vector<std::vector<TRichRun>> Expected = {
      {MakeRun("Ostrelo QX-4410 Settings Program", 32, true, Grey)},
      {},
      {MakeRun("This program will help you set up your board. ", 24, false, Grey)},
      {},
      {MakeRun("Yellow circles", 24, true, Yellow),
       MakeRun(" provide information about a connector.", 24, false, Grey)},
      {},
      {MakeRun("Before you start: ", 24, false, Grey), MakeRun("Note:", 32, true, Grey),
       MakeRun(" Make sure the board is seated \u2014 the configuration is read when the program "
           "starts.", 24, false, Grey)},
      {},
  };
  // This has to stop the test on a mismatch, since the loop indexes Doc.Paragraphs by the expected
  // count.
  ASSERT_EQ(Doc.Paragraphs.size(), Expected.size()) << Texts(Doc);
  for (size_t P = 0; P < Expected.size(); ++P) {
    SCOPED_TRACE("paragraph " + std::to_string(P));
    EXPECT_EQ(Doc.Paragraphs[P].Runs, Expected[P]);
  }
  // An empty line is as high as the size in force at its paragraph mark.
  EXPECT_EQ(Doc.Paragraphs[1].Mark.HalfPoints, 32);
  // \fs24 was read before this paragraph's mark, but only after the mark of paragraph 1, hence 24
  // here and 32 there.
  EXPECT_EQ(Doc.Paragraphs[3].Mark.HalfPoints, 24);
  EXPECT_EQ(Doc.Paragraphs[1].Mark.FontName, "Verdana");
  EXPECT_FALSE(Doc.Paragraphs[1].Mark.Bold);
}

TEST(RtfReader, EscapesAndSpecialCharactersGiveUtf8) {
  struct TCase {
    const char* Body;
    const char* Text;
  } Cases[] = {
      {"caf\\'e9 \\'80 \\'E9", "caf\u00e9 \u20ac \u00e9"},
      {"\\'93quoted\\'94 \\'85", "\u201cquoted\u201d \u2026"},
      {"raw \xE9\xFC", "raw \u00e9\u00fc"},  // bytes above 127 are code page 1252 too
      {"\\\\ \\{ \\}", "\\ { }"},
      {"a\\~b\\_c", "a\u00a0b\u2011c"},
      {"co\\-operate", "cooperate"},
      {"\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\endash\\emdash", "\u2018\u2019\u201c\u201d\u2022\u2013\u2014"},
      {"x\\emdash  y", "x\u2014 y"},          // the word eats exactly one space
      {"x\\emdash\ty", "x\u2014\ty"},
      {"a\\tab b\\line c", "a\tb\nc"},
      {"\\u8212?x", "\u2014x"},                // one fallback character skipped
      {"\\uc0\\u8212 x", "\u2014x"},
      {"\\uc2\\u8212\\'97\\'97x", "\u2014x"},  // an escape counts as one fallback character
      {"\\u-3913?", "\uf0b7"},                 // negative: the upper half of the 16-bit range
      {"\\u-10179?\\u-8704?", "\U0001F600"},   // a surrogate pair
      {"\\u-8704?x", "\ufffdx"},               // a lone low surrogate
      {"\\u-10179?x", "\ufffdx"},              // a lone high surrogate
      {"x\\unknownword y\\foo12 z", "xyz"},
      {"a\\Z b", "a b"},                       // upper case ends a control word: a symbol
      {"line\r\nbreaks\ronly\nin source", "linebreaksonlyin source"},
      {"{\\*\\ignored secret {nested}}shown", "shown"},
      {"{\\info{\\title T}{\\author A}}shown", "shown"},
      {"{\\pict\\wmetafile8 0123abcd}shown", "shown"},
      {"{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}", "link"},
      {"a{\\*\\blob\\bin2 {{}b", "ab"},        // binary bytes are skipped, braces included
      {"a\\bin2 {{}b", "ab"},                  // text holds no binary data
      {"\\'09tab\\'00nul\\'0a", "\ttabnul"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Body);
    // The space after \ansi ends that control word and is not text, so the expected strings begin
    // directly with the body.
    EXPECT_EQ(Texts(ReadRtf(std::string("{\\rtf1\\ansi ") + Case.Body + "}")), Case.Text);
  }
}

TEST(RtfReader, GroupsSaveAndRestoreCharacterFormatting) {
  // \plain inside the group drops the bold taken over from outside, so "e" is italic only. \pard
  // resets paragraph settings and leaves bold alone, so "g" and "h" share a format and join into
  // one run.
  const TRichDocument Doc = ReadRtf("{\\rtf1 a{\\b b{\\i\\ul c}d{\\plain\\i e}}f\\b g\\pard h\\b0 i}");
  ASSERT_EQ(Doc.Paragraphs.size(), 1u);
  struct TExpected {
    const char* Text;
    bool Bold, Italic, Underline;
  } Expected[] = {{"a", false, false, false}, {"b", true, false, false}, {"c", true, true, true},
                  {"d", true, false, false},  {"e", false, true, false}, {"f", false, false, false},
                  {"gh", true, false, false}, {"i", false, false, false}};
  const std::vector<TRichRun>& Runs = Doc.Paragraphs[0].Runs;
  // The count also proves the joining of "gh": split, there would be nine runs, and the loop would
  // read past the end of Expected.
  ASSERT_EQ(Runs.size(), std::size(Expected)) << Texts(Doc);
  for (size_t I = 0; I < Runs.size(); ++I) {
    SCOPED_TRACE(Expected[I].Text);
    EXPECT_EQ(Runs[I].Text, Expected[I].Text);
    EXPECT_EQ(Runs[I].Bold, Expected[I].Bold);
    EXPECT_EQ(Runs[I].Italic, Expected[I].Italic);
    EXPECT_EQ(Runs[I].Underline, Expected[I].Underline);
  }
}

TEST(RtfReader, CharacterFormattingWords) {
  // The outer group is left open for each case to add its body and the closing brace. \deff1 comes
  // before the font table, so the number can be resolved to a name only later. Font 1 has a nested
  // group, a hex escape and a space before its semicolon, none of which may end up in the name
  // except the escaped letter.
  const std::string Tables =
      "{\\rtf1\\deff1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss{\\*\\panose 020b}Ari\\'e1l ;}"
      "\\f2\\fnil Courier;}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue300;}";
  // Each case compares the whole run, so a word that disturbs another attribute fails too. Sizes
  // are bounded: \fs0 gives 24, and a number too long for an integer gives 3276.
  struct TCase {
    const char* Body;
    TRichRun Expected;
  } Cases[] = {
      {"x", MakeRun("x", 24, false, clWindowText, "Ari\u00e1l")},         // \deff's font
      {"\\f0 x", MakeRun("x", 24, false, clWindowText, "Times New Roman")},
      {"\\f2 x", MakeRun("x", 24, false, clWindowText, "Courier")},       // entry without a group
      {"\\f9 x", MakeRun("x", 24, false, clWindowText, "Ari\u00e1l")},    // unknown font: default
      {"\\cf1 x", MakeRun("x", 24, false, RGB(255, 0, 0), "Ari\u00e1l")},
      {"\\cf2 x", MakeRun("x", 24, false, RGB(0, 0, 255), "Ari\u00e1l")}, // 300 clamps to 255
      {"\\cf0 x", MakeRun("x", 24, false, clWindowText, "Ari\u00e1l")},   // empty entry: auto
      {"\\cf7 x", MakeRun("x", 24, false, clWindowText, "Ari\u00e1l")},   // no such entry
      {"\\cf-1 x", MakeRun("x", 24, false, clWindowText, "Ari\u00e1l")},
      {"\\fs40 x", MakeRun("x", 40, false, clWindowText, "Ari\u00e1l")},
      {"\\fs0 x", MakeRun("x", 24, false, clWindowText, "Ari\u00e1l")},
      {"\\fs99999999999999999999 x", MakeRun("x", 3276, false, clWindowText, "Ari\u00e1l")},
      {"\\b\\b0 x", MakeRun("x", 24, false, clWindowText, "Ari\u00e1l")},
      {"\\b1 x", MakeRun("x", 24, true, clWindowText, "Ari\u00e1l")},
      {"\\b\\fs30\\cf1\\f0\\plain x", MakeRun("x", 24, false, clWindowText, "Ari\u00e1l")},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Body);
    EXPECT_EQ(OnlyRun(ReadRtf(Tables + Case.Body + "}")), Case.Expected);
  }
  struct TFlagCase {
    const char* Body;
    bool Italic, Underline;
  } Flags[] = {{"\\i x", true, false},     {"\\i\\i0 x", false, false}, {"\\ul x", false, true},
               {"\\ul\\ulnone x", false, false}, {"\\ul\\ul0 x", false, false},
               {"\\uldb x", false, true}};
  for (const TFlagCase& Case : Flags) {
    SCOPED_TRACE(Case.Body);
    const TRichRun R = OnlyRun(ReadRtf(std::string("{\\rtf1 ") + Case.Body + "}"));
    EXPECT_EQ(R.Italic, Case.Italic);
    EXPECT_EQ(R.Underline, Case.Underline);
  }
}

TEST(RtfReader, HiddenTextIsLeftOut) {
  // The space before "too" and the one after it lie outside the hidden stretches and stay. The
  // spaces after \v and \v0 only end those words.
  EXPECT_EQ(Texts(ReadRtf("{\\rtf1 shown{\\v hidden} too \\v gone\\v0 back}")), "shown too back");
}

TEST(RtfReader, ParagraphBreaks) {
  // The count is checked beside the text because "{\\rtf1 \\par}" and "{\\rtf1 }" both give "",
  // the first with one paragraph and the second with none.
  struct TCase {
    const char* Rtf;
    const char* Texts;
    size_t Paragraphs;
  } Cases[] = {
      {"{\\rtf1 a\\par b}", "a|b", 2},
      {"{\\rtf1 a\\par\\par b}", "a||b", 3},
      {"{\\rtf1 a\\par}", "a", 1},               // nothing after the last \par: no paragraph
      {"{\\rtf1 a\\par {\\b }}", "a", 1},
      {"{\\rtf1 \\par}", "", 1},
      {"{\\rtf1 a\\\r\nb}", "a|b", 2},           // backslash before a line break is \par
      {"{\\rtf1 a\\page b\\sect c}", "a|b|c", 3},
      {"{\\rtf1 }", "", 0},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Rtf);
    const TRichDocument Doc = ReadRtf(Case.Rtf);
    EXPECT_EQ(Texts(Doc), Case.Texts);
    EXPECT_EQ(Doc.Paragraphs.size(), Case.Paragraphs);
  }
}

TEST(RtfReader, AdjacentTextInTheSameFormatIsOneRun) {
  // Groups and words that change nothing visible must not split runs.
  const TRichRun R = OnlyRun(ReadRtf("{\\rtf1 \\b a{b}\\pard{\\b c}\\b1 d\\unknown e}"));
  // If the text had been split, OnlyRun would have reported it and returned an empty run, so this
  // check would fail as well.
  EXPECT_EQ(R.Text, "abcde");
  EXPECT_TRUE(R.Bold);
}

TEST(RtfReader, InputThatIsNotRtfIsPlainText) {
  // Input counts as RTF by how it starts: "rtf1 {\\ansi" lacks the opening brace and backslash and
  // is kept literally. One line break at the end adds no paragraph, while a blank line in the
  // middle gives an empty one. The choice between UTF-8 and code page 1252 is made per sequence,
  // so both spellings of the accented letter work in one string.
  struct TCase {
    // A std::string, because a plain character pointer would end at the NUL byte in one of the
    // cases.
    std::string Input;
    const char* Texts;
  } Cases[] = {
      {"Hello\r\nWorld\n\nEnd", "Hello|World||End"},
      {"one line\n", "one line"},
      {"caf\xC3\xA9 and caf\xE9", "caf\u00e9 and caf\u00e9"},  // UTF-8 where valid, else 1252
      {"\xF0\x9F\x98\x80 \xED\xA0\x80", "\U0001F600 \u00ed\u00a0\u20ac"},  // no encoded surrogates
      {"{braces} \\par \\b", "{braces} \\par \\b"},
      {"nul\0byte"s, "nulbyte"},
      {"rtf1 {\\ansi", "rtf1 {\\ansi"},
      {"", ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Input);
    const TRichDocument Doc = ReadRtf(Case.Input);
    EXPECT_EQ(Texts(Doc), Case.Texts);
    for (const TRichParagraph& P : Doc.Paragraphs)
      for (const TRichRun& R : P.Runs) EXPECT_EQ(static_cast<const TRichFormat&>(R), TRichFormat{});
  }
}

TEST(RtfReader, MalformedInputGivesWhatCanBeRead) {
  struct TCase {
    const char* Name;
    std::string Rtf;
    std::string Texts;
  } Cases[] = {
      {"missing closing brace", "{\\rtf1 abc", "abc"},
      {"extra closing braces", "{\\rtf1 abc}}}} def", "abc def"},
      {"ends after a backslash", "{\\rtf1 abc\\", "abc"},
      {"ends inside a control word", "{\\rtf1 abc\\emd", "abc"},
      {"ends inside a parameter", "{\\rtf1 abc\\fs2", "abc"},
      {"ends inside a hex escape", "{\\rtf1 abc\\'4", "abc"},
      {"hex escape without digits", "{\\rtf1 abc\\'zzdef", "abczzdef"},
      {"hex escape with one digit", "{\\rtf1 abc\\'4zdef", "abczdef"},
      {"ends after \\u", "{\\rtf1 abc\\u", "abc"},
      {"huge \\u", "{\\rtf1 \\u99999999999999 x}", "\ufffd"},  // x is its fallback
      {"\\u zero", "{\\rtf1 \\u0 x}", ""},
      {"\\u control character", "{\\rtf1 \\u7 x\\u10 y}", "\n"},
      {"huge \\uc", "{\\rtf1 \\uc999999999\\u8212 abcdefghijklmnopqrstuvwxyz}", "\u2014qrstuvwxyz"},
      {"negative \\uc", "{\\rtf1 \\uc-5\\u8212 x}", "\u2014x"},
      {"fallback stops at a group", "{\\rtf1 \\uc5\\u8212 a{b}c}", "\u2014bc"},
      {"NUL bytes", "{\\rtf1 a\0b\\'00c}"s, "abc"},
      {"huge \\bin", "{\\rtf1 a{\\*\\x\\bin999999999999 xyz}b}", "a"},
      {"negative \\bin", "{\\rtf1 a{\\*\\x\\bin-5 }b}", "ab"},
      {"\\bin in text", "{\\rtf1 a\\bin999999999999 xyz}", "axyz"},
      {"control word too long", "{\\rtf1 a\\" + std::string(100, 'b') + " x}", "ax"},
      {"\\* in mid-group", "{\\rtf1 a\\*b}", "ab"},
      {"destination word in mid-group", "{\\rtf1 C:\\info\\fonttbl x}", "C:x"},
      {"unclosed font table", "{\\rtf1{\\fonttbl{\\f0 Unclosed", ""},
      {"unclosed colour table", "{\\rtf1{\\colortbl\\red9", ""},
      {"colour table text", "{\\rtf1{\\colortbl junk;\\red1 more}\\cf0 x}", "x"},
      {"font name with escapes", "{\\rtf1{\\fonttbl{\\f0 A\\{B\\'7d\\u8212?;}}x}", "x"},
      {"only braces", "{\\rtf1{{{}}}}", ""},
      {"empty rtf", "{\\rtf", ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(Texts(ReadRtf(Case.Rtf)), Case.Texts);
  }
}

TEST(RtfReader, DeepNestingIsCappedWithoutRecursion) {
  // Deep enough that a reader calling itself once per brace would risk running out of stack.
  const size_t Depth = 200000;
  // Groups past the cap are skipped whole; text after them is read again.
  std::string Rtf = "{\\rtf1 a" + std::string(Depth, '{') + "deep\\}" + std::string(Depth, '}') + "b}";
  // The brace in "deep\\}" is escaped and closes nothing, so openings and closings balance and "b"
  // is back in the outer group.
  EXPECT_EQ(Texts(ReadRtf(Rtf)), "ab");
  // Within the cap, formatting still comes back at each level.
  std::string Shallow = "{\\rtf1 ";
  // Each level switches bold on again, so "x" is bold. After 500 closings "y" must have the format
  // from before the first of these groups.
  for (int I = 0; I < 500; ++I) Shallow += "{\\b ";
  Shallow += "x" + std::string(500, '}') + "y}";
  const TRichDocument Doc = ReadRtf(Shallow);
  ASSERT_EQ(Doc.Paragraphs.size(), 1u);
  // Two runs are needed before Runs[1] may be read.
  ASSERT_EQ(Doc.Paragraphs[0].Runs.size(), 2u);
  EXPECT_TRUE(Doc.Paragraphs[0].Runs[0].Bold);
  EXPECT_FALSE(Doc.Paragraphs[0].Runs[1].Bold);
  // Unclosed at the end.
  EXPECT_EQ(Texts(ReadRtf("{\\rtf1 c" + std::string(Depth, '{') + "x")), "c");
}

TEST(RtfReader, UnescapedCompanyNameLeavesTheRestOfTheDocumentIntact) {
  // Each name upsets the title differently: closing its group or the whole document early, leaving
  // groups open, opening an ignored group, or ending in a backslash or unfinished escape that
  // takes in the space after it. \bin99999 would swallow everything that follows if it were obeyed
  // in text.
  const char* const Names[] = {"Acme {Tools}", "Acme}", "Acme}}}", "Acme{{{", "C:\\Acme\\info",
                               "Back\\", "{\\*\\x", "\\'", "Acme\\u", "\\bin99999 Acme"};
  for (const char* Name : Names) {
    SCOPED_TRACE(Name);
    const TRichDocument Doc = ReadRtf(HelpDocument(Name));
    const std::string All = Texts(Doc);
    // Later paragraphs survive, and the yellow heading keeps its own formatting.
    EXPECT_NE(All.find("Make sure the board is seated \u2014 the configuration"), std::string::npos) << All;
    // Stays false if the heading is missing or was joined with its neighbours, since the run's
    // text must match exactly.
    bool FoundYellow = false;
    for (const TRichParagraph& P : Doc.Paragraphs)
      for (const TRichRun& R : P.Runs)
        if (R.Text == "Yellow circles") FoundYellow = R.Bold && R.Color == Yellow && R.HalfPoints == 24;
    EXPECT_TRUE(FoundYellow) << All;
  }
}

// Random mixtures of RTF tokens and bytes: whatever comes in, the model keeps its promises.
TEST(RtfReader, AnyInputGivesAWellFormedDocument) {
  const std::vector<std::string> Tokens = {"{", "}", "\\", "\\par ", "\\b ", "\\b0", "\\fs", "\\cf1 ", "\\f0",
                                "\\'", "\\'e9", "\\u", "\\u-10179?", "\\uc3", "\\*", "\\fonttbl",
                                "\\colortbl", "\\red255;", ";", "\\bin4 ", "\\v", "text ", "\r\n",
                                "\\~", "9", "-", "\xC3", "\xA9", "\0"s};
  // The fixed seed gives the same inputs on each run, so a failing round can be repeated.
  std::mt19937 Random(4410);
  for (int Round = 0; Round < 3000; ++Round) {
    // Every fourth round starts without the RTF header, which mostly exercises the plain text
    // path: 750 of the 3000 rounds.
    std::string Rtf = Round % 4 ? "{\\rtf1 " : "";
    const int Count = int(Random() % 60);
    for (int I = 0; I < Count; ++I) {
      // About one piece in five is a single random byte, NUL and values above 127 included; the
      // others are whole tokens.
      if (Random() % 5 == 0) Rtf += char(Random() % 256);
      else Rtf += Tokens[Random() % Tokens.size()];
    }
    SCOPED_TRACE(Rtf);
    const TRichDocument Doc = ReadRtf(Rtf);
    for (const TRichParagraph& P : Doc.Paragraphs) {
      for (size_t I = 0; I < P.Runs.size(); ++I) {
        const TRichRun& R = P.Runs[I];
        // The promises checked from here on: no run is empty, text is well-formed UTF-8 without
        // NUL, and sizes stay within 2 to 3276 half points, the upper end being what an oversized
        // \fs is cut to.
        ASSERT_FALSE(R.Text.empty());
        ASSERT_TRUE(IsValidUtf8(R.Text));
        ASSERT_EQ(R.Text.find('\0'), std::string::npos);
        ASSERT_GE(R.HalfPoints, 2);
        ASSERT_LE(R.HalfPoints, 3276);
        // Neighbouring runs must differ in format, or they should have been one run. The casts
        // leave the text out of the comparison; with it, two runs in the same format but with
        // different words would pass.
        if (I > 0) {
          ASSERT_NE(static_cast<const TRichFormat&>(R), static_cast<const TRichFormat&>(P.Runs[I - 1]));
        }
      }
    }
  }
}

}  // namespace
