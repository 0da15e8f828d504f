// The whole screen as a PNG file, as the user sees it: for the documentation's pictures and for
// looking at what a test saw.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/PngWriter.h"

inline bool SaveScreenPng(Display* D, const std::string& Path) {
  XWindowAttributes A;
  if (!XGetWindowAttributes(D, DefaultRootWindow(D), &A)) return false;
  XImage* I = XGetImage(D, DefaultRootWindow(D), 0, 0, unsigned(A.width), unsigned(A.height), AllPlanes, ZPixmap);
  if (!I) return false;
  TBitmap Shot(A.width, A.height);
  for (int Y = 0; Y < A.height; ++Y)
    for (int X = 0; X < A.width; ++X) {
      const unsigned long P = XGetPixel(I, X, Y);
      Shot.SetPixel(X, Y, RGB(uint8_t(P >> 16), uint8_t(P >> 8), uint8_t(P)));
    }
  XDestroyImage(I);
  SavePng(Shot, Path);
  return true;
}
