/*
 * Converts font height between points and pixels, and copies font descriptions.
 */
#include "toolkit/graphics/Font.h"

#include <cmath>

// Points at 96 pixels per inch: Height = -Size * 96 / 72, rounded.
int TFont::Size() const { return -(int)std::lround(FHeight * 72.0 / 96.0); }
void TFont::SetSize(int Points) { SetHeight(-(int)std::lround(Points * 96.0 / 72.0)); }

void TFont::Assign(const TFont& Source) {
  if (SameAs(Source)) return;
  FName = Source.FName;
  FHeight = Source.FHeight;
  FStyle = Source.FStyle;
  FColor = Source.FColor;
  // Called once, after all four fields, so OnChange sees the finished font.
  Changed();
}
