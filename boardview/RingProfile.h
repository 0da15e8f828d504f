// TRingProfile: the shape of a highlight ring of one size, worked out once: which pixels of a
// (MaxX + 1) x (MaxY + 1) bitmap lie inside the ring's ellipse and how strongly each is tinted
// before the look's strength applies. It depends on the size alone, so one profile serves the
// three looks of a ring and every other ring of the same size (BlendRing.h uses it).
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// The tint of one pixel inside the ellipse.
struct TRingSpot {
  // The profile: 0.16 in the inner disc, 1 - 8 |r - 0.875| in the band (r the radius).
  float P = 0;
  // In the band between radius 0.77 and 1; only here may a white core show.
  bool Band = false;
};

// One row of a ring. Its pixels inside the ellipse are the Count columns from First on; of
// them the DiscCount columns from DiscFirst on are the inner disc, all with the profile
// DiscProfile, and the others, left and right of the disc, are the band. Band holds the band's
// profile values in column order, the DiscFirst - First left of the disc first.
struct TRingRow {
  int First = 0;
  int Count = 0;
  int DiscFirst = 0;
  int DiscCount = 0;
  std::span<const float> Band;
};

class TRingProfile {
 public:
  // The largest ring we agree to work out, in pixels (width x height); a bigger one is a
  // caller's mistake and raises EInvalidGraphic instead of exhausting memory.
  static constexpr long long MaxArea = 1LL << 26;
  static constexpr float DiscProfile = 0.16f;

  // MaxX and MaxY are the last column and row (width - 1, height - 1). A size below 2 x 2
  // (MaxX or MaxY below 1) has no rows and no pixel inside.
  TRingProfile(int MaxX, int MaxY);

  int MaxX() const { return FMaxX; }
  int MaxY() const { return FMaxY; }
  // No pixel inside the ellipse: a ring of this size changes nothing.
  bool Empty() const { return FInside == 0; }

  // Rows 0 .. MaxY; a row that misses the ellipse has Count 0.
  int RowCount() const { return int(FRows.size()); }
  TRingRow Row(int Row) const;
  // The tint at one pixel; none outside the ellipse (or outside the size).
  std::optional<TRingSpot> SpotAt(int Col, int Row) const;

 private:
  struct TRowRun {
    int First = 0;
    int Count = 0;
    int DiscFirst = 0;
    int DiscCount = 0;
    size_t Offset = 0;  // of the row's band values in FBand
  };

  int FMaxX;
  int FMaxY;
  size_t FInside = 0;
  std::vector<TRowRun> FRows;
  std::vector<float> FBand;
};
