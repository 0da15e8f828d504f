#include "toolkit/core/MemoryPolicy.h"

#include <malloc.h>
#include <sys/resource.h>

void UseProgramMemoryPolicy() {
  // Blocks below 32 MB from the heap; the heap is given back only past 64 MB free at its top.
  // (Bitmaps of 2 MB and more have their own huge-page mappings and are not affected.)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  // A thread's first allocation gives it an arena of its own, which reserves 64 MB of address
  // space at once. Under a limit on the address space (ulimit -v) that reservation can take what
  // is left, and the next allocation elsewhere fails: in Xlib, which aborts on it. Under such a
  // limit every thread shares the one arena, and what the start needs no longer depends on where
  // the kernel happened to place the reservation.
  rlimit AddressSpace{};
  if (getrlimit(RLIMIT_AS, &AddressSpace) == 0 && AddressSpace.rlim_cur != RLIM_INFINITY)
    mallopt(M_ARENA_MAX, 1);
}
