// Fuzz target: a TGA picture. The first byte chooses how it is read: bit 0 clear, as a loose file
// (colour-mapped pictures allowed); set, as a compressed entry of a data pack. The rest is the file.
// A loaded picture's pixels and palettes are read in full.
#include <cstdint>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/pack.h"
#include "base/pack_write.h"
#include "fuzz_target.h"
#include "gfx/picture_ops.h"
#include "gfx/tga.h"

namespace {

void check_picture(const tv::Picture& p) {
    tv::fuzz::fuzz_check(p.width > 0 && p.height > 0, "a loaded picture has a size");
    size_t bytes = size_t(p.width) * size_t(p.height) * (p.kind == tv::PIC_32 ? 4 : 1);
    tv::fuzz::fuzz_check(p.kind == tv::PIC_8 || p.kind == tv::PIC_32, "a loaded picture has a kind");
    tv::fuzz::fuzz_touch(p.pixels, bytes);
    if (p.palette_planes) tv::fuzz::fuzz_touch(p.palette_planes, 768);
    if (p.palette_rgb) tv::fuzz::fuzz_touch(p.palette_rgb, 768);
}

void tga_one(const uint8_t* data, size_t size) {
    if (size < 1) return;
    std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    tv::Picture picture{};
    int result = -1;
    if ((data[0] & 1) == 0) {
        tv::fuzz::MemFile mem(reinterpret_cast<const uint8_t*>(file.data()), file.size());
        if (mem.ok()) result = tv::tga_load_path(mem.path(), &picture);
    } else {
        std::string image, error;
        if (!tv::pack_build_image({{"a.tga", file, false}}, &image, &error)) return;
        tv::fuzz::MemFile mem(reinterpret_cast<const uint8_t*>(image.data()), image.size());
        if (mem.ok() && tv::pack_open_file(mem.path()) == 0)
            result = tv::tga_load_pack(tv::file_dat_name(tv::FileOrigin{"fuzz"}, "a.tga"), &picture);
        tv::pack_clear();
    }
    if (result == 0) {
        check_picture(picture);
        tv::gfx_pic_free(&picture);
    }
}

} // namespace

TV_FUZZ_TARGET(tga, nullptr, tga_one);
