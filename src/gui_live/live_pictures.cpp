/*
 * Fills the live screen's pictures from data files and by drawing, and frees them again. Two
 * tables tie each file to a member of the shared LIVE_PICS together with the kind and size it must
 * have, and both loading and release walk these tables. A new file picture therefore needs only
 * its member and a table row, while a generated one needs its own line in both functions. The
 * strips and the effect name boxes are drawn after the files are loaded.
 */
#include "gui_live/live_pictures.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/log.h"
#include "gfx/bitmap_font.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gui/gui_hooks.h"
#include "gui/gui_resources.h"
#include "posteffects/pfx_effects.h"

namespace tv {

// Zeroed from the start, because live_picture_load frees a picture before it fills it.
LivePictures LIVE_PICS{};
EffectNamePicture LIVE_EFFECT_NAMES[PFX_EFFECT_COUNT]{};

namespace {

// The pointer to member names the target inside LIVE_PICS, which lets one loop serve pictures of
// different members.
struct DrawnPicture {
    const char* name;
    Picture LivePictures::*field;
    int32_t index; // for the arrays of looks, else -1
    uint8_t kind;
    int32_t width, height;
};

#define LIVE_DIR "tarvelin\\gui\\live\\"
// Kind and size are requirements: a file that differs is replaced by a blank picture, so a redrawn
// file of another size needs its row here changed too.
const DrawnPicture DRAWN[] = {
    {LIVE_DIR "view_strip.tga", &LivePictures::view_strip, -1, PIC_32, 640, 8},
    {LIVE_DIR "view_tabs.tga", &LivePictures::view_tabs, -1, PIC_32, 476, 18},
    {LIVE_DIR "markers.tga", &LivePictures::markers, -1, PIC_32, 77, 11},
    {LIVE_DIR "info_tabs.tga", &LivePictures::info_tabs, -1, PIC_32, 152, 14},
    {LIVE_DIR "channel_tabs.tga", &LivePictures::channel_tabs, -1, PIC_32, 318, 16},
    {LIVE_DIR "page_tabs.tga", &LivePictures::page_tabs, -1, PIC_32, 196, 64},
    {LIVE_DIR "row_tabs.tga", &LivePictures::row_tabs, -1, PIC_32, 284, 16},
    {LIVE_DIR "snapshot.tga", &LivePictures::snapshot, -1, PIC_32, 17, 16},
    {LIVE_DIR "state.tga", &LivePictures::state, -1, PIC_32, 17, 16},
    {LIVE_DIR "quit.tga", &LivePictures::quit, -1, PIC_32, 24, 17},
    {LIVE_DIR "fps_graph.tga", &LivePictures::fps_graph, -1, PIC_32, 80, 31},
    {LIVE_DIR "pipe_in.tga", &LivePictures::pipe_in, -1, PIC_8, 40, 20},
    {LIVE_DIR "pipe_out.tga", &LivePictures::pipe_out, -1, PIC_8, 40, 20},
    {LIVE_DIR "pipe_mark.tga", &LivePictures::pipe_mark, -1, PIC_8, 32, 16},
    {LIVE_DIR "combo_marks.tga", &LivePictures::combo_marks, -1, PIC_8, 9, 7},
    {LIVE_DIR "autochange.tga", &LivePictures::autochange, -1, PIC_32, 64, 24},
};
#undef LIVE_DIR

// The pictures with an off and an on look, one file each.
struct LookPicture {
    const char* stem;
    // Points to the whole pair of pictures; the look, 0 for off and 1 for on, is applied after the
    // member is resolved.
    Picture (LivePictures::*field)[2];
    int32_t width, height;
};
const LookPicture LOOKS[] = {
    {"fixed_step", &LivePictures::fixed_step, 16, 16},
    {"monoscope", &LivePictures::monoscope, 32, 24},
    {"saving", &LivePictures::saving, 16, 16},
    {"logo", &LivePictures::logo, 17, 17},
    {"deco", &LivePictures::deco, 24, 17},
};

bool fits(const Picture& p, uint8_t kind, int32_t w, int32_t h) {
    return p.pixels && p.kind == kind && p.width == w && p.height == h;
}

// The label in bitmap font 0 at (2, 2) of a 9-row picture: ink on paper.
void render_label(Picture* pic, const char* label, int32_t width, uint8_t ink, uint8_t paper) {
    if (!gfx_pic_alloc8(pic, width, EFFECT_BOX_HEIGHT)) return;
    std::memset(pic->pixels, paper, static_cast<size_t>(width) * EFFECT_BOX_HEIGHT);
    font_printf_pic(pic, ink, 2, 2, 0, "%s", label);
}

} // namespace

// The top row stands for the highest value. With 32 rows and max 255, 255 gives row 0, 0 gives row
// 31, and 128 gives 31 - 15 = 16. Values out of range are clamped, and a strip of one row or an
// empty range gives row 0. The product is made in 64 bits so that a large value can't overflow it.
int32_t live_strip_row(int32_t v, int32_t max, int32_t height) {
    if (height <= 1 || max <= 0) return 0;
    const int32_t clamped = std::clamp(v, 0, max);
    return height - 1 - static_cast<int32_t>(int64_t{clamped} * (height - 1) / max);
}

void live_hue_strip(Picture* out, int32_t width, int32_t height) {
    if (!gfx_pic_alloc(out, width, height)) return;
    uint32_t* px = out->pixels32();
    for (int32_t y = 0; y < height; ++y) {
        uint8_t rgb[3];
        // Row 0 gets 255 and the last row 0; in a strip of 32 rows, row 16 gets 15 * 255 / 31 =
        // 123. A single row takes 0, which avoids a division by zero.
        gui_hue(height > 1 ? (height - 1 - y) * 255 / (height - 1) : 0, rgb);
        const uint32_t c = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
        std::fill_n(px + static_cast<size_t>(y) * width, width, c);
    }
}

// Whatever out held is freed first, so it must be a zeroed picture or one that owns its pixels.
void live_picture_load(const char* name, Picture* out, uint8_t kind, int32_t width, int32_t height) {
    gfx_pic_free(out);
    // An 8-bit file is widened when 32 bits are expected, and this has to come before the check
    // below, which would reject it for its kind. The other direction isn't converted: a 32-bit
    // file for an 8-bit picture ends as a blank one.
    if (file_load_picture(file_dat_name(FileOrigin{"gui"}, name), out) == 0 && kind == PIC_32 &&
        out->pixels && out->kind == PIC_8)
        gfx_pic_to32(out);
    if (fits(*out, kind, width, height)) return;
    log("> gui < %s is missing or not %d x %d; a blank picture stands in", name, width, height);
    // A file that loaded with the wrong kind or size still holds pixels, which must go before the
    // blank picture is allocated.
    gfx_pic_free(out);
    if (kind == PIC_8)
        gfx_pic_alloc8(out, width, height);
    else
        gfx_pic_alloc(out, width, height);
}

void live_pictures_load() {
    for (const DrawnPicture& d : DRAWN)
        live_picture_load(d.name, &(LIVE_PICS.*d.field), d.kind, d.width, d.height);
    for (const LookPicture& l : LOOKS)
        for (int32_t look = 0; look < 2; ++look) {
            // The stem and the look's digit form the name, so "logo" loads logo0.tga for off and
            // logo1.tga for on.
            const std::string name =
                std::string("tarvelin\\gui\\live\\") + l.stem + char('0' + look) + ".tga";
            live_picture_load(name.c_str(), &(LIVE_PICS.*l.field)[look], PIC_32, l.width, l.height);
        }
    live_hue_strip(&LIVE_PICS.hue_strip, 40, 32);
    live_hue_strip(&LIVE_PICS.key_strip, 16, 32);
    for (int32_t i = 0; i < PFX_EFFECT_COUNT; ++i) {
        const char* label = PFX_EFFECTS[i].label ? PFX_EFFECTS[i].label : "";
        EffectNamePicture& e = LIVE_EFFECT_NAMES[i];
        // The label's width in bitmap font 0 and a margin of 3, as the default layout of the
        // pipeline places the boxes (the right column ends at 360).
        int32_t w = 0, h = 0;
        // The label is drawn from column 2, so the margin of 3 leaves two columns before the text
        // and one after it: a text 40 wide gives a box of 43.
        font_measure(&w, &h, 0, "%s", label);
        e.width = w + 3;
        render_label(&e.normal, label, e.width, 150, 24);
        render_label(&e.lit, label, e.width, 255, 40);
    }
}

// Walks the same tables as the loading, then frees the strips and name boxes that were made
// without a table.
void live_pictures_release() {
    for (const DrawnPicture& d : DRAWN) gfx_pic_free(&(LIVE_PICS.*d.field));
    for (const LookPicture& l : LOOKS)
        for (int32_t look = 0; look < 2; ++look) gfx_pic_free(&(LIVE_PICS.*l.field)[look]);
    gfx_pic_free(&LIVE_PICS.hue_strip);
    gfx_pic_free(&LIVE_PICS.key_strip);
    for (EffectNamePicture& e : LIVE_EFFECT_NAMES) {
        gfx_pic_free(&e.normal);
        gfx_pic_free(&e.lit);
        e.width = 0;
    }
}

} // namespace tv
