#include "toolkit/widgets/Memo.h"

#include <algorithm>

#include "toolkit/core/Utf8.h"

// The memo's selection, editing and keyboard. Construction, layout and painting are in
// Memo.cpp; scrolling and the mouse are TScrollingTextView's.

namespace {

constexpr uint32_t KeyDelete = 0x2E;  // the platform's VK_DELETE

// The character boundary at or before Offset: text from files may hold malformed bytes, so the
// boundaries are the ones decoding finds, walked from the start.
size_t BoundaryAtOrBefore(const std::string& S, size_t Offset) {
  if (Offset >= S.size()) return S.size();
  size_t I = 0, Last = 0;
  while (I <= Offset && I < S.size()) {
    Last = I;
    NextCodePoint(S, I);
  }
  return I <= Offset ? I : Last;
}

// Stepping back one byte and rounding down gives the start of the previous character: from 3 in
// "aé", byte 2 rounds to 1.
size_t BoundaryBefore(const std::string& S, size_t Offset) {
  if (Offset == 0) return 0;
  return BoundaryAtOrBefore(S, Offset - 1);
}

// Offset must already be on a boundary, because decoding starts right there.
size_t BoundaryAfter(const std::string& S, size_t Offset) {
  if (Offset >= S.size()) return S.size();
  NextCodePoint(S, Offset);
  return Offset;
}

// CR LF, a lone CR and a lone LF each end a line. There is at least one part: "" gives one empty
// part, and "\r\n" gives two, which is how Enter splits a line.
std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> Parts(1);
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == '\r' || Text[I] == '\n') {
      if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
      Parts.emplace_back();
    } else {
      Parts.back() += Text[I];
    }
  }
  return Parts;
}

// Holds off re-flowing for the steps of one change of our own.
struct TEditScope {
  // The destructor clears the flag on early returns too. It does not restore an earlier value, so
  // scopes must not be nested.
  bool& Flag;
  explicit TEditScope(bool& F) : Flag(F) { Flag = true; }
  ~TEditScope() { Flag = false; }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Selection

void TMemo::ClampPositions() {
  auto Clamp = [&](TMemoPos& P) {
    if (FLines->Count() == 0) {
      P = {};
      return;
    }
    P.Line = std::clamp(P.Line, 0, FLines->Count() - 1);
    P.Offset = BoundaryAtOrBefore(FLines->Strings(P.Line), P.Offset);
  };
  Clamp(FSelection.Caret);
  Clamp(FSelection.Anchor);
}

void TMemo::MoveCaret(TMemoPos P, bool Extend) {
  const bool Moved = !(P == FSelection.Caret);
  FSelection.Caret = P;
  if (!Extend) FSelection.Anchor = P;
  Invalidate();
  if (Moved) NotifyAccessible(this, aeCaretMoved);
}

void TMemo::SelectAll() {
  FSelection.Anchor = {};
  FSelection.Caret = FLines->Count() == 0 ? TMemoPos{} : TMemoPos{FLines->Count() - 1, FLines->Strings(FLines->Count() - 1).size()};
  Invalidate();
}

std::string TMemo::TextBetween(TMemoPos A, TMemoPos B) const {
  const std::string& First = FLines->Strings(A.Line);
  if (A.Line == B.Line) return First.substr(A.Offset, B.Offset - A.Offset);
  std::string R = First.substr(A.Offset);
  for (int I = A.Line + 1; I < B.Line; ++I) R += "\r\n" + FLines->Strings(I);
  R += "\r\n" + FLines->Strings(B.Line).substr(0, B.Offset);
  return R;
}

// ---------------------------------------------------------------------------------------------
// Editing

void TMemo::UserChanged() {
  ClampPositions();
  Reflow();
  EnsureCaretVisible();
  Invalidate();
  // The user's edit changed the text and left the caret after it.
  NotifyAccessible(this, aeTextChanged);
  NotifyAccessible(this, aeCaretMoved);
  if (OnChange) OnChange(this);
}

void TMemo::DeleteSelectionOnly() {
  if (!HasSelection()) return;
  const TMemoPos A = FSelection.Start(), B = FSelection.End();
  const std::string Head = FLines->Strings(A.Line).substr(0, A.Offset);
  const std::string Tail = FLines->Strings(B.Line).substr(B.Offset);
  FLines->SetStrings(A.Line, Head + Tail);
  for (int I = B.Line; I > A.Line; --I) FLines->Delete(I);
  FSelection.Caret = FSelection.Anchor = A;
}

void TMemo::ReplaceSelection(const std::string& Text) {
  {
    TEditScope Scope(FEditing);
    if (FLines->Count() == 0) FLines->Add("");
    DeleteSelectionOnly();
    const std::vector<std::string> Parts = SplitLines(Text);
    const int Line = FSelection.Caret.Line;
    const std::string S = FLines->Strings(Line);
    const std::string Head = S.substr(0, FSelection.Caret.Offset), Tail = S.substr(FSelection.Caret.Offset);
    if (Parts.size() == 1) {
      FLines->SetStrings(Line, Head + Parts[0] + Tail);
      FSelection.Caret = {Line, Head.size() + Parts[0].size()};
    } else {
      FLines->SetStrings(Line, Head + Parts[0]);
      for (size_t K = 1; K + 1 < Parts.size(); ++K) FLines->Insert(Line + (int)K, Parts[K]);
      FLines->Insert(Line + (int)Parts.size() - 1, Parts.back() + Tail);
      FSelection.Caret = {Line + (int)Parts.size() - 1, Parts.back().size()};
    }
    FSelection.Anchor = FSelection.Caret;
  }
  UserChanged();
}

void TMemo::DeleteBack() {
  if (HasSelection()) {
    ReplaceSelection("");
    return;
  }
  if (FLines->Count() == 0) return;
  {
    TEditScope Scope(FEditing);
    const std::string S = FLines->Strings(FSelection.Caret.Line);
    if (FSelection.Caret.Offset > 0) {
      const size_t From = BoundaryBefore(S, FSelection.Caret.Offset);
      FLines->SetStrings(FSelection.Caret.Line, S.substr(0, From) + S.substr(FSelection.Caret.Offset));
      FSelection.Caret.Offset = From;
    } else if (FSelection.Caret.Line > 0) {
      const std::string Above = FLines->Strings(FSelection.Caret.Line - 1);
      FLines->SetStrings(FSelection.Caret.Line - 1, Above + S);
      FLines->Delete(FSelection.Caret.Line);
      FSelection.Caret = {FSelection.Caret.Line - 1, Above.size()};
    } else {
      return;
    }
    FSelection.Anchor = FSelection.Caret;
  }
  UserChanged();
}

void TMemo::DeleteForward() {
  if (HasSelection()) {
    ReplaceSelection("");
    return;
  }
  if (FLines->Count() == 0) return;
  {
    TEditScope Scope(FEditing);
    const std::string S = FLines->Strings(FSelection.Caret.Line);
    if (FSelection.Caret.Offset < S.size()) {
      const size_t To = BoundaryAfter(S, FSelection.Caret.Offset);
      FLines->SetStrings(FSelection.Caret.Line, S.substr(0, FSelection.Caret.Offset) + S.substr(To));
    } else if (FSelection.Caret.Line + 1 < FLines->Count()) {
      FLines->SetStrings(FSelection.Caret.Line, S + FLines->Strings(FSelection.Caret.Line + 1));
      FLines->Delete(FSelection.Caret.Line + 1);
    } else {
      return;
    }
    FSelection.Anchor = FSelection.Caret;
  }
  UserChanged();
}

// ---------------------------------------------------------------------------------------------
// Keyboard

bool TMemo::HandleKey(uint32_t Key, TShiftState Shift) {
  if (FReadOnly) return ScrollByKey(Key);
  auto Token = AliveToken();
  const bool Ctrl = Shift & ssCtrl, Extend = Shift & ssShift;
  if (Ctrl && Key == 'X') {
    CopyToClipboard();
    if (HasSelection()) ReplaceSelection("");
    return true;
  }
  const TMemoPos CaretBefore = FSelection.Caret, AnchorBefore = FSelection.Anchor;
  const int Index = DisplayIndexOf(FSelection.Caret);
  const TDisplayLine L = FDisplay.empty() ? TDisplayLine{0, 0, 0} : FDisplay[Index];
  auto LineEnd = [&](int Line) { return TMemoPos{Line, FLines->Count() ? FLines->Strings(Line).size() : 0}; };
  switch (Key) {
    case VK_LEFT:
      if (!Extend && HasSelection()) MoveCaret(std::min(FSelection.Caret, FSelection.Anchor), false);
      else if (FSelection.Caret.Offset > 0) MoveCaret({FSelection.Caret.Line, BoundaryBefore(FLines->Strings(FSelection.Caret.Line), FSelection.Caret.Offset)}, Extend);
      else if (FSelection.Caret.Line > 0) MoveCaret(LineEnd(FSelection.Caret.Line - 1), Extend);
      break;
    case VK_RIGHT:
      if (!Extend && HasSelection()) MoveCaret(std::max(FSelection.Caret, FSelection.Anchor), false);
      else if (FLines->Count() && FSelection.Caret.Offset < FLines->Strings(FSelection.Caret.Line).size())
        MoveCaret({FSelection.Caret.Line, BoundaryAfter(FLines->Strings(FSelection.Caret.Line), FSelection.Caret.Offset)}, Extend);
      else if (FSelection.Caret.Line + 1 < FLines->Count()) MoveCaret({FSelection.Caret.Line + 1, 0}, Extend);
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      const int Step = (Key == VK_UP || Key == VK_DOWN) ? 1 : PageLines();
      const int Target = Index + ((Key == VK_UP || Key == VK_PRIOR) ? -Step : Step);
      if (Key == VK_PRIOR || Key == VK_NEXT) ScrollLines(Target - Index);
      if (Target >= 0 && Target < DisplayLineCount()) MoveCaret(PosAt(Target, XOf(FSelection.Caret)), Extend);
      else MoveCaret(Target < 0 ? TMemoPos{} : LineEnd(std::max(0, FLines->Count() - 1)), Extend);
      break;
    }
    case VK_HOME: MoveCaret(Ctrl ? TMemoPos{} : TMemoPos{L.Line, L.Start}, Extend); break;
    case VK_END:
      MoveCaret(Ctrl ? LineEnd(std::max(0, FLines->Count() - 1)) : TMemoPos{L.Line, L.Start + L.Length}, Extend);
      break;
    case VK_RETURN: ReplaceSelection("\r\n"); break;
    case VK_BACK: DeleteBack(); break;
    case KeyDelete: DeleteForward(); break;
    case VK_ESCAPE: break;
    default: return false;
  }
  if (Token.expired()) return true;
  EnsureCaretVisible();
  if (!(FSelection.Caret == CaretBefore && FSelection.Anchor == AnchorBefore)) SelectionSettled();
  return true;
}

void TMemo::KeyPress(const std::string& Text) {
  if (FReadOnly || !Enabled() || Text.empty()) return;
  // Keys that type control characters (Enter, Backspace, Escape, Tab) are handled as keys.
  for (char C : Text)
    if (uint8_t(C) < 0x20 || C == 0x7F) return;
  ReplaceSelection(Text);
}
