// TX11SharedSegments: two MIT-SHM segments that presented pixels travel through, instead of the
// connection's socket. Through the socket every byte is copied into Xlib's buffer or the kernel's
// and read out again by the server, and a large picture (a dense screen's photograph: 5 MB at
// scale 2) keeps the program waiting for the server to drain the socket; through a segment the
// program writes the pixels once and the server reads them from there.
//
// The two are used in turn: pixels are written into one while the server may still be reading
// the other. Before a segment is written again, the server must be done with every image sent
// from it: each image asks for the completion event, and the segment waits until the server has
// answered up to its last image (an error for an image answers it too: a window that went away
// does not leave the program waiting).
//
// Where the server offers no MIT-SHM or cannot attach the segments (a display on another machine,
// or in another IPC namespace), Usable() says so once and for good, and pixels go through the
// socket as before.
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>

class TX11SharedSegments {
 public:
  // Bytes of a segment: a row of the widest drawable X allows fits in it.
  static constexpr size_t SegmentBytes = 128 * 1024;
  static constexpr int SegmentPixels = int(SegmentBytes / 4);

  explicit TX11SharedSegments(Display* Dpy) : FDpy(Dpy) {}
  ~TX11SharedSegments();
  TX11SharedSegments(const TX11SharedSegments&) = delete;
  TX11SharedSegments& operator=(const TX11SharedSegments&) = delete;

  // Whether pixels can go through the segments; the first call asks the server and attaches them
  // (one round trip), later calls only answer.
  bool Usable();

  // Room for Width x Rows 32-bit pixels (Width * Rows at most SegmentPixels) to be written before
  // Put, rows one after another. Switches to the other segment when the current one is full,
  // waiting until the server is done with what was sent from that one.
  uint32_t* Room(int Width, int Rows);
  // Sends what was written into the last Room to Target at X, Y.
  void Put(Drawable Target, GC Gc, Visual* Vis, int Depth, int X, int Y);

  // The type of the server's completion events (nothing needs to be done with them: the
  // segments go by what the server has answered), -1 while not Usable.
  int CompletionType() const { return FCompletionType; }

 private:
  struct TSegment {
    XShmSegmentInfo Info{};
    bool Attached = false;
    unsigned long LastImage = 0;  // serial of the last image sent from it, 0 for none
  };

  bool Attach();
  void Release();
  // Waits until the server has answered every request up to Serial.
  void WaitFor(unsigned long Serial);

  Display* FDpy;
  enum { sUnknown, sUsable, sUnusable } FState = sUnknown;
  int FCompletionType = -1;
  TSegment FSegments[2];
  int FCurrent = 0;
  size_t FUsed = 0;  // bytes of the current segment written since it was taken
  int FWidth = 0, FRows = 0;
  size_t FOffset = 0;  // where the last Room starts
};
