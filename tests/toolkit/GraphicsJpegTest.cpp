// The JPEG decoder: files made here by libjpeg from known pictures decode to those pictures
// within the loss of JPEG, keep their ICC profile byte for byte and say how they were coded;
// damaged files are refused with a reason and never crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "EncodeJpeg.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/JpegImage.h"

namespace {

// Test pictures are computed from pixel coordinates, so no reference image is stored. MakeJpeg
// encodes PatternPixel's values the way a TJpegSpec asks, and Compare recomputes the same values
// to measure what the decoder lost. The refusal tests start from a good encoding and cut or patch
// it, with FrameHeader locating the size fields to overwrite. The last test caps memory in a
// forked child, which reports its verdict through its exit code.
enum TChroma { ch444, ch422, ch420 };

// The defaults give a baseline 4:4:4 colour file. Grey wins over Cmyk if both are set, and Chroma
// counts for three-component files only.
struct TJpegSpec {
  int Width = 64;
  int Height = 48;
  bool Progressive = false;
  bool Grey = false;
  bool Cmyk = false;
  TChroma Chroma = ch444;
  int Quality = 95;
  std::vector<uint8_t> Icc;
  int DensityUnit = 1;
  int XDensity = 96;
  int YDensity = 96;
};

// A smooth picture (JPEG keeps those well) with a different colour in every pixel.
void PatternPixel(int X, int Y, int W, int H, uint8_t& R, uint8_t& G, uint8_t& B) {
  // W and H must be at least 2, or the divisor is zero. The ramp reaches exactly 255 in the last
  // column.
  R = uint8_t(X * 255 / (W - 1));
  G = uint8_t(Y * 255 / (H - 1));
  // X - Y may be negative, but the quotient stays within -63..63, so the byte cannot wrap. At 64 x
  // 48 the top right corner gives 128 + 63 * 64 / 112 = 164.
  B = uint8_t(128 + (X - Y) * 64 / (W + H));
}

std::vector<uint8_t> MakeJpeg(const TJpegSpec& S) {
  const int Components = S.Grey ? 1 : S.Cmyk ? 4 : 3;
  std::vector<uint8_t> Pixels(size_t(S.Width) * S.Height * Components);
  for (int Y = 0; Y < S.Height; ++Y)
    for (int X = 0; X < S.Width; ++X) {
      uint8_t R, G, B;
      PatternPixel(X, Y, S.Width, S.Height, R, G, B);
      uint8_t* P = Pixels.data() + (size_t(Y) * S.Width + X) * Components;
      // A grey file carries the vertical ramp alone; Compare sets R and B to G to match.
      if (S.Grey) P[0] = G;
      // Inverted CMYK, as Adobe writes it: (255 - C) = R and so on, no black ink.
      else if (S.Cmyk) { P[0] = R; P[1] = G; P[2] = B; P[3] = 255; }
      else { P[0] = R; P[1] = G; P[2] = B; }
    }
  const J_COLOR_SPACE Space = S.Grey ? JCS_GRAYSCALE : S.Cmyk ? JCS_CMYK : JCS_RGB;
  return EncodeJpeg(
      S.Width, S.Height, Components, Space, Pixels,
      [&](jpeg_compress_struct& C) {
        jpeg_set_quality(&C, S.Quality, TRUE);
        if (!S.Grey && !S.Cmyk) {
          // Sampling factors are relative to the largest one: luma 2x1 over chroma 1x1 halves the
          // colour columns (4:2:2), and 2x2 halves the rows too (4:2:0).
          C.comp_info[0].h_samp_factor = S.Chroma == ch444 ? 1 : 2;
          C.comp_info[0].v_samp_factor = S.Chroma == ch420 ? 2 : 1;
          C.comp_info[1].h_samp_factor = C.comp_info[1].v_samp_factor = 1;
          C.comp_info[2].h_samp_factor = C.comp_info[2].v_samp_factor = 1;
        }
        C.density_unit = UINT8(S.DensityUnit);
        C.X_density = UINT16(S.XDensity);
        C.Y_density = UINT16(S.YDensity);
        if (S.Progressive) jpeg_simple_progression(&C);
      },
      [&](jpeg_compress_struct& C) {
        // libjpeg takes a profile only between jpeg_start_compress and the first row, hence a
        // callback apart from the parameters. With Icc empty no profile marker is written.
        if (!S.Icc.empty()) jpeg_write_icc_profile(&C, S.Icc.data(), unsigned(S.Icc.size()));
      });
}

// Arbitrary bytes, not a valid profile: the tests ask only that they survive unchanged. The fixed
// seed makes each run the same, and the bits come from the middle of V because the lowest bits of
// such a generator repeat quickly.
std::vector<uint8_t> MakeIcc(size_t Size) {
  std::vector<uint8_t> P(Size);
  uint32_t V = 12345;
  for (auto& B : P) { V = V * 1103515245u + 12345u; B = uint8_t(V >> 16); }
  return P;
}

// Largest and mean per-channel difference from the pattern.
struct TError { int Max = 0; double Mean = 0; };

// The picture as drawing shows it: drawn whole onto a 32-bit bitmap that held something else.
TError Compare(const TJPEGImage& J, const TJpegSpec& S) {
  TBitmap Shown(S.Width, S.Height);
  // A pixel that drawing skips keeps 0xA5 in its fourth byte and fails the zero check below, even
  // if its colour happens to be close.
  std::fill(Shown.Pixels(), Shown.Pixels() + size_t(S.Width) * size_t(S.Height), 0xA5A5A5A5u);
  Shown.Canvas().Draw(0, 0, &J);
  TError E;
  long long Sum = 0;
  for (int Y = 0; Y < S.Height; ++Y) {
    const uint8_t* Row = Shown.ScanLine(Y);
    for (int X = 0; X < S.Width; ++X) {
      uint8_t R, G, B;
      PatternPixel(X, Y, S.Width, S.Height, R, G, B);
      if (S.Grey) R = B = G;
      // Scan lines are stored blue, green, red, so offset 0 is held against B and offset 2 against
      // R.
      const int D[3] = {std::abs(Row[4 * X] - B), std::abs(Row[4 * X + 1] - G), std::abs(Row[4 * X + 2] - R)};
      for (int Dc : D) { E.Max = std::max(E.Max, Dc); Sum += Dc; }
      EXPECT_EQ(Row[4 * X + 3], 0) << "fourth byte at " << X << "," << Y;
    }
  }
  E.Mean = double(Sum) / (3.0 * S.Width * S.Height);
  return E;
}

TEST(JpegImage, ProgressiveFullChromaFileWithSplitIccProfileDecodesAndKeepsTheProfile) {
  TJpegSpec S;
  S.Width = 120;
  S.Height = 90;
  S.Progressive = true;
  S.Chroma = ch444;
  // A marker's 16-bit length counts itself, and 14 more bytes go to the ICC header, which leaves
  // 65519 per marker. The parts are therefore 65519 and 4481 bytes, and the decoder has to join
  // them in order.
  S.Icc = MakeIcc(70000);  // more than one APP2 marker holds: written in two parts
  S.DensityUnit = 1;
  S.XDensity = 300;
  S.YDensity = 150;
  const auto Bytes = MakeJpeg(S);
  TJPEGImage J;
  J.LoadFromBytes(Bytes.data(), Bytes.size());
  ASSERT_EQ(J.Width(), 120);
  ASSERT_EQ(J.Height(), 90);
  EXPECT_TRUE(J.IsProgressive());
  EXPECT_FALSE(J.Grayscale());
  EXPECT_EQ(J.IccProfile(), S.Icc);
  EXPECT_EQ(J.DensityUnit(), duDotsPerInch);
  EXPECT_EQ(J.XDensity(), 300);
  EXPECT_EQ(J.YDensity(), 150);
  const TError E = Compare(J, S);
  // The maximum catches a single misplaced block or pixel; the mean catches a slight shift of the
  // whole picture that stays under the maximum.
  EXPECT_LE(E.Max, 12);
  EXPECT_LT(E.Mean, 2.0);
}

TEST(JpegImage, EveryCodingDecodesToThePicture) {
  struct TCase {
    const char* Name;
    TJpegSpec Spec;
    int MaxError;
  };
  auto Spec = [](int W, int H, bool Prog, bool Grey, TChroma Ch, bool Cmyk = false) {
    TJpegSpec S;
    S.Width = W; S.Height = H; S.Progressive = Prog; S.Grey = Grey; S.Chroma = Ch; S.Cmyk = Cmyk;
    return S;
  };
  // The bounds are looser where chroma is subsampled, since neighbouring pixels then share one
  // colour value. At 37 x 23 in 4:2:0 the 16 x 16 coding units cover 48 x 32, so the decoder must
  // drop the padding on the right and below.
  const TCase Cases[] = {
      {"baseline 4:4:4", Spec(64, 48, false, false, ch444), 12},
      {"baseline 4:2:2", Spec(64, 48, false, false, ch422), 16},
      {"baseline 4:2:0, odd size", Spec(37, 23, false, false, ch420), 20},
      {"progressive 4:2:0", Spec(80, 61, true, false, ch420), 20},
      {"greyscale", Spec(33, 17, false, true, ch444), 8},
      {"progressive greyscale", Spec(50, 40, true, true, ch444), 8},
      {"Adobe CMYK", Spec(40, 30, false, false, ch444, true), 12},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const auto Bytes = MakeJpeg(C.Spec);
    TJPEGImage J;
    J.LoadFromBytes(Bytes.data(), Bytes.size());
    ASSERT_EQ(J.Width(), C.Spec.Width);
    ASSERT_EQ(J.Height(), C.Spec.Height);
    EXPECT_EQ(J.IsProgressive(), C.Spec.Progressive);
    EXPECT_EQ(J.Grayscale(), C.Spec.Grey);
    EXPECT_TRUE(J.IccProfile().empty());
    const TError E = Compare(J, C.Spec);
    EXPECT_LE(E.Max, C.MaxError);
    EXPECT_LT(E.Mean, 3.0);
  }
}

// An empty Reason is found in every message, so such calls check only the exception type and the
// "JPEG: " prefix. An exception of another type is not caught here and fails the test.
void ExpectRefused(const std::vector<uint8_t>& Bytes, const std::string& Reason) {
  TJPEGImage J;
  try {
    J.LoadFromBytes(Bytes.data(), Bytes.size());
    ADD_FAILURE() << "accepted";
  } catch (const EInvalidGraphic& E) {
    EXPECT_EQ(E.Message().rfind("JPEG: ", 0), 0u) << E.Message();
    EXPECT_NE(E.Message().find(Reason), std::string::npos) << E.Message();
  }
}

// The offset of the frame header (SOF0 or SOF2) marker.
size_t FrameHeader(const std::vector<uint8_t>& B) {
  // The search goes byte by byte and does not step over segments, so use it on files without a
  // profile, whose bytes could hold the same pair. It starts behind the two-byte start marker; 0
  // therefore can only mean not found, and callers assert on it.
  for (size_t I = 2; I + 1 < B.size(); ++I)
    if (B[I] == 0xFF && (B[I + 1] == 0xC0 || B[I + 1] == 0xC2)) return I;
  return 0;
}

TEST(JpegImage, DrawingCopiesAndStretchesAsItsThirtyTwoBitCopyWould) {
  TJpegSpec S;
  S.Width = 37;
  S.Height = 23;
  const auto Bytes = MakeJpeg(S);
  TJPEGImage J;
  J.LoadFromBytes(Bytes.data(), Bytes.size());
  const std::unique_ptr<TBitmap> Copy = J.ToBitmap();
  struct TCase {
    const char* Name;
    TRect Dest;
    TPoint Origin;
    TRect Clip;  // empty: none
  } Cases[] = {
      {"whole, in place", Rect(0, 0, 37, 23), {0, 0}, {}},
      {"whole, moved and cut by the edges", Rect(-5, 40, 32, 63), {0, 0}, {}},
      {"through an origin and a clip", Rect(2, 3, 39, 26), {7, -2}, Rect(5, 4, 30, 20)},
      {"stretched", Rect(1, 2, 80, 61), {0, 0}, {}},
      {"shrunk and clipped", Rect(10, 10, 25, 20), {3, 4}, Rect(12, 0, 20, 18)},
  };
  for (const TCase& C : Cases) {
    TBitmap FromJpeg(90, 70), FromCopy(90, 70);
    for (TBitmap* B : {&FromJpeg, &FromCopy}) {
      std::fill(B->Pixels(), B->Pixels() + 90 * 70, 0x00123456u);
      // The origin comes first because the clip is given in canvas coordinates. In the third case
      // the clip 5..30 x 4..20 with origin (7, -2) lands on target columns 12..36 and rows 2..17.
      B->Canvas().SetOrigin(C.Origin);
      if (!C.Clip.IsEmpty()) B->Canvas().IntersectClip(C.Clip);
    }
    FromJpeg.Canvas().StretchDraw(C.Dest, &J);
    FromCopy.Canvas().StretchDraw(C.Dest, Copy.get());
    // Differ compares the two results; Drawn makes sure that they do not agree merely because
    // neither drew anything.
    int Differ = 0, Drawn = 0;
    for (int I = 0; I < 90 * 70; ++I) {
      Differ += FromJpeg.Pixels()[I] != FromCopy.Pixels()[I];
      Drawn += FromCopy.Pixels()[I] != 0x00123456u;
    }
    EXPECT_EQ(Differ, 0) << C.Name;
    EXPECT_GT(Drawn, 0) << C.Name << ": the case draws nothing";
  }
}

TEST(JpegImage, TruncatedCorruptAndHugeFilesAreRefused) {
  TJpegSpec S;
  S.Progressive = true;
  const auto Good = MakeJpeg(S);
  auto Cut = [&](size_t N) { return std::vector<uint8_t>(Good.begin(), Good.begin() + N); };
  ExpectRefused(Cut(Good.size() / 2), "truncated");
  ExpectRefused(Cut(Good.size() - 40), "truncated");
  ExpectRefused(Cut(Good.size() - 2), "truncated");  // only the end marker missing
  ExpectRefused(Cut(4), "");
  ExpectRefused({0xFF, 0xD8}, "");
  ExpectRefused({0x89, 'P', 'N', 'G'}, "FF D8");

  const size_t Sof = FrameHeader(Good);
  ASSERT_GT(Sof, 0u);
  // The first two exceed a limit by one side. The third has shorter sides than the 16000 x 4000
  // file used further down, but 81 million pixels against its 64 million, so it tests the area.
  for (auto [W, H] : {std::pair{20000, 10}, std::pair{10, 20000}, std::pair{9000, 9000}}) {
    auto Huge = Good;
    // The marker, a two-byte length and one precision byte come first, so height lies at offset 5
    // and width at 7, high byte first: 20000 is stored as 4E 20.
    Huge[Sof + 5] = uint8_t(H >> 8);
    Huge[Sof + 6] = uint8_t(H);
    Huge[Sof + 7] = uint8_t(W >> 8);
    Huge[Sof + 8] = uint8_t(W);
    ExpectRefused(Huge, "too large");
  }
  auto Zero = Good;
  Zero[Sof + 7] = Zero[Sof + 8] = 0;
  ExpectRefused(Zero, "");

  auto Garbage = Good;
  // Twelve bytes cover the marker, length, precision, both sizes, the component count and the
  // start of the first component's entry.
  for (size_t I = Sof; I < Sof + 12; ++I) Garbage[I] = 0x5A;
  ExpectRefused(Garbage, "");
}

TEST(JpegImage, EveryTruncationOfASmallFileIsRefusedCleanly) {
  TJpegSpec S;
  S.Width = 16;
  S.Height = 16;
  S.Progressive = true;
  S.Icc = MakeIcc(300);
  const auto Good = MakeJpeg(S);
  // N = 0 passes an empty buffer, whose data() may be null; the last round lacks just one byte.
  for (size_t N = 0; N < Good.size(); ++N) {
    std::vector<uint8_t> Part(Good.begin(), Good.begin() + N);
    TJPEGImage J;
    EXPECT_THROW(J.LoadFromBytes(Part.data(), Part.size()), EInvalidGraphic) << N << " of " << Good.size() << " bytes";
  }
}

TEST(JpegImage, ARefusedFileLeavesTheImageAsItWas) {
  TJpegSpec S;
  S.Icc = MakeIcc(100);
  const auto Good = MakeJpeg(S);
  TJPEGImage J;
  J.LoadFromBytes(Good.data(), Good.size());
  int Changes = 0;
  // Attached after the good load, so only a notification from the refused one would be counted.
  J.OnChange = [&](TObject*) { ++Changes; };
  std::vector<uint8_t> Half(Good.begin(), Good.begin() + Good.size() / 2);
  EXPECT_THROW(J.LoadFromBytes(Half.data(), Half.size()), EInvalidGraphic);
  EXPECT_EQ(J.Width(), S.Width);
  EXPECT_EQ(J.IccProfile(), S.Icc);
  EXPECT_EQ(Changes, 0);
  const auto Copy = J.Clone();
  EXPECT_EQ(Copy->Width(), S.Width);
  EXPECT_EQ(static_cast<TJPEGImage&>(*Copy).IccProfile(), S.Icc);
}

}  // namespace

namespace {

// Address-space limits and AddressSanitizer's shadow memory do not mix: there the test is left
// to the plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressLimitsWork = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check is nested because a preprocessor without __has_feature could not parse its call in the
// same condition as the defined() test.
constexpr bool AddressLimitsWork = false;
#else
constexpr bool AddressLimitsWork = true;
#endif
#else
constexpr bool AddressLimitsWork = true;
#endif

// Returns the process's address space in kB, or -1 if the status file cannot be opened or has no
// VmSize line.
long VirtualSizeKb() {
  FILE* Status = std::fopen("/proc/self/status", "r");
  if (!Status) return -1;
  char Line[256];
  long Kb = -1;
  while (std::fgets(Line, sizeof Line, Status))
    if (std::sscanf(Line, "VmSize: %ld kB", &Kb) == 1) break;
  std::fclose(Status);
  return Kb;
}

// A baseline file that declares 16000 x 4000 pixels (within the limits): libjpeg needs little
// for it, but the picture needs 256 MB. With the address space capped below that, the load must
// be refused with its reason, in a child process so that the cap stays there.
TEST(JpegImage, NoMemoryForThePictureIsARefusalNotACrash) {
  if (!AddressLimitsWork) GTEST_SKIP() << "address-space limits do not work under AddressSanitizer";
  // It must stay baseline: for a progressive file libjpeg holds the coefficients of the whole
  // picture, which would take up the capped memory itself.
  TJpegSpec S;
  auto Big = MakeJpeg(S);
  const size_t Sof = FrameHeader(Big);
  ASSERT_GT(Sof, 0u);
  // Only the declared size changes; the scan still holds 64 x 48 pixels. The expected message
  // therefore requires the picture's memory to be asked for before the data runs out.
  Big[Sof + 5] = uint8_t(4000 >> 8);
  Big[Sof + 6] = uint8_t(4000 & 0xFF);
  Big[Sof + 7] = uint8_t(16000 >> 8);
  Big[Sof + 8] = uint8_t(16000 & 0xFF);
  const long Now = VirtualSizeKb();
  ASSERT_GT(Now, 0);
  // Pending output is flushed before the fork, so the child does not inherit a copy that could be
  // written twice.
  std::fflush(nullptr);
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    rlimit Cap{};
    // Now is in kB, hence the final factor of 1024. The 128 MB of headroom is about half of the
    // picture's 16000 * 4000 * 4 bytes.
    Cap.rlim_cur = Cap.rlim_max = rlim_t(Now + 128 * 1024) * 1024;  // 128 MB more than now
    if (setrlimit(RLIMIT_AS, &Cap) != 0) _exit(3);
    TJPEGImage J;
    try {
      J.LoadFromBytes(Big.data(), Big.size());
      _exit(4);  // accepted: the cap did not bite
    } catch (const EInvalidGraphic& E) {
      const bool Said = E.Message() == "JPEG: not enough memory for the image";
      if (!Said) std::fprintf(stderr, "refused with: %s\n", E.Message().c_str());
      // The child leaves by _exit, so it never returns into the test runner or runs the parent's
      // exit handlers. Width 0 shows that the refused load left the new image empty.
      _exit(Said && J.Width() == 0 ? 0 : 5);
    } catch (...) {
      _exit(6);
    }
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status)) << "the load crashed the process (signal " << WTERMSIG(Status) << ")";
  EXPECT_EQ(WEXITSTATUS(Status), 0) << "3: no cap, 4: accepted, 5: other reason or image changed, 6: other exception";
}

}  // namespace
