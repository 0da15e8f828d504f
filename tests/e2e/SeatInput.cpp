#include "SeatInput.h"

#include <algorithm>
#include <cstdlib>

#include "WaylandCompositor.h"
#include "WaylandPointer.h"

namespace {

class TSwaySeat : public TSeatInput {
 public:
  TSwaySeat(TTestCompositor& Compositor, int Width, int Height)
      : FCompositor(Compositor), FPointer(Compositor.Socket(), Width, Height) {}
  bool Ok() const override { return FPointer.Ok(); }
  void MoveTo(int X, int Y) override { FPointer.MoveTo(X, Y); }
  void Click() override { FPointer.Click(); }
  void Drag(int FromX, int FromY, int ToX, int ToY) override { FPointer.Drag(FromX, FromY, ToX, ToY); }
  void Wheel(int Notches) override { FPointer.Wheel(Notches); }
  // Each run of wtype makes a keyboard of its own, and the compositor hands it to the program
  // only after its first key went down: it waits a little before that key, which would
  // otherwise arrive as already held.
  bool Key(char Key, bool WithAlt) override {
    const std::string K(1, Key);
    return FCompositor.Run(WithAlt ? std::vector<std::string>{"wtype", "-s", "200", "-M", "alt", K, "-m", "alt"}
                                   : std::vector<std::string>{"wtype", "-s", "200", K}) == 0;
  }

 private:
  TTestCompositor& FCompositor;
  TWaylandPointer FPointer;
};

// Weston's X11 back end moves its pointer by how far the X pointer moved, from where it last
// saw it; only the X pointer coming into its window tells it where that is. The first move comes
// in from outside the window, so that weston's pointer lands exactly where the X pointer does;
// every later one moves within the window, as a mouse would, and reaches the program as motion.
class TWestonOnX11Seat : public TSeatInput {
 public:
  TWestonOnX11Seat(TTestCompositor& Compositor, int Width, int Height)
      : FCompositor(Compositor), FWidth(Width), FHeight(Height), FOutsideX(Width + TTestCompositor::OffScreenMargin / 2),
        FOutsideY(Height + TTestCompositor::OffScreenMargin / 2) {}
  bool Ok() const override { return true; }
  void MoveTo(int X, int Y) override {
    std::vector<std::string> Args{"xdotool"};
    if (!FEntered)
      Args.insert(Args.end(), {"mousemove", "--sync", std::to_string(FOutsideX), std::to_string(FOutsideY)});
    Args.insert(Args.end(), {"mousemove", "--sync", std::to_string(X), std::to_string(Y)});
    FEntered = FCompositor.RunOnX(Args) == 0;
  }
  void Click() override { FCompositor.RunOnX({"xdotool", "click", "1"}); }
  // The pointer stops at the output's edge, as at a screen's: past weston's window the X pointer
  // would leave weston's behind, and xdotool would wait for a place it never reaches.
  void Drag(int FromX, int FromY, int ToX, int ToY) override {
    ToX = std::clamp(ToX, 0, FWidth - 1);
    ToY = std::clamp(ToY, 0, FHeight - 1);
    MoveTo(FromX, FromY);
    // A hand holds a moment before it moves, as TWaylandPointer's does.
    std::vector<std::string> Args{"xdotool", "mousedown", "1", "sleep", "0.2"};
    constexpr int Steps = 10;
    for (int I = 1; I <= Steps; ++I)
      Args.insert(Args.end(), {"mousemove", "--sync", std::to_string(FromX + (ToX - FromX) * I / Steps),
                               std::to_string(FromY + (ToY - FromY) * I / Steps)});
    Args.insert(Args.end(), {"mouseup", "1"});
    FCompositor.RunOnX(Args);
  }
  // X's wheel is buttons 4 (away) and 5 (towards), a click a notch.
  void Wheel(int Notches) override {
    FCompositor.RunOnX({"xdotool", "click", "--repeat", std::to_string(std::abs(Notches)), Notches > 0 ? "5" : "4"});
  }
  bool Key(char Key, bool WithAlt) override {
    const std::string K(1, Key);
    return FCompositor.RunOnX({"xdotool", "key", WithAlt ? "alt+" + K : K}) == 0;
  }

 private:
  TTestCompositor& FCompositor;
  int FWidth, FHeight;
  int FOutsideX, FOutsideY;
  bool FEntered = false;
};

}  // namespace

std::unique_ptr<TSeatInput> MakeSeatInput(TTestCompositor& Compositor, int Width, int Height) {
  if (Compositor.Kind() == TCompositorKind::Sway) return std::make_unique<TSwaySeat>(Compositor, Width, Height);
  if (Compositor.Kind() == TCompositorKind::WestonOnX11) return std::make_unique<TWestonOnX11Seat>(Compositor, Width, Height);
  return nullptr;
}
