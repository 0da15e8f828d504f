// Opening a font face that reads its file as it needs it. FreeType's own way maps the whole
// file, and every page it touches then counts as the program's memory, together with the
// neighbours the kernel maps on the same fault; read in small pieces, a face holds only the
// tables it keeps, and the rest of the file stays in the system's cache.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

// The face at Index in the font file at Path, or null when the file cannot be read or holds no
// such face. FT_Done_Face closes the file.
FT_Face OpenFaceByReads(FT_Library Library, const std::string& Path, int Index);
