// Fuzzes ReadRtf with arbitrary bytes. Beyond crashes and sanitizer reports it checks what a
// renderer relies on: every run holds valid UTF-8 without NUL, has text, differs in format from
// the run before it, and has a size in the documented range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "toolkit/widgets/RtfReader.h"

namespace {

bool IsValidUtf8(const std::string& S) {
  for (size_t I = 0; I < S.size();) {
    const unsigned char C = S[I];
    const size_t Length = C < 0x80 ? 1 : (C >> 5) == 6 ? 2 : (C >> 4) == 14 ? 3 : (C >> 3) == 30 ? 4 : 0;
    if (Length == 0 || I + Length > S.size()) return false;
    for (size_t K = 1; K < Length; ++K)
      if ((static_cast<unsigned char>(S[I + K]) & 0xC0) != 0x80) return false;
    I += Length;
  }
  return true;
}

void Check(bool Condition) {
  if (!Condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const TRichDocument Document = ReadRtf(std::string(reinterpret_cast<const char*>(Data), Size));
  for (const TRichParagraph& Paragraph : Document.Paragraphs) {
    Check(Paragraph.Mark.HalfPoints >= 2 && Paragraph.Mark.HalfPoints <= 3276);
    for (size_t I = 0; I < Paragraph.Runs.size(); ++I) {
      const TRichRun& Run = Paragraph.Runs[I];
      Check(!Run.Text.empty());
      Check(IsValidUtf8(Run.Text) && IsValidUtf8(Run.FontName));
      Check(Run.Text.find('\0') == std::string::npos);
      Check(Run.HalfPoints >= 2 && Run.HalfPoints <= 3276);
      if (I > 0) Check(!(static_cast<const TRichFormat&>(Run) == Paragraph.Runs[I - 1]));
    }
  }
  return 0;
}
