// JPEG pictures through libjpeg.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

// offset 0: the file from its start; else the JPEG data begins offset bytes before the file's end.
int jpeg_load(const char* path, uint32_t offset, Picture* picture);

} // namespace tv
