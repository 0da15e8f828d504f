// TX11Atoms: every atom the X11 back end uses, interned together in one request at start so
// that opening the display costs a single round trip for all of them.
#pragma once
#include <X11/Xlib.h>

struct TX11Atoms {
  Atom WM_PROTOCOLS = 0;
  Atom WM_DELETE_WINDOW = 0;
  Atom WM_STATE = 0;
  Atom UTF8_STRING = 0;
  Atom CLIPBOARD = 0;
  Atom TARGETS = 0;
  Atom _NET_WM_NAME = 0;
  Atom _NET_WM_ICON_NAME = 0;
  Atom _NET_WM_ICON = 0;
  Atom _NET_WM_PID = 0;
  Atom _NET_WM_PING = 0;
  Atom _NET_WM_USER_TIME = 0;
  Atom _NET_WM_WINDOW_TYPE = 0;
  Atom _NET_WM_WINDOW_TYPE_NORMAL = 0;
  Atom _NET_WM_WINDOW_TYPE_UTILITY = 0;
  Atom _NET_WM_WINDOW_TYPE_TOOLBAR = 0;
  Atom _NET_WM_WINDOW_TYPE_DIALOG = 0;
  Atom _NET_WM_STATE = 0;
  Atom _NET_WM_STATE_ABOVE = 0;
  Atom _NET_WM_STATE_SKIP_TASKBAR = 0;
  Atom _NET_WM_STATE_MODAL = 0;
  Atom _NET_WM_STATE_MAXIMIZED_VERT = 0;
  Atom _NET_WM_STATE_MAXIMIZED_HORZ = 0;
  Atom _NET_FRAME_EXTENTS = 0;
  Atom _NET_REQUEST_FRAME_EXTENTS = 0;
  Atom _NET_SUPPORTING_WM_CHECK = 0;
  Atom _NET_SUPPORTED = 0;
  Atom _NET_ACTIVE_WINDOW = 0;
  Atom _NET_WM_MOVERESIZE = 0;
  Atom _NET_RESTACK_WINDOW = 0;
  Atom _NET_WORKAREA = 0;
  Atom _NET_CURRENT_DESKTOP = 0;
  Atom _MOTIF_WM_HINTS = 0;

  // Interns every atom above with one XInternAtoms call. False when the server refused.
  bool Intern(Display* Dpy);
};
