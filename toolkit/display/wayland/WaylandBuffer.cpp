#include "toolkit/display/wayland/WaylandBuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "toolkit/graphics/Bitmap.h"

struct TWaylandBufferEvents {
  static void Release(void* Data, wl_buffer*) { static_cast<TWaylandBuffer*>(Data)->FBusy = false; }
};

namespace {

const wl_buffer_listener BufferListener = {TWaylandBufferEvents::Release};

}  // namespace

std::unique_ptr<TWaylandBuffer> TWaylandBuffer::Create(wl_shm* Shm, int Width, int Height) {
  if (!Shm || Width <= 0 || Height <= 0 || Width > 32767 || Height > 32767) return nullptr;
  const size_t Stride = size_t(Width) * 4, Bytes = Stride * size_t(Height);
  int Fd = memfd_create("qx4410-setup-surface", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (Fd < 0) return nullptr;
  if (ftruncate(Fd, off_t(Bytes)) != 0) {
    close(Fd);
    return nullptr;
  }
  // The compositor may map the memory but never make it shorter under us.
  fcntl(Fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
  void* Memory = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_SHARED, Fd, 0);
  if (Memory == MAP_FAILED) {
    close(Fd);
    return nullptr;
  }
  std::unique_ptr<TWaylandBuffer> B(new TWaylandBuffer);
  B->FPixels = static_cast<uint32_t*>(Memory);
  B->FBytes = Bytes;
  B->FWidth = Width;
  B->FHeight = Height;
  wl_shm_pool* Pool = wl_shm_create_pool(Shm, Fd, int32_t(Bytes));
  B->FBuffer = wl_shm_pool_create_buffer(Pool, 0, Width, Height, int32_t(Stride), WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps what it needs of the pool and the memory; neither is needed any more.
  wl_shm_pool_destroy(Pool);
  close(Fd);
  wl_buffer_add_listener(B->FBuffer, &BufferListener, B.get());
  return B;
}

TWaylandBuffer::~TWaylandBuffer() {
  // Destroying a buffer the compositor still shows is allowed: it keeps its own mapping.
  if (FBuffer) wl_buffer_destroy(FBuffer);
  if (FPixels) munmap(FPixels, FBytes);
}

void TWaylandBuffer::CopyFrom(const TBitmap& Pixels, TPoint At, const TRect& Area) {
  const TRect A = Area.Intersect({0, 0, FWidth, FHeight})
                      .Intersect(Bounds(At.X, At.Y, Pixels.Width(), Pixels.Height()));
  if (A.IsEmpty()) return;
  for (int Y = A.Top; Y < A.Bottom; ++Y) {
    const auto* From = reinterpret_cast<const uint32_t*>(Pixels.ScanLine(Y - At.Y)) + (A.Left - At.X);
    uint32_t* To = FPixels + size_t(Y) * size_t(FWidth) + size_t(A.Left);
    // The unused byte made opaque: weston's pixman renderer carries it into its own picture,
    // where screenshots would read the window as transparent.
    for (int X = 0; X < A.Width(); ++X) To[X] = From[X] | 0xFF000000u;
  }
}

void TWaylandBuffer::CopyFrom(const TWaylandBuffer& Other, const TRect& Area) {
  if (Other.FWidth != FWidth || Other.FHeight != FHeight) return;
  const TRect A = Area.Intersect({0, 0, FWidth, FHeight});
  if (A.IsEmpty()) return;
  for (int Y = A.Top; Y < A.Bottom; ++Y) {
    const size_t At = size_t(Y) * size_t(FWidth) + size_t(A.Left);
    std::memcpy(FPixels + At, Other.FPixels + At, size_t(A.Width()) * 4);
  }
}
