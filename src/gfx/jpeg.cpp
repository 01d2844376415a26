#include "gfx/jpeg.h"

#include "core/log.h"

namespace tv {

int jpeg_load(const char* path, uint32_t, Picture*) {
    log("> gfxlib < jpeg reader not built yet: %s", path);
    return -1;
}

} // namespace tv
