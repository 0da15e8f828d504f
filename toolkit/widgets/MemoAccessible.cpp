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

// The character's box as Paint lays it out: the display line's row, its pen position after the
// line's indent, its advance (a tab's to the next stop); a line's end is a box no wider than 0.
TRect TMemo::AccessibleCharacterExtents(int Offset) const {
  if (!Showing() || FDisplay.empty() || Offset < 0 || Offset >= int(Utf8Length(AccessibleTextContents()))) return {};
  const TMemoPos P = PosOfCharOffset(Offset);
  const int Row = DisplayIndexOf(P);
  const TDisplayLine& L = FDisplay[Row];
  const std::string& S = FLines->Strings(L.Line);
  const int X = XOf(P);
  int Width = 0;
  if (P.Offset < L.Start + L.Length) {
    size_t I = P.Offset;
    Width = Advance(NextCodePoint(S, I), X - LineIndent(L));
  }
  const TRect R = TextRect();
  const TPoint At = ClientToScreen({R.Left + X, R.Top + (Row - ScrollPos()) * LineHeight()});
  return Bounds(At.X, At.Y, Width, LineHeight());
}

int TMemo::AccessibleOffsetAtPoint(TPoint Point) const {
  if (!Showing() || FDisplay.empty()) return -1;
  const TPoint P = ScreenToClient(Point);
  const TRect R = TextRect();
  if (!R.Contains(P)) return -1;
  const int Row = ScrollPos() + (P.Y - R.Top) / LineHeight();
  if (Row >= int(FDisplay.size())) return -1;
  const TDisplayLine& L = FDisplay[Row];
  const std::string& S = FLines->Strings(L.Line);
  const int X = P.X - R.Left - LineIndent(L);
  int Cur = 0;
  for (size_t I = L.Start; I < L.Start + L.Length;) {
    const size_t At = I;
    const int A = Advance(NextCodePoint(S, I), Cur);
    if (X >= Cur && X < Cur + A) return CharOffsetOf({L.Line, At});
    Cur += A;
  }
  return -1;
}
