// An icon list keeps its images as runs and hands them out in pieces: whatever the size of the
// pieces, what comes out is every item as it went in, sizes first, images one after another.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/display/IconList.h"

namespace {

// An image with runs long and short: a clear border, a flat face, a gradient, a lone pixel.
std::vector<uint32_t> Image(int Size) {
  std::vector<uint32_t> P(size_t(Size) * size_t(Size), 0);
  for (int Y = 1; Y < Size - 1; ++Y)
    for (int X = 1; X < Size - 1; ++X) P[size_t(Y) * Size + X] = Y < Size / 2 ? 0xFF336699u : 0xFF000000u | uint32_t(X * 7);
  P[P.size() / 2] = 0x80FFFFFFu;
  return P;
}

TEST(IconList, ReadsBackEveryItemInAnySizeOfPiece) {
  std::vector<uint32_t> Expected;
  TIconList List;
  EXPECT_TRUE(List.Empty());
  for (int Size : {1, 16, 37}) {
    const std::vector<uint32_t> P = Image(Size);
    // The larger image goes in a few rows at a time, the others whole.
    if (Size == 37) {
      List.Begin(Size, Size);
      for (size_t At = 0; At < P.size(); At += 5 * 37) List.Append(P.data() + At, std::min<size_t>(5 * 37, P.size() - At));
    } else {
      List.Add(Size, Size, P.data());
    }
    Expected.push_back(uint32_t(Size));
    Expected.push_back(uint32_t(Size));
    Expected.insert(Expected.end(), P.begin(), P.end());
  }
  ASSERT_FALSE(List.Empty());
  ASSERT_EQ(List.ItemCount(), Expected.size());
  EXPECT_EQ(List.Items(), Expected);
  for (size_t Piece : {size_t(1), size_t(2), size_t(3), size_t(100), size_t(8192)}) {
    std::vector<long> Out;
    std::vector<long> Buffer(Piece);
    TIconList::TReader Reader(List);
    while (!Reader.AtEnd()) {
      const size_t N = Reader.Read(Buffer.data(), Buffer.size());
      ASSERT_GT(N, 0u);
      ASSERT_LE(N, Piece);
      Out.insert(Out.end(), Buffer.begin(), Buffer.begin() + long(N));
    }
    ASSERT_EQ(Out.size(), Expected.size()) << Piece;
    for (size_t I = 0; I < Out.size(); ++I) ASSERT_EQ(uint32_t(Out[I]), Expected[I]) << "piece " << Piece << ", item " << I;
  }
}

TEST(IconList, AnEmptyListReadsNothing) {
  TIconList List;
  TIconList::TReader Reader(List);
  uint32_t Out[4] = {};
  EXPECT_TRUE(Reader.AtEnd());
  EXPECT_EQ(Reader.Read(Out, 4), 0u);
  EXPECT_TRUE(List.Items().empty());
}

}  // namespace
