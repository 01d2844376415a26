/*
 * Chooses the image reader from the last three characters of the packed name, then folds a -1
 * result and the shared RESOURCE_ERROR flag into one return value and adds a loaded picture to
 * MEM_TOTAL.
 */
#include "gfx/picture_file.h"

#include <cstring>
#include <string>

#include "base/files.h"
#include "base/log.h"
#include "base/mem.h"
#include "gfx/jpeg.h"
#include "gfx/tga.h"

namespace tv {

int file_load_picture(const DatName& name, Picture* picture) {
    // A flag left over from an earlier, unrelated failure must not fail this load.
    RESOURCE_ERROR = 0;
    if (!name.ok()) return 1;
    const std::string key = file_pack_name(name.c_str());
    size_t len = key.size();
    // Three characters cover both "jpg" and "jpeg", which is cut to "peg"; an ending that matches
    // no reader leaves result at -1.
    std::string ending = len >= 3 ? key.substr(len - 3) : key;
    int result = -1;
    if (ending == "tga")
        result = file_spot(name).offset ? tga_load_pack(name, picture) : tga_load(name, picture);
    else if (ending == "jpg" || ending == "peg")
        result = jpeg_load(name, picture);
    if (result == -1) RESOURCE_ERROR = 1;
    if (RESOURCE_ERROR) {
        logf("FILEREAD ERROR: %s", name.c_str());
        RESOURCE_ERROR = 0;
        return 1;
    }
    int64_t pixels = int64_t{picture->width} * picture->height;
    if (picture->kind == PIC_32) MEM_TOTAL += pixels * 3;
    if (picture->kind == PIC_8) MEM_TOTAL += pixels;
    return 0;
}

} // namespace tv
