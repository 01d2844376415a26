// The bank list, the banks' folder lists, the random orders and the banks' thumbnails.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "base/engine_settings.h"
#include "base/fields.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "base/random.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/scale.h"
#include "gfx/tga.h"
#include "modules/picture/pic_table.h"
#include "modules/picture/slider/slider_parts.h"

namespace tv {

namespace slider {
SliderBank banks[SLIDER_BANKS];
SliderPicture pictures[SLIDER_MAX_PICTURES];
int32_t picture_count = 0;
uint32_t previews[SLIDER_ROWS][80 * 60];
uint8_t preview_made[SLIDER_ROWS];
} // namespace slider

using namespace slider;

namespace {

// The blank-separated words of a line.
std::vector<std::string> words(const char* line) {
    std::vector<std::string> out;
    for (const char* p = line; *p;) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t') ++p;
        if (p > start) out.emplace_back(start, p);
    }
    return out;
}

// The bank of a key character: '0'..'9' are 0..9, 'A'..'Z' 10..35, anything else -1.
int32_t bank_of_key(char c) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return 10 + c - 'A';
    return -1;
}

constexpr const char* BANK_LIST = "slider\\list.txt";

// A name from a list that becomes part of a path: it must fit the record, and pass the file layer's
// gate in its folder (the thumbnail beside a bank's first picture is written under dat/).
DatName usable_name(const FileOrigin& at, const std::string& folder, const std::string& name, size_t room) {
    if (name.size() >= room) {
        log("!slider! name refused: %s", name.c_str());
        return DatName();
    }
    return file_dat_name(at, folder, name);
}

void read_bank_line(const char* line, const FileOrigin& at) {
    if (line[0] == '#' || line[0] == ';') return;
    const std::vector<std::string> w = words(line);
    if (w.size() < 4) return;
    const int32_t b = bank_of_key(w[0][0]);
    if (b < 0 || !usable_name(at, "slider\\", w[1], SLIDER_TEXT).ok()) return;
    // A later line for the same key replaces the bank.
    SliderBank& bank = banks[b];
    bank = SliderBank{};
    bank.key = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0][0])));
    std::memcpy(bank.folder, w[1].c_str(), w[1].size() + 1);
    // The folder passed the gate: its list lies inside it.
    bank.list = file_dat_name(at, "slider\\" + w[1] + "\\", "list.txt");
    const int32_t show = util_atoi(w[2]), fade = util_atoi(w[3]);
    bank.show_ms = show < 0 ? 0 : show;
    bank.fade_ms = fade < 0 ? 0 : fade;
    bank.random = w.size() > 4 && w[4] == "rand";
}

// The thumbnail's name beside a bank's first picture: its ending replaced by "_t.tga", cut to the
// bank's field.
DatName thumb_name(const FileOrigin& at, const std::string& first) {
    char name[SLIDER_TEXT];
    if (!file_replace_ext(name, sizeof name, first.c_str(), "_t.tga")) {
        // A name without an ending: the thumbnail goes beside it, never over it.
        std::snprintf(name, sizeof name, "%s_t.tga", first.c_str());
    }
    return file_dat_name(at, name);
}

void read_folder(int32_t b) {
    SliderBank& bank = banks[b];
    const std::string folder = std::string("slider\\") + bank.folder + "\\";
    bank.first = picture_count;
    pic_list_lines(bank.list, 129, "#;", [&](const char* name, const FileOrigin& at) {
        if (name[0] == 0 || picture_count >= SLIDER_MAX_PICTURES) return false; // an empty line ends the list
        if (name[0] == '#' || name[0] == ';') return true;
        const DatName file = usable_name(at, folder, name, SLIDER_TEXT);
        const std::string& path = file.str();
        if (!file.ok() || path.size() > SLIDER_TEXT) return true;
        if (!file_exists(file)) {
            log("!slider! file %s doesn't exist!", path.c_str());
            return true;
        }
        SliderPicture& p = pictures[picture_count];
        p.bank = static_cast<uint8_t>(b);
        p.file = file;
        for (int32_t& o : p.order) o = picture_count;
        ++picture_count;
        if (bank.count++ == 0) bank.thumb_name = thumb_name(at, path);
        return true;
    });
    bank.has_pictures = bank.count > 0;
}

// The bank's thumbnail: the kept file when it is a 36 x 27 picture, else made from the first
// picture and written for the next start.
void thumbnail(SliderBank& bank) {
    // A thumbnail not made yet is no error: only one that is there is read (and told when it cannot be).
    if (file_exists(bank.thumb_name) && file_load_picture(bank.thumb_name, &bank.thumb) == 0 &&
        (bank.thumb.kind != PIC_32 || bank.thumb.width != PREVIEW_W || bank.thumb.height != PREVIEW_H))
        gfx_pic_free(&bank.thumb);
    if (bank.thumb.pixels) return;
    gfx_pic_free(&bank.thumb);
    const DatName& first = pictures[bank.first].file;
    Picture pic{};
    if (file_load_picture(first, &pic) != 0) {
        log("SLIDER PIC %s CORRUPTED ? can't create thumbnail..", first.c_str());
        return;
    }
    gfx_pic_to32(&pic);
    if (pic.kind == PIC_32) {
        gfx_preview(pic.pixels32(), pic.width, pic.height, &bank.thumb, 0);
        if (bank.thumb.pixels) tga_save(bank.thumb_name, bank.thumb.pixels32(), PREVIEW_W, PREVIEW_H);
    }
    gfx_pic_free(&pic);
}

} // namespace

void slider_free_banks() {
    for (SliderBank& b : banks) {
        gfx_pic_free(&b.thumb);
        b = SliderBank{};
    }
    picture_count = 0;
}

void slider_read_banks() {
    slider_free_banks();
    pic_list_lines(file_dat_name(FileOrigin{"slider"}, BANK_LIST), 129, "#;",
                   [](const char* line, const FileOrigin& at) {
                       read_bank_line(line, at);
                       return true;
                   });
    for (int32_t b = 0; b < SLIDER_BANKS; ++b)
        if (banks[b].folder[0]) read_folder(b);
    if (!GUI_SHOWN) return;
    for (SliderBank& b : banks)
        if (b.has_pictures) thumbnail(b);
}

int32_t slider_slot_picture(const SliderBank& bank, int32_t s, int32_t row) {
    const int32_t i = bank.first + s;
    if (i < 0 || i >= picture_count) return -1;
    if (!bank.random || row < 0 || row >= SLIDER_ROWS) return i;
    return pictures[i].order[row];
}

void slider_shuffle(const SliderBank& bank, int32_t s, int32_t row) {
    if (bank.count < 2 || row < 0 || row >= SLIDER_ROWS) return;
    for (int32_t j = 0; j < bank.count; ++j) {
        if (j == s) continue;
        // The r-th picture of the bank, counted from 1: the last one comes only through its own slot.
        const int32_t r = rand_next() % (bank.count - 1) + 1;
        pictures[bank.first + j].order[row] = bank.first + r - 1;
    }
}

} // namespace tv
