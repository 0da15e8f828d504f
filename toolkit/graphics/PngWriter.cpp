#include "toolkit/graphics/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

struct TPngState {
  std::vector<uint8_t>* Out;
  char Message[256];
};

void WriteData(png_structp Png, png_bytep Data, png_size_t Length) {
  auto* S = static_cast<TPngState*>(png_get_io_ptr(Png));
  bool Failed = false;
  try {
    S->Out->insert(S->Out->end(), Data, Data + Length);
  } catch (const std::bad_alloc&) {
    Failed = true;
  }
  // No exception may cross libpng's C frames: report through libpng's own error path.
  if (Failed) png_error(Png, "out of memory");
}

void Flush(png_structp) {}

// libpng's default handler would print and abort; keep the text and jump back to Encode.
void OnError(png_structp Png, png_const_charp Message) {
  auto* S = static_cast<TPngState*>(png_get_error_ptr(Png));
  std::snprintf(S->Message, sizeof S->Message, "%s", Message);
  png_longjmp(Png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Returns false with the reason in State.Message. Nothing with a destructor lives in this frame
// after setjmp; the output vector belongs to the caller.
bool Encode(const TBitmap& Bitmap, TPngAlpha Alpha, TPngState& State) {
  png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &State, OnError, OnWarning);
  if (!Png) {
    std::snprintf(State.Message, sizeof State.Message, "out of memory");
    return false;
  }
  png_infop Info = png_create_info_struct(Png);
  if (!Info || setjmp(png_jmpbuf(Png))) {
    if (!Info) std::snprintf(State.Message, sizeof State.Message, "out of memory");
    png_destroy_write_struct(&Png, Info ? &Info : nullptr);
    return false;
  }
  png_set_write_fn(Png, &State, WriteData, Flush);
  // Screenshots are written often by tests; a fast level costs a little size only.
  png_set_compression_level(Png, 3);
  png_set_IHDR(Png, Info, png_uint_32(Bitmap.Width()), png_uint_32(Bitmap.Height()), 8,
               Alpha == paKeepAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(Png, Info);
  // Our pixels are blue, green, red, pad: let libpng swap and strip instead of converting here.
  png_set_bgr(Png);
  if (Alpha == paOpaque) png_set_filler(Png, 0, PNG_FILLER_AFTER);
  for (int Y = 0; Y < Bitmap.Height(); ++Y)
    png_write_row(Png, const_cast<png_bytep>(Bitmap.ScanLine(Y)));
  png_write_end(Png, nullptr);
  png_destroy_write_struct(&Png, &Info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const TBitmap& Bitmap, TPngAlpha Alpha) {
  if (Bitmap.Empty()) throw Exception("Cannot write an empty bitmap as PNG");
  std::vector<uint8_t> Out;
  TPngState State{&Out, {}};
  if (!Encode(Bitmap, Alpha, State)) throw Exception(std::string("PNG encoding failed: ") + State.Message);
  return Out;
}

void SavePng(const TBitmap& Bitmap, const std::string& Path, TPngAlpha Alpha) {
  std::vector<uint8_t> Bytes = EncodePng(Bitmap, Alpha);
  std::FILE* F = std::fopen(Path.c_str(), "wb");
  if (!F) throw Exception("Cannot create " + Path + ": " + std::strerror(errno));
  const bool Written = std::fwrite(Bytes.data(), 1, Bytes.size(), F) == Bytes.size();
  const int Err = errno;
  const bool Closed = std::fclose(F) == 0;
  if (!Written || !Closed) throw Exception("Cannot write " + Path + ": " + std::strerror(Written ? errno : Err));
}
