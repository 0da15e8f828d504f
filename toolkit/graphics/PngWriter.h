// PNG output of a bitmap, for screenshots of forms, controls or the whole screen (tests, the
// headless back end) and for pictures in the documentation. The image is stored as 8-bit RGB;
// the fourth byte of each pixel is left out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TBitmap;

enum TPngAlpha { paOpaque, paKeepAlpha };

// The PNG file's bytes. Throws Exception with the reason when libpng fails.
std::vector<uint8_t> EncodePng(const TBitmap& Bitmap, TPngAlpha Alpha = paOpaque);
// Writes the PNG file to Path. Throws Exception naming the file when it cannot be written.
void SavePng(const TBitmap& Bitmap, const std::string& Path, TPngAlpha Alpha = paOpaque);
