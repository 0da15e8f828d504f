/*
 * Fills the fields of TX11Atoms from one table that pairs each atom's name with the member that
 * receives its value. Intern sends the names in table order, and the values come back in that
 * order, so one index links name, reply and field. A new atom needs both a field and a table
 * entry; with the field alone it stays 0.
 */
#include "toolkit/display/x11/X11Atoms.h"

#include <iterator>

namespace {

struct TAtomName {
  const char* Name;
  Atom TX11Atoms::*Field;
};

// The macro turns one identifier into both the string and the member pointer, so the two cannot
// drift apart.
#define ATOM_ENTRY(Name_) {#Name_, &TX11Atoms::Name_}
const TAtomName AtomNames[] = {
    ATOM_ENTRY(WM_PROTOCOLS),
    ATOM_ENTRY(WM_DELETE_WINDOW),
    ATOM_ENTRY(WM_STATE),
    ATOM_ENTRY(UTF8_STRING),
    ATOM_ENTRY(CLIPBOARD),
    ATOM_ENTRY(TARGETS),
    ATOM_ENTRY(_NET_WM_NAME),
    ATOM_ENTRY(_NET_WM_ICON_NAME),
    ATOM_ENTRY(_NET_WM_ICON),
    ATOM_ENTRY(_NET_WM_PID),
    ATOM_ENTRY(_NET_WM_PING),
    ATOM_ENTRY(_NET_WM_USER_TIME),
    ATOM_ENTRY(_NET_WM_WINDOW_TYPE),
    ATOM_ENTRY(_NET_WM_WINDOW_TYPE_NORMAL),
    ATOM_ENTRY(_NET_WM_WINDOW_TYPE_UTILITY),
    ATOM_ENTRY(_NET_WM_WINDOW_TYPE_TOOLBAR),
    ATOM_ENTRY(_NET_WM_WINDOW_TYPE_DIALOG),
    ATOM_ENTRY(_NET_WM_STATE),
    ATOM_ENTRY(_NET_WM_STATE_ABOVE),
    ATOM_ENTRY(_NET_WM_MOVERESIZE),
    ATOM_ENTRY(_NET_WM_STATE_SKIP_TASKBAR),
    ATOM_ENTRY(_NET_WM_STATE_MODAL),
    ATOM_ENTRY(_NET_WM_STATE_MAXIMIZED_VERT),
    ATOM_ENTRY(_NET_WM_STATE_MAXIMIZED_HORZ),
    ATOM_ENTRY(_NET_FRAME_EXTENTS),
    ATOM_ENTRY(_NET_REQUEST_FRAME_EXTENTS),
    ATOM_ENTRY(_NET_SUPPORTING_WM_CHECK),
    ATOM_ENTRY(_NET_SUPPORTED),
    ATOM_ENTRY(_NET_ACTIVE_WINDOW),
    ATOM_ENTRY(_NET_RESTACK_WINDOW),
    ATOM_ENTRY(_NET_WORKAREA),
    ATOM_ENTRY(_NET_CURRENT_DESKTOP),
    ATOM_ENTRY(_MOTIF_WM_HINTS),
};
#undef ATOM_ENTRY

constexpr int AtomCount = int(std::size(AtomNames));

}  // namespace

bool TX11Atoms::Intern(Display* Dpy) {
  char* Names[AtomCount];
  Atom Values[AtomCount];
  // Xlib's parameter is not const-qualified, hence the cast.
  for (int I = 0; I < AtomCount; ++I) Names[I] = const_cast<char*>(AtomNames[I].Name);
  // False for only_if_exists makes the server create names it does not know yet. On failure no
  // field has been touched.
  if (!XInternAtoms(Dpy, Names, AtomCount, False, Values)) return false;
  for (int I = 0; I < AtomCount; ++I) this->*(AtomNames[I].Field) = Values[I];
  return true;
}
