// A stand-in NEXDRV.dll whose GetNumCards fails by letting a C++ exception out, as a driver
// written in C++ might; every other entry point is missing.
#include <cstdint>
#include <stdexcept>

extern "C" __attribute__((visibility("default"))) int32_t GetNumCards() {
  throw std::runtime_error("NEXDRV: the card enumeration failed");
}
