#include "toolkit/display/x11/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "toolkit/core/Utf8.h"
#include "toolkit/display/x11/X11Connection.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

constexpr long WindowEvents = ExposureMask | StructureNotifyMask | PropertyChangeMask | FocusChangeMask |
                              KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                              PointerMotionMask | EnterWindowMask | LeaveWindowMask;

// _NET_WM_STATE message actions.
constexpr long StateRemove = 0;
constexpr long StateAdd = 1;

// _MOTIF_WM_HINTS: which functions the window manager offers for the window.
constexpr long MwmHintsFunctions = 1;
constexpr long MwmFuncResize = 2;
constexpr long MwmFuncMove = 4;
constexpr long MwmFuncMinimize = 8;
constexpr long MwmFuncMaximize = 16;
constexpr long MwmFuncClose = 32;
constexpr long MwmHintsDecorations = 2;
constexpr long MwmDecorBorder = 2;
constexpr long MwmDecorResizeHandle = 4;
constexpr long MwmDecorTitle = 8;
constexpr long MwmDecorMenu = 16;
constexpr long MwmDecorMinimize = 32;
constexpr long MwmDecorMaximize = 64;

// Division that rounds toward minus infinity, for positions left of or above the window.

// WM_NAME is Latin-1 text: characters beyond it become '?'.
std::string Latin1FromUtf8(const std::string& S) {
  std::string Out;
  for (size_t I = 0; I < S.size();) {
    const uint32_t Code = NextCodePoint(S, I);  // U+FFFD for a malformed byte, which becomes '?'
    Out += Code <= 0xFF && Code != 0 ? char(Code) : '?';
  }
  return Out;
}

bool SameWindowKind(const TNativeWindow& A, const TNativeWindow& B) {
  return A.ToolWindow == B.ToolWindow && A.Dialog == B.Dialog && A.Modal == B.Modal && A.Sizeable == B.Sizeable &&
         A.Popup == B.Popup &&
         A.TransientFor == B.TransientFor;
}

}  // namespace

TX11Window::TX11Window(TX11Connection& Connection, const TNativeWindow& Form, Window TransientFor, TPoint PopupShift)
    : FConnection(Connection), FForm(Form), FImage(Connection), FPopupShift(PopupShift) {
  Display* D = Dpy();
  const TDeviceScale S = FConnection.DeviceScale();
  FRequestedPos = RequestedPosition();
  FRequestedWidth = S.Edge(SurfaceWidth());
  FRequestedHeight = S.Edge(SurfaceHeight());
  XSetWindowAttributes A;
  std::memset(&A, 0, sizeof A);
  // No background: the server would clear what we are about to present, and it would flicker.
  A.background_pixmap = None;
  A.border_pixel = 0;
  A.colormap = FConnection.ColorMap();
  A.bit_gravity = NorthWestGravity;
  A.event_mask = WindowEvents;
  // Drop-down menus bypass the window manager, which would frame, place and focus them.
  A.override_redirect = Form.Popup ? True : False;
  FId = XCreateWindow(D, FConnection.Root(), FRequestedPos.X, FRequestedPos.Y, unsigned(FRequestedWidth),
                      unsigned(FRequestedHeight), 0, FConnection.Depth(), InputOutput, FConnection.DrawVisual(),
                      CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask | CWOverrideRedirect, &A);
  FParent = FConnection.Root();
  XGCValues Values;
  Values.graphics_exposures = False;
  FGc = XCreateGC(D, FId, GCGraphicsExposures, &Values);

  SetNames();
  SetClassAndOwner();
  SetTypeAndTransient(TransientFor);
  SetMotifHints();
  SetSizeHints();
  FConnection.SetAtomList(FId, FConnection.Atoms()._NET_WM_STATE, States());
  FShown = true;
  FMapPending = true;
}

TX11Window::~TX11Window() {
  XFreeGC(Dpy(), FGc);
  XDestroyWindow(Dpy(), FId);
}

Display* TX11Window::Dpy() const { return FConnection.Dpy(); }

int TX11Window::SurfaceWidth() const {
  int W = FForm.ClientOnSurface.Right;
  return std::clamp(W, 1, int(32767 / FConnection.DeviceScale().Factor));
}

int TX11Window::SurfaceHeight() const {
  int H = FForm.ClientOnSurface.Bottom;
  return std::clamp(H, 1, int(32767 / FConnection.DeviceScale().Factor));
}

TPoint TX11Window::RequestedPosition() const {
  const TDeviceScale S = FConnection.DeviceScale();
  // With NorthWest gravity a window manager puts its frame's top-left at the requested point.
  if (FConnection.HasWindowManager() && !FForm.Popup) return {S.Edge(FForm.Bounds.Left), S.Edge(FForm.Bounds.Top)};
  if (FForm.Popup) return {S.Edge(FForm.SurfaceOrigin.X) + FPopupShift.X, S.Edge(FForm.SurfaceOrigin.Y) + FPopupShift.Y};
  return {S.Edge(FForm.SurfaceOrigin.X), S.Edge(FForm.SurfaceOrigin.Y)};
}

TPoint TX11Window::SurfaceShift() const {
  if (!FViewable) return {};
  int X = 0, Y = 0;
  Window Child;
  if (!XTranslateCoordinates(Dpy(), FId, FConnection.Root(), 0, 0, &X, &Y, &Child)) return {};
  const TDeviceScale S = FConnection.DeviceScale();
  return {X - S.Edge(FForm.SurfaceOrigin.X), Y - S.Edge(FForm.SurfaceOrigin.Y)};
}

void TX11Window::SetNames() {
  const TX11Atoms& At = FConnection.Atoms();
  FConnection.SetUtf8(FId, At._NET_WM_NAME, FForm.Caption);
  FConnection.SetUtf8(FId, At._NET_WM_ICON_NAME, FForm.Caption);
  std::string Latin1 = Latin1FromUtf8(FForm.Caption);
  XChangeProperty(Dpy(), FId, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Latin1.data()), int(Latin1.size()));
  XChangeProperty(Dpy(), FId, XA_WM_ICON_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Latin1.data()), int(Latin1.size()));
}

void TX11Window::SetClassAndOwner() {
  const TX11Atoms& At = FConnection.Atoms();
  XClassHint Class;
  Class.res_name = const_cast<char*>(FConnection.WindowClass().Name.c_str());
  Class.res_class = const_cast<char*>(FConnection.WindowClass().Class.c_str());
  XSetClassHint(Dpy(), FId, &Class);

  FConnection.SetCardinals(FId, At._NET_WM_PID, {long(getpid())});
  char Host[256] = {};
  if (gethostname(Host, sizeof Host - 1) == 0 && Host[0])
    XChangeProperty(Dpy(), FId, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Host), int(std::strlen(Host)));

  Atom Protocols[] = {At.WM_DELETE_WINDOW, At._NET_WM_PING};
  XSetWMProtocols(Dpy(), FId, Protocols, 2);

  XWMHints Hints;
  std::memset(&Hints, 0, sizeof Hints);
  Hints.flags = InputHint | StateHint;
  Hints.input = True;
  Hints.initial_state = NormalState;
  XSetWMHints(Dpy(), FId, &Hints);
}

void TX11Window::SetSizeHints() {
  const TDeviceScale S = FConnection.DeviceScale();
  TSizeHints H;
  H.Position = RequestedPosition();
  H.Width = S.Edge(SurfaceWidth());
  H.Height = S.Edge(SurfaceHeight());
  H.Fixed = !FForm.Sizeable;
  if (FForm.Sizeable) {
    // The smallest client plus whatever else the surface holds (a menu bar).
    const TRect& C = FForm.ClientOnSurface;
    int ExtraW = std::max(0, SurfaceWidth() - C.Width()), ExtraH = std::max(0, SurfaceHeight() - C.Height());
    H.MinWidth = std::max(1, S.Edge(FForm.MinClientWidth + ExtraW));
    H.MinHeight = std::max(1, S.Edge(FForm.MinClientHeight + ExtraH));
  } else {
    H.MinWidth = H.Width;
    H.MinHeight = H.Height;
  }
  if (FHintsSet && H == FHints) return;
  FHints = H;
  FHintsSet = true;
  XSizeHints* X = XAllocSizeHints();
  if (!X) return;
  X->flags = USPosition | USSize | PMinSize | PWinGravity | (H.Fixed ? PMaxSize : 0);
  X->x = H.Position.X;
  X->y = H.Position.Y;
  X->width = H.Width;
  X->height = H.Height;
  X->win_gravity = NorthWestGravity;
  X->min_width = H.MinWidth;
  X->min_height = H.MinHeight;
  X->max_width = H.Width;
  X->max_height = H.Height;
  XSetWMNormalHints(Dpy(), FId, X);
  XFree(X);
}

std::vector<Atom> TX11Window::WindowTypes() const {
  const TX11Atoms& At = FConnection.Atoms();
  if (FForm.ToolWindow) {
    // Openbox offers minimise on a utility window whatever its Motif hints say, and minimising
    // one minimises its owner with it: the whole program would vanish from the screen. A
    // toolbar is the one type it gives the same frame without minimise or maximise, and it
    // activates it as a utility window when the program asks (as every click on ours does).
    // Others keep the utility type: xfwm4 would show a toolbar on every workspace.
    if (FConnection.WindowManagerName() == "Openbox")
      return {At._NET_WM_WINDOW_TYPE_TOOLBAR, At._NET_WM_WINDOW_TYPE_UTILITY, At._NET_WM_WINDOW_TYPE_NORMAL};
    // Weston's X window manager (XWayland) takes a utility window for a popup its client places
    // alone, like a tooltip or a list that drops down: tied to its owner, never moved or sized
    // by the user. A normal window owned by the main one is moved and sized like any other.
    if (FConnection.WindowManagerName() == "Weston WM") return {At._NET_WM_WINDOW_TYPE_NORMAL};
    return {At._NET_WM_WINDOW_TYPE_UTILITY, At._NET_WM_WINDOW_TYPE_NORMAL};
  }
  if (FForm.Modal || (FForm.Dialog && FForm.TransientFor)) return {At._NET_WM_WINDOW_TYPE_DIALOG, At._NET_WM_WINDOW_TYPE_NORMAL};
  return {At._NET_WM_WINDOW_TYPE_NORMAL};
}

std::vector<Atom> TX11Window::States() const {
  const TX11Atoms& At = FConnection.Atoms();
  std::vector<Atom> S;
  if (FForm.StayOnTop) S.push_back(At._NET_WM_STATE_ABOVE);
  if (FForm.ToolWindow) S.push_back(At._NET_WM_STATE_SKIP_TASKBAR);
  if (FForm.Modal) S.push_back(At._NET_WM_STATE_MODAL);
  if (FForm.Maximized) {
    S.push_back(At._NET_WM_STATE_MAXIMIZED_VERT);
    S.push_back(At._NET_WM_STATE_MAXIMIZED_HORZ);
  }
  return S;
}

void TX11Window::SetTypeAndTransient(Window TransientFor) {
  FConnection.SetAtomList(FId, FConnection.Atoms()._NET_WM_WINDOW_TYPE, WindowTypes());
  FTransientFor = TransientFor;
  // Tool windows and dialogs belong to their owner and stay above it; a plain secondary form
  // is a window of its own that the main form may cover.
  bool Owned = FForm.ToolWindow || FForm.Dialog || FForm.Modal;
  if (TransientFor && Owned) XSetTransientForHint(Dpy(), FId, TransientFor);
  else XDeleteProperty(Dpy(), FId, XA_WM_TRANSIENT_FOR);
}

void TX11Window::SetMotifHints() {
  // The platform's dialogs and tool windows offer no minimise or maximise box, and a fixed
  // frame no resizing: ask the window manager not to offer them either.
  // Some window managers read only the functions, others (openbox) only the decorations for the
  // buttons: say both.
  long Functions = MwmFuncMove | MwmFuncClose;
  long Decorations = MwmDecorBorder | MwmDecorTitle | MwmDecorMenu;
  bool Plain = !FForm.ToolWindow && !FForm.Dialog && !FForm.Modal;
  if (Plain) {
    Functions |= MwmFuncMinimize;
    Decorations |= MwmDecorMinimize;
  }
  if (FForm.Sizeable) {
    Functions |= MwmFuncResize;
    Decorations |= MwmDecorResizeHandle;
  }
  if (FForm.Sizeable && Plain) {
    Functions |= MwmFuncMaximize;
    Decorations |= MwmDecorMaximize;
  }
  std::vector<long> Hints = {MwmHintsFunctions | MwmHintsDecorations, Functions, Decorations, 0, 0};
  XChangeProperty(Dpy(), FId, FConnection.Atoms()._MOTIF_WM_HINTS, FConnection.Atoms()._MOTIF_WM_HINTS, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(Hints.data()), 5);
}

void TX11Window::ApplyStates(const std::vector<Atom>& Old) {
  const TX11Atoms& At = FConnection.Atoms();
  std::vector<Atom> New = States();
  if (New == Old) return;
  // Before the window manager took the window, it reads the property; afterwards only messages
  // change the state. Between map request and MapNotify both, as either may be the one read.
  // Without a window manager the property just records the state for one that comes later.
  if (!FViewable || !FConnection.HasWindowManager()) FConnection.SetAtomList(FId, At._NET_WM_STATE, New);
  if (!FShown || FMapPending || !FConnection.HasWindowManager()) return;
  auto Has = [](const std::vector<Atom>& L, Atom A) { return std::find(L.begin(), L.end(), A) != L.end(); };
  for (Atom A : {At._NET_WM_STATE_ABOVE, At._NET_WM_STATE_SKIP_TASKBAR, At._NET_WM_STATE_MODAL}) {
    if (Has(Old, A) != Has(New, A)) FConnection.SendToRoot(FId, At._NET_WM_STATE, Has(New, A) ? StateAdd : StateRemove, long(A), 0, 1);
  }
  // A change the model only follows (the window manager maximised or restored the window) is
  // not asked back: sent late, it would undo a newer change the user made meanwhile.
  if (Has(Old, At._NET_WM_STATE_MAXIMIZED_VERT) != Has(New, At._NET_WM_STATE_MAXIMIZED_VERT) &&
      FForm.Maximized != FRealMaximized)
    FConnection.SendToRoot(FId, At._NET_WM_STATE, FForm.Maximized ? StateAdd : StateRemove,
                           long(At._NET_WM_STATE_MAXIMIZED_VERT), long(At._NET_WM_STATE_MAXIMIZED_HORZ), 1);
}

bool TX11Window::FitFrameInWorkArea(TPoint& FramePos, int& Width, int& Height) const {
  // The model sizes a window by a frame of its own; the real one may be bigger (xfwm4's is), and
  // a window manager keeps a window where it is asked to even when its frame then hangs over the
  // screen's edge. Only a window too big for the work area with its frame is made smaller and
  // moved in: one the user moved partly off the screen stays where it is.
  const TRect Work = FConnection.WorkAreaRoot();
  const int FrameW = FExtents.Left + FExtents.Right, FrameH = FExtents.Top + FExtents.Bottom;
  bool Fitted = false;
  if (Width + FrameW > Work.Width()) {
    Width = std::max(1, Work.Width() - FrameW);
    FramePos.X = Work.Left;
    Fitted = true;
  }
  if (Height + FrameH > Work.Height()) {
    Height = std::max(1, Work.Height() - FrameH);
    FramePos.Y = Work.Top;
    Fitted = true;
  }
  return Fitted;
}

void TX11Window::ApplyGeometry() {
  const TDeviceScale S = FConnection.DeviceScale();
  // A maximised window's geometry is the window manager's to choose.
  if (FForm.Maximized && FConnection.HasWindowManager()) return;
  TPoint Pos = RequestedPosition();
  int W = S.Edge(SurfaceWidth()), H = S.Edge(SurfaceHeight());
  bool WM = FConnection.HasWindowManager();
  if (WM && FExtentsKnown && !FForm.Popup) FitFrameInWorkArea(Pos, W, H);
  if (Pos == FRequestedPos && W == FRequestedWidth && H == FRequestedHeight) return;
  FRequestedPos = Pos;
  FRequestedWidth = W;
  FRequestedHeight = H;
  // Already there (the model followed a move of the window manager): nothing to ask.
  TPoint Frame = {FRealPos.X - FExtents.Left, FRealPos.Y - FExtents.Top};
  if (FRealPosKnown && (!WM || FExtentsKnown) && (WM ? Frame : FRealPos) == Pos && FRealWidth == W && FRealHeight == H)
    return;
  FConfigureSerial = NextRequest(Dpy());
  XMoveResizeWindow(Dpy(), FId, Pos.X, Pos.Y, unsigned(W), unsigned(H));
  FRequestPending = true;
}

void TX11Window::ScaleChanged() {
  FExposed = {};
  SetSizeHints();
  ApplyGeometry();
  // A window the window manager sizes (a maximised one) keeps its root pixels, which are other
  // model pixels now: the model hears of them.
  FGeometryDirty = true;
}

void TX11Window::Update(const TNativeWindow& Form, Window TransientFor, TPoint PopupShift) {
  FPopupShift = PopupShift;
  TNativeWindow Old = FForm;
  std::vector<Atom> OldStates = States();
  FForm = Form;
  if (Form.Caption != Old.Caption) SetNames();
  if (!SameWindowKind(Form, Old) || TransientFor != FTransientFor) {
    SetTypeAndTransient(TransientFor);
    SetMotifHints();
  }
  ApplyStates(OldStates);
  // The hints first: a fixed-size window's old maximum would forbid its new size.
  SetSizeHints();
  ApplyGeometry();
  if (!FShown) {
    FShown = true;
    FMapPending = true;
  }
}

void TX11Window::Map(bool Activated) {
  FMapPending = false;
  if (!FShown) return;
  const TX11Atoms& At = FConnection.Atoms();
  if (FEverMapped) {
    // A withdrawn window is read afresh by the window manager when mapped again.
    FConnection.SetAtomList(FId, At._NET_WM_STATE, States());
  }
  // User time 0 asks the window manager not to focus the window as it appears.
  if (!Activated) FConnection.SetCardinals(FId, At._NET_WM_USER_TIME, {0});
  else if (FConnection.LastUserTime()) FConnection.SetCardinals(FId, At._NET_WM_USER_TIME, {long(FConnection.LastUserTime())});
  else XDeleteProperty(Dpy(), FId, At._NET_WM_USER_TIME);
  if (FConnection.HasWindowManager() && FConnection.WindowManagerSupports(At._NET_REQUEST_FRAME_EXTENTS) && !FExtentsKnown)
    FConnection.SendToRoot(FId, At._NET_REQUEST_FRAME_EXTENTS, 0);
  XMapWindow(Dpy(), FId);
  FEverMapped = true;
  FMappedSinceHide = true;
  // Without a window manager the map takes effect at once: the focus can follow right away.
  if (FActivateWhenViewable && !FConnection.HasWindowManager()) {
    FActivateWhenViewable = false;
    XSetInputFocus(Dpy(), FId, RevertToParent, CurrentTime);
  }
}

void TX11Window::SetIcon(const TIconList& Icon) {
  if (FForm.Popup || Icon.Empty()) return;
  FHasIcon = true;
  // Xlib wants a long for every 32-bit item. The list goes out in pieces, the first replacing
  // and the rest appending, so that it never exists whole as longs. A window not yet mapped is
  // no one's to watch; one already managed may see the list grow a few times.
  constexpr size_t PieceItems = 8192;
  std::vector<long> Piece(std::min(PieceItems, Icon.ItemCount()));
  TIconList::TReader Reader(Icon);
  for (bool First = true; !Reader.AtEnd(); First = false) {
    const size_t N = Reader.Read(Piece.data(), Piece.size());
    XChangeProperty(Dpy(), FId, FConnection.Atoms()._NET_WM_ICON, XA_CARDINAL, 32, First ? PropModeReplace : PropModeAppend,
                    reinterpret_cast<const unsigned char*>(Piece.data()), int(N));
  }
}

void TX11Window::Hide(int64_t Now) {
  FMapPending = false;
  FActivateWhenViewable = false;
  if (!FShown) return;
  FShown = false;
  // A window mapped a moment ago may be the manager's already though its WM_STATE has not
  // reached us yet (a slow start, a quick glide over the board): it is waited for as well.
  FWithdrawing = (FManaged || FMappedSinceHide) && FConnection.HasWindowManager();
  FMappedSinceHide = false;
  FWithdrawnAt = Now;
  // Withdraw, not just unmap: the window manager forgets the window until it is shown again.
  XWithdrawWindow(Dpy(), FId, DefaultScreen(Dpy()));
  MarkWithdrawnWithoutManager();
}

void TX11Window::MarkWithdrawnWithoutManager() {
  // WM_STATE is the window manager's to keep; with none running, the last one's Normal would
  // stay, and the next manager would take the hidden window for one on screen (and map it
  // as a frame that nothing paints).
  if (FConnection.HasWindowManager() || FShown || !FEverMapped) return;
  const long Withdrawn[] = {WithdrawnState, None};
  const Atom WmState = FConnection.Atoms().WM_STATE;
  XChangeProperty(Dpy(), FId, WmState, WmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(Withdrawn), 2);
}

void TX11Window::WindowManagerChanged() {
  SetTypeAndTransient(FTransientFor);
  SetMotifHints();
  FHintsSet = false;
  SetSizeHints();
  FExtents = {};
  FExtentsKnown = false;
  FRealPosKnown = false;
  FWithdrawing = false;  // the manager that was to let the window go is not the one now
  MarkWithdrawnWithoutManager();
  if (!FShown || FMapPending || FForm.Popup) return;
  const TX11Atoms& At = FConnection.Atoms();
  if (FConnection.HasWindowManager()) {
    // Adopted windows keep the states the property names; the frame's size is asked for anew.
    FConnection.SetAtomList(FId, At._NET_WM_STATE, States());
    if (FConnection.WindowManagerSupports(At._NET_REQUEST_FRAME_EXTENTS))
      FConnection.SendToRoot(FId, At._NET_REQUEST_FRAME_EXTENTS, 0);
  }
  // Asked now, and once more when the new manager has framed the window: it may have read
  // the window's place before the request reached it.
  FPlaceWhenFramed = FConnection.HasWindowManager();
  FRequestedWidth = -1;  // sent again, whatever was asked before
  ApplyGeometry();
}

bool TX11Window::CanPresent() const {
  // Nothing is kept on our side: only a mapped window shows what is presented (the server drops
  // drawing on an unmapped one, and mapping exposes it).
  return FShown && !FMapPending && FViewable;
}

void TX11Window::Present(const TRect& Damage, const TBitmap& Pixels, TPoint At) {
  if (!FShown || FMapPending) return;
  const TDeviceScale S = FConnection.DeviceScale();
  FImage.Show(FId, FGc, Damage, Pixels, At, S.Edge(SurfaceWidth()), S.Edge(SurfaceHeight()));
}

void TX11Window::Exposed(const TRect& Area) { FExposed = FExposed.Union(Area); }

bool TX11Window::TakeExposed(TRect& Lost) {
  Lost = {};
  if (FExposed.IsEmpty()) return false;
  // Window (device) pixels to the logical pixels that cover them: a logical pixel partly exposed
  // is painted whole.
  const TRect Covering = FConnection.DeviceScale().CoveringLogical(FExposed);
  Lost = Covering.Intersect({0, 0, SurfaceWidth(), SurfaceHeight()});
  FExposed = {};
  return true;
}

unsigned long TX11Window::Activate() {
  unsigned long Serial = NextRequest(Dpy());
  if (FConnection.HasWindowManager()) {
    // The window manager ignores a window it does not manage yet: ask again once it is mapped.
    if (!FViewable) {
      FActivateWhenViewable = true;
      return Serial;
    }
    // Source 1: a request from the application itself.
    FConnection.SendToRoot(FId, FConnection.Atoms()._NET_ACTIVE_WINDOW, 1, long(FConnection.LastUserTime()), 0);
  } else if (FShown && !FMapPending) {
    // Without a window manager nobody else gives the focus. Our map has been sent before, so
    // the server has the window viewable when it reads this.
    XSetInputFocus(Dpy(), FId, RevertToParent, CurrentTime);
  } else {
    FActivateWhenViewable = true;
  }
  return Serial;
}

void TX11Window::Raise() {
  if (FShown) XRaiseWindow(Dpy(), FId);
}

void TX11Window::Configured(const XConfigureEvent& E) {
  // Older than our latest request: a state the model has already moved past.
  if (FConfigureSerial && long(E.serial - FConfigureSerial) < 0) return;
  FRealWidth = E.width;
  FRealHeight = E.height;
  // Real events of a reparented window are relative to the frame; the window manager's
  // synthetic ones and those of a window on the root are root coordinates.
  if (E.send_event || FParent == FConnection.Root()) {
    FRealPos = {E.x, E.y};
    FRealPosKnown = true;
  } else {
    FRealPosKnown = false;
  }
  // The window manager's synthetic event is its last word on our request; without one, the
  // server's event is.
  if (E.send_event || !FConnection.HasWindowManager()) FRequestPending = false;
  FGeometryDirty = true;
}

void TX11Window::Reparented(Window Parent) {
  FParent = Parent;
  if (Parent == FConnection.Root()) return;
  FRealPosKnown = false;
  if (FPlaceWhenFramed) {
    FPlaceWhenFramed = false;
    FRequestedWidth = -1;
    ApplyGeometry();
  }
}

void TX11Window::Mapped(int64_t Now) {
  FViewable = true;
  if (!FShown) {
    // Mapped after the model hid it: a busy window manager carried out a map request of ours
    // that our withdrawal had overtaken (xfwm4 does, as a quick glide shows and hides a popup at
    // once). Unless an unmap is already on its way, it is withdrawn again.
    XWindowAttributes A;
    if (XGetWindowAttributes(Dpy(), FId, &A) && A.map_state != IsUnmapped) {
      FWithdrawing = FConnection.HasWindowManager();
      FWithdrawnAt = Now;
      XWithdrawWindow(Dpy(), FId, DefaultScreen(Dpy()));
    }
    return;
  }
  if (FActivateWhenViewable) {
    FActivateWhenViewable = false;
    Activate();
  }
}

void TX11Window::Unmapped() { FViewable = false; }

void TX11Window::WmStateChanged() {
  const TX11Atoms& At = FConnection.Atoms();
  std::vector<long> State = FConnection.GetLongs(FId, At.WM_STATE, At.WM_STATE, 2);
  FManaged = !State.empty() && State[0] != WithdrawnState;
  if (!FManaged) FWithdrawing = false;
}

void TX11Window::StateChanged() {
  // Without a window manager the property is only what we wrote ourselves.
  if (!FConnection.HasWindowManager()) return;
  const TX11Atoms& At = FConnection.Atoms();
  std::vector<long> States = FConnection.GetLongs(FId, At._NET_WM_STATE, XA_ATOM);
  auto Has = [&](Atom A) { return std::find(States.begin(), States.end(), long(A)) != States.end(); };
  const bool Maximized = Has(At._NET_WM_STATE_MAXIMIZED_VERT) && Has(At._NET_WM_STATE_MAXIMIZED_HORZ);
  if (Maximized == FRealMaximized) return;
  FRealMaximized = Maximized;
  FStateDirty = true;
}

bool TX11Window::TakeStateChange(bool& Maximized) {
  if (!FStateDirty || !FShown || FMapPending || !FViewable) return false;
  FStateDirty = false;
  // The window manager carrying out the model's own request says nothing new.
  if (FRealMaximized == FForm.Maximized) return false;
  Maximized = FRealMaximized;
  return true;
}

void TX11Window::FrameExtentsChanged() {
  std::vector<long> E = FConnection.GetLongs(FId, FConnection.Atoms()._NET_FRAME_EXTENTS, XA_CARDINAL, 4);
  if (E.size() != 4) return;
  for (long V : E)
    if (V < 0 || V > 4096) return;  // not believable for a frame
  FExtents = {int(E[0]), int(E[1]), int(E[2]), int(E[3])};
  FExtentsKnown = true;
  FGeometryDirty = true;
  // A frame that grew (xfwm4's, as a window is restored) may no longer fit on the screen.
  if (!FShown || FMapPending || FForm.Maximized || FRealMaximized || FForm.Popup) return;
  const TDeviceScale S = FConnection.DeviceScale();
  TPoint Pos = RequestedPosition();
  int W = S.Edge(SurfaceWidth()), H = S.Edge(SurfaceHeight());
  if (FitFrameInWorkArea(Pos, W, H)) {
    FRequestedWidth = -1;
    ApplyGeometry();
  }
}

bool TX11Window::TakeGeometryChange(TRect& Content) {
  if (!FGeometryDirty || !FShown || FMapPending) return false;
  // Nobody but the model places a window that bypasses the window manager.
  if (FForm.Popup) {
    FGeometryDirty = false;
    return false;
  }
  const TDeviceScale S = FConnection.DeviceScale();
  const bool WM = FConnection.HasWindowManager();
  if (!FRealPosKnown && FParent != FConnection.Root() && FViewable) {
    // A window manager that resizes sends only the real event, relative to its frame: ask the
    // server where that puts us.
    int X = 0, Y = 0;
    Window Child;
    if (XTranslateCoordinates(Dpy(), FId, FConnection.Root(), 0, 0, &X, &Y, &Child)) {
      FRealPos = {X, Y};
      FRealPosKnown = true;
    }
  }
  if (!FRealPosKnown || FRealWidth <= 0 || FRealHeight <= 0) return false;
  if (FRequestPending) {
    // Halfway through carrying out our request the window is neither here nor there.
    TPoint Frame = {FRealPos.X - FExtents.Left, FRealPos.Y - FExtents.Top};
    if (Frame != FRequestedPos || FRealWidth != FRequestedWidth || FRealHeight != FRequestedHeight) return false;
    FRequestPending = false;
  }
  // Without the frame's size we cannot tell where its corner is; wait for it unless this window
  // manager never tells (then only sizes are compared).
  bool ExtentsKnowable = FConnection.WindowManagerSupports(FConnection.Atoms()._NET_FRAME_EXTENTS);
  if (WM && !FExtentsKnown && ExtentsKnowable) return false;
  FGeometryDirty = false;
  // Rounded up: a window whose size is no multiple of the scale gets its last pixels painted too.
  int Width = S.LogicalOf(FRealWidth - 1) + 1, Height = S.LogicalOf(FRealHeight - 1) + 1;
  TPoint ModelOrigin = FForm.SurfaceOrigin;
  if (WM && FExtentsKnown) {
    TPoint Frame = {S.LogicalOf(FRealPos.X - FExtents.Left), S.LogicalOf(FRealPos.Y - FExtents.Top)};
    ModelOrigin = {Frame.X + FForm.SurfaceOrigin.X - FForm.Bounds.Left, Frame.Y + FForm.SurfaceOrigin.Y - FForm.Bounds.Top};
  } else if (!WM) {
    ModelOrigin = {S.LogicalOf(FRealPos.X), S.LogicalOf(FRealPos.Y)};
  }
  if (ModelOrigin == FForm.SurfaceOrigin && Width == SurfaceWidth() && Height == SurfaceHeight()) return false;
  Content = Bounds(ModelOrigin.X, ModelOrigin.Y, Width, Height);
  return true;
}

TPoint TX11Window::ToModel(int X, int Y) const {
  const TDeviceScale S = FConnection.DeviceScale();
  return {FForm.SurfaceOrigin.X + S.LogicalOf(X), FForm.SurfaceOrigin.Y + S.LogicalOf(Y)};
}
