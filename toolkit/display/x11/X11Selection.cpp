#include "toolkit/display/x11/X11Selection.h"

#include <X11/Xatom.h>

#include <cstring>

#include "toolkit/core/Utf8.h"
#include "toolkit/display/x11/X11Connection.h"

namespace {

// STRING is Latin-1: characters beyond it become '?', as other toolkits give them to old
// programs that ask for STRING only.
std::string Latin1Of(const std::string& Utf8) {
  std::string Out;
  Out.reserve(Utf8.size());
  for (size_t I = 0; I < Utf8.size();) {
    const uint32_t C = NextCodePoint(Utf8, I);
    Out += C <= 0xFF ? char(C) : '?';
  }
  return Out;
}

}  // namespace

TX11Selection::TX11Selection(TX11Connection& Connection, Atom Selection)
    : FConnection(Connection), FSelection(Selection) {}

TX11Selection::~TX11Selection() {
  if (FOwner) XDestroyWindow(FConnection.Dpy(), FOwner);
}

void TX11Selection::SetText(const std::string& Text) {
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
  XSetSelectionOwner(D, FSelection, FOwner, FConnection.LastUserTime());
}

void TX11Selection::Cleared() {
  FOwned = false;
  FText.clear();
}

bool TX11Selection::Answer(const XSelectionRequestEvent& R, Atom Property) {
  Display* D = FConnection.Dpy();
  const TX11Atoms& At = FConnection.Atoms();
  if (R.target == At.TARGETS) {
    long Targets[] = {long(At.TARGETS), long(At.UTF8_STRING), long(XA_STRING)};
    XChangeProperty(D, R.requestor, Property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Targets), 3);
    return true;
  }
  if (R.target != At.UTF8_STRING && R.target != XA_STRING) return false;
  const std::string Bytes = R.target == XA_STRING ? Latin1Of(FText) : FText;
  // Text longer than one request would need the incremental protocol; this program's texts
  // are short, so such a request is refused rather than half answered.
  const long Limit = XExtendedMaxRequestSize(D) ? XExtendedMaxRequestSize(D) : XMaxRequestSize(D);
  if (long(Bytes.size()) >= Limit * 4 - 64) return false;
  XChangeProperty(D, R.requestor, Property, R.target, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Bytes.data()), int(Bytes.size()));
  return true;
}

void TX11Selection::Requested(const XSelectionRequestEvent& R) {
  // Obsolete requestors name no property: the answer then goes to the target's name.
  const Atom Property = R.property ? R.property : R.target;
  const bool Answered = FOwned && R.selection == FSelection && Answer(R, Property);
  XEvent N;
  std::memset(&N, 0, sizeof N);
  N.xselection.type = SelectionNotify;
  N.xselection.requestor = R.requestor;
  N.xselection.selection = R.selection;
  N.xselection.target = R.target;
  N.xselection.property = Answered ? Property : None;
  N.xselection.time = R.time;
  XSendEvent(FConnection.Dpy(), R.requestor, False, NoEventMask, &N);
}
