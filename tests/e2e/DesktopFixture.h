// A desktop for the real program: a private X server with a window manager and the desktop's
// resources, the program started against it, and ways to look at what the screen shows.
#pragma once
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "WindowProperty.h"
#include "XServer.h"

// Polls Condition every 50 ms for up to 10 s.
inline bool WaitUntil(const std::function<bool()>& Condition) {
  for (auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < Deadline;) {
    if (Condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return Condition();
}

// What a task bar's button or a pager does: asks the window manager to add or remove the
// maximised state of W.
inline void AskWindowManagerToMaximize(Display* D, Window W, bool Maximize) {
  XEvent E{};
  E.xclient.type = ClientMessage;
  E.xclient.window = W;
  E.xclient.message_type = XInternAtom(D, "_NET_WM_STATE", False);
  E.xclient.format = 32;
  E.xclient.data.l[0] = Maximize ? 1 : 0;
  E.xclient.data.l[1] = long(XInternAtom(D, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  E.xclient.data.l[2] = long(XInternAtom(D, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  E.xclient.data.l[3] = 2;  // from a pager
  XSendEvent(D, DefaultRootWindow(D), False, SubstructureRedirectMask | SubstructureNotifyMask, &E);
  XFlush(D);
}

class TDesktopFixture : public ::testing::Test {
 protected:
  // Starts the server (ServerArgs after the usual ones), the window manager, sets the desktop's
  // resources, then the program.
  void Start(TWindowManager Manager, const std::vector<std::string>& ServerArgs, const std::string& Resources) {
    XSetErrorHandler(IgnoreXErrors);
    if (!TTestXServer::Installed("Xvfb") || !TTestXServer::Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    std::string Error;
    ASSERT_TRUE(Server.Start(Manager, Error, ServerArgs)) << Error;
    if (!Resources.empty()) {
      Display* D = Server.Peer();
      XChangeProperty(D, DefaultRootWindow(D), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(Resources.data()), int(Resources.size()));
      XSync(D, False);
    }
    ASSERT_GT(Server.StartProgram(), 0);
  }
  void TearDown() override { Stop(); }
  // Ends the program and the server, so that Start can begin afresh.
  void Stop() {
    if (Other) XDestroyWindow(Server.Peer(), Other);
    Other = 0;
    Server.Kill();
  }
  Window WaitForWindow(const std::string& Title) { return Server.WaitForViewable(Title); }
  // Start, the help window's default button, pressed from the keyboard: the tour pins the first
  // ring's popup, which is returned (0 when none came).
  Window StartTheTour() {
    Window Help = WaitForWindow("Instructions for Settings utility");
    if (!Help) return 0;
    if (Xdotool({"windowactivate", "--sync", std::to_string(Help)}) != 0) return 0;
    if (Xdotool({"key", "Return"}) != 0) return 0;
    return WaitForWindow("DC Power");
  }
  std::vector<int> ScreenArea(Window W) { return Server.ScreenArea(W); }
  void AskToClose(Window W) { Server.AskToClose(W); }
  int Xdotool(std::vector<std::string> Args) {
    Args.insert(Args.begin(), "xdotool");
    return Server.Run(Args);
  }
  // Pixels of the rectangle of the root window for which Test holds.
  int CountPixels(int Left, int Top, int Width, int Height, const std::function<bool(unsigned long)>& Test) {
    Display* D = Server.Peer();
    XImage* I = XGetImage(D, DefaultRootWindow(D), Left, Top, unsigned(Width), unsigned(Height), AllPlanes, ZPixmap);
    if (!I) return -1;
    int N = 0;
    for (int Y = 0; Y < Height; ++Y)
      for (int X = 0; X < Width; ++X) N += Test(XGetPixel(I, X, Y) & 0xFFFFFF);
    XDestroyImage(I);
    return N;
  }
  // Near-white pixels (every channel at least 0xE8) in the rectangle of the root window: the
  // white core is white where the ring's profile peaks and fades to colour on either side.
  int WhitePixels(int Left, int Top, int Width, int Height) {
    Display* D = Server.Peer();
    XImage* I = XGetImage(D, DefaultRootWindow(D), Left, Top, unsigned(Width), unsigned(Height), AllPlanes, ZPixmap);
    if (!I) return -1;
    int N = 0;
    for (int Y = 0; Y < Height; ++Y)
      for (int X = 0; X < Width; ++X) {
        const unsigned long P = XGetPixel(I, X, Y);
        N += (P & 0xFF) >= 0xE8 && ((P >> 8) & 0xFF) >= 0xE8 && ((P >> 16) & 0xFF) >= 0xE8;
      }
    XDestroyImage(I);
    return N;
  }

  TTestXServer Server;
  Window Other = 0;
};
