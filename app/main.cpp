// The program's entry: opens the display, builds the main window from its description and runs
// the message loop until the window closes. --help and --version answer on standard output
// without opening a display; every other argument is ignored.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/StartMemory.h"
#include "app/icon/ProgramIcon.h"
#include "toolkit/accessibility/AccessibilityBridge.h"
#include "toolkit/controls/Application.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/core/MemoryPolicy.h"
#include "toolkit/core/Resources.h"
#include "toolkit/display/desktop/DesktopDisplay.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/graphics/JpegDecodeAhead.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

// What the desktop knows the program's windows by (WM_CLASS on X, the app id on Wayland): the
// executable's name, which its desktop entry is named after.
const TX11WindowClass ProgramWindowClass{"qx4410-setup", "Qx4410-setup"};

const char Usage[] =
    "Usage: qx4410-setup [--help | --version]\n"
    "\n"
    "The setup utility for the QX-4410 four-port USB hub board: a photograph of the board\n"
    "whose connectors and LEDs explain themselves under the mouse. It only explains the board\n"
    "and changes nothing on it. It opens its windows on the Wayland compositor that\n"
    "WAYLAND_DISPLAY names, where there is one, else on the X display that DISPLAY names.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the program's version and exit\n"
    "\n"
    "It takes no other arguments; any other argument is ignored.\n"
    "\n"
    "Exit status: 0 when the window is closed (File, Exit or its close box) and after --help\n"
    "or --version; 1 when there is not enough memory to start, the display cannot be opened,\n"
    "the window cannot be built or the connection to the display is lost, with one line on\n"
    "standard error saying why.\n";

// The faces the main window's first frame and the assistant's set-up draw and measure with, at
// scale 1, made ready on the font thread while the photograph decodes. First what the first
// frame draws with: the menus, buttons and memos (MS Sans Serif 8); with them the sizes of the
// same face that the header and the help window's heading pass through while their font is set,
// which only need the face. Then, while the first frame is painted, what the assistant's set-up
// right after it uses: the header (Tahoma 18 bold, passing through plain Tahoma), the help
// window's heading and text (Verdana 12 and 16, plain and bold). A face missing from these
// lists is only slower to draw first.
std::string PrintableCharacters() {
  std::string Printable;
  for (char C = ' '; C <= '~'; ++C) Printable += C;
  return Printable;
}

std::vector<TFontEngine::TFaceToReady> FacesOfTheFirstFrame() {
  return {{"MS Sans Serif", -11, false, PrintableCharacters()},
          {"MS Sans Serif", -16, false, ""},
          {"MS Sans Serif", -24, false, ""}};
}

std::vector<TFontEngine::TFaceToReady> FacesOfTheSetUp() {
  const std::string Printable = PrintableCharacters();
  return {{"Tahoma", -24, true, Printable},   {"Tahoma", -24, false, ""},
          {"Verdana", -16, false, Printable}, {"Verdana", -16, true, Printable},
          {"Verdana", -21, false, Printable}, {"Verdana", -21, true, Printable}};
}

}  // namespace

int main(int argc, char** argv) {
  // The first of --help and --version answers; nothing else on the command line counts.
  for (int I = 1; I < argc; ++I) {
    if (std::strcmp(argv[I], "--help") == 0) {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (std::strcmp(argv[I], "--version") == 0) {
      std::fputs("qx4410-setup " SETUP_VERSION "\n", stdout);
      return 0;
    }
  }
  std::string Error;
  if (!EnoughMemoryToStart(Error)) {
    std::fprintf(stderr, "qx4410-setup: %s\n", Error.c_str());
    return 1;
  }
  UseProgramMemoryPolicy();
  // The fonts load and the photograph decodes, each on a thread of its own, while the display
  // opens and the main window is read from its description.
  // The photograph first: the first frame waits for it longest.
  if (const TResource* Photograph = FindResource(MainFormPhotograph)) DecodeJpegAhead(Photograph->Data, Photograph->Size);
  // The fonts next: their configuration loads while the display opens, and the first faces
  // wait for the display's factor only for their instances at that factor.
  TFontEngine::Instance().PrepareBeforeTheScreen(FacesOfTheFirstFrame(), FacesOfTheSetUp());
  std::unique_ptr<TDisplay> Display = OpenDesktopDisplay(ProgramWindowClass, Error);
  if (!Display) {
    std::fprintf(stderr, "qx4410-setup: %s\n", Error.c_str());
    return 1;
  }
  TFontEngine::Instance().GiveScreenFactor(TDeviceScale::Quantised(Display->ScaleFactor()));
  TApplication App(std::move(Display));
  UseMessageBoxes(App);
  App.SetIcon(DrawProgramIcon);
  TClassRegistry Registry;
  RegisterProgramClasses(Registry);
  try {
    App.CreateForm<TMainForm>(Registry);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "qx4410-setup: %s\n", E.what());
    return 1;
  }
  // Screen readers: found and spoken to in the loop, while the program runs; with nobody
  // listening nothing is connected.
  TAccessibilityBridge Accessibility(App);
  App.Run();
  return 0;
}
