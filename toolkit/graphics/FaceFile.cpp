#include "toolkit/graphics/FaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

struct TFaceFile {
  FT_StreamRec Stream{};
  int Fd = -1;
  // FreeType reads a face's tables a few bytes at a time, a glyph's outline and its metrics
  // from two places in turn: those reads come from two pages of the file kept at hand, not
  // from a call to the system each.
  static constexpr unsigned long PageSize = 4096;
  static constexpr int PagesKept = 2;
  struct TPage {
    unsigned long At = ~0ul;  // where in the file; none yet
    unsigned long Length = 0;
    unsigned long LastUsed = 0;
    unsigned char Bytes[PageSize];
  };
  TPage Pages[PagesKept];
  unsigned long Uses = 0;
};

unsigned long ReadFully(int Fd, unsigned long Offset, unsigned char* Buffer, unsigned long Count) {
  unsigned long Done = 0;
  while (Done < Count) {
    const ssize_t N = pread(Fd, Buffer + Done, Count - Done, off_t(Offset + Done));
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    Done += (unsigned long)N;
  }
  return Done;
}

unsigned long ReadFaceFile(FT_Stream Stream, unsigned long Offset, unsigned char* Buffer, unsigned long Count) {
  auto* File = static_cast<TFaceFile*>(Stream->descriptor.pointer);
  // A count of 0 is a seek: 0 when it lands inside the file.
  if (Count == 0) return Offset <= Stream->size ? 0 : 1;
  const unsigned long At = Offset - Offset % TFaceFile::PageSize;
  // What crosses a page's end is read as it is asked.
  if (Offset + Count > At + TFaceFile::PageSize) return ReadFully(File->Fd, Offset, Buffer, Count);
  TFaceFile::TPage* Page = &File->Pages[0];
  for (TFaceFile::TPage& P : File->Pages) {
    if (P.At == At) {
      Page = &P;
      break;
    }
    if (P.LastUsed < Page->LastUsed) Page = &P;
  }
  if (Page->At != At) {
    Page->At = At;
    Page->Length = ReadFully(File->Fd, At, Page->Bytes, TFaceFile::PageSize);
  }
  Page->LastUsed = ++File->Uses;
  const unsigned long Start = Offset - At;
  const unsigned long Have = Start < Page->Length ? std::min(Count, Page->Length - Start) : 0;
  std::copy_n(Page->Bytes + Start, Have, Buffer);
  return Have;
}

void CloseFaceFile(FT_Stream Stream) {
  auto* File = static_cast<TFaceFile*>(Stream->descriptor.pointer);
  close(File->Fd);
  delete File;
}

}  // namespace

FT_Face OpenFaceByReads(FT_Library Library, const std::string& Path, int Index) {
  const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) return nullptr;
  struct stat Status;
  if (fstat(Fd, &Status) != 0 || !S_ISREG(Status.st_mode)) {
    close(Fd);
    return nullptr;
  }
  auto* File = new TFaceFile;
  File->Fd = Fd;
  File->Stream.size = (unsigned long)Status.st_size;
  File->Stream.descriptor.pointer = File;
  File->Stream.read = ReadFaceFile;
  File->Stream.close = CloseFaceFile;
  FT_Open_Args Args{};
  Args.flags = FT_OPEN_STREAM;
  Args.stream = &File->Stream;
  // From here FreeType closes the stream, when the face is done or at once if it fails.
  FT_Face Face = nullptr;
  if (FT_Open_Face(Library, &Args, Index, &Face)) return nullptr;
  return Face;
}
