/*
 * Turns the pointer and keyboard events of a Wayland seat into TInputEvents on a queue. The
 * listener callbacks offer pointer moves and buttons to the window's frame first and pass on to
 * PointerAt what is left for the model; key events go through Key. The last press and the
 * keyboard's entering and leaving are kept for later use. Key repeats are made here, so
 * TakeRepeats has to be called regularly while a key is held. Windows are held as plain pointers,
 * so Forget must be told of a window before it is destroyed.
 */
#include "toolkit/display/wayland/WaylandSeat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/display/wayland/WaylandConnection.h"
#include "toolkit/display/wayland/WaylandKeys.h"
#include "toolkit/display/wayland/WaylandWindow.h"
#include "relative-pointer-unstable-v1-client-protocol.h"

namespace {

// Scroll units of one wheel notch where the compositor sends no notches of its own.
constexpr double UnitsPerNotch = 10;

}  // namespace

// The listeners' callbacks. Data is the TWaylandSeat that was handed over when the listener was
// added, so the seat must stay at its address while its pointer and keyboard exist.
struct TWaylandSeatEvents {
  static TWaylandSeat* Of(void* Data) { return static_cast<TWaylandSeat*>(Data); }

  static void Capabilities(void* Data, wl_seat*, uint32_t Caps) { Of(Data)->Capabilities(Caps); }
  static void Name(void*, wl_seat*, const char*) {}

  static void PointerEnter(void* Data, wl_pointer*, uint32_t Serial, wl_surface* Surface, wl_fixed_t X, wl_fixed_t Y) {
    TWaylandSeat* S = Of(Data);
    // Null when the surface belongs to no window known to the lookup; PointerAt then drops the
    // events.
    S->FPointerWindow = S->FWindowOf(Surface);
    // Setting a cursor takes the serial of the latest enter, so later motions reuse this one.
    S->FEnterSerial = Serial;
    // The cursor's image is undefined after an enter. Forgetting the name shown makes ShowCursor
    // set it again even if it is the same.
    S->FCursorShown = nullptr;
    // The frame hears of the place before ShowCursor asks the window for its cursor name. Its
    // answer is not used: the model is told of the entry in either case.
    if (S->FPointerWindow) S->FPointerWindow->FramePointer(ikMouseMove, wl_fixed_to_double(X), wl_fixed_to_double(Y), 0, Serial);
    S->ShowCursor(Serial);
    S->PointerAt(ikMouseMove, wl_fixed_to_double(X), wl_fixed_to_double(Y));
  }
  static void PointerLeave(void* Data, wl_pointer*, uint32_t, wl_surface*) {
    TWaylandSeat* S = Of(Data);
    TWaylandWindow* W = S->FPointerWindow;
    if (W && W->Shown()) {
      W->FramePointerLeft();
      // Wayland says no more than that the pointer left. It left by the nearest edge: the model
      // hears of a place just beyond it, as X reports the crossing's place.
      const double X = S->FPointerX, Y = S->FPointerY, Wd = W->FullWidth(), H = W->FullHeight();
      // In a window 200 wide and 100 high, last seen at 195,50, the distances are 195, 5, 50 and
      // 50. The right edge is nearest and the model is told 200,50, the first column outside.
      const double ToLeft = X, ToRight = Wd - X, ToTop = Y, ToBottom = H - Y;
      const double Nearest = std::min({ToLeft, ToRight, ToTop, ToBottom});
      double OutX = X, OutY = Y;
      // Nearest is a copy of one of the four distances, so comparing for equality is exact. On a
      // tie the order of the tests decides: left, right, top, then bottom.
      if (Nearest == ToLeft) OutX = -1;
      else if (Nearest == ToRight) OutX = Wd;
      else if (Nearest == ToTop) OutY = -1;
      else OutY = H;
      // This must come before FPointerWindow is cleared, since PointerAt does nothing without a
      // window.
      S->PointerAt(ikMouseMove, OutX, OutY);
    }
    S->FPointerWindow = nullptr;
  }
  static void PointerMotion(void* Data, wl_pointer*, uint32_t, wl_fixed_t X, wl_fixed_t Y) {
    TWaylandSeat* S = Of(Data);
    // Our frame may be dragging the window: the model then hears of its place, not the pointer.
    const bool Dragged =
        S->FPointerWindow && S->FPointerWindow->FramePointer(ikMouseMove, wl_fixed_to_double(X), wl_fixed_to_double(Y), 0, 0);
    // Asked on each motion, as the part under the pointer may have changed; ShowCursor returns
    // early when the name is the same.
    S->ShowCursor(S->FEnterSerial);
    if (Dragged) return;
    S->PointerAt(ikMouseMove, wl_fixed_to_double(X), wl_fixed_to_double(Y));
  }
  static void PointerButton(void* Data, wl_pointer*, uint32_t Serial, uint32_t, uint32_t Button, uint32_t State) {
    TWaylandSeat* S = Of(Data);
    // Buttons other than these three are dropped before they are noted as a press.
    const int Number = Button == BTN_LEFT ? 1 : Button == BTN_MIDDLE ? 2 : Button == BTN_RIGHT ? 3 : 0;
    if (!Number) return;
    const bool Down = State == WL_POINTER_BUTTON_STATE_PRESSED;
    // Noted before the frame is asked, so a press that the frame takes counts as well.
    if (Down) S->NotePress(Serial, S->FPointerWindow);
    // A press on our frame is the frame's, as one on the window manager's is on X11.
    if (S->FPointerWindow &&
        S->FPointerWindow->FramePointer(Down ? ikButtonDown : ikButtonUp, S->FPointerX, S->FPointerY, Number, Serial))
      return;
    // A button event carries no place of its own, so the last one kept by PointerAt is used.
    S->PointerAt(Down ? ikButtonDown : ikButtonUp, S->FPointerX, S->FPointerY, Number);
  }
  static void PointerAxis(void* Data, wl_pointer*, uint32_t, uint32_t Axis, wl_fixed_t Value) {
    TWaylandSeat* S = Of(Data);
    if (Axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;  // sideways turns are ignored, as on X
    if (S->FAxisDiscrete) return;                         // the notches said it already
    // Positive values scroll down; the toolkit's notches count away from the user.
    S->FAxisRest -= wl_fixed_to_double(Value) / UnitsPerNotch;
    // Small turns add up until they make a notch. Three values of 4 bring the rest to -0.4, -0.8
    // and -1.2: the third sends one wheel event of -1 and leaves -0.2 for the next.
    while (S->FAxisRest >= 1) {
      S->FAxisRest -= 1;
      S->PointerAt(ikWheel, S->FPointerX, S->FPointerY, 0, 1);
    }
    while (S->FAxisRest <= -1) {
      S->FAxisRest += 1;
      S->PointerAt(ikWheel, S->FPointerX, S->FPointerY, 0, -1);
    }
  }
  // A frame event closes a group of pointer events that belong together, so the mark set by
  // PointerAxisDiscrete holds for that group only.
  static void PointerFrame(void* Data, wl_pointer*) { Of(Data)->FAxisDiscrete = false; }
  static void PointerAxisSource(void*, wl_pointer*, uint32_t) {}
  // The scrolling has ended; a part of a notch left over must not count towards the next one.
  static void PointerAxisStop(void* Data, wl_pointer*, uint32_t, uint32_t) { Of(Data)->FAxisRest = 0; }
  // Sent from version 8 on only; version 5 is bound.
  static void PointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
  static void PointerAxisDiscrete(void* Data, wl_pointer*, uint32_t Axis, int32_t Discrete) {
    TWaylandSeat* S = Of(Data);
    if (Axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
    // Sent before the axis event of the same frame, which then says nothing more.
    S->FAxisDiscrete = true;
    S->FAxisRest = 0;
    // Each notch is an event of its own: Discrete 2, downwards, queues two events of -1.
    for (int I = 0; I < std::abs(Discrete); ++I) S->PointerAt(ikWheel, S->FPointerX, S->FPointerY, 0, Discrete > 0 ? -1 : 1);
  }

  static void Keymap(void* Data, wl_keyboard*, uint32_t Format, int32_t Fd, uint32_t Size) {
    TWaylandSeat* S = Of(Data);
    if (Format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
      // The descriptor is ours once received, so it is closed on this path too.
      close(Fd);
      return;
    }
    void* Text = mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, Fd, 0);
    // The mapping outlasts the descriptor, which is not needed from here on.
    close(Fd);
    if (Text == MAP_FAILED) return;
    xkb_keymap* Map = xkb_keymap_new_from_string(S->FXkb, static_cast<const char*>(Text), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(Text, Size);
    if (!Map) return;
    xkb_state* State = xkb_state_new(Map);
    if (!State) {
      xkb_keymap_unref(Map);
      return;
    }
    // The old pair goes only after both new objects exist. A keymap that fails to compile leaves
    // the former one working, and FKeymap and FState are replaced together.
    if (S->FState) xkb_state_unref(S->FState);
    if (S->FKeymap) xkb_keymap_unref(S->FKeymap);
    S->FKeymap = Map;
    S->FState = State;
  }
  // Keys already held on entry, listed in the last argument, are not reported as presses. FEntered
  // keeps the window until TakeKeyboardEntered collects it, even if the keyboard has left again by
  // then.
  static void KeyboardEnter(void* Data, wl_keyboard*, uint32_t, wl_surface* Surface, wl_array*) {
    TWaylandSeat* S = Of(Data);
    S->FKeyboardWindow = S->FWindowOf(Surface);
    if (S->FKeyboardWindow) S->FEntered = S->FKeyboardWindow;
  }
  static void KeyboardLeave(void* Data, wl_keyboard*, uint32_t, wl_surface*) {
    TWaylandSeat* S = Of(Data);
    S->FKeyboardWindow = nullptr;
    // The key's release will go to another surface, so without this the key would repeat on and
    // on.
    S->FRepeatCode = 0;
    S->FLeft = true;
  }
  static void Key(void* Data, wl_keyboard*, uint32_t Serial, uint32_t, uint32_t Key, uint32_t State) {
    TWaylandSeat* S = Of(Data);
    const bool Down = State == WL_KEYBOARD_KEY_STATE_PRESSED;
    if (Down) S->NotePress(Serial, S->FKeyboardWindow);
    S->Key(Key + 8, Down);  // evdev codes are XKB's less 8
  }
  static void Modifiers(void* Data, wl_keyboard*, uint32_t, uint32_t Depressed, uint32_t Latched, uint32_t Locked,
                        uint32_t Group) {
    TWaylandSeat* S = Of(Data);
    // The compositor sends one effective layout group; it goes in as the locked layout, with the
    // depressed and latched ones at 0.
    if (S->FState) xkb_state_update_mask(S->FState, Depressed, Latched, Locked, 0, 0, Group);
  }
  // Rate is in repeats a second and Delay in milliseconds. A rate of 0 turns repeating off, and
  // negative values are treated as 0.
  static void RepeatInfo(void* Data, wl_keyboard*, int32_t Rate, int32_t Delay) {
    TWaylandSeat* S = Of(Data);
    S->FRepeatRate = std::max(0, int(Rate));
    S->FRepeatDelay = std::max(0, int(Delay));
  }

  // How far the pointer moved, whatever the surfaces under it did meanwhile: a window our frame
  // drags moves by as much.
  static void RelativeMotion(void* Data, zwp_relative_pointer_v1*, uint32_t, uint32_t, wl_fixed_t DX, wl_fixed_t DY,
                             wl_fixed_t, wl_fixed_t) {
    TWaylandSeat* S = Of(Data);
    // Reported whether or not a drag is going on; the window decides what to do with it.
    if (S->FPointerWindow) S->FPointerWindow->FrameDragBy(wl_fixed_to_double(DX), wl_fixed_to_double(DY));
  }

  static const wl_seat_listener SeatListener;
  static const zwp_relative_pointer_v1_listener RelativeListener;
  static const wl_pointer_listener PointerListener;
  static const wl_keyboard_listener KeyboardListener;
};

const wl_seat_listener TWaylandSeatEvents::SeatListener = {Capabilities, Name};
// The order is that of the protocol's events and must stay so: several entries share a signature,
// and the compiler would not notice them swapped.
const wl_pointer_listener TWaylandSeatEvents::PointerListener = {
    PointerEnter, PointerLeave, PointerMotion, PointerButton, PointerAxis, PointerFrame, PointerAxisSource,
    PointerAxisStop, PointerAxisDiscrete, PointerAxisValue120};
const zwp_relative_pointer_v1_listener TWaylandSeatEvents::RelativeListener = {RelativeMotion};
const wl_keyboard_listener TWaylandSeatEvents::KeyboardListener = {Keymap, KeyboardEnter, KeyboardLeave,
                                                                   Key,    Modifiers,     RepeatInfo};

// Only the seat's listener is added here. The pointer and keyboard are created when the
// capabilities event is dispatched; without a seat there is no input at all.
TWaylandSeat::TWaylandSeat(TWaylandConnection& Connection, std::deque<TInputEvent>& Queue,
                           std::function<TWaylandWindow*(wl_surface*)> WindowOf, std::function<int64_t()> Now)
    : FConnection(Connection), FQueue(Queue), FWindowOf(std::move(WindowOf)), FNow(std::move(Now)) {
  FXkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (wl_seat* Seat = FConnection.Seat()) wl_seat_add_listener(Seat, &TWaylandSeatEvents::SeatListener, this);
}

// The cursor surface goes before the theme, whose buffers it shows. The seat itself is not
// destroyed here.
TWaylandSeat::~TWaylandSeat() {
  if (FRelativePointer) zwp_relative_pointer_v1_destroy(FRelativePointer);
  if (FPointer) wl_pointer_destroy(FPointer);
  if (FKeyboard) wl_keyboard_destroy(FKeyboard);
  if (FCursorSurface) wl_surface_destroy(FCursorSurface);
  if (FCursorTheme) wl_cursor_theme_destroy(FCursorTheme);
  if (FState) xkb_state_unref(FState);
  if (FKeymap) xkb_keymap_unref(FKeymap);
  if (FXkb) xkb_context_unref(FXkb);
}

// The event carries the full set of capabilities, so it is compared with the objects held: a
// device that is new gets its object and listener, one that is gone loses them, and a repeated
// event changes nothing.
void TWaylandSeat::Capabilities(uint32_t Caps) {
  wl_seat* Seat = FConnection.Seat();
  const bool Pointer = Caps & WL_SEAT_CAPABILITY_POINTER, Keyboard = Caps & WL_SEAT_CAPABILITY_KEYBOARD;
  if (Pointer && !FPointer) {
    FPointer = wl_seat_get_pointer(Seat);
    wl_pointer_add_listener(FPointer, &TWaylandSeatEvents::PointerListener, this);
    if (zwp_relative_pointer_manager_v1* M = FConnection.RelativePointers()) {
      FRelativePointer = zwp_relative_pointer_manager_v1_get_relative_pointer(M, FPointer);
      zwp_relative_pointer_v1_add_listener(FRelativePointer, &TWaylandSeatEvents::RelativeListener, this);
    }
  } else if (!Pointer && FPointer) {
    // The relative pointer was made from FPointer and goes before it.
    if (FRelativePointer) zwp_relative_pointer_v1_destroy(FRelativePointer);
    FRelativePointer = nullptr;
    wl_pointer_destroy(FPointer);
    FPointer = nullptr;
    FPointerWindow = nullptr;
  }
  if (Keyboard && !FKeyboard) {
    FKeyboard = wl_seat_get_keyboard(Seat);
    wl_keyboard_add_listener(FKeyboard, &TWaylandSeatEvents::KeyboardListener, this);
  } else if (!Keyboard && FKeyboard) {
    wl_keyboard_destroy(FKeyboard);
    FKeyboard = nullptr;
    FKeyboardWindow = nullptr;
    // No release can arrive from a keyboard that is gone, so the repeat ends here.
    FRepeatCode = 0;
  }
}

// Queues one pointer event for the window under the pointer, with X and Y in coordinates of its
// framed surface.
void TWaylandSeat::PointerAt(TInputKind Kind, double X, double Y, int Button, int Delta) {
  if (!FPointerWindow) return;
  if (Kind == ikMouseMove || Kind == ikButtonDown) {
    // Only places inside the window are kept, for the button and wheel events that have none. The
    // place just outside that PointerLeave reports goes to the model but is not remembered here.
    if (X >= 0 && Y >= 0 && X < FPointerWindow->FullWidth() && Y < FPointerWindow->FullHeight()) {
      FPointerX = X;
      FPointerY = Y;
    }
  }
  TInputEvent E;
  E.Kind = Kind;
  E.Window = FPointerWindow->Handle();
  E.ScreenPos = FPointerWindow->ToModel(X, Y);
  E.Button = Button;
  E.Delta = Delta;
  E.Shift = ShiftFromXkbState(FState);
  // Key events report this as their ScreenPos, since the keyboard knows no place.
  FCursor = E.ScreenPos;
  FQueue.push_back(E);
}

void TWaylandSeat::Key(uint32_t Code, bool Down) {
  // Without a keymap, a key code has no meaning and the event is dropped.
  if (!FState) return;
  TXkbKey K = TranslateXkbKey(FKeymap, FState, Code, Down);
  TInputEvent E;
  E.Kind = Down ? ikKeyDown : ikKeyUp;
  // A key event is queued even when no window has the keyboard; its window handle is 0 then.
  E.Window = FKeyboardWindow ? FKeyboardWindow->Handle() : 0;
  E.Key = K.Key;
  E.Shift = K.Shift;
  E.Text = std::move(K.Text);
  E.ScreenPos = FCursor;
  FQueue.push_back(E);
  // The keymap says which keys repeat. The latest such key wins: with A held, pressing B makes B
  // repeat, and releasing A then leaves B repeating, because only the release of FRepeatCode ends
  // it.
  if (Down && FRepeatRate > 0 && xkb_keymap_key_repeats(FKeymap, Code)) {
    FRepeatCode = Code;
    FRepeatAt = FNow() + FRepeatDelay;
  } else if (!Down && Code == FRepeatCode) {
    FRepeatCode = 0;
  }
}

void TWaylandSeat::TakeRepeats(int64_t Now) {
  // A held key repeats as further key-downs, as on the platform; a program that was busy for a
  // while gets one repeat, not a burst.
  if (!FRepeatCode || Now < FRepeatAt || FRepeatRate <= 0) return;
  const uint32_t Code = FRepeatCode;
  // Key treats this as a fresh press and sets FRepeatAt to the long first delay, so the shorter
  // interval has to be set after the call.
  Key(Code, true);
  FRepeatCode = Code;
  // A rate of 25 gives 40 ms. Above 1000 the division yields 0, and the minimum of 1 keeps the
  // next repeat later than Now.
  FRepeatAt = Now + std::max(1, 1000 / FRepeatRate);
}

void TWaylandSeat::ShowCursor(uint32_t Serial) {
  if (!FPointer) return;
  if (!FCursorTheme) {
    // Looked for once: a motion asks for the cursor again, and a theme missing stays missing.
    if (FCursorThemeTried) return;
    FCursorThemeTried = true;
    const char* Size = std::getenv("XCURSOR_SIZE");
    // A size that is unset or not a number comes out as 0, and so falls back to 24 like one above
    // 256.
    int Pixels = Size ? std::atoi(Size) : 0;
    if (Pixels <= 0 || Pixels > 256) Pixels = 24;
    FCursorTheme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), Pixels, FConnection.Shm());
    if (!FCursorTheme) return;
    FCursorSurface = wl_compositor_create_surface(FConnection.Compositor());
  }
  const char* Wanted = FPointerWindow && FPointerWindow->CursorName() ? FPointerWindow->CursorName() : "left_ptr";
  // This compares addresses, not text. The same name at another address merely sets the cursor
  // once more, but a name rewritten in place would go unnoticed.
  if (Wanted == FCursorShown) return;
  // Recorded before the lookup, so a name the theme lacks is not searched for again on each
  // motion.
  FCursorShown = Wanted;
  wl_cursor* Arrow = wl_cursor_theme_get_cursor(FCursorTheme, Wanted);
  if (!Arrow) Arrow = wl_cursor_theme_get_cursor(FCursorTheme, "left_ptr");
  if (!Arrow) Arrow = wl_cursor_theme_get_cursor(FCursorTheme, "default");
  if (!Arrow || Arrow->image_count == 0) return;
  // Only the first image is used, so an animated cursor stands still.
  wl_cursor_image* Image = Arrow->images[0];
  // The buffer belongs to the theme and must not be destroyed here.
  wl_buffer* Buffer = wl_cursor_image_get_buffer(Image);
  if (!Buffer) return;
  wl_pointer_set_cursor(FPointer, Serial, FCursorSurface, int32_t(Image->hotspot_x), int32_t(Image->hotspot_y));
  wl_surface_attach(FCursorSurface, Buffer, 0, 0);
  wl_surface_damage(FCursorSurface, 0, 0, int32_t(Image->width), int32_t(Image->height));
  wl_surface_commit(FCursorSurface);
}

// Reading clears the flag, so one leave is reported once. It is kept apart from FEntered: after a
// move from one window to another both are set, and both calls have something to report.
bool TWaylandSeat::TakeKeyboardLeft() {
  const bool Left = FLeft;
  FLeft = false;
  return Left;
}

TWaylandWindow* TWaylandSeat::TakeKeyboardEntered() {
  TWaylandWindow* W = FEntered;
  FEntered = nullptr;
  return W;
}

// Buttons and keys share this record, so a newer press of either replaces the older. Window may be
// null when the press hit none of the known windows.
void TWaylandSeat::NotePress(uint32_t Serial, TWaylandWindow* Window) {
  FPressSerial = Serial;
  FPressWindow = Window;
  FPressTime = FNow();
}

// Events already queued stay there: they carry the window's handle, not this pointer. The serial
// and time of the last press stay as well; only its window is cleared.
void TWaylandSeat::Forget(TWaylandWindow* Window) {
  if (FPressWindow == Window) FPressWindow = nullptr;
  if (FPointerWindow == Window) FPointerWindow = nullptr;
  if (FKeyboardWindow == Window) FKeyboardWindow = nullptr;
  if (FEntered == Window) FEntered = nullptr;
}
