// qx4410-make-icons: writes the program's icon for installation, drawn from the same artwork
// as the icon its windows carry: DIR/NxN/apps/qx4410-setup.png for every size, and
// DIR/scalable/apps/qx4410-setup.svg. DIR is laid out as the hicolor theme is.
//
//   qx4410-make-icons DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/icon/ProgramIcon.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/PngWriter.h"

int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::fprintf(stderr, "usage: qx4410-make-icons DIR\n");
    return 2;
  }
  const std::filesystem::path Dir = Argv[1];
  try {
    for (int Size : ProgramIconSizes) {
      const std::filesystem::path Apps = Dir / (std::to_string(Size) + "x" + std::to_string(Size)) / "apps";
      std::filesystem::create_directories(Apps);
      TBitmap Image(Size, Size);
      ProgramIconArtwork().Draw(Image);
      SavePng(Image, (Apps / "qx4410-setup.png").string(), paKeepAlpha);
    }
    const std::filesystem::path Scalable = Dir / "scalable" / "apps";
    std::filesystem::create_directories(Scalable);
    std::ofstream Svg(Scalable / "qx4410-setup.svg", std::ios::binary);
    Svg << ProgramIconArtwork().Svg();
    if (!Svg.flush()) throw std::runtime_error("cannot write " + (Scalable / "qx4410-setup.svg").string());
  } catch (const std::exception& E) {
    std::fprintf(stderr, "qx4410-make-icons: %s\n", E.what());
    return 1;
  }
  return 0;
}
