// TWaylandPointer: a pointer for tests on sway, whose headless seat has none. It is a virtual
// pointer (wlroots' zwlr_virtual_pointer_v1, which the compositor offers to clients such as
// remote desktops), made by the test on a connection of its own and kept while it lives: the
// seat has a pointer as long as it does, and what it does reaches the program as a mouse would.
#pragma once
#include <string>

struct wl_display;
struct wl_proxy;

class TWaylandPointer {
 public:
  // Connects to the compositor at Socket, whose one output is Width x Height. Ok() says whether
  // it could make the pointer.
  TWaylandPointer(const std::string& Socket, int Width, int Height);
  ~TWaylandPointer();
  TWaylandPointer(const TWaylandPointer&) = delete;
  TWaylandPointer& operator=(const TWaylandPointer&) = delete;

  bool Ok() const { return FPointer != nullptr; }
  // Puts the pointer at (X, Y) of the output; returns once the compositor has it.
  void MoveTo(int X, int Y);
  // A press and release of the left button where the pointer is.
  void Click();
  // The left button going down (or up) where the pointer is.
  void Button(bool Down);
  // The left button held from (FromX, FromY) to (ToX, ToY), the pointer moving in steps.
  void Drag(int FromX, int FromY, int ToX, int ToY);
  // Notches of a wheel turned towards the user (positive) or away (negative), as a mouse's
  // wheel sends them: the source, the notches and the distance they stand for.
  void Wheel(int Notches);

 private:
  void Sync();
  friend struct TWaylandPointerEvents;
  wl_display* FDisplay = nullptr;
  wl_proxy* FRegistry = nullptr;
  wl_proxy* FSeat = nullptr;
  wl_proxy* FManager = nullptr;
  wl_proxy* FPointer = nullptr;
  int FWidth = 0, FHeight = 0;
  unsigned FTime = 0;
};
