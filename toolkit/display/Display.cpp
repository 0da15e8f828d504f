/*
 * Gives input kinds their printable names, and supplies the default wait for displays that cannot
 * sleep on real descriptors: one look at the descriptors, then the display's own Wait.
 */
#include "toolkit/display/Display.h"

#include <poll.h>

#include <iterator>

const char* InputKindName(TInputKind Kind) {
  // In the order of TInputKind.
  static const char* const Names[] = {"MouseMove",  "ButtonDown", "ButtonUp",    "Wheel",        "KeyDown",
                                      "KeyUp",      "CloseRequest", "Activate", "Deactivate",   "Resize",
                                      "WindowState", "Expose",    "DisplayGone", "ScaleChanged", "DisplayChange"};
  static_assert(std::size(Names) == ikDisplayChange + 1, "a name for every kind of input");
  return Kind >= 0 && size_t(Kind) < std::size(Names) ? Names[Kind] : "?";
}

bool TDisplay::WaitWith(int64_t Deadline, std::vector<TWaitDescriptor>& Others) {
  if (Others.empty()) return Wait(Deadline);
  std::vector<pollfd> Fds;
  Fds.reserve(Others.size());
  for (const TWaitDescriptor& D : Others) Fds.push_back({D.Fd, D.Events, 0});
  const int Ready = poll(Fds.data(), Fds.size(), 0);
  // poll returns -1 on failure and 0 when nothing is ready; either way every Ready is cleared, so
  // events from an earlier wait do not linger.
  for (size_t I = 0; I < Others.size(); ++I) Others[I].Ready = Ready > 0 ? Fds[I].revents : 0;
  if (Ready > 0) return true;
  return Wait(Deadline);
}
