#include "toolkit/display/x11/X11Image.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "toolkit/display/SolidAreas.h"
#include "toolkit/display/x11/X11Connection.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

// X coordinates are 16-bit: no window or image side can be longer.
constexpr int MaxSide = 32767;

// An image header over 32-bit rows that are not Xlib's to free.
XImage* ImageOver(TX11Connection& C, const uint32_t* Rows, int Width, int Height) {
  return XCreateImage(C.Dpy(), C.DrawVisual(), unsigned(C.Depth()), ZPixmap, 0,
                      const_cast<char*>(reinterpret_cast<const char*>(Rows)), unsigned(Width), unsigned(Height), 32,
                      Width * 4);
}

void Release(XImage* Image) {
  Image->data = nullptr;
  XDestroyImage(Image);
}

// Rows in the server's byte order, shared by every window: presenting happens on one thread,
// a piece at a time.
std::vector<uint32_t>& ConversionBuffer() {
  static std::vector<uint32_t> Buffer;
  return Buffer;
}

}  // namespace

TX11Image::TX11Image(TX11Connection& Connection) : FConnection(Connection) {}

bool TX11Image::Direct() const { return !FConnection.SwapBytes(); }

void TX11Image::Show(Drawable Target, GC Gc, const TRect& Damage, const TBitmap& Pixels, TPoint At, int SurfaceWidth,
                     int SurfaceHeight) {
  const int W = std::min(SurfaceWidth, MaxSide), H = std::min(SurfaceHeight, MaxSide);
  // Only what the pixels hold, within the surface.
  const TRect D = Damage.Intersect({0, 0, W, H}).Intersect(Bounds(At.X, At.Y, Pixels.Width(), Pixels.Height()));
  if (D.IsEmpty()) return;
  for (const TAreaPiece& Piece : SplitSolidAreas(Pixels, At, D)) {
    if (Piece.Solid) Fill(Target, Gc, Piece.Area, Piece.Color);
    else if (Piece.Area.Width() <= TX11SharedSegments::SegmentPixels && FConnection.SharedSegments().Usable())
      PutShared(Target, Gc, Piece.Area, Pixels, At);
    else if (Direct()) PutDirect(Target, Gc, Piece.Area, Pixels, At);
    else PutConverted(Target, Gc, Piece.Area, Pixels, At);
  }
}

void TX11Image::Fill(Drawable Target, GC Gc, const TRect& Area, uint32_t Color) {
  // The visual is 24-bit TrueColor with red, green and blue where ours are: a pixel's value is
  // its colour, whatever order the bytes of an image travel in.
  XSetForeground(FConnection.Dpy(), Gc, Color & 0xFFFFFFu);
  XFillRectangle(FConnection.Dpy(), Target, Gc, Area.Left, Area.Top, unsigned(Area.Width()), unsigned(Area.Height()));
}

void TX11Image::PutDirect(Drawable Target, GC Gc, const TRect& A, const TBitmap& Pixels, TPoint At) {
  XImage* Image = ImageOver(FConnection, Pixels.Pixels(), Pixels.Width(), Pixels.Height());
  if (!Image) return;
  // Whole rows of the pixels go out as they lie. Part of a row Xlib first copies into a buffer of
  // its own, which it keeps at the largest size it ever needed: a few rows at a time keep that
  // small, and the copy fits its output buffer more often than not.
  const bool WholeRows = A.Left == At.X && A.Width() == Pixels.Width();
  const int Rows = WholeRows ? A.Height() : std::max(1, CopiedBytes / (A.Width() * 4));
  for (int Top = A.Top; Top < A.Bottom; Top += Rows) {
    const int N = std::min(Rows, A.Bottom - Top);
    XPutImage(FConnection.Dpy(), Target, Gc, Image, A.Left - At.X, Top - At.Y, A.Left, Top, unsigned(A.Width()),
              unsigned(N));
  }
  Release(Image);
}

// Through shared memory the pixels are copied once, into a segment, in the server's byte order.
void TX11Image::PutShared(Drawable Target, GC Gc, const TRect& A, const TBitmap& Pixels, TPoint At) {
  TX11SharedSegments& Segments = FConnection.SharedSegments();
  const int Count = A.Width();
  const int Rows = std::max(1, TX11SharedSegments::SegmentPixels / Count);
  const bool Swap = !Direct();
  for (int Top = A.Top; Top < A.Bottom; Top += Rows) {
    const int N = std::min(Rows, A.Bottom - Top);
    uint32_t* Out = Segments.Room(Count, N);
    for (int Y = Top; Y < Top + N; ++Y, Out += Count) {
      const uint32_t* In = reinterpret_cast<const uint32_t*>(Pixels.ScanLine(Y - At.Y)) + (A.Left - At.X);
      if (Swap) {
        for (int X = 0; X < Count; ++X) Out[X] = __builtin_bswap32(In[X]);
      } else {
        std::memcpy(Out, In, size_t(Count) * 4);
      }
    }
    Segments.Put(Target, Gc, FConnection.DrawVisual(), FConnection.Depth(), A.Left, Top);
  }
}

// A server whose byte order is not ours gets the pixels swapped, a few rows at a time.
void TX11Image::PutConverted(Drawable Target, GC Gc, const TRect& A, const TBitmap& Pixels, TPoint At) {
  const int Count = A.Width();
  const int Rows = std::max(1, ConvertPixels / Count);
  std::vector<uint32_t>& Converted = ConversionBuffer();
  try {
    Converted.resize(std::max<size_t>(Converted.size(), size_t(Count) * size_t(std::min(Rows, A.Height()))));
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int Top = A.Top; Top < A.Bottom; Top += Rows) {
    const int Bottom = std::min(A.Bottom, Top + Rows);
    for (int Y = Top; Y < Bottom; ++Y) {
      const uint32_t* In = reinterpret_cast<const uint32_t*>(Pixels.ScanLine(Y - At.Y)) + (A.Left - At.X);
      uint32_t* Out = Converted.data() + size_t(Y - Top) * Count;
      for (int X = 0; X < Count; ++X) Out[X] = __builtin_bswap32(In[X]);
    }
    XImage* Image = ImageOver(FConnection, Converted.data(), Count, Bottom - Top);
    if (!Image) return;
    XPutImage(FConnection.Dpy(), Target, Gc, Image, 0, 0, A.Left, Top, unsigned(Count), unsigned(Bottom - Top));
    Release(Image);
  }
}
