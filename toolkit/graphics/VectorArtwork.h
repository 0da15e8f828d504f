// TVectorArtwork: a small picture made of rounded rectangles (a circle is one whose corner
// radius is half its side), each filled or outlined, in a flat colour or a top-to-bottom
// gradient, on a square of Units x Units. It is drawn at any pixel size with smooth edges and
// written as SVG, so that every size of an icon and its scalable file come from one description.
// An edge on a whole unit falls on a pixel edge at every size that is a multiple of Units, so
// icons drawn that way stay sharp at their smallest size; at other sizes straight edges are
// moved to the nearest pixel edge.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TBitmap;

struct TArtShape {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;  // the box, in units
  double Corner = 0;                                 // corner radius, in units
  double Stroke = 0;                                 // 0: filled; else an outline this wide inside the box
  uint32_t Color = 0;                                // 0xAARRGGBB at the box's top
  uint32_t BottomColor = 0;                          // at its bottom; the same for a flat colour
};

class TVectorArtwork {
 public:
  TVectorArtwork(double Units, std::vector<TArtShape> Shapes);

  double Units() const { return FUnits; }
  const std::vector<TArtShape>& Shapes() const { return FShapes; }

  // Draws the artwork at Size x Size pixels into Pixels (rows top first), each pixel 0xAARRGGBB
  // with straight (not premultiplied) alpha, as PNG files and desktops' icon lists want them.
  // Works pixel by pixel, without a buffer of its own.
  void Draw(int Size, uint32_t* Pixels) const;
  // Rows FirstRow to FirstRow + Rows - 1 of the same picture, into Pixels (Rows x Size): a large
  // size drawn a few rows at a time needs no buffer of its whole.
  void DrawRows(int Size, int FirstRow, int Rows, uint32_t* Pixels) const;
  // The same at the bitmap's width, the bitmap made square (its fourth byte is the alpha).
  void Draw(TBitmap& Target) const;
  // An SVG document of the artwork, Units x Units user units.
  std::string Svg() const;

 private:
  double FUnits;
  std::vector<TArtShape> FShapes;
};
