#include "toolkit/graphics/Resample.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The source pixels that make up each output pixel along one side, with their weights (summing
// to one): two neighbours where the side grows, every pixel the output pixel's span touches
// where it shrinks.
struct TTaps {
  std::vector<int> First;    // per output pixel: index of its first tap in Index/Weight
  std::vector<int> Index;
  std::vector<float> Weight;
};

TTaps TapsFor(int Src, int Dst) {
  TTaps T;
  T.First.reserve(size_t(Dst) + 1);
  const double Ratio = double(Src) / Dst;
  for (int D = 0; D < Dst; ++D) {
    T.First.push_back(int(T.Index.size()));
    if (Dst >= Src) {
      // Pixel middles: output middle D + 0.5 lies at source position (D + 0.5) * Ratio.
      const double X = std::clamp((D + 0.5) * Ratio - 0.5, 0.0, double(Src - 1));
      const int I = std::min(int(X), Src - 1);
      const double F = X - I;
      T.Index.push_back(I);
      T.Weight.push_back(float(1 - F));
      if (F > 0 && I + 1 < Src) {
        T.Index.push_back(I + 1);
        T.Weight.push_back(float(F));
      }
    } else {
      const double From = D * Ratio, To = (D + 1) * Ratio;
      for (int I = int(From); I < Src && I < To; ++I) {
        const double W = std::min(To, I + 1.0) - std::max(From, double(I));
        if (W <= 0) continue;
        T.Index.push_back(I);
        T.Weight.push_back(float(W / Ratio));
      }
    }
  }
  T.First.push_back(int(T.Index.size()));
  return T;
}

// Rounded to the nearest byte (the sums are never negative): a plain conversion, as lround is
// a library call per channel of every pixel.
// Without a branch: the same byte as V >= 255 ? 255 : V + 0.5 truncated.
inline uint8_t Clamped(float V) { return uint8_t(std::min(V, 255.0f) + 0.5f); }

// The taps of the last few sides asked for: a picture painted in bands asks for the same two
// sides at every band. Painting happens on one thread. Keep is the other side's taps, in use by
// the caller: a miss never takes its slot.
const TTaps& CachedTaps(int Src, int Dst, const TTaps* Keep = nullptr) {
  struct TSlot {
    int Src = 0, Dst = 0;
    TTaps Taps;
  };
  static TSlot Slots[4];
  static int Next = 0;
  for (TSlot& S : Slots)
    if (S.Src == Src && S.Dst == Dst && !S.Taps.First.empty()) return S.Taps;
  if (&Slots[Next].Taps == Keep) Next = (Next + 1) % 4;
  TSlot& S = Slots[Next];
  Next = (Next + 1) % 4;
  S.Src = Src;
  S.Dst = Dst;
  S.Taps = TapsFor(Src, Dst);
  return S.Taps;
}

// A pixel's three channels a lane of 16 bits each, so that one integer sum blends all three.
inline uint64_t Lanes(uint32_t P) {
  return uint64_t(P & 0xFF) | uint64_t(P & 0xFF00) << 8 | uint64_t(P & 0xFF0000) << 16;
}

// Exactly twice the size each way, bilinear: every output pixel lies a quarter of a source pixel
// from its nearest source pixel, so the weights are 3/4 and 1/4 both ways (the ends clamp, which
// is the same as weighing the edge pixel twice). The weights are sixteenths and the sums whole
// numbers: the result is exactly what the general path's float sums give (they are exact at these
// weights) rounded the same way, at a fraction of the work.
template <class TFetch>
void ResampleDoubled(const TFetch& Fetch, int SW, int SH, const TRect& A, uint32_t* Out, int OutStride,
                     int OutLeft) {
  // The source rows and columns the area reaches, one either side; the columns with the edge
  // pixel repeated at both ends, so that no output pixel needs its neighbour clamped.
  const int From = A.Left / 2 - 1, To = (A.Right - 1) / 2 + 2;
  const int RowFrom = std::max(0, A.Top / 2 - 1), RowTo = std::min(SH, (A.Bottom - 1) / 2 + 2);
  const size_t N = size_t(To - From);
  // Each source row in lanes once: two output rows in three share a source row with the next.
  std::vector<uint64_t> Lane(size_t(RowTo - RowFrom) * N), Column(N);
  for (int R = RowFrom; R < RowTo; ++R) {
    uint64_t* L = Lane.data() + size_t(R - RowFrom) * N;
    for (int X = From; X < To; ++X) L[X - From] = Lanes(Fetch(R, std::clamp(X, 0, SW - 1)));
  }
  constexpr uint64_t Half = 8 | uint64_t(8) << 16 | uint64_t(8) << 32;
  constexpr uint64_t Byte = 0xFF | uint64_t(0xFF) << 16 | uint64_t(0xFF) << 32;
  for (int Y = A.Top; Y < A.Bottom; ++Y) {
    // Output row 2k + 1 lies between source rows k and k + 1, row 2k between k - 1 and k; the
    // nearer one weighs three.
    const int Near = Y / 2, Far = std::clamp(Y & 1 ? Near + 1 : Near - 1, 0, SH - 1);
    const uint64_t* NearRow = Lane.data() + size_t(Near - RowFrom) * N;
    const uint64_t* FarRow = Lane.data() + size_t(Far - RowFrom) * N;
    for (size_t I = 0; I < N; ++I) Column[I] = 3 * NearRow[I] + FarRow[I];
    uint32_t* Row = Out + size_t(Y - A.Top) * OutStride + (A.Left - OutLeft);
    auto Pixel = [&](int X) {
      // Output column X: its nearer source column X / 2 at index X / 2 - From.
      const int Near = (X >> 1) - From, Far = X & 1 ? Near + 1 : Near - 1;
      const uint64_t S = ((3 * Column[size_t(Near)] + Column[size_t(Far)] + Half) >> 4) & Byte;
      return uint32_t(S & 0xFF) | uint32_t(S >> 8 & 0xFF00) | uint32_t(S >> 16 & 0xFF0000);
    };
    int X = A.Left;
    if (X & 1 && X < A.Right) {
      Row[0] = Pixel(X);
      ++X;
    }
#if defined(__SSE2__)
    // Four output pixels at a time from the two source columns K, K + 1 they lie nearest, each
    // column's lanes (blue, green, red and a zero) 16 bits wide as in Column: even outputs take
    // the column to the left as their farther one, odd ones the column to the right. The same
    // sums as Pixel's, shifted lane by lane; the zero lane stays zero, the fourth byte.
    const __m128i Eight = _mm_set1_epi16(8);
    for (; X + 4 <= A.Right; X += 4) {
      const uint64_t* C = Column.data() + ((X >> 1) - From);
      const __m128i Near = _mm_loadu_si128(reinterpret_cast<const __m128i*>(C));
      const __m128i Left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(C - 1));
      const __m128i Right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(C + 1));
      const __m128i Near3 = _mm_add_epi16(Near, _mm_add_epi16(Near, Near));
      const __m128i Even = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(Near3, Left), Eight), 4);
      const __m128i Odd = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(Near3, Right), Eight), 4);
      const __m128i Four = _mm_packus_epi16(_mm_unpacklo_epi64(Even, Odd), _mm_unpackhi_epi64(Even, Odd));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Row + (X - A.Left)), Four);
    }
#endif
    for (; X < A.Right; ++X) Row[X - A.Left] = Pixel(X);
  }
}

// One side growing: each output pixel's two taps and weights (a single tap has a second of
// weight zero on the same pixel, which adds exactly nothing).
struct TGrowTaps {
  std::vector<int> Near, Far;
  std::vector<float> NearWeight, FarWeight;
};

TGrowTaps GrowTapsOf(const TTaps& T, int From, int To) {
  TGrowTaps G;
  for (int D = From; D < To; ++D) {
    const int K = T.First[size_t(D)], Count = T.First[size_t(D) + 1] - K;
    G.Near.push_back(T.Index[size_t(K)]);
    G.NearWeight.push_back(T.Weight[size_t(K)]);
    G.Far.push_back(Count > 1 ? T.Index[size_t(K) + 1] : T.Index[size_t(K)]);
    G.FarWeight.push_back(Count > 1 ? T.Weight[size_t(K) + 1] : 0.0f);
  }
  return G;
}

// Both sides growing, no transparent colour: at most two taps each way. The same sums as the
// general path below, in the same order (so the same pixels), with each source row turned into
// floats once per call and no loops over tap lists.
template <class TFetch>
void ResampleGrown(const TFetch& Fetch, const TGrowTaps& X, const TTaps& Down, const TRect& A, uint32_t* Out,
                   int OutStride, int OutLeft) {
  const TGrowTaps Y = GrowTapsOf(Down, A.Top, A.Bottom);
  const int From = *std::min_element(X.Near.begin(), X.Near.end());
  const int To = *std::max_element(X.Far.begin(), X.Far.end()) + 1;
  const int RowFrom = *std::min_element(Y.Near.begin(), Y.Near.end());
  const int RowTo = *std::max_element(Y.Far.begin(), Y.Far.end()) + 1;
  const size_t N = size_t(To - From);
  std::vector<float> Rows(size_t(RowTo - RowFrom) * N * 3), Column(N * 3);
  // A row's sum of weights comes in a short cycle (the weights of a growing side repeat), and
  // with it each column's reciprocal: the last few are kept.
  struct TInverse {
    float Of = -1;
    std::vector<float> Column;
  };
  TInverse Inverses[4];
  int NextInverse = 0;
  for (int R = RowFrom; R < RowTo; ++R) {
    float* F = Rows.data() + size_t(R - RowFrom) * N * 3;
    for (int C = From; C < To; ++C, F += 3) {
      const uint32_t P = Fetch(R, C);
      F[0] = float(P & 0xFF);
      F[1] = float((P >> 8) & 0xFF);
      F[2] = float((P >> 16) & 0xFF);
    }
  }
  for (int I = 0; I < A.Height(); ++I) {
    const float* NearRow = Rows.data() + size_t(Y.Near[size_t(I)] - RowFrom) * N * 3;
    const float* FarRow = Rows.data() + size_t(Y.Far[size_t(I)] - RowFrom) * N * 3;
    const float WN = Y.NearWeight[size_t(I)], WF = Y.FarWeight[size_t(I)];
    for (size_t K = 0; K < N * 3; ++K) Column[K] = WN * NearRow[K] + WF * FarRow[K];
    const float Presence = WN + WF;
    const TInverse* Found = nullptr;
    for (const TInverse& V : Inverses)
      if (V.Of == Presence) Found = &V;
    if (!Found) {
      TInverse& V = Inverses[NextInverse];
      NextInverse = (NextInverse + 1) % 4;
      V.Of = Presence;
      V.Column.resize(size_t(A.Width()));
      for (int J = 0; J < A.Width(); ++J) {
        const float Sum = X.NearWeight[size_t(J)] * Presence + X.FarWeight[size_t(J)] * Presence;
        V.Column[size_t(J)] = Sum > 0 ? 1.0f / Sum : 0.0f;
      }
      Found = &V;
    }
    const float* Inverse = Found->Column.data();
    uint32_t* Row = Out + size_t(I) * OutStride + (A.Left - OutLeft);
    for (int J = 0; J < A.Width(); ++J) {
      const float* CN = Column.data() + size_t(X.Near[size_t(J)] - From) * 3;
      const float* CF = Column.data() + size_t(X.Far[size_t(J)] - From) * 3;
      const float XN = X.NearWeight[size_t(J)], XF = X.FarWeight[size_t(J)];
      const float B = XN * CN[0] + XF * CF[0], G = XN * CN[1] + XF * CF[1], R = XN * CN[2] + XF * CF[2];
      const float Inv = Inverse[size_t(J)];
      Row[J] = uint32_t(Clamped(B * Inv)) | uint32_t(Clamped(G * Inv)) << 8 | uint32_t(Clamped(R * Inv)) << 16;
    }
  }
}

// Fetch(Row, X) gives a source pixel as blue | green << 8 | red << 16.
template <class TFetch>
void Resample(const TFetch& Fetch, int SW, int SH, int DW, int DH, const TRect& Area, uint32_t* Out, int OutStride,
              const uint32_t* Key) {
  const TRect A = Area.Intersect({0, 0, DW, DH});
  if (SW <= 0 || SH <= 0 || A.IsEmpty()) return;
  // The fast paths keep the source rows they read: a few output rows at a time keep that small
  // for a picture resampled whole.
  constexpr int StripRows = 8;
  if (!Key && DW == 2 * SW && DH == 2 * SH) {
    for (int Top = A.Top; Top < A.Bottom; Top += StripRows) {
      const TRect Strip{A.Left, Top, A.Right, std::min(A.Bottom, Top + StripRows)};
      ResampleDoubled(Fetch, SW, SH, Strip, Out + size_t(Top - A.Top) * OutStride, OutStride, Area.Left);
    }
    return;
  }
  const TTaps& Across = CachedTaps(SW, DW);
  const TTaps& Down = CachedTaps(SH, DH, &Across);
  if (!Key && DW >= SW && DH >= SH) {
    const TGrowTaps X = GrowTapsOf(Across, A.Left, A.Right);
    for (int Top = A.Top; Top < A.Bottom; Top += StripRows) {
      const TRect Strip{A.Left, Top, A.Right, std::min(A.Bottom, Top + StripRows)};
      ResampleGrown(Fetch, X, Down, Strip, Out + size_t(Top - A.Top) * OutStride, OutStride, Area.Left);
    }
    return;
  }
  // The source columns the area's taps reach.
  const int From = Across.Index[size_t(Across.First[size_t(A.Left)])];
  const int To = Across.Index[size_t(Across.First[size_t(A.Right)] - 1)] + 1;
  const uint32_t KeyColour = Key ? (*Key & 0xFFFFFF) : 0;
  // Row by row of the area: its source rows summed down into one row of premultiplied sums with
  // their presence, then that row across. One source row's worth of sums is all the memory it
  // takes.
  std::vector<float> Column(size_t(To - From) * 4);
  for (int Y = A.Top; Y < A.Bottom; ++Y) {
    std::fill(Column.begin(), Column.end(), 0.0f);
    for (int K = Down.First[size_t(Y)]; K < Down.First[size_t(Y) + 1]; ++K) {
      const int SourceRow = Down.Index[size_t(K)];
      const float W = Down.Weight[size_t(K)];
      float* C = Column.data();
      if (!Key) {
        for (int X = From; X < To; ++X, C += 4) {
          const uint32_t P = Fetch(SourceRow, X);
          C[0] += W * float(P & 0xFF);
          C[1] += W * float((P >> 8) & 0xFF);
          C[2] += W * float((P >> 16) & 0xFF);
          C[3] += W;
        }
        continue;
      }
      for (int X = From; X < To; ++X, C += 4) {
        const uint32_t P = Fetch(SourceRow, X);
        if ((P & 0xFFFFFF) == KeyColour) continue;
        C[0] += W * float(P & 0xFF);
        C[1] += W * float((P >> 8) & 0xFF);
        C[2] += W * float((P >> 16) & 0xFF);
        C[3] += W;
      }
    }
    uint32_t* Row = Out + size_t(Y - A.Top) * OutStride + (A.Left - Area.Left);
    for (int X = A.Left; X < A.Right; ++X) {
      float B = 0, G = 0, R = 0, Presence = 0;
      for (int K = Across.First[size_t(X)]; K < Across.First[size_t(X) + 1]; ++K) {
        const float* C = Column.data() + size_t(Across.Index[size_t(K)] - From) * 4;
        const float W = Across.Weight[size_t(K)];
        B += W * C[0];
        G += W * C[1];
        R += W * C[2];
        Presence += W * C[3];
      }
      if (Key && Presence < 0.5f) continue;
      const float Inv = Presence > 0 ? 1.0f / Presence : 0.0f;
      Row[X - A.Left] = uint32_t(Clamped(B * Inv)) | uint32_t(Clamped(G * Inv)) << 8 | uint32_t(Clamped(R * Inv)) << 16;
    }
  }
}

}  // namespace

void ResampleArea(const uint32_t* Src, int SW, int SH, int SrcStride, int DW, int DH, const TRect& Area,
                  uint32_t* Out, int OutStride, const uint32_t* Key) {
  Resample([&](int Row, int X) { return Src[size_t(Row) * SrcStride + X]; }, SW, SH, DW, DH, Area, Out, OutStride, Key);
}

void ResampleArea(const uint8_t* Src, int SW, int SH, size_t SrcStrideBytes, int DW, int DH, const TRect& Area,
                  uint32_t* Out, int OutStride) {
  Resample(
      [&](int Row, int X) {
        const uint8_t* P = Src + size_t(Row) * SrcStrideBytes + size_t(X) * 3;
        return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16;
      },
      SW, SH, DW, DH, Area, Out, OutStride, nullptr);
}

void ResamplePixels(const uint32_t* Src, int SW, int SH, int SrcStride, uint32_t* Dst, int DW, int DH,
                    const uint32_t* Key, std::vector<bool>* Opaque) {
  if (DW <= 0 || DH <= 0) return;
  // Transparent pixels are left as they are: the key marks them.
  const uint32_t Marker = Key ? (*Key & 0xFFFFFF) | 0xFF000000u : 0;
  if (Key) std::fill_n(Dst, size_t(DW) * DH, Marker);
  ResampleArea(Src, SW, SH, SrcStride, DW, DH, {0, 0, DW, DH}, Dst, DW, Key);
  if (Opaque) Opaque->assign(Key ? size_t(DW) * DH : 0, true);
  if (!Key) return;
  for (size_t I = 0; I < size_t(DW) * DH; ++I)
    if (Dst[I] == Marker) {
      Dst[I] &= 0xFFFFFF;
      if (Opaque) (*Opaque)[I] = false;
    }
}
