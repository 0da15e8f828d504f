// TTestCompositor: a private headless Wayland compositor for one end-to-end test: weston (what
// is drawn and where, through its screenshooter), sway (keys through wtype, swaymsg for what
// the compositor made of the windows, grim for screenshots; the pointer is TWaylandPointer's) or
// KWin on its virtual output (the one of them that offers a fractional scale), or weston again on
// its X11 back end in a private Xvfb (WestonOnX11): weston's headless back end takes no input,
// its X11 one takes what reaches its X window as the seat's pointer and keyboard, so that xdotool
// drives the program as a user on weston would.
// Each gets a runtime folder (mode 0700), a HOME and XDG folders of its own and none of the
// user's session bus, and ends with everything it started.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class TCompositorKind { Weston, Sway, KWin, WestonOnX11 };
const char* TestName(TCompositorKind Kind);

class TTestXServer;

class TTestCompositor {
 public:
  TTestCompositor();
  ~TTestCompositor();
  TTestCompositor(const TTestCompositor&) = delete;
  TTestCompositor& operator=(const TTestCompositor&) = delete;

  // The programs Kind needs, "" when all are installed, else the first one missing.
  static std::string Missing(TCompositorKind Kind);

  // Starts the compositor with one output of Width x Height and returns once clients can
  // connect; false with the reason in Error when that is not possible.
  // Weston's and KWin's output may be Scale times denser (weston: a whole number; KWin 1.25, 1.5,
  // ...): Width x Height are then its device pixels.
  bool Start(TCompositorKind Kind, std::string& Error, int Width = 1280, int Height = 800, double Scale = 1);
  // Sway: lines added to its configuration for the next Start (window rules, say).
  void AddSwayConfig(const std::string& Line) { FSwayConfig += Line + "\n"; }
  // Ends the compositor (and the program, if it still runs).
  void Kill();
  // Ends the compositor alone: the program's connection breaks.
  void StopCompositor();

  TCompositorKind Kind() const { return FKind; }
  // WAYLAND_DISPLAY for clients of the test's own.
  const std::string& Socket() const { return FSocket; }

  // Starts the program under test against this compositor, with DISPLAY unset (a program that
  // fell back to X would find none); what it writes goes to the test's own output.
  pid_t StartProgram(const std::vector<std::string>& Args = {});
  // Starts it as StartProgram does with WAYLAND_DEBUG=1, what it writes going to a file whose
  // text ProtocolLog reads: the requests it made and the events it got, one a line.
  pid_t StartProgramLoggingProtocol(const std::vector<std::string>& Args = {});
  std::string ProtocolLog() const;
  // Its exit code once it ended within TimeoutMs; -1 when it did not end or not normally.
  int WaitForProgramExit(int TimeoutMs = 10000);
  bool ProgramRunning();
  pid_t ProgramPid() const { return FProgramPid; }
  void KillProgram();

  // Runs a tool (swaymsg, wtype, weston-screenshooter) against this compositor, in Folder
  // ("" for the compositor's own), and returns its exit status; its standard output goes to
  // Output when given.
  int Run(const std::vector<std::string>& Args, std::string* Output = nullptr) const;

  // A screenshot of the whole output as rows of 0xRRGGBB (weston's screenshooter, grim on sway),
  // empty when none could be had.
  struct TPicture {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
    uint32_t At(int X, int Y) const { return Pixels[size_t(Y) * size_t(Width) + size_t(X)]; }
  };
  TPicture Screenshot() const;

  // Sway: the compositor's tree of windows as JSON (swaymsg -t get_tree). Weston: its scene
  // graph as weston-debug prints it, each view with its role, title and position.
  std::string Tree() const;

  // WestonOnX11: runs an X tool (xdotool) against the Xvfb weston shows its output in; -1
  // for the other kinds. The output's pixel (X, Y) is the X screen's (X, Y); the X screen is
  // OffScreenMargin larger to the right and below, a place for the X pointer outside weston.
  int RunOnX(const std::vector<std::string>& Args) const;
  static constexpr int OffScreenMargin = 16;

 private:
  pid_t StartProgram(const std::vector<std::string>& Args, bool LogProtocol);
  pid_t Spawn(const std::vector<std::string>& Args, bool AsCompositorUser, std::string* Output = nullptr) const;
  std::vector<std::string> Environment() const;

  TCompositorKind FKind = TCompositorKind::Weston;
  std::string FFolder;      // everything of this compositor's lies below
  std::string FRuntimeDir;  // XDG_RUNTIME_DIR
  std::string FSocket;      // WAYLAND_DISPLAY, an absolute path
  std::string FSwaySocket;  // SWAYSOCK
  pid_t FCompositorPid = -1;
  pid_t FProgramPid = -1;
  std::string FSwayConfig;  // the test's own lines of sway's configuration
  // Sway and KWin refuse to run as root: they run as this user then (nobody), with folders of
  // their own.
  uid_t FUid = 0;
  gid_t FGid = 0;
  std::unique_ptr<TTestXServer> FXServer;  // WestonOnX11's
};
