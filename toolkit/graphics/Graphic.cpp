/*
 * Setting transparency notifies listeners only on a real change; loading throws unless a subclass
 * overrides it.
 */
#include "toolkit/graphics/Graphic.h"

#include "toolkit/core/Exceptions.h"

void TGraphic::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed();
}

void TGraphic::LoadFromBytes(const uint8_t*, size_t) {
  throw EInvalidGraphic("A " + ClassName() + " cannot be read from a file");
}
