#include "toolkit/graphics/JpegImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>
#include <malloc.h>

#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/BmpImage.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/JpegDecodeAhead.h"
#include "toolkit/graphics/Resample.h"

namespace {

// A hostile progressive file can hold thousands of tiny scans that each cost a pass over the
// whole image; real photographs have about ten.
constexpr int MaxScans = 1000;

// libjpeg's own error manager prints and calls exit(). Ours keeps the message and jumps back to
// Decode, the only frame that may be left by longjmp: everything in between is libjpeg's C code.
struct TErrorManager {
  jpeg_error_mgr Pub;  // first, so libjpeg's pointer to it is a pointer to the whole
  jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Abort(j_common_ptr Info, const char* Message) {
  auto* E = reinterpret_cast<TErrorManager*>(Info->err);
  std::snprintf(E->Message, sizeof E->Message, "%s", Message);
  longjmp(E->Jump, 1);
}

[[noreturn]] void ErrorExit(j_common_ptr Info) {
  auto* E = reinterpret_cast<TErrorManager*>(Info->err);
  Info->err->format_message(Info, E->Message);
  longjmp(E->Jump, 1);
}

void EmitMessage(j_common_ptr Info, int Level) {
  if (Level >= 0) return;  // trace messages
  // A premature end is a warning to libjpeg, which then pads with grey; to us it is an error.
  if (Info->err->msg_code == JWRN_JPEG_EOF) Abort(Info, "the file is truncated (premature end of data)");
  // Other warnings (stray bytes between markers and the like) are common in real files and
  // do not spoil the picture.
  Info->err->num_warnings++;
}

void ProgressMonitor(j_common_ptr Info) {
  auto* D = reinterpret_cast<j_decompress_ptr>(Info);
  if (Info->is_decompressor && D->input_scan_number > MaxScans) Abort(Info, "the file has too many scans");
}

// Adobe writes CMYK inverted (0 = full ink) and so do almost all others; convert without a
// colour profile: R = C * K / 255 on the inverted values.
void CmykRowToPixels(const JSAMPLE* In, uint8_t* Out, JDIMENSION Width, bool Inverted) {
  for (JDIMENSION X = 0; X < Width; ++X, In += 4, Out += 3) {
    unsigned C = In[0], M = In[1], Y = In[2], K = In[3];
    if (!Inverted) { C = 255 - C; M = 255 - M; Y = 255 - Y; K = 255 - K; }
    Out[0] = uint8_t((Y * K + 127) / 255);
    Out[1] = uint8_t((M * K + 127) / 255);
    Out[2] = uint8_t((C * K + 127) / 255);
  }
}

// One 24-bit pixel (blue, green, red) as a 32-bit one with its fourth byte 0.
inline uint32_t Widened(const uint8_t* P) { return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16; }

struct TDecoded {
  std::vector<uint8_t, TPixelAllocator<uint8_t>> Pixels;
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Icc;
  bool Progressive = false;
  bool Grayscale = false;
  int DensityUnit = 0;
  int XDensity = 0;
  int YDensity = 0;
};

// Decodes Data into Out. Returns false with the reason in Message on any error. Nothing with a
// destructor is created in this frame after setjmp: what must live goes into Out.
bool Decode(const uint8_t* Data, size_t Size, TDecoded& Out, char (&Message)[JMSG_LENGTH_MAX]) {
  jpeg_decompress_struct Info;
  TErrorManager Err;
  jpeg_progress_mgr Progress;
  std::memset(&Info, 0, sizeof Info);
  Info.err = jpeg_std_error(&Err.Pub);
  Err.Pub.error_exit = ErrorExit;
  Err.Pub.emit_message = EmitMessage;
  Err.Message[0] = 0;
  if (setjmp(Err.Jump)) {
    std::memcpy(Message, Err.Message, sizeof Message);
    jpeg_destroy_decompress(&Info);
    return false;
  }
  jpeg_create_decompress(&Info);
  Progress.progress_monitor = ProgressMonitor;
  Info.progress = &Progress;
  // Without a backing store libjpeg refuses, rather than swaps, past this.
  Info.mem->max_memory_to_use = 512L * 1024 * 1024;
  jpeg_mem_src(&Info, Data, (unsigned long)Size);
  jpeg_save_markers(&Info, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&Info, TRUE);

  if (Info.image_width == 0 || Info.image_height == 0) Abort((j_common_ptr)&Info, "the image is empty");
  if (Info.image_width > (JDIMENSION)MaxImageSide || Info.image_height > (JDIMENSION)MaxImageSide ||
      (long long)Info.image_width * Info.image_height > MaxImagePixels) {
    std::snprintf(Err.Message, sizeof Err.Message, "the image is too large (%u x %u)", Info.image_width, Info.image_height);
    longjmp(Err.Jump, 1);
  }

  JOCTET* Icc = nullptr;
  unsigned int IccLength = 0;
  if (jpeg_read_icc_profile(&Info, &Icc, &IccLength) && Icc) {
    Out.Icc.assign(Icc, Icc + IccLength);
    std::free(Icc);
  }
  Out.Progressive = Info.progressive_mode != 0;
  Out.Grayscale = Info.jpeg_color_space == JCS_GRAYSCALE;
  if (Info.saw_JFIF_marker) {
    Out.DensityUnit = Info.density_unit;
    Out.XDensity = Info.X_density;
    Out.YDensity = Info.Y_density;
  }

  bool Cmyk = false;
  switch (Info.jpeg_color_space) {
    case JCS_GRAYSCALE: case JCS_YCbCr: case JCS_RGB:
      // Straight into the image's rows in its own byte order: no copy, no conversion pass.
      Info.out_color_space = JCS_EXT_BGR;
      break;
    case JCS_CMYK: case JCS_YCCK:
      Info.out_color_space = JCS_CMYK;
      Cmyk = true;
      break;
    default:
      Abort((j_common_ptr)&Info, "unsupported colour space");
  }
  jpeg_start_decompress(&Info);

  const JDIMENSION W = Info.output_width;
  // Out of memory must not unwind past libjpeg's state: refuse through its own error path.
  bool Allocated = true;
  try {
    Out.Pixels = std::vector<uint8_t, TPixelAllocator<uint8_t>>(size_t(W) * 3 * Info.output_height);
    Out.Width = int(W);
    Out.Height = int(Info.output_height);
  } catch (const std::bad_alloc&) {
    Allocated = false;
  }
  if (!Allocated) Abort((j_common_ptr)&Info, "not enough memory for the image");
  JSAMPARRAY CmykRow = Cmyk ? (*Info.mem->alloc_sarray)((j_common_ptr)&Info, JPOOL_IMAGE, W * 4, 1) : nullptr;
  const bool Inverted = Info.saw_Adobe_marker;
  constexpr int Batch = 16;
  JSAMPROW Rows[Batch];
  while (Info.output_scanline < Info.output_height) {
    const JDIMENSION First = Info.output_scanline;
    JDIMENSION Got;
    if (Cmyk) {
      Got = jpeg_read_scanlines(&Info, CmykRow, 1);
      if (Got == 1) CmykRowToPixels(CmykRow[0], Out.Pixels.data() + size_t(First) * W * 3, W, Inverted);
    } else {
      JDIMENSION Want = std::min<JDIMENSION>(Batch, Info.output_height - First);
      for (JDIMENSION I = 0; I < Want; ++I) Rows[I] = Out.Pixels.data() + size_t(First + I) * W * 3;
      Got = jpeg_read_scanlines(&Info, Rows, Want);
    }
    if (Got == 0) Abort((j_common_ptr)&Info, "the decoder stopped before the last row");
  }
  jpeg_finish_decompress(&Info);
  jpeg_destroy_decompress(&Info);
  return true;
}

// A decode started ahead on its own thread, for the bytes at Data.
struct TDecodeAhead {
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  TDecoded Result;
  bool Decoded = false;
  char Message[JMSG_LENGTH_MAX] = {};
  // Kept when Result, Decoded and Message are final. The thread goes on a little after that, to
  // give the decoder's memory back, and touches nothing here any more.
  std::promise<void> Done;
  std::future<void> Ready = Done.get_future();
  bool Taken = false;
  std::thread Thread;
  ~TDecodeAhead() {
    if (Thread.joinable()) Thread.join();
  }
};

// Started and taken on the thread that loads images, and kept (its thread joined) until the
// program ends: the decoding thread touches only what its TDecodeAhead holds.
std::unique_ptr<TDecodeAhead>& PendingDecode() {
  static std::unique_ptr<TDecodeAhead> Pending;
  return Pending;
}

// The decode ahead of exactly these bytes, finished, if there is one not taken yet.
TDecodeAhead* TakeDecodeAhead(const uint8_t* Data, size_t Size) {
  TDecodeAhead* Pending = PendingDecode().get();
  if (!Pending || Pending->Taken || Pending->Data != Data || Pending->Size != Size) return nullptr;
  Pending->Ready.wait();
  Pending->Taken = true;
  return Pending;
}

}  // namespace

void DecodeJpegAhead(const uint8_t* Data, size_t Size) {
  std::unique_ptr<TDecodeAhead>& Pending = PendingDecode();
  if ((Pending && !Pending->Taken) || !IsJpegSignature(Data, Size)) return;
  auto Ahead = std::make_unique<TDecodeAhead>();
  Ahead->Data = Data;
  Ahead->Size = Size;
  TDecodeAhead* A = Ahead.get();
  try {
    Ahead->Thread = std::thread([A] {
      A->Decoded = Decode(A->Data, A->Size, A->Result, A->Message);
      A->Done.set_value();
      // The decoder's working memory came from this thread's own heap, where nothing else would
      // reuse it: give it back rather than keep it resident for the program's life. The image
      // is taken meanwhile.
      malloc_trim(0);
    });
  } catch (const std::system_error&) {
    return;  // no thread: the image decodes when it is loaded
  }
  Pending = std::move(Ahead);
}

bool IsJpegSignature(const uint8_t* Data, size_t Size) { return Data && Size >= 2 && Data[0] == 0xFF && Data[1] == 0xD8; }

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Draw(TCanvas& Canvas, const TRect& Dest) const {
  if (FWidth <= 0 || FHeight <= 0 || Dest.IsEmpty() || !Canvas.Target()) return;
  TBitmap& Target = *Canvas.Target();
  // In the target's device pixels: the image fills the device pixels Dest covers.
  const TRect Dev = Canvas.DeviceRect(Dest);
  const TRect Clip = Canvas.DeviceClip().Intersect(Dev);
  if (Clip.IsEmpty()) return;
  const bool Same = Dev.Width() == FWidth && Dev.Height() == FHeight;
  if (!Same && !Canvas.Scale().Identity()) {
    // On a high-density screen the photograph is resampled with a filter for its device size,
    // the part in the clip only (the rest the screen keeps, or another band paints).
    ResampleArea(FPixels.data(), FWidth, FHeight, size_t(FWidth) * 3, Dev.Width(), Dev.Height(),
                 Clip.Offset(-Dev.Left, -Dev.Top), Target.Pixels() + size_t(Clip.Top) * Target.Width() + Clip.Left,
                 Target.Width());
    return;
  }
  // Columns of a stretched copy are the same for every row: work them out once.
  std::vector<int> Columns;
  if (!Same) {
    Columns.resize(size_t(Clip.Width()));
    for (int X = Clip.Left; X < Clip.Right; ++X)
      Columns[size_t(X - Clip.Left)] = int((long long)(X - Dev.Left) * FWidth / Dev.Width());
  }
  const size_t RowBytes = size_t(FWidth) * 3;
  for (int Y = Clip.Top; Y < Clip.Bottom; ++Y) {
    const int SY = Same ? Y - Dev.Top : int((long long)(Y - Dev.Top) * FHeight / Dev.Height());
    uint32_t* Out = Target.Pixels() + size_t(Y) * size_t(Target.Width()) + size_t(Clip.Left);
    const uint8_t* In = FPixels.data() + size_t(SY) * RowBytes;
    if (Same) {
      In += size_t(Clip.Left - Dev.Left) * 3;
      for (int I = 0; I < Clip.Width(); ++I, In += 3) Out[I] = Widened(In);
    } else {
      for (int I = 0; I < Clip.Width(); ++I) Out[I] = Widened(In + size_t(Columns[size_t(I)]) * 3);
    }
  }
}

std::unique_ptr<TBitmap> TJPEGImage::ToBitmap() const {
  auto B = std::make_unique<TBitmap>(FWidth, FHeight);
  const uint8_t* In = FPixels.data();
  uint32_t* Out = B->Pixels();
  for (size_t I = 0, N = size_t(FWidth) * size_t(FHeight); I < N; ++I, In += 3) Out[I] = Widened(In);
  B->SetPixelFormat(FGrayscale ? pf8bit : pf24bit);
  return B;
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
  auto J = std::make_unique<TJPEGImage>();
  J->FWidth = FWidth;
  J->FHeight = FHeight;
  J->FPixels = TPixelBytes(FPixels.begin(), FPixels.end());
  J->FIccProfile = FIccProfile;
  J->FProgressive = FProgressive;
  J->FGrayscale = FGrayscale;
  J->FDensityUnit = FDensityUnit;
  J->FXDensity = FXDensity;
  J->FYDensity = FYDensity;
  J->StoreTransparent(Transparent());
  return J;
}

void TJPEGImage::LoadFromBytes(const uint8_t* Data, size_t Size) {
  if (!IsJpegSignature(Data, Size)) throw EInvalidGraphic("JPEG: the data does not start with a JPEG marker (FF D8)");
  TDecoded Own;
  char Message[JMSG_LENGTH_MAX] = {};
  TDecodeAhead* Ahead = TakeDecodeAhead(Data, Size);
  if (Ahead && !Ahead->Decoded) throw EInvalidGraphic(std::string("JPEG: ") + Ahead->Message);
  if (!Ahead && !Decode(Data, Size, Own, Message)) throw EInvalidGraphic(std::string("JPEG: ") + Message);
  TDecoded& D = Ahead ? Ahead->Result : Own;
  FPixels = std::move(D.Pixels);
  FWidth = D.Width;
  FHeight = D.Height;
  FIccProfile = std::move(D.Icc);
  FProgressive = D.Progressive;
  FGrayscale = D.Grayscale;
  FDensityUnit = TJPEGDensityUnit(D.DensityUnit <= 2 ? D.DensityUnit : 0);
  FXDensity = D.XDensity;
  FYDensity = D.YDensity;
  Changed();
}
