// The graphics library's data files: the blend table and the dot colours.
#include <vector>

#include "gfx/content_tables.h"
#include "tvcontent.h"

namespace tv {

bool content_tables(const std::string& pack) {
    std::string coltab(65536, '\0');
    gfx_make_coltab(reinterpret_cast<uint8_t*>(coltab.data()));
    uint32_t dots[32];
    gfx_make_dot_colours(dots);
    for (uint32_t& d : dots) d |= 0xFF000000u; // opaque
    return content_write(pack, "tarvelin/coltab.dat", coltab) &&
           content_write(pack, "tarvelin/dotcol.tga", tga_encode_rgba(dots, 32, 1));
}

} // namespace tv
