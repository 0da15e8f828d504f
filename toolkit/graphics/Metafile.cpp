/*
 * Stores a size, with negative values clamped to 0, and copies it with the transparency flag into
 * clones.
 */
#include "toolkit/graphics/Metafile.h"

#include <algorithm>

void TMetafile::SetSize(int AWidth, int AHeight) {
  FWidth = std::max(0, AWidth);
  FHeight = std::max(0, AHeight);
  Changed();
}

std::unique_ptr<TGraphic> TMetafile::Clone() const {
  auto M = std::make_unique<TMetafile>();
  M->FWidth = FWidth;
  M->FHeight = FHeight;
  M->StoreTransparent(Transparent());
  return M;
}
