// Fuzzes the description reader with arbitrary texts read into the program's main window, with
// every class the program publishes, as the program itself registers them. The components are
// the real ones; some (the assistant's timer window) need an application, so there is one, on
// a headless display that nothing is ever shown or painted on. Resources come from those
// compiled into the program, as in the program, except the board photograph: decoding it would
// take most of each run, and the JPEG loader has a fuzz target of its own, so a small picture
// made at start stands in for it.
//
// A read either succeeds or throws EReadError; anything else escaping is a fault. Either way the
// window and all it created are destroyed again, which the sanitizers watch. A window that was
// read has every component owned by it, findable by its name and out of its loading state.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "app/MainForm.h"
#include "toolkit/controls/Application.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/core/Resources.h"
#include "toolkit/display/headless/HeadlessDisplay.h"

namespace {

void Check(bool Condition) {
  if (!Condition) std::abort();
}

// A 60 x 54 colour JPEG, a tenth of the photograph's size each way.
std::vector<uint8_t> SmallPhotograph() {
  constexpr unsigned Width = 60, Height = 54;
  jpeg_compress_struct Info;
  jpeg_error_mgr Errors;
  Info.err = jpeg_std_error(&Errors);
  jpeg_create_compress(&Info);
  unsigned char* Buffer = nullptr;
  unsigned long Size = 0;
  jpeg_mem_dest(&Info, &Buffer, &Size);
  Info.image_width = Width;
  Info.image_height = Height;
  Info.input_components = 3;
  Info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&Info);
  jpeg_start_compress(&Info, TRUE);
  uint8_t Row[Width * 3];
  while (Info.next_scanline < Info.image_height) {
    for (unsigned X = 0; X < Width; ++X) {
      Row[3 * X] = uint8_t(X * 4);
      Row[3 * X + 1] = uint8_t(Info.next_scanline * 4);
      Row[3 * X + 2] = 0x60;
    }
    JSAMPROW Rows[1] = {Row};
    jpeg_write_scanlines(&Info, Rows, 1);
  }
  jpeg_finish_compress(&Info);
  std::vector<uint8_t> Result(Buffer, Buffer + Size);
  jpeg_destroy_compress(&Info);
  std::free(Buffer);
  return Result;
}

// Built once: the application and the registry outlive every run, as they do in the program.
struct TWorld {
  TApplication App{std::make_unique<THeadlessDisplay>(1024, 768)};
  TClassRegistry Registry;
  std::vector<uint8_t> Photograph = SmallPhotograph();
  TWorld() { RegisterProgramClasses(Registry); }

  std::pair<const uint8_t*, size_t> Resource(const std::string& Name) const {
    if (Name == "board.jpg") return {Photograph.data(), Photograph.size()};
    const TResource* R = FindResource(Name);
    return R ? std::pair{R->Data, R->Size} : std::pair<const uint8_t*, size_t>{nullptr, 0};
  }
};

TWorld* World = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  World = new TWorld;  // never destroyed: libFuzzer leaves by exit()
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  std::unique_ptr<TMainForm> Main;
  try {
    Main = std::make_unique<TMainForm>(nullptr, World->Registry, Text,
                                       [](const std::string& Name) { return World->Resource(Name); });
  } catch (const EReadError&) {
    return 0;
  }
  Check(!Main->InState(csLoading) && !Main->InState(csReading));
  for (int I = 0; I < Main->ComponentCount(); ++I) {
    const TComponent* C = Main->Components(I);
    Check(C->Owner() == Main.get());
    Check(!C->InState(csLoading) && !C->InState(csReading));
    if (!C->Name().empty()) Check(Main->FindComponent(C->Name()) == C);
  }
  return 0;
}
