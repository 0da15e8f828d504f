// TJPEGImage: a JPEG picture, decoded by libjpeg-turbo when it is loaded. It keeps its pixels in
// 24 bits (blue, green, red), as the platform's JPEG image does by default: a photograph has no
// use for a fourth byte, and it is often the largest image a program holds. Draw widens them
// into the 32-bit target as it copies or stretches. Baseline and progressive files, any chroma subsampling, greyscale, YCbCr
// and (Adobe) CMYK. The embedded ICC profile is kept byte for byte, whole even when the file
// splits it over several APP2 markers.
//
// A file that ends early is refused rather than shown half grey: libjpeg would pad the missing
// rows and only warn, and a picture that silently loses its lower part is worse than a clear
// message. Images over MaxImageSide in either direction or MaxImagePixels in all are refused
// before anything is allocated.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Graphic.h"

// Units of the density fields of a JFIF header.
enum TJPEGDensityUnit { duNone = 0, duDotsPerInch = 1, duDotsPerCm = 2 };

class TJPEGImage : public TGraphic {
 public:
  T_CLASS(TJPEGImage, TGraphic)
  TJPEGImage();
  ~TJPEGImage() override;

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void Draw(TCanvas& Canvas, const TRect& Dest) const override;
  std::unique_ptr<TGraphic> Clone() const override;
  // Decodes a JPEG file; throws EInvalidGraphic("JPEG: <reason>") and keeps the old image when
  // the bytes are not a whole, valid JPEG.
  void LoadFromBytes(const uint8_t* Data, size_t Size) override;

  // The decoded pixels, three bytes each (blue, green, red), rows top first.
  const uint8_t* Pixels() const { return FPixels.data(); }
  // A copy of the image as a 32-bit bitmap (blue, green, red, 0).
  std::unique_ptr<TBitmap> ToBitmap() const;
  // The embedded ICC profile, empty when the file has none.
  const std::vector<uint8_t>& IccProfile() const { return FIccProfile; }
  bool IsProgressive() const { return FProgressive; }
  bool Grayscale() const { return FGrayscale; }
  // From the JFIF header, when there is one (unit duNone: only the aspect ratio is known).
  TJPEGDensityUnit DensityUnit() const { return FDensityUnit; }
  int XDensity() const { return FXDensity; }
  int YDensity() const { return FYDensity; }

 private:
  using TPixelBytes = std::vector<uint8_t, TPixelAllocator<uint8_t>>;
  int FWidth = 0;
  int FHeight = 0;
  TPixelBytes FPixels;
  std::vector<uint8_t> FIccProfile;
  bool FProgressive = false;
  bool FGrayscale = false;
  TJPEGDensityUnit FDensityUnit = duNone;
  int FXDensity = 0;
  int FYDensity = 0;
};

// Does Data start like a JPEG file (FF D8)?
bool IsJpegSignature(const uint8_t* Data, size_t Size);
