/*
 * Owns one graphic and passes its change notifications on as the picture's own. Replacements go
 * through SetGraphic, which unhooks the old graphic, hooks the new one and then notifies. Loading
 * decodes into a separate graphic first, so an exception leaves the current one in place.
 */
#include "toolkit/graphics/Picture.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/BmpImage.h"
#include "toolkit/graphics/JpegImage.h"

TPicture::TPicture() = default;

TPicture::~TPicture() {
  // The graphic's handler points back here: cut it before the graphic goes.
  if (FGraphic) FGraphic->OnChange = nullptr;
}

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> Value) {
  if (FGraphic) FGraphic->OnChange = nullptr;
  FGraphic = std::move(Value);
  if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

TBitmap& TPicture::Bitmap() {
  // Replacing the graphic fires OnChange before the caller gets the reference, and destroys the
  // old graphic, so pointers to it dangle.
  if (!FGraphic || !FGraphic->Is<TBitmap>()) SetGraphic(std::make_unique<TBitmap>());
  return static_cast<TBitmap&>(*FGraphic);
}

void TPicture::Assign(const TPicture& Source) {
  // Without this check, self-assignment would swap the graphic for its own clone and fire
  // OnChange.
  if (&Source == this) return;
  SetGraphic(Source.FGraphic ? Source.FGraphic->Clone() : nullptr);
}

void TPicture::LoadFromBytes(const uint8_t* Data, size_t Size) {
  std::unique_ptr<TGraphic> Loaded;
  if (IsJpegSignature(Data, Size)) Loaded = std::make_unique<TJPEGImage>();
  else if (IsBmpSignature(Data, Size)) Loaded = std::make_unique<TBitmap>();
  else if (!Data || Size == 0) throw EInvalidGraphic("The picture is empty (no bytes)");
  else throw EInvalidGraphic("Unknown picture format: the data is neither a JPEG nor a BMP file");
  Loaded->LoadFromBytes(Data, Size);
  SetGraphic(std::move(Loaded));
}

void TPicture::LoadFromFile(const std::string& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  if (!In) throw EInvalidGraphic("Cannot open picture file " + FileName + ": " + std::strerror(errno));
  std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  if (In.bad()) throw EInvalidGraphic("Cannot read picture file " + FileName);
  // Decoding errors know only the bytes, so the file name is put in front: "a.txt: Unknown picture
  // format: ...".
  try {
    LoadFromBytes(Bytes.data(), Bytes.size());
  } catch (const EInvalidGraphic& E) {
    throw EInvalidGraphic(FileName + ": " + E.Message());
  }
}
