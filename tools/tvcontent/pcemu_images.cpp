// The BIOS file, the disk images and the test show of the PC emulator.
#include <cstdio>

#include "pcemu.h"
#include "tvcontent.h"

namespace tv {

namespace {

constexpr uint32_t IMAGE_AT = 0x100; // the image's place in segment F000
constexpr uint32_t LIST_AT = 3;      // the table list, after the entry jump
constexpr uint32_t LINEAR_F000 = 0xF0000;

void put32(std::string* s, uint32_t at, uint32_t v) {
    for (int b = 0; b < 4; ++b) (*s)[at + b] = char(v >> (8 * b));
}

// The test show's script: the emulator on the first channel, shown at full brightness. Its characters
// are 6 pixels a cell, so the channel's zoom doubles the window from row 120 down: the text page and
// the BIOS in the memory picture at the top, the text screen under them.
const char SCRIPT[] = "# The PC emulator on the first channel, its picture from row 120 down doubled.\n"
                      "00:00:00.000,start\n"
                      "source,down,ms-dos\n"
                      "posteffect,down,zoom2x_mouse,0\n"
                      "posteffect,down,zoom2x_pos_x,0\n"
                      "posteffect,down,zoom2x_pos_y,240\n"
                      "posteffect,down,zoom2x,on\n";

} // namespace

bool pcemu_bios_image(const std::string& code, std::string* image) {
    std::vector<std::string> tables;
    if (!pcemu_tables_build(&tables)) return false;
    const uint32_t code_at = PCEMU_BIOS_CODE - IMAGE_AT;
    std::string& img = *image;
    img.assign(code_at, '\0');
    // The entry: JMP near to the code.
    uint16_t rel = uint16_t(PCEMU_BIOS_CODE - (IMAGE_AT + 3));
    img[0] = char(0xE9);
    img[1] = char(rel & 0xFF);
    img[2] = char(rel >> 8);
    uint32_t at = LIST_AT + 4 * PCEMU_TABLES;
    for (int t = 0; t < PCEMU_TABLES; ++t) {
        if (tables[size_t(t)].size() > 256) {
            std::fprintf(stderr, "tvcontent: BIOS table %d has %zu bytes\n", t, tables[size_t(t)].size());
            return false;
        }
        if (at + tables[size_t(t)].size() > code_at) {
            std::fprintf(stderr, "tvcontent: the BIOS tables reach into the code\n");
            return false;
        }
        put32(&img, LIST_AT + 4 * uint32_t(t), LINEAR_F000 + IMAGE_AT + at);
        img.replace(at, tables[size_t(t)].size(), tables[size_t(t)]);
        at += uint32_t(tables[size_t(t)].size());
    }
    if (PCEMU_BIOS_CODE + code.size() > PCEMU_BIOS_VARS) {
        std::fprintf(stderr, "tvcontent: the BIOS code (%zu bytes) reaches its variables\n", code.size());
        return false;
    }
    img += code;
    return true;
}

bool pcemu_disk_image(const std::string& boot, int32_t sectors, std::string* image) {
    if (boot.size() < 512 || uint8_t(boot[510]) != 0x55 || uint8_t(boot[511]) != 0xAA) {
        std::fprintf(stderr, "tvcontent: the boot program has no boot signature\n");
        return false;
    }
    if (boot.size() > size_t(PCEMU_TEST_SECTOR) * 512) {
        std::fprintf(stderr, "tvcontent: the boot program (%zu bytes) reaches the test sectors\n",
                     boot.size());
        return false;
    }
    image->assign(size_t(sectors) * 512, '\0');
    image->replace(0, boot.size(), boot);
    for (int32_t s = PCEMU_TEST_SECTOR; s < PCEMU_TEST_SECTOR + 4; ++s)
        image->replace(size_t(s) * 512, 512, 512, char(s));
    image->replace(size_t(PCEMU_WRITE_SECTOR) * 512, 512, 512, char(PCEMU_WRITE_BEFORE));
    return true;
}

bool content_pcemu(const std::string& code_dir, const std::string& out) {
    std::string code, boot, bios, floppy, hd;
    if (!content_read(code_dir + "/pcemu_bios.bin", &code) ||
        !content_read(code_dir + "/pcemu_boot.bin", &boot)) {
        std::fprintf(stderr, "tvcontent: no assembled PC code in %s\n", code_dir.c_str());
        return false;
    }
    return pcemu_bios_image(code, &bios) && pcemu_disk_image(boot, PCEMU_FLOPPY_SECTORS, &floppy) &&
           pcemu_disk_image(boot, PCEMU_HD_SECTORS, &hd) && content_write(out, "bios", bios) &&
           content_write(out, "Dos6.22.img", floppy) && content_write(out, "hd.img", hd) &&
           content_write(out, "pack/dalmor.ctl", SCRIPT);
}

} // namespace tv
