// The reference the benchmarks measure against: decoding a JPEG with libjpeg-turbo straight
// into 32-bit rows (blue, green, red, fourth byte), as the program holds its pictures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

// Width and Height, when given, receive the picture's size.
inline void DecodeReference(const uint8_t* Data, size_t Size, std::vector<uint8_t>& Pixels, int* Width = nullptr,
                            int* Height = nullptr) {
  jpeg_decompress_struct Info{};
  jpeg_error_mgr Error{};
  Info.err = jpeg_std_error(&Error);
  jpeg_create_decompress(&Info);
  jpeg_mem_src(&Info, Data, static_cast<unsigned long>(Size));
  jpeg_read_header(&Info, TRUE);
  Info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&Info);
  Pixels.resize(size_t(Info.output_width) * Info.output_height * 4);
  while (Info.output_scanline < Info.output_height) {
    JSAMPROW Row = Pixels.data() + size_t(Info.output_scanline) * Info.output_width * 4;
    jpeg_read_scanlines(&Info, &Row, 1);
  }
  if (Width) *Width = int(Info.output_width);
  if (Height) *Height = int(Info.output_height);
  jpeg_finish_decompress(&Info);
  jpeg_destroy_decompress(&Info);
}
