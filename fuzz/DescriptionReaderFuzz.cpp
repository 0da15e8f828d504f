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

#include "app/MainForm.h"
#include "tests/toolkit/EncodeJpeg.h"
#include "toolkit/controls/Application.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/core/Resources.h"
#include "toolkit/display/headless/HeadlessDisplay.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

void Check(bool Condition) {
  if (!Condition) std::abort();
}

// A 60 x 54 colour JPEG, a tenth of the photograph's size each way.
std::vector<uint8_t> SmallPhotograph() {
  constexpr int Width = 60, Height = 54;
  std::vector<uint8_t> Rgb(size_t(Width) * Height * 3);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      uint8_t* P = Rgb.data() + (size_t(Y) * Width + X) * 3;
      P[0] = uint8_t(X * 4);
      P[1] = uint8_t(Y * 4);
      P[2] = 0x60;
    }
  return EncodeJpeg(Width, Height, 3, JCS_RGB, Rgb);
}

// Built once: the application and the registry outlive every run, as they do in the program.
struct TWorld {
  TApplication App{std::make_unique<THeadlessDisplay>(1024, 768)};
  TClassRegistry Registry;
  std::vector<uint8_t> Photograph = SmallPhotograph();
  TWorld() {
    UseScriptedMessageBoxes(App);
    RegisterProgramClasses(Registry);
  }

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
