#include "toolkit/display/x11/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include "toolkit/display/x11/X11Scale.h"

// Xlib calls its error handlers without a user pointer, so the innermost open trap is the one
// place of state the handler can reach. The back end runs on one thread.
static TX11ErrorTrap* ActiveTrap = nullptr;

// The line written when the connection breaks, made before connecting (a server can die during
// the handshake too): the handler that writes it runs inside Xlib and only writes and ends.
static char ConnectionLostLine[512];
static size_t ConnectionLostLength = 0;

static void NoteDisplayName(const char* Name) {
  int N = std::snprintf(ConnectionLostLine, sizeof ConnectionLostLine, "%s: lost the connection to the display %s\n",
                        program_invocation_short_name, Name);
  ConnectionLostLength = std::min(size_t(std::max(N, 0)), sizeof ConnectionLostLine - 1);
  ConnectionLostLine[ConnectionLostLength - 1] = '\n';  // a name too long to fit still ends the line
}

// Traps nest like a stack: each remembers the one it covers and its destructor puts that one back,
// so they must end in reverse order of creation.
TX11ErrorTrap::TX11ErrorTrap(Display* Dpy) : FDpy(Dpy), FOuter(ActiveTrap) { ActiveTrap = this; }

TX11ErrorTrap::~TX11ErrorTrap() { ActiveTrap = FOuter; }

bool TX11ErrorTrap::Failed() {
  // Requests are buffered and errors arrive later, so the count means nothing until the server has
  // handled everything sent so far.
  XSync(FDpy, False);
  return FErrors > 0;
}

int TX11ErrorTrap::OnError(Display* Dpy, XErrorEvent* Event) {
  // An error is counted by the innermost trap on the same display; traps for other connections are
  // passed over.
  for (TX11ErrorTrap* T = ActiveTrap; T; T = T->FOuter) {
    if (T->FDpy == Dpy) {
      ++T->FErrors;
      return 0;
    }
  }
  // A window destroyed by its owner or the window manager while our requests about it were on
  // their way; focus given to a window the server has not mapped yet.
  if (Event->error_code == BadWindow || Event->error_code == BadDrawable) return 0;
  if (Event->error_code == BadMatch && Event->request_code == 42 /* X_SetInputFocus */) return 0;
  char Text[160] = {};
  XGetErrorText(Dpy, Event->error_code, Text, sizeof Text - 1);
  std::fprintf(stderr, "X11: %s (request %d.%d)\n", Text, Event->request_code, Event->minor_code);
  return 0;
}

int TX11ErrorTrap::OnConnectionError(Display*) {
  // Xlib cannot go on once its connection broke: it may be halfway through a request larger
  // than its buffer, and whatever way it is let return (its exit handler included) it loops
  // there for ever. Nothing of the program outlives its windows, so the process ends here, at
  // once, from whatever it was doing: the one line, exit status 1. Only write and _exit: other
  // threads may hold locks that exit's clean-up would wait for.
  if (write(STDERR_FILENO, ConnectionLostLine, ConnectionLostLength) < 0) {
  }
  _exit(1);
}

void TX11ErrorTrap::InstallHandlers(const char* DisplayName) {
  NoteDisplayName(DisplayName);
  // libxcb writes to the server without MSG_NOSIGNAL: a write to a server that went away would
  // end the process by SIGPIPE, before Xlib could tell its error handler. Unless the program
  // handles the signal itself, the write only fails.
  struct sigaction Current {};
  if (sigaction(SIGPIPE, nullptr, &Current) == 0 && Current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
  XSetErrorHandler(&TX11ErrorTrap::OnError);
  XSetIOErrorHandler(&TX11ErrorTrap::OnConnectionError);
}

std::unique_ptr<TX11Connection> TX11Connection::Open(const char* Name, std::string& Error) {
  const char* Shown = Name ? Name : std::getenv("DISPLAY");
  if (!Shown || !*Shown) {
    Error = "cannot open display: DISPLAY is not set";
    return nullptr;
  }
  TX11ErrorTrap::InstallHandlers(Shown);
  std::unique_ptr<TX11Connection> C(new TX11Connection);
  C->FDpy = XOpenDisplay(Shown);
  if (!C->FDpy) {
    Error = std::string("cannot open display ") + Shown;
    return nullptr;
  }
  C->FRoot = DefaultRootWindow(C->FDpy);
  C->FSharedSegments = std::make_unique<TX11SharedSegments>(C->FDpy);
  C->FRootWidth = DisplayWidth(C->FDpy, DefaultScreen(C->FDpy));
  C->FRootHeight = DisplayHeight(C->FDpy, DefaultScreen(C->FDpy));
  C->FWorkArea = C->RootRect();
  if (!C->ChooseVisual(Error)) return nullptr;
  if (!C->FAtoms.Intern(C->FDpy)) {
    Error = std::string("cannot talk to display ") + Shown + ": the server refused to name atoms";
    return nullptr;
  }
  C->WatchRequests(false);
  // Xlib read RESOURCE_MANAGER when it connected: no round trip for it here. The root already
  // reports changes, so none between reading and watching is missed.
  C->FDesktopScale.Start(C->FDpy, XResourceManagerString(C->FDpy));
  C->FScale = WholeScaleFactor(C->FDesktopScale.Factor());
  C->FMonitors.Init(C->FDpy, C->FRoot);
  C->FMonitors.Read(C->FDpy, C->FRoot, C->RootRect());
  C->DetectWindowManager();
  return C;
}

TX11Connection::~TX11Connection() {
  if (!FDpy) return;
  FSharedSegments.reset();  // detached while the connection is there to say so
  if (FOwnColormap) XFreeColormap(FDpy, FColormap);
  XCloseDisplay(FDpy);
}

bool TX11Connection::ChooseVisual(std::string& Error) {
  // We present B,G,R,X words as they are: that needs a 24-bit true-colour visual with 32-bit
  // pixels, red in the high byte.
  int Screen = DefaultScreen(FDpy);
  int Formats = 0;
  bool Has32BitPixels = false;
  // Depth 24 does not settle the pixel size, since a server may pack such pixels into 24 bits; the
  // pixmap formats tell.
  if (XPixmapFormatValues* F = XListPixmapFormats(FDpy, &Formats)) {
    for (int I = 0; I < Formats; ++I)
      if (F[I].depth == 24 && F[I].bits_per_pixel == 32) Has32BitPixels = true;
    XFree(F);
  }
  XVisualInfo Info;
  bool Found = Has32BitPixels && XMatchVisualInfo(FDpy, Screen, 24, TrueColor, &Info) &&
               Info.red_mask == 0xFF0000 && Info.green_mask == 0xFF00 && Info.blue_mask == 0xFF;
  if (!Found) {
    Error = std::string("display ") + DisplayString(FDpy) + " offers no 24-bit true-colour visual";
    return false;
  }
  // The default visual is preferred when it has the same layout, because the screen's default
  // colormap then fits. Another visual needs a colormap created for it, or creating a window with
  // it fails with BadMatch.
  Visual* Default = DefaultVisual(FDpy, Screen);
  if (DefaultDepth(FDpy, Screen) == 24 && Default->c_class == TrueColor && Default->red_mask == 0xFF0000 &&
      Default->green_mask == 0xFF00 && Default->blue_mask == 0xFF) {
    FVisual = Default;
    FColormap = DefaultColormap(FDpy, Screen);
  } else {
    FVisual = Info.visual;
    FColormap = XCreateColormap(FDpy, FRoot, FVisual, AllocNone);
    FOwnColormap = true;
  }
  FDepth = 24;
  // Swapping is needed exactly when server and program differ in byte order: an MSBFirst server
  // and a little-endian program give true != false, so true.
  FSwapBytes = (ImageByteOrder(FDpy) == MSBFirst) != (std::endian::native == std::endian::big);
  return true;
}

bool TX11Connection::WindowManagerSupports(Atom Feature) const {
  // Relies on FSupported being sorted; without a window manager it is empty and the answer is
  // false.
  return std::binary_search(FSupported.begin(), FSupported.end(), Feature);
}

bool TX11Connection::DetectWindowManager() {
  const Window Before = FWindowManager;
  const std::string NameBefore = FWindowManagerName;
  FWindowManager = 0;
  FWindowManagerName.clear();
  FSupported.clear();
  std::vector<long> Check = GetLongs(FRoot, FAtoms._NET_SUPPORTING_WM_CHECK, XA_WINDOW, 1);
  const Window Named = Check.empty() ? 0 : Window(Check[0]);
  if (Named) {
    TX11ErrorTrap Trap(FDpy);
    // Each time: a manager started again may name a new window with the old one's id. Should
    // it go before this arrives, the BadWindow is one of those ignored.
    XSelectInput(FDpy, Named, StructureNotifyMask | PropertyChangeMask);
    // The check window names itself while its manager runs; a stale one is gone or different.
    std::vector<long> Self = GetLongs(Named, FAtoms._NET_SUPPORTING_WM_CHECK, XA_WINDOW, 1);
    if (!Self.empty() && Window(Self[0]) == Named) {
      FWindowManager = Named;
      FWindowManagerName = GetUtf8(FWindowManager, FAtoms._NET_WM_NAME, 256);
    }
  }
  FCheckWindow = Named;
  if (FWindowManager) {
    for (long A : GetLongs(FRoot, FAtoms._NET_SUPPORTED, XA_ATOM, 4096)) FSupported.push_back(Atom(A));
    std::sort(FSupported.begin(), FSupported.end());
  }
  ReadWorkArea();
  return FWindowManager != Before || FWindowManagerName != NameBefore;
}

void TX11Connection::RootResized(int Width, int Height) {
  FRootWidth = Width;
  FRootHeight = Height;
  FMonitors.Read(FDpy, FRoot, RootRect());
  ReadWorkArea();
}

bool TX11Connection::TakeScaleChange(const XEvent& E, bool& Changed) {
  Changed = false;
  if (!FDesktopScale.Take(E, Changed)) return false;
  FScale = WholeScaleFactor(FDesktopScale.Factor());
  return true;
}

void TX11Connection::WatchRequests(bool On) {
  if (FWatchingRequests == On && FRootSelected) return;
  FWatchingRequests = On;
  FRootSelected = true;
  // Substructure notices bring a copy of every request sent to the window manager, among them a
  // task bar's or pager's asking to activate one of our windows; they also bring every change of
  // every top-level window, so only while one of ours is on the screen.
  XSelectInput(FDpy, FRoot, PropertyChangeMask | StructureNotifyMask | (On ? SubstructureNotifyMask : 0));
}

bool TX11Connection::TakeMonitorChange(XEvent& E) {
  if (!FMonitors.IsScreenChange(E)) return false;
  FMonitors.Read(FDpy, FRoot, RootRect());
  return true;
}

void TX11Connection::ReadWorkArea() {
  // The whole root is the fallback that every early return below leaves in place.
  FWorkArea = RootRect();
  if (!FWindowManager) return;
  // Each desktop contributes four values (x, y, width, height), so this reads up to 64 desktops.
  std::vector<long> Area = GetLongs(FRoot, FAtoms._NET_WORKAREA, XA_CARDINAL, 4 * 64);
  std::vector<long> Desktop = GetLongs(FRoot, FAtoms._NET_CURRENT_DESKTOP, XA_CARDINAL, 1);
  size_t Index = Desktop.empty() ? 0 : size_t(Desktop[0]);
  if (Area.size() < 4 * (Index + 1)) Index = 0;
  if (Area.size() < 4) return;
  // Desktop 1, for example, starts at item 4 of the list.
  const long* A = Area.data() + 4 * Index;
  // The values come from another program: a size that is not positive, or a number beyond 65536 in
  // either direction, is rejected before the narrowing to int.
  if (A[2] <= 0 || A[3] <= 0 || A[2] > 1 << 16 || A[3] > 1 << 16 || A[0] < -(1 << 16) || A[1] < -(1 << 16) ||
      A[0] > 1 << 16 || A[1] > 1 << 16)
    return;
  TRect R = Bounds(int(A[0]), int(A[1]), int(A[2]), int(A[3])).Intersect(RootRect());
  if (!R.IsEmpty()) FWorkArea = R;
}

std::vector<long> TX11Connection::GetLongs(Window W, Atom Property, Atom Type, long MaxItems) const {
  std::vector<long> Result;
  if (!W) return Result;
  Atom ActualType = 0;
  int ActualFormat = 0;
  unsigned long Items = 0, After = 0;
  unsigned char* Data = nullptr;
  if (XGetWindowProperty(FDpy, W, Property, 0, MaxItems, False, Type, &ActualType, &ActualFormat, &Items, &After,
                         &Data) != Success)
    return Result;
  // Format-32 items arrive as longs, whatever the size of a long.
  if (Data && ActualFormat == 32 && (Type == AnyPropertyType || ActualType == Type)) {
    const long* L = reinterpret_cast<const long*>(Data);
    Result.assign(L, L + Items);
  }
  if (Data) XFree(Data);
  return Result;
}

std::string TX11Connection::GetUtf8(Window W, Atom Property, long MaxBytes) const {
  std::string Result;
  if (!W) return Result;
  Atom ActualType = 0;
  int ActualFormat = 0;
  unsigned long Items = 0, After = 0;
  unsigned char* Data = nullptr;
  // The length is counted in 32-bit units.
  if (XGetWindowProperty(FDpy, W, Property, 0, (MaxBytes + 3) / 4, False, FAtoms.UTF8_STRING, &ActualType, &ActualFormat,
                         &Items, &After, &Data) != Success)
    return Result;
  if (Data && ActualFormat == 8 && ActualType == FAtoms.UTF8_STRING) Result.assign(reinterpret_cast<const char*>(Data), Items);
  if (Data) XFree(Data);
  return Result;
}

void TX11Connection::SetAtomList(Window W, Atom Property, const std::vector<Atom>& Atoms) const {
  std::vector<long> Values(Atoms.begin(), Atoms.end());
  XChangeProperty(FDpy, W, Property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(Values.data()),
                  int(Values.size()));
}

void TX11Connection::SetCardinals(Window W, Atom Property, const std::vector<long>& Values) const {
  XChangeProperty(FDpy, W, Property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Values.data()), int(Values.size()));
}

void TX11Connection::SetUtf8(Window W, Atom Property, const std::string& Text) const {
  XChangeProperty(FDpy, W, Property, FAtoms.UTF8_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Text.data()), int(Text.size()));
}

void TX11Connection::SendToRoot(Window About, Atom MessageType, long D0, long D1, long D2, long D3, long D4) const {
  XEvent E;
  std::memset(&E, 0, sizeof E);
  E.xclient.type = ClientMessage;
  E.xclient.window = About;
  E.xclient.message_type = MessageType;
  E.xclient.format = 32;
  E.xclient.data.l[0] = D0;
  E.xclient.data.l[1] = D1;
  E.xclient.data.l[2] = D2;
  E.xclient.data.l[3] = D3;
  E.xclient.data.l[4] = D4;
  XSendEvent(FDpy, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &E);
}
