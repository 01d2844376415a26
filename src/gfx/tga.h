// TGA pictures: uncompressed grey, true-colour and colour-mapped images; 24-bit writing.
#pragma once

#include <cstdint>

#include "base/file_names.h"
#include "gfx/picture.h"

namespace tv {

// A picture of the show's files by its checked name: the loose file under dat/ (the thumbnails and
// caches the modules write there). 0, or -1 when it cannot be read or is not of an accepted kind.
int tga_load(const DatName& name, Picture* picture);
// The name's entry of the pack; -1 when the pack holds none, or as tga_load.
int tga_load_pack(const DatName& name, Picture* picture);
// The reader on a path of the host, used as it is (no pack, no dat/): the decoder's own tests.
int tga_load_path(const char* path, Picture* picture);
// Writes 32-bit pixels (rows top-down) as a 24-bit TGA under dat/, making the folders the name lies
// in when they are not there. 0, or -1 when the name was refused, the file cannot be written or the
// row buffer cannot be had.
int tga_save(const DatName& name, const uint32_t* pixels, int32_t width, int32_t height);
// The same at a path in the working folder ('\' read as '/'); a path that leaves it is refused.
int tga_save_path(const char* path, const uint32_t* pixels, int32_t width, int32_t height);

} // namespace tv
