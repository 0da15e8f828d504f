#include "app/StartMemory.h"

#include <pthread.h>
#include <sys/resource.h>

namespace {

constexpr long MiB = 1024 * 1024;

// What a start needs under each limit besides the stacks of the two threads that start-up
// runs (fonts, the photograph), which count under both. Measured on Debian 12, x86-64, every
// library mapped, the photograph decoded, fontconfig's configuration read: 51 MB of address
// space and 5 MB of data; the rest is room for another system's larger font configuration or
// libraries.
struct TLimit {
  int Resource;
  const char* What;
  const char* Command;
  long WithoutThreadStacks;
};
constexpr TLimit Limits[] = {
    {RLIMIT_AS, "the address space", "ulimit -v", 64 * MiB},
    {RLIMIT_DATA, "the data size", "ulimit -d", 16 * MiB},
};
constexpr int StartUpThreads = 2;

long ThreadStackSize() {
  pthread_attr_t Default;
  size_t Size = 8 * MiB;
  if (pthread_getattr_default_np(&Default) == 0) {
    pthread_attr_getstacksize(&Default, &Size);
    pthread_attr_destroy(&Default);
  }
  return long(Size);
}

}  // namespace

bool EnoughMemoryToStart(std::string& Error) {
  for (const TLimit& L : Limits) {
    rlimit Limit{};
    if (getrlimit(L.Resource, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY) continue;
    const long Needed = L.WithoutThreadStacks + StartUpThreads * ThreadStackSize();
    if (Limit.rlim_cur >= rlim_t(Needed)) continue;
    Error = std::string("not enough memory to start: ") + L.What + " is limited to " +
            std::to_string(Limit.rlim_cur / MiB) + " MB (" + L.Command + "), and the program needs " +
            std::to_string((Needed + MiB - 1) / MiB) + " MB";
    return false;
  }
  return true;
}
