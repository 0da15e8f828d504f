// Decoding a JPEG file ahead of its use: a program starts its own photograph decoding on a thread
// first thing, while the display opens, and the TJPEGImage later loaded from the same bytes takes
// the result instead of decoding them again (waiting for the thread when it is not done yet).
#pragma once
#include <cstddef>
#include <cstdint>

// Starts decoding Size bytes at Data on a thread of its own. The bytes must stay where they are
// until an image is loaded from them (a program's compiled-in resources do). One decode ahead at
// a time: a second call while one waits to be taken does nothing. Without a thread to be had,
// nothing is started and the image decodes when it is loaded, as any other.
void DecodeJpegAhead(const uint8_t* Data, size_t Size);
