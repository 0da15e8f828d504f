// The fixture of the X11 back end's end-to-end tests: a private X server per test (alone, or
// with openbox when the parameter is true), the back end opened on it, and an observer's
// connection with helpers to read properties, geometry and pixels.
#pragma once
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WindowProperty.h"
#include "XServer.h"
#include "toolkit/display/x11/X11Display.h"
#include "toolkit/graphics/Bitmap.h"

// The class the tests' windows carry: the program's own, as the program passes it.
inline const TX11WindowClass TestWindowClass{"qx4410-setup", "Qx4410-setup"};

namespace X11Test {

// The model's metrics of a sizeable frame at 96 dpi: what lies between Bounds and the surface.
inline constexpr int FrameWidth = 4;
inline constexpr int CaptionHeight = 19;

// A surface whose pixels differ from their neighbours: a shifted or scaled copy shows.
inline void Pattern(TBitmap& B, uint32_t Salt = 0) {
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X)
      B.Pixels()[size_t(Y) * B.Width() + X] = ((uint32_t(X * 7 + Salt) & 0xFF) << 16) |
                                              ((uint32_t(Y * 5 + Salt) & 0xFF) << 8) | (uint32_t(X ^ Y) & 0xFF);
}

inline std::string Describe(const TInputEvent& E) {
  std::string S = std::string(InputKindName(E.Kind)) + "[" + std::to_string(E.Window) + "]";
  switch (E.Kind) {
    case ikMouseMove:
    case ikButtonDown:
    case ikButtonUp:
    case ikWheel:
      S += "(" + std::to_string(E.ScreenPos.X) + "," + std::to_string(E.ScreenPos.Y) + " b" + std::to_string(E.Button) +
           " d" + std::to_string(E.Delta) + ")";
      break;
    case ikKeyDown:
    case ikKeyUp: S += "(key " + std::to_string(E.Key) + " shift " + std::to_string(E.Shift) + ")"; break;
    case ikResize:
      S += "(" + std::to_string(E.Bounds.Left) + "," + std::to_string(E.Bounds.Top) + " " +
           std::to_string(E.Bounds.Width()) + "x" + std::to_string(E.Bounds.Height()) + ")";
      break;
    default: break;
  }
  return S;
}

class TX11Fixture : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::string Error;
    if (!TTestXServer::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    if (GetParam() && !TTestXServer::Installed("openbox")) GTEST_SKIP() << "openbox is not installed";
    Server.SetServerLauncher(ServerLauncher());
    ASSERT_TRUE(Server.Start(GetParam(), Error, ServerArgs())) << Error;
    Peer = Server.Peer();
    OpenDisplay();
  }

  // Extra arguments for Xvfb.
  virtual std::vector<std::string> ServerArgs() const { return {}; }
  // What Xvfb is started through (see TTestXServer::SetServerLauncher).
  virtual std::vector<std::string> ServerLauncher() const { return {}; }

  void OpenDisplay() {
    std::string Error;
    Display = OpenX11Display(Server.Name().c_str(), TestWindowClass, Error);
    ASSERT_TRUE(Display) << Error;
    X = dynamic_cast<TX11Display*>(Display.get());
    ASSERT_TRUE(X);
  }

  void TearDown() override {
    Display.reset();
    Server.Kill();
  }

  bool WM() const { return GetParam(); }

  // A form as the model describes it: outer bounds at Outer, the surface inside frame and
  // caption. The fixture plays the model's part for it: Present sends from Surface, and exposed
  // parts the back end asks for are presented again while pumping.
  TNativeWindow Form(HWND Handle, const std::string& Caption, TBitmap& Surface, TPoint Outer) {
    Surfaces[Handle] = &Surface;
    TNativeWindow W;
    W.Handle = Handle;
    W.Caption = Caption;
    W.Bounds = Bounds(Outer.X, Outer.Y, Surface.Width() + 2 * FrameWidth, Surface.Height() + 2 * FrameWidth + CaptionHeight);
    W.SurfaceOrigin = {Outer.X + FrameWidth, Outer.Y + FrameWidth + CaptionHeight};
    W.ClientOnSurface = Bounds(0, 0, Surface.Width(), Surface.Height());
    return W;
  }

  void Present(HWND Handle, const TRect& Damage) { Display->Present(Handle, Damage, *Surfaces.at(Handle), {0, 0}); }

  // Takes input until Done says so; false after a generous bound (the thing never happened).
  bool Pump(const std::function<bool()>& Done) {
    int64_t GiveUp = Display->Now() + 10000;
    for (;;) {
      TInputEvent E;
      while (Display->PollInput(E)) {
        Events.push_back(E);
        // Exposed model pixels are painted again as their device pixels, as a form paints them.
        if (E.Kind == ikExpose && !E.Bounds.IsEmpty() && Surfaces.count(E.Window))
          Present(E.Window, X->DeviceScale().Rect(E.Bounds));
      }
      if (Done()) return true;
      if (Display->Now() > GiveUp) return false;
      Display->Wait(Display->Now() + 20);
    }
  }

  const TInputEvent* Find(const std::function<bool(const TInputEvent&)>& Match) const {
    for (const TInputEvent& E : Events)
      if (Match(E)) return &E;
    return nullptr;
  }

  bool Seen(TInputKind Kind, HWND Window = 0) const {
    return Find([&](const TInputEvent& E) { return E.Kind == Kind && (!Window || E.Window == Window); });
  }

  std::string Trace() const {
    std::string S;
    for (const TInputEvent& E : Events) S += Describe(E) + " ";
    return S;
  }

  int MapState(Window W) {
    XWindowAttributes A;
    if (!XGetWindowAttributes(Peer, W, &A)) return -1;
    return A.map_state;
  }

  // Shows Form, presents all of it and waits until it is on screen (under a window manager:
  // framed, with the frame's extents published).
  Window Show(const TNativeWindow& W, bool Activate = true) {
    Events.clear();
    Display->WindowUpdated(W);
    if (Activate) Display->WindowActivated(W.Handle);
    Present(W.Handle, {0, 0, W.ClientOnSurface.Right, W.ClientOnSurface.Bottom});
    Window Id = Window(X->NativeWindow(W.Handle));
    EXPECT_TRUE(Pump([&] {
      return MapState(Id) == IsViewable && Seen(ikExpose, W.Handle) && (!WM() || Extents(Id).size() == 4);
    })) << "the window never appeared; input: " << Trace();
    X->Sync();
    return Id;
  }

  // Waits until the server gave the focus to W.
  bool Focused(Window W) {
    return Pump([&] {
      Window F;
      int Revert;
      XGetInputFocus(Peer, &F, &Revert);
      return F == W;
    });
  }

  std::vector<long> Longs(Window W, const char* Property, Atom Type) { return LongsProperty(Peer, W, Property, Type); }
  std::string Bytes(Window W, Atom Property, Atom Type) { return BytesProperty(Peer, W, Property, Type); }

  bool HasAtom(Window W, const char* Property, const char* Value) {
    std::vector<long> L = Longs(W, Property, XA_ATOM);
    return std::find(L.begin(), L.end(), long(A(Value))) != L.end();
  }

  std::vector<long> Extents(Window W) { return Server.FrameExtents(W); }

  Atom A(const char* Name) { return XInternAtom(Peer, Name, False); }

  // Where the window's top-left is on the root.
  TPoint RootPos(Window W) {
    int RX = 0, RY = 0;
    Window Child;
    XTranslateCoordinates(Peer, W, DefaultRootWindow(Peer), 0, 0, &RX, &RY, &Child);
    return {RX, RY};
  }

  // The outer top-left of the frame around W (W itself without a window manager).
  TPoint FramePos(Window W) {
    TPoint P = RootPos(W);
    std::vector<long> E = Extents(W);
    if (E.size() == 4) P = {P.X - int(E[0]), P.Y - int(E[2])};
    return P;
  }

  TPoint Size(Window W) {
    XWindowAttributes Attr;
    XGetWindowAttributes(Peer, W, &Attr);
    return {Attr.width, Attr.height};
  }

  // The screen's pixels (0x00RRGGBB) in Area, root coordinates.
  std::vector<uint32_t> Screen(const TRect& Area) {
    std::vector<uint32_t> R;
    XImage* I = XGetImage(Peer, DefaultRootWindow(Peer), Area.Left, Area.Top, unsigned(Area.Width()),
                          unsigned(Area.Height()), AllPlanes, ZPixmap);
    if (!I) return R;
    for (int Y = 0; Y < Area.Height(); ++Y)
      for (int X_ = 0; X_ < Area.Width(); ++X_) R.push_back(uint32_t(XGetPixel(I, X_, Y)) & 0xFFFFFF);
    XDestroyImage(I);
    return R;
  }

  static std::vector<uint32_t> Pixels(const TBitmap& B, const TRect& Area) {
    std::vector<uint32_t> R;
    for (int Y = Area.Top; Y < Area.Bottom; ++Y)
      for (int X_ = Area.Left; X_ < Area.Right; ++X_) R.push_back(B.Pixels()[size_t(Y) * B.Width() + X_] & 0xFFFFFF);
    return R;
  }

  // The screen shows Area (surface coordinates) of Surface in window Id.
  bool ShowsSurface(Window Id, const TBitmap& Surface, const TRect& Area) {
    TPoint P = RootPos(Id);
    return Screen(Area.Offset(P.X, P.Y)) == Pixels(Surface, Area);
  }

  // Stacking position of W's top-level window (its frame under a window manager) among the
  // root's children, bottom first.
  int StackIndex(Window W) {
    Window Root = DefaultRootWindow(Peer), Top = W;
    for (;;) {
      Window R, Parent, *Children = nullptr;
      unsigned Count = 0;
      if (!XQueryTree(Peer, Top, &R, &Parent, &Children, &Count)) return -1;
      if (Children) XFree(Children);
      if (Parent == Root) break;
      Top = Parent;
    }
    Window R, Parent, *Children = nullptr;
    unsigned Count = 0;
    XQueryTree(Peer, Root, &R, &Parent, &Children, &Count);
    int Index = -1;
    for (unsigned I = 0; I < Count; ++I)
      if (Children[I] == Top) Index = int(I);
    if (Children) XFree(Children);
    return Index;
  }

  bool Xdotool(const std::vector<std::string>& Args) {
    std::vector<std::string> Command = {"xdotool"};
    Command.insert(Command.end(), Args.begin(), Args.end());
    return Server.Run(Command) == 0;
  }

  // Where the model expects the pointer at root position P over window Id of form W.
  TPoint ModelPoint(const TNativeWindow& W, Window Id, TPoint P) {
    TPoint Origin = RootPos(Id);
    return {W.SurfaceOrigin.X + P.X - Origin.X, W.SurfaceOrigin.Y + P.Y - Origin.Y};
  }

  TTestXServer Server;
  ::Display* Peer = nullptr;
  std::unique_ptr<TDisplay> Display;
  std::map<HWND, TBitmap*> Surfaces;  // what each form's window shows, as the model would paint it
  TX11Display* X = nullptr;
  std::vector<TInputEvent> Events;
};

inline std::string ServerKind(const ::testing::TestParamInfo<bool>& Info) {
  return Info.param ? "Openbox" : "NoWindowManager";
}

}  // namespace X11Test
