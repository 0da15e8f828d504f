// Makes JPEG files in memory with libjpeg, for the tests, the fuzz targets and the benchmarks
// that need pictures of their own.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>

using TJpegSettings = std::function<void(jpeg_compress_struct&)>;

// Encodes Width x Height pixels of Components bytes each in Space, row after row in Pixels.
// Settings runs after libjpeg's defaults (quality, sampling, progression); Started runs once
// compression has started, where markers (an ICC profile) go.
inline std::vector<uint8_t> EncodeJpeg(int Width, int Height, int Components, J_COLOR_SPACE Space,
                                       const std::vector<uint8_t>& Pixels, const TJpegSettings& Settings = {},
                                       const TJpegSettings& Started = {}) {
  jpeg_compress_struct Info{};
  jpeg_error_mgr Errors{};
  Info.err = jpeg_std_error(&Errors);
  jpeg_create_compress(&Info);
  unsigned char* Buffer = nullptr;
  unsigned long Size = 0;
  jpeg_mem_dest(&Info, &Buffer, &Size);
  Info.image_width = JDIMENSION(Width);
  Info.image_height = JDIMENSION(Height);
  Info.input_components = Components;
  Info.in_color_space = Space;
  jpeg_set_defaults(&Info);
  if (Settings) Settings(Info);
  jpeg_start_compress(&Info, TRUE);
  if (Started) Started(Info);
  const size_t Stride = size_t(Width) * size_t(Components);
  while (Info.next_scanline < Info.image_height) {
    JSAMPROW Row = const_cast<uint8_t*>(Pixels.data()) + size_t(Info.next_scanline) * Stride;
    jpeg_write_scanlines(&Info, &Row, 1);
  }
  jpeg_finish_compress(&Info);
  std::vector<uint8_t> Result(Buffer, Buffer + Size);
  jpeg_destroy_compress(&Info);
  std::free(Buffer);
  return Result;
}
