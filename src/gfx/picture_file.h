// Pictures by name: the pack entry or the file under dat/, read by the reader its ending names.
#pragma once

#include "gfx/picture.h"

namespace tv {

// 0 when loaded, 1 on failure.
int file_load_picture(const char* name, Picture* picture);

} // namespace tv
