// The X11 back end's input against a real X server, alone and under openbox: what the user
// does with pointer, keyboard and window manager comes back as the toolkit's raw input, in the
// model's coordinates; waiting sleeps; the clipboard and the primary selection answer. (A lost
// server ends the process: DisplayLostTest.)
#include "X11Fixture.h"

#include <X11/keysym.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace X11Test;

class X11InputTest : public TX11Fixture {
 protected:
  // What another program gets when it asks for Selection as Target: the bytes, or for TARGETS
  // the names of the targets offered, or "(refused)".
  std::string Paste(Atom Selection, const char* Target) {
    Window Requestor = XCreateSimpleWindow(Peer, DefaultRootWindow(Peer), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(Peer, Selection, A(Target), A("QX_PASTE"), Requestor, CurrentTime);
    XFlush(Peer);
    XEvent N = {};
    const bool Answered = Pump([&] { return XCheckTypedWindowEvent(Peer, Requestor, SelectionNotify, &N); });
    std::string Result = "(refused)";
    if (Answered && N.xselection.property != None) {
      if (std::string(Target) == "TARGETS") {
        Result.clear();
        for (long T : Longs(Requestor, "QX_PASTE", XA_ATOM)) {
          char* Name = XGetAtomName(Peer, Atom(T));
          Result += (Result.empty() ? "" : " ") + std::string(Name ? Name : "?");
          if (Name) XFree(Name);
        }
      } else {
        Result = Bytes(Requestor, A("QX_PASTE"), A(Target));
      }
    }
    XDestroyWindow(Peer, Requestor);
    return Result;
  }
};

TEST_P(X11InputTest, PointerInputArrivesInModelCoordinates) {
  TBitmap Surface(300, 200);
  TNativeWindow W = Form(7, "Pointer", Surface, {100, 80});
  Window Id = Show(W);
  TPoint Origin = RootPos(Id);
  TPoint P = {Origin.X + 50, Origin.Y + 40};
  // Without a window manager the model's coordinates are the root's.
  TPoint Expected = WM() ? ModelPoint(W, Id, P) : P;
  Events.clear();
  ASSERT_TRUE(Xdotool({"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)}));
  ASSERT_TRUE(Pump([&] {
    return Find([&](const TInputEvent& E) { return E.Kind == ikMouseMove && E.ScreenPos == Expected; });
  })) << Trace();
  EXPECT_EQ(Display->CursorPos(), Expected);

  struct TCase {
    const char* Button;
    TInputKind Kind;
    int Number, Delta;
  } Cases[] = {{"1", ikButtonDown, 1, 0}, {"3", ikButtonDown, 3, 0}, {"4", ikWheel, 0, 1}, {"5", ikWheel, 0, -1}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Button);
    Events.clear();
    ASSERT_TRUE(Xdotool({"click", C.Button}));
    auto Match = [&](const TInputEvent& E) {
      return E.Kind == C.Kind && E.Window == 7 && E.Button == C.Number && E.Delta == C.Delta && E.ScreenPos == Expected;
    };
    ASSERT_TRUE(Pump([&] { return Find(Match) && (C.Kind == ikWheel || Seen(ikButtonUp)); })) << Trace();
    if (C.Kind == ikButtonDown) {
      const TInputEvent* Up = Find([](const TInputEvent& E) { return E.Kind == ikButtonUp; });
      EXPECT_EQ(Up->Button, C.Number);
      EXPECT_EQ(Up->ScreenPos, Expected);
    } else {
      EXPECT_FALSE(Seen(ikButtonUp)) << "a wheel notch is no button";
    }
  }

  // Held down and dragged out of the window, the button keeps the pointer reported.
  Events.clear();
  ASSERT_TRUE(Xdotool({"mousedown", "1"}));
  ASSERT_TRUE(Xdotool({"mousemove", "--sync", std::to_string(Origin.X + 350), std::to_string(Origin.Y + 250)}));
  ASSERT_TRUE(Xdotool({"mouseup", "1"}));
  TPoint Outside = {Expected.X + 300, Expected.Y + 210};
  ASSERT_TRUE(Pump([&] {
    return Find([&](const TInputEvent& E) { return E.Kind == ikButtonUp && E.ScreenPos == Outside; });
  })) << Trace();
}

TEST_P(X11InputTest, KeysArriveAsVirtualKeysWithTheirText) {
  TBitmap Surface(200, 100);
  TNativeWindow W = Form(3, "Keys", Surface, {100, 80});
  Window Id = Show(W);
  ASSERT_TRUE(Focused(Id));
  struct TCase {
    const char* Keys;
    uint32_t Key;
    std::string Text;
    uint32_t Shift;
  } Cases[] = {
      {"a", 'A', "a", 0},
      {"shift+a", 'A', "A", ssShift},
      {"ctrl+a", 'A', "\x01", ssCtrl},
      {"5", '5', "5", 0},
      {"shift+1", '1', "!", ssShift},
      {"Return", VK_RETURN, "\r", 0},
      {"Escape", VK_ESCAPE, "\x1b", 0},
      {"Tab", VK_TAB, "\t", 0},
      {"BackSpace", VK_BACK, "\b", 0},
      {"space", VK_SPACE, " ", 0},
      {"Left", VK_LEFT, "", 0},
      {"Up", VK_UP, "", 0},
      {"Right", VK_RIGHT, "", 0},
      {"Down", VK_DOWN, "", 0},
      {"Home", VK_HOME, "", 0},
      {"End", VK_END, "", 0},
      {"Prior", VK_PRIOR, "", 0},
      {"Next", VK_NEXT, "", 0},
      {"F10", VK_F10, "", 0},
      {"Alt_L", VK_MENU, "", ssAlt},
      {"Control_L", VK_CONTROL, "", ssCtrl},
      {"Shift_L", VK_SHIFT, "", ssShift},
      // Keys of other layouts, put on the map below: a Latin-1 letter, and the euro as a
      // Unicode key symbol.
      {"eacute", 0, "\xC3\xA9", 0},
      {"U20AC", 0, "\xE2\x82\xAC", 0},
  };
  // xdotool would map keys it does not find only for the moment of the key press, and take
  // them away before we read the event: map them to spare key codes for good.
  int Min, Max, PerCode;
  XDisplayKeycodes(Peer, &Min, &Max);
  KeySym* Map = XGetKeyboardMapping(Peer, KeyCode(Min), Max - Min + 1, &PerCode);
  std::vector<KeySym> Extra = {XK_eacute, 0x010020AC};
  for (int Code = Max; Code >= Min && !Extra.empty(); --Code) {
    bool Spare = true;
    for (int I = 0; I < PerCode; ++I) Spare = Spare && Map[(Code - Min) * PerCode + I] == NoSymbol;
    if (!Spare) continue;
    KeySym Syms[2] = {Extra.back(), Extra.back()};
    XChangeKeyboardMapping(Peer, Code, 2, Syms, 1);
    Extra.pop_back();
  }
  XFree(Map);
  XSync(Peer, False);
  ASSERT_TRUE(Extra.empty()) << "no spare key codes";
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Keys);
    Events.clear();
    ASSERT_TRUE(Xdotool({"key", C.Keys}));
    auto IsDown = [&](const TInputEvent& E) { return E.Kind == ikKeyDown && E.Key == C.Key && E.Text == C.Text; };
    ASSERT_TRUE(Pump([&] {
      return Find(IsDown) && Find([&](const TInputEvent& E) { return E.Kind == ikKeyUp && E.Key == C.Key; });
    })) << Trace();
    EXPECT_EQ(Find(IsDown)->Shift, C.Shift);
    EXPECT_EQ(Find(IsDown)->Window, 3u);
    // A modifier's own release leaves its bit off.
    const TInputEvent* Up = Find([&](const TInputEvent& E) { return E.Kind == ikKeyUp && E.Key == C.Key; });
    if (C.Key == VK_MENU || C.Key == VK_CONTROL || C.Key == VK_SHIFT) {
      EXPECT_EQ(Up->Shift, 0u);
    }
  }
}

TEST_P(X11InputTest, CloseBoxAsksTheModelToClose) {
  TBitmap Surface(200, 100);
  TNativeWindow W = Form(5, "Close", Surface, {100, 80});
  Window Id = Show(W);
  Events.clear();
  if (WM()) {
    // The window manager's own binding sends the request.
    ASSERT_TRUE(Focused(Id));
    ASSERT_TRUE(Xdotool({"key", "alt+F4"}));
  } else {
    XEvent E = {};
    E.xclient.type = ClientMessage;
    E.xclient.window = Id;
    E.xclient.message_type = A("WM_PROTOCOLS");
    E.xclient.format = 32;
    E.xclient.data.l[0] = long(A("WM_DELETE_WINDOW"));
    E.xclient.data.l[1] = CurrentTime;
    XSendEvent(Peer, Id, False, NoEventMask, &E);
    XFlush(Peer);
  }
  ASSERT_TRUE(Pump([&] { return Seen(ikCloseRequest, 5); })) << Trace();
  EXPECT_EQ(MapState(Id), IsViewable) << "closing is the model's decision";
}

TEST_P(X11InputTest, ActivationFollowsTheModelAndOnlyTheUsersIsReported) {
  TBitmap MainSurface(300, 200), PopupSurface(150, 100), OtherSurface(200, 150);
  TNativeWindow Main = Form(1, "Main", MainSurface, {50, 50});
  Window MainId = Show(Main);
  ASSERT_TRUE(Focused(MainId));
  // A popup shown without activation leaves the focus where it is.
  TNativeWindow Popup = Form(2, "Popup", PopupSurface, {500, 50});
  Popup.ToolWindow = true;
  Popup.TransientFor = 1;
  Show(Popup, false);
  Window F;
  int Revert;
  XGetInputFocus(Peer, &F, &Revert);
  EXPECT_EQ(F, MainId);

  TNativeWindow Other = Form(3, "Other", OtherSurface, {500, 400});
  Window OtherId = Show(Other);
  ASSERT_TRUE(Focused(OtherId));
  EXPECT_FALSE(Seen(ikActivate)) << "the model asked for it: " << Trace();

  // The user clicks the main window.
  Events.clear();
  TPoint P = RootPos(MainId);
  ASSERT_TRUE(Xdotool({"mousemove", "--sync", std::to_string(P.X + 10), std::to_string(P.Y + 10)}));
  ASSERT_TRUE(Xdotool({"click", "1"}));
  ASSERT_TRUE(Pump([&] { return Seen(ikButtonUp, 1); })) << Trace();
  if (WM()) {
    ASSERT_TRUE(Pump([&] { return Seen(ikActivate, 1); })) << Trace();
  } else {
    // Nobody moves the focus: the model activates on the click itself.
    X->Sync();
    TInputEvent E;
    while (Display->PollInput(E)) Events.push_back(E);
    EXPECT_FALSE(Seen(ikActivate)) << Trace();
  }
}

// A busy window manager carries out a map request after the model has hidden the window again
// (xfwm4 does, as a quick glide over the board shows and hides a popup at once): the window the
// model has hidden goes again, and comes back when shown. The test's connection maps it as the
// late manager would.
TEST_P(X11InputTest, AHiddenWindowMappedLateGoesAgain) {
  TBitmap Surface(150, 100);
  TNativeWindow Popup = Form(2, "Popup", Surface, {500, 50});
  Popup.ToolWindow = true;
  Window Id = Show(Popup, false);
  Display->WindowHidden(2);
  ASSERT_TRUE(Pump([&] {
    std::vector<long> State = Longs(Id, "WM_STATE", A("WM_STATE"));
    return MapState(Id) == IsUnmapped && (State.empty() || State[0] == WithdrawnState);
  })) << "the window was not withdrawn";

  XSelectInput(Peer, Id, StructureNotifyMask);
  XMapWindow(Peer, Id);
  XFlush(Peer);
  XEvent E;
  ASSERT_TRUE(Pump([&] { return XCheckTypedWindowEvent(Peer, Id, MapNotify, &E); })) << "the late map never took effect";
  EXPECT_TRUE(Pump([&] { return MapState(Id) == IsUnmapped; })) << "the hidden window stayed on the screen";

  Show(Popup, false);
  EXPECT_EQ(MapState(Id), IsViewable);
}

// A busy window manager catches up late: the model asked for the popup's activation and then
// for the main window's again, and the user typed into the main window before the manager got
// to either. The focus passing through the popup on its way back is the manager carrying out
// the request the model replaced, not the user's choice.
TEST_P(X11InputTest, TheFocusPassingThroughAReplacedActivationIsNotReported) {
  if (!WM()) GTEST_SKIP() << "without a window manager the focus moves at once";
  TBitmap MainSurface(300, 200), PopupSurface(150, 100);
  TNativeWindow Main = Form(1, "Main", MainSurface, {50, 50});
  Window MainId = Show(Main);
  ASSERT_TRUE(Focused(MainId));
  TNativeWindow Popup = Form(2, "Popup", PopupSurface, {500, 50});
  Popup.ToolWindow = true;
  Popup.TransientFor = 1;
  Window PopupId = Show(Popup, false);
  XSelectInput(Peer, PopupId, FocusChangeMask);
  XSync(Peer, False);

  Events.clear();
  ASSERT_TRUE(Server.PauseWindowManager(true));
  Display->WindowActivated(2);
  Display->WindowActivated(1);
  X->Sync();
  const bool Typed = Xdotool({"key", "a"}) && Pump([&] { return Seen(ikKeyDown, 1); });
  ASSERT_TRUE(Server.PauseWindowManager(false));
  ASSERT_TRUE(Typed) << "the key did not reach the main window: " << Trace();

  XEvent E;
  ASSERT_TRUE(Pump([&] { return XCheckTypedWindowEvent(Peer, PopupId, FocusIn, &E); }))
      << "the window manager never carried out the popup's activation";
  ASSERT_TRUE(Focused(MainId)) << "the window manager did not carry out the main window's activation after it";
  X->Sync();
  TInputEvent Ev;
  while (Display->PollInput(Ev)) Events.push_back(Ev);
  EXPECT_FALSE(Seen(ikActivate, 2)) << Trace();
}

TEST_P(X11InputTest, WindowManagerMovesAndResizesAreReportedAsTheSurfaceArea) {
  TBitmap Surface(300, 200);
  TNativeWindow W = Form(1, "Resize", Surface, {100, 80});
  Window Id = Show(W);
  Events.clear();
  ASSERT_TRUE(Xdotool({"windowsize", std::to_string(Id), "400", "250"}));
  ASSERT_TRUE(Pump([&] {
    return Find([](const TInputEvent& E) { return E.Kind == ikResize && E.Bounds.Width() == 400 && E.Bounds.Height() == 250; });
  })) << Trace();
  const TInputEvent* R = Find([](const TInputEvent& E) { return E.Kind == ikResize; });
  EXPECT_EQ(R->Window, 1u);
  EXPECT_EQ((TPoint{R->Bounds.Left, R->Bounds.Top}), W.SurfaceOrigin) << "a resize alone does not move";

  Events.clear();
  ASSERT_TRUE(Xdotool({"windowmove", std::to_string(Id), "200", "150"}));
  ASSERT_TRUE(Pump([&] {
    return Find([](const TInputEvent& E) { return E.Kind == ikResize && E.Bounds.Left != 104; });
  })) << Trace();
  R = Find([](const TInputEvent& E) { return E.Kind == ikResize && E.Bounds.Left != 104; });
  // Whatever the real frame: the model's outer corner goes where the real one went.
  TPoint Frame = FramePos(Id);
  EXPECT_EQ(R->Bounds, Bounds(Frame.X + (WM() ? FrameWidth : 0), Frame.Y + (WM() ? FrameWidth + CaptionHeight : 0), 400, 250))
      << Trace();

  // The model follows; nothing more to report.
  W.Bounds = Bounds(R->Bounds.Left - FrameWidth, R->Bounds.Top - FrameWidth - CaptionHeight, 408, 277);
  W.SurfaceOrigin = {R->Bounds.Left, R->Bounds.Top};
  Surface.SetSize(400, 250);
  W.ClientOnSurface = Bounds(0, 0, 400, 250);
  Events.clear();
  Display->WindowUpdated(W);
  Present(1, {0, 0, 400, 250});
  X->Sync();
  TInputEvent E;
  while (Display->PollInput(E)) Events.push_back(E);
  EXPECT_FALSE(Seen(ikResize)) << Trace();
}

TEST_P(X11InputTest, WaitSleepsUntilItsDeadline) {
  TInputEvent E;
  while (Display->PollInput(E)) {
  }
  rusage Before, After;
  getrusage(RUSAGE_SELF, &Before);
  int64_t Deadline = Display->Now() + 300;
  int Waits = 0;
  while (Display->Now() < Deadline) {
    ASSERT_TRUE(Display->Wait(Deadline));
    ++Waits;
    while (Display->PollInput(E)) {
    }
  }
  getrusage(RUSAGE_SELF, &After);
  EXPECT_GE(Display->Now(), Deadline);
  // Asleep in the kernel, not spinning: one wake-up (a stray server event may add one).
  EXPECT_LE(Waits, 3);
  long Sleeps = After.ru_nvcsw - Before.ru_nvcsw;
  EXPECT_GE(Sleeps, 1);
  EXPECT_LE(Sleeps, 10);
}

// Another descriptor waited on beside the connection wakes the wait as soon as it is ready, and
// is told so; the connection alone does not mark it.
TEST_P(X11InputTest, WaitWakesForAnotherDescriptor) {
  TInputEvent E;
  while (Display->PollInput(E)) {
  }
  int Pipe[2];
  ASSERT_EQ(pipe(Pipe), 0);
  std::vector<TWaitDescriptor> Others{{Pipe[0], POLLIN, 0}};
  const int64_t Start = Display->Now();
  ASSERT_TRUE(Display->WaitWith(Start + 200, Others));
  while (Display->PollInput(E)) {
  }
  EXPECT_EQ(Others[0].Ready & POLLIN, 0);
  ASSERT_EQ(write(Pipe[1], "x", 1), 1);
  const int64_t Deadline = Display->Now() + 60000;
  ASSERT_TRUE(Display->WaitWith(Deadline, Others));
  EXPECT_NE(Others[0].Ready & POLLIN, 0);
  EXPECT_LT(Display->Now(), Deadline);
  close(Pipe[0]);
  close(Pipe[1]);
}

// Ctrl+C fills CLIPBOARD and a finished selection fills PRIMARY; both are answered alike, and
// each keeps its own text.
TEST_P(X11InputTest, CopiedAndSelectedTextIsOfferedAsUtf8AndLatin1) {
  struct TCase {
    const char* Selection;
    void (TDisplay::*Set)(const std::string&);
  } Cases[] = {{"CLIPBOARD", &TDisplay::SetClipboardText}, {"PRIMARY", &TDisplay::SetPrimarySelectionText}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Selection);
    const std::string Text = std::string("Grüße vom QX-4410 – ") + C.Selection;
    (Display.get()->*C.Set)(Text);
    X->Sync();
    EXPECT_EQ(Paste(A(C.Selection), "TARGETS"), "TARGETS UTF8_STRING STRING");
    EXPECT_EQ(Paste(A(C.Selection), "UTF8_STRING"), Text);
    EXPECT_EQ(Paste(A(C.Selection), "STRING"), std::string("Gr\xfc\xdf" "e vom QX-4410 ? ") + C.Selection);
    EXPECT_EQ(Paste(A(C.Selection), "application/x-unknown"), "(refused)");
  }
  EXPECT_EQ(Paste(A("CLIPBOARD"), "UTF8_STRING"), "Grüße vom QX-4410 – CLIPBOARD");
}

// Another program's selection replaces ours, as on every X desktop: we let PRIMARY go quietly and
// take it again with the next selection the user makes.
TEST_P(X11InputTest, AnotherProgramTakingPrimaryMakesUsLetItGo) {
  Display->SetPrimarySelectionText("ours");
  X->Sync();
  ASSERT_TRUE(X->OwnsPrimarySelection());
  Window Other = XCreateSimpleWindow(Peer, DefaultRootWindow(Peer), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(Peer, XA_PRIMARY, Other, CurrentTime);
  XFlush(Peer);
  EXPECT_TRUE(Pump([&] { return !X->OwnsPrimarySelection(); })) << "the selection's loss went unnoticed";
  EXPECT_EQ(XGetSelectionOwner(Peer, XA_PRIMARY), Other);
  Display->SetPrimarySelectionText("ours again");
  X->Sync();
  EXPECT_TRUE(X->OwnsPrimarySelection());
  EXPECT_EQ(Paste(XA_PRIMARY, "UTF8_STRING"), "ours again");
  XDestroyWindow(Peer, Other);
}

INSTANTIATE_TEST_SUITE_P(, X11InputTest, ::testing::Values(false, true), ServerKind);

}  // namespace
