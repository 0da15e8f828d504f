/*
 * Plays a screen in memory. Scripted calls append events to FInput, which PollInput hands out in
 * order; in the other direction the window calls and Present record what the model shows, with one
 * picture per window in device pixels. The cursor follows mouse events as they are taken, not as
 * they are queued, so a scripted press first looks at the end of the queue for its place.
 */
#include "toolkit/display/headless/HeadlessDisplay.h"

#include <algorithm>
#include <utility>

THeadlessDisplay::THeadlessDisplay(int Width, int Height) : THeadlessDisplay(Width, Height, {0, 0, Width, Height}) {}

THeadlessDisplay::THeadlessDisplay(int Width, int Height, TRect WorkArea)
    : FScreen{0, 0, Width, Height}, FWorkArea(WorkArea), FMonitors{{FScreen, WorkArea, true}} {}

THeadlessDisplay::THeadlessDisplay(std::vector<TMonitor> Monitors) { UseMonitors(std::move(Monitors)); }

void THeadlessDisplay::UseMonitors(std::vector<TMonitor> Monitors) {
  FMonitors = std::move(Monitors);
  FScreen = {};
  FWorkArea = {};
  for (TMonitor& M : FMonitors) {
    // Filled in before the unions, so that FWorkArea counts this monitor too. Two 800 x 600
    // monitors side by side from 0, 0 give a 1600 x 600 screen.
    if (M.WorkArea.IsEmpty()) M.WorkArea = M.Bounds;
    FScreen = FScreen.Union(M.Bounds);
    FWorkArea = FWorkArea.Union(M.WorkArea);
  }
}

void THeadlessDisplay::SetScaleFactor(double Factor) {
  FScaleFactor = TDeviceScale::Quantised(Factor);
  // Pictures follow the factor at once, those of hidden windows too, so that the next Present at
  // the new scale finds its room.
  for (auto& [Handle, Window] : FWindows) SizePicture(Window);
}

// The picture holds the surface's device pixels; what was never presented is black.
void THeadlessDisplay::SizePicture(const TNativeWindow& Window) {
  TBitmap& Shown = FPictures[Window.Handle];
  const TDeviceScale Scale{FScaleFactor};
  // The right and bottom edges, not the client's width and height: the surface starts at 0, 0 and
  // also holds what lies above the client, such as a menu bar.
  const int W = Scale.Edge(std::max(0, Window.ClientOnSurface.Right));
  const int H = Scale.Edge(std::max(0, Window.ClientOnSurface.Bottom));
  // An unchanged size leaves the picture alone, so an update of the caption, say, does not lose
  // what was painted.
  if (Shown.Width() != W || Shown.Height() != H) Shown.SetSize(W, H);
}

void THeadlessDisplay::WindowUpdated(const TNativeWindow& Window) {
  FWindows[Window.Handle] = Window;
  FMapped[Window.Handle] = true;
  SizePicture(Window);
}

void THeadlessDisplay::WindowHidden(HWND Handle) { FMapped[Handle] = false; }

void THeadlessDisplay::WindowDestroyed(HWND Handle) {
  FWindows.erase(Handle);
  FMapped.erase(Handle);
  FPictures.erase(Handle);
}

bool THeadlessDisplay::IsMapped(HWND Handle) const {
  auto It = FMapped.find(Handle);
  return It != FMapped.end() && It->second;
}

void THeadlessDisplay::Present(HWND Handle, const TRect& Damage, const TBitmap& Pixels, TPoint PixelsAt) {
  // Recorded before any clipping, and even for a window without a picture.
  FPresented.push_back({Handle, Damage});
  auto It = FPictures.find(Handle);
  if (It == FPictures.end()) return;
  TBitmap& Shown = It->second;
  // Clipped to the picture and to the pixels supplied, so a band copies just its own rows. With
  // PixelsAt.Y at 100, surface row 105 is read from row 5 of Pixels.
  const TRect Area = Damage.Intersect({0, 0, Shown.Width(), Shown.Height()})
                         .Intersect(Bounds(PixelsAt.X, PixelsAt.Y, Pixels.Width(), Pixels.Height()));
  for (int Y = Area.Top; Y < Area.Bottom; ++Y)
    std::copy_n(Pixels.Pixels() + size_t(Y - PixelsAt.Y) * Pixels.Width() + (Area.Left - PixelsAt.X), Area.Width(),
                Shown.Pixels() + size_t(Y) * Shown.Width() + Area.Left);
}

TBitmap* THeadlessDisplay::Picture(HWND Handle) {
  auto It = FPictures.find(Handle);
  return It == FPictures.end() ? nullptr : &It->second;
}

bool THeadlessDisplay::PollInput(TInputEvent& Event) {
  if (FInput.empty()) return false;
  Event = FInput.front();
  FInput.pop_front();
  if (Event.Kind == ikMouseMove || Event.Kind == ikButtonDown || Event.Kind == ikButtonUp) FCursor = Event.ScreenPos;
  return true;
}

// Time moves only here: to the deadline the loop waits for. Nothing else can arrive, so a wait
// without a deadline reports that it would wait for ever.
bool THeadlessDisplay::Wait(int64_t Deadline) {
  if (!FInput.empty()) return true;
  if (Deadline < 0) return false;
  // The clock does not run backwards: at 1000, a deadline of 900 leaves it at 1000 and one of 1250
  // moves it to 1250.
  FNow = std::max(FNow, Deadline);
  return true;
}

static TInputEvent MakeEvent(TInputKind Kind) {
  TInputEvent E;
  E.Kind = Kind;
  return E;
}

void THeadlessDisplay::MoveMouse(int X, int Y, uint32_t Shift) {
  TInputEvent E = MakeEvent(ikMouseMove);
  E.ScreenPos = {X, Y};
  E.Shift = Shift;
  FInput.push_back(E);
}

void THeadlessDisplay::MoveMouseToDevicePixel(int X, int Y, uint32_t Shift) {
  const TPoint Logical = TDeviceScale{FScaleFactor}.LogicalOf(TPoint{X, Y});
  MoveMouse(Logical.X, Logical.Y, Shift);
}

void THeadlessDisplay::Press(int Button, uint32_t Shift) {
  TInputEvent E = MakeEvent(ikButtonDown);
  // Only a move at the very end of the queue gives the place; otherwise the press lands where
  // PollInput last left the cursor.
  E.ScreenPos = FInput.empty() || FInput.back().Kind != ikMouseMove ? FCursor : FInput.back().ScreenPos;
  E.Button = Button;
  E.Shift = Shift;
  FInput.push_back(E);
}

void THeadlessDisplay::Release(int Button, uint32_t Shift) {
  TInputEvent E = MakeEvent(ikButtonUp);
  E.ScreenPos = FInput.empty() ? FCursor : FInput.back().ScreenPos;
  E.Button = Button;
  E.Shift = Shift;
  FInput.push_back(E);
}

void THeadlessDisplay::Click(int X, int Y) {
  // The move must be queued first: Press takes its place from it, and Release takes its own from
  // the press.
  MoveMouse(X, Y);
  Press();
  Release();
}

void THeadlessDisplay::Wheel(int Delta) {
  TInputEvent E = MakeEvent(ikWheel);
  E.ScreenPos = FInput.empty() ? FCursor : FInput.back().ScreenPos;
  E.Delta = Delta;
  FInput.push_back(E);
}

void THeadlessDisplay::KeyDown(uint32_t Key, uint32_t Shift, const std::string& Text) {
  TInputEvent E = MakeEvent(ikKeyDown);
  E.Key = Key;
  E.Shift = Shift;
  E.Text = Text;
  FInput.push_back(E);
}

void THeadlessDisplay::KeyUp(uint32_t Key, uint32_t Shift) {
  TInputEvent E = MakeEvent(ikKeyUp);
  E.Key = Key;
  E.Shift = Shift;
  FInput.push_back(E);
}

void THeadlessDisplay::Key(uint32_t Key, uint32_t Shift, const std::string& Text) {
  KeyDown(Key, Shift, Text);
  KeyUp(Key, Shift);
}

void THeadlessDisplay::RequestClose(HWND Handle) {
  TInputEvent E = MakeEvent(ikCloseRequest);
  E.Window = Handle;
  FInput.push_back(E);
}

void THeadlessDisplay::Expose(HWND Handle, const TRect& Area) {
  TInputEvent E = MakeEvent(ikExpose);
  E.Window = Handle;
  E.Bounds = Area;
  FInput.push_back(E);
}

void THeadlessDisplay::WindowManagerSetsState(HWND Handle, bool Maximized) {
  TInputEvent E = MakeEvent(ikWindowState);
  E.Window = Handle;
  E.Maximized = Maximized;
  FInput.push_back(E);
}

void THeadlessDisplay::OtherProgramActivates() { FInput.push_back(MakeEvent(ikDeactivate)); }

void THeadlessDisplay::DesktopSetsScale(double Factor) {
  // The factor and the pictures change before the event is queued, so its handler already reads
  // the new scale.
  SetScaleFactor(Factor);
  FInput.push_back(MakeEvent(ikScaleChanged));
}

void THeadlessDisplay::ConnectionBreaks() { FInput.push_back(MakeEvent(ikDisplayGone)); }

void THeadlessDisplay::ChangeMonitors(std::vector<TMonitor> Monitors) {
  // The new screen holds at once, even while events queued earlier still wait to be taken.
  UseMonitors(std::move(Monitors));
  FInput.push_back(MakeEvent(ikDisplayChange));
}

void THeadlessDisplay::UserActivates(HWND Handle) {
  TInputEvent E = MakeEvent(ikActivate);
  E.Window = Handle;
  FInput.push_back(E);
}
