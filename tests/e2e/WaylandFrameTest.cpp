// Our own frames on Wayland, with the real program on headless compositors. On weston, which
// draws no frames, the help window comes up in ours (caption, close and maximise boxes) around a
// content of the size sway gives it, and the maximised main window with our caption bar alone,
// at scale 1 and 2. On sway (a virtual pointer, wtype) and on weston's X11 back end (xdotool) a
// pinned ring's popup, a subsurface in our frame, is moved by its caption, sized by its edges
// and closed by its close box or Done, and the model follows: Done is where the frame took it.
// On sway, over a sizing corner the cursor is the sizing arrow. A top-level sway leaves to draw its own
// frame ("border csd") is moved, sized and closed by ours, the main window's close box of ours
// ends the program with 0, and a window shown on the user's keys takes the keyboard through
// xdg-activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "BoardOnScreen.h"
#include "WaylandCompositor.h"
#include "SeatInput.h"
#include "WaylandPointer.h"
#include "WaylandWindows.h"

namespace {

using namespace std::chrono_literals;
using TPicture = TTestCompositor::TPicture;

// The colours our frame is drawn in: the caption gradient's left end, active and inactive, and
// the face of the frame around it.
constexpr uint32_t ActiveLeft = 0x0A246A, InactiveLeft = 0x808080, Face = 0xD4D0C8;
const std::string Help = "Instructions for Settings utility";

struct TFoundFrame {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // the window's outer edges, screen pixels
  bool Active = false;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// Our frames on the screen, found by their caption bars: the gradient's first column is its
// left colour the whole bar down, with the frame's face left of it and above it, and its white
// inner edge beyond that. Scale is the
// device pixels of a model pixel; the frame is 4 model pixels wide, its two outer lines one each.
std::vector<TFoundFrame> FramesOn(const TPicture& Shot, int Scale) {
  std::vector<TFoundFrame> Found;
  const int Side = 4 * Scale;
  for (int Y = Side; Y + 10 * Scale < Shot.Height; ++Y)
    for (int X = Side; X < Shot.Width; ++X) {
      const uint32_t C = Shot.At(X, Y);
      if ((C != ActiveLeft && C != InactiveLeft) || Shot.At(X - 1, Y) != Face || Shot.At(X, Y - 1) != Face) continue;
      // The frame's raised edge: a white line inside its outer one, left of the bar and above it.
      if (Shot.At(X - 2 * Scale - 1, Y) != 0xFFFFFF || Shot.At(X, Y - 2 * Scale - 1) != 0xFFFFFF) continue;
      bool Column = true;
      for (int K = 0; K < 10 * Scale && Column; ++K) Column = Shot.At(X, Y + K) == C;
      if (!Column) continue;
      TFoundFrame F;
      F.Active = C == ActiveLeft;
      F.Left = X - Side;
      F.Top = Y - Side;
      int R = X;
      while (R < Shot.Width && Shot.At(R, Y) != Face) ++R;
      F.Right = R + Side;
      int B = Y;
      while (B < Shot.Height && Shot.At(X - 1, B) == Face) ++B;
      F.Bottom = B + 2 * Scale;
      Found.push_back(F);
    }
  return Found;
}

// Left, top, width and height of a rectangle of sway's node named Name: Which is "rect" (the
// window with sway's frame) or "window_rect" (its content, relative to that). Zeros when none.
std::vector<int> RectOf(const std::string& Tree, const std::string& Name, const std::string& Which = "rect") {
  const size_t At = Tree.find("\"name\": \"" + Name + "\"");
  if (At == std::string::npos) return {0, 0, 0, 0};
  const size_t Rect = Tree.rfind("\"" + Which + "\": {", At);
  if (Rect == std::string::npos) return {0, 0, 0, 0};
  auto Number = [&](const std::string& Key) {
    const size_t K = Tree.find("\"" + Key + "\": ", Rect);
    return K == std::string::npos || K > At ? 0 : std::atoi(Tree.c_str() + K + Key.size() + 4);
  };
  return {Number("x"), Number("y"), Number("width"), Number("height")};
}

// Whether sway's node named Name has the keyboard focus.
bool Focused(const std::string& Tree, const std::string& Name) {
  const size_t At = Tree.find("\"name\": \"" + Name + "\"");
  if (At == std::string::npos) return false;
  // A node's own fields come before its name and after its id.
  const size_t Id = Tree.rfind("\"id\": ", At);
  const size_t F = Tree.find("\"focused\": ", Id);
  return F != std::string::npos && F < At && Tree.compare(F + 11, 4, "true") == 0;
}

// Waits up to 10 s for Done to hold of the screenshots; returns the last one.
template <class F>
TPicture WaitForScreen(const TTestCompositor& Compositor, F&& Done) {
  TPicture Shot;
  for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
    Shot = Compositor.Screenshot();
    if (Shot.Width > 0 && Done(Shot)) break;
    std::this_thread::sleep_for(100ms);
  }
  return Shot;
}

bool WaitForTree(const TTestCompositor& Compositor, const std::string& Text, bool Present = true) {
  for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
    if ((Compositor.Tree().find(Text) != std::string::npos) == Present) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// --- weston: the help window in our frame, at scale 1 and 2 ---

class WestonFrameTest : public ::testing::TestWithParam<int> {};

TEST_P(WestonFrameTest, TheHelpWindowComesInOurFrameAroundTheModelsContent) {
  const int Scale = GetParam();
  for (TCompositorKind K : {TCompositorKind::Weston, TCompositorKind::Sway})
    if (std::string M = TTestCompositor::Missing(K); !M.empty()) GTEST_SKIP() << M << " is not installed";
  // Sway frames the window itself: its content there is the size the model gives it.
  std::vector<int> Content;
  {
    TTestCompositor Sway;
    std::string Error;
    ASSERT_TRUE(Sway.Start(TCompositorKind::Sway, Error, 1280, 800)) << Error;
    ASSERT_GT(Sway.StartProgram(), 0);
    ASSERT_TRUE(WaitForTree(Sway, "\"name\": \"" + Help + "\""));
    Content = RectOf(Sway.Tree(), Help, "window_rect");
    ASSERT_GT(Content[2], 100) << Sway.Tree();
  }
  TTestCompositor Weston;
  std::string Error;
  ASSERT_TRUE(Weston.Start(TCompositorKind::Weston, Error, 1280 * Scale, 800 * Scale, Scale)) << Error;
  ASSERT_GT(Weston.StartProgram(), 0);
  std::vector<TFoundFrame> Frames;
  const TPicture Shot = WaitForScreen(Weston, [&](const TPicture& S) { return !(Frames = FramesOn(S, Scale)).empty(); });
  ASSERT_EQ(Frames.size(), 1u) << "our frame is not on the screen once (the help window's)";
  const TFoundFrame& F = Frames[0];
  // Four model pixels of frame each side and a 19-pixel caption around the model's content.
  EXPECT_EQ(F.Width(), (Content[2] + 8) * Scale);
  EXPECT_EQ(F.Height(), (Content[3] + 27) * Scale);
  // The title is written in the bar, in the caption's text colour, and the close box at its
  // right end holds a black cross.
  const uint32_t Text = F.Active ? 0xFFFFFF : 0xD4D0C8;
  int TitleInk = 0, Cross = 0;
  for (int Y = F.Top + 4 * Scale; Y < F.Top + 22 * Scale; ++Y) {
    for (int X = F.Left + 4 * Scale; X < F.Left + F.Width() / 2; ++X) TitleInk += Shot.At(X, Y) == Text;
    for (int X = F.Right - 22 * Scale; X < F.Right - 4 * Scale; ++X) Cross += Shot.At(X, Y) == 0;
  }
  EXPECT_GT(TitleInk, 60 * Scale * Scale) << "no title in the caption bar";
  EXPECT_GE(Cross, 10 * Scale * Scale) << "no cross in the close box";
  // The main window, maximised, has our caption bar right above its menu bar, from the output's
  // left edge to its right (no sides), with the close box at its right end.
  int MenuBar = -1;
  for (int Y = 0; Y + 1 < Shot.Height && MenuBar < 0; ++Y)
    if (Shot.At(0, Y) == Face && Shot.At(Shot.Width - 1, Y) == Face && Shot.At(Shot.Width / 2, Y) == Face &&
        Shot.At(0, Y + 1) == Face)
      MenuBar = Y;
  ASSERT_GT(MenuBar, 19 * Scale) << "no menu bar across the output";
  const int Bar = MenuBar - 10 * Scale;
  EXPECT_TRUE(Shot.At(0, Bar) == ActiveLeft || Shot.At(0, Bar) == InactiveLeft) << "no caption bar above the menu bar";
  int MainCross = 0;
  for (int Y = MenuBar - 17 * Scale; Y < MenuBar - 3 * Scale; ++Y)
    for (int X = Shot.Width - 18 * Scale; X < Shot.Width - 2 * Scale; ++X) MainCross += Shot.At(X, Y) == 0;
  EXPECT_GE(MainCross, 10 * Scale * Scale) << "no close box at the main window's caption's end";
  EXPECT_TRUE(Weston.ProgramRunning());
}

INSTANTIATE_TEST_SUITE_P(Scales, WestonFrameTest, ::testing::Values(1, 2),
                         [](const auto& Info) { return "Scale" + std::to_string(Info.param); });

// --- sway: a pinned popup in our frame ---

enum TGrip { gCaption, gBottomRight, gLeftEdge, gCloseBox, gDone };

struct TPopupCase {
  const char* Name;
  TGrip Grip;
  int DX, DY;                // how far the pointer moves with the button down (0, 0: a click)
  int MoveX, MoveY;          // how far the window's top-left goes then
  int GrowX, GrowY;          // how much wider and higher it becomes
  bool Closes;
};

class SwayPopupFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string M = TTestCompositor::Missing(TCompositorKind::Sway); !M.empty()) GTEST_SKIP() << M << " is not installed";
    std::string Error;
    ASSERT_TRUE(Compositor.Start(TCompositorKind::Sway, Error, 1280, 800)) << Error;
  }
  TTestCompositor Compositor;
};

// The same on sway and on weston's X11 back end (the seat driven by xdotool), where our frame
// is the only one there is.
class PopupFrameTest : public ::testing::TestWithParam<std::tuple<TCompositorKind, TPopupCase>> {
 protected:
  void SetUp() override {
    const TCompositorKind Kind = std::get<0>(GetParam());
    if (std::string M = TTestCompositor::Missing(Kind); !M.empty()) GTEST_SKIP() << M << " is not installed";
    std::string Error;
    ASSERT_TRUE(Compositor.Start(Kind, Error, 1280, 800)) << Error;
  }
  TTestCompositor Compositor;
};

// The first USB Downstream ring's popup, pinned by a click: it comes up right of the board, in
// our frame, found as Frame. The pointer is left in the main window's empty corner. Weston puts
// the help window at random, where it may cover the ring or the popup: there its close box
// closes it first.
void PinPopup(TTestCompositor& Compositor, TSeatInput& Seat, TFoundFrame& Frame) {
  const TCompositorKind Kind = Compositor.Kind();
  Seat.MoveTo(8, 792);
  ASSERT_GT(Compositor.StartProgram(), 0);
  ASSERT_TRUE(WaitForTree(Compositor, WindowEntry(Kind, Help)));
  if (IsWestonKind(Kind)) {
    const std::vector<int> Area = WindowArea(Kind, Compositor.Tree(), Help);
    Seat.MoveTo(Area[0] + Area[2] - 14, Area[1] + 12);
    Seat.Click();
    ASSERT_TRUE(WaitForTree(Compositor, WindowEntry(Kind, Help), false)) << "the help window's close box did not close it";
    Seat.MoveTo(8, 792);
  }
  std::this_thread::sleep_for(500ms);
  const TBoardOnScreen Board = BoardOnScreen(MainContent(Kind, Compositor.Tree()));
  Seat.MoveTo(Board.X(576), Board.Y(109));
  std::this_thread::sleep_for(300ms);
  Seat.Click();
  Seat.MoveTo(8, 792);
  std::vector<TFoundFrame> Frames;
  WaitForScreen(Compositor, [&](const TPicture& S) { return !(Frames = FramesOn(S, 1)).empty(); });
  ASSERT_EQ(Frames.size(), 1u) << "the pinned popup is not on the screen in our frame";
  Frame = Frames[0];
  EXPECT_GE(Frame.Left, Board.X(560)) << "the popup is not beside its ring";
}

// Where the pointer takes hold of the frame F for Grip.
std::pair<int, int> GripPoint(const TFoundFrame& F, TGrip Grip) {
  switch (Grip) {
    case gCaption: return {(F.Left + F.Right) / 2 - 20, F.Top + 10};
    case gBottomRight: return {F.Right - 2, F.Bottom - 2};
    case gLeftEdge: return {F.Left + 1, (F.Top + F.Bottom) / 2};
    // The tool window's close box, 12 x 10, two pixels in from the caption bar's right end.
    case gCloseBox: return {F.Right - 12, F.Top + 11};
    // Done: 58 x 25, 6 pixels in from the content's right edge and 19 above its bottom.
    case gDone: break;
  }
  return {F.Right - 4 - 64 + 29, F.Bottom - 4 - 44 + 12};
}

TEST_P(PopupFrameTest, APinnedPopupIsMovedSizedAndClosedByItsFrame) {
  const TPopupCase& Case = std::get<1>(GetParam());
  std::unique_ptr<TSeatInput> Seat = MakeSeatInput(Compositor, 1280, 800);
  ASSERT_TRUE(Seat && Seat->Ok()) << "the test cannot drive the compositor's seat";
  TSeatInput& Pointer = *Seat;
  TFoundFrame Before;
  ASSERT_NO_FATAL_FAILURE(PinPopup(Compositor, Pointer, Before));
  std::vector<TFoundFrame> Frames;

  const auto [X, Y] = GripPoint(Before, Case.Grip);
  if (Case.DX || Case.DY) Pointer.Drag(X, Y, X + Case.DX, Y + Case.DY);
  else Pointer.MoveTo(X, Y), Pointer.Click();
  Pointer.MoveTo(8, 792);
  if (Case.Closes) {
    WaitForScreen(Compositor, [&](const TPicture& S) { return (Frames = FramesOn(S, 1)).empty(); });
    EXPECT_TRUE(Frames.empty()) << "the popup is still on the screen";
    EXPECT_TRUE(Compositor.ProgramRunning());
    return;
  }
  TFoundFrame Expected = Before;
  // It stays on the main window, which reaches the output's right and bottom edges.
  Expected.Left = std::min(Before.Left + Case.MoveX, 1280 - Before.Width());
  Expected.Top = std::min(Before.Top + Case.MoveY, 800 - Before.Height());
  Expected.Right = std::min(Expected.Left + Before.Width() + Case.GrowX, 1280);
  Expected.Bottom = std::min(Expected.Top + Before.Height() + Case.GrowY, 800);
  auto There = [&](const TFoundFrame& F) {
    return F.Left == Expected.Left && F.Top == Expected.Top && F.Right == Expected.Right && F.Bottom == Expected.Bottom;
  };
  WaitForScreen(Compositor, [&](const TPicture& S) { return (Frames = FramesOn(S, 1)).size() == 1 && There(Frames[0]); });
  ASSERT_EQ(Frames.size(), 1u);
  EXPECT_TRUE(There(Frames[0])) << "the frame is at " << Frames[0].Left << "," << Frames[0].Top << " " << Frames[0].Width()
                                << "x" << Frames[0].Height() << ", not at " << Expected.Left << "," << Expected.Top << " "
                                << Expected.Width() << "x" << Expected.Height();
  // A press on a window's frame activates it, as the window manager's does on X11.
  EXPECT_TRUE(Frames[0].Active) << "the popup is not drawn active after a press on its frame";
  // The model has the popup where the frame took it: its Done button is found there.
  const auto [DoneX, DoneY] = GripPoint(Frames[0], gDone);
  Pointer.MoveTo(DoneX, DoneY);
  Pointer.Click();
  Pointer.MoveTo(8, 792);
  WaitForScreen(Compositor, [&](const TPicture& S) { return (Frames = FramesOn(S, 1)).empty(); });
  EXPECT_TRUE(Frames.empty()) << "Done at the popup's new place did not close it";
  EXPECT_TRUE(Compositor.ProgramRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Grips, PopupFrameTest,
    ::testing::Combine(::testing::Values(TCompositorKind::Sway, TCompositorKind::WestonOnX11), ::testing::Values(TPopupCase{"DraggingTheCaptionMovesIt", gCaption, 60, 100, 60, 100, 0, 0, false},
                      TPopupCase{"DraggingTheCaptionPastTheWindowsEdgeStopsThere", gCaption, 400, 0, 400, 0, 0, 0, false},
                      TPopupCase{"DraggingTheBottomRightCornerSizesIt", gBottomRight, 40, 30, 0, 0, 40, 30, false},
                      TPopupCase{"DraggingTheCornerPastTheWindowsEdgeStopsThere", gBottomRight, 400, 0, 0, 0, 400, 0, false},
                      TPopupCase{"DraggingTheLeftEdgeSizesItLeftwards", gLeftEdge, -40, 0, -40, 0, 40, 0, false},
                      // Never smaller than it was built: the left edge stays where that size
                      // puts it, and the window where it was.
                      TPopupCase{"ItIsNotSizedBelowItsBuiltSize", gLeftEdge, 60, 0, 0, 0, 0, 0, false},
                      TPopupCase{"ItIsNotSizedBelowItsBuiltSizeByItsCorner", gBottomRight, -60, -50, 0, 0, 0, 0, false},
                      TPopupCase{"TheCloseBoxClosesIt", gCloseBox, 0, 0, 0, 0, 0, 0, true},
                      TPopupCase{"DoneClosesIt", gDone, 0, 0, 0, 0, 0, 0, true})),
    [](const auto& Info) {
      return std::string(TestName(std::get<0>(Info.param))) + "_" + std::get<1>(Info.param).Name;
    });

// Over a sizing corner of our frame the pointer shows the theme's sizing arrow, which (unlike
// the arrow, whose tip is the pointer's place) reaches up and left of the place; over the
// content it is the arrow again. Sway draws the cursor into its screenshots.
TEST_F(SwayPopupFrameTest, TheCursorOverASizingCornerIsTheSizingArrow) {
  std::unique_ptr<TSeatInput> Seat = MakeSeatInput(Compositor, 1280, 800);
  ASSERT_TRUE(Seat && Seat->Ok()) << "sway offers no virtual pointer";
  TSeatInput& Pointer = *Seat;
  TFoundFrame F;
  ASSERT_NO_FATAL_FAILURE(PinPopup(Compositor, Pointer, F));
  const TPicture Clear = Compositor.Screenshot();
  // Up and left of a place: what a cursor drawn there covers beyond an arrow's tip.
  auto UpLeft = [&](const TPicture& S, int X, int Y) {
    int N = 0;
    for (int DY = 3; DY < 10; ++DY)
      for (int DX = 3; DX < 10; ++DX) N += S.At(X - DX, Y - DY) != Clear.At(X - DX, Y - DY);
    return N;
  };
  auto Shown = [&](int X, int Y) {
    Pointer.MoveTo(X - 1, Y - 1);
    Pointer.MoveTo(X, Y);
    std::this_thread::sleep_for(300ms);
    return UpLeft(Compositor.Screenshot(), X, Y);
  };
  const int Corner = Shown(F.Right - 2, F.Bottom - 2);
  const int Content = Shown(F.Left + 40, F.Top + 60);
  EXPECT_GT(Corner, 4) << "no sizing arrow over the corner";
  EXPECT_EQ(Content, 0) << "not the arrow over the content";
}

// --- sway: a top-level in our frame, and activation ---

class SwayToplevelTest : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& Config) {
    if (std::string M = TTestCompositor::Missing(TCompositorKind::Sway); !M.empty()) GTEST_SKIP() << M << " is not installed";
    for (const std::string& Line : Config) Compositor.AddSwayConfig(Line);
    std::string Error;
    ASSERT_TRUE(Compositor.Start(TCompositorKind::Sway, Error, 1280, 800)) << Error;
  }
  TTestCompositor Compositor;
};

// Sway leaves the help window's frame to us ("border csd"): a drag on our caption moves it and
// one on our corner sizes it (the compositor does either on a press's serial only), the content
// following the size, and our close box closes it.
enum TToplevelGrip { tgCaption, tgCorner, tgCloseBox };
struct TToplevelCase {
  const char* Name;
  TToplevelGrip Grip;
  int DX, DY;  // how far the pointer moves with the button down (0, 0: a click)
  int MoveX, MoveY, GrowX, GrowY;
  bool Closes;
};

class SwayToplevelFrameTest : public ::testing::TestWithParam<TToplevelCase> {
 protected:
  void SetUp() override {
    if (std::string M = TTestCompositor::Missing(TCompositorKind::Sway); !M.empty()) GTEST_SKIP() << M << " is not installed";
    Compositor.AddSwayConfig("for_window [title=\"^" + Help + "$\"] border csd");
    std::string Error;
    ASSERT_TRUE(Compositor.Start(TCompositorKind::Sway, Error, 1280, 800)) << Error;
  }
  TTestCompositor Compositor;
};

TEST_P(SwayToplevelFrameTest, OurFrameMovesSizesAndClosesATopLevel) {
  const TToplevelCase& Case = GetParam();
  TWaylandPointer Pointer(Compositor.Socket(), 1280, 800);
  ASSERT_TRUE(Pointer.Ok()) << "sway offers no virtual pointer";
  Pointer.MoveTo(8, 792);
  ASSERT_GT(Compositor.StartProgram(), 0);
  ASSERT_TRUE(WaitForTree(Compositor, "\"name\": \"" + Help + "\""));
  std::vector<TFoundFrame> Frames;
  WaitForScreen(Compositor, [&](const TPicture& S) { return !(Frames = FramesOn(S, 1)).empty(); });
  ASSERT_EQ(Frames.size(), 1u) << "the help window is not in our frame";
  const TFoundFrame F = Frames[0];
  const std::vector<int> Rect = RectOf(Compositor.Tree(), Help);
  // The window sway knows is our frame and what it holds.
  ASSERT_EQ(Rect, (std::vector<int>{F.Left, F.Top, F.Width(), F.Height()})) << Compositor.Tree();

  int X = 0, Y = 0;
  switch (Case.Grip) {
    case tgCaption: X = F.Left + 60, Y = F.Top + 12; break;
    case tgCorner: X = F.Right - 2, Y = F.Bottom - 2; break;
    // A normal caption's close box, 16 x 14, two pixels in from the bar's right end.
    case tgCloseBox: X = F.Right - 4 - 2 - 8, Y = F.Top + 4 + 2 + 7; break;
  }
  if (Case.DX || Case.DY) Pointer.Drag(X, Y, X + Case.DX, Y + Case.DY);
  else Pointer.MoveTo(X, Y), Pointer.Click();
  Pointer.MoveTo(8, 792);
  if (Case.Closes) {
    EXPECT_TRUE(WaitForTree(Compositor, "\"name\": \"" + Help + "\"", false)) << "our close box did not close the window";
    EXPECT_TRUE(Compositor.ProgramRunning());
    return;
  }
  const std::vector<int> Expected{Rect[0] + Case.MoveX, Rect[1] + Case.MoveY, Rect[2] + Case.GrowX, Rect[3] + Case.GrowY};
  std::vector<int> Now;
  for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
    if ((Now = RectOf(Compositor.Tree(), Help)) == Expected) break;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(Now, Expected) << "the window is not where our frame took it";
  // Our frame is drawn there, around the content of the new size.
  auto There = [&](const TFoundFrame& G) {
    return std::vector<int>{G.Left, G.Top, G.Width(), G.Height()} == Expected;
  };
  WaitForScreen(Compositor, [&](const TPicture& S) { return (Frames = FramesOn(S, 1)).size() == 1 && There(Frames[0]); });
  ASSERT_EQ(Frames.size(), 1u);
  EXPECT_TRUE(There(Frames[0])) << "our frame is drawn at " << Frames[0].Left << "," << Frames[0].Top << " "
                                << Frames[0].Width() << "x" << Frames[0].Height();
  EXPECT_TRUE(Compositor.ProgramRunning());
}

INSTANTIATE_TEST_SUITE_P(Grips, SwayToplevelFrameTest,
                         ::testing::Values(TToplevelCase{"MovedByTheCaption", tgCaption, -150, 70, -150, 70, 0, 0, false},
                                           TToplevelCase{"SizedByTheCorner", tgCorner, 40, 30, 0, 0, 40, 30, false},
                                           TToplevelCase{"ClosedByTheCloseBox", tgCloseBox, 0, 0, 0, 0, 0, 0, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Sway leaves the main window's frame to us too: tiled on every side it counts as maximised, and
// gets our caption bar alone, above its menu bar; its close box ends the program with 0, as
// File, Exit does.
TEST_F(SwayToplevelTest, OurCloseBoxOnTheMainWindowEndsTheProgramWithZero) {
  Start({"for_window [title=\"^Setup$\"] border csd"});
  if (IsSkipped()) return;
  TWaylandPointer Pointer(Compositor.Socket(), 1280, 800);
  ASSERT_TRUE(Pointer.Ok()) << "sway offers no virtual pointer";
  Pointer.MoveTo(8, 792);
  ASSERT_GT(Compositor.StartProgram(), 0);
  ASSERT_TRUE(WaitForTree(Compositor, "\"name\": \"" + Help + "\""));
  // The caption bar along the output's top, the menu bar right below it.
  const TPicture Shot = WaitForScreen(Compositor, [](const TPicture& S) {
    return (S.At(0, 9) == ActiveLeft || S.At(0, 9) == InactiveLeft) && S.At(0, 19) == Face && S.At(1279, 19) == Face;
  });
  ASSERT_TRUE(Shot.At(0, 9) == ActiveLeft || Shot.At(0, 9) == InactiveLeft) << "no caption bar of ours on the main window";
  EXPECT_EQ(Shot.At(640, 19), Face) << "the menu bar is not right below the caption bar";
  // The close box, 16 x 14, two pixels in from the bar's right end and two below its top.
  Pointer.MoveTo(1280 - 2 - 8, 2 + 7);
  Pointer.Click();
  EXPECT_EQ(Compositor.WaitForProgramExit(), 0);
}

// The support window, opened from the keyboard, takes the keyboard by its activation token:
// sway is told to focus no new window of that name itself, and to focus one that asks.
TEST_F(SwayToplevelTest, AWindowShownOnTheUsersKeysTakesTheKeyboardByActivation) {
  Start({"no_focus [title=\"^Technical Support$\"]", "focus_on_window_activation focus"});
  if (IsSkipped()) return;
  ASSERT_GT(Compositor.StartProgram(), 0);
  ASSERT_TRUE(WaitForTree(Compositor, "\"name\": \"" + Help + "\""));
  ASSERT_EQ(Compositor.Run({"swaymsg", "[title=\"^Setup$\"]", "focus"}), 0);
  std::this_thread::sleep_for(200ms);
  ASSERT_EQ(Compositor.Run({"wtype", "-s", "200", "-M", "alt", "h", "-m", "alt", "-s", "300", "t"}), 0);
  ASSERT_TRUE(WaitForTree(Compositor, "\"name\": \"Technical Support\"")) << Compositor.Tree();
  bool Has = false;
  for (auto Deadline = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < Deadline && !Has;) {
    Has = Focused(Compositor.Tree(), "Technical Support");
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(Has) << Compositor.Tree();
  EXPECT_TRUE(Compositor.ProgramRunning());
}

}  // namespace
