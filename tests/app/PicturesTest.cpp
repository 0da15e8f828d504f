// The board photograph and the jack symbol: their file formats byte by byte, that the copies
// compiled into the program are the committed files, and that every part of the board lies
// under the rectangle where its highlight ring is drawn.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "toolkit/core/Resources.h"
#include "toolkit/core/Types.h"

namespace {

const std::string PicturesDir = SETUP_PICTURES_DIR "/";

std::vector<uint8_t> ReadFile(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  EXPECT_TRUE(In) << "cannot open " << Path;
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

uint16_t BigEndian16(const uint8_t* P) { return uint16_t(P[0] << 8 | P[1]); }
uint32_t BigEndian32(const uint8_t* P) { return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | P[3]; }
uint16_t LittleEndian16(const uint8_t* P) { return uint16_t(P[0] | P[1] << 8); }
uint32_t LittleEndian32(const uint8_t* P) { return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24; }

// ---------------------------------------------------------------------------------------------
// Compiled-in copies

TEST(PictureResources, CompiledInCopiesAreTheCommittedFiles) {
  for (const char* Name : {"board.jpg", "jack.bmp"}) {
    SCOPED_TRACE(Name);
    const TResource* Resource = FindResource(Name);
    ASSERT_NE(Resource, nullptr);
    const std::vector<uint8_t> File = ReadFile(PicturesDir + Name);
    ASSERT_EQ(Resource->Size, File.size());
    EXPECT_EQ(std::memcmp(Resource->Data, File.data(), File.size()), 0);
  }
}

TEST(PictureResources, UnknownNamesFindNothing) {
  for (const char* Name : {"", "board", "Board.jpg", "board.jpg ", "app/pictures/board.jpg"}) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(FindResource(Name), nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// The photograph's JPEG structure

struct TSegment {
  uint8_t Marker;
  size_t Offset;  // of the payload, after the length field
  size_t Length;  // of the payload
};

// The marker segments of a JPEG in file order, standalone markers with an empty payload. The
// entropy-coded data after each SOS is stepped over (stuffed zero bytes and restart markers
// belong to it). Stops at EOI; a malformed stream is reported as a test failure.
std::vector<TSegment> JpegSegments(const std::vector<uint8_t>& B) {
  std::vector<TSegment> Segments;
  size_t Pos = 0;
  while (Pos + 1 < B.size()) {
    if (B[Pos] != 0xFF) {
      ADD_FAILURE() << "no marker at offset " << Pos;
      return Segments;
    }
    while (Pos + 1 < B.size() && B[Pos + 1] == 0xFF) Pos++;  // fill bytes
    if (Pos + 1 >= B.size()) break;
    const uint8_t Marker = B[Pos + 1];
    Pos += 2;
    if (Marker == 0xD8 || Marker == 0xD9 || Marker == 0x01 || (Marker >= 0xD0 && Marker <= 0xD7)) {
      Segments.push_back({Marker, Pos, 0});
      if (Marker == 0xD9) break;
      continue;
    }
    if (Pos + 2 > B.size() || BigEndian16(&B[Pos]) < 2 || Pos + BigEndian16(&B[Pos]) > B.size()) {
      ADD_FAILURE() << "segment FF" << std::hex << int(Marker) << " runs past the end";
      return Segments;
    }
    const size_t Length = BigEndian16(&B[Pos]);
    Segments.push_back({Marker, Pos + 2, Length - 2});
    Pos += Length;
    if (Marker == 0xDA) {
      while (Pos + 1 < B.size() &&
             !(B[Pos] == 0xFF && B[Pos + 1] != 0x00 && !(B[Pos + 1] >= 0xD0 && B[Pos + 1] <= 0xD7)))
        Pos++;
    }
  }
  return Segments;
}

class BoardJpeg : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Bytes = new std::vector<uint8_t>(ReadFile(PicturesDir + "board.jpg"));
    Segments = new std::vector<TSegment>(JpegSegments(*Bytes));
  }
  static void TearDownTestSuite() {
    delete Bytes;
    delete Segments;
  }
  static std::vector<const TSegment*> All(uint8_t Marker) {
    std::vector<const TSegment*> Found;
    for (const TSegment& S : *Segments)
      if (S.Marker == Marker) Found.push_back(&S);
    return Found;
  }
  static const uint8_t* Payload(const TSegment& S) { return Bytes->data() + S.Offset; }

  static std::vector<uint8_t>* Bytes;
  static std::vector<TSegment>* Segments;
};
std::vector<uint8_t>* BoardJpeg::Bytes = nullptr;
std::vector<TSegment>* BoardJpeg::Segments = nullptr;

TEST_F(BoardJpeg, SizeIsThatOfAPhotographOfThisQuality) {
  EXPECT_GE(Bytes->size(), 125000u);
  EXPECT_LE(Bytes->size(), 145000u);
}

TEST_F(BoardJpeg, OpensWithJfif101At72DotsPerInch) {
  ASSERT_GE(Segments->size(), 2u);
  EXPECT_EQ((*Segments)[0].Marker, 0xD8);
  const TSegment& App0 = (*Segments)[1];
  ASSERT_EQ(App0.Marker, 0xE0);
  ASSERT_GE(App0.Length, 14u);
  const uint8_t* P = Payload(App0);
  EXPECT_EQ(std::memcmp(P, "JFIF\0", 5), 0);
  EXPECT_EQ(P[5], 1);  // version 1.01
  EXPECT_EQ(P[6], 1);
  EXPECT_EQ(P[7], 1);  // units: dots per inch
  EXPECT_EQ(BigEndian16(P + 8), 72);
  EXPECT_EQ(BigEndian16(P + 10), 72);
}

TEST_F(BoardJpeg, CarriesTheSrgbProfileWhole) {
  std::vector<const TSegment*> Icc;
  for (const TSegment* S : All(0xE2))
    if (S->Length >= 14 && std::memcmp(Payload(*S), "ICC_PROFILE\0", 12) == 0) Icc.push_back(S);
  ASSERT_EQ(Icc.size(), 1u) << "the profile fits one APP2 segment";
  const uint8_t* P = Payload(*Icc[0]);
  EXPECT_EQ(P[12], 1);  // chunk 1 of 1
  EXPECT_EQ(P[13], 1);
  const uint8_t* Profile = P + 14;
  const size_t Size = Icc[0]->Length - 14;
  ASSERT_GE(Size, 132u);
  // The free sRGB profile from Debian's argyll-ref, 3,268 bytes.
  EXPECT_EQ(Size, 3268u);
  EXPECT_EQ(BigEndian32(Profile), Size) << "the profile's own size field";
  EXPECT_EQ(std::memcmp(Profile + 12, "mntr", 4), 0);
  EXPECT_EQ(std::memcmp(Profile + 16, "RGB ", 4), 0);
  EXPECT_EQ(std::memcmp(Profile + 36, "acsp", 4), 0);

  std::string Description;
  const uint32_t Tags = BigEndian32(Profile + 128);
  for (uint32_t I = 0; I < Tags && 144 + 12 * I <= Size; ++I) {
    const uint8_t* Entry = Profile + 132 + 12 * I;
    const uint32_t Offset = BigEndian32(Entry + 4);
    const uint32_t Length = BigEndian32(Entry + 8);
    if (std::memcmp(Entry, "desc", 4) != 0 || Offset + Length > Size || Length < 12) continue;
    // textDescriptionType: "desc", reserved, ASCII count, ASCII text
    const uint32_t Count = std::min<uint32_t>(BigEndian32(Profile + Offset + 8), Length - 12);
    Description.assign(reinterpret_cast<const char*>(Profile + Offset + 12), Count);
  }
  EXPECT_NE(Description.find("sRGB IEC61966-2.1"), std::string::npos) << Description;
}

TEST_F(BoardJpeg, IsProgressive600By540WithFullColourResolution) {
  std::vector<const TSegment*> Frames;
  for (const TSegment& S : *Segments)
    if (S.Marker >= 0xC0 && S.Marker <= 0xCF && S.Marker != 0xC4 && S.Marker != 0xC8 && S.Marker != 0xCC)
      Frames.push_back(&S);
  ASSERT_EQ(Frames.size(), 1u);
  EXPECT_EQ(Frames[0]->Marker, 0xC2) << "SOF2, progressive Huffman";
  ASSERT_EQ(Frames[0]->Length, 6u + 3 * 3);
  const uint8_t* P = Payload(*Frames[0]);
  EXPECT_EQ(P[0], 8);                    // bits per sample
  EXPECT_EQ(BigEndian16(P + 1), 540);    // height
  EXPECT_EQ(BigEndian16(P + 3), 600);    // width
  ASSERT_EQ(P[5], 3);                    // Y, Cb, Cr
  for (int C = 0; C < 3; ++C) {
    SCOPED_TRACE(C);
    EXPECT_EQ(P[6 + 3 * C], C + 1);      // component id
    EXPECT_EQ(P[7 + 3 * C], 0x11);       // 1 x 1 sampling: no chroma subsampling
  }
}

TEST_F(BoardJpeg, IsCodedInTenScansAndEndsAtEoi) {
  EXPECT_EQ(All(0xDA).size(), 10u);
  ASSERT_FALSE(Segments->empty());
  EXPECT_EQ(Segments->back().Marker, 0xD9);
  EXPECT_EQ(Segments->back().Offset, Bytes->size()) << "nothing after EOI";
}

// ---------------------------------------------------------------------------------------------
// The jack symbol's BMP structure

TEST(JackBitmap, HeadersAreThoseOfAn8BitGreyBitmap) {
  const std::vector<uint8_t> B = ReadFile(PicturesDir + "jack.bmp");
  ASSERT_EQ(B.size(), 6454u);
  const uint8_t* P = B.data();
  EXPECT_EQ(P[0], 'B');
  EXPECT_EQ(P[1], 'M');
  EXPECT_EQ(LittleEndian32(P + 2), 6454u);       // file size
  EXPECT_EQ(LittleEndian32(P + 6), 0u);          // reserved
  EXPECT_EQ(LittleEndian32(P + 10), 1078u);      // pixels after headers and palette
  EXPECT_EQ(LittleEndian32(P + 14), 40u);        // BITMAPINFOHEADER
  EXPECT_EQ(int32_t(LittleEndian32(P + 18)), 112);
  EXPECT_EQ(int32_t(LittleEndian32(P + 22)), 48) << "positive height: rows bottom-up";
  EXPECT_EQ(LittleEndian16(P + 26), 1);          // planes
  EXPECT_EQ(LittleEndian16(P + 28), 8);          // bits per pixel
  EXPECT_EQ(LittleEndian32(P + 30), 0u);         // BI_RGB, uncompressed
  EXPECT_EQ(LittleEndian32(P + 34), 112u * 48);  // image size
  EXPECT_EQ(int32_t(LittleEndian32(P + 38)), 2834);
  EXPECT_EQ(int32_t(LittleEndian32(P + 42)), 2834);
  EXPECT_EQ(LittleEndian32(P + 46), 256u);       // colours used
  for (int N = 0; N < 256; ++N) {
    const uint8_t* Entry = P + 54 + 4 * N;
    ASSERT_TRUE(Entry[0] == N && Entry[1] == N && Entry[2] == N && Entry[3] == 0) << "palette entry " << N;
  }
}

// Grey level of the symbol at (X, Y), Y counted from the top.
uint8_t JackPixel(const std::vector<uint8_t>& B, int X, int Y) { return B[1078 + (47 - Y) * 112 + X]; }

TEST(JackBitmap, ShowsTheCentrePositiveSymbolBlackOnWhite) {
  const std::vector<uint8_t> B = ReadFile(PicturesDir + "jack.bmp");
  ASSERT_EQ(B.size(), 6454u);
  auto InkIn = [&](int Left, int Top, int Right, int Bottom) {
    int Ink = 0;
    for (int Y = Top; Y < Bottom; ++Y)
      for (int X = Left; X < Right; ++X) Ink += JackPixel(B, X, Y) < 128;
    return Ink;
  };
  // White margins, black text and lines.
  EXPECT_EQ(InkIn(0, 0, 112, 6), 0);
  EXPECT_EQ(InkIn(0, 42, 112, 48), 0);
  EXPECT_GT(InkIn(0, 14, 28, 34), 40) << "GND on the left";
  EXPECT_GT(InkIn(84, 14, 112, 34), 40) << "+5V on the right";
  // The centre pin is a dot; the sleeve a ring around it, open toward the +5V side, where the
  // pin's lead leaves it; on the GND side the sleeve's lead meets the ring.
  EXPECT_LT(JackPixel(B, 57, 24), 64);
  EXPECT_LT(JackPixel(B, 57, 12), 128) << "ring, top";
  EXPECT_LT(JackPixel(B, 57, 36), 128) << "ring, bottom";
  EXPECT_LT(JackPixel(B, 44, 24), 128) << "ring, left";
  EXPECT_EQ(InkIn(66, 17, 72, 22), 0) << "opening above the pin's lead";
  EXPECT_EQ(InkIn(66, 27, 72, 32), 0) << "opening below the pin's lead";
  for (int X = 30; X < 43; ++X) EXPECT_LT(JackPixel(B, X, 24), 128) << "GND lead at x " << X;
  for (int X = 62; X < 82; ++X) EXPECT_LT(JackPixel(B, X, 24), 128) << "+5V lead at x " << X;
}

// ---------------------------------------------------------------------------------------------
// Where the parts are

struct TImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgb;
  const uint8_t* At(int X, int Y) const { return &Rgb[(size_t(Y) * Width + X) * 3]; }
};

struct TJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

TImage DecodeJpeg(const TResource& Resource) {
  TImage Image;
  jpeg_decompress_struct Info;
  TJpegError Error;
  Info.err = jpeg_std_error(&Error.Manager);
  Error.Manager.error_exit = [](j_common_ptr C) { std::longjmp(reinterpret_cast<TJpegError*>(C->err)->Jump, 1); };
  if (setjmp(Error.Jump)) {
    jpeg_destroy_decompress(&Info);
    ADD_FAILURE() << "board.jpg does not decode";
    return {};
  }
  jpeg_create_decompress(&Info);
  jpeg_mem_src(&Info, Resource.Data, static_cast<unsigned long>(Resource.Size));
  jpeg_read_header(&Info, TRUE);
  Info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&Info);
  Image.Width = int(Info.output_width);
  Image.Height = int(Info.output_height);
  Image.Rgb.resize(size_t(Image.Width) * Image.Height * 3);
  while (Info.output_scanline < Info.output_height) {
    JSAMPROW Row = &Image.Rgb[size_t(Info.output_scanline) * Image.Width * 3];
    jpeg_read_scanlines(&Info, &Row, 1);
  }
  jpeg_finish_decompress(&Info);
  jpeg_destroy_decompress(&Info);
  return Image;
}

// What a part looks like, pixel by pixel.
enum TLook { lkMetal, lkBlack, lkCream, lkLitGreen, lkRed, lkGold, lkLedAndLabel };

bool Looks(TLook Look, const uint8_t* P) {
  const int R = P[0], G = P[1], B = P[2];
  const int Max = std::max({R, G, B}), Spread = Max - std::min({R, G, B});
  auto LitGreen = [&] { return G >= 170 && G - R >= 40 && G - B >= 40; };
  auto White = [&] { return std::min({R, G, B}) >= 170 && Spread <= 18; };  // silkscreen
  switch (Look) {
    case lkMetal: return Spread <= 20 && Max >= 110;   // nickel-plated steel: grey, not green
    case lkBlack: return Max <= 55 && Spread <= 20;
    case lkCream: return R >= 150 && G >= 140 && B >= 100 && R >= G - 2 && R - B >= 15 && R - B <= 80;
    case lkLitGreen: return LitGreen();
    case lkRed: return R >= 120 && R - G >= 60 && R - B >= 60;
    case lkGold: return R >= 130 && R >= G && R - B >= 50 && G >= 80;
    case lkLedAndLabel: return LitGreen() || White();
  }
  return false;
}

// A part, the rectangle its ring is drawn over, and the rule it is checked by:
//  - inside the rectangle, less a margin the ring covers, at least MinInside of the pixels
//    have the part's look;
//  - in each band 8 pixels wide along a side of the rectangle (those inside the picture) at
//    most MaxBand of them do: the part does not spill out of its rectangle;
//  - the pixels with that look in the rectangle and its bands are centred on the rectangle's
//    centre within MaxOffCentre of its width and of its height.
// The same picture shifted by 12 pixels or mirrored breaks at least one of the three for
// every part the move does not replace by a like one (checked below).
struct TPart {
  const char* Name;
  TRect Rect;
  TLook Look;
  double MinInside;
  double MaxBand;
  double MaxOffCentre;
};

const TPart Parts[] = {
    {"upstream type B socket", Bounds(0, 200, 121, 73), lkMetal, 0.75, 0.10, 0.06},
    {"upstream pin header", Bounds(32, 136, 51, 26), lkCream, 0.30, 0.08, 0.10},
    {"power LED with its label", Bounds(0, 100, 97, 32), lkLedAndLabel, 0.15, 0.05, 0.08},
    {"DC jack", Bounds(0, 392, 97, 68), lkBlack, 0.40, 0.20, 0.11},
    {"type A socket 1", Bounds(478, 68, 122, 84), lkMetal, 0.80, 0.08, 0.05},
    {"type A socket 2", Bounds(478, 176, 122, 84), lkMetal, 0.80, 0.08, 0.05},
    {"type A socket 3", Bounds(478, 278, 122, 84), lkMetal, 0.80, 0.08, 0.05},
    {"type A socket 4", Bounds(478, 388, 122, 84), lkMetal, 0.80, 0.08, 0.05},
    {"port LED 1", Bounds(576, 46, 24, 24), lkLitGreen, 0.60, 0.05, 0.12},
    {"port LED 2", Bounds(576, 152, 24, 24), lkLitGreen, 0.60, 0.05, 0.12},
    {"port LED 3", Bounds(576, 258, 24, 24), lkLitGreen, 0.60, 0.05, 0.12},
    {"port LED 4", Bounds(576, 366, 24, 24), lkLitGreen, 0.60, 0.05, 0.12},
    {"fault LEDs", Bounds(276, 508, 77, 26), lkRed, 0.18, 0.03, 0.10},
    {"external LED header", Bounds(359, 501, 128, 33), lkGold, 0.04, 0.01, 0.05},
};

struct TPartMeasure {
  double Inside = 0;
  double Band = 0;        // the largest of the sides
  double OffCentreX = 0;  // of the width
  double OffCentreY = 0;  // of the height
};

double Fraction(const TImage& Image, TRect Area, TLook Look) {
  Area = Area.Intersect(Bounds(0, 0, Image.Width, Image.Height));
  if (Area.IsEmpty()) return 0;
  int Hits = 0;
  for (int Y = Area.Top; Y < Area.Bottom; ++Y)
    for (int X = Area.Left; X < Area.Right; ++X) Hits += Looks(Look, Image.At(X, Y));
  return double(Hits) / (Area.Width() * Area.Height());
}

TPartMeasure Measure(const TImage& Image, const TPart& Part) {
  const int Band = 8;
  const TRect& R = Part.Rect;
  const int Margin = std::min(R.Width(), R.Height()) < 30 ? 4 : 6;
  TPartMeasure M;
  M.Inside = Fraction(Image, Rect(R.Left + Margin, R.Top + Margin, R.Right - Margin, R.Bottom - Margin), Part.Look);
  for (const TRect& Side : {Rect(R.Left - Band, R.Top, R.Left, R.Bottom), Rect(R.Right, R.Top, R.Right + Band, R.Bottom),
                            Rect(R.Left, R.Top - Band, R.Right, R.Top), Rect(R.Left, R.Bottom, R.Right, R.Bottom + Band)})
    M.Band = std::max(M.Band, Fraction(Image, Side, Part.Look));
  const TRect Window = Rect(R.Left - Band, R.Top - Band, R.Right + Band, R.Bottom + Band)
                           .Intersect(Bounds(0, 0, Image.Width, Image.Height));
  int Hits = 0;
  double SumX = 0, SumY = 0;
  for (int Y = Window.Top; Y < Window.Bottom; ++Y)
    for (int X = Window.Left; X < Window.Right; ++X)
      if (Looks(Part.Look, Image.At(X, Y))) {
        Hits++;
        SumX += X + 0.5;
        SumY += Y + 0.5;
      }
  M.OffCentreX = Hits ? std::abs(SumX / Hits - (R.Left + R.Right) / 2.0) / R.Width() : 1;
  M.OffCentreY = Hits ? std::abs(SumY / Hits - (R.Top + R.Bottom) / 2.0) / R.Height() : 1;
  return M;
}

bool Fits(const TPartMeasure& M, const TPart& Part) {
  return M.Inside >= Part.MinInside && M.Band <= Part.MaxBand && M.OffCentreX <= Part.MaxOffCentre &&
         M.OffCentreY <= Part.MaxOffCentre;
}

std::string Describe(const TPartMeasure& M) {
  return "inside " + std::to_string(M.Inside) + ", band " + std::to_string(M.Band) + ", off centre " +
         std::to_string(M.OffCentreX) + " x " + std::to_string(M.OffCentreY);
}

// Moving the picture: by (DX, DY), or mirrored. Pixels that come in from outside repeat the edge.
struct TMove {
  const char* Name;
  int DX, DY;
  bool MirrorX, MirrorY;

  TImage Apply(const TImage& Image) const {
    TImage Out = Image;
    for (int Y = 0; Y < Image.Height; ++Y)
      for (int X = 0; X < Image.Width; ++X) {
        const int SX = std::clamp(MirrorX ? Image.Width - 1 - X : X - DX, 0, Image.Width - 1);
        const int SY = std::clamp(MirrorY ? Image.Height - 1 - Y : Y - DY, 0, Image.Height - 1);
        std::memcpy(&Out.Rgb[(size_t(Y) * Image.Width + X) * 3], Image.At(SX, SY), 3);
      }
    return Out;
  }
  // Where the move takes a rectangle of a picture W x H.
  TRect Apply(const TRect& R, int W, int H) const {
    const int Left = MirrorX ? W - R.Right : R.Left + DX;
    const int Top = MirrorY ? H - R.Bottom : R.Top + DY;
    return Bounds(Left, Top, R.Width(), R.Height());
  }
  bool IsMirror() const { return MirrorX || MirrorY; }
};

double Overlap(const TRect& A, const TRect& B) {
  const TRect I = A.Intersect(B);
  const double Common = I.IsEmpty() ? 0 : double(I.Width()) * I.Height();
  return Common / (double(A.Width()) * A.Height() + double(B.Width()) * B.Height() - Common);
}

class BoardParts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const TResource* Resource = FindResource("board.jpg");
    ASSERT_NE(Resource, nullptr);
    Photo = new TImage(DecodeJpeg(*Resource));
  }
  static void TearDownTestSuite() { delete Photo; }
  static TImage* Photo;
};
TImage* BoardParts::Photo = nullptr;

TEST_F(BoardParts, PhotographDecodesAt600By540) {
  EXPECT_EQ(Photo->Width, 600);
  EXPECT_EQ(Photo->Height, 540);
}

TEST_F(BoardParts, EveryPartLiesCentredUnderItsRectangle) {
  ASSERT_EQ(Photo->Width, 600);
  for (const TPart& Part : Parts) {
    const TPartMeasure M = Measure(*Photo, Part);
    EXPECT_TRUE(Fits(M, Part)) << Part.Name << ": " << Describe(M) << "; wanted inside at least " << Part.MinInside
                               << ", band at most " << Part.MaxBand << ", off centre at most " << Part.MaxOffCentre;
  }
}

TEST_F(BoardParts, LedsShowTheirColourAtTheirCentre) {
  ASSERT_EQ(Photo->Width, 600);
  for (const TPart& Part : Parts) {
    if (Part.Look != lkLitGreen) continue;
    // the mean of the 5 x 5 pixels in the middle
    const int CX = (Part.Rect.Left + Part.Rect.Right) / 2, CY = (Part.Rect.Top + Part.Rect.Bottom) / 2;
    int Sum[3] = {0, 0, 0};
    for (int Y = CY - 2; Y <= CY + 2; ++Y)
      for (int X = CX - 2; X <= CX + 2; ++X)
        for (int C = 0; C < 3; ++C) Sum[C] += Photo->At(X, Y)[C];
    const uint8_t Mean[3] = {uint8_t(Sum[0] / 25), uint8_t(Sum[1] / 25), uint8_t(Sum[2] / 25)};
    EXPECT_TRUE(Looks(lkLitGreen, Mean)) << Part.Name << ": " << int(Mean[0]) << ", " << int(Mean[1]) << ", "
                                         << int(Mean[2]);
  }
  // Four separate red lenses across the middle of the fault LEDs' rectangle.
  const TRect Fault = Bounds(276, 508, 77, 26);
  int Runs = 0;
  bool InRun = false;
  for (int X = Fault.Left; X < Fault.Right; ++X) {
    const bool Red = Looks(lkRed, Photo->At(X, (Fault.Top + Fault.Bottom) / 2));
    Runs += Red && !InRun;
    InRun = Red;
  }
  EXPECT_EQ(Runs, 4);
}

// A part must fail its rule in a moved picture, unless the move brings a part with the same
// look onto its rectangle: a top-bottom mirror swaps the right edge's sockets 1 and 4, 2 and 3.
TEST_F(BoardParts, RulesRejectTheSamePictureShiftedOrMirrored) {
  ASSERT_EQ(Photo->Width, 600);
  const TMove Moves[] = {{"shifted 12 right", 12, 0, false, false}, {"shifted 12 left", -12, 0, false, false},
                         {"shifted 12 down", 0, 12, false, false},  {"shifted 12 up", 0, -12, false, false},
                         {"mirrored left-right", 0, 0, true, false}, {"mirrored top-bottom", 0, 0, false, true}};
  for (const TMove& Move : Moves) {
    const TImage Moved = Move.Apply(*Photo);
    int Checked = 0;
    for (const TPart& Part : Parts) {
      bool Replaced = false;
      for (const TPart& Other : Parts)
        Replaced |= (&Other != &Part || Move.IsMirror()) && Other.Look == Part.Look &&
                    Overlap(Move.Apply(Other.Rect, Photo->Width, Photo->Height), Part.Rect) >= 0.8;
      if (Replaced) continue;
      Checked++;
      const TPartMeasure M = Measure(Moved, Part);
      EXPECT_FALSE(Fits(M, Part)) << Part.Name << " still passes in the picture " << Move.Name << ": " << Describe(M);
    }
    EXPECT_GE(Checked, 6) << Move.Name;
  }
}

}  // namespace
