// TIconList: one icon in several sizes, as a program gives it to the display for its windows.
// Its items are those desktops read (_NET_WM_ICON): each image is its width, its height, then
// width x height pixels 0xAARRGGBB (straight alpha, rows top first), one image after another.
// An icon is mostly runs of one colour (its clear corners, its flat faces), so the list keeps
// its items as runs and hands them out a piece at a time: each window that takes the icon gets
// it from this one small copy, and nobody holds it whole.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class TIconList {
 public:
  // Starts an image of Width x Height; its pixels follow through Append, rows top first.
  void Begin(int Width, int Height);
  void Append(const uint32_t* Pixels, size_t Count);
  // Begin and Append at once, for an image drawn whole.
  void Add(int Width, int Height, const uint32_t* Pixels);

  bool Empty() const { return FCount == 0; }
  // Every item: sizes and pixels, in the order above.
  size_t ItemCount() const { return FCount; }
  std::vector<uint32_t> Items() const;

  // Hands the items out in order, a piece of at most Capacity at a time.
  class TReader {
   public:
    explicit TReader(const TIconList& List) : FList(List) {}
    bool AtEnd() const { return FRun >= FList.FRuns.size(); }
    // Writes the next items into Out, at most Capacity of them; returns how many.
    template <class TItem>
    size_t Read(TItem* Out, size_t Capacity) {
      size_t Done = 0;
      while (Done < Capacity && !AtEnd()) {
        const TRun& R = FList.FRuns[FRun];
        const size_t Take = std::min<size_t>(R.Length - FUsed, Capacity - Done);
        for (size_t I = 0; I < Take; ++I) Out[Done + I] = TItem(R.Value);
        Done += Take;
        FUsed += uint32_t(Take);
        if (FUsed == R.Length) {
          ++FRun;
          FUsed = 0;
        }
      }
      return Done;
    }

   private:
    const TIconList& FList;
    size_t FRun = 0;
    uint32_t FUsed = 0;
  };

 private:
  struct TRun {
    uint32_t Value;
    uint32_t Length;
  };
  void Push(uint32_t Value);

  std::vector<TRun> FRuns;
  size_t FCount = 0;
};
