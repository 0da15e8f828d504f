#include "toolkit/display/wayland/WaylandTransfers.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

TWaylandTransfers::~TWaylandTransfers() {
  for (TTransfer& T : FTransfers) close(T.Fd);
}

void TWaylandTransfers::Start(int Fd, std::string Bytes) {
  // A reader closing its end early must end no more than its transfer: writing on would end the
  // process by SIGPIPE. Unless the program chose otherwise, the signal is ignored, and the write
  // fails with EPIPE instead.
  struct sigaction Current {};
  if (sigaction(SIGPIPE, nullptr, &Current) == 0 && Current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
  TTransfer T;
  T.Fd = Fd;
  T.Bytes = std::move(Bytes);
  const int Flags = fcntl(Fd, F_GETFL);
  if (Flags < 0 || fcntl(Fd, F_SETFL, Flags | O_NONBLOCK) < 0 || !WriteOn(T)) {
    close(Fd);
    return;
  }
  FTransfers.push_back(std::move(T));
}

bool TWaylandTransfers::WriteOn(TTransfer& T) {
  while (T.Written < T.Bytes.size()) {
    const ssize_t N = write(T.Fd, T.Bytes.data() + T.Written, T.Bytes.size() - T.Written);
    if (N > 0) {
      T.Written += size_t(N);
    } else if (N < 0 && errno == EINTR) {
      continue;
    } else {
      // A full pipe waits for the loop; a reader gone (EPIPE) ends the transfer.
      return N < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  }
  return false;
}

void TWaylandTransfers::AddWaitDescriptors(std::vector<pollfd>& Fds) const {
  for (const TTransfer& T : FTransfers) Fds.push_back({T.Fd, POLLOUT, 0});
}

void TWaylandTransfers::Serve(const pollfd* Fds, size_t Count) {
  Count = std::min(Count, FTransfers.size());
  std::vector<bool> Over(FTransfers.size(), false);
  for (size_t I = 0; I < Count; ++I) {
    if (Fds[I].revents & (POLLERR | POLLHUP | POLLNVAL)) Over[I] = true;
    else if (Fds[I].revents & POLLOUT) Over[I] = !WriteOn(FTransfers[I]);
  }
  size_t Kept = 0;
  for (size_t I = 0; I < FTransfers.size(); ++I) {
    if (Over[I]) close(FTransfers[I].Fd);
    else if (Kept++ != I) FTransfers[Kept - 1] = std::move(FTransfers[I]);
  }
  FTransfers.resize(Kept);
}
