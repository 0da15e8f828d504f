// wayland_frame_watch: how long whole programs take from exec to their first complete frame on
// a Wayland compositor, measured alternately in one run, every program the same way: by what it
// and the compositor said to each other (WAYLAND_DEBUG=1, the client library's log of every
// request and event with the wall clock's time), read from outside.
//
//   wayland_frame_watch [--runs N] NAME=COMMAND...
//
// A program's first frame is the commit that completes its first top-level surface: the first
// commit at which the damage since the surface's first buffer covers the whole buffer. It is
// shown when the compositor says so (wl_callback.done of the frame callback asked for with that
// commit; at the commit for a program that asks for none), which waits for the compositor's
// next repaint, up to one refresh later: the commit is the sharper figure, the shown one is
// printed beside it. The start is taken just before the fork; the log's times are the wall
// clock's microseconds modulo 2^32, in ms, which the start is turned into as well. Each command
// is started once untimed (the page cache), then the commands are timed in turn, N times each;
// each ends (SIGTERM) once its frame is shown. It prints one line a run and, at the end,
// "median NAME MS" (to the commit), "shown NAME MS" and the log lines each program wrote up to
// its frame (the logging's own cost grows with them).
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double WrapMs = 4294967.296;  // 2^32 microseconds

struct TContender {
  std::string Name;
  std::vector<std::string> Argv;
  std::vector<double> Times, ShownTimes;
  long Lines = 0;
};

// The wall clock as the log writes it.
double LogClockMs() {
  timespec T;
  clock_gettime(CLOCK_REALTIME, &T);
  const uint32_t Micro = uint32_t(uint64_t(T.tv_sec) * 1000000u + uint64_t(T.tv_nsec) / 1000u);
  return Micro / 1000.0;
}

struct TRect {
  int L = 0, T = 0, R = 0, B = 0;
  bool Empty() const { return R <= L || B <= T; }
  void Add(const TRect& O) {
    if (O.Empty()) return;
    if (Empty()) *this = O;
    else L = std::min(L, O.L), T = std::min(T, O.T), R = std::max(R, O.R), B = std::max(B, O.B);
  }
};

// The log's time (ms) at which the first frame was shown, -1 while it is not yet; Committed the
// time of its commit, Lines the lines up to it.
double FirstFrame(const std::string& Log, double& Committed, long& Lines) {
  static const std::regex Line(
      R"(^\[ *(\d+)\.(\d+)\] +(-> )?(\w+)@(\d+)\.(\w+)\((.*)\)$)");
  static const std::regex Numbers(R"(-?\d+)");
  int Surface = 0;  // the first top-level's wl_surface
  std::map<int, std::pair<int, int>> BufferSize;
  int Attached = 0;
  TRect Damage;
  int Callback = 0;  // the frame callback asked for since the last commit
  int Awaited = 0;   // the one of the completing commit
  double CommitAt = -1;
  std::istringstream In(Log);
  Lines = 0;
  for (std::string L; std::getline(In, L);) {
    ++Lines;
    std::smatch M;
    if (!std::regex_match(L, M, Line)) continue;
    const double At = std::stod(M[1]) + std::stod("0." + M[2].str());
    const bool Request = M[3].matched;
    const std::string Iface = M[4], Op = M[6], Args = M[7];
    const int Id = std::stoi(M[5]);
    std::vector<int> N;
    for (std::sregex_iterator It(Args.begin(), Args.end(), Numbers), End; It != End; ++It) N.push_back(std::stoi(It->str()));
    if (Request && Iface == "xdg_wm_base" && Op == "get_xdg_surface" && !Surface && N.size() >= 2) Surface = N[1];
    else if (Request && Iface == "wl_shm_pool" && Op == "create_buffer" && N.size() >= 4) BufferSize[N[0]] = {N[2], N[3]};
    else if (Request && Iface == "wl_surface" && Id == Surface && Op == "attach" && !N.empty() && N[0]) Attached = N[0];
    else if (Request && Iface == "wl_surface" && Id == Surface && (Op == "damage" || Op == "damage_buffer") && N.size() >= 4)
      Damage.Add({N[0], N[1], N[0] + N[2], N[1] + N[3]});
    else if (Request && Iface == "wl_surface" && Id == Surface && Op == "frame" && !N.empty()) Callback = N[0];
    else if (Request && Iface == "wl_surface" && Id == Surface && Op == "commit" && Attached && CommitAt < 0) {
      const auto Size = BufferSize[Attached];
      if (Damage.L <= 0 && Damage.T <= 0 && Damage.R >= Size.first && Damage.B >= Size.second) {
        CommitAt = Committed = At;
        Awaited = Callback;
        if (!Awaited) return At;
      }
      Callback = 0;
    } else if (!Request && Iface == "wl_callback" && Op == "done" && Awaited && Id == Awaited) {
      return At;
    }
  }
  return -1;
}

bool TimeOnce(TContender& C, bool Record) {
  char Path[] = "/tmp/wayland-frame-watch-XXXXXX";
  const int Fd = mkstemp(Path);
  if (Fd < 0) return false;
  const double Start = LogClockMs();
  const pid_t Pid = fork();
  if (Pid == 0) {
    dup2(Fd, 2);
    setenv("WAYLAND_DEBUG", "1", 1);
    std::vector<char*> Args;
    for (const std::string& A : C.Argv) Args.push_back(const_cast<char*>(A.c_str()));
    Args.push_back(nullptr);
    execvp(Args[0], Args.data());
    _exit(127);
  }
  close(Fd);
  double Shown = -1, Committed = -1;
  long Lines = 0;
  for (int I = 0; I < 10000 && Shown < 0; ++I) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::ifstream In(Path);
    const std::string Log{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    Shown = FirstFrame(Log, Committed, Lines);
    if (Shown < 0 && waitpid(Pid, nullptr, WNOHANG) == Pid) break;
  }
  kill(Pid, SIGTERM);
  waitpid(Pid, nullptr, 0);
  unlink(Path);
  if (Shown < 0) {
    std::fprintf(stderr, "wayland_frame_watch: %s showed no complete frame\n", C.Name.c_str());
    return false;
  }
  auto Since = [&](double At) { return At - Start < 0 ? At - Start + WrapMs : At - Start; };
  if (Record) {
    C.Times.push_back(Since(Committed));
    C.ShownTimes.push_back(Since(Shown));
    C.Lines = Lines;
    std::printf("run %s %.1f ms, shown %.1f ms\n", C.Name.c_str(), Since(Committed), Since(Shown));
    std::fflush(stdout);
  }
  // The compositor takes the window away before the next one comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return true;
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : V.size() % 2 ? V[V.size() / 2] : (V[V.size() / 2 - 1] + V[V.size() / 2]) / 2;
}

}  // namespace

int main(int Argc, char** Argv) {
  int Runs = 15;
  std::vector<TContender> Contenders;
  for (int I = 1; I < Argc; ++I) {
    const std::string A = Argv[I];
    if (A == "--runs" && I + 1 < Argc) {
      Runs = std::atoi(Argv[++I]);
    } else if (auto Eq = A.find('='); Eq != std::string::npos) {
      TContender C;
      C.Name = A.substr(0, Eq);
      std::istringstream Words(A.substr(Eq + 1));
      for (std::string W; Words >> W;) C.Argv.push_back(W);
      Contenders.push_back(C);
    } else {
      std::fprintf(stderr, "usage: wayland_frame_watch [--runs N] NAME=COMMAND...\n");
      return 2;
    }
  }
  if (!std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "wayland_frame_watch: WAYLAND_DISPLAY names no compositor\n");
    return 2;
  }
  for (TContender& C : Contenders)
    if (!TimeOnce(C, false)) return 1;
  for (int Run = 0; Run < Runs; ++Run)
    for (TContender& C : Contenders)
      if (!TimeOnce(C, true)) return 1;
  for (const TContender& C : Contenders) {
    std::printf("median %s %.1f ms\n", C.Name.c_str(), Median(C.Times));
    std::printf("shown %s %.1f ms\n", C.Name.c_str(), Median(C.ShownTimes));
    std::printf("lines %s %ld\n", C.Name.c_str(), C.Lines);
  }
  return 0;
}
