#include "toolkit/display/x11/X11Image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "toolkit/display/x11/X11Connection.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

// X coordinates are 16-bit: no window or image side can be longer.
constexpr int MaxSide = 32767;

// Capacity grows in steps so that resizing a window by a few pixels at a time does not
// reallocate the segment on every step.
int RoundUp(int Value) { return std::min(MaxSide, (Value + 63) & ~63); }

}  // namespace

TX11Image::TX11Image(TX11Connection& Connection) : FConnection(Connection) {}

TX11Image::~TX11Image() { Release(); }

void TX11Image::Release() {
  if (FImage) {
    if (FShared && !FConnection.Gone()) XShmDetach(FConnection.Dpy(), &FSegment);
    FImage->data = nullptr;  // the pixels are ours (segment or vector), not Xlib's to free
    XDestroyImage(FImage);
    FImage = nullptr;
  }
  if (FShared && FSegment.shmaddr) shmdt(FSegment.shmaddr);
  FSegment = XShmSegmentInfo{};
  FShared = false;
  FPlain.clear();
  FPlain.shrink_to_fit();
  FCapacityWidth = FCapacityHeight = 0;
}

bool TX11Image::AllocateShared(int Width, int Height) {
  Display* Dpy = FConnection.Dpy();
  XImage* Image = XShmCreateImage(Dpy, FConnection.DrawVisual(), FConnection.Depth(), ZPixmap, nullptr, &FSegment,
                                  unsigned(Width), unsigned(Height));
  if (!Image) return false;
  size_t Size = size_t(Image->bytes_per_line) * size_t(Height);
  FSegment.shmid = shmget(IPC_PRIVATE, Size, IPC_CREAT | 0600);
  if (FSegment.shmid < 0) {
    XDestroyImage(Image);
    return false;
  }
  void* Address = shmat(FSegment.shmid, nullptr, 0);
  if (Address == reinterpret_cast<void*>(-1)) {
    shmctl(FSegment.shmid, IPC_RMID, nullptr);
    XDestroyImage(Image);
    return false;
  }
  FSegment.shmaddr = Image->data = static_cast<char*>(Address);
  FSegment.readOnly = True;
  bool Attached;
  {
    // One round trip: the server must have attached before the segment is marked for removal,
    // and an attach refused (a server that only claims to be local) must be known now.
    TX11ErrorTrap Trap(Dpy);
    Attached = XShmAttach(Dpy, &FSegment) && !Trap.Failed();
  }
  // Removed now, the segment disappears with the last detach, even if we crash.
  shmctl(FSegment.shmid, IPC_RMID, nullptr);
  if (!Attached) {
    shmdt(Address);
    Image->data = nullptr;
    XDestroyImage(Image);
    FSegment = XShmSegmentInfo{};
    return false;
  }
  FImage = Image;
  FShared = true;
  return true;
}

bool TX11Image::Allocate(int Width, int Height) {
  Release();
  if (FConnection.Gone()) return false;
  if (FConnection.ShmUsable()) {
    if (AllocateShared(Width, Height)) {
      FConnection.SetShmVerified();
    } else if (!FConnection.ShmVerified()) {
      // The first attach failed: this server cannot share our memory; stop trying.
      FConnection.ShmFailed();
    }
  }
  if (!FImage) {
    try {
      FPlain.assign(size_t(Width) * size_t(Height), 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    FImage = XCreateImage(FConnection.Dpy(), FConnection.DrawVisual(), unsigned(FConnection.Depth()), ZPixmap, 0,
                          reinterpret_cast<char*>(FPlain.data()), unsigned(Width), unsigned(Height), 32, Width * 4);
    if (!FImage) {
      FPlain.clear();
      return false;
    }
  }
  FCapacityWidth = Width;
  FCapacityHeight = Height;
  return true;
}

bool TX11Image::Direct() const { return FConnection.Scale() == 1 && !FConnection.SwapBytes(); }

void TX11Image::Show(Drawable Target, GC Gc, const TRect& Damage, const TBitmap& Pixels, TPoint At, int SurfaceWidth,
                     int SurfaceHeight, bool Visible) {
  const int S = FConnection.Scale();
  const int W = std::min(SurfaceWidth, MaxSide / S), H = std::min(SurfaceHeight, MaxSide / S);
  // Only what the pixels hold, within the surface.
  TRect D = Damage.Intersect({0, 0, W, H}).Intersect(Bounds(At.X, At.Y, Pixels.Width(), Pixels.Height()));
  if (D.IsEmpty() || FConnection.Gone()) return;
  if (Direct()) {
    if (Visible) PutDirect(Target, Gc, D, Pixels, At);
    return;
  }
  if (W * S > FCapacityWidth || H * S > FCapacityHeight) {
    if (!Allocate(RoundUp(std::max(W * S, FCapacityWidth)), RoundUp(std::max(H * S, FCapacityHeight)))) return;
  }
  FWidth = W * S;
  FHeight = H * S;
  CopyRows(Pixels, At, D);
  if (Visible) PutKept(Target, Gc, {D.Left * S, D.Top * S, D.Right * S, D.Bottom * S});
}

void TX11Image::CopyRows(const TBitmap& Pixels, TPoint At, const TRect& D) {
  const int S = FConnection.Scale();
  const bool Swap = FConnection.SwapBytes();
  const int Count = D.Width();
  const size_t Stride = size_t(FImage->bytes_per_line);
  char* Base = FImage->data;
  for (int Y = D.Top; Y < D.Bottom; ++Y) {
    const uint32_t* In = reinterpret_cast<const uint32_t*>(Pixels.ScanLine(Y - At.Y)) + (D.Left - At.X);
    uint32_t* Out = reinterpret_cast<uint32_t*>(Base + size_t(Y) * S * Stride) + size_t(D.Left) * S;
    if (S == 1 && !Swap) {
      std::memcpy(Out, In, size_t(Count) * 4);
      continue;
    }
    for (int X = 0; X < Count; ++X) {
      uint32_t P = Swap ? __builtin_bswap32(In[X]) : In[X];
      for (int K = 0; K < S; ++K) Out[X * S + K] = P;
    }
    // The other rows of a scaled pixel row repeat the first.
    for (int K = 1; K < S; ++K)
      std::memcpy(reinterpret_cast<char*>(Out) + K * Stride, Out, size_t(Count) * S * 4);
  }
}

void TX11Image::PutKept(Drawable Target, GC Gc, const TRect& Area) {
  TRect A = Area.Intersect({0, 0, FWidth, FHeight});
  if (A.IsEmpty() || !FImage || FConnection.Gone()) return;
  if (FShared)
    XShmPutImage(FConnection.Dpy(), Target, Gc, FImage, A.Left, A.Top, A.Left, A.Top, unsigned(A.Width()),
                 unsigned(A.Height()), False);
  else
    XPutImage(FConnection.Dpy(), Target, Gc, FImage, A.Left, A.Top, A.Left, A.Top, unsigned(A.Width()),
              unsigned(A.Height()));
}

void TX11Image::PutDirect(Drawable Target, GC Gc, const TRect& D, const TBitmap& Pixels, TPoint At) {
  // An image header over the pixels' own rows; Xlib sends the rectangle from them.
  XImage* Image = XCreateImage(FConnection.Dpy(), FConnection.DrawVisual(), unsigned(FConnection.Depth()), ZPixmap, 0,
                               const_cast<char*>(reinterpret_cast<const char*>(Pixels.Pixels())), unsigned(Pixels.Width()),
                               unsigned(Pixels.Height()), 32, Pixels.Width() * 4);
  if (!Image) return;
  XPutImage(FConnection.Dpy(), Target, Gc, Image, D.Left - At.X, D.Top - At.Y, D.Left, D.Top, unsigned(D.Width()),
            unsigned(D.Height()));
  Image->data = nullptr;  // the pixels are the model's, not Xlib's to free
  XDestroyImage(Image);
}
