// Pictures hold one graphic and report every change of it; files are recognised by their first
// bytes. Icons keep their own transparency. Bitmaps written as PNG read back unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <png.h>

#include "EncodeJpeg.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/graphics/JpegImage.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/graphics/PngWriter.h"

namespace {

// A 2 x 2 24-bit BMP, bottom-up.
std::vector<uint8_t> SmallBmp() {
  // A 54-byte header and two rows of 8 bytes: two pixels take 6 bytes, padded to a multiple of 4
  // as BMP demands.
  std::vector<uint8_t> B(54 + 16, 0);
  // Multi-byte fields are little-endian, so writing the low byte is enough while the values stay
  // below 256; the zero fill supplies the rest, including "no compression". The size here is 70.
  B[0] = 'B'; B[1] = 'M'; B[2] = uint8_t(B.size()); B[10] = 54; B[14] = 40; B[18] = 2; B[22] = 2; B[26] = 1; B[28] = 24;
  // Bytes run blue, green, red, so 0, 0, 255 is red. The last two bytes of each row are padding.
  const uint8_t Pixels[16] = {0, 0, 255, 0, 255, 0, 0, 0,  // bottom row: red, green
                              255, 0, 0, 255, 255, 255, 0, 0};  // top row: blue, white
  std::memcpy(B.data() + 54, Pixels, 16);
  return B;
}

// A small grey JPEG made by libjpeg.
std::vector<uint8_t> TinyJpeg() { return EncodeJpeg(3, 2, 1, JCS_GRAYSCALE, std::vector<uint8_t>(6, 128)); }

TEST(Picture, RecognisesJpegAndBmpByTheirFirstBytes) {
  TPicture P;
  const auto Bmp = SmallBmp();
  P.LoadFromBytes(Bmp.data(), Bmp.size());
  ASSERT_NE(P.Graphic(), nullptr);
  EXPECT_TRUE(P.Graphic()->ClassNameIs("TBitmap"));
  EXPECT_EQ(P.Width(), 2);
  // The first pixel stored is the bottom left one, so it must turn up at row 1. A loader that
  // forgot to flip the rows would give blue here.
  EXPECT_EQ(P.Bitmap().GetPixel(0, 1), clRed);
  EXPECT_EQ(P.Bitmap().GetPixel(1, 0), clWhite);

  const auto Jpeg = TinyJpeg();
  // The same picture is loaded a second time, so the bitmap it held must give way to a graphic of
  // another class.
  P.LoadFromBytes(Jpeg.data(), Jpeg.size());
  EXPECT_TRUE(P.Graphic()->ClassNameIs("TJPEGImage"));
  EXPECT_EQ(P.Width(), 3);
  EXPECT_EQ(P.Height(), 2);
}

TEST(Picture, UnknownOrDamagedDataIsRefusedAndThePictureKeepsWhatItHad) {
  TPicture P;
  const auto Bmp = SmallBmp();
  P.LoadFromBytes(Bmp.data(), Bmp.size());
  // The address is kept, not a copy, so the check after each bad load shows that the very same
  // object is still held.
  TGraphic* Before = P.Graphic();
  // Nothing at all, a foreign signature, and signatures that are cut short or have no image behind
  // them. The one-byte entries check that a loader does not read past the end while comparing.
  const std::vector<uint8_t> Bad[] = {{}, {'G', 'I', 'F', '8', '9', 'a'}, {0x89, 'P', 'N', 'G'}, {'B'}, {0xFF}, {'B', 'M', 0, 0}, {0xFF, 0xD8, 0xFF}};
  for (const auto& B : Bad) {
    SCOPED_TRACE(testing::Message() << B.size() << " bytes");
    try {
      P.LoadFromBytes(B.data(), B.size());
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& E) {
      EXPECT_FALSE(E.Message().empty());
    }
    EXPECT_EQ(P.Graphic(), Before);
  }
  // A file that cannot be read is reported with the same exception type as bad data, so callers
  // need one handler for both.
  EXPECT_THROW(P.LoadFromFile("no/such/picture.jpg"), EInvalidGraphic);
}

TEST(Picture, ChangeIsReportedForReplacementAssignmentAndChangesOfTheGraphic) {
  TPicture P;
  std::vector<TObject*> Senders;
  // The handler notes who reported. The sender has to be the picture, even when the change began
  // in the graphic it holds.
  P.OnChange = [&](TObject* S) { Senders.push_back(S); };
  P.SetGraphic(std::make_unique<TBitmap>(3, 3));
  EXPECT_EQ(Senders, std::vector<TObject*>{&P});
  static_cast<TBitmap*>(P.Graphic())->SetSize(5, 4);  // the graphic changes itself
  EXPECT_EQ(Senders.size(), 2u);
  EXPECT_EQ(Senders.back(), &P);

  TPicture Q;
  // Q has no handler yet, so this assignment is not counted in QChanges below.
  Q.Assign(P);
  ASSERT_NE(Q.Graphic(), nullptr);
  EXPECT_NE(Q.Graphic(), P.Graphic());  // a copy, not the same graphic
  EXPECT_EQ(Q.Width(), 5);
  int QChanges = 0;
  Q.OnChange = [&](TObject* S) { EXPECT_EQ(S, &Q); ++QChanges; };
  // Resizing the copy must report to Q once and leave P at width 5, which shows that the copy is
  // wired to its new picture and shares no pixels with the old one.
  static_cast<TBitmap*>(Q.Graphic())->SetSize(1, 1);
  EXPECT_EQ(P.Width(), 5);
  EXPECT_EQ(QChanges, 1);

  const size_t Before = Senders.size();
  TPicture Empty;
  // Assigning an empty picture drops the graphic: the width falls back to 0 and one change is
  // reported.
  P.Assign(Empty);
  EXPECT_EQ(P.Graphic(), nullptr);
  EXPECT_EQ(P.Width(), 0);
  EXPECT_EQ(Senders.size(), Before + 1);

  // A graphic that was replaced no longer reports to the picture.
  P.SetGraphic(std::make_unique<TBitmap>(2, 2));
  // The clone stands alone, with no link back to P. Count is taken after SetGraphic has made its
  // own report, so resizing the clone to 9 x 9 must leave it unchanged.
  std::unique_ptr<TGraphic> Detached = P.Graphic()->Clone();
  const size_t Count = Senders.size();
  static_cast<TBitmap&>(*Detached).SetSize(9, 9);
  EXPECT_EQ(Senders.size(), Count);
}

TEST(Picture, BitmapReplacesAnythingElseByAnEmptyBitmap) {
  TPicture P;
  const auto Jpeg = TinyJpeg();
  P.LoadFromBytes(Jpeg.data(), Jpeg.size());
  // Asking for the bitmap is not a plain read: when the picture holds something else, that graphic
  // is replaced, so the JPEG is gone after this call.
  TBitmap& B = P.Bitmap();
  EXPECT_TRUE(P.Graphic()->ClassNameIs("TBitmap"));
  EXPECT_TRUE(B.Empty());
}

TEST(Icon, IsTellableByClassAndKeepsItsOwnTransparency) {
  TBitmap Image(3, 1);
  Image.SetPixel(0, 0, clRed);
  Image.SetPixel(1, 0, clFuchsia);
  Image.SetPixel(2, 0, clBlue);
  TPicture P;
  auto Icon = std::make_unique<TIcon>();
  // The second argument names the colour that counts as see-through, so the middle pixel becomes a
  // hole.
  Icon->SetImage(Image, clFuchsia);
  P.SetGraphic(std::move(Icon));
  // The unique pointer was moved from above, so from here on the icon is reached through the
  // picture that owns it.
  const TGraphic* G = P.Graphic();
  EXPECT_TRUE(G->Is<TIcon>());
  EXPECT_FALSE(G->Is<TBitmap>());
  EXPECT_TRUE(TMetafile().Is<TGraphic>());
  EXPECT_FALSE(TMetafile().Is<TIcon>());
  EXPECT_TRUE(G->Transparent());
  // An icon ignores this setting, because its transparency comes from its own image.
  P.Graphic()->SetTransparent(false);
  EXPECT_TRUE(G->Transparent());

  TBitmap Under(3, 1);
  // A grey ground that occurs nowhere in the icon, so a pixel that was skipped can be told from
  // one that was painted.
  Under.Canvas().Brush().Color = clGray;
  Under.Canvas().FillRect({0, 0, 3, 1});
  Under.Canvas().Draw(0, 0, G);
  EXPECT_EQ(Under.GetPixel(0, 0), clRed);
  EXPECT_EQ(Under.GetPixel(1, 0), clGray);
  EXPECT_EQ(Under.GetPixel(2, 0), clBlue);
  auto Copy = G->Clone();
  EXPECT_TRUE(Copy->Is<TIcon>());
  EXPECT_TRUE(static_cast<TIcon&>(*Copy).IsTransparentAt(1, 0));
}

// Reads a PNG back with libpng, as 8-bit RGB rows.
std::vector<uint8_t> DecodePng(const std::vector<uint8_t>& Png, int& W, int& H) {
  png_image Image;
  // The simplified libpng interface wants the structure zeroed and its version set before the
  // first call.
  std::memset(&Image, 0, sizeof Image);
  Image.version = PNG_IMAGE_VERSION;
  // On failure W and H keep the caller's values, so the zeros set in the test below make its size
  // checks fail.
  if (!png_image_begin_read_from_memory(&Image, Png.data(), Png.size())) return {};
  // The format must be chosen before the buffer is sized, since PNG_IMAGE_SIZE depends on it: 17 x
  // 9 pixels at 3 bytes give 459.
  Image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> Pixels(PNG_IMAGE_SIZE(Image));
  if (!png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr)) return {};
  W = int(Image.width);
  H = int(Image.height);
  return Pixels;
}

TEST(PngWriter, WritesEveryPixelExactly) {
  TBitmap B(17, 9);
  // The factors keep the values within a byte, at most 16 * 15 = 240 and 8 * 28 = 224, and give
  // each pixel its own colour, so swapped channels or shifted rows show up.
  for (int Y = 0; Y < 9; ++Y)
    for (int X = 0; X < 17; ++X) B.SetPixel(X, Y, RGB(uint8_t(X * 15), uint8_t(Y * 28), uint8_t(X ^ Y)));
  const auto Png = EncodePng(B);
  ASSERT_GT(Png.size(), 8u);
  EXPECT_EQ(std::memcmp(Png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  int W = 0, H = 0;
  const auto Rgb = DecodePng(Png, W, H);
  ASSERT_EQ(W, 17);
  ASSERT_EQ(H, 9);
  for (int Y = 0; Y < 9; ++Y)
    for (int X = 0; X < 17; ++X) {
      // Rows follow one another without padding: pixel (2, 1) starts at (17 + 2) * 3 = 57.
      const uint8_t* P = Rgb.data() + (size_t(Y) * 17 + X) * 3;
      ASSERT_EQ(RGB(P[0], P[1], P[2]), B.GetPixel(X, Y)) << X << "," << Y;
    }

  const std::string Path = (std::filesystem::path(testing::TempDir()) / "gfx-png-writer.png").string();
  SavePng(B, Path);
  // The file must be as long as the encoding in memory, so nothing was cut off or added on the way
  // to disk.
  EXPECT_EQ(std::filesystem::file_size(Path), Png.size());
  std::filesystem::remove(Path);
}

TEST(PngWriter, FailuresAreExceptionsWithAReason) {
  TBitmap Empty;
  EXPECT_THROW(EncodePng(Empty), Exception);
  TBitmap B(1, 1);
  try {
    SavePng(B, "/nonexistent-folder/x.png");
    ADD_FAILURE() << "written";
  } catch (const Exception& E) {
    // The message has to name the path, so that a user can see which file failed.
    EXPECT_NE(E.Message().find("/nonexistent-folder/x.png"), std::string::npos);
  }
}

}  // namespace
