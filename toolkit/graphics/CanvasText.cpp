// The text part of TCanvas: drawing and measuring in the canvas's font through the font engine.
// Text is laid out in logical pixels with the font's own instance; at a factor other than 1 the
// glyphs come from the same face rasterised at the scaled size, laid out word by word on the
// device pixels (TFontInstance::DeviceBoundaries).
#include <algorithm>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/FontEngine.h"

void TCanvas::DrawFontText(TFontInstance& F, int X, int Y, const std::string& Text, TColor Color, bool Underline,
                           bool StrikeOut, const TRect* ClipTo) {
  DrawFontTextPart(F, X, Y, Text, 0, Text.size(), Color, Underline, StrikeOut, ClipTo);
}

void TCanvas::DrawFontTextPart(TFontInstance& F, int X, int Y, const std::string& Text, size_t From, size_t To,
                               TColor Color, bool Underline, bool StrikeOut, const TRect* ClipTo) {
  if (!FTarget) return;
  To = std::min(To, Text.size());
  if (From >= To) return;
  const TRect Clip = ClipTo ? TargetClip().Intersect(DeviceRect(*ClipTo)) : TargetClip();
  if (Clip.IsEmpty()) return;
  if (!FScale.Identity()) {
    F.DrawTextAtScale(*FTarget, Clip, Mapping(), X, Y, Text, From, To, Color, Underline, StrikeOut);
    return;
  }
  // At factor 1 the logical advances are the device ones: the part is the text it holds, drawn
  // where its first letter stands.
  X += FOrigin.X;
  Y += FOrigin.Y;
  if (From == 0 && To == Text.size()) {
    F.DrawText(*FTarget, Clip, X, Y, Text, Color, Underline, StrikeOut);
    return;
  }
  F.DrawText(*FTarget, Clip, X + F.TextWidth(Text.substr(0, From)), Y, Text.substr(From, To - From), Color, Underline,
             StrikeOut);
}

void TCanvas::DrawFontUnderline(TFontInstance& F, int X, int Y, const std::string& Text, size_t From, size_t To,
                                TColor Color, const TRect* ClipTo) {
  if (!FTarget) return;
  const TRect Clip = ClipTo ? TargetClip().Intersect(DeviceRect(*ClipTo)) : TargetClip();
  if (Clip.IsEmpty()) return;
  if (!FScale.Identity()) {
    F.DrawUnderlineAtScale(*FTarget, Clip, Mapping(), X, Y, Text, From, To, Color);
    return;
  }
  To = std::min(To, Text.size());
  From = std::min(From, To);
  const int Before = F.TextWidth(Text.substr(0, From));
  F.DrawUnderline(*FTarget, Clip, X + FOrigin.X + Before, Y + FOrigin.Y, F.TextWidth(Text.substr(From, To - From)),
                  Color);
}

int TCanvas::TextBoundaryDeviceX(TFontInstance& F, int X, const std::string& Text, size_t Offset) {
  Offset = std::min(Offset, Text.size());
  if (FScale.Identity()) return DeviceX(X + F.TextWidth(Text.substr(0, Offset)));
  thread_local std::vector<int> At;
  F.DeviceBoundaries(Text, X, Mapping(), At);
  return At[Offset];
}

void TCanvas::FillTextSpan(TFontInstance& F, int X, int Y, int Height, const std::string& Text, size_t From,
                           size_t To) {
  if (!FTarget || From >= To) return;
  FillDeviceRect({TextBoundaryDeviceX(F, X, Text, From), DeviceY(Y), TextBoundaryDeviceX(F, X, Text, To),
                  DeviceY(Y + Height)});
}

void TCanvas::FillTextCaret(TFontInstance& F, int X, int Y, int Height, const std::string& Text, size_t Offset) {
  if (!FTarget) return;
  const int Left = TextBoundaryDeviceX(F, X, Text, Offset);
  FillDeviceRect({Left, DeviceY(Y), Left + FScale.LineWidth(), DeviceY(Y + Height)});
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
