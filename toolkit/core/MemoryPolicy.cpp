#include "toolkit/core/MemoryPolicy.h"

#include <malloc.h>

void UseProgramMemoryPolicy() {
  // Blocks below 32 MB from the heap; the heap is given back only past 64 MB free at its top.
  // (Bitmaps of 2 MB and more have their own huge-page mappings and are not affected.)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}
