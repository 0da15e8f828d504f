// TWaylandTransfers: text going out to other programs through pipes the compositor handed us (a
// paste of our clipboard). Each is written without blocking: what the pipe cannot take at once
// goes out as the loop finds it writable, so that a reader slower than the pipe never holds up
// the program, and a reader that goes away ends only its own transfer.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct pollfd;

class TWaylandTransfers {
 public:
  TWaylandTransfers() = default;
  ~TWaylandTransfers();
  TWaylandTransfers(const TWaylandTransfers&) = delete;
  TWaylandTransfers& operator=(const TWaylandTransfers&) = delete;

  // Takes Fd (it is closed once Bytes are written or the reader is gone) and writes what the
  // pipe takes now.
  void Start(int Fd, std::string Bytes);
  // The transfers under way.
  size_t Count() const { return FTransfers.size(); }
  // Their pipes, to wait on (POLLOUT) beside the compositor's socket.
  void AddWaitDescriptors(std::vector<pollfd>& Fds) const;
  // Writes on into the pipes that Fds (as AddWaitDescriptors added them, after the poll) says are
  // ready, and lets go of those done or closed by their reader. Transfers started since the
  // descriptors were added wait for the next round.
  void Serve(const pollfd* Fds, size_t Count);

 private:
  struct TTransfer {
    int Fd = -1;
    std::string Bytes;
    size_t Written = 0;
  };
  // Writes what the pipe takes now; false once the transfer is over (done, or the reader gone).
  static bool WriteOn(TTransfer& T);

  std::vector<TTransfer> FTransfers;
};
