#include "gfx/picture_file.h"

#include <cstring>
#include <string>

#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/pack.h"
#include "gfx/jpeg.h"
#include "gfx/tga.h"

namespace tv {

int file_load_picture(const char* name, Picture* picture) {
    // A flag left over from an earlier, unrelated failure must not fail this load.
    RESOURCE_ERROR = 0;
    if (!file_name_inside_dat("file_load_picture", name)) return 1;
    std::string key = file_pack_name(name);
    uint32_t offset = pack_entry_offset(key.c_str());
    std::string path = offset ? std::string(PACK_PATH) : file_dat_path(name);
    size_t len = key.size();
    std::string ending = len >= 3 ? key.substr(len - 3) : key;
    int result = -1;
    if (ending == "tga")
        result = offset ? tga_load_pack(path.c_str(), offset, pack_entry_size(key.c_str()), picture)
                        : tga_load(path.c_str(), picture);
    else if (ending == "jpg" || ending == "peg")
        result = jpeg_load(path.c_str(), offset, picture);
    if (result == -1) RESOURCE_ERROR = 1;
    if (RESOURCE_ERROR) {
        logf("FILEREAD ERROR: %s", name);
        RESOURCE_ERROR = 0;
        return 1;
    }
    int64_t pixels = int64_t{picture->width} * picture->height;
    if (picture->kind == PIC_32) MEM_TOTAL += pixels * 3;
    if (picture->kind == PIC_8) MEM_TOTAL += pixels;
    return 0;
}

} // namespace tv
