// TFont: the description of a font (family, size, style, colour). Pixel height follows the
// platform: a negative Height is the character height in pixels, Size is points at 96 dpi.
#pragma once
#include <set>
#include <string>

#include "toolkit/core/Events.h"
#include "toolkit/core/Object.h"
#include "toolkit/graphics/Color.h"

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;

class TFont : public TObject {
 public:
  T_CLASS(TFont, TObject)
  TFont() = default;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { if (Value != FName) { FName = Value; Changed(); } }
  // Points at 96 pixels per inch.
  int Size() const;
  void SetSize(int Points);
  // Negative: character height in pixels (without internal leading). Positive: cell height.
  int Height() const { return FHeight; }
  void SetHeight(int Value) { if (Value != FHeight) { FHeight = Value; Changed(); } }
  const TFontStyles& Style() const { return FStyle; }
  void SetStyle(const TFontStyles& Value) { if (Value != FStyle) { FStyle = Value; Changed(); } }
  bool Bold() const { return FStyle.count(fsBold) != 0; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { if (Value != FColor) { FColor = Value; Changed(); } }
  void Assign(const TFont& Source);
  bool SameAs(const TFont& O) const { return FName == O.FName && FHeight == O.FHeight && FStyle == O.FStyle && FColor == O.FColor; }

  TNotifyEvent OnChange;

 private:
  void Changed() { if (OnChange) OnChange(this); }
  std::string FName = "MS Sans Serif";
  int FHeight = -11;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
};
