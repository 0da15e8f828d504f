#include "toolkit/display/x11/X11SharedSegments.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "toolkit/display/x11/X11Connection.h"

namespace {

// How long the server may take to answer before one round trip settles it.
constexpr int AnswerWaitMs = 1000;

}  // namespace

TX11SharedSegments::~TX11SharedSegments() { Release(); }

bool TX11SharedSegments::Usable() {
  if (FState == sUnknown) FState = Attach() ? sUsable : sUnusable;
  return FState == sUsable;
}

bool TX11SharedSegments::Attach() {
  if (!XShmQueryExtension(FDpy)) return false;
  for (TSegment& S : FSegments) {
    // Readable and writable by this user only: a server on another machine cannot vouch for
    // its client's user and is refused such a segment.
    S.Info.shmid = shmget(IPC_PRIVATE, SegmentBytes, IPC_CREAT | 0600);
    if (S.Info.shmid < 0) break;
    void* Address = shmat(S.Info.shmid, nullptr, 0);
    if (Address == reinterpret_cast<void*>(-1)) {
      shmctl(S.Info.shmid, IPC_RMID, nullptr);
      S.Info.shmid = -1;
      break;
    }
    S.Info.shmaddr = static_cast<char*>(Address);
    S.Info.readOnly = True;  // the server only reads from it
  }
  bool Refused = false;
  {
    TX11ErrorTrap Trap(FDpy);
    for (TSegment& S : FSegments)
      if (S.Info.shmaddr) S.Attached = XShmAttach(FDpy, &S.Info);
    Refused = Trap.Failed();
  }
  if (Refused)
    for (TSegment& S : FSegments) S.Attached = false;  // the server took neither, or we cannot tell which
  // Attached by both sides (or refused): the segments go away once both have let them go, even
  // when the program ends without a word.
  bool Complete = !Refused;
  for (TSegment& S : FSegments) {
    if (S.Info.shmid >= 0 && S.Info.shmaddr) shmctl(S.Info.shmid, IPC_RMID, nullptr);
    Complete = Complete && S.Attached;
  }
  if (!Complete) {
    Release();
    return false;
  }
  FCompletionType = XShmGetEventBase(FDpy) + ShmCompletion;
  return true;
}

void TX11SharedSegments::Release() {
  bool Detached = false;
  for (TSegment& S : FSegments) {
    if (S.Attached) {
      XShmDetach(FDpy, &S.Info);
      Detached = true;
    }
    S.Attached = false;
    if (S.Info.shmaddr) shmdt(S.Info.shmaddr);
    S.Info = {};
  }
  // The server lets go of the memory before it is unmapped here.
  if (Detached) XSync(FDpy, False);
  FCompletionType = -1;
}

// Takes the segments' completion events out of the queue: they say nothing the serials do not.
static Bool IsCompletion(Display*, XEvent* E, XPointer Type) { return E->type == *reinterpret_cast<int*>(Type); }

void TX11SharedSegments::WaitFor(unsigned long Serial) {
  // Every image asks for its completion event, so the answer comes by itself: read what has
  // arrived (XCheckIfEvent reads from the connection even while other events are queued, which
  // XEventsQueued does not), and wait for more while it has not.
  XEvent E;
  while (LastKnownRequestProcessed(FDpy) < Serial) {
    while (XCheckIfEvent(FDpy, &E, IsCompletion, reinterpret_cast<XPointer>(&FCompletionType))) {
    }
    if (LastKnownRequestProcessed(FDpy) >= Serial) break;
    pollfd P{ConnectionNumber(FDpy), POLLIN, 0};
    if (poll(&P, 1, AnswerWaitMs) == 0) {
      XSync(FDpy, False);
      break;
    }
  }
}

uint32_t* TX11SharedSegments::Room(int Width, int Rows) {
  const size_t Bytes = size_t(Width) * size_t(Rows) * 4;
  if (FUsed + Bytes > SegmentBytes) {
    FCurrent = 1 - FCurrent;
    FUsed = 0;
    TSegment& Next = FSegments[FCurrent];
    if (Next.LastImage) WaitFor(Next.LastImage);
    Next.LastImage = 0;
  }
  FOffset = FUsed;
  FUsed += Bytes;
  FWidth = Width;
  FRows = Rows;
  return reinterpret_cast<uint32_t*>(FSegments[FCurrent].Info.shmaddr + FOffset);
}

void TX11SharedSegments::Put(Drawable Target, GC Gc, Visual* Vis, int Depth, int X, int Y) {
  TSegment& S = FSegments[FCurrent];
  XImage* Image = XCreateImage(FDpy, Vis, unsigned(Depth), ZPixmap, 0, S.Info.shmaddr + FOffset, unsigned(FWidth),
                               unsigned(FRows), 32, FWidth * 4);
  if (!Image) return;
  Image->obdata = reinterpret_cast<char*>(&S.Info);
  S.LastImage = NextRequest(FDpy);
  XShmPutImage(FDpy, Target, Gc, Image, 0, 0, X, Y, unsigned(FWidth), unsigned(FRows), True);
  // The header only: the pixels and the segment's description are not Xlib's to free.
  Image->data = nullptr;
  Image->obdata = nullptr;
  XDestroyImage(Image);
}
