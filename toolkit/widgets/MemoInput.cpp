/*
 * Turns keys, typed text and mouse events into caret moves, selections and edits of the memo. The
 * selection is the span between FAnchor and FCaret, and both at one place mean no selection. Edits
 * change FLines with FEditing set, then UserChanged brings the positions, the display lines and
 * the view up to date before it fires OnChange. Handlers run from here may free the memo, so
 * KeyDown and MouseDown hold an alive token and test it before they touch members again. A mouse
 * drag belongs either to a scroll bar (FBarPressed) or to the text (FSelecting).
 */
#include "toolkit/widgets/Memo.h"

#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/core/Utf8.h"

// The memo's selection, editing, keyboard and mouse. Construction, layout, scrolling and
// painting are in Memo.cpp.

namespace {

constexpr uint32_t KeyInsert = 0x2D;  // the platform's VK_INSERT and VK_DELETE
constexpr uint32_t KeyDelete = 0x2E;
// One id serves both bars, since FBarPressed names a single bar at a time.
constexpr uint32_t RepeatTimerId = 1;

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
  // Line is clamped first, as the offset is then checked against that line's text. Without lines,
  // both positions go to the origin.
  auto Clamp = [&](TMemoPos& P) {
    if (FLines->Count() == 0) {
      P = {};
      return;
    }
    P.Line = std::clamp(P.Line, 0, FLines->Count() - 1);
    P.Offset = BoundaryAtOrBefore(FLines->Strings(P.Line), P.Offset);
  };
  Clamp(FCaret);
  Clamp(FAnchor);
}

// Takes P as valid and does not scroll; the caller sees to both.
void TMemo::MoveCaret(TMemoPos P, bool Extend) {
  FCaret = P;
  if (!Extend) FAnchor = P;
  Invalidate();
}

// Neither scrolls to the caret nor offers the selection to the display; KeyDown does the latter
// for Ctrl+A.
void TMemo::SelectAll() {
  FAnchor = {};
  FCaret = FLines->Count() == 0 ? TMemoPos{} : TMemoPos{FLines->Count() - 1, FLines->Strings(FLines->Count() - 1).size()};
  Invalidate();
}

// With lines "abc", "de", "fgh", a selection from offset 1 of the first to offset 2 of the last
// gives "bc", "de", "fg" joined by CR LF. The caret may be at either end.
std::string TMemo::SelText() const {
  if (!HasSelection()) return {};
  const TMemoPos A = std::min(FCaret, FAnchor), B = std::max(FCaret, FAnchor);
  const std::string& First = FLines->Strings(A.Line);
  if (A.Line == B.Line) return First.substr(A.Offset, B.Offset - A.Offset);
  std::string R = First.substr(A.Offset);
  for (int I = A.Line + 1; I < B.Line; ++I) R += "\r\n" + FLines->Strings(I);
  R += "\r\n" + FLines->Strings(B.Line).substr(0, B.Offset);
  return R;
}

// With nothing selected the clipboard keeps what it holds.
void TMemo::CopyToClipboard() {
  if (HasSelection() && Application) Application->Display().SetClipboardText(SelText());
}

void TMemo::SelectionSettled() {
  if (HasSelection() && Application) Application->Display().SetPrimarySelectionText(SelText());
}

// ---------------------------------------------------------------------------------------------
// Editing

void TMemo::UserChanged() {
  // The order matters: positions must fit the new text before it is laid out, and the layout must
  // be current before the view is scrolled to the caret. OnChange comes last because its handler
  // may free the memo.
  ClampPositions();
  Reflow();
  EnsureCaretVisible();
  Invalidate();
  if (OnChange) OnChange(this);
}

// Only a step of ReplaceSelection, which holds the edit scope and calls UserChanged.
void TMemo::DeleteSelectionOnly() {
  if (!HasSelection()) return;
  const TMemoPos A = std::min(FCaret, FAnchor), B = std::max(FCaret, FAnchor);
  const std::string Head = FLines->Strings(A.Line).substr(0, A.Offset);
  const std::string Tail = FLines->Strings(B.Line).substr(B.Offset);
  FLines->SetStrings(A.Line, Head + Tail);
  // From the bottom up, so the indices of the lines still to be deleted do not shift.
  for (int I = B.Line; I > A.Line; --I) FLines->Delete(I);
  FCaret = FAnchor = A;
}

void TMemo::ReplaceSelection(const std::string& Text) {
  {
    TEditScope Scope(FEditing);
    // An empty memo gets a line to type into, since the code below reads the caret's line.
    if (FLines->Count() == 0) FLines->Add("");
    DeleteSelectionOnly();
    const std::vector<std::string> Parts = SplitLines(Text);
    const int Line = FCaret.Line;
    const std::string S = FLines->Strings(Line);
    const std::string Head = S.substr(0, FCaret.Offset), Tail = S.substr(FCaret.Offset);
    if (Parts.size() == 1) {
      FLines->SetStrings(Line, Head + Parts[0] + Tail);
      FCaret = {Line, Head.size() + Parts[0].size()};
    } else {
      // The first part ends the caret's line and the last part takes over its tail. "X\r\nY" put
      // at offset 2 of "abcd" gives "abX" and "Ycd", with the caret after the Y at offset 1.
      FLines->SetStrings(Line, Head + Parts[0]);
      for (size_t K = 1; K + 1 < Parts.size(); ++K) FLines->Insert(Line + (int)K, Parts[K]);
      FLines->Insert(Line + (int)Parts.size() - 1, Parts.back() + Tail);
      FCaret = {Line + (int)Parts.size() - 1, Parts.back().size()};
    }
    FAnchor = FCaret;
  }
  // Called after the scope has closed, so a handler that changes Lines does so with FEditing
  // clear.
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
    const std::string S = FLines->Strings(FCaret.Line);
    if (FCaret.Offset > 0) {
      const size_t From = BoundaryBefore(S, FCaret.Offset);
      FLines->SetStrings(FCaret.Line, S.substr(0, From) + S.substr(FCaret.Offset));
      FCaret.Offset = From;
    } else if (FCaret.Line > 0) {
      // At the start of a line, Backspace joins it to the one above. "ab" and "cd" become "abcd"
      // with the caret at 2, the old length of the upper line.
      const std::string Above = FLines->Strings(FCaret.Line - 1);
      FLines->SetStrings(FCaret.Line - 1, Above + S);
      FLines->Delete(FCaret.Line);
      FCaret = {FCaret.Line - 1, Above.size()};
    } else {
      // At the very start of the text nothing changes, so OnChange does not fire.
      return;
    }
    FAnchor = FCaret;
  }
  UserChanged();
}

// The mirror of DeleteBack: the caret stays where it is, and at the end of a line the next line is
// pulled up.
void TMemo::DeleteForward() {
  if (HasSelection()) {
    ReplaceSelection("");
    return;
  }
  if (FLines->Count() == 0) return;
  {
    TEditScope Scope(FEditing);
    const std::string S = FLines->Strings(FCaret.Line);
    if (FCaret.Offset < S.size()) {
      const size_t To = BoundaryAfter(S, FCaret.Offset);
      FLines->SetStrings(FCaret.Line, S.substr(0, FCaret.Offset) + S.substr(To));
    } else if (FCaret.Line + 1 < FLines->Count()) {
      FLines->SetStrings(FCaret.Line, S + FLines->Strings(FCaret.Line + 1));
      FLines->Delete(FCaret.Line + 1);
    } else {
      return;
    }
    FAnchor = FCaret;
  }
  UserChanged();
}

// ---------------------------------------------------------------------------------------------
// Keyboard

bool TMemo::WantsKey(uint32_t Key, TShiftState) const {
  // The answer is the same for a read-only memo; KeyDown consumes each of these keys in both
  // modes.
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case VK_RETURN:
    case VK_ESCAPE:
      return true;
    default:
      return false;
  }
}

void TMemo::KeyDown(uint32_t& Key, TShiftState Shift) {
  auto Token = AliveToken();
  TWinControl::KeyDown(Key, Shift);
  // The inherited call may run a handler that frees the memo or uses up the key by zeroing it.
  if (Token.expired() || Key == 0) return;
  const bool Ctrl = Shift & ssCtrl, Extend = Shift & ssShift;
  if (Ctrl && Key == 'A') {
    SelectAll();
    SelectionSettled();
    Key = 0;
    return;
  }
  if (Ctrl && (Key == 'C' || Key == KeyInsert)) {
    CopyToClipboard();
    Key = 0;
    return;
  }
  if (FReadOnly) {
    // No caret: the keys move the view.
    switch (Key) {
      case VK_UP: ScrollLines(-1); break;
      case VK_DOWN: ScrollLines(1); break;
      case VK_PRIOR: ScrollLines(-PageLines()); break;
      case VK_NEXT: ScrollLines(PageLines()); break;
      case VK_HOME: SetTopLine(0); ScrollPixels(-FLeftOffset); break;
      case VK_END: SetTopLine(DisplayLineCount()); break;
      case VK_LEFT: ScrollPixels(-HorzStep); break;
      case VK_RIGHT: ScrollPixels(HorzStep); break;
      case VK_RETURN:
      case VK_ESCAPE: break;  // kept from the form, and nothing to do
      default: return;
    }
    Key = 0;
    return;
  }
  // Placed after the read-only branch, so a read-only memo leaves Ctrl+X unconsumed.
  if (Ctrl && Key == 'X') {
    CopyToClipboard();
    if (HasSelection()) ReplaceSelection("");
    Key = 0;
    return;
  }
  const TMemoPos CaretBefore = FCaret, AnchorBefore = FAnchor;
  const int Index = DisplayIndexOf(FCaret);
  const TDisplayLine L = FDisplay.empty() ? TDisplayLine{0, 0, 0} : FDisplay[Index];
  auto LineEnd = [&](int Line) { return TMemoPos{Line, FLines->Count() ? FLines->Strings(Line).size() : 0}; };
  switch (Key) {
    case VK_LEFT:
      // Without Shift, an arrow key first collapses a selection to its end on that side instead of
      // moving by a character.
      if (!Extend && HasSelection()) MoveCaret(std::min(FCaret, FAnchor), false);
      else if (FCaret.Offset > 0) MoveCaret({FCaret.Line, BoundaryBefore(FLines->Strings(FCaret.Line), FCaret.Offset)}, Extend);
      else if (FCaret.Line > 0) MoveCaret(LineEnd(FCaret.Line - 1), Extend);
      break;
    case VK_RIGHT:
      if (!Extend && HasSelection()) MoveCaret(std::max(FCaret, FAnchor), false);
      else if (FLines->Count() && FCaret.Offset < FLines->Strings(FCaret.Line).size())
        MoveCaret({FCaret.Line, BoundaryAfter(FLines->Strings(FCaret.Line), FCaret.Offset)}, Extend);
      else if (FCaret.Line + 1 < FLines->Count()) MoveCaret({FCaret.Line + 1, 0}, Extend);
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      const int Step = (Key == VK_UP || Key == VK_DOWN) ? 1 : PageLines();
      // Counted in display lines, so Up and Down also move within a wrapped line. With 20 display
      // lines and a page of 8, Page Down from 15 targets 23 and the caret goes to the end of the
      // text; from 5 it lands on 13.
      const int Target = Index + ((Key == VK_UP || Key == VK_PRIOR) ? -Step : Step);
      if (Key == VK_PRIOR || Key == VK_NEXT) ScrollLines(Target - Index);
      if (Target >= 0 && Target < DisplayLineCount()) MoveCaret(PosAt(Target, XOf(FCaret)), Extend);
      else MoveCaret(Target < 0 ? TMemoPos{} : LineEnd(std::max(0, FLines->Count() - 1)), Extend);
      break;
    }
    // Home and End work on the display line, so in a wrapped line they stop at the wrap; with Ctrl
    // they take the whole text.
    case VK_HOME: MoveCaret(Ctrl ? TMemoPos{} : TMemoPos{L.Line, L.Start}, Extend); break;
    case VK_END:
      MoveCaret(Ctrl ? LineEnd(std::max(0, FLines->Count() - 1)) : TMemoPos{L.Line, L.Start + L.Length}, Extend);
      break;
    case VK_RETURN: ReplaceSelection("\r\n"); break;
    case VK_BACK: DeleteBack(); break;
    case KeyDelete: DeleteForward(); break;
    case VK_ESCAPE: break;
    default: return;
  }
  // Key is the caller's variable, so it can be cleared even if OnChange has just freed the memo.
  // Members may be used only after the token test.
  Key = 0;
  if (Token.expired()) return;
  EnsureCaretVisible();
  // Compared with the state before the key, so a key that moved nothing does not offer the same
  // selection again.
  if (!(FCaret == CaretBefore && FAnchor == AnchorBefore)) SelectionSettled();
}

// The cast to uint8_t matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
// count as control characters.
void TMemo::KeyPress(const std::string& Text) {
  if (FReadOnly || !FEnabled || Text.empty()) return;
  // Keys that type control characters (Enter, Backspace, Escape, Tab) are handled as keys.
  for (char C : Text)
    if (uint8_t(C) < 0x20 || C == 0x7F) return;
  ReplaceSelection(Text);
}

void TMemo::DoEnter() {
  Invalidate();
  TWinControl::DoEnter();
}

// Ends a drag without offering its selection, as the later MouseUp finds FSelecting clear.
void TMemo::DoExit() {
  FSelecting = false;
  Invalidate();
  TWinControl::DoExit();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TMemo::StopRepeat() {
  if (FRepeatTimer && Application) Application->KillTimer(Handle(), RepeatTimerId);
  FRepeatTimer = false;
}

void TMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  auto Token = AliveToken();
  // Taking the focus can run handlers, hence the token test that follows.
  if (Button == mbLeft && CanFocus() && !Focused()) SetFocus();
  if (Token.expired()) return;
  if (Button == mbLeft) {
    const TPoint P{X, Y};
    TScrollBarPart* Bar = nullptr;
    // A bar that is off has empty bounds, so a press falls through to the text.
    for (TScrollBarPart* B : {&FVertBar, &FHorzBar})
      if (B->BoundsRect().Contains(P)) Bar = B;
    if (Bar) {
      Bar->MouseDown(P);
      if (Bar->Tracking()) {
        FBarPressed = Bar;
        // Arrows and track repeat while held; the thumb follows the mouse and needs no timer.
        if (Bar->PressedPart() != shThumb && Application)
          FRepeatTimer = Application->SetTimer(Handle(), RepeatTimerId, TScrollBarPart::RepeatDelay);
      }
      Invalidate();
    } else {
      // With Shift the old anchor stays, so the click extends the selection.
      MoveCaret(PosAtPoint(P), Shift & ssShift);
      FSelecting = true;
    }
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TMemo::MouseMove(TShiftState Shift, int X, int Y) {
  if (FBarPressed) {
    FBarPressed->MouseMove({X, Y});
    Invalidate();
  } else if (FSelecting) {
    // Dragging past the text area scrolls a line at a time toward the mouse.
    const TRect R = TextRect();
    // Scrolling comes before PosAtPoint so the caret lands on the line just brought into view.
    // With Top 2 and five whole lines of 13 pixels, scrolling down starts at Y 67, so a partly
    // visible last line counts as outside.
    if (Y < R.Top) ScrollLines(-1);
    else if (Y >= R.Top + VisibleLineCount() * LineHeight()) ScrollLines(1);
    MoveCaret(PosAtPoint({X, Y}), true);
  }
  TWinControl::MouseMove(Shift, X, Y);
}

void TMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    if (FBarPressed) {
      FBarPressed->MouseUp();
      FBarPressed = nullptr;
      StopRepeat();
      Invalidate();
    }
    // A click without a drag also passes here, but its empty selection is not offered.
    if (FSelecting) {
      FSelecting = false;
      SelectionSettled();
    }
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TMemo::WndProc(TMessage& Message) {
  // The first tick follows RepeatDelay, later ones RepeatInterval. When no bar is pressed or
  // RepeatStep declines, the timer stops. Other timers go to the base class.
  if (Message.Msg == WM_TIMER && Message.WParam == RepeatTimerId) {
    if (FBarPressed && FBarPressed->RepeatStep()) {
      if (Application) Application->SetTimer(Handle(), RepeatTimerId, TScrollBarPart::RepeatInterval);
      Invalidate();
    } else {
      StopRepeat();
    }
    return;
  }
  TWinControl::WndProc(Message);
}
