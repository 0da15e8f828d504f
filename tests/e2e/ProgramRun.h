// TProgramRun: one run of the real program against a display, for tests of how it ends: with
// what it writes on standard error kept, extra environment, and limits on its memory.
// Unlike TTestXServer::StartProgram it may be used from several threads at once.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

class TProgramRun {
 public:
  struct TLimit {
    int Resource;  // RLIMIT_AS, RLIMIT_DATA...
    long Bytes;
  };
  struct TOptions {
    std::string DisplayName;               // DISPLAY for the program
    // What the environment starts from: the test's desktop (TTestXServer::ChildEnvironment),
    // or, when empty, the test's own.
    std::vector<std::string> BaseEnvironment;
    std::vector<std::string> Environment;  // NAME=VALUE, added to (or replacing in) the base
    std::vector<TLimit> Limits;            // set for the program alone
    // A command that runs the program (its path and arguments follow): Launcher[0] is a full
    // path. Empty: the program is run itself.
    std::vector<std::string> Launcher;
  };

  TProgramRun() = default;
  ~TProgramRun();  // ends the program if it still runs
  TProgramRun(const TProgramRun&) = delete;
  TProgramRun& operator=(const TProgramRun&) = delete;

  // Starts the program; false when it could not be.
  bool Start(const TOptions& Options);
  // Waits up to TimeoutMs for the program to end; false when it still runs.
  bool WaitForEnd(int TimeoutMs);
  // Ends it at once (SIGKILL), if it still runs.
  void Kill();
  // Asks it to end (SIGTERM): a window-close would be the usual way; this is the one for tests
  // whose program is stuck before it has a window.
  void Terminate();

  pid_t Pid() const { return FPid; }
  bool Running() const { return FPid > 0; }
  // Once it ended: whether it exited (and with which code) or was ended by a signal (which).
  bool Exited() const { return FExited; }
  int ExitCode() const { return FExitCode; }
  int Signal() const { return FSignal; }
  // What it wrote on standard error so far (all of it once it ended).
  const std::string& Errors() const { return FErrors; }
  // How it ended, for failure messages: "exit 1", "signal 11 (Segmentation fault)", "running".
  std::string Ending() const;

 private:
  void ReadErrors();

  pid_t FPid = -1;
  int FErrorPipe = -1;
  bool FExited = false;
  int FExitCode = -1;
  int FSignal = 0;
  std::string FErrors;
};
