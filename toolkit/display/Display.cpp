#include "toolkit/display/Display.h"

#include <poll.h>

bool TDisplay::WaitWith(int64_t Deadline, std::vector<TWaitDescriptor>& Others) {
  if (Others.empty()) return Wait(Deadline);
  std::vector<pollfd> Fds;
  Fds.reserve(Others.size());
  for (const TWaitDescriptor& D : Others) Fds.push_back({D.Fd, D.Events, 0});
  const int Ready = poll(Fds.data(), Fds.size(), 0);
  for (size_t I = 0; I < Others.size(); ++I) Others[I].Ready = Ready > 0 ? Fds[I].revents : 0;
  if (Ready > 0) return true;
  return Wait(Deadline);
}
