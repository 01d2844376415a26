#include "gfx/tga.h"

#include "core/log.h"

namespace tv {

int tga_load(const char* path, Picture*) {
    log("> gfxlib < tga reader not built yet: %s", path);
    return -1;
}
int tga_load_pack(const char* path, uint32_t, int32_t, Picture*) {
    log("> gfxlib < tga reader not built yet: %s", path);
    return -1;
}
int tga_save(const char* name, const uint32_t*, int32_t, int32_t, uint8_t) {
    log("> gfxlib < tga writer not built yet: %s", name);
    return -1;
}

} // namespace tv
