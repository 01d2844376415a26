// Fuzz target: the posteffects' lists read at start-up, the font list with the font files it names and
// the offset list with its pairs of map pictures. The input is two texts cut at zero bytes, the font
// list and the offset list, then the file bodies one after another, each behind its length (two bytes,
// low byte first; the last takes what is left): three fonts ("f0.fnt" to "f2.fnt") and four pictures
// ("m0.tga" to "m3.tga"). They are written where the loaders read them, the loaders run at 64 x 48,
// FONT draws a frame with every loaded font (luma and colour) and OFFSET with every loaded map (at full
// strength and, smoothed, at half), the live screen names each font, and everything is freed again.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/frames.h"
#include "base/startup_state.h"
#include "fuzz_target.h"
#include "gui_live/live_page1.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_dispatch.h"
#include "posteffects/pfx_fonts.h"
#include "posteffects/pfx_offset_maps.h"
#include "posteffects/pfx_parse.h"
#include "posteffects/pfx_settings.h"

namespace {

constexpr int32_t W = 64, H = 48;
constexpr int32_t CHANNEL = 0;
constexpr size_t FONT_FILES = 3, MAP_FILES = 4;
const char* const FONT_DIR = "dat/tarvelin/posteffects/font/";
const char* const OFFSET_DIR = "dat/tarvelin/posteffects/offset/";

std::vector<uint32_t>& FRAME = *new std::vector<uint32_t>(size_t(W) * H);
std::vector<uint32_t>& SCRATCH = *new std::vector<uint32_t>(size_t(W) * H);

// The bodies of the rest of the input: each behind its two-byte length, the last cut short.
std::vector<std::string> bodies(const std::string& rest, size_t count) {
    std::vector<std::string> out;
    size_t at = 0;
    while (out.size() < count && at + 2 <= rest.size()) {
        const size_t length = uint8_t(rest[at]) | size_t(uint8_t(rest[at + 1])) << 8;
        at += 2;
        out.push_back(rest.substr(at, length));
        at += out.back().size();
    }
    out.resize(count);
    return out;
}

// One render of the channel's chain with only the lines' effect on, over a frame of many brightnesses.
void draw(const std::vector<std::string>& lines) {
    tv::PfxSettings s;
    tv::pfx_settings_defaults(&s);
    for (const std::string& line : lines) tv::pfx_parse_line(&s, CHANNEL, line);
    uint32_t* slot = FRAME.data();
    tv::CHANNEL_SCRATCH[CHANNEL] = SCRATCH.data();
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t v = uint32_t(x * 4 + y * 5);
            slot[y * W + x] = (v & 255) | (v * 3 & 255) << 8 | (255 - (v & 255)) << 16;
        }
    tv::ModuleCall call{};
    call.layer = CHANNEL;
    call.layer_state = &s;
    call.frame = &slot;
    call.next_layer = -1;
    tv::pfx_dispatch(tv::PFXCMD_RENDER, &call);
    // OFFSET exchanges the frame with the scratch frame: both are this harness's.
    tv::fuzz::fuzz_check(
        (slot == FRAME.data() || slot == SCRATCH.data()) &&
            (tv::CHANNEL_SCRATCH[CHANNEL] == FRAME.data() || tv::CHANNEL_SCRATCH[CHANNEL] == SCRATCH.data()),
        "the frames stay the harness's own");
}

void check_fonts() {
    tv::fuzz::fuzz_check(tv::PFX_FONT_COUNT >= 0 && tv::PFX_FONT_COUNT <= tv::PFX_FONTS_MAX,
                         "font count within its capacity");
    for (int32_t f = 0; f < tv::PFX_FONT_COUNT; ++f) {
        const tv::PfxFont& font = tv::PFX_FONTS[f];
        const int32_t cw = font.cell_width, ch = font.cell_height;
        tv::fuzz::fuzz_check(font.pixels && ((cw == 8 && (ch == 8 || ch == 16)) || (cw == 16 && ch == 16)),
                             "a loaded font has its glyphs and one of the cell sizes");
        tv::fuzz::fuzz_check(std::memchr(font.name, 0, sizeof font.name) != nullptr,
                             "a font's name ends inside its field");
        // Every glyph the brightnesses name lies inside the font file.
        for (int32_t k = 0; k < 256; ++k)
            tv::fuzz::fuzz_touch(font.pixels + size_t(font.glyph_for_brightness[k]) * (cw / 8) * ch,
                                 size_t(cw / 8) * ch);
        const char* shown = tv::live_font_face_name(f);
        tv::fuzz::fuzz_check(shown && std::strlen(shown) < 256, "the live screen names the font");
        for (const char* mix : {"luma", "rgb"})
            draw({"font,on", "font_face," + std::to_string(f), std::string("font_mix,") + mix});
    }
    for (int32_t f = tv::PFX_FONT_COUNT; f < tv::PFX_FONTS_MAX; ++f)
        tv::fuzz::fuzz_check(!tv::PFX_FONTS[f].pixels, "no font past the count");
}

void check_offset_maps() {
    tv::fuzz::fuzz_check(tv::PFX_OFFSET_COUNT >= 0 && tv::PFX_OFFSET_COUNT <= tv::PFX_OFFSET_MAPS_MAX,
                         "offset map count within its capacity");
    for (int32_t m = 0; m < tv::PFX_OFFSET_COUNT; ++m) {
        for (const tv::Picture* p : {&tv::PFX_OFFSET_X[m], &tv::PFX_OFFSET_Y[m]})
            tv::fuzz::fuzz_check(p->kind == tv::PIC_8 && p->pixels && p->width == W && p->height == H,
                                 "an offset map's pictures are 8-bit pictures of the frame size");
        const tv::Picture& icon = tv::PFX_OFFSET_ICON[m];
        tv::fuzz::fuzz_check(icon.kind == tv::PIC_8 && icon.pixels && icon.width == tv::PFX_OFFSET_ICON_W &&
                                 icon.height == tv::PFX_OFFSET_ICON_H,
                             "an offset map's preview is an 8-bit picture of its size");
        tv::fuzz::fuzz_touch(icon.pixels, size_t(icon.width) * icon.height);
        const int32_t* full = tv::PFX_OFFSET_FULL[m];
        tv::fuzz::fuzz_check(full != nullptr, "an offset map has its full-strength map");
        for (int32_t i = 0; i < W * H; ++i)
            tv::fuzz::fuzz_check(full[i] >= 0 && full[i] < W * H * 4 && full[i] % 4 == 0,
                                 "an offset map sends every pixel to a pixel of the frame");
        const std::string map = "offset_map," + std::to_string(m);
        draw({"offset,on", map, "offset_level,255"});
        draw({"offset,on", map, "offset_level,128", "offset_antialias,on"});
    }
    for (int32_t m = tv::PFX_OFFSET_COUNT; m < tv::PFX_OFFSET_MAPS_MAX; ++m)
        tv::fuzz::fuzz_check(!tv::PFX_OFFSET_X[m].pixels && !tv::PFX_OFFSET_FULL[m], "no map past the count");
}

void pfx_lists_init() {
    tv::fuzz::fuzz_work_dir();
    tv::FRAME_WIDTH = W;
    tv::FRAME_HEIGHT = H;
    // The posteffects as at start-up, with no lists yet.
    tv::fuzz::fuzz_write_file(std::string(FONT_DIR) + "list.txt", "");
    tv::fuzz::fuzz_write_file(std::string(OFFSET_DIR) + "list.txt", "");
    tv::ModuleCall call{};
    tv::pfx_dispatch(tv::PFXCMD_INIT, &call);
}

void pfx_lists_one(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = tv::fuzz::fuzz_split(data, size, 3);
    const std::vector<std::string> files = bodies(parts[2], FONT_FILES + MAP_FILES);
    tv::fuzz::fuzz_write_file(std::string(FONT_DIR) + "list.txt", parts[0]);
    tv::fuzz::fuzz_write_file(std::string(OFFSET_DIR) + "list.txt", parts[1]);
    for (size_t i = 0; i < FONT_FILES + MAP_FILES; ++i) {
        const bool font = i < FONT_FILES;
        const size_t n = font ? i : i - FONT_FILES;
        const char name[] = {font ? 'f' : 'm', char('0' + n), 0};
        tv::fuzz::fuzz_write_file(std::string(font ? FONT_DIR : OFFSET_DIR) + name + (font ? ".fnt" : ".tga"),
                                  files[i]);
    }
    tv::pfx_load_fonts();
    tv::pfx_load_offset_maps();
    check_fonts();
    check_offset_maps();
    tv::pfx_free_fonts();
    tv::pfx_free_offset_maps();
}

void pfx_lists_done() {
    tv::CHANNEL_SCRATCH[CHANNEL] = nullptr;
    tv::pfx_release();
}

} // namespace

TV_FUZZ_TARGET_DONE(pfx_lists, pfx_lists_init, pfx_lists_one, pfx_lists_done);
