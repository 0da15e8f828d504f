// The real program without the fonts it is laid out for, or without any font: it says what is
// missing on one line, once, and stays usable: File, Exit is reached with the mouse where the
// heading is. Wine's font folder is hidden in a mount namespace of the program's own (unshare),
// and fontconfig is given a configuration without fonts (FONTCONFIG_FILE).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "XServer.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* WineFonts = "/usr/share/wine/fonts";

struct TFontsCase {
  const char* Name;
  bool HideWineFonts;
  bool NoOtherFonts;
  const char* Said;  // the one line, after "qx4410-setup: "; empty: nothing at all
};

class NoFontsTest : public ::testing::TestWithParam<TFontsCase> {
 protected:
  void SetUp() override {
    XSetErrorHandler(IgnoreXErrors);
    if (!TTestXServer::Installed("Xvfb") || !TTestXServer::Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    if (access(WineFonts, R_OK) != 0) GTEST_SKIP() << "fonts-wine is not installed";
    std::string Template = (std::filesystem::temp_directory_path() / "qx4410-fonts-XXXXXX").string();
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    Folder = Template;
    mkdir((Folder + "/empty").c_str(), 0700);
    std::ofstream(Folder + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                          << "<fontconfig><dir>" << Folder << "/empty</dir><cachedir>" << Folder
                                          << "/cache</cachedir></fontconfig>\n";
    // A mount namespace of its own, where it may hide a folder: not every machine allows one.
    if (system("unshare -rm true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no user and mount namespaces (unshare -rm)";
    std::string Error;
    ASSERT_TRUE(Server.Start(false, Error)) << Error;
  }
  void TearDown() override {
    Program.Kill();
    Server.Kill();
    if (!Folder.empty() && system(("rm -rf '" + Folder + "'").c_str()) != 0) ADD_FAILURE() << "cannot remove " << Folder;
  }
  void StartProgram(const TFontsCase& C) {
    TProgramRun::TOptions O;
    O.DisplayName = Server.Name();
    O.BaseEnvironment = Server.ChildEnvironment();
    if (C.NoOtherFonts) O.Environment.push_back("FONTCONFIG_FILE=" + Folder + "/fonts.conf");
    if (C.HideWineFonts)
      O.Launcher = {"/usr/bin/unshare", "-rm", "sh", "-c",
                    "mount --bind '" + Folder + "/empty' " + WineFonts + " && exec \"$0\""};
    ASSERT_TRUE(Program.Start(O));
  }
  std::pair<int, int> OnScreen(Window W, int X, int Y) {
    int RX = 0, RY = 0;
    Window Child;
    XTranslateCoordinates(Server.Peer(), W, DefaultRootWindow(Server.Peer()), X, Y, &RX, &RY, &Child);
    return {RX, RY};
  }
  // The topmost viewable override-redirect window (a drop-down menu), waited for; 0 when none.
  Window WaitForDropDown() {
    Display* D = Server.Peer();
    for (auto Deadline = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < Deadline;) {
      Window Root, Up, *Children = nullptr;
      unsigned N = 0;
      Window Found = 0;
      if (XQueryTree(D, DefaultRootWindow(D), &Root, &Up, &Children, &N)) {
        for (unsigned I = N; I-- > 0 && !Found;) {
          XWindowAttributes A;
          if (XGetWindowAttributes(D, Children[I], &A) && A.override_redirect && A.map_state == IsViewable) Found = Children[I];
        }
        if (Children) XFree(Children);
      }
      if (Found) return Found;
      std::this_thread::sleep_for(20ms);
    }
    return 0;
  }
  void ClickAt(std::pair<int, int> P) {
    Server.Run({"xdotool", "mousemove", "--sync", std::to_string(P.first), std::to_string(P.second), "click", "1"});
  }

  std::string Folder;
  TTestXServer Server;
  TProgramRun Program;
};

TEST_P(NoFontsTest, SaysWhatIsMissingOnceAndFileExitIsReachedWithTheMouse) {
  const TFontsCase& C = GetParam();
  StartProgram(C);
  Window Main = Server.WaitForViewable("Setup");
  ASSERT_NE(Main, 0u) << Program.Errors();
  ASSERT_NE(Server.WaitForViewable("Instructions for Settings utility"), 0u) << "no help window";
  // The first heading, File, at the left of the menu bar (the middle of its strip, 9 down).
  ClickAt(OnScreen(Main, 14, 9));
  Window File = WaitForDropDown();
  ASSERT_NE(File, 0u) << "clicking where File is opened no drop-down";
  XWindowAttributes A;
  ASSERT_TRUE(XGetWindowAttributes(Server.Peer(), File, &A));
  ClickAt(OnScreen(File, A.width / 2, A.height / 2));  // its one entry, Exit
  ASSERT_TRUE(Program.WaitForEnd(10000)) << "File, Exit did not end it";
  EXPECT_TRUE(Program.Exited() && Program.ExitCode() == 0) << Program.Ending();
  const std::string Expected = *C.Said ? std::string("qx4410-setup: ") + C.Said + "\n" : "";
  EXPECT_EQ(Program.Errors(), Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, NoFontsTest,
    ::testing::Values(TFontsCase{"AllThere", false, false, ""},
                      TFontsCase{"WithoutFontsWine", true, false, "the font MS Sans Serif is missing (fonts-wine): DejaVu Sans stands in, in other widths"},
                      TFontsCase{"WithoutAnyFont", true, true, "no usable font: fontconfig offers no face (install fonts-dejavu-core); text is not drawn"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
