#include "toolkit/graphics/VectorArtwork.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "toolkit/graphics/Bitmap.h"

namespace {

struct TRgba {
  double A, R, G, B;  // straight components, 0..1
};

TRgba Unpack(uint32_t C) {
  return {double(C >> 24) / 255, double((C >> 16) & 0xFF) / 255, double((C >> 8) & 0xFF) / 255, double(C & 0xFF) / 255};
}

uint32_t Channel(double V) { return uint32_t(std::lround(std::clamp(V, 0.0, 1.0) * 255)); }

// Signed distance from P to the edge of the shape's rounded box: negative inside.
double BoxDistance(const TArtShape& S, double X, double Y) {
  const double HalfW = (S.Right - S.Left) / 2, HalfH = (S.Bottom - S.Top) / 2;
  const double R = std::clamp(S.Corner, 0.0, std::min(HalfW, HalfH));
  const double Qx = std::abs(X - (S.Left + HalfW)) - HalfW + R, Qy = std::abs(Y - (S.Top + HalfH)) - HalfH + R;
  return std::hypot(std::max(Qx, 0.0), std::max(Qy, 0.0)) + std::min(std::max(Qx, Qy), 0.0) - R;
}

// Signed distance to the shape itself: the box, or the band of Stroke along the inside of its edge.
double ShapeDistance(const TArtShape& S, double X, double Y) {
  const double D = BoxDistance(S, X, Y);
  return S.Stroke > 0 ? std::max(D, -D - S.Stroke) : D;
}

std::string Number(double V) {
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "%g", V);
  return Buf;
}

std::string Hex(uint32_t C) {
  char Buf[8];
  std::snprintf(Buf, sizeof Buf, "#%06x", unsigned(C & 0xFFFFFF));
  return Buf;
}

std::string Opacity(const char* Attribute, uint32_t C) {
  if ((C >> 24) == 0xFF) return "";
  return std::string(" ") + Attribute + "=\"" + Number(double(C >> 24) / 255) + "\"";
}

// The shapes as drawn at one size: straight edges moved to the nearest pixel edge, so that a
// size that is no multiple of the unit square (24 of 16) is as sharp as the others; circles stay
// where they are, as moving their edges would only deform them. At a multiple nothing moves.
std::vector<TArtShape> Hinted(const std::vector<TArtShape>& Shapes, double UnitsPerPixel) {
  std::vector<TArtShape> Out = Shapes;
  auto Snap = [&](double& V) { V = std::round(V / UnitsPerPixel) * UnitsPerPixel; };
  for (TArtShape& S : Out) {
    if (2 * S.Corner >= std::min(S.Right - S.Left, S.Bottom - S.Top)) continue;
    Snap(S.Left);
    Snap(S.Top);
    Snap(S.Right);
    Snap(S.Bottom);
  }
  return Out;
}

}  // namespace

TVectorArtwork::TVectorArtwork(double Units, std::vector<TArtShape> Shapes) : FUnits(Units), FShapes(std::move(Shapes)) {}

void TVectorArtwork::Draw(int Size, uint32_t* Pixels) const { DrawRows(Size, 0, Size, Pixels); }

void TVectorArtwork::DrawRows(int Size, int FirstRow, int Rows, uint32_t* Pixels) const {
  const double UnitsPerPixel = FUnits / Size;
  const std::vector<TArtShape> Shapes = Hinted(FShapes, UnitsPerPixel);
  for (int Py = FirstRow; Py < FirstRow + Rows; ++Py) {
    const double Y = (Py + 0.5) * UnitsPerPixel;
    for (int Px = 0; Px < Size; ++Px) {
      const double X = (Px + 0.5) * UnitsPerPixel;
      // Shapes are laid over one another in order, in premultiplied components.
      double A = 0, R = 0, G = 0, B = 0;
      for (const TArtShape& S : Shapes) {
        if (X < S.Left - UnitsPerPixel || X > S.Right + UnitsPerPixel || Y < S.Top - UnitsPerPixel ||
            Y > S.Bottom + UnitsPerPixel)
          continue;
        // The share of the pixel the shape covers, from the distance of its centre to the edge:
        // an edge on a pixel boundary gives exactly 0 or 1.
        const double Cover = std::clamp(0.5 - ShapeDistance(S, X, Y) / UnitsPerPixel, 0.0, 1.0);
        if (Cover <= 0) continue;
        const double T = std::clamp((Y - S.Top) / (S.Bottom - S.Top), 0.0, 1.0);
        const TRgba C0 = Unpack(S.Color), C1 = Unpack(S.BottomColor);
        const double Alpha = (C0.A + (C1.A - C0.A) * T) * Cover;
        const double Keep = 1 - Alpha;
        A = Alpha + A * Keep;
        R = (C0.R + (C1.R - C0.R) * T) * Alpha + R * Keep;
        G = (C0.G + (C1.G - C0.G) * T) * Alpha + G * Keep;
        B = (C0.B + (C1.B - C0.B) * T) * Alpha + B * Keep;
      }
      uint32_t Out = 0;
      if (Channel(A) > 0) Out = Channel(A) << 24 | Channel(R / A) << 16 | Channel(G / A) << 8 | Channel(B / A);
      Pixels[size_t(Py - FirstRow) * size_t(Size) + size_t(Px)] = Out;
    }
  }
}

void TVectorArtwork::Draw(TBitmap& Target) const {
  // A bitmap's pixel is blue, green, red and a fourth byte in memory: 0xAARRGGBB read as a word.
  if (Target.Width() <= 0) return;
  Target.SetSize(Target.Width(), Target.Width());
  Draw(Target.Width(), Target.Pixels());
}

std::string TVectorArtwork::Svg() const {
  const std::string U = Number(FUnits);
  std::string Defs, Body;
  for (size_t I = 0; I < FShapes.size(); ++I) {
    const TArtShape& S = FShapes[I];
    std::string Paint = Hex(S.Color), PaintOpacity = S.Stroke > 0 ? Opacity("stroke-opacity", S.Color)
                                                                : Opacity("fill-opacity", S.Color);
    if (S.BottomColor != S.Color) {
      // In user space from the box's top to its bottom, as Draw blends it (an outline's own
      // bounding box would be smaller than the box).
      const std::string Id = "g" + std::to_string(I);
      Defs += "  <linearGradient id=\"" + Id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" + Number(S.Top) +
              "\" x2=\"0\" y2=\"" + Number(S.Bottom) + "\">\n";
      Defs += "   <stop offset=\"0\" stop-color=\"" + Hex(S.Color) + "\"" + Opacity("stop-opacity", S.Color) + "/>\n";
      Defs += "   <stop offset=\"1\" stop-color=\"" + Hex(S.BottomColor) + "\"" + Opacity("stop-opacity", S.BottomColor) +
              "/>\n";
      Defs += "  </linearGradient>\n";
      Paint = "url(#" + Id + ")";
      PaintOpacity.clear();
    }
    // SVG strokes run along the middle of the path: the outline's path lies half a stroke inside.
    const double Inset = S.Stroke / 2;
    const double W = S.Right - S.Left - 2 * Inset, H = S.Bottom - S.Top - 2 * Inset;
    const double Corner = std::clamp(S.Corner - Inset, 0.0, std::min(W, H) / 2);
    Body += "  <rect x=\"" + Number(S.Left + Inset) + "\" y=\"" + Number(S.Top + Inset) + "\" width=\"" + Number(W) +
            "\" height=\"" + Number(H) + "\"";
    if (Corner > 0) Body += " rx=\"" + Number(Corner) + "\"";
    if (S.Stroke > 0)
      Body += " fill=\"none\" stroke=\"" + Paint + "\" stroke-width=\"" + Number(S.Stroke) + "\"" + PaintOpacity + "/>\n";
    else
      Body += " fill=\"" + Paint + "\"" + PaintOpacity + "/>\n";
  }
  std::string Svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + U + "\" height=\"" + U + "\" viewBox=\"0 0 " +
                    U + " " + U + "\">\n";
  if (!Defs.empty()) Svg += " <defs>\n" + Defs + " </defs>\n";
  return Svg + Body + "</svg>\n";
}
