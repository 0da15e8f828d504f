// TWaylandSeat: the pointer and the keyboard of the compositor's seat, turned into the toolkit's
// raw input. Keys go through xkbcommon with the keymap the compositor sends; a held key repeats
// at the rate the compositor says, on our own clock; the pointer shows the theme's arrow.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>

#include "toolkit/display/Display.h"

class TWaylandConnection;
class TWaylandWindow;
struct wl_surface;
struct wl_pointer;
struct wl_keyboard;
struct zwp_relative_pointer_v1;
struct wl_cursor_theme;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

class TWaylandSeat {
 public:
  // WindowOf finds the window that owns a surface (null: not ours, or gone).
  TWaylandSeat(TWaylandConnection& Connection, std::deque<TInputEvent>& Queue,
               std::function<TWaylandWindow*(wl_surface*)> WindowOf, std::function<int64_t()> Now);
  ~TWaylandSeat();
  TWaylandSeat(const TWaylandSeat&) = delete;
  TWaylandSeat& operator=(const TWaylandSeat&) = delete;

  TPoint CursorPos() const { return FCursor; }
  // The serial of the latest press of a button or key: a drop-down's grab answers it.
  uint32_t LastPressSerial() const { return FPressSerial; }
  // Where that press was (null: on none of ours any more) and when, on the display's clock: a
  // window shown right after it is shown on the user's action.
  TWaylandWindow* LastPressWindow() const { return FPressWindow; }
  int64_t LastPressTime() const { return FPressTime; }
  // The seat has a keyboard now (a virtual one, like wtype's, comes and goes with its program).
  bool HasKeyboard() const { return FKeyboard != nullptr; }
  // The window with the keyboard focus, null when another program has it.
  TWaylandWindow* KeyboardWindow() const { return FKeyboardWindow; }
  // The keyboard left one of our surfaces since the last call: the caller checks whether it
  // went to another program once the events in hand are read.
  bool TakeKeyboardLeft();
  // The keyboard came to Window since the last call (null: nothing came).
  TWaylandWindow* TakeKeyboardEntered();
  // A window goes: nothing refers to it any more.
  void Forget(TWaylandWindow* Window);

  // When the held key repeats next (-1: none held), and the repeats due by Now.
  int64_t NextRepeat() const { return FRepeatCode ? FRepeatAt : -1; }
  void TakeRepeats(int64_t Now);

 private:
  friend struct TWaylandSeatEvents;
  void Capabilities(uint32_t Caps);
  void PointerAt(TInputKind Kind, double X, double Y, int Button = 0, int Delta = 0);
  void Key(uint32_t Code, bool Down);
  // The cursor the window under the pointer wants there (CursorName), once it changed.
  void ShowCursor(uint32_t Serial);
  void NotePress(uint32_t Serial, TWaylandWindow* Window);

  TWaylandConnection& FConnection;
  std::deque<TInputEvent>& FQueue;
  std::function<TWaylandWindow*(wl_surface*)> FWindowOf;
  std::function<int64_t()> FNow;

  wl_pointer* FPointer = nullptr;
  zwp_relative_pointer_v1* FRelativePointer = nullptr;  // for our frame's drags
  wl_keyboard* FKeyboard = nullptr;
  TWaylandWindow* FPointerWindow = nullptr;
  double FPointerX = 0, FPointerY = 0;  // on FPointerWindow's surface
  TPoint FCursor{-1, -1};
  double FAxisRest = 0;     // a turn without notches, short of one notch
  bool FAxisDiscrete = false;  // this frame's turn came in notches
  uint32_t FPressSerial = 0;
  TWaylandWindow* FPressWindow = nullptr;
  int64_t FPressTime = -1;

  wl_cursor_theme* FCursorTheme = nullptr;
  wl_surface* FCursorSurface = nullptr;
  bool FCursorThemeTried = false;
  const char* FCursorShown = nullptr;  // the theme's name of the cursor shown, null: none yet
  uint32_t FEnterSerial = 0;           // the pointer's entering our surface, to set the cursor by

  xkb_context* FXkb = nullptr;
  xkb_keymap* FKeymap = nullptr;
  xkb_state* FState = nullptr;
  TWaylandWindow* FKeyboardWindow = nullptr;
  TWaylandWindow* FEntered = nullptr;
  bool FLeft = false;
  int FRepeatRate = 25;    // per second; 0: no repeat
  int FRepeatDelay = 600;  // ms
  uint32_t FRepeatCode = 0;
  int64_t FRepeatAt = 0;
};
