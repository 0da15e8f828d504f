/*
 * Forks and runs the program with its standard error on a pipe, gathers what it writes there, and
 * records how it ended. Start clears the previous run's results, and WaitForEnd reads the pipe and
 * reaps the child. A positive FPid means a child not yet reaped; the exit code and signal count
 * only after WaitForEnd has returned true. Kill goes through WaitForEnd too, so a killed run also
 * leaves its output and signal behind.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "ChildProcess.h"

extern char** environ;

namespace {

std::string NameOf(const std::string& Assignment) { return Assignment.substr(0, Assignment.find('=')); }

}  // namespace

TProgramRun::~TProgramRun() {
  Kill();
  if (FErrorPipe >= 0) close(FErrorPipe);
}

bool TProgramRun::Start(const TOptions& Options) {
  Kill();
  // Everything the child needs is made before fork: between fork and exec a threaded test may
  // only make system calls.
  std::vector<std::string> Env{"DISPLAY=" + Options.DisplayName};
  Env.insert(Env.end(), Options.Environment.begin(), Options.Environment.end());
  std::vector<std::string> Base = Options.BaseEnvironment;
  if (Base.empty())
    for (char** E = environ; *E; ++E) Base.push_back(*E);
  // The first entry of a name wins: with DISPLAY=:5 already in Env, a DISPLAY=:0 from the base is
  // dropped.
  for (const std::string& E : Base) {
    bool Replaced = false;
    for (size_t I = 0; I < Env.size() && !Replaced; ++I) Replaced = NameOf(Env[I]) == NameOf(E);
    if (!Replaced) Env.push_back(E);
  }
  std::vector<char*> Envp;
  // These pointers go into the strings of Env, which must not change from here until execve.
  for (std::string& E : Env) Envp.push_back(E.data());
  Envp.push_back(nullptr);
  std::vector<char*> Argv;
  // With a launcher, its first word is what execve runs, without a PATH search, and the program's
  // path becomes its last argument.
  for (const std::string& A : Options.Launcher) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(const_cast<char*>(SETUP_PROGRAM));
  Argv.push_back(nullptr);
  std::vector<std::pair<int, rlimit>> Limits;
  for (const TLimit& L : Options.Limits) Limits.push_back({L.Resource, {rlim_t(L.Bytes), rlim_t(L.Bytes)}});

  // Close-on-exec, so that programs started by other threads meanwhile do not keep it open.
  int Pipe[2];
  if (pipe2(Pipe, O_CLOEXEC) != 0) return false;
  FErrors.clear();
  FExited = false;
  FExitCode = -1;
  FSignal = 0;
  FPid = fork();
  if (FPid == 0) {
    // The copy made by dup2 does not inherit close-on-exec, so standard error stays open across
    // execve.
    dup2(Pipe[1], STDERR_FILENO);
    for (const auto& [Resource, Limit] : Limits) setrlimit(Resource, &Limit);
    execve(Argv[0], Argv.data(), Envp.data());
    // Reached only when execve failed; _exit leaves the stdio buffers copied from the test
    // unflushed.
    _exit(127);
  }
  close(Pipe[1]);
  if (FPid < 0) {
    close(Pipe[0]);
    return false;
  }
  if (FErrorPipe >= 0) close(FErrorPipe);
  FErrorPipe = Pipe[0];
  // ReadErrors reads until nothing is left, which would block on a quiet program without this.
  fcntl(FErrorPipe, F_SETFL, O_NONBLOCK);
  return true;
}

void TProgramRun::ReadErrors() {
  if (FErrorPipe < 0) return;
  char Buffer[4096];
  for (ssize_t N; (N = read(FErrorPipe, Buffer, sizeof Buffer)) > 0;) FErrors.append(Buffer, size_t(N));
}

bool TProgramRun::WaitForEnd(int TimeoutMs) {
  if (FPid <= 0) return true;
  for (const int64_t Deadline = MonotonicMs() + TimeoutMs;;) {
    // Emptying the pipe on each pass keeps a program that writes a lot from blocking on a full
    // one.
    ReadErrors();
    int Status = 0;
    if (waitpid(FPid, &Status, WNOHANG) == FPid) {
      // Once reaped, the number may go to another process, so Kill and Terminate must no longer
      // use it.
      FPid = -1;
      FExited = WIFEXITED(Status);
      FExitCode = FExited ? WEXITSTATUS(Status) : -1;
      FSignal = WIFSIGNALED(Status) ? WTERMSIG(Status) : 0;
      // Whatever it wrote last is in the pipe by now; nobody else holds the write end.
      pollfd P{FErrorPipe, POLLIN, 0};
      while (poll(&P, 1, 100) > 0 && (P.revents & POLLIN)) {
        const size_t Before = FErrors.size();
        ReadErrors();
        if (FErrors.size() == Before) break;
      }
      return true;
    }
    const int64_t Left = Deadline - MonotonicMs();
    if (Left <= 0) return false;
    // Wakes for its output or every few milliseconds to look whether it ended.
    pollfd P{FErrorPipe, POLLIN, 0};
    poll(&P, 1, int(Left < 5 ? Left : 5));
  }
}

void TProgramRun::Kill() {
  if (FPid <= 0) return;
  kill(FPid, SIGKILL);
  WaitForEnd(10000);
}

void TProgramRun::Terminate() {
  if (FPid > 0) kill(FPid, SIGTERM);
}

std::string TProgramRun::Ending() const {
  if (FPid > 0) return "running";
  if (FExited) return "exit " + std::to_string(FExitCode);
  return "signal " + std::to_string(FSignal) + " (" + strsignal(FSignal) + ")";
}
