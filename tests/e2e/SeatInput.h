// TSeatInput: the mouse and keyboard of a test compositor's seat, whatever drives them: on sway
// a virtual pointer (TWaylandPointer) and wtype's virtual keyboards, on weston's X11 back end
// xdotool on the X server weston's window lies on. What a scenario does with them reaches the
// program as a user's mouse and keys would, in the order it was done.
#pragma once
#include <memory>
#include <string>

class TTestCompositor;

class TSeatInput {
 public:
  virtual ~TSeatInput() = default;
  // Whether the compositor lets the test drive its seat.
  virtual bool Ok() const = 0;
  // Puts the pointer at (X, Y) of the output.
  virtual void MoveTo(int X, int Y) = 0;
  // A press and release of the left button where the pointer is.
  virtual void Click() = 0;
  // The left button held from (FromX, FromY) to (ToX, ToY), the pointer moving in steps.
  virtual void Drag(int FromX, int FromY, int ToX, int ToY) = 0;
  // Notches of the wheel turned towards the user (positive) or away (negative) where the
  // pointer is.
  virtual void Wheel(int Notches) = 0;
  // One key, with Alt held around it when WithAlt: Key is a letter or digit; true once sent.
  virtual bool Key(char Key, bool WithAlt = false) = 0;
};

// The seat of Compositor (sway or weston on X11, started with one output of Width x Height);
// null for the kinds whose seat a test cannot drive.
std::unique_ptr<TSeatInput> MakeSeatInput(TTestCompositor& Compositor, int Width, int Height);
