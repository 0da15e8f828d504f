// The text part of TCanvas: drawing and measuring in the canvas's font through the font engine.
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/FontEngine.h"

// With a solid brush the text cell is filled first, as the platform does in its opaque
// background mode; a clear brush leaves what is beneath. The pen moves to the end of the text.
void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  const std::shared_ptr<TFontInstance> Instance = TFontEngine::Instance().Resolve(FFont);
  TFontInstance& F = *Instance;
  const TSize Size{F.TextWidth(Text), F.Height()};
  if (FTarget) {
    if (FBrush.Style != bsClear) FillRect(Bounds(X, Y, Size.cx, Size.cy));
    F.DrawText(*FTarget, TargetClip(), X + FOrigin.X, Y + FOrigin.Y, Text, FFont.Color(), FFont.Style().count(fsUnderline) != 0,
               FFont.Style().count(fsStrikeOut) != 0);
  }
  MoveTo(X + Size.cx, Y);
}

// Text clipped to R; with a solid brush R is filled first.
void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  if (!FTarget) return;
  if (FBrush.Style != bsClear) FillRect(R);
  const std::shared_ptr<TFontInstance> Instance = TFontEngine::Instance().Resolve(FFont);
  TFontInstance& F = *Instance;
  const TRect Clip = TargetClip().Intersect(R.Offset(FOrigin.X, FOrigin.Y));
  if (Clip.IsEmpty()) return;
  F.DrawText(*FTarget, Clip, X + FOrigin.X, Y + FOrigin.Y, Text, FFont.Color(), FFont.Style().count(fsUnderline) != 0,
             FFont.Style().count(fsStrikeOut) != 0);
}

TSize TCanvas::TextExtent(const std::string& Text) { return ::TextExtent(FFont, Text); }
