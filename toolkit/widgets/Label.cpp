/*
 * Measures, wraps and paints a caption. ShownText yields the text to show with its underline
 * position, BreakLines cuts it into byte ranges, and PlaceLines gives those ranges positions for
 * both Paint and CharacterBoxes, so the boxes reported to accessibility match what is drawn. Under
 * AutoSize, changes of caption, font, wrapping or accelerator display pass through AdjustBounds,
 * which takes its size from CanAutoSize and TextSize. The byte offsets refer to the text from
 * ShownText, which may differ from Caption.
 */
#include "toolkit/widgets/Label.h"

#include <algorithm>
#include <climits>

#include "toolkit/core/Utf8.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/graphics/MnemonicText.h"
#include "toolkit/graphics/WordWrap.h"

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() | csSetCaption | csReplicatable);
  StoreSize(65, 17);
  StoreAutoSize(true);
  Font().OnChange = [this](TObject*) {
    AdjustBounds();
    Invalidate();
  };
  // Needed at the end of construction because AutoSize is on from the start: the stored 65 by 17
  // gives way to the measured size.
  AdjustBounds();
}

void TLabel::SetCaption(const std::string& Value) {
  if (Value == Caption()) return;
  TGraphicControl::SetCaption(Value);
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Invalidate();
}

void TLabel::SetParentColor(bool Value) {
  if (Value == FParentColor) return;
  FParentColor = Value;
  Invalidate();
}

void TLabel::SetColor(TColor Value) {
  // A colour of its own ends the use of the parent's; Paint fills the background only while
  // FParentColor is off.
  FParentColor = false;
  TGraphicControl::SetColor(Value);
  Invalidate();
}

void TLabel::SetShowAccelChar(bool Value) {
  if (Value == FShowAccelChar) return;
  FShowAccelChar = Value;
  AdjustBounds();
  Invalidate();
}

// The underline is given in bytes of the returned Text, not of the caption. A length of zero means
// no underline.
void TLabel::ShownText(std::string& Text, size_t& UnderlineStart, size_t& UnderlineLength) const {
  UnderlineStart = UnderlineLength = 0;
  if (!FShowAccelChar) {
    Text = Caption();
    return;
  }
  TMnemonicCaption M = ParseMnemonic(Caption());
  Text = std::move(M.Text);
  UnderlineStart = M.UnderlineStart;
  UnderlineLength = M.UnderlineLength;
}

// The false argument keeps words whole, so a label narrower than a word gives that word its own
// line and lets it stick out.
std::vector<TLabel::TLine> TLabel::BreakLines(const std::string& Text, int WrapWidth) const {
  std::vector<TLine> Lines;
  // Without word wrap only the caption's own line breaks end a line.
  const int Max = FWordWrap ? std::max(1, WrapWidth) : INT_MAX;
  for (const TTextLine& L : WrapTextLines(Font(), Text, Max, false)) Lines.push_back({L.Start, L.Length});
  return Lines;
}

TSize TLabel::TextSize(int WrapWidth) const {
  std::string Text;
  size_t US, UL;
  ShownText(Text, US, UL);
  const std::shared_ptr<TFontInstance> Instance = TFontEngine::Instance().Resolve(Font());
  TFontInstance& F = *Instance;
  // An empty caption still measures as one space: the label keeps a line's height.
  if (Text.empty()) return {F.TextWidth(" "), F.Height()};
  std::vector<TLine> Lines = BreakLines(Text, WrapWidth);
  int W = 0;
  for (const TLine& L : Lines) W = std::max(W, F.TextWidth(Text.substr(L.Start, L.Length)));
  return {W, F.Height() * std::max<int>(1, (int)Lines.size())};
}

bool TLabel::CanAutoSize(int& NewWidth, int& NewHeight) {
  // NewWidth is input as well as output: the width passed in is the one the text wraps to.
  const TSize S = TextSize(NewWidth);
  switch (Align()) {
    case alTop:
    case alBottom:
      NewHeight = S.cy;  // the width is the parent's
      break;
    case alLeft:
    case alRight:
      NewWidth = S.cx;
      break;
    default:
      // A wrapped label keeps its width and changes just its height. Taking the widest line's
      // width instead could narrow the label with each adjustment, and it would not widen again
      // for longer text.
      if (!FWordWrap) NewWidth = S.cx;
      NewHeight = S.cy;
      break;
  }
  return true;
}

void TLabel::AdjustBounds() {
  // FAdjusting stops a second adjustment if SetBounds leads back here. With alClient both
  // dimensions belong to the parent.
  if (!AutoSize() || FAdjusting || Align() == alClient) return;
  FAdjusting = true;
  int W = Width(), H = Height();
  CanAutoSize(W, H);
  // A right-justified label grows to the left: its right edge stays where it was.
  const int L = (FAlignment == taRightJustify && Align() == alNone) ? Left() + Width() - W : Left();
  // For a right-justified label at Left 100 that grows from 60 to 80 wide, L is 100 + 60 - 80 =
  // 80, and the right edge stays at 160.
  SetBounds(L, Top(), W, H);
  FAdjusting = false;
}

// Two lines of 15 pixels centred in a height of 50 start at (50 - 30) / 2 = 10 and 25. Text taller
// than the label gets a negative start when centred or at the bottom, so its first lines are cut
// off at the top.
std::vector<TLabel::TPlacedLine> TLabel::PlaceLines(const std::string& Text, TFontInstance& F) const {
  const TRect R = ClientRect();
  const std::vector<TLine> Lines = BreakLines(Text, R.Width());
  const int LineHeight = F.Height();
  const int Total = LineHeight * (int)Lines.size();
  int Y = R.Top;
  if (FLayout == tlCenter) Y = R.Top + (R.Height() - Total) / 2;
  else if (FLayout == tlBottom) Y = R.Bottom - Total;
  std::vector<TPlacedLine> Placed;
  for (const TLine& L : Lines) {
    const int W = F.TextWidth(Text.substr(L.Start, L.Length));
    int X = R.Left;
    if (FAlignment == taRightJustify) X = R.Right - W;
    else if (FAlignment == taCenter) X = R.Left + (R.Width() - W) / 2;
    Placed.push_back({L, X, Y});
    Y += LineHeight;
  }
  return Placed;
}

void TLabel::Paint() {
  TCanvas& C = Canvas();
  const TRect R = ClientRect();
  // With the parent's colour nothing is filled either, and what lies behind the label shows
  // through.
  if (!FTransparent && !FParentColor) {
    C.Brush().Style = bsSolid;
    C.Brush().Color = Color();
    C.FillRect(R);
  }
  std::string Text;
  size_t US, UL;
  ShownText(Text, US, UL);
  if (Text.empty()) return;
  C.Font().Assign(Font());
  C.Brush().Style = bsClear;
  const std::shared_ptr<TFontInstance> Instance = TFontEngine::Instance().Resolve(Font());
  TFontInstance& F = *Instance;

  auto DrawLine = [&](int X, int LineY, const TLine& L, TColor Color) {
    C.Font().SetColor(Color);
    const std::string Shown = Text.substr(L.Start, L.Length);
    C.TextOut(X, LineY, Shown);
    // The underline belongs to the line that holds its first byte; other lines return here. Its
    // offsets are then made relative to that line: for a line starting at byte 6 and a mark at 8
    // of length 1, they are 2 and 3.
    if (UL == 0 || US < L.Start || US >= L.Start + L.Length || !C.Target()) return;
    // Under the marked letter where the line's layout puts it.
    C.DrawFontUnderline(F, X, LineY, Shown, US - L.Start, US - L.Start + UL, Color);
  };
  for (const TPlacedLine& P : PlaceLines(Text, F)) {
    if (Enabled()) {
      DrawLine(P.X, P.Y, P.Line, Font().Color());
    } else {
      // Disabled text is embossed: a white copy beneath, shifted down and right.
      DrawLine(P.X + 1, P.Y + 1, P.Line, clBtnHighlight);
      DrawLine(P.X, P.Y, P.Line, clBtnShadow);
    }
  }
  // DrawLine changed the canvas font's colour, to the shadow colour for a disabled label; this
  // puts the label's own back.
  C.Font().SetColor(Font().Color());
}

// One screen rectangle per code point of the shown text. Characters that belong to no line, such
// as line breaks and the spaces at a wrap, keep an empty box so that later indexes still match. A
// label that isn't showing returns empty boxes throughout.
std::vector<TRect> TLabel::CharacterBoxes() const {
  std::string Text;
  size_t US, UL;
  ShownText(Text, US, UL);
  std::vector<TRect> Boxes(Utf8Length(Text));
  if (Text.empty() || !Showing()) return Boxes;
  const std::shared_ptr<TFontInstance> Instance = TFontEngine::Instance().Resolve(Font());
  TFontInstance& F = *Instance;
  for (const TPlacedLine& P : PlaceLines(Text, F)) {
    // Taken afresh for each line because of those gaps: when "ab cd" wraps after "ab", the second
    // line starts at character 3 and box 2 stays empty.
    size_t Index = Utf8CharOffset(Text, P.Line.Start);
    for (size_t I = P.Line.Start; I < P.Line.Start + P.Line.Length; ++Index) {
      const int Left = F.TextWidth(Text.substr(P.Line.Start, I - P.Line.Start));
      NextCodePoint(Text, I);
      const int Right = F.TextWidth(Text.substr(P.Line.Start, I - P.Line.Start));
      const TPoint At = ClientToScreen({P.X + Left, P.Y});
      if (Index < Boxes.size()) Boxes[Index] = Bounds(At.X, At.Y, Right - Left, F.Height());
    }
  }
  return Boxes;
}

TRect TLabel::TLabelText::AccessibleCharacterExtents(int Offset) const {
  const std::vector<TRect> Boxes = Label->CharacterBoxes();
  return Offset >= 0 && Offset < int(Boxes.size()) ? Boxes[Offset] : TRect{};
}

// The point is in screen coordinates, like the boxes. Between lines' ends and the label's edge, or
// outside the label, no box contains it and the result is -1.
int TLabel::TLabelText::AccessibleOffsetAtPoint(TPoint Point) const {
  const std::vector<TRect> Boxes = Label->CharacterBoxes();
  for (size_t I = 0; I < Boxes.size(); ++I)
    if (Boxes[I].Contains(Point)) return int(I);
  return -1;
}
