// RtfReader: turns RTF text into a TRichDocument, the paragraphs and formatted runs a rich-text
// view lays out and draws. It reads the part of RTF the program's help texts use (fonts,
// colours, sizes, bold/italic/underline, paragraphs, special characters, Unicode) and skips the
// rest. Input is untrusted: any bytes give a document, never an exception or a crash.
#pragma once
#include <string>
#include <vector>

#include "toolkit/graphics/Color.h"

// Character formatting of a run. The defaults are what RTF assumes before any control word.
struct TRichFormat {
  std::string FontName;        // font table name; empty: the view's own font
  int HalfPoints = 24;         // \fs: size in half-points, 2..3276
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  TColor Color = clWindowText; // colour table entry as $00BBGGRR; "auto" gives clWindowText
  bool operator==(const TRichFormat&) const = default;
};

// Text in one format. Text is UTF-8; '\t' is a tab and '\n' a line break inside the paragraph.
struct TRichRun : TRichFormat {
  std::string Text;
  bool operator==(const TRichRun&) const = default;
};

struct TRichParagraph {
  std::vector<TRichRun> Runs;  // adjacent runs always differ in format; none for an empty line
  TRichFormat Mark;            // the format at the paragraph's end: sizes an empty line
};

struct TRichDocument {
  std::vector<TRichParagraph> Paragraphs;
};

// Reads RTF ("{\rtf..."). Anything else is taken as plain text, one paragraph per line, in
// UTF-8 where the bytes are valid UTF-8 and Windows-1252 where they are not. Never throws
// (except std::bad_alloc).
TRichDocument ReadRtf(const std::string& Rtf);
