// Resources compiled into the program: named blocks of bytes (the board photograph, the jack
// symbol, window descriptions) that the program uses instead of files. The table and
// FindResource() itself are generated for each program by embed_resources() in
// cmake/EmbedResources.cmake; a program that uses this header must be given its resources there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct TResource {
  const uint8_t* Data;
  size_t Size;
};

// The resource called Name (exactly as given to embed_resources), or nullptr if the program
// has none by that name. The bytes live as long as the program.
const TResource* FindResource(const std::string& Name);
