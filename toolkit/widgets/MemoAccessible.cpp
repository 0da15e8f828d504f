// The memo's text as a screen reader reads it: the lines joined by "\n", offsets in characters.
#include "toolkit/core/Utf8.h"
#include "toolkit/widgets/Memo.h"

TAccessibleStates TMemo::AccessibleStates() const {
  TAccessibleStates S = TScrollingTextView::AccessibleStates() | asMultiLine | asSelectableText;
  S |= FReadOnly ? asReadOnly : asEditable;
  return S;
}

std::string TMemo::AccessibleTextContents() const {
  std::string Text;
  for (int I = 0; I < FLines->Count(); ++I) {
    if (I) Text += '\n';
    Text += FLines->Strings(I);
  }
  return Text;
}

int TMemo::CharOffsetOf(TMemoPos P) const {
  int Offset = 0;
  for (int I = 0; I < P.Line && I < FLines->Count(); ++I) Offset += int(Utf8Length(FLines->Strings(I))) + 1;
  if (P.Line < FLines->Count()) Offset += int(Utf8CharOffset(FLines->Strings(P.Line), P.Offset));
  return Offset;
}

TMemoPos TMemo::PosOfCharOffset(int Offset) const {
  if (FLines->Count() == 0 || Offset <= 0) return {};
  for (int I = 0; I < FLines->Count(); ++I) {
    const std::string& Line = FLines->Strings(I);
    const int Length = int(Utf8Length(Line));
    if (Offset <= Length) return {I, Utf8ByteOffset(Line, size_t(Offset))};
    Offset -= Length + 1;
  }
  const int Last = FLines->Count() - 1;
  return {Last, FLines->Strings(Last).size()};
}

// A read-only memo shows no caret.
int TMemo::AccessibleCaretOffset() const { return FReadOnly ? -1 : CharOffsetOf(FSelection.Caret); }

bool TMemo::SetAccessibleCaretOffset(int Offset) {
  if (FReadOnly) return false;
  MoveCaret(PosOfCharOffset(Offset), false);
  EnsureCaretVisible();
  return true;
}

bool TMemo::AccessibleSelection(int& Start, int& End) const {
  if (FSelection.Empty()) return false;
  Start = CharOffsetOf(FSelection.Start());
  End = CharOffsetOf(FSelection.End());
  return true;
}

bool TMemo::SetAccessibleSelection(int Start, int End) {
  FSelection.Anchor = PosOfCharOffset(Start);
  FSelection.Caret = PosOfCharOffset(End);
  Invalidate();
  return true;
}
