// The X server going away under the program: whatever it is doing then (sending a large
// request, presenting, waiting for input or for a reply), it ends at once with exit status 1
// and one line on standard error naming the display. First the back end alone, in a child
// process for each thing it may be doing; then the real program, with its server killed at
// every millisecond of its start.
#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "XServer.h"
#include "toolkit/display/IconList.h"
#include "X11Fixture.h"
#include "toolkit/display/x11/X11Display.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

using namespace std::chrono_literals;

// Shows a window on a server of its own, kills the server, then does Action: never returns
// (the process ends inside Action). Should Action return, that is the fault, told by exit
// code 3; should it hang, the alarm ends it with its signal.
void LoseTheServerThen(const std::function<void(TDisplay&)>& Action) {
  TTestXServer Server;
  std::string Error;
  if (!Server.Start(false, Error)) _exit(2);
  std::unique_ptr<TDisplay> Display = OpenX11Display(Server.Name().c_str(), TestWindowClass, Error);
  if (!Display) _exit(2);
  TBitmap Surface(400, 300);
  TNativeWindow W;
  W.Handle = 1;
  W.Caption = "Going";
  W.Bounds = Bounds(10, 10, 408, 327);
  W.SurfaceOrigin = {14, 33};
  W.ClientOnSurface = Bounds(0, 0, 400, 300);
  Display->WindowUpdated(W);
  Display->WindowActivated(1);
  Display->Present(1, {0, 0, 400, 300}, Surface, {0, 0});
  Display->Flush();
  Server.Kill();
  alarm(10);
  Action(*Display);
  _exit(3);
}

std::string LostLineFor(const std::string& Program) {
  return "^" + Program + ": lost the connection to the display :[0-9]+\n$";
}

struct TLostCase {
  const char* Name;
  std::function<void(TDisplay&)> Action;
};

class DisplayLost : public ::testing::TestWithParam<TLostCase> {};

TEST_P(DisplayLost, EndsTheProcessWithOneLineAndExitStatusOne) {
  if (!TTestXServer::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  // The child starts afresh rather than forking a test program that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LoseTheServerThen(GetParam().Action), ::testing::ExitedWithCode(1),
              LostLineFor(program_invocation_short_name));
}

// A large picture, larger than Xlib's buffer, in one go.
void PresentAPicture(TDisplay& D) {
  TBitmap Big(1000, 700);
  for (size_t I = 0; I < size_t(Big.Width()) * Big.Height(); ++I) Big.Pixels()[I] = uint32_t(I * 2654435761u);
  TNativeWindow W;
  W.Handle = 2;
  W.Caption = "Big";
  W.Bounds = Bounds(0, 0, 1008, 727);
  W.SurfaceOrigin = {4, 23};
  W.ClientOnSurface = Bounds(0, 0, 1000, 700);
  D.WindowUpdated(W);
  D.Present(2, {0, 0, 1000, 700}, Big, {0, 0});
  D.Flush();
}

// An icon of 256 x 256 goes out as a property of a quarter of a megabyte, as at start.
void GiveAnIcon(TDisplay& D) {
  TIconList Icon;
  std::vector<uint32_t> Pixels(256 * 256);
  for (size_t I = 0; I < Pixels.size(); ++I) Pixels[I] = uint32_t(I * 2654435761u) | 0xFF000000;
  Icon.Add(256, 256, Pixels.data());
  D.SetIcon(std::move(Icon));
  D.Flush();
}

void WaitForInput(TDisplay& D) {
  for (;;) {
    TInputEvent E;
    while (D.PollInput(E)) {
    }
    D.Wait(D.Now() + 1000);
  }
}

// Asking where the pointer is waits for the server's reply.
void AskWhereThePointerIs(TDisplay& D) {
  static_cast<TX11Display&>(D).Sync();
  D.CursorPos();
}

INSTANTIATE_TEST_SUITE_P(WhileTheBackEnd, DisplayLost,
                         ::testing::Values(TLostCase{"PresentsAPicture", PresentAPicture},
                                           TLostCase{"SendsTheIcon", GiveAnIcon},
                                           TLostCase{"WaitsForInput", WaitForInput},
                                           TLostCase{"WaitsForAReply", AskWhereThePointerIs}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The real program, its server killed (SIGTERM, as at the end of a session) at every
// millisecond of its first 200 ms: whatever it was doing then, it is gone within a second,
// with exit status 1 and the one line. Killed before it has connected, it cannot have lost a
// connection: then it says that it cannot open the display, also with exit status 1.
TEST(ProgramLosingItsServer, EndsWithOneLineAtEveryMomentOfItsStart) {
  if (!TTestXServer::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  constexpr int Moments = 200;
  constexpr int Lanes = 8;  // servers and programs at once
  std::atomic<int> Next{0};
  std::mutex Lock;
  std::map<std::string, int> Endings;  // "lost", "cannot open" and every wrong ending, counted
  std::vector<std::string> Faults;
  // A server killed before its program connected frees its display number, and the next
  // server started would get it: the program would connect to another moment's server. Each
  // moment has a number of its own instead, away from those servers pick for themselves.
  const int FirstNumber = 20000 + int(getpid() % 150) * 256;
  auto Lane = [&] {
    for (int Ms; (Ms = Next++) < Moments;) {
      TTestXServer Server;
      std::string Error;
      if (!Server.Start(false, Error, {":" + std::to_string(FirstNumber + Ms)})) {
        std::lock_guard<std::mutex> G(Lock);
        Faults.push_back("at " + std::to_string(Ms) + " ms: " + Error);
        continue;
      }
      const std::string Lost = "qx4410-setup: lost the connection to the display " + Server.Name() + "\n";
      // Finding neither display, the program names both; the test's programs get no Wayland one.
      const std::string Unopened =
          "qx4410-setup: cannot open display " + Server.Name() + "; no Wayland compositor: WAYLAND_DISPLAY is not set\n";
      TProgramRun Program;
      TProgramRun::TOptions Options;
      Options.DisplayName = Server.Name();
      Options.BaseEnvironment = Server.ChildEnvironment();
      if (!Program.Start(Options)) continue;
      std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
      Server.Kill();
      const bool Ended = Program.WaitForEnd(1000);
      std::string Fault;
      if (!Ended) Fault = "still running a second after its server went";
      else if (!Program.Exited() || Program.ExitCode() != 1) Fault = Program.Ending() + ", wrote \"" + Program.Errors() + "\"";
      else if (Program.Errors() != Lost && Program.Errors() != Unopened) Fault = "wrote \"" + Program.Errors() + "\"";
      std::lock_guard<std::mutex> G(Lock);
      if (!Fault.empty()) Faults.push_back("killed at " + std::to_string(Ms) + " ms: " + Fault);
      else ++Endings[Program.Errors() == Lost ? "lost" : "cannot open"];
    }
  };
  std::vector<std::thread> Threads;
  for (int I = 0; I < Lanes; ++I) Threads.emplace_back(Lane);
  for (std::thread& T : Threads) T.join();
  for (const std::string& F : Faults) ADD_FAILURE() << F;
  // Most moments fall after it connected: the test is about losing a connection.
  EXPECT_GT(Endings["lost"], Moments / 4) << "cannot open: " << Endings["cannot open"];
  std::printf("lost the connection %d times, could not open the display %d times\n", Endings["lost"],
              Endings["cannot open"]);
}

}  // namespace
