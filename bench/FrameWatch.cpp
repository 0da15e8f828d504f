// frame_watch: how long whole programs take from exec to their first complete frame on a real X
// server, measured alternately in one run. It watches the screen, not the program: a program's
// frame is complete when every sampled pixel of its largest window equals what that window shows
// once it has settled. Run it on an X server started with -noreset.
//
//   frame_watch [--runs N] [--settle MS] [--hover NAME@X,Y] NAME=COMMAND...
//
// Each NAME=COMMAND is split on spaces and executed directly. First each command is started once
// and left to settle; what its largest window then shows is the reference, less the areas other
// top-level windows cover. Then the commands are timed in turn, N times each. It prints one
// line a run and, at the end, "median NAME MS" lines and the peak resident memory of each, read
// after the frame has settled and, with --hover, after the pointer has rested at X,Y a while.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TBox {
  int X = 0, Y = 0, W = 0, H = 0;
  bool Contains(int Px, int Py) const { return Px >= X && Py >= Y && Px < X + W && Py < Y + H; }
};

struct TContender {
  std::string Name;
  std::vector<std::string> Argv;
  TBox Window;                       // the largest window, in root coordinates
  std::vector<int> SampleX, SampleY;  // relative to Window
  std::vector<uint32_t> Expected;
  std::vector<double> Times;
  long PeakKb = 0;
  bool Hover = false;
  int HoverX = 0, HoverY = 0;
};

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

pid_t Spawn(const std::vector<std::string>& Argv) {
  std::vector<char*> Args;
  for (const std::string& A : Argv) Args.push_back(const_cast<char*>(A.c_str()));
  Args.push_back(nullptr);
  pid_t Pid = fork();
  if (Pid == 0) {
    execvp(Args[0], Args.data());
    std::perror(Args[0]);
    _exit(127);
  }
  return Pid;
}

long PeakResidentKb(pid_t Pid) {
  std::ifstream StatusFile("/proc/" + std::to_string(Pid) + "/status");
  std::string Line;
  while (std::getline(StatusFile, Line))
    if (Line.rfind("VmHWM:", 0) == 0) return std::atol(Line.c_str() + 6);
  return 0;
}

void Stop(pid_t Pid) {
  kill(Pid, SIGTERM);
  int ExitStatus = 0;
  waitpid(Pid, &ExitStatus, 0);
}

// Mapped top-level windows, biggest first.
std::vector<TBox> MappedWindows(Display* Dpy) {
  Window RootBack, Parent, *Children = nullptr;
  unsigned Count = 0;
  std::vector<TBox> Boxes;
  if (!XQueryTree(Dpy, DefaultRootWindow(Dpy), &RootBack, &Parent, &Children, &Count)) return Boxes;
  for (unsigned I = 0; I < Count; ++I) {
    XWindowAttributes A;
    if (!XGetWindowAttributes(Dpy, Children[I], &A) || A.map_state != IsViewable || A.c_class != InputOutput) continue;
    Boxes.push_back({A.x, A.y, A.width, A.height});
  }
  if (Children) XFree(Children);
  std::stable_sort(Boxes.begin(), Boxes.end(), [](const TBox& A, const TBox& B) { return A.W * A.H > B.W * B.H; });
  return Boxes;
}

void WaitUntilNoWindows(Display* Dpy) {
  for (int I = 0; I < 500 && !MappedWindows(Dpy).empty(); ++I) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

class TScreenReader {
 public:
  TScreenReader(Display* Dpy) : FDpy(Dpy) {
    int Screen = DefaultScreen(Dpy);
    FImage = XShmCreateImage(Dpy, DefaultVisual(Dpy, Screen), unsigned(DefaultDepth(Dpy, Screen)), ZPixmap, nullptr, &FInfo,
                             unsigned(DisplayWidth(Dpy, Screen)), unsigned(DisplayHeight(Dpy, Screen)));
    FInfo.shmid = shmget(IPC_PRIVATE, size_t(FImage->bytes_per_line) * size_t(FImage->height), IPC_CREAT | 0600);
    FInfo.shmaddr = FImage->data = static_cast<char*>(shmat(FInfo.shmid, nullptr, 0));
    FInfo.readOnly = False;
    XShmAttach(Dpy, &FInfo);
    XSync(Dpy, False);
    shmctl(FInfo.shmid, IPC_RMID, nullptr);
  }
  ~TScreenReader() {
    XShmDetach(FDpy, &FInfo);
    FImage->data = nullptr;  // the shared segment is not the image's to free
    XDestroyImage(FImage);
    shmdt(FInfo.shmaddr);
  }
  // Reads the box's pixels from the root window; the pixel at (x, y) of the box is At(x, y).
  void Read(const TBox& Box) {
    XImage* Sub = FImage;
    Sub->width = Box.W;
    Sub->height = Box.H;
    Sub->bytes_per_line = Box.W * 4;
    XShmGetImage(FDpy, DefaultRootWindow(FDpy), Sub, Box.X, Box.Y, AllPlanes);
  }
  uint32_t At(int X, int Y) const {
    return reinterpret_cast<const uint32_t*>(FImage->data)[size_t(Y) * size_t(FImage->bytes_per_line / 4) + size_t(X)] & 0xFFFFFF;
  }

 private:
  Display* FDpy;
  XShmSegmentInfo FInfo{};
  XImage* FImage = nullptr;
};

bool Calibrate(Display* Dpy, TScreenReader& Reader, TContender& C, int SettleMs) {
  pid_t Pid = Spawn(C.Argv);
  std::this_thread::sleep_for(std::chrono::milliseconds(SettleMs));
  std::vector<TBox> Windows = MappedWindows(Dpy);
  if (Windows.empty()) {
    std::fprintf(stderr, "frame_watch: %s showed no window in %d ms\n", C.Name.c_str(), SettleMs);
    Stop(Pid);
    return false;
  }
  C.Window = Windows[0];
  C.Window.W = std::min(C.Window.W, DisplayWidth(Dpy, DefaultScreen(Dpy)) - std::max(C.Window.X, 0));
  C.Window.H = std::min(C.Window.H, DisplayHeight(Dpy, DefaultScreen(Dpy)) - std::max(C.Window.Y, 0));
  C.Window.X = std::max(C.Window.X, 0);
  C.Window.Y = std::max(C.Window.Y, 0);
  Reader.Read(C.Window);
  // Every third pixel each way: any drawing of the window's leaves sampled pixels wrong.
  for (int Y = 0; Y < C.Window.H; Y += 3) {
    for (int X = 0; X < C.Window.W; X += 3) {
      bool Covered = false;
      for (size_t I = 1; I < Windows.size(); ++I) Covered = Covered || Windows[I].Contains(C.Window.X + X, C.Window.Y + Y);
      if (Covered) continue;
      C.SampleX.push_back(X);
      C.SampleY.push_back(Y);
      C.Expected.push_back(Reader.At(X, Y));
    }
  }
  Stop(Pid);
  WaitUntilNoWindows(Dpy);
  return true;
}

bool Complete(TScreenReader& Reader, const TContender& C) {
  Reader.Read(C.Window);
  for (size_t I = 0; I < C.Expected.size(); ++I)
    if (Reader.At(C.SampleX[I], C.SampleY[I]) != C.Expected[I]) return false;
  return true;
}

bool TimeOnce(Display* Dpy, TScreenReader& Reader, TContender& C, int SettleMs) {
  XWarpPointer(Dpy, None, DefaultRootWindow(Dpy), 0, 0, 0, 0, 0, DisplayHeight(Dpy, DefaultScreen(Dpy)) - 1);
  XSync(Dpy, False);
  double Start = NowMs();
  pid_t Pid = Spawn(C.Argv);
  double Took = -1;
  while (NowMs() - Start < 10000) {
    if (Complete(Reader, C)) {
      Took = NowMs() - Start;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(SettleMs));
  if (C.Hover) {
    XWarpPointer(Dpy, None, DefaultRootWindow(Dpy), 0, 0, 0, 0, C.HoverX, C.HoverY);
    XSync(Dpy, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(SettleMs));
  }
  C.PeakKb = std::max(C.PeakKb, PeakResidentKb(Pid));
  Stop(Pid);
  WaitUntilNoWindows(Dpy);
  if (Took < 0) {
    std::fprintf(stderr, "frame_watch: %s never showed its settled frame\n", C.Name.c_str());
    return false;
  }
  C.Times.push_back(Took);
  std::printf("run %s %.1f ms\n", C.Name.c_str(), Took);
  std::fflush(stdout);
  return true;
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : (V.size() % 2 ? V[V.size() / 2] : (V[V.size() / 2 - 1] + V[V.size() / 2]) / 2);
}

}  // namespace

int main(int Argc, char** Argv) {
  int Runs = 20, SettleMs = 1500;
  std::vector<TContender> Contenders;
  std::vector<std::string> Hovers;
  for (int I = 1; I < Argc; ++I) {
    std::string A = Argv[I];
    if (A == "--hover" && I + 1 < Argc) {
      Hovers.push_back(Argv[++I]);
      continue;
    }
    if (A == "--runs" && I + 1 < Argc) Runs = std::atoi(Argv[++I]);
    else if (A == "--settle" && I + 1 < Argc) SettleMs = std::atoi(Argv[++I]);
    else if (auto Eq = A.find('='); Eq != std::string::npos) {
      TContender C;
      C.Name = A.substr(0, Eq);
      std::istringstream Words(A.substr(Eq + 1));
      for (std::string W; Words >> W;) C.Argv.push_back(W);
      Contenders.push_back(C);
    } else {
      std::fprintf(stderr, "usage: frame_watch [--runs N] [--settle MS] [--hover NAME@X,Y] NAME=COMMAND...\n");
      return 2;
    }
  }
  for (const std::string& H : Hovers) {
    const size_t At = H.find('@'), Comma = H.find(',');
    bool Known = false;
    for (TContender& C : Contenders)
      if (At != std::string::npos && Comma != std::string::npos && C.Name == H.substr(0, At)) {
        C.Hover = Known = true;
        C.HoverX = std::atoi(H.c_str() + At + 1);
        C.HoverY = std::atoi(H.c_str() + Comma + 1);
      }
    if (!Known) {
      std::fprintf(stderr, "frame_watch: --hover %s names no program\n", H.c_str());
      return 2;
    }
  }
  Display* Dpy = XOpenDisplay(nullptr);
  if (!Dpy || !XShmQueryExtension(Dpy)) {
    std::fprintf(stderr, "frame_watch: no X display with MIT-SHM\n");
    return 2;
  }
  auto Reader = std::make_unique<TScreenReader>(Dpy);
  WaitUntilNoWindows(Dpy);
  for (TContender& C : Contenders)
    if (!Calibrate(Dpy, *Reader, C, SettleMs)) return 1;
  for (int Run = 0; Run < Runs; ++Run)
    for (TContender& C : Contenders)
      if (!TimeOnce(Dpy, *Reader, C, 400)) return 1;
  for (const TContender& C : Contenders) {
    std::printf("median %s %.1f ms\n", C.Name.c_str(), Median(C.Times));
    std::printf("peak %s %ld kB\n", C.Name.c_str(), C.PeakKb);
  }
  Reader.reset();
  XCloseDisplay(Dpy);
  return 0;
}
