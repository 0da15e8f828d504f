// The program's text reaches other programs on sway as it does on X11: Ctrl+A in the help
// window's text makes it the primary selection, Ctrl+C copies it to the clipboard, and wl-paste
// reads either in each form the program offers; another program copying takes the clipboard
// over.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "WaylandCompositor.h"
#include "WaylandPointer.h"
#include "XServer.h"

namespace {

using namespace std::chrono_literals;

constexpr char HelpTitle[] = "Instructions for Settings utility";
// A sentence of the help text, as the text view gives it.
constexpr char HelpSentence[] = "This program will help you configure the option jumpers";

class SwayClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string M = TTestCompositor::Missing(TCompositorKind::Sway); !M.empty()) GTEST_SKIP() << M << " is not installed";
    for (const char* P : {"wl-paste", "wl-copy"})
      if (!TTestXServer::Installed(P)) GTEST_SKIP() << P << " is not installed";
    std::string Error;
    ASSERT_TRUE(Compositor.Start(TCompositorKind::Sway, Error, 1280, 800)) << Error;
  }
  bool WaitForTree(const std::string& Text) {
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
      if (Compositor.Tree().find(Text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  int Type(const std::vector<std::string>& Keys) {
    std::vector<std::string> Args{"wtype", "-s", "200"};
    Args.insert(Args.end(), Keys.begin(), Keys.end());
    return Compositor.Run(Args);
  }
  // What wl-paste reads with Options ("--primary", "--type", ...), "(none)" when it fails.
  std::string Paste(std::vector<std::string> Options) {
    std::vector<std::string> Args{"wl-paste", "--no-newline"};
    Args.insert(Args.end(), Options.begin(), Options.end());
    std::string Out;
    return Compositor.Run(Args, &Out) == 0 ? Out : "(none)";
  }
  // Waits up to 10 s for wl-paste with Options to read text holding Part.
  std::string WaitForPaste(const std::vector<std::string>& Options, const std::string& Part) {
    std::string Got;
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
      Got = Paste(Options);
      if (Got.find(Part) != std::string::npos) break;
      std::this_thread::sleep_for(200ms);
    }
    return Got;
  }

  TTestCompositor Compositor;
};

TEST_F(SwayClipboardTest, SelectedTextIsThePrimarySelectionAndCopiedTextTheClipboardInEachForm) {
  TWaylandPointer Pointer(Compositor.Socket(), 1280, 800);
  ASSERT_TRUE(Pointer.Ok()) << "sway offers no virtual pointer";
  Pointer.MoveTo(8, 792);
  ASSERT_GT(Compositor.StartProgram(), 0);
  ASSERT_TRUE(WaitForTree(std::string("\"name\": \"") + HelpTitle + "\""));
  std::this_thread::sleep_for(1s);
  // The help window lies in the middle of the output, its text in the middle of the window: a
  // click there gives the text the keyboard.
  Pointer.MoveTo(640, 400);
  Pointer.Click();
  std::this_thread::sleep_for(300ms);
  // Selecting all is no copying: the clipboard stays empty.
  ASSERT_EQ(Type({"-M", "ctrl", "a", "-m", "ctrl"}), 0);
  const std::string Primary = WaitForPaste({"--primary"}, HelpSentence);
  EXPECT_NE(Primary.find(HelpSentence), std::string::npos) << Primary;
  EXPECT_EQ(Paste({}).find(HelpSentence), std::string::npos);

  ASSERT_EQ(Type({"-M", "ctrl", "c", "-m", "ctrl"}), 0);
  const std::string Copied = WaitForPaste({}, HelpSentence);
  EXPECT_NE(Copied.find(HelpSentence), std::string::npos) << Copied;
  EXPECT_EQ(Copied, Primary);
  // Every form offered gives the same UTF-8 text.
  for (const char* Type : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"}) {
    SCOPED_TRACE(Type);
    EXPECT_EQ(Paste({"--type", Type}), Copied);
    EXPECT_EQ(Paste({"--primary", "--type", Type}), Primary);
  }
  EXPECT_EQ(Paste({"--list-types"}), "text/plain;charset=utf-8\nUTF8_STRING\ntext/plain\n");

  // Another program copying takes the clipboard: it is its text that is pasted then, and the
  // program goes on.
  ASSERT_EQ(Compositor.Run({"wl-copy", "from another program"}), 0);
  EXPECT_EQ(WaitForPaste({}, "from another program"), "from another program");
  EXPECT_TRUE(Compositor.ProgramRunning());
}

}  // namespace
