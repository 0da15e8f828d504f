// The X11 back end against a real X server (Xvfb), once alone and once under a window manager
// (openbox): windows appear as the model describes them and show what was presented.
#include "X11Fixture.h"

#include <X11/extensions/XShm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using namespace X11Test;

class X11DisplayTest : public TX11Fixture {};

TEST(X11Display, OpeningADisplayThatDoesNotExistFailsWithAMessage) {
  // A display number nobody serves: no socket for it.
  int N = 900;
  while (access(("/tmp/.X11-unix/X" + std::to_string(N)).c_str(), F_OK) == 0) ++N;
  std::string Name = ":" + std::to_string(N), Error;
  EXPECT_EQ(OpenX11Display(Name.c_str(), TestWindowClass, Error), nullptr);
  EXPECT_EQ(Error, "cannot open display " + Name);
}

TEST(X11Display, WithoutDisplayVariableTheMessageSaysSo) {
  const char* Old = std::getenv("DISPLAY");
  std::string Saved = Old ? Old : "";
  unsetenv("DISPLAY");
  std::string Error;
  EXPECT_EQ(OpenX11Display(TestWindowClass, Error), nullptr);
  EXPECT_EQ(Error, "cannot open display: DISPLAY is not set");
  if (Old) setenv("DISPLAY", Saved.c_str(), 1);
}

TEST_P(X11DisplayTest, ScreenAndWorkAreaAreTheRootInModelPixels) {
  EXPECT_EQ(Display->ScreenRect(), Rect(0, 0, 1024, 768));
  // Openbox without panels gives the whole screen as work area.
  EXPECT_EQ(Display->WorkArea(), Rect(0, 0, 1024, 768));
  EXPECT_EQ(X->Scale(), 1);
  ASSERT_TRUE(Xdotool({"mousemove", "--sync", "321", "123"}));
  EXPECT_EQ(Display->CursorPos(), (TPoint{321, 123}));
}

TEST_P(X11DisplayTest, WindowAppearsWhereTheModelPutsItWithItsProperties) {
  TBitmap Surface(300, 200);
  Pattern(Surface);
  TNativeWindow W = Form(1, "Setup – QX-4410 Grüße", Surface, {100, 80});
  W.MinClientWidth = 120;
  W.MinClientHeight = 90;
  Window Id = Show(W);
  EXPECT_EQ(Size(Id), (TPoint{300, 200}));
  if (WM()) {
    // The real frame's outer corner is where the model has its own.
    EXPECT_EQ(FramePos(Id), (TPoint{100, 80}));
  } else {
    EXPECT_EQ(RootPos(Id), W.SurfaceOrigin);
  }
  EXPECT_EQ(Bytes(Id, A("_NET_WM_NAME"), A("UTF8_STRING")), W.Caption);
  EXPECT_EQ(Bytes(Id, XA_WM_NAME, XA_STRING), "Setup ? QX-4410 Gr\xFC\xDF" "e");
  EXPECT_EQ(Bytes(Id, XA_WM_CLASS, XA_STRING), std::string("qx4410-setup\0Qx4410-setup\0", 26));
  EXPECT_EQ(Longs(Id, "_NET_WM_PID", XA_CARDINAL), std::vector<long>{long(getpid())});
  char Host[256] = {};
  gethostname(Host, sizeof Host - 1);
  EXPECT_EQ(Bytes(Id, XA_WM_CLIENT_MACHINE, XA_STRING), Host);
  EXPECT_TRUE(HasAtom(Id, "WM_PROTOCOLS", "WM_DELETE_WINDOW"));
  XSizeHints Hints;
  long Supplied;
  ASSERT_TRUE(XGetWMNormalHints(Peer, Id, &Hints, &Supplied));
  EXPECT_TRUE(Hints.flags & USPosition);
  EXPECT_TRUE(Hints.flags & PMinSize);
  EXPECT_FALSE(Hints.flags & PMaxSize);
  EXPECT_EQ((TPoint{Hints.min_width, Hints.min_height}), (TPoint{120, 90}));
  // It went where it was asked to: nothing to report.
  EXPECT_FALSE(Seen(ikResize)) << Trace();
  EXPECT_FALSE(Seen(ikActivate)) << Trace();
}

TEST_P(X11DisplayTest, EachKindOfFormGetsItsWindowTypeAndState) {
  TBitmap MainSurface(300, 200), PopupSurface(160, 120), DialogSurface(200, 100), FixedSurface(120, 80);
  TNativeWindow Main = Form(1, "Main", MainSurface, {50, 50});
  TNativeWindow Popup = Form(2, "Popup", PopupSurface, {400, 60});
  Popup.ToolWindow = true;
  Popup.StayOnTop = true;
  Popup.TransientFor = 1;
  TNativeWindow Dialog = Form(3, "Dialog", DialogSurface, {400, 300});
  Dialog.Dialog = true;
  Dialog.Modal = true;
  Dialog.Sizeable = false;
  Dialog.TransientFor = 1;
  TNativeWindow Fixed = Form(4, "Fixed", FixedSurface, {700, 300});
  Fixed.Sizeable = false;
  // A menu bar of 19 above the client: the smallest surface is that much taller. A plain
  // secondary form is no transient of the main form, whatever the model says of its owner.
  TNativeWindow WithMenu = Form(5, "Menu", MainSurface, {50, 400});
  WithMenu.TransientFor = 1;
  WithMenu.ClientOnSurface = Bounds(0, 19, 300, 181);
  WithMenu.MinClientWidth = 100;
  WithMenu.MinClientHeight = 50;

  struct TCase {
    const TNativeWindow* Form;
    const char* Type;
    std::vector<const char*> States;
    bool Transient;
    TPoint MinSize, MaxSize;  // MaxSize 0: none
  } Cases[] = {
      {&Main, "_NET_WM_WINDOW_TYPE_NORMAL", {}, false, {1, 1}, {0, 0}},
      {&Popup, "_NET_WM_WINDOW_TYPE_UTILITY", {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"}, true, {1, 1}, {0, 0}},
      {&Dialog, "_NET_WM_WINDOW_TYPE_DIALOG", {"_NET_WM_STATE_MODAL"}, true, {200, 100}, {200, 100}},
      {&Fixed, "_NET_WM_WINDOW_TYPE_NORMAL", {}, false, {120, 80}, {120, 80}},
      {&WithMenu, "_NET_WM_WINDOW_TYPE_NORMAL", {}, false, {100, 69}, {0, 0}},
  };
  Pattern(MainSurface);
  Pattern(PopupSurface, 60);
  Pattern(DialogSurface, 120);
  Pattern(FixedSurface, 180);
  Window MainId = Show(Main);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Form->Caption);
    Window Id = C.Form == &Main ? MainId : Show(*C.Form, false);
    std::vector<long> Types = Longs(Id, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    ASSERT_FALSE(Types.empty());
    if (C.Form == &Popup && WM()) {
      // Openbox reads a tool window as a toolbar, the one type it offers no minimise for; a
      // manager that knows no toolbar finds the utility type next.
      EXPECT_EQ(Types[0], long(A("_NET_WM_WINDOW_TYPE_TOOLBAR")));
      ASSERT_GE(Types.size(), 2u);
      EXPECT_EQ(Types[1], long(A(C.Type)));
    } else {
      EXPECT_EQ(Types[0], long(A(C.Type)));
    }
    for (const char* S : C.States) EXPECT_TRUE(HasAtom(Id, "_NET_WM_STATE", S)) << S;
    if (C.States.empty()) {
      EXPECT_FALSE(HasAtom(Id, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));
      EXPECT_FALSE(HasAtom(Id, "_NET_WM_STATE", "_NET_WM_STATE_MODAL"));
    }
    Window Owner = 0;
    EXPECT_EQ(XGetTransientForHint(Peer, Id, &Owner) && Owner == MainId, C.Transient);
    XSizeHints H;
    long Supplied;
    ASSERT_TRUE(XGetWMNormalHints(Peer, Id, &H, &Supplied));
    EXPECT_EQ((TPoint{H.min_width, H.min_height}), C.MinSize);
    if (C.MaxSize.X) {
      EXPECT_TRUE(H.flags & PMaxSize);
      EXPECT_EQ((TPoint{H.max_width, H.max_height}), C.MaxSize);
    } else {
      EXPECT_FALSE(H.flags & PMaxSize);
    }
  }
  // For a look at the screen: SETUP_SCREENSHOT_DIR=dir.
  if (const char* Dir = std::getenv("SETUP_SCREENSHOT_DIR")) {
    std::string Path = std::string(Dir) + "/x11-" + (WM() ? "openbox" : "bare") + ".png";
    Server.Run({"sh", "-c", "xwd -root | convert xwd:- png:" + Path});
  }
}

TEST_P(X11DisplayTest, PresentShowsTheSurfaceAndOnlyTheDamagedPart) {
  TBitmap Surface(300, 200);
  Pattern(Surface);
  TNativeWindow W = Form(1, "Pixels", Surface, {100, 80});
  Window Id = Show(W);
  EXPECT_TRUE(ShowsSurface(Id, Surface, {0, 0, 300, 200}));

  // Paint all over the surface, but tell only of one small rectangle.
  TBitmap Before(300, 200);
  Pattern(Before);
  Pattern(Surface, 77);
  const TRect Damage = Bounds(40, 30, 25, 12);
  Present(1, Damage);
  X->Sync();
  EXPECT_TRUE(ShowsSurface(Id, Surface, Damage));
  TPoint P = RootPos(Id);
  std::vector<uint32_t> Shown = Screen(Bounds(P.X, P.Y, 300, 200));
  int Changed = 0;
  for (int Y = 0; Y < 200; ++Y)
    for (int X_ = 0; X_ < 300; ++X_) {
      uint32_t Old = Before.Pixels()[Y * 300 + X_] & 0xFFFFFF;
      if (Shown[size_t(Y) * 300 + X_] != Old) {
        ++Changed;
        EXPECT_TRUE(Damage.Contains({X_, Y})) << X_ << "," << Y << " changed outside the damage";
      }
    }
  EXPECT_GT(Changed, 0);

}

TEST_P(X11DisplayTest, UncoveredPartsAreAskedForAgainAndShownOncePresented) {
  TBitmap Surface(300, 200);
  Pattern(Surface);
  TNativeWindow W = Form(1, "Expose", Surface, {100, 80});
  Window Id = Show(W);
  // A window of another client over ours, outside any window manager's care, then gone.
  XSetWindowAttributes Attr;
  Attr.override_redirect = True;
  Attr.background_pixel = 0x00FF00;
  TPoint P = RootPos(Id);
  Window Cover = XCreateWindow(Peer, DefaultRootWindow(Peer), P.X + 20, P.Y + 20, 100, 60, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &Attr);
  XMapRaised(Peer, Cover);
  XSync(Peer, False);
  EXPECT_EQ(Screen(Bounds(P.X + 30, P.Y + 30, 1, 1)), std::vector<uint32_t>{0x00FF00});
  Events.clear();
  XDestroyWindow(Peer, Cover);
  XSync(Peer, False);
  ASSERT_TRUE(Pump([&] { return Seen(ikExpose, 1); })) << Trace();
  // The server keeps the window's picture, not we: the exposure asks for the uncovered part
  // (and no more than the window), which the fixture presents as the model would.
  TRect Asked;
  for (const TInputEvent& E : Events)
    if (E.Kind == ikExpose && E.Window == 1) Asked = Asked.Union(E.Bounds);
  EXPECT_EQ(Asked.Union(Bounds(20, 20, 100, 60)), Asked) << "the uncovered part is asked for";
  EXPECT_EQ(Asked.Intersect({0, 0, 300, 200}), Asked);
  X->Sync();
  EXPECT_TRUE(ShowsSurface(Id, Surface, {0, 0, 300, 200}));
}

TEST_P(X11DisplayTest, MaximizedWindowCoversTheWorkArea) {
  TRect Work = Display->WorkArea();
  TBitmap Surface(Work.Width() - 2 * FrameWidth, Work.Height() - 2 * FrameWidth - CaptionHeight);
  Pattern(Surface);
  TNativeWindow W = Form(1, "Maximised", Surface, {Work.Left, Work.Top});
  W.Maximized = true;
  Window Id = Show(W);
  EXPECT_TRUE(HasAtom(Id, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT"));
  EXPECT_TRUE(HasAtom(Id, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_HORZ"));
  if (WM()) {
    // The window manager sized it: frame and content fill the work area exactly, and the
    // model learns the content's real area.
    ASSERT_TRUE(Pump([&] {
      std::vector<long> E = Extents(Id);
      TPoint P = RootPos(Id), S = Size(Id);
      return E.size() == 4 && Rect(P.X - int(E[0]), P.Y - int(E[2]), P.X + S.X + int(E[1]), P.Y + S.Y + int(E[3])) == Work;
    }));
    ASSERT_TRUE(Pump([&] { return Seen(ikResize, 1); })) << Trace();
    TPoint S = Size(Id);
    const TInputEvent* R = Find([](const TInputEvent& E) { return E.Kind == ikResize; });
    EXPECT_EQ(R->Bounds, Bounds(W.SurfaceOrigin.X, W.SurfaceOrigin.Y, S.X, S.Y)) << Trace();
  } else {
    // Nobody maximises: the model's own geometry, which is the work area, is applied.
    EXPECT_EQ(RootPos(Id), W.SurfaceOrigin);
    EXPECT_EQ(Size(Id), (TPoint{Surface.Width(), Surface.Height()}));
    EXPECT_FALSE(Seen(ikResize)) << Trace();
  }
}

TEST_P(X11DisplayTest, HiddenWindowIsUnmappedAndComesBackWhenShown) {
  TBitmap Surface(200, 100);
  Pattern(Surface);
  TNativeWindow W = Form(1, "Hide", Surface, {100, 80});
  // Nothing presented reaches a window before it is mapped: the model is told to wait.
  Display->WindowUpdated(W);
  EXPECT_FALSE(Display->CanPresent(1));
  Window Id = Show(W);
  EXPECT_TRUE(Display->CanPresent(1));
  Display->WindowHidden(1);
  EXPECT_FALSE(Display->CanPresent(1));
  ASSERT_TRUE(Pump([&] { return MapState(Id) == IsUnmapped; }));
  EXPECT_EQ(X->NativeWindow(1), Id) << "hidden, not destroyed";
  // Shown again, it is exposed whole: the fixture, as the model, presents the new pixels then.
  Pattern(Surface, 9);
  EXPECT_EQ(Show(W), Id);
  EXPECT_TRUE(ShowsSurface(Id, Surface, {0, 0, 200, 100}));
  Display->WindowDestroyed(1);
  X->Sync();
  EXPECT_EQ(X->NativeWindow(1), 0u);
  EXPECT_EQ(MapState(Id), -1) << "destroyed";
}

TEST_P(X11DisplayTest, ChangesOfAKnownFormReachItsWindow) {
  TBitmap Surface(200, 100);
  Pattern(Surface);
  TNativeWindow W = Form(1, "Before", Surface, {100, 80});
  // Fixed size: its size hints have to change before the window may.
  W.Sizeable = false;
  Window Id = Show(W);
  auto Placed = [&] { return WM() ? FramePos(Id) == TPoint{W.Bounds.Left, W.Bounds.Top} : RootPos(Id) == W.SurfaceOrigin; };

  // New caption, stay on top and a bigger surface, in place.
  W.Caption = "After";
  W.StayOnTop = true;
  Surface.SetSize(260, 120);
  Pattern(Surface, 5);
  W.ClientOnSurface = Bounds(0, 0, 260, 120);
  W.Bounds = Form(1, "", Surface, {100, 80}).Bounds;
  Display->WindowUpdated(W);
  Present(1, {0, 0, 260, 120});
  ASSERT_TRUE(Pump([&] {
    return Bytes(Id, A("_NET_WM_NAME"), A("UTF8_STRING")) == "After" && Size(Id) == TPoint{260, 120} && Placed() &&
           HasAtom(Id, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE");
  })) << Trace();
  // The part the window grew by is shown once the server exposes it.
  EXPECT_TRUE(Pump([&] { return ShowsSurface(Id, Surface, {0, 0, 260, 120}); }));

  // Moved elsewhere.
  TNativeWindow Moved = Form(1, "After", Surface, {300, 250});
  W.Bounds = Moved.Bounds;
  W.SurfaceOrigin = Moved.SurfaceOrigin;
  Display->WindowUpdated(W);
  ASSERT_TRUE(Pump(Placed)) << Trace();
  EXPECT_FALSE(Seen(ikResize)) << Trace();
}

TEST_P(X11DisplayTest, StayOnTopWindowsStayAboveARaisedWindow) {
  TBitmap A_(200, 200), B(200, 200);
  TNativeWindow Top = Form(1, "Top", A_, {100, 100});
  Top.StayOnTop = true;
  TNativeWindow Normal = Form(2, "Normal", B, {150, 150});
  Window TopId = Show(Top);
  Window NormalId = Show(Normal);
  Display->WindowRaised(2);
  X->Sync();
  ASSERT_TRUE(Pump([&] { return StackIndex(TopId) > StackIndex(NormalId); }))
      << StackIndex(TopId) << " " << StackIndex(NormalId);
}

TEST_P(X11DisplayTest, HighDensityScreenShowsPresentedDevicePixelsAsTheyAre) {
  Display.reset();
  std::string Resources = "Xft.antialias:\t1\nXft.dpi:\t192\n";
  XChangeProperty(Peer, DefaultRootWindow(Peer), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Resources.data()), int(Resources.size()));
  XSync(Peer, False);
  OpenDisplay();
  ASSERT_EQ(X->Scale(), 2);
  EXPECT_EQ(Display->ScreenRect(), Rect(0, 0, 512, 384));
  EXPECT_EQ(Display->WorkArea(), Rect(0, 0, 512, 384));

  EXPECT_EQ(Display->ScaleFactor(), 2.0) << "forms paint at the screen's factor";
  // The model's window is 150 x 100; what is presented to it is its 300 x 200 device pixels.
  TBitmap Logical(150, 100);
  TNativeWindow W = Form(1, "Scaled", Logical, {50, 40});
  TBitmap Surface(300, 200);
  Pattern(Surface);
  Surfaces[1] = &Surface;
  Window Id = Show(W);
  Present(1, {0, 0, 300, 200});
  X->Sync();
  EXPECT_EQ(Size(Id), (TPoint{300, 200}));
  if (WM()) {
    EXPECT_EQ(FramePos(Id), (TPoint{100, 80}));
  } else {
    EXPECT_EQ(RootPos(Id), (TPoint{2 * W.SurfaceOrigin.X, 2 * W.SurfaceOrigin.Y}));
  }
  // Every presented pixel is one pixel on screen: nothing is enlarged.
  TPoint P = RootPos(Id);
  EXPECT_TRUE(ShowsSurface(Id, Surface, {0, 0, 300, 200}));
  // The pointer comes back in model pixels.
  Events.clear();
  ASSERT_TRUE(Xdotool({"mousemove", "--sync", std::to_string(P.X + 21), std::to_string(P.Y + 11)}));
  TPoint Expected = {W.SurfaceOrigin.X + 10, W.SurfaceOrigin.Y + 5};
  ASSERT_TRUE(Pump([&] {
    return Find([&](const TInputEvent& E) { return E.Kind == ikMouseMove && E.ScreenPos == Expected; });
  })) << Trace();
}

INSTANTIATE_TEST_SUITE_P(, X11DisplayTest, ::testing::Values(false, true), ServerKind);

// A server without shared memory, as a display on another machine would be.
class X11PlainImageTest : public TX11Fixture {
 protected:
  std::vector<std::string> ServerArgs() const override { return {"-extension", "MIT-SHM"}; }
};

TEST_P(X11PlainImageTest, WithoutSharedMemoryPresentSendsThePixels) {
  ASSERT_FALSE(XShmQueryExtension(Peer)) << "the server still offers MIT-SHM";
  TBitmap Surface(300, 200);
  Pattern(Surface);
  TNativeWindow W = Form(1, "Plain", Surface, {100, 80});
  Window Id = Show(W);
  EXPECT_TRUE(ShowsSurface(Id, Surface, {0, 0, 300, 200}));
  Pattern(Surface, 33);
  Present(1, Bounds(10, 20, 30, 40));
  X->Sync();
  EXPECT_TRUE(ShowsSurface(Id, Surface, Bounds(10, 20, 30, 40)));
  // A bigger surface needs a bigger image.
  Surface.SetSize(500, 300);
  Pattern(Surface, 66);
  W.ClientOnSurface = Bounds(0, 0, 500, 300);
  Display->WindowUpdated(W);
  Present(1, {0, 0, 500, 300});
  EXPECT_TRUE(Pump([&] { return Size(Id) == TPoint{500, 300} && ShowsSurface(Id, Surface, {0, 0, 500, 300}); }));
}

INSTANTIATE_TEST_SUITE_P(, X11PlainImageTest, ::testing::Values(false, true), ServerKind);

// How presented pixels travel: through shared memory where the server takes the program's
// segments, through the socket where it has no MIT-SHM or refuses them (a server in an IPC
// namespace of its own cannot see them, as one on another machine cannot). Whichever way, the
// screen shows exactly what was presented.
enum class TPixelPath { SharedMemory, NoExtension, Refused };

template <TPixelPath Path>
class X11PixelPathTest : public TX11Fixture {
 protected:
  void SetUp() override {
    if (Path == TPixelPath::Refused && std::system("unshare -r -i true >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "no IPC namespace of its own for a server here (unshare -r -i)";
    TX11Fixture::SetUp();
  }
  std::vector<std::string> ServerArgs() const override {
    if (Path == TPixelPath::NoExtension) return {"-extension", "MIT-SHM"};
    return {};
  }
  std::vector<std::string> ServerLauncher() const override {
    if (Path == TPixelPath::Refused) return {"unshare", "-r", "-i"};
    return {};
  }

  // The band of Surface's rows Top .. Bottom, as a form paints it into its band buffer.
  static std::unique_ptr<TBitmap> Band(const TBitmap& Surface, int Top, int Bottom) {
    auto B = std::make_unique<TBitmap>(Surface.Width(), Bottom - Top);
    for (int Y = Top; Y < Bottom; ++Y)
      std::copy_n(Surface.Pixels() + size_t(Y) * Surface.Width(), Surface.Width(),
                  B->Pixels() + size_t(Y - Top) * Surface.Width());
    return B;
  }

  void ShowsEverythingPresented() {
    EXPECT_EQ(X->PixelsThroughSharedMemory(), Path == TPixelPath::SharedMemory);
    if (Path == TPixelPath::Refused) {
      EXPECT_TRUE(XShmQueryExtension(Peer)) << "the server offers MIT-SHM, yet refuses";
    }
    // Several megabytes: both segments are filled and reused many times over.
    TBitmap Surface(900, 560);
    Pattern(Surface);
    TNativeWindow W = Form(1, "Paths", Surface, {20, 10});
    Window Id = Show(W);
    EXPECT_TRUE(ShowsSurface(Id, Surface, {0, 0, 900, 560}));
    // Part-rows: pieces narrower than the pixels they come from.
    Pattern(Surface, 33);
    for (const TRect& R : {Bounds(10, 20, 300, 200), Bounds(611, 0, 289, 560), Bounds(0, 555, 900, 5)}) Present(1, R);
    X->Sync();
    for (const TRect& R : {Bounds(10, 20, 300, 200), Bounds(611, 0, 289, 560), Bounds(0, 555, 900, 5)})
      EXPECT_TRUE(ShowsSurface(Id, Surface, R)) << R.Left << "," << R.Top;
    // Bands of eight rows, each from a buffer of its own that starts at the band's top, with a
    // piece of one colour in each (sent as a fill between the pixels).
    Pattern(Surface, 66);
    for (int Y = 0; Y < 560; ++Y)
      std::fill_n(Surface.Pixels() + size_t(Y) * 900 + 400, 100, 0x336699u);
    for (int Top = 0; Top < 560; Top += 8) {
      const std::unique_ptr<TBitmap> B = Band(Surface, Top, Top + 8);
      Display->Present(1, {0, Top, 900, Top + 8}, *B, {0, Top});
    }
    X->Sync();
    EXPECT_TRUE(ShowsSurface(Id, Surface, {0, 0, 900, 560}));
  }
};

using X11SharedMemoryTest = X11PixelPathTest<TPixelPath::SharedMemory>;
using X11WithoutSharedMemoryTest = X11PixelPathTest<TPixelPath::NoExtension>;
using X11RefusedSharedMemoryTest = X11PixelPathTest<TPixelPath::Refused>;

TEST_P(X11SharedMemoryTest, PresentedPixelsShowExactly) { ShowsEverythingPresented(); }
TEST_P(X11WithoutSharedMemoryTest, PresentedPixelsShowExactly) { ShowsEverythingPresented(); }
TEST_P(X11RefusedSharedMemoryTest, PresentedPixelsShowExactly) { ShowsEverythingPresented(); }

INSTANTIATE_TEST_SUITE_P(, X11SharedMemoryTest, ::testing::Values(false), ServerKind);
INSTANTIATE_TEST_SUITE_P(, X11WithoutSharedMemoryTest, ::testing::Values(false), ServerKind);
INSTANTIATE_TEST_SUITE_P(, X11RefusedSharedMemoryTest, ::testing::Values(false), ServerKind);

}  // namespace
