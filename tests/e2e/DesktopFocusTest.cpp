// The real program under each window manager (openbox, xfwm4, metacity), with what the desktop
// does on its own: it moves the keyboard focus (a popup pinned by the tour shows its ring's white
// core while it is the active window, loses it while another program has the keyboard, and gets
// it back when the popup is activated again), it restores and sizes windows, it offers the
// buttons of their frames, and it sizes the maximised window on a dense screen, which must be
// painted to its last row.
#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BoardOnScreen.h"
#include "DesktopFixture.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/PngWriter.h"

namespace {

using namespace std::chrono_literals;

// The same desktop under each window manager the program is tried under.
class DesktopTest : public TDesktopFixture, public ::testing::WithParamInterface<TWindowManager> {
 protected:
  void SetUp() override { Start(GetParam(), {}, ""); }
};

TEST_P(DesktopTest, APinnedRingLosesItsWhiteCoreWhileAnotherProgramHasTheKeyboard) {
  Display* D = Server.Peer();
  Window Main = WaitForWindow("Setup");
  ASSERT_NE(Main, 0u);
  Window Popup = StartTheTour();
  ASSERT_NE(Popup, 0u) << "the tour opened no popup";

  // The DC Power ring, 97 x 68 at 0,392 of the board. The window manager may still be placing
  // the main window: its place is read at every look.
  auto RingWhite = [&] {
    const TBoardOnScreen Board = BoardOnScreen(ScreenArea(Main));
    return WhitePixels(Board.X(0), Board.Y(392), 97, 68);
  };
  int Lit = 0;
  ASSERT_TRUE(WaitUntil([&] { return (Lit = RingWhite()) > 60; })) << "no white core while the popup is active: " << Lit;

  // Another program's window takes the keyboard.
  Other = XCreateSimpleWindow(D, DefaultRootWindow(D), 10, 10, 200, 150, 0, 0, 0xFFFFFF);
  XStoreName(D, Other, "Another program");
  XMapWindow(D, Other);
  XFlush(D);
  ASSERT_NE(WaitForWindow("Another program"), 0u);
  ASSERT_EQ(Xdotool({"windowactivate", "--sync", std::to_string(Other)}), 0);
  int Dimmed = 0;
  EXPECT_TRUE(WaitUntil([&] { return (Dimmed = RingWhite()) < Lit / 4; })) << "the ring kept its white core: " << Dimmed << " of " << Lit;
  EXPECT_NE(Server.FindViewable("DC Power"), 0u) << "the pinned popup went away";

  // The popup is activated again.
  ASSERT_EQ(Xdotool({"windowactivate", "--sync", std::to_string(Popup)}), 0);
  int Again = 0;
  EXPECT_TRUE(WaitUntil([&] { return (Again = RingWhite()) > Lit / 2; })) << "no white core once the popup is active again: " << Again;
}

// The top-level window (a window manager's frame, or the window itself) that holds W.
Window TopLevel(Display* D, Window W) {
  for (;;) {
    Window Root, Parent, *Children = nullptr;
    unsigned N = 0;
    if (!XQueryTree(D, W, &Root, &Parent, &Children, &N)) return W;
    if (Children) XFree(Children);
    if (Parent == Root) return W;
    W = Parent;
  }
}

// Whether A's top-level window is stacked above B's.
bool StackedAbove(Display* D, Window A, Window B) {
  const Window TA = TopLevel(D, A), TB = TopLevel(D, B);
  Window Root, Parent, *Children = nullptr;
  unsigned N = 0;
  if (!XQueryTree(D, DefaultRootWindow(D), &Root, &Parent, &Children, &N)) return false;
  int IA = -1, IB = -1;
  for (unsigned I = 0; I < N; ++I) {
    if (Children[I] == TA) IA = int(I);
    if (Children[I] == TB) IB = int(I);
  }
  if (Children) XFree(Children);
  return IA > IB && IB >= 0;
}

// Under each window manager: the help window comes up centred on the main window, the tour pins
// DC Power in front of the main window, and hovering a ring opens its popup, which leaving the
// ring closes again.
TEST_P(DesktopTest, HelpCentredTourPinsInFrontAndHoverOpensAndCloses) {
  Display* D = Server.Peer();
  Window Main = WaitForWindow("Setup");
  ASSERT_NE(Main, 0u);
  Window Help = WaitForWindow("Instructions for Settings utility");
  ASSERT_NE(Help, 0u);
  std::vector<int> M, H;
  // Centred on the main window's outer size, which may differ from the manager's frame by a
  // few pixels, once the main window is maximised.
  EXPECT_TRUE(WaitUntil([&] {
    M = ScreenArea(Main);
    H = ScreenArea(Help);
    return M == Server.MaximisedArea(Main) && std::abs((H[0] + H[2] / 2) - (M[0] + M[2] / 2)) <= 12 &&
           std::abs((H[1] + H[3] / 2) - (M[1] + M[3] / 2)) <= 24;
  })) << "help window at " << H[0] << "," << H[1] << " " << H[2] << "x" << H[3] << " over the main window at " << M[0]
      << "," << M[1] << " " << M[2] << "x" << M[3];

  Window Popup = StartTheTour();
  ASSERT_NE(Popup, 0u) << "the tour pinned no DC Power popup";
  EXPECT_TRUE(WaitUntil([&] { return StackedAbove(D, Popup, Main); })) << "the pinned popup is behind the main window";

  // The USB Upstream ring, 121 x 73 at 0,200 of the board.
  M = ScreenArea(Main);
  const TBoardOnScreen Board = BoardOnScreen(M);
  const int RingX = Board.X(60), RingY = Board.Y(200 + 36);
  ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(RingX), std::to_string(RingY)}), 0);
  EXPECT_NE(WaitForWindow("USB Upstream"), 0u) << "hovering the ring opened no popup";
  // Away, to the main window's empty bottom-left corner.
  ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(M[0] + 8), std::to_string(M[1] + M[3] - 8)}), 0);
  EXPECT_TRUE(WaitUntil([&] { return Server.FindViewable("USB Upstream") == 0; })) << "leaving the ring left its popup open";
  EXPECT_NE(Server.FindViewable("DC Power"), 0u) << "the pinned popup went too";
}

// Whether W's window manager has W in both maximised states.
bool InMaximisedState(Display* D, Window W) {
  int Found = 0;
  const Atom Vert = XInternAtom(D, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  const Atom Horz = XInternAtom(D, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  for (long Item : LongsProperty(D, W, "_NET_WM_STATE", XA_ATOM, 64))
    Found |= (Atom(Item) == Vert ? 1 : 0) | (Atom(Item) == Horz ? 2 : 0);
  return Found == 3;
}

// Of the _NET_WM_STATE requests that reached the root since the last call, those that add
// (Add) or remove the maximised state of W.
int MaximiseRequests(Display* D, Window W, bool Add) {
  XSync(D, False);
  const Atom State = XInternAtom(D, "_NET_WM_STATE", False);
  const Atom Vert = XInternAtom(D, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  int N = 0;
  for (XEvent E; XCheckTypedEvent(D, ClientMessage, &E);)
    N += E.xclient.window == W && E.xclient.message_type == State && E.xclient.data.l[0] == (Add ? 1 : 0) &&
         Atom(E.xclient.data.l[1]) == Vert;
  return N;
}

TEST_P(DesktopTest, AWindowTheWindowManagerRestoresFitsTheScreenAndIsPaintedWhole) {
  Display* D = Server.Peer();
  Window Main = WaitForWindow("Setup");
  ASSERT_NE(Main, 0u);
  auto Area = [&] { return ScreenArea(Main); };
  // Maximised, the content fills the work area less the frame the manager keeps, which some
  // managers and themes keep around maximised windows too (metacity without its compositor).
  std::vector<int> Maximized, Expected;
  ASSERT_TRUE(WaitUntil([&] {
    return InMaximisedState(D, Main) && (Maximized = Area()) == (Expected = Server.MaximisedArea(Main));
  })) << "not maximised: " << Maximized[0] << "," << Maximized[1] << " " << Maximized[2] << "x" << Maximized[3]
      << ", the work area less the frame is " << Expected[0] << "," << Expected[1] << " " << Expected[2] << "x"
      << Expected[3];

  // Requests to the window manager reach whoever watches the root's children: the test's own
  // restore, and any the program sends about its window.
  XSelectInput(D, DefaultRootWindow(D), SubstructureNotifyMask);
  XSync(D, True);
  AskWindowManagerToMaximize(D, Main, false);
  // Restored, the window takes the work area (the whole screen here): frame and all, it keeps
  // inside it, its bottom included. A manager that keeps its frame on maximised windows gives
  // the restored window the maximised one's place.
  const std::vector<int> Work = Server.WorkArea();
  std::vector<int> Restored;
  std::vector<long> Frame;
  EXPECT_TRUE(WaitUntil([&] {
    Restored = Area();
    Frame = Server.FrameExtents(Main);
    if (Frame.empty()) Frame.assign(4, 0);
    return !InMaximisedState(D, Main) && Restored[0] - Frame[0] >= Work[0] && Restored[1] - Frame[2] >= Work[1] &&
           Restored[0] + Restored[2] + Frame[1] <= Work[0] + Work[2] &&
           Restored[1] + Restored[3] + Frame[3] <= Work[1] + Work[3];
  })) << "restored to " << Restored[0] << "," << Restored[1] << " " << Restored[2] << "x" << Restored[3] << " in a frame of "
      << Frame[0] << "," << Frame[1] << "," << Frame[2] << "," << Frame[3];
  // Painted whole at its new size: no black left at its bottom.
  int Black = -1;
  EXPECT_TRUE(WaitUntil([&] {
    Restored = Area();
    Black = CountPixels(Restored[0], Restored[1] + Restored[3] - 20, Restored[2], 20, [](unsigned long P) { return P == 0; });
    return Black == 0;
  })) << Black << " black pixels at the bottom of the restored window";

  // The program followed the restore without asking for it once more: sent late, such an echo
  // would undo the user's next maximise.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(MaximiseRequests(D, Main, false), 1) << "restore requests for the main window, the test's own included";
  XSelectInput(D, DefaultRootWindow(D), NoEventMask);

  AskWindowManagerToMaximize(D, Main, true);
  EXPECT_TRUE(WaitUntil([&] { return InMaximisedState(D, Main) && Area() == Maximized; })) << "not maximised again";
}

// The atoms of the window's _NET_WM_ALLOWED_ACTIONS: what its window manager offers the user.
std::vector<std::string> AllowedActions(Display* D, Window W) {
  std::vector<std::string> Names;
  for (long Item : LongsProperty(D, W, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM, 64))
    if (char* Name = XGetAtomName(D, Atom(Item))) {
      Names.push_back(Name);
      XFree(Name);
    }
  return Names;
}

// The popups are sizeable tool windows: every window manager offers moving, sizing and closing
// them, never minimising or maximising (openbox would minimise the whole program with a popup).
// The program asks through the Motif hints' functions and decorations, and through the window
// type each manager reads. The main window keeps every button. The close box closes the popup
// alone.
TEST_P(DesktopTest, APopupOffersNeitherMinimiseNorMaximiseAndClosesAlone) {
  Display* D = Server.Peer();
  Window Main = WaitForWindow("Setup");
  ASSERT_NE(Main, 0u);
  Window Popup = StartTheTour();
  ASSERT_NE(Popup, 0u) << "the tour opened no popup";
  auto MotifHints = [&](Window W) {
    std::vector<long> Hints;
    Atom Type, Motif = XInternAtom(D, "_MOTIF_WM_HINTS", False);
    int Format;
    unsigned long N = 0, After = 0;
    unsigned char* Data = nullptr;
    if (XGetWindowProperty(D, W, Motif, 0, 5, False, Motif, &Type, &Format, &N, &After, &Data) == Success && Data) {
      Hints.assign(reinterpret_cast<long*>(Data), reinterpret_cast<long*>(Data) + N);
      XFree(Data);
    }
    return Hints;
  };
  // Flags: 1 functions, 2 decorations. Functions: 2 resize, 4 move, 8 minimise, 16 maximise,
  // 32 close. Decorations: 2 border, 4 resize handle, 8 title, 16 menu, 32 minimise, 64 maximise.
  const std::vector<long> P = MotifHints(Popup);
  ASSERT_EQ(P.size(), 5u);
  EXPECT_EQ(P[0] & 3, 3) << "functions and decorations both given";
  EXPECT_EQ(P[1], 2 | 4 | 32) << "a popup moves, sizes and closes, nothing more";
  EXPECT_EQ(P[2], 2 | 4 | 8 | 16) << "a popup has no minimise or maximise button";
  const std::vector<long> M = MotifHints(Main);
  ASSERT_EQ(M.size(), 5u);
  EXPECT_EQ(M[1], 2 | 4 | 8 | 16 | 32);
  EXPECT_EQ(M[2], 2 | 4 | 8 | 16 | 32 | 64);

  // What the window manager made of it.
  auto Offers = [](const std::vector<std::string>& Actions, const std::string& Action) {
    return std::find(Actions.begin(), Actions.end(), "_NET_WM_ACTION_" + Action) != Actions.end();
  };
  std::vector<std::string> PopupActions, MainActions;
  ASSERT_TRUE(WaitUntil([&] { return Offers(PopupActions = AllowedActions(D, Popup), "CLOSE"); }))
      << "the window manager offers no close box on the popup";
  for (const char* Action : {"MOVE", "RESIZE"}) EXPECT_TRUE(Offers(PopupActions, Action)) << Action;
  for (const char* Action : {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
    EXPECT_FALSE(Offers(PopupActions, Action)) << "the popup offers " << Action;
  MainActions = AllowedActions(D, Main);
  for (const char* Action : {"MINIMIZE", "CLOSE"}) EXPECT_TRUE(Offers(MainActions, Action)) << "the main window lacks " << Action;

  // The close box, as a pager or the frame's button asks for it.
  XEvent E{};
  E.xclient.type = ClientMessage;
  E.xclient.window = Popup;
  E.xclient.message_type = XInternAtom(D, "_NET_CLOSE_WINDOW", False);
  E.xclient.format = 32;
  E.xclient.data.l[1] = 2;  // from a pager
  XSendEvent(D, DefaultRootWindow(D), False, SubstructureRedirectMask | SubstructureNotifyMask, &E);
  XFlush(D);
  EXPECT_TRUE(WaitUntil([&] { return Server.FindViewable("DC Power") == 0; })) << "the popup did not close";
  EXPECT_NE(Server.FindViewable("Setup"), 0u) << "the main window went with the popup";
}

// Dragging the popup's size grip sizes the popup; sized, it is laid out
// again and painted whole.
TEST_P(DesktopTest, ThePopupsSizeGripSizesIt) {
  ASSERT_NE(WaitForWindow("Setup"), 0u);
  Window Popup = StartTheTour();
  ASSERT_NE(Popup, 0u) << "the tour opened no popup";
  auto Area = [&] { return ScreenArea(Popup); };
  const std::vector<int> Before = Area();
  const int GripX = Before[0] + Before[2] - 5, GripY = Before[1] + Before[3] - 5;
  ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(GripX), std::to_string(GripY)}), 0);
  ASSERT_EQ(Xdotool({"mousedown", "1"}), 0);
  std::this_thread::sleep_for(200ms);  // the window manager takes the pointer over
  ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(GripX + 60), std::to_string(GripY + 40)}), 0);
  ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(GripX + 90), std::to_string(GripY + 60)}), 0);
  ASSERT_EQ(Xdotool({"mouseup", "1"}), 0);
  std::vector<int> After;
  EXPECT_TRUE(WaitUntil([&] { return (After = Area())[2] >= Before[2] + 60 && After[3] >= Before[3] + 40; }))
      << "the popup is " << After[2] << " x " << After[3] << ", was " << Before[2] << " x " << Before[3];
  // The status bar along the new bottom edge is painted: a window part never painted shows black.
  int Black = -1;
  EXPECT_TRUE(WaitUntil([&] {
    After = Area();
    Black = CountPixels(After[0], After[1] + After[3] - 8, After[2], 8, [](unsigned long P) { return P == 0; });
    return Black == 0;
  })) << Black << " black pixels along the bottom of the sized popup";
  // Laid out again: the Done button keeps its distance to the bottom right corner (58 x 25, 6
  // from the right, 19 above the status bar), the memo grows with the window (white inside). A
  // button left where it was, or never painted at its new place, shows the board or black.
  const int W = After[2], H = After[3];
  auto Face = [](unsigned long P) { return P == 0xD4D0C8; };
  auto White = [](unsigned long P) { return P == 0xFFFFFF; };
  int DoneFace = 0, MemoWhite = 0;
  EXPECT_TRUE(WaitUntil([&] {
    DoneFace = CountPixels(After[0] + W - 64 + 4, After[1] + H - 44 + 4, 50, 17, Face);
    MemoWhite = CountPixels(After[0] + 6 + 4, After[1] + H - 44 - 6 - 20, W - 12 - 8 - 16, 16, White);
    return DoneFace > 50 * 17 / 2 && MemoWhite > (W - 28) * 16 / 2;
  })) << "Done button face " << DoneFace << " of " << 50 * 17 << ", memo white " << MemoWhite << " of " << (W - 28) * 16;
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DesktopTest,
                         ::testing::Values(TWindowManager::Openbox, TWindowManager::Xfwm4, TWindowManager::Metacity),
                         [](const auto& Info) { return TestName(Info.param); });

// A 640 x 480 screen: the board is higher than the maximised window, which scrolls. The wheel
// brings the bottom of the board into view, and the Port Fault LEDs ring there opens its popup.
class SmallScreenTest : public TDesktopFixture {
 protected:
  void SetUp() override { Start(TWindowManager::Openbox, {"-screen", "0", "640x480x24"}, ""); }
};

TEST_F(SmallScreenTest, ScrollingReachesTheBottomRingsAndTheyOpenTheirPopups) {
  Window Main = WaitForWindow("Setup");
  ASSERT_NE(Main, 0u);
  ASSERT_NE(WaitForWindow("Instructions for Settings utility"), 0u);
  // The help window covers the board's middle: Escape closes it (its Start button is default).
  ASSERT_EQ(Xdotool({"key", "Escape"}), 0);
  std::vector<int> M;
  ASSERT_TRUE(WaitUntil([&] { return (M = ScreenArea(Main)) == Server.MaximisedArea(Main); })) << "not maximised";
  // The Port Fault LEDs ring, 77 x 26 at 276,508 of the 600 x 540 board. Across, the board is
  // where it always is; scrolled to the end, the board's bottom meets the bottom of the view,
  // which is the window's bottom (the menu bar lies above it).
  const int RingX = BoardOnScreen(M).X(276 + 38), RingYFromBottom = 540 - 508 - 13;
  const int MiddleX = M[0] + M[2] / 2, MiddleY = M[1] + M[3] / 2;
  ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(MiddleX), std::to_string(MiddleY)}), 0);
  // The server hands the program the wheel's turns before the move onto the ring, so the move
  // finds the view scrolled.
  for (int Turn = 0; Turn < 12; ++Turn) ASSERT_EQ(Xdotool({"click", "5"}), 0);
  M = ScreenArea(Main);
  const int RingY = M[1] + M[3] - RingYFromBottom;
  ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(RingX), std::to_string(RingY)}), 0);
  EXPECT_NE(WaitForWindow("Port Fault LEDs"), 0u) << "hovering the scrolled-in ring opened no popup";
}

// Dense screens: the window manager sizes the maximised window in screen pixels, which need not
// be what the program asked for, nor a multiple of the scale; every row must still be painted.
struct TDenseScreen {
  int Dpi;
  const char* Size;
};

class DenseScreenTest : public TDesktopFixture, public ::testing::WithParamInterface<TDenseScreen> {
 protected:
  void SetUp() override {
    Start(TWindowManager::Openbox, {"-screen", "0", std::string(GetParam().Size) + "x24"}, "Xft.dpi:\t" + std::to_string(GetParam().Dpi) + "\n");
  }
};

TEST_P(DenseScreenTest, TheMaximisedWindowIsPaintedToItsLastRow) {
  Display* D = Server.Peer();
  Window Main = WaitForWindow("Setup");
  ASSERT_NE(Main, 0u);
  // The help window comes up over the board; the bottom of the main window shows its white face.
  ASSERT_NE(WaitForWindow("Instructions for Settings utility"), 0u);
  XWindowAttributes A;
  int SX = 0, SY = 0, Black = -1;
  Window Child;
  const int Rows = 48;
  EXPECT_TRUE(WaitUntil([&] {
    if (!XGetWindowAttributes(D, Main, &A)) return false;
    XTranslateCoordinates(D, Main, DefaultRootWindow(D), 0, 0, &SX, &SY, &Child);
    Black = CountPixels(SX, SY + A.height - Rows, A.width, Rows, [](unsigned long P) { return P == 0; });
    return Black == 0;
  })) << Black << " black pixels in the bottom " << Rows << " rows of the " << A.width << " x " << A.height << " window";
  EXPECT_EQ(ScreenArea(Main), Server.MaximisedArea(Main)) << "the window is not maximised on the dense screen";
}

INSTANTIATE_TEST_SUITE_P(Scales, DenseScreenTest,
                         ::testing::Values(TDenseScreen{192, "3840x2160"}, TDenseScreen{288, "3840x2160"},
                                           TDenseScreen{192, "2560x1440"}),
                         [](const ::testing::TestParamInfo<TDenseScreen>& Info) {
                           return "dpi" + std::to_string(Info.param.Dpi) + "_" + Info.param.Size;
                         });

// The main window with a popup, as the user sees it at scale 1 and at scale 2: saved for the
// documentation when SETUP_WRITE_DOCS_DIR is set, and checked for what a dense screen must not
// show (black areas where the picture at scale 1 has none).
// The parameter is the factor in per cent.
class ScaledScreenshotTest : public TDesktopFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    const int Percent = GetParam();
    Start(TWindowManager::Openbox,
          {"-screen", "0", std::to_string(1280 * Percent / 100) + "x" + std::to_string(720 * Percent / 100) + "x24"},
          "Xft.dpi:\t" + std::to_string(96 * Percent / 100) + "\n");
  }
};

TEST_P(ScaledScreenshotTest, TheMainWindowWithAPopupIsPaintedWhole) {
  const int Percent = GetParam();
  Display* D = Server.Peer();
  ASSERT_NE(WaitForWindow("Setup"), 0u);
  // The tour pins the DC Power popup beside the board.
  ASSERT_NE(StartTheTour(), 0u) << "the tour opened no popup";
  const int W = 1280 * Percent / 100, H = 720 * Percent / 100;
  int Black = -1;
  // Only the window manager's own frames may be black; none of our windows has a black area
  // bigger than a few text strokes.
  EXPECT_TRUE(WaitUntil([&] {
    Black = CountPixels(0, 0, W, H, [](unsigned long P) { return P == 0; });
    return Black >= 0 && Black < W * H / 200;
  })) << Black << " black pixels on the screen";
  // The docs show 100, 150 and 200 %.
  if (const char* Dir = std::getenv("SETUP_WRITE_DOCS_DIR"); Dir && Percent <= 200) {
    std::this_thread::sleep_for(300ms);  // the last paint of the popup's ring, for the picture only
    XImage* I = XGetImage(D, DefaultRootWindow(D), 0, 0, unsigned(W), unsigned(H), AllPlanes, ZPixmap);
    ASSERT_NE(I, nullptr);
    TBitmap Shot(W, H);
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) {
        const unsigned long P = XGetPixel(I, X, Y);
        Shot.SetPixel(X, Y, RGB(uint8_t(P >> 16), uint8_t(P >> 8), uint8_t(P)));
      }
    XDestroyImage(I);
    const std::string Name = Percent % 100 ? std::to_string(Percent / 100) + "." + std::to_string(Percent % 100 / 10)
                                           : std::to_string(Percent / 100);
    SavePng(Shot, std::string(Dir) + "/scale-" + Name + ".png");
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledScreenshotTest, ::testing::Values(100, 150, 200, 300),
                         [](const ::testing::TestParamInfo<int>& Info) {
                           return "scale" + std::to_string(Info.param / 100) +
                                  (Info.param % 100 ? "_" + std::to_string(Info.param % 100 / 10) : "");
                         });

}  // namespace
