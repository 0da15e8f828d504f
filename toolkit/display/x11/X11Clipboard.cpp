#include "toolkit/display/x11/X11Clipboard.h"

#include <X11/Xatom.h>

#include <cstring>

#include "toolkit/display/x11/X11Connection.h"

TX11Clipboard::TX11Clipboard(TX11Connection& Connection) : FConnection(Connection) {}

TX11Clipboard::~TX11Clipboard() {
  if (FOwner && !FConnection.Gone()) XDestroyWindow(FConnection.Dpy(), FOwner);
}

void TX11Clipboard::SetText(const std::string& Text) {
  if (FConnection.Gone()) return;
  Display* D = FConnection.Dpy();
  if (!FOwner) {
    XSetWindowAttributes A;
    std::memset(&A, 0, sizeof A);
    A.override_redirect = True;
    FOwner = XCreateWindow(D, FConnection.Root(), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWOverrideRedirect, &A);
  }
  FText = Text;
  FOwned = true;
  // The selection protocol wants the time of the user's action, not CurrentTime, where known.
  XSetSelectionOwner(D, FConnection.Atoms().CLIPBOARD, FOwner, FConnection.LastUserTime());
}

void TX11Clipboard::Cleared() {
  FOwned = false;
  FText.clear();
}

void TX11Clipboard::Requested(const XSelectionRequestEvent& R) {
  if (FConnection.Gone()) return;
  Display* D = FConnection.Dpy();
  const TX11Atoms& At = FConnection.Atoms();
  // Obsolete requestors name no property: the answer then goes to the target's name.
  Atom Property = R.property ? R.property : R.target;
  Atom Answered = None;
  if (FOwned && R.selection == At.CLIPBOARD) {
    if (R.target == At.TARGETS) {
      long Targets[] = {long(At.TARGETS), long(At.UTF8_STRING)};
      XChangeProperty(D, R.requestor, Property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(Targets), 2);
      Answered = Property;
    } else if (R.target == At.UTF8_STRING) {
      // Text longer than one request would need the incremental protocol; this program's texts
      // are short, so such a request is refused rather than half answered.
      long Limit = XExtendedMaxRequestSize(D) ? XExtendedMaxRequestSize(D) : XMaxRequestSize(D);
      if (long(FText.size()) < Limit * 4 - 64) {
        XChangeProperty(D, R.requestor, Property, At.UTF8_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(FText.data()), int(FText.size()));
        Answered = Property;
      }
    }
  }
  XEvent N;
  std::memset(&N, 0, sizeof N);
  N.xselection.type = SelectionNotify;
  N.xselection.requestor = R.requestor;
  N.xselection.selection = R.selection;
  N.xselection.target = R.target;
  N.xselection.property = Answered;
  N.xselection.time = R.time;
  XSendEvent(D, R.requestor, False, NoEventMask, &N);
}
