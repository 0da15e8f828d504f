#include "toolkit/graphics/PixelAllocator.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace PixelMemory {

namespace {
constexpr size_t HugePage = size_t(2) << 20;
size_t Rounded(size_t Bytes) { return (Bytes + HugePage - 1) & ~(HugePage - 1); }
}  // namespace

// Both kinds come zeroed: calloc's, and fresh anonymous pages.
void* Allocate(size_t Bytes) {
  if (Bytes < LargeSize) {
    void* Memory = std::calloc(Bytes ? Bytes : 1, 1);
    if (!Memory) throw std::bad_alloc();
    return Memory;
  }
  // Map one huge page more than needed, then trim both ends so the pixels start on a 2 MB
  // boundary: only aligned 2 MB ranges can become huge pages.
  const size_t Size = Rounded(Bytes);
  void* Mapped = mmap(nullptr, Size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (Mapped == MAP_FAILED) throw std::bad_alloc();
  uintptr_t Start = reinterpret_cast<uintptr_t>(Mapped);
  uintptr_t Aligned = (Start + HugePage - 1) & ~uintptr_t(HugePage - 1);
  if (Aligned > Start) munmap(Mapped, Aligned - Start);
  if (size_t Tail = Start + Size + HugePage - (Aligned + Size)) munmap(reinterpret_cast<void*>(Aligned + Size), Tail);
  // Only advice: without huge pages the memory works the same, in small pages.
  madvise(reinterpret_cast<void*>(Aligned), Size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(Aligned);
}

void Release(void* Memory, size_t Bytes) noexcept {
  if (!Memory) return;
  if (Bytes < LargeSize) {
    std::free(Memory);
    return;
  }
  munmap(Memory, Rounded(Bytes));
}

}  // namespace PixelMemory
