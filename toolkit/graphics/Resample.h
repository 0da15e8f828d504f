// Pictures on a high-density screen: resampled once for the device size they are drawn at, with
// a filter that neither blocks nor shimmers (bilinear where a side grows, the average over the
// source area a device pixel covers where it shrinks), and kept until the picture or the size
// changes. Painting in bands then only copies rows of the kept copy.
#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/core/Types.h"
#include "toolkit/graphics/PixelAllocator.h"

// Src (SW x SH, 32-bit pixels, rows SrcStride pixels apart) resampled to Dst (DW x DH). Where
// Key is given (a colour, its low 24 bits), pixels of that colour are transparent: they add
// nothing to their neighbours, and a device pixel whose area is mostly transparent comes out
// transparent, marked false in Opaque (DW x DH) and holding Key.
void ResamplePixels(const uint32_t* Src, int SW, int SH, int SrcStride, uint32_t* Dst, int DW, int DH,
                    const uint32_t* Key = nullptr, std::vector<bool>* Opaque = nullptr);

class TBitmap;

// One picture's resampled copy, for the last device size asked.
class TResampledCopy {
 public:
  // Whether the copy is of this picture state at DW x DH.
  bool Holds(int DW, int DH, uint64_t Version) const {
    return FWidth == DW && FHeight == DH && FVersion == Version && !FPixels.empty();
  }
  void Make(const uint32_t* Src, int SW, int SH, int SrcStride, int DW, int DH, uint64_t Version,
            const uint32_t* Key = nullptr);
  void Clear();
  int Width() const { return FWidth; }
  const uint32_t* Row(int Y) const { return FPixels.data() + size_t(Y) * size_t(FWidth); }
  // Empty unless the picture has a transparent colour.
  const std::vector<bool>& Opaque() const { return FOpaque; }
  // Copies the part Clip of the copy, placed at Dev (both in Target's pixels), into Target,
  // leaving out its transparent pixels.
  void CopyTo(TBitmap& Target, const TRect& Dev, const TRect& Clip) const;

 private:
  int FWidth = 0;
  int FHeight = 0;
  uint64_t FVersion = 0;
  std::vector<uint32_t, TPixelAllocator<uint32_t>> FPixels;
  std::vector<bool> FOpaque;
};
