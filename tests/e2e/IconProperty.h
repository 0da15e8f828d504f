// Reading a window's _NET_WM_ICON as a desktop does: the list of images it holds, each checked
// to be whole (its width x height pixels follow its size).
#pragma once
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace X11Test {

struct TIconImage {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB, rows top first
  uint32_t At(int X, int Y) const { return Pixels[size_t(Y) * size_t(Width) + size_t(X)]; }
};

// The property's items (CARDINAL, format 32), empty when the window has none.
inline std::vector<long> IconItems(Display* D, Window W) {
  std::vector<long> R;
  Atom Type;
  int Format;
  unsigned long Items = 0, After = 0;
  unsigned char* Data = nullptr;
  if (XGetWindowProperty(D, W, XInternAtom(D, "_NET_WM_ICON", False), 0, 1L << 24, False, XA_CARDINAL, &Type, &Format,
                         &Items, &After, &Data) == Success &&
      Data && Format == 32 && Type == XA_CARDINAL)
    R.assign(reinterpret_cast<long*>(Data), reinterpret_cast<long*>(Data) + Items);
  if (Data) XFree(Data);
  return R;
}

// Splits the items into images. False when the list is malformed: a size that is not
// positive, or fewer pixels than the size announces.
inline bool ParseIcon(const std::vector<long>& Items, std::vector<TIconImage>& Images) {
  Images.clear();
  size_t At = 0;
  while (At < Items.size()) {
    if (Items.size() - At < 2) return false;
    TIconImage I;
    I.Width = int(Items[At]);
    I.Height = int(Items[At + 1]);
    At += 2;
    if (I.Width <= 0 || I.Height <= 0 || Items.size() - At < size_t(I.Width) * size_t(I.Height)) return false;
    for (size_t N = 0; N < size_t(I.Width) * size_t(I.Height); ++N) I.Pixels.push_back(uint32_t(Items[At + N]));
    At += size_t(I.Width) * size_t(I.Height);
    Images.push_back(std::move(I));
  }
  return !Images.empty();
}

inline std::vector<int> Widths(const std::vector<TIconImage>& Images) {
  std::vector<int> R;
  for (const TIconImage& I : Images) R.push_back(I.Width);
  return R;
}

}  // namespace X11Test
