// The idle board worked out from the photograph and the described ring places alone: each ring
// in turn, blue at a quarter's strength, blended over what lies beneath it (the rings listed
// before it included) by the plain one-pixel-at-a-time blend. It shares nothing with how the
// program lays out or paints its rings, so a ring moved, cut or painted over a wrong background
// shows as pixels that differ from it.
#pragma once
#include <memory>

#include "DescribedBoard.h"
#include "tests/boardview/RingLiteral.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Graphic.h"
#include "toolkit/graphics/JpegImage.h"
#include "toolkit/graphics/Resample.h"

inline std::unique_ptr<TBitmap> IdleBoard(const TGraphic& Photo) {
  auto Board = std::make_unique<TBitmap>(Photo.Width(), Photo.Height());
  {
    TCanvas Canvas(Board.get());
    Canvas.Draw(0, 0, &Photo);
  }
  for (const DescribedBoard::TRing& R : DescribedBoard::Rings) {
    TBitmap Look(R.Width, R.Height);
    for (int Y = 0; Y < R.Height; ++Y)
      for (int X = 0; X < R.Width; ++X) Look.SetPixel(X, Y, Board->GetPixel(R.Left + X, R.Top + Y));
    LiteralBlendRing(&Look, R.Width - 1, R.Height - 1, 0.25f, 0x00FF0000, false);
    for (int Y = 0; Y < R.Height; ++Y)
      for (int X = 0; X < R.Width; ++X) Board->SetPixel(R.Left + X, R.Top + Y, Look.GetPixel(X, Y));
  }
  return Board;
}

// The same board as a screen of a whole factor Scale shows it: the photograph resampled to
// Scale times its size (the library's filter, tested on its own), each ring blended in turn over
// what lies beneath it there at Scale times its size.
inline std::unique_ptr<TBitmap> IdleBoardAtScale(const TJPEGImage& Photo, int Scale) {
  const std::unique_ptr<TBitmap> Plain = Photo.ToBitmap();
  auto Board = std::make_unique<TBitmap>(Photo.Width() * Scale, Photo.Height() * Scale);
  ResamplePixels(Plain->Pixels(), Plain->Width(), Plain->Height(), Plain->Width(), Board->Pixels(), Board->Width(),
                 Board->Height());
  for (const DescribedBoard::TRing& R : DescribedBoard::Rings) {
    const int W = R.Width * Scale, H = R.Height * Scale, Left = R.Left * Scale, Top = R.Top * Scale;
    TBitmap Look(W, H);
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) Look.SetPixel(X, Y, Board->GetPixel(Left + X, Top + Y));
    LiteralBlendRing(&Look, W - 1, H - 1, 0.25f, 0x00FF0000, false);
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) Board->SetPixel(Left + X, Top + Y, Look.GetPixel(X, Y));
  }
  return Board;
}

// The described ring that paints the board's point (X, Y) last, nullptr where none does.
inline const DescribedBoard::TRing* RingAt(int X, int Y) {
  const DescribedBoard::TRing* In = nullptr;
  for (const DescribedBoard::TRing& R : DescribedBoard::Rings)
    if (X >= R.Left && X < R.Left + R.Width && Y >= R.Top && Y < R.Top + R.Height) In = &R;
  return In;
}
