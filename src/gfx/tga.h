// TGA pictures: uncompressed grey, true-colour and colour-mapped images; 24-bit writing.
#pragma once

#include <cstdint>

#include "base/file_names.h"
#include "gfx/picture.h"

namespace tv {

int tga_load(const char* path, Picture* picture);
// An entry of the pack file at path, offset bytes before its end, stored_size bytes long.
int tga_load_pack(const char* path, uint32_t offset, int32_t stored_size, Picture* picture);
// Writes 32-bit pixels (rows top-down) as a 24-bit TGA under dat/. 0, or -1 when the name was refused,
// the file cannot be written or the row buffer cannot be had.
int tga_save(const DatName& name, const uint32_t* pixels, int32_t width, int32_t height);
// The same at a path in the working folder ('\' read as '/'); a path that leaves it is refused.
int tga_save_path(const char* path, const uint32_t* pixels, int32_t width, int32_t height);

} // namespace tv
