// Pictures on a high-density screen: resampled for the device size they are drawn at, with a
// filter that neither blocks nor shimmers (bilinear where a side grows, the average over the
// source area a device pixel covers where it shrinks). A device pixel's value depends only on
// where it lies in the picture's device rectangle, so a picture painted a band at a time (or a
// damaged part of it) is exactly the picture painted whole, and no resampled copy need be kept:
// the server keeps what was shown, and only damage is resampled again.
#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/core/Types.h"

// The part Area (DW x DH destination coordinates) of Src (SW x SH, 32-bit pixels, rows SrcStride
// pixels apart) resampled to DW x DH, written to Out (Area's top-left pixel, rows OutStride
// apart). Where Key is given (a colour, its low 24 bits), pixels of that colour are transparent:
// they add nothing to their neighbours, and a device pixel whose area is mostly transparent is
// left as it is in Out.
void ResampleArea(const uint32_t* Src, int SW, int SH, int SrcStride, int DW, int DH, const TRect& Area,
                  uint32_t* Out, int OutStride, const uint32_t* Key = nullptr);
// The same from three bytes a pixel (blue, green, red; rows SrcStrideBytes apart), as a decoded
// photograph holds them.
void ResampleArea(const uint8_t* Src, int SW, int SH, size_t SrcStrideBytes, int DW, int DH, const TRect& Area,
                  uint32_t* Out, int OutStride);

// The whole of Src resampled into Dst (DW x DH). With a Key, transparent device pixels hold the
// key and are marked false in Opaque.
void ResamplePixels(const uint32_t* Src, int SW, int SH, int SrcStride, uint32_t* Dst, int DW, int DH,
                    const uint32_t* Key = nullptr, std::vector<bool>* Opaque = nullptr);
