/*
 * Starts child processes and ends them through a pid variable the caller owns. A positive value is
 * a child not yet reaped; reaping sets it to -1, so later calls return at once instead of
 * signalling a number the system may have reused. Timed waits poll against the monotonic clock,
 * which setting the system time does not move.
 */
#include "ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// How often a wait looks whether its child ended.
constexpr int PollMs = 20;
// After the leader of a group ended: the members left get SIGKILL after this long, and are no
// longer waited for after the second.
constexpr int GroupKillMs = 2000;
constexpr int GroupGiveUpMs = 3000;

void Sleep() { std::this_thread::sleep_for(std::chrono::milliseconds(PollMs)); }

}  // namespace

int64_t MonotonicMs() {
  timespec T;
  clock_gettime(CLOCK_MONOTONIC, &T);
  return int64_t(T.tv_sec) * 1000 + T.tv_nsec / 1000000;
}

pid_t StartChild(const std::string& Path, const std::vector<std::string>& Args, std::vector<std::string> Env) {
  std::vector<char*> Argv{const_cast<char*>(Path.c_str())};
  for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  std::vector<char*> Envp;
  for (std::string& E : Env) Envp.push_back(E.data());
  Envp.push_back(nullptr);
  const pid_t Pid = fork();
  if (Pid == 0) {
    execve(Path.c_str(), Argv.data(), Envp.data());
    // Reached only when execve fails: the caller already has a pid and sees the failure as exit
    // code 127.
    _exit(127);
  }
  return Pid;
}

int WaitForChildExit(pid_t& Pid, int TimeoutMs) {
  if (Pid <= 0) return -1;
  for (const int64_t Deadline = MonotonicMs() + TimeoutMs;;) {
    int Status = 0;
    if (waitpid(Pid, &Status, WNOHANG) == Pid) {
      Pid = -1;
      return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }
    if (MonotonicMs() >= Deadline) return -1;
    Sleep();
  }
}

bool ChildRunning(pid_t& Pid) {
  if (Pid <= 0) return false;
  if (waitpid(Pid, nullptr, WNOHANG) != Pid) return true;
  Pid = -1;
  return false;
}

void KillChild(pid_t& Pid) {
  if (Pid <= 0) return;
  kill(Pid, SIGKILL);
  waitpid(Pid, nullptr, 0);
  Pid = -1;
}

void KillChildGroup(pid_t& Pid) {
  if (Pid <= 0) return;
  // A negative number addresses the whole group, so Pid must lead one.
  kill(-Pid, SIGKILL);
  waitpid(Pid, nullptr, 0);
  Pid = -1;
}

void EndChildGroup(pid_t& Pid, int GraceMs) {
  if (Pid <= 0) return;
  // Reaping the leader clears Pid, but the members left still go by its number.
  const pid_t Group = Pid;
  kill(-Group, SIGTERM);
  // A result of -1 is ambiguous: only a Pid still positive means the leader outlived GraceMs.
  if (WaitForChildExit(Pid, GraceMs) == -1 && Pid > 0) KillChildGroup(Pid);
  Pid = -1;
  bool Killed = false;
  // Signal 0 only probes; ESRCH means no member is left.
  for (const int64_t Start = MonotonicMs(); kill(-Group, 0) == 0 || errno != ESRCH;) {
    const int64_t Waited = MonotonicMs() - Start;
    if (Waited >= GroupGiveUpMs) break;
    if (Waited >= GroupKillMs && !Killed) Killed = kill(-Group, SIGKILL) == 0;
    Sleep();
  }
}
