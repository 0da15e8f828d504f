#include "toolkit/widgets/MessageIcons.h"

#include <cmath>
#include <functional>

#include "toolkit/core/Messages.h"

namespace {

using TShape = std::function<bool(double X, double Y)>;  // pixel centre inside?

constexpr TColor ShadowColor = RGB(128, 128, 128);

// The shapes are asked at the middle of every device pixel: on a high-density screen the icon
// is drawn at its resolution, not enlarged.
TRect IconBox(int X0, int Y0) { return Bounds(X0, Y0, MessageIconSize, MessageIconSize); }

// Fills a shape and outlines it: a point belongs to the outline when a point a pixel away in
// one of the four directions lies outside.
void DrawShape(TCanvas& C, int X0, int Y0, const TShape& Inside, TColor Fill, TColor Outline) {
  C.PaintShape(IconBox(X0, Y0), [&](double X, double Y) {
    if (!Inside(X, Y)) return clNone;
    const bool Edge = !Inside(X - 1, Y) || !Inside(X + 1, Y) || !Inside(X, Y - 1) || !Inside(X, Y + 1);
    return Edge ? Outline : Fill;
  });
}

void DrawShadow(TCanvas& C, int X0, int Y0, const TShape& Inside) {
  C.PaintShape(IconBox(X0, Y0), [&](double X, double Y) { return Inside(X - 2, Y - 2) ? ShadowColor : clNone; });
}

// A small picture given as rows of '#' (ink) and '.' (nothing).
void DrawPattern(TCanvas& C, int X0, int Y0, std::initializer_list<const char*> Rows, TColor Ink) {
  int Y = Y0;
  for (const char* Row : Rows) {
    for (int X = 0; Row[X]; ++X)
      if (Row[X] == '#') C.SetPixel(X0 + X, Y, Ink);
    ++Y;
  }
}

// Which side of the line A->B the point lies on.
double Side(double AX, double AY, double BX, double BY, double X, double Y) {
  return (BX - AX) * (Y - AY) - (BY - AY) * (X - AX);
}

// Inside the triangle ABC, whichever way round its corners are given.
bool InTriangle(double AX, double AY, double BX, double BY, double CX, double CY, double X, double Y) {
  const double S1 = Side(AX, AY, BX, BY, X, Y), S2 = Side(BX, BY, CX, CY, X, Y), S3 = Side(CX, CY, AX, AY, X, Y);
  return (S1 >= 0 && S2 >= 0 && S3 >= 0) || (S1 <= 0 && S2 <= 0 && S3 <= 0);
}

void Warning(TCanvas& C, int X0, int Y0) {
  const TShape Triangle = [](double X, double Y) {
    // Apex at the top centre, base along the bottom; corners cut by the pixel grid.
    return InTriangle(16, 0.5, 0.5, 30.5, 31.5, 30.5, X, Y);
  };
  DrawShape(C, X0, Y0, Triangle, RGB(255, 255, 0), clBlack);
  DrawPattern(C, X0 + 14, Y0 + 10,
              {"####", "####", "####", "####", "####", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", "....", "....",
               ".##.", "####", "####", ".##."},
              clBlack);
}

void Error(TCanvas& C, int X0, int Y0) {
  const TShape Disc = [](double X, double Y) { return std::hypot(X - 15, Y - 15) <= 14.6; };
  DrawShadow(C, X0, Y0, Disc);
  DrawShape(C, X0, Y0, Disc, RGB(255, 0, 0), RGB(128, 0, 0));
  // The cross: two bars three pixels thick, corner to corner of a 14-pixel square.
  C.PaintShape(IconBox(X0, Y0), [](double X, double Y) {
    const double DX = X - 15, DY = Y - 15;
    if (std::fabs(DX) > 7 || std::fabs(DY) > 7) return clNone;
    return std::fabs(DX - DY) < 2.2 || std::fabs(DX + DY) < 2.2 ? clWhite : clNone;
  });
}

// The speech bubble of the question and information icons: an ellipse with a tail to the
// bottom left.
bool Bubble(double X, double Y) {
  const double EX = (X - 15.5) / 15.0, EY = (Y - 12.5) / 12.0;
  if (EX * EX + EY * EY <= 1.0) return true;
  return InTriangle(7, 19, 15, 23.5, 4.5, 30.5, X, Y);
}

void Question(TCanvas& C, int X0, int Y0) {
  DrawShadow(C, X0, Y0, Bubble);
  DrawShape(C, X0, Y0, Bubble, clWhite, clBlack);
  DrawPattern(C, X0 + 11, Y0 + 4,
              {"..#####..", ".##...##.", "###...###", "###...###", "......###", ".....###.", "....###..", "....##...",
               "....##...", ".........", "....##...", "....##..."},
              clBlue);
}

void Information(TCanvas& C, int X0, int Y0) {
  DrawShadow(C, X0, Y0, Bubble);
  DrawShape(C, X0, Y0, Bubble, clWhite, clBlack);
  DrawPattern(C, X0 + 13, Y0 + 4,
              {".###.", ".###.", ".###.", ".....", "####.", ".###.", ".###.", ".###.", ".###.", ".###.", ".###.",
               "#####"},
              clBlue);
}

}  // namespace

bool HasMessageIcon(uint32_t Flags) {
  switch (Flags & MB_ICONMASK) {
    case MB_ICONERROR:
    case MB_ICONQUESTION:
    case MB_ICONWARNING:
    case MB_ICONINFORMATION:
      return true;
    default:
      return false;
  }
}

void DrawMessageIcon(TCanvas& Canvas, int X, int Y, uint32_t Flags) {
  switch (Flags & MB_ICONMASK) {
    case MB_ICONERROR: Error(Canvas, X, Y); break;
    case MB_ICONQUESTION: Question(Canvas, X, Y); break;
    case MB_ICONWARNING: Warning(Canvas, X, Y); break;
    case MB_ICONINFORMATION: Information(Canvas, X, Y); break;
    default: break;
  }
}
