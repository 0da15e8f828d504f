// TBitmap: a 32-bit image in memory (bytes blue, green, red, fourth per pixel, rows top first),
// with its own canvas. Also the drawing surface of every form.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/graphics/Graphic.h"
#include "toolkit/graphics/PixelAllocator.h"

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

class TBitmap : public TGraphic {
 public:
  T_CLASS(TBitmap, TGraphic)
  TBitmap();
  TBitmap(int AWidth, int AHeight);
  ~TBitmap() override;

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetWidth(int Value) { SetSize(Value, FHeight); }
  void SetHeight(int Value) { SetSize(FWidth, Value); }
  // Resizes the image; pixels that stay inside keep their value, new ones are black.
  void SetSize(int AWidth, int AHeight);
  // Copies the image, its format, palette and transparency (not the canvas state).
  void Assign(const TBitmap& Source);
  // Moves Source's image, format and palette into this bitmap without copying the pixels;
  // Source is left empty.
  void TakeImage(TBitmap& Source);

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // Every bitmap stores 32 bits a pixel; the format is kept for what callers ask of it
  // (a loaded file reports the depth it had).
  void SetPixelFormat(TPixelFormat Value) { FPixelFormat = Value; }

  // The bytes of one row: blue, green, red and a fourth byte per pixel.
  uint8_t* ScanLine(int Row);
  const uint8_t* ScanLine(int Row) const;
  uint32_t* Pixels() { return FPixels.data(); }
  const uint32_t* Pixels() const { return FPixels.data(); }
  // Pixel as a TColor ($00BBGGRR), for tests and small jobs; coordinates are checked.
  TColor GetPixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor Color);

  TCanvas& Canvas();

  // A transparent bitmap leaves out, when drawn, every pixel of the colour of its bottom-left
  // pixel, as the platform's automatic transparent mode does.
  TColor TransparentColor() const;

  void Draw(TCanvas& Canvas, const TRect& Dest) const override;
  std::unique_ptr<TGraphic> Clone() const override;
  // Reads a BMP file (see BmpImage.h for what is accepted); sets PaletteModified when the file
  // has a palette.
  void LoadFromBytes(const uint8_t* Data, size_t Size) override;
  const TPalette* Palette() const override { return FPalette.Entries.empty() ? nullptr : &FPalette; }
  void SetPalette(TPalette Value) { FPalette = std::move(Value); SetPaletteModified(true); Changed(); }

 private:
  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FPixelFormat = pf32bit;
  using TPixelVector = std::vector<uint32_t, TPixelAllocator<uint32_t>>;
  TPixelVector FPixels;
  TPalette FPalette;
  std::unique_ptr<TCanvas> FCanvas;
};
