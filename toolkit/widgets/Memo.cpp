#include "toolkit/widgets/Memo.h"

#include <algorithm>
#include <climits>

#include "toolkit/controls/Application.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/graphics/Utf8.h"
#include "toolkit/widgets/Bevel.h"

namespace {

constexpr int Border = 2;     // the sunken edit border
constexpr int MarginX = 2;    // between the border (or bar) and the text
constexpr int MarginTop = 1;
constexpr int HorzStep = 8;   // pixels an arrow scrolls sideways
constexpr uint32_t KeyInsert = 0x2D;  // the platform's VK_INSERT and VK_DELETE
constexpr uint32_t KeyDelete = 0x2E;
constexpr uint32_t RepeatTimerId = 1;

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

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

size_t BoundaryBefore(const std::string& S, size_t Offset) {
  if (Offset == 0) return 0;
  return BoundaryAtOrBefore(S, Offset - 1);
}

size_t BoundaryAfter(const std::string& S, size_t Offset) {
  if (Offset >= S.size()) return S.size();
  NextCodePoint(S, Offset);
  return Offset;
}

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

}  // namespace

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks;
  FWidth = 185;
  FHeight = 89;
  FTabStop = true;
  FColor = clWindow;
  FLines = std::make_unique<TStringList>();
  FLines->OnChange = [this](TObject*) { LinesChanged(); };
  FFont.OnChange = [this](TObject*) {
    Reflow();
    Invalidate();
  };
  FVertBar.OnScroll = [this](int Position) {
    FTopLine = Position;
    Invalidate();
  };
  FHorzBar.OnScroll = [this](int Position) {
    FLeftOffset = Position;
    Invalidate();
  };
  FHorzBar.SetLineStep(HorzStep);
  Reflow();
}

TMemo::~TMemo() {
  StopRepeat();
  FLines->OnChange = nullptr;
}

void TMemo::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  Invalidate();
}

void TMemo::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  Reflow();
  Invalidate();
}

void TMemo::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  FLeftOffset = 0;
  Reflow();
  Invalidate();
}

void TMemo::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Layout

TRect TMemo::TextRect() const {
  TRect R{Border, Border, FWidth - Border, FHeight - Border};
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) R.Right -= TScrollBarPart::Thickness;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) R.Bottom -= TScrollBarPart::Thickness;
  R = {R.Left + MarginX, R.Top + MarginTop, R.Right - MarginX, R.Bottom};
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

void TMemo::PlaceScrollBars() {
  const TRect In{Border, Border, FWidth - Border, FHeight - Border};
  const bool V = FScrollBars == ssVertical || FScrollBars == ssBoth;
  const bool H = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  const int T = TScrollBarPart::Thickness;
  FVertBar.SetBounds(V ? TRect{In.Right - T, In.Top, In.Right, In.Bottom - (H ? T : 0)} : TRect{});
  FHorzBar.SetBounds(H ? TRect{In.Left, In.Bottom - T, In.Right - (V ? T : 0), In.Bottom} : TRect{});
}

int TMemo::LineHeight() const { return std::max(1, FMetrics ? FMetrics->Height() : 13); }

int TMemo::VisibleLineCount() const { return std::max(0, TextRect().Height() / LineHeight()); }

int TMemo::PageLines() const { return std::max(1, VisibleLineCount()); }

int TMemo::Advance(uint32_t CodePoint, int X) const {
  if (CodePoint == '\t') return (X / FTabWidth + 1) * FTabWidth - X;
  return FMetrics ? FMetrics->Glyph(CodePoint).Advance : 0;
}

void TMemo::Reflow() {
  FMetrics = &TFontEngine::Instance().Resolve(FFont);
  // Tab stops every eight average character widths, the average taken as the platform takes it.
  const int Alphabet = FMetrics->TextWidth("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  FTabWidth = std::max(1, 8 * ((Alphabet / 26 + 1) / 2));
  PlaceScrollBars();
  FDisplay.clear();
  FWidestLine = 0;
  for (int I = 0; I < FLines->Count(); ++I) WrapLine(I);
  for (const TDisplayLine& L : FDisplay) FWidestLine = std::max(FWidestLine, DisplayLineWidth(L));
  UpdateScrollBars();
}

void TMemo::WrapLine(int Index) {
  const std::string& S = FLines->Strings(Index);
  const int Max = FWordWrap ? std::max(1, TextRect().Width()) : INT_MAX;
  size_t LineStart = 0, I = 0;
  int X = 0;
  while (I < S.size()) {
    const size_t SpaceStart = I;
    while (I < S.size() && IsBlank(S[I])) {
      X += Advance(uint8_t(S[I]), X);
      ++I;
    }
    const size_t WordStart = I;
    const int WordX = X;
    while (I < S.size() && !IsBlank(S[I])) {
      const uint32_t C = NextCodePoint(S, I);
      X += Advance(C, X);
    }
    if (WordStart == I || X <= Max) continue;  // blanks that end the line stay with it
    if (SpaceStart > LineStart) {
      // The word goes to a new line; the blanks at the break belong to neither line.
      FDisplay.push_back({Index, LineStart, SpaceStart - LineStart});
      LineStart = WordStart;
      X -= WordX;
      if (X <= Max) continue;
    }
    // A word wider than the whole line is broken between characters, as an edit control does.
    size_t K = LineStart;
    int W = 0;
    while (K < I) {
      size_t Next = K;
      const uint32_t C = NextCodePoint(S, Next);
      int A = Advance(C, W);
      if (W + A > Max && K > LineStart) {
        FDisplay.push_back({Index, LineStart, K - LineStart});
        LineStart = K;
        W = 0;
        A = Advance(C, 0);
      }
      W += A;
      K = Next;
    }
    X = W;
  }
  FDisplay.push_back({Index, LineStart, S.size() - LineStart});
}

void TMemo::UpdateScrollBars() {
  FVertBar.SetRange((int)FDisplay.size(), VisibleLineCount());
  FTopLine = std::clamp(FTopLine, 0, FVertBar.MaxPosition());
  FVertBar.SetPosition(FTopLine);
  FHorzBar.SetRange(FWordWrap ? 0 : FWidestLine + 1, TextRect().Width());
  FLeftOffset = std::clamp(FLeftOffset, 0, FHorzBar.MaxPosition());
  FHorzBar.SetPosition(FLeftOffset);
}

void TMemo::BoundsChanged() {
  TWinControl::BoundsChanged();
  Reflow();
}

void TMemo::LinesChanged() {
  if (FEditing) return;
  ClampPositions();
  Reflow();
  Invalidate();
}

std::string TMemo::DisplayLine(int Index) const {
  if (Index < 0 || Index >= (int)FDisplay.size()) return {};
  const TDisplayLine& L = FDisplay[Index];
  return FLines->Strings(L.Line).substr(L.Start, L.Length);
}

int TMemo::DisplayLineWidth(const TDisplayLine& L) const {
  const std::string& S = FLines->Strings(L.Line);
  int X = 0;
  for (size_t I = L.Start; I < L.Start + L.Length;) X += Advance(NextCodePoint(S, I), X);
  return X;
}

int TMemo::LineIndent(const TDisplayLine& L) const {
  int Indent = 0;
  if (FAlignment != taLeftJustify) {
    const int Room = TextRect().Width() - DisplayLineWidth(L);
    Indent = FAlignment == taRightJustify ? Room : Room / 2;
    Indent = std::max(0, Indent);
  }
  return Indent - FLeftOffset;
}

int TMemo::DisplayIndexOf(TMemoPos P) const {
  if (FDisplay.empty()) return 0;
  // The last display line that starts at or before P.
  auto It = std::upper_bound(FDisplay.begin(), FDisplay.end(), P, [](const TMemoPos& Pos, const TDisplayLine& L) {
    return Pos.Line != L.Line ? Pos.Line < L.Line : Pos.Offset < L.Start;
  });
  return std::max(0, int(It - FDisplay.begin()) - 1);
}

int TMemo::XOf(TMemoPos P) const {
  if (FDisplay.empty()) return LineIndent({0, 0, 0});
  const TDisplayLine& L = FDisplay[DisplayIndexOf(P)];
  const std::string& S = FLines->Strings(L.Line);
  const size_t End = std::min(P.Offset, S.size());
  int X = 0;
  for (size_t I = L.Start; I < End;) X += Advance(NextCodePoint(S, I), X);
  return LineIndent(L) + X;
}

TMemoPos TMemo::PosAt(int DisplayIndex, int X) const {
  if (FDisplay.empty()) return {};
  DisplayIndex = std::clamp(DisplayIndex, 0, (int)FDisplay.size() - 1);
  const TDisplayLine& L = FDisplay[DisplayIndex];
  const std::string& S = FLines->Strings(L.Line);
  X -= LineIndent(L);
  int Cur = 0;
  for (size_t I = L.Start; I < L.Start + L.Length;) {
    const size_t At = I;
    const int A = Advance(NextCodePoint(S, I), Cur);
    // Nearer the left half of a character: before it.
    if (X < Cur + A / 2 + (A % 2)) return {L.Line, At};
    Cur += A;
  }
  return {L.Line, L.Start + L.Length};
}

TMemoPos TMemo::PosAtPoint(TPoint P) const {
  const TRect R = TextRect();
  const int LH = LineHeight();
  const int DY = P.Y - R.Top;
  const int Row = DY >= 0 ? DY / LH : -((-DY + LH - 1) / LH);
  return PosAt(FTopLine + Row, P.X - R.Left);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TMemo::SetTopLine(int Value) {
  Value = std::clamp(Value, 0, FVertBar.MaxPosition());
  if (Value == FTopLine) return;
  FTopLine = Value;
  FVertBar.SetPosition(Value);
  Invalidate();
}

void TMemo::ScrollLines(int Delta) { SetTopLine(FTopLine + Delta); }

void TMemo::ScrollPixels(int Delta) {
  const int Value = std::clamp(FLeftOffset + Delta, 0, FHorzBar.MaxPosition());
  if (Value == FLeftOffset) return;
  FLeftOffset = Value;
  FHorzBar.SetPosition(Value);
  Invalidate();
}

void TMemo::EnsureCaretVisible() {
  const int Index = DisplayIndexOf(FCaret);
  if (Index < FTopLine) SetTopLine(Index);
  else if (Index >= FTopLine + PageLines()) SetTopLine(Index - PageLines() + 1);
  if (FWordWrap) return;
  const int X = XOf(FCaret), Width = TextRect().Width();
  if (X < 0) ScrollPixels(X);
  else if (X >= Width) ScrollPixels(X - Width + 1);
}

void TMemo::MouseWheel(TShiftState, int Delta, TPoint) { ScrollLines(-3 * Delta); }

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
  Clamp(FCaret);
  Clamp(FAnchor);
}

void TMemo::MoveCaret(TMemoPos P, bool Extend) {
  FCaret = P;
  if (!Extend) FAnchor = P;
  Invalidate();
}

void TMemo::SelectAll() {
  FAnchor = {};
  FCaret = FLines->Count() == 0 ? TMemoPos{} : TMemoPos{FLines->Count() - 1, FLines->Strings(FLines->Count() - 1).size()};
  Invalidate();
}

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

void TMemo::CopyToClipboard() {
  if (HasSelection() && Application) Application->Display().SetClipboardText(SelText());
}

// ---------------------------------------------------------------------------------------------
// Editing

namespace {
// Holds off re-flowing for the steps of one change of our own.
struct TEditScope {
  bool& Flag;
  explicit TEditScope(bool& F) : Flag(F) { Flag = true; }
  ~TEditScope() { Flag = false; }
};
}  // namespace

void TMemo::UserChanged() {
  ClampPositions();
  Reflow();
  EnsureCaretVisible();
  Invalidate();
  if (OnChange) OnChange(this);
}

void TMemo::DeleteSelectionOnly() {
  if (!HasSelection()) return;
  const TMemoPos A = std::min(FCaret, FAnchor), B = std::max(FCaret, FAnchor);
  const std::string Head = FLines->Strings(A.Line).substr(0, A.Offset);
  const std::string Tail = FLines->Strings(B.Line).substr(B.Offset);
  FLines->SetStrings(A.Line, Head + Tail);
  for (int I = B.Line; I > A.Line; --I) FLines->Delete(I);
  FCaret = FAnchor = A;
}

void TMemo::ReplaceSelection(const std::string& Text) {
  {
    TEditScope Scope(FEditing);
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
      FLines->SetStrings(Line, Head + Parts[0]);
      for (size_t K = 1; K + 1 < Parts.size(); ++K) FLines->Insert(Line + (int)K, Parts[K]);
      FLines->Insert(Line + (int)Parts.size() - 1, Parts.back() + Tail);
      FCaret = {Line + (int)Parts.size() - 1, Parts.back().size()};
    }
    FAnchor = FCaret;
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
    const std::string S = FLines->Strings(FCaret.Line);
    if (FCaret.Offset > 0) {
      const size_t From = BoundaryBefore(S, FCaret.Offset);
      FLines->SetStrings(FCaret.Line, S.substr(0, From) + S.substr(FCaret.Offset));
      FCaret.Offset = From;
    } else if (FCaret.Line > 0) {
      const std::string Above = FLines->Strings(FCaret.Line - 1);
      FLines->SetStrings(FCaret.Line - 1, Above + S);
      FLines->Delete(FCaret.Line);
      FCaret = {FCaret.Line - 1, Above.size()};
    } else {
      return;
    }
    FAnchor = FCaret;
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
  if (Token.expired() || Key == 0) return;
  const bool Ctrl = Shift & ssCtrl, Extend = Shift & ssShift;
  if (Ctrl && Key == 'A') {
    SelectAll();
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
  if (Ctrl && Key == 'X') {
    CopyToClipboard();
    if (HasSelection()) ReplaceSelection("");
    Key = 0;
    return;
  }
  const int Index = DisplayIndexOf(FCaret);
  const TDisplayLine L = FDisplay.empty() ? TDisplayLine{0, 0, 0} : FDisplay[Index];
  auto LineEnd = [&](int Line) { return TMemoPos{Line, FLines->Count() ? FLines->Strings(Line).size() : 0}; };
  switch (Key) {
    case VK_LEFT:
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
      const int Target = Index + ((Key == VK_UP || Key == VK_PRIOR) ? -Step : Step);
      if (Key == VK_PRIOR || Key == VK_NEXT) ScrollLines(Target - Index);
      if (Target >= 0 && Target < DisplayLineCount()) MoveCaret(PosAt(Target, XOf(FCaret)), Extend);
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
    default: return;
  }
  Key = 0;
  if (!Token.expired()) EnsureCaretVisible();
}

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
  if (Button == mbLeft && CanFocus() && !Focused()) SetFocus();
  if (Token.expired()) return;
  if (Button == mbLeft) {
    const TPoint P{X, Y};
    TScrollBarPart* Bar = nullptr;
    for (TScrollBarPart* B : {&FVertBar, &FHorzBar})
      if (B->BoundsRect().Contains(P)) Bar = B;
    if (Bar) {
      Bar->MouseDown(P);
      if (Bar->Tracking()) {
        FBarPressed = Bar;
        if (Bar->PressedPart() != shThumb && Application)
          FRepeatTimer = Application->SetTimer(Handle(), RepeatTimerId, TScrollBarPart::RepeatDelay);
      }
      Invalidate();
    } else {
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
    FSelecting = false;
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TMemo::WndProc(TMessage& Message) {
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

// ---------------------------------------------------------------------------------------------
// Painting

void TMemo::Paint() {
  TCanvas& C = Canvas();
  TRect Inner = ClientRect();
  DrawSunkenEdge(C, Inner);
  const TRect VBar = FVertBar.BoundsRect(), HBar = FHorzBar.BoundsRect();
  TRect Field = Inner;
  if (!VBar.IsEmpty()) Field.Right = VBar.Left;
  if (!HBar.IsEmpty()) Field.Bottom = HBar.Top;
  C.Brush().Style = bsSolid;
  C.Brush().Color = FColor;
  C.FillRect(Field);
  FVertBar.Paint(C);
  FHorzBar.Paint(C);
  if (!VBar.IsEmpty() && !HBar.IsEmpty()) {
    C.Brush().Style = bsSolid;
    C.Brush().Color = clBtnFace;
    C.FillRect({VBar.Left, HBar.Top, VBar.Right, HBar.Bottom});
  }

  const TRect R = TextRect();
  C.Save();
  C.IntersectClip(R);
  C.Font().Assign(FFont);
  const TColor TextColor = FEnabled ? FFont.Color() : clGrayText;
  // The selection shows while the memo has the focus, as an edit control hides it otherwise.
  const bool ShowSelection = HasSelection() && Focused();
  const TMemoPos SelA = std::min(FCaret, FAnchor), SelB = std::max(FCaret, FAnchor);
  const int LH = LineHeight();
  const int Last = std::min((int)FDisplay.size(), FTopLine + VisibleLineCount() + 1);
  for (int Index = FTopLine; Index < Last; ++Index) {
    const TDisplayLine& L = FDisplay[Index];
    const std::string& S = FLines->Strings(L.Line);
    const int Y = R.Top + (Index - FTopLine) * LH;
    const int X0 = R.Left + LineIndent(L);
    std::string Run;
    int RunX = 0, X = 0;
    bool RunSelected = false;
    auto Flush = [&] {
      if (Run.empty()) return;
      C.Brush().Style = bsClear;
      if (RunSelected) {
        C.Brush().Style = bsSolid;
        C.Brush().Color = clHighlight;
        C.FillRect(Bounds(X0 + RunX, Y, X - RunX, LH));
        C.Brush().Style = bsClear;
      }
      C.Font().SetColor(RunSelected ? clHighlightText : TextColor);
      C.TextOut(X0 + RunX, Y, Run);
      Run.clear();
    };
    for (size_t I = L.Start; I < L.Start + L.Length;) {
      const size_t At = I;
      const uint32_t Code = NextCodePoint(S, I);
      const TMemoPos Here{L.Line, At};
      const bool Selected = ShowSelection && !(Here < SelA) && Here < SelB;
      const int A = Advance(Code, X);
      if (Code == '\t' || Selected != RunSelected) {
        Flush();
        RunSelected = Selected;
        RunX = X;
      }
      if (Code == '\t') {
        if (Selected) {
          C.Brush().Style = bsSolid;
          C.Brush().Color = clHighlight;
          C.FillRect(Bounds(X0 + X, Y, A, LH));
        }
        RunX = X + A;
      } else {
        Run.append(S, At, I - At);
      }
      X += A;
    }
    Flush();
  }
  if (Focused() && !FReadOnly && FEnabled) {
    const int Index = DisplayIndexOf(FCaret);
    if (Index >= FTopLine && Index <= FTopLine + VisibleLineCount()) {
      C.Brush().Style = bsSolid;
      C.Brush().Color = TextColor;
      C.FillRect(Bounds(R.Left + XOf(FCaret), R.Top + (Index - FTopLine) * LH, 1, LH));
    }
  }
  C.Restore();
}
