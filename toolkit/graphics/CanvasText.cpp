// The text part of TCanvas: drawing and measuring in the canvas's font through the font engine.
// Text is laid out in logical pixels with the font's own instance; at a factor other than 1 the
// glyphs come from the same face rasterised at the scaled size, each at the device place of its
// logical pen position.
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/FontEngine.h"

void TCanvas::DrawFontText(TFontInstance& F, int X, int Y, const std::string& Text, TColor Color, bool Underline,
                           bool StrikeOut, const TRect* ClipTo) {
  if (!FTarget) return;
  const TRect Clip = ClipTo ? TargetClip().Intersect(DeviceRect(*ClipTo)) : TargetClip();
  if (Clip.IsEmpty()) return;
  if (FScale.Identity()) F.DrawText(*FTarget, Clip, X + FOrigin.X, Y + FOrigin.Y, Text, Color, Underline, StrikeOut);
  else F.DrawTextAtScale(*FTarget, Clip, Mapping(), X, Y, Text, Color, Underline, StrikeOut);
}

void TCanvas::DrawFontUnderline(TFontInstance& F, int X, int Y, int Width, TColor Color, const TRect* ClipTo) {
  if (!FTarget) return;
  const TRect Clip = ClipTo ? TargetClip().Intersect(DeviceRect(*ClipTo)) : TargetClip();
  if (Clip.IsEmpty()) return;
  if (FScale.Identity()) F.DrawUnderline(*FTarget, Clip, X + FOrigin.X, Y + FOrigin.Y, Width, Color);
  else F.DrawUnderlineAtScale(*FTarget, Clip, Mapping(), X, Y, Width, Color);
}

// With a solid brush the text cell is filled first, as the platform does in its opaque
// background mode; a clear brush leaves what is beneath. The pen moves to the end of the text.
void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  const std::shared_ptr<TFontInstance> Instance = TFontEngine::Instance().Resolve(FFont);
  TFontInstance& F = *Instance;
  const TSize Size{F.TextWidth(Text), F.Height()};
  if (FTarget) {
    if (FBrush.Style != bsClear) FillRect(Bounds(X, Y, Size.cx, Size.cy));
    DrawFontText(F, X, Y, Text, FFont.Color(), FFont.Style().count(fsUnderline) != 0,
                 FFont.Style().count(fsStrikeOut) != 0);
  }
  MoveTo(X + Size.cx, Y);
}

// Text clipped to R; with a solid brush R is filled first.
void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  if (!FTarget) return;
  if (FBrush.Style != bsClear) FillRect(R);
  const std::shared_ptr<TFontInstance> Instance = TFontEngine::Instance().Resolve(FFont);
  DrawFontText(*Instance, X, Y, Text, FFont.Color(), FFont.Style().count(fsUnderline) != 0,
               FFont.Style().count(fsStrikeOut) != 0, &R);
}

TSize TCanvas::TextExtent(const std::string& Text) { return ::TextExtent(FFont, Text); }
