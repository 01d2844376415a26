// A plain PNG writer for 32-bit 0x00RRGGBB frames (8-bit RGB, no filter, one zlib stream).
#pragma once

#include <cstdint>

namespace tv {

bool png_write(const char* path, const uint32_t* pixels, int32_t width, int32_t height);

} // namespace tv
