// Fuzzes the description reader with arbitrary texts read into the program's main window, with
// every class the program publishes, as the program itself registers them. The components are
// the real ones; some (the assistant's timer window) need an application, so there is one, on
// a headless display that nothing is ever shown or painted on. Resources come from those
// compiled into the program, as in the program.
//
// A read either succeeds or throws EReadError; anything else escaping is a fault. Either way the
// window and all it created are destroyed again, which the sanitizers watch. A window that was
// read has every component owned by it, findable by its name and out of its loading state.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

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

std::pair<const uint8_t*, size_t> CompiledResource(const std::string& Name) {
  const TResource* R = FindResource(Name);
  return R ? std::pair{R->Data, R->Size} : std::pair<const uint8_t*, size_t>{nullptr, 0};
}

// Built once: the application and the registry outlive every run, as they do in the program.
struct TWorld {
  TApplication App{std::make_unique<THeadlessDisplay>(1024, 768)};
  TClassRegistry Registry;
  TWorld() { RegisterProgramClasses(Registry); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TWorld* World = new TWorld;  // never destroyed: libFuzzer leaves by exit()
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  std::unique_ptr<TMainForm> Main;
  try {
    Main = std::make_unique<TMainForm>(nullptr, World->Registry, Text, CompiledResource);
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
