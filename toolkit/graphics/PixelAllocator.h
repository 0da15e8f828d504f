// TPixelAllocator: where bitmaps keep their pixels. Small images come from the heap; large ones
// (a maximised window's surface is 8 MB) are mapped on their own, aligned to 2 MB and offered to
// the kernel as transparent huge pages. A surface is written in full before the first frame, and
// touching 8 MB a 4 KB page at a time costs thousands of page faults, which on a virtual machine
// is what start-up time mostly went on; a few 2 MB pages cost next to nothing.
//
// Memory comes zeroed (calloc, or fresh pages), so an element made without a value is left as it
// is rather than written: a new 8 MB surface is not swept once with zeros before it is painted.
// Containers using this allocator must therefore only grow into fresh storage (construct them at
// their size; never resize() them larger in place).
#pragma once
#include <cstddef>
#include <new>
#include <utility>

namespace PixelMemory {
// Bytes from which an allocation gets its own mapping.
constexpr size_t LargeSize = size_t(2) << 20;
void* Allocate(size_t Bytes);
void Release(void* Memory, size_t Bytes) noexcept;
}  // namespace PixelMemory

template <class T>
struct TPixelAllocator {
  using value_type = T;
  TPixelAllocator() = default;
  template <class U>
  TPixelAllocator(const TPixelAllocator<U>&) noexcept {}
  T* allocate(size_t Count) {
    if (Count > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(PixelMemory::Allocate(Count * sizeof(T)));
  }
  void deallocate(T* Memory, size_t Count) noexcept { PixelMemory::Release(Memory, Count * sizeof(T)); }
  // Default-initialised, not zeroed again: the storage is zero already.
  template <class U>
  void construct(U* Place) noexcept {
    ::new (static_cast<void*>(Place)) U;
  }
  template <class U, class... A>
  void construct(U* Place, A&&... Args) {
    ::new (static_cast<void*>(Place)) U(std::forward<A>(Args)...);
  }
  template <class U>
  bool operator==(const TPixelAllocator<U>&) const noexcept { return true; }
};
