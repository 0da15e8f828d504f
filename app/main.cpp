// The program's entry: opens the display, builds the main window from its description and runs
// the message loop until the window closes. It takes no arguments.
#include <cstdio>

#include "app/MainForm.h"
#include "app/icon/ProgramIcon.h"
#include "toolkit/controls/Application.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/core/MemoryPolicy.h"
#include "toolkit/display/x11/X11Display.h"
#include "toolkit/graphics/FontEngine.h"

int main() {
  UseProgramMemoryPolicy();
  // The fonts load while the display opens and the photograph decodes.
  TFontEngine::Instance().PrepareInBackground();
  std::string Error;
  std::unique_ptr<TDisplay> Display = OpenX11Display(Error);
  if (!Display) {
    std::fprintf(stderr, "qx4410-setup: %s\n", Error.c_str());
    return 1;
  }
  TApplication App(std::move(Display));
  App.Initialize();
  App.SetIcon(DrawProgramIcon);
  TClassRegistry Registry;
  RegisterProgramClasses(Registry);
  try {
    App.CreateForm<TMainForm>(Registry);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "qx4410-setup: %s\n", E.what());
    return 1;
  }
  App.Run();
  return 0;
}
