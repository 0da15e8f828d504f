// TLabel: a line (or a few lines) of text on its parent's face, with an optional keyboard
// mnemonic ("&Port" underlines the P, "&&" shows one ampersand). By default it takes the size of
// its text and has no background of its own; with WordWrap the text breaks at spaces to the
// label's width and only the height follows the text.
#pragma once
#include <string>
#include <vector>

#include "toolkit/controls/GraphicControl.h"
#include "toolkit/graphics/Canvas.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TFontInstance;

class TLabel : public TGraphicControl {
 public:
  T_CLASS(TLabel, TGraphicControl)
  explicit TLabel(TComponent* AOwner);

  // A new caption or font re-applies auto-size.
  void SetCaption(const std::string& Value) override;
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // A transparent label never fills its background, whatever its colour.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // With ParentColor the label shows its parent's face; setting a colour ends that.
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  void SetColor(TColor Value);
  // Whether '&' marks a mnemonic; without, ampersands show as they are.
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);

  bool CanAutoSize(int& NewWidth, int& NewHeight) override;

  // A label, its text (ampersands resolved) its name and its Text.
  TAccessibleRole AccessibleRole() const override { return arLabel; }
  TAccessibleText* AccessibleText() override { return &FAccessibleText; }
  // The size the caption needs; WrapWidth is used only with WordWrap.
  TSize TextSize(int WrapWidth) const;

 protected:
  void Paint() override;

 private:
  struct TLine {
    size_t Start, Length;  // bytes of the shown text
  };
  // The shown text (ampersands resolved) and the byte range of the underlined character.
  void ShownText(std::string& Text, size_t& UnderlineStart, size_t& UnderlineLength) const;
  std::vector<TLine> BreakLines(const std::string& Text, int WrapWidth) const;
  // Where Paint puts each line of the shown text: its pen position in client pixels.
  struct TPlacedLine {
    TLine Line;
    int X, Y;
  };
  std::vector<TPlacedLine> PlaceLines(const std::string& Text, TFontInstance& F) const;
  // Every character of the shown text on the screen (model pixels), as Paint places it; a
  // character a line break drops has an empty box.
  std::vector<TRect> CharacterBoxes() const;
  void AdjustBounds();

  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FTransparent = false;
  bool FParentColor = true;
  bool FShowAccelChar = true;
  bool FAdjusting = false;
  struct TLabelText : TAccessibleText {
    const TLabel* Label;
    explicit TLabelText(const TLabel* L) : Label(L) {}
    std::string AccessibleTextContents() const override { return Label->AccessibleName(); }
    TRect AccessibleCharacterExtents(int Offset) const override;
    int AccessibleOffsetAtPoint(TPoint Point) const override;
  } FAccessibleText{this};
};
