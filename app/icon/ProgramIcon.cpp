#include "app/icon/ProgramIcon.h"

#include <algorithm>
#include <vector>

namespace {

TArtShape Flat(double L, double T, double R, double B, double Corner, uint32_t Color, double Stroke = 0) {
  return {L, T, R, B, Corner, Stroke, Color, Color};
}

TArtShape Shaded(double L, double T, double R, double B, double Corner, uint32_t Top, uint32_t Bottom, double Stroke = 0) {
  return {L, T, R, B, Corner, Stroke, Top, Bottom};
}

// A circle by its centre and radius.
TArtShape Disc(double X, double Y, double Radius, uint32_t Top, uint32_t Bottom, double Stroke = 0) {
  return {X - Radius, Y - Radius, X + Radius, Y + Radius, Radius, Stroke, Top, Bottom};
}

// The program's own picture in small: the green board, a USB port on it with the blue ring the
// program draws around what the mouse points at, and the board's LEDs. Straight edges lie on
// whole units so that the 16-pixel icon is as sharp as the large ones; the ring's circle is the
// one shape whose edge must be smoothed.
TVectorArtwork MakeArtwork() {
  return TVectorArtwork(16, {
      // The board with its shadow and a darker edge.
      Flat(1, 3, 15, 15, 2, 0x30000000),
      Shaded(1, 2, 15, 14, 2, 0xFF43A047, 0xFF2E7D32),
      Flat(1, 2, 15, 14, 2, 0xFF1B5E20, 1),
      // The USB port: a metal shell, its opening, and the contact tongue in the upper half.
      Shaded(4, 6, 9, 10, 0.5, 0xFFF2F4F7, 0xFFA9B0BA),
      Flat(5, 7, 8, 9, 0, 0xFF263238),
      Flat(5, 7, 8, 8, 0, 0xFFE0E0E0),
      // The ring the program draws around what the mouse points at.
      Disc(6.5, 8, 5, 0xFF64B5F6, 0xFF1565C0, 1.5),
      // The LEDs: power, port power and a port fault.
      Disc(13, 5, 1, 0xFFB9F6CA, 0xFF00C853),
      Disc(13, 8, 1, 0xFFB9F6CA, 0xFF00C853),
      Disc(13, 11, 1, 0xFFFFE082, 0xFFFF8F00),
  });
}

}  // namespace

const TVectorArtwork& ProgramIconArtwork() {
  static const TVectorArtwork Artwork = MakeArtwork();
  return Artwork;
}

TIconList DrawProgramIcon() {
  TIconList Icon;
  // A few rows at a time: the list keeps runs, and the largest size never exists whole.
  constexpr int BandRows = 16;
  std::vector<uint32_t> Band(size_t(BandRows) * size_t(ProgramIconSizes.back()));
  for (int Size : ProgramIconSizes) {
    Icon.Begin(Size, Size);
    for (int Row = 0; Row < Size; Row += BandRows) {
      const int Rows = std::min(BandRows, Size - Row);
      ProgramIconArtwork().DrawRows(Size, Row, Rows, Band.data());
      Icon.Append(Band.data(), size_t(Rows) * size_t(Size));
    }
  }
  return Icon;
}
