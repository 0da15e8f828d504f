#include "toolkit/graphics/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/graphics/Bitmap.h"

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

uint8_t Clamped(float V) { return uint8_t(std::clamp(std::lround(V), 0L, 255L)); }

}  // namespace

void ResamplePixels(const uint32_t* Src, int SW, int SH, int SrcStride, uint32_t* Dst, int DW, int DH,
                    const uint32_t* Key, std::vector<bool>* Opaque) {
  if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0) return;
  const TTaps Across = TapsFor(SW, DW), Down = TapsFor(SH, DH);
  // Row by row of the output: its source rows summed down into one row of premultiplied sums
  // with their presence, then that row across. One source row's worth of sums is all the
  // memory it takes.
  std::vector<float> Column(size_t(SW) * 4);
  if (Opaque) Opaque->assign(Key ? size_t(DW) * DH : 0, true);
  for (int Y = 0; Y < DH; ++Y) {
    std::fill(Column.begin(), Column.end(), 0.0f);
    for (int K = Down.First[Y]; K < Down.First[Y + 1]; ++K) {
      const uint32_t* In = Src + size_t(Down.Index[K]) * SrcStride;
      const float W = Down.Weight[K];
      for (int X = 0; X < SW; ++X) {
        const uint32_t P = In[X];
        if (Key && (P & 0xFFFFFF) == (*Key & 0xFFFFFF)) continue;
        float* C = Column.data() + size_t(X) * 4;
        C[0] += W * float(P & 0xFF);
        C[1] += W * float((P >> 8) & 0xFF);
        C[2] += W * float((P >> 16) & 0xFF);
        C[3] += W;
      }
    }
    uint32_t* Out = Dst + size_t(Y) * DW;
    for (int X = 0; X < DW; ++X) {
      float B = 0, G = 0, R = 0, A = 0;
      for (int K = Across.First[X]; K < Across.First[X + 1]; ++K) {
        const float* C = Column.data() + size_t(Across.Index[K]) * 4;
        const float W = Across.Weight[K];
        B += W * C[0];
        G += W * C[1];
        R += W * C[2];
        A += W * C[3];
      }
      if (Key && A < 0.5f) {
        Out[X] = *Key & 0xFFFFFF;
        if (Opaque) (*Opaque)[size_t(Y) * DW + X] = false;
        continue;
      }
      const float Inv = A > 0 ? 1.0f / A : 0.0f;
      Out[X] = uint32_t(Clamped(B * Inv)) | uint32_t(Clamped(G * Inv)) << 8 | uint32_t(Clamped(R * Inv)) << 16;
    }
  }
}

void TResampledCopy::Make(const uint32_t* Src, int SW, int SH, int SrcStride, int DW, int DH, uint64_t Version,
                          const uint32_t* Key) {
  Clear();
  if (DW <= 0 || DH <= 0) return;
  FPixels.resize(size_t(DW) * DH);
  ResamplePixels(Src, SW, SH, SrcStride, FPixels.data(), DW, DH, Key, &FOpaque);
  FWidth = DW;
  FHeight = DH;
  FVersion = Version;
}

void TResampledCopy::Clear() {
  FPixels.clear();
  FPixels.shrink_to_fit();
  FOpaque.clear();
  FWidth = FHeight = 0;
}

void TResampledCopy::CopyTo(TBitmap& Target, const TRect& Dev, const TRect& Clip) const {
  const TRect Area = Clip.Intersect(Dev).Intersect({0, 0, Target.Width(), Target.Height()});
  if (Area.IsEmpty() || Dev.Width() != FWidth || Dev.Height() != FHeight) return;
  for (int Y = Area.Top; Y < Area.Bottom; ++Y) {
    const uint32_t* In = Row(Y - Dev.Top) + (Area.Left - Dev.Left);
    uint32_t* Out = Target.Pixels() + size_t(Y) * Target.Width() + Area.Left;
    if (FOpaque.empty()) {
      std::memcpy(Out, In, size_t(Area.Width()) * sizeof(uint32_t));
      continue;
    }
    const size_t Mask = size_t(Y - Dev.Top) * FWidth + (Area.Left - Dev.Left);
    for (int I = 0; I < Area.Width(); ++I)
      if (FOpaque[Mask + I]) Out[I] = In[I];
  }
}
