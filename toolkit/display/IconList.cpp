/*
 * Builds the icon's run list: sizes and pixels alike go through Push, and Items unpacks them again
 * through TReader.
 */
#include "toolkit/display/IconList.h"

#include <algorithm>

void TIconList::Push(uint32_t Value) {
  // Values 7, 7, 9 become the runs {7, 2} and {9, 1}. A full run starts another, so Length cannot
  // wrap.
  if (!FRuns.empty() && FRuns.back().Value == Value && FRuns.back().Length < UINT32_MAX)
    ++FRuns.back().Length;
  else
    FRuns.push_back({Value, 1});
  ++FCount;
}

void TIconList::Begin(int Width, int Height) {
  Push(uint32_t(Width));
  Push(uint32_t(Height));
}

void TIconList::Append(const uint32_t* Pixels, size_t Count) {
  for (size_t I = 0; I < Count; ++I) Push(Pixels[I]);
}

void TIconList::Add(int Width, int Height, const uint32_t* Pixels) {
  Begin(Width, Height);
  Append(Pixels, size_t(std::max(Width, 0)) * size_t(std::max(Height, 0)));
}

std::vector<uint32_t> TIconList::Items() const {
  std::vector<uint32_t> All(FCount);
  TReader(*this).Read(All.data(), All.size());
  return All;
}
