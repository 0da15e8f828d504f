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

// Rows in the server's layout and scale, shared by every window: presenting happens on one thread,
// a piece at a time.
std::vector<uint32_t>& ConversionBuffer() {
  static std::vector<uint32_t> Buffer;
  return Buffer;
}

}  // namespace

TX11Image::TX11Image(TX11Connection& Connection) : FConnection(Connection) {}

bool TX11Image::Direct() const { return FConnection.Scale() == 1 && !FConnection.SwapBytes(); }

void TX11Image::Show(Drawable Target, GC Gc, const TRect& Damage, const TBitmap& Pixels, TPoint At, int SurfaceWidth,
                     int SurfaceHeight) {
  const int S = FConnection.Scale();
  const int W = std::min(SurfaceWidth, MaxSide / S), H = std::min(SurfaceHeight, MaxSide / S);
  // Only what the pixels hold, within the surface.
  const TRect D = Damage.Intersect({0, 0, W, H}).Intersect(Bounds(At.X, At.Y, Pixels.Width(), Pixels.Height()));
  if (D.IsEmpty()) return;
  for (const TAreaPiece& Piece : SplitSolidAreas(Pixels, At, D)) {
    if (Piece.Solid) Fill(Target, Gc, Piece.Area, Piece.Color);
    else if (Direct()) PutDirect(Target, Gc, Piece.Area, Pixels, At);
    else PutConverted(Target, Gc, Piece.Area, Pixels, At);
  }
}

void TX11Image::Fill(Drawable Target, GC Gc, const TRect& Area, uint32_t Color) {
  const int S = FConnection.Scale();
  // The visual is 24-bit TrueColor with red, green and blue where ours are: a pixel's value is
  // its colour, whatever order the bytes of an image travel in.
  XSetForeground(FConnection.Dpy(), Gc, Color & 0xFFFFFFu);
  XFillRectangle(FConnection.Dpy(), Target, Gc, Area.Left * S, Area.Top * S, unsigned(Area.Width() * S),
                 unsigned(Area.Height() * S));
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

void TX11Image::PutConverted(Drawable Target, GC Gc, const TRect& A, const TBitmap& Pixels, TPoint At) {
  const int S = FConnection.Scale();
  const bool Swap = FConnection.SwapBytes();
  const int Count = A.Width(), OutWidth = Count * S;
  // As many source rows at a time as the buffer holds, at least one.
  const int Rows = std::max(1, ConvertPixels / (OutWidth * S));
  std::vector<uint32_t>& Converted = ConversionBuffer();
  try {
    Converted.resize(std::max<size_t>(Converted.size(), size_t(OutWidth) * S * size_t(std::min(Rows, A.Height()))));
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int Top = A.Top; Top < A.Bottom; Top += Rows) {
    const int Bottom = std::min(A.Bottom, Top + Rows);
    for (int Y = Top; Y < Bottom; ++Y) {
      const uint32_t* In = reinterpret_cast<const uint32_t*>(Pixels.ScanLine(Y - At.Y)) + (A.Left - At.X);
      uint32_t* Out = Converted.data() + size_t(Y - Top) * S * OutWidth;
      for (int X = 0; X < Count; ++X) {
        const uint32_t P = Swap ? __builtin_bswap32(In[X]) : In[X];
        for (int K = 0; K < S; ++K) Out[X * S + K] = P;
      }
      // The other rows of a scaled pixel row repeat the first.
      for (int K = 1; K < S; ++K) std::memcpy(Out + size_t(K) * OutWidth, Out, size_t(OutWidth) * 4);
    }
    XImage* Image = ImageOver(FConnection, Converted.data(), OutWidth, (Bottom - Top) * S);
    if (!Image) return;
    XPutImage(FConnection.Dpy(), Target, Gc, Image, 0, 0, A.Left * S, Top * S, unsigned(OutWidth),
              unsigned((Bottom - Top) * S));
    Release(Image);
  }
}
