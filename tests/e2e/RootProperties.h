// What the window manager says of the desktop on the root window: the active window and the
// stacking order of the windows it manages.
#pragma once
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

inline std::vector<Window> RootWindows(Display* D, const char* Property) {
  std::vector<Window> List;
  Atom Type;
  int Format;
  unsigned long N = 0, After = 0;
  unsigned char* Data = nullptr;
  if (XGetWindowProperty(D, DefaultRootWindow(D), XInternAtom(D, Property, False), 0, 1024, False, XA_WINDOW, &Type,
                         &Format, &N, &After, &Data) == Success && Data) {
    const long* Items = reinterpret_cast<const long*>(Data);
    List.assign(Items, Items + N);
    XFree(Data);
  }
  return List;
}

// _NET_ACTIVE_WINDOW: the client window that has the keyboard, 0 for none.
inline Window ActiveWindow(Display* D) {
  const std::vector<Window> W = RootWindows(D, "_NET_ACTIVE_WINDOW");
  return W.empty() ? 0 : W.front();
}

// Whether the client window A lies above B in _NET_CLIENT_LIST_STACKING (bottom to top).
inline bool StackedAboveInClientList(Display* D, Window A, Window B) {
  const std::vector<Window> L = RootWindows(D, "_NET_CLIENT_LIST_STACKING");
  auto IA = std::find(L.begin(), L.end(), A), IB = std::find(L.begin(), L.end(), B);
  return IA != L.end() && IB != L.end() && IA > IB;
}
