// bare_xlib: the least a program can do to show the board photograph, as the limit the real
// program is measured against: decode the file with libjpeg-turbo, open one window the size of the
// screen, have the server fill it white and send the photograph's pixels, centred, with one
// XPutImage; then wait, showing it again when exposed, until killed.
//
//   bare_xlib PHOTO.jpg
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <vector>

#include "DecodeReference.h"

int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::fprintf(stderr, "usage: bare_xlib PHOTO.jpg\n");
    return 2;
  }
  std::FILE* File = std::fopen(Argv[1], "rb");
  if (!File) {
    std::perror(Argv[1]);
    return 1;
  }
  std::vector<uint8_t> Bytes;
  uint8_t Chunk[65536];
  for (size_t N; (N = std::fread(Chunk, 1, sizeof Chunk, File)) > 0;) Bytes.insert(Bytes.end(), Chunk, Chunk + N);
  std::fclose(File);

  Display* Dpy = XOpenDisplay(nullptr);
  if (!Dpy) {
    std::fprintf(stderr, "bare_xlib: cannot open the display\n");
    return 1;
  }
  const int Screen = DefaultScreen(Dpy);
  const int W = DisplayWidth(Dpy, Screen), H = DisplayHeight(Dpy, Screen);
  XSetWindowAttributes A{};
  A.background_pixmap = None;
  A.event_mask = ExposureMask;
  Window Win = XCreateWindow(Dpy, RootWindow(Dpy, Screen), 0, 0, unsigned(W), unsigned(H), 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWBackPixmap | CWEventMask, &A);
  XMapWindow(Dpy, Win);
  XFlush(Dpy);
  // Decoded while the server maps the window.
  std::vector<uint8_t> Pixels;
  int PW = 0, PH = 0;
  DecodeReference(Bytes.data(), Bytes.size(), Pixels, &PW, &PH);
  XImage* Image = XCreateImage(Dpy, DefaultVisual(Dpy, Screen), unsigned(DefaultDepth(Dpy, Screen)), ZPixmap, 0,
                               reinterpret_cast<char*>(Pixels.data()), unsigned(PW), unsigned(PH), 32, PW * 4);
  GC Gc = XCreateGC(Dpy, Win, 0, nullptr);
  XSetForeground(Dpy, Gc, WhitePixel(Dpy, Screen));
  const int X = (W - PW) / 2, Y = (H - PH) / 2;
  for (;;) {
    XEvent E;
    XNextEvent(Dpy, &E);
    if (E.type != Expose || E.xexpose.count != 0) continue;
    XFillRectangle(Dpy, Win, Gc, 0, 0, unsigned(W), unsigned(H));
    XPutImage(Dpy, Win, Gc, Image, 0, 0, X, Y, unsigned(PW), unsigned(PH));
    XFlush(Dpy);
  }
}
