// TGraphic: an image that can draw itself stretched into a rectangle of a canvas, with
// change notification, transparency and (for palette-based formats) a palette.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/Events.h"
#include "toolkit/core/Object.h"
#include "toolkit/core/Types.h"
#include "toolkit/graphics/Color.h"

class TCanvas;

// A logical palette: the colours of a palette-based image, in entry order.
struct TPalette {
  std::vector<TColor> Entries;
};

class TGraphic : public TObject {
 public:
  T_CLASS(TGraphic, TObject)
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }
  // Draws the whole image stretched into Dest (canvas coordinates).
  virtual void Draw(TCanvas& Canvas, const TRect& Dest) const = 0;
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
  // Replaces the image by the one encoded in Data; throws EInvalidGraphic with the reason when
  // the bytes are not a valid image of this class, and then leaves the image as it was.
  virtual void LoadFromBytes(const uint8_t* Data, size_t Size);

  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  // None for true-colour images.
  virtual const TPalette* Palette() const { return nullptr; }
  bool PaletteModified() const { return FPaletteModified; }
  void SetPaletteModified(bool Value) { FPaletteModified = Value; }

  TNotifyEvent OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }
  // The flag as it is, without the notice SetTransparent gives: for a constructor and a copy.
  void StoreTransparent(bool Value) { FTransparent = Value; }

 private:
  bool FTransparent = false;
  bool FPaletteModified = false;
};
