// Pictures by name: the pack entry or the file under dat/, read by the reader its ending names.
#pragma once

#include "base/file_names.h"
#include "gfx/picture.h"

namespace tv {

// 0 when loaded, 1 on failure (a refused name too, which the gate has told).
int file_load_picture(const DatName& name, Picture* picture);

} // namespace tv
