// TPicture: holds at most one graphic of any class (a bitmap, a JPEG image, an icon) and tells
// its owner when the image changes, whether the graphic was replaced or changed itself.
// It also recognises a file's format by its first bytes and creates the matching graphic.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/core/Events.h"
#include "toolkit/core/Object.h"
#include "toolkit/graphics/Graphic.h"

class TBitmap;

class TPicture : public TObject {
 public:
  T_CLASS(TPicture, TObject)
  TPicture();
  ~TPicture() override;

  // The graphic, owned by the picture; null when the picture is empty.
  TGraphic* Graphic() const { return FGraphic.get(); }
  // Takes ownership of Value (null empties the picture) and fires OnChange.
  void SetGraphic(std::unique_ptr<TGraphic> Value);
  // The graphic as a bitmap; when it is something else, or nothing, it is replaced first by an
  // empty bitmap, as the platform's Picture.Bitmap does.
  TBitmap& Bitmap();

  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // Makes this picture hold a copy of Source's graphic (or none) and fires OnChange.
  void Assign(const TPicture& Source);

  // Reads a JPEG (starts FF D8) or BMP ("BM") file. Throws EInvalidGraphic with the reason when
  // the format is unknown or the file is damaged; the picture then keeps what it had.
  void LoadFromBytes(const uint8_t* Data, size_t Size);
  // The same from a file; a file that cannot be read gives EInvalidGraphic naming it.
  void LoadFromFile(const std::string& FileName);

  // Sender is the picture.
  TNotifyEvent OnChange;

 private:
  void Changed();
  std::unique_ptr<TGraphic> FGraphic;
};
