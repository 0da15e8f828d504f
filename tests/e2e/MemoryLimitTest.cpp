// The real program under a limit on its address space (ulimit -v) or its data size (ulimit -d),
// from far too little to plenty: it either runs, and ends with exit status 0 when its window is
// closed, or it ends at once with exit status 1 and one line saying why. Never by a signal.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "XServer.h"

namespace {

struct TLimitCase {
  const char* Name;
  int Resource;
  int FromMB, ToMB, StepMB;
  int PlentyMB;  // from here on it runs
};

class ProgramUnderAMemoryLimit : public ::testing::TestWithParam<TLimitCase> {};

TEST_P(ProgramUnderAMemoryLimit, RunsOrSaysSoOnOneLineAndNeverCrashes) {
  const TLimitCase& C = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer maps terabytes of shadow memory: it cannot run under a limit";
#endif
  if (!TTestXServer::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  XSetErrorHandler(IgnoreXErrors);
  std::vector<int> LimitsMB;
  for (int MB = C.FromMB; MB <= C.ToMB; MB += C.StepMB) LimitsMB.push_back(MB);
  constexpr int Lanes = 6;
  std::atomic<size_t> Next{0};
  std::mutex Lock;
  std::vector<std::string> Faults;
  int Ran = 0, Refused = 0, FirstRun = 0;
  auto Lane = [&] {
    for (size_t I; (I = Next++) < LimitsMB.size();) {
      const int MB = LimitsMB[I];
      const std::string At = std::to_string(MB) + " MB: ";
      TTestXServer Server;
      std::string Error;
      if (!Server.Start(false, Error)) {
        std::lock_guard<std::mutex> G(Lock);
        Faults.push_back(At + Error);
        continue;
      }
      TProgramRun Program;
      TProgramRun::TOptions Options;
      Options.DisplayName = Server.Name();
      Options.BaseEnvironment = Server.ChildEnvironment();
      Options.Limits = {{C.Resource, long(MB) << 20}};
      if (!Program.Start(Options)) continue;
      // Running, it shows its main window and soon the help window; refusing, it ends first.
      std::string Fault;
      bool Running = false;
      for (int Waited = 0; Waited < 10000 && !Running && !Program.WaitForEnd(50); Waited += 50)
        Running = Server.FindViewable("Instructions for Settings utility") != 0;
      if (Running) {
        Server.AskToClose(Server.FindViewable("Setup"));
        if (!Program.WaitForEnd(10000))
          Fault = "did not end when its window was closed; it wrote \"" + Program.Errors() + "\"";
        else if (!Program.Exited() || Program.ExitCode() != 0)
          Fault = "closed, it ended with " + Program.Ending() + ", wrote \"" + Program.Errors() + "\"";
        else if (!Program.Errors().empty()) Fault = "closed, it wrote \"" + Program.Errors() + "\"";
      } else if (Program.Running()) {
        Fault = "neither ended nor showed its windows";
      } else {
        const std::string& E = Program.Errors();
        const bool OneLine = E.rfind("qx4410-setup: ", 0) == 0 && E.find('\n') == E.size() - 1;
        if (!Program.Exited() || Program.ExitCode() != 1 || !OneLine)
          Fault = "ended with " + Program.Ending() + ", wrote \"" + E + "\"";
      }
      std::lock_guard<std::mutex> G(Lock);
      if (!Fault.empty()) Faults.push_back(At + Fault);
      else if (Running) {
        ++Ran;
        if (!FirstRun || MB < FirstRun) FirstRun = MB;
      } else if (MB >= C.PlentyMB) {
        Faults.push_back(At + "refused to start under plenty, wrote \"" + Program.Errors() + "\"");
      } else {
        ++Refused;
      }
    }
  };
  std::vector<std::thread> Threads;
  for (int I = 0; I < Lanes; ++I) Threads.emplace_back(Lane);
  for (std::thread& T : Threads) T.join();
  for (const std::string& F : Faults) ADD_FAILURE() << F;
  // Plenty is plenty: from there on every start runs (checked above), and it is reached.
  EXPECT_GT(Ran, 0);
  EXPECT_LE(FirstRun, C.PlentyMB);
  std::printf("ran under %d limits (from %d MB), refused to start under %d\n", Ran, FirstRun, Refused);
}

INSTANTIATE_TEST_SUITE_P(Limits, ProgramUnderAMemoryLimit,
                         ::testing::Values(TLimitCase{"AddressSpace", RLIMIT_AS, 20, 120, 5, 85},
                                           TLimitCase{"DataSize", RLIMIT_DATA, 4, 48, 2, 40}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
