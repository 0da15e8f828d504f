// The idle board as the real program shows it on a real screen, held pixel for pixel to the
// board worked out from the photograph and the described ring places alone. The program paints
// its window in bands whose edges fall elsewhere on every screen size, so a ring that made its
// looks from a cut or stale background shows on some sizes and not on others: the test runs over
// the common ones, and at scales 2 and 3, where the photograph is resampled for the screen and
// each ring rendered at its device size over it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BoardOnScreen.h"
#include "DesktopFixture.h"
#include "tests/app/IdleBoard.h"
#include "toolkit/graphics/JpegImage.h"

namespace {

// The board as a screen of the whole factor Scale shows it, in device pixels.
const TBitmap& ExpectedBoard(int Scale) {
  static std::map<int, std::unique_ptr<TBitmap>> Boards;
  std::unique_ptr<TBitmap>& Board = Boards[Scale];
  if (!Board) {
    std::ifstream In(std::string(SETUP_PICTURES_DIR) + "/board.jpg", std::ios::binary);
    const std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    TJPEGImage Photo;
    Photo.LoadFromBytes(Bytes.data(), Bytes.size());
    Board = Scale == 1 ? IdleBoard(Photo) : IdleBoardAtScale(Photo, Scale);
  }
  return *Board;
}

struct TRingsScreen {
  TWindowManager Manager;
  int Width, Height, Scale;
};

std::string Name(const ::testing::TestParamInfo<TRingsScreen>& Info) {
  return std::string(TestName(Info.param.Manager)) + "_" + std::to_string(Info.param.Width) + "x" +
         std::to_string(Info.param.Height) + "_scale" + std::to_string(Info.param.Scale);
}

class RingsOnScreenTest : public TDesktopFixture, public ::testing::WithParamInterface<TRingsScreen> {
 protected:
  void SetUp() override {
    const TRingsScreen& S = GetParam();
    Start(S.Manager, {"-screen", "0", std::to_string(S.Width) + "x" + std::to_string(S.Height) + "x24"},
          S.Scale > 1 ? "Xft.dpi:\t" + std::to_string(96 * S.Scale) + "\n" : "");
  }

  // What the screen shows of the board against the expected board, device pixel by device
  // pixel: the wrong pixels of each ring and those of the photograph between the rings.
  struct TComparison {
    std::map<std::string, int> WrongInRing;
    int WrongElsewhere = 0;
    bool Same() const { return WrongInRing.empty() && WrongElsewhere == 0; }
  };
  TComparison Compare(const TBoardOnScreen& Board) {
    TComparison Result;
    const int S = Board.Scale;
    const TBitmap& Expected = ExpectedBoard(S);
    Display* D = Server.Peer();
    XImage* I = XGetImage(D, DefaultRootWindow(D), Board.Left, Board.Top, unsigned(Expected.Width()),
                          unsigned(Expected.Height()), AllPlanes, ZPixmap);
    if (!I) {
      Result.WrongElsewhere = -1;
      return Result;
    }
    for (int Y = 0; Y < Expected.Height(); ++Y)
      for (int X = 0; X < Expected.Width(); ++X) {
        const unsigned long P = XGetPixel(I, X, Y) & 0xFFFFFF;
        const TColor E = Expected.GetPixel(X, Y);
        if (P == ((unsigned long)GetRValue(E) << 16 | (unsigned long)GetGValue(E) << 8 | GetBValue(E))) continue;
        if (const DescribedBoard::TRing* In = RingAt(X / S, Y / S)) ++Result.WrongInRing[In->Name];
        else ++Result.WrongElsewhere;
      }
    XDestroyImage(I);
    return Result;
  }
};

TEST_P(RingsOnScreenTest, TheIdleBoardIsExactlyThePhotographWithItsRings) {
  const TRingsScreen& S = GetParam();
  const Window Main = WaitForWindow("Setup");
  ASSERT_NE(Main, 0u);
  const Window Help = WaitForWindow("Instructions for Settings utility");
  ASSERT_NE(Help, 0u);
  // The help window covers the middle of the board: its close box closes it without starting
  // the tour (which would light a ring). The pointer goes to the screen's bottom-left corner,
  // away from every ring.
  AskToClose(Help);
  ASSERT_EQ(Xdotool({"mousemove", "--sync", "0", std::to_string(S.Height - 1)}), 0);
  ASSERT_TRUE(WaitUntil([&] { return Server.FindViewable("Instructions for Settings utility") == 0; }));
  // The window manager may still be placing the window and the program still painting it: the
  // board is read again until it is right, or the time is up.
  TComparison Seen;
  WaitUntil([&] {
    Seen = Compare(BoardOnScreen(ScreenArea(Main), S.Scale));
    return Seen.Same();
  });
  for (const auto& [Ring, Count] : Seen.WrongInRing) ADD_FAILURE() << Ring << ": " << Count << " wrong pixels";
  EXPECT_EQ(Seen.WrongElsewhere, 0) << "wrong pixels of the photograph";
}

INSTANTIATE_TEST_SUITE_P(
    CommonScreens, RingsOnScreenTest,
    ::testing::Values(TRingsScreen{TWindowManager::Openbox, 1024, 768, 1}, TRingsScreen{TWindowManager::Openbox, 1280, 1024, 1},
                      TRingsScreen{TWindowManager::Openbox, 1366, 768, 1}, TRingsScreen{TWindowManager::Openbox, 1440, 900, 1},
                      TRingsScreen{TWindowManager::Openbox, 1600, 900, 1}, TRingsScreen{TWindowManager::Openbox, 1920, 1080, 1},
                      TRingsScreen{TWindowManager::Openbox, 1920, 1200, 1}, TRingsScreen{TWindowManager::Openbox, 2560, 1440, 1},
                      TRingsScreen{TWindowManager::Bare, 1920, 1080, 1}, TRingsScreen{TWindowManager::Bare, 1600, 900, 1}),
    Name);

// Dense screens: the board at twice and three times its size, drawn at the screen's resolution.
INSTANTIATE_TEST_SUITE_P(DenseScreens, RingsOnScreenTest,
                         ::testing::Values(TRingsScreen{TWindowManager::Openbox, 2560, 1440, 2},
                                           TRingsScreen{TWindowManager::Openbox, 3840, 2160, 2},
                                           TRingsScreen{TWindowManager::Openbox, 3840, 2160, 3}),
                         Name);

}  // namespace
