/*
 * Builds the lookup tables of the posteffects: polar maps and rays around the frame centre, lens,
 * twirl and zoom maps that name the source pixel for each target pixel, and small byte tables. The
 * polar, row offset and zoom tables are computed from FRAME_WIDTH and FRAME_HEIGHT, so they hold
 * for one frame size and have to be rebuilt for another. The lens and twirl builders fill blocks
 * that pfx_alloc_lens_twirl_maps allocates and do nothing while a block is null. pfx_free_maps
 * releases the blocks allocated here and resets the state that describes them.
 */
#include "posteffects/pfx_maps.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/log.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "base/util.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_tables.h"

namespace tv {

int32_t* PFX_DIRECTION_MAP = nullptr;
int32_t* PFX_DISTANCE_MAP = nullptr;
// One row of PFX_RAY_STEPS pixel indices per ray; PFX_RAY_LENGTH holds how many leading steps of a
// row lie inside the frame.
int32_t* PFX_RAY_TABLE = nullptr;
int32_t PFX_RAY_LENGTH[PFX_RAYS] = {};
int32_t PFX_RAY_STEPS = 0;
uint8_t PFX_WEIGHTS16[PFX_WEIGHTS16_BYTES] = {};
uint8_t* PFX_ABSDIFF_TABLE = nullptr;
uint8_t PFX_GREY3[PFX_GREY3_ENTRIES] = {};
int32_t PFX_ROW_OFFSET[PFX_ROW_OFFSET_ROWS] = {};
Picture PFX_EMBOSS_LIGHT = {};
int32_t* PFX_SPHERE_BUF[PFX_CHANNELS] = {};
int32_t* PFX_LENS_MAP[PFX_CHANNELS] = {};
int32_t* PFX_TWIRL_MAP[PFX_CHANNELS] = {};
// Travels with the map contents: allocation and release reset it to 64 and copying a channel
// copies it, but the build functions do not touch it.
int32_t PFX_LENS_LEVEL_BUILT[PFX_CHANNELS] = {64, 64, 64, 64};
int32_t PFX_TWIRL_LEVEL_BUILT[PFX_CHANNELS] = {64, 64, 64, 64};
uint32_t* PFX_LENS_WINDOW[PFX_CHANNELS][2] = {};
int32_t PFX_HISTOGRAM[PFX_CHANNELS][HISTOGRAM_BINS] = {};

namespace {

constexpr double RAY_PI = 3.141592653;
constexpr const char* EMBOSS_LIGHT_FILE = "tarvelin\\posteffects\\emboss_light_.tga";

std::atomic<bool> LIGHT_MISSING_TOLD{false};

bool channel_valid(int32_t channel) {
    return channel >= 0 && channel < PFX_CHANNELS;
}

// Nulling the pointer makes a second release harmless and lets the null checks elsewhere see that
// the block is gone.
template <class T> void release(T*& block) {
    std::free(block);
    block = nullptr;
}

// Steps per ray: enough for the farthest corner, never fewer than 512.
int32_t ray_steps() {
    const double cx = FRAME_WIDTH / 2, cy = FRAME_HEIGHT / 2;
    // A 1920 x 1080 frame gives sqrt(960² + 540²) = 1101 and so 1103 steps; 640 x 480 would need
    // 402 and gets 512.
    return std::max(512, static_cast<int32_t>(std::sqrt(cx * cx + cy * cy)) + 2);
}

// A lens or twirl map of the 440 x 440 window is wanted for the channel.
int32_t* window_map(int32_t* const* maps, int32_t channel, int32_t width, int32_t height) {
    if (!channel_valid(channel) || width != PFX_LENS_SIDE || height != PFX_LENS_SIDE) return nullptr;
    return maps[channel];
}

} // namespace

// The result points into the tables here and owns nothing, so it must not be used after
// pfx_free_maps.
PfxPolarMaps pfx_polar_maps() {
    return {PFX_DIRECTION_MAP, PFX_DISTANCE_MAP, PFX_RAY_TABLE, PFX_RAY_LENGTH, PFX_RAY_STEPS};
}

void pfx_fill_grey3() {
    // A division by 3 as a lookup: entry 350, say 200 + 100 + 50, holds 116.
    for (int32_t k = 0; k < PFX_GREY3_ENTRIES; ++k) PFX_GREY3[k] = static_cast<uint8_t>(k / 3);
}

void pfx_alloc_lens_twirl_maps() {
    // True when a frame-sized map has fewer entries than the lens window; just then the channels
    // get two extra window buffers, which otherwise stay null.
    const bool small = pfx_map_bytes() / 4 < uint64_t{PFX_LENS_ENTRIES};
    for (int32_t c = 0; c < PFX_CHANNELS; ++c) {
        mem_alloc(&PFX_TWIRL_MAP[c], PFX_LENS_ENTRIES * 4);
        mem_alloc(&PFX_LENS_MAP[c], PFX_LENS_ENTRIES * 4);
        PFX_LENS_LEVEL_BUILT[c] = PFX_TWIRL_LEVEL_BUILT[c] = 64;
        if (small)
            for (uint32_t*& window : PFX_LENS_WINDOW[c]) mem_alloc(&window, PFX_LENS_ENTRIES * 4);
    }
}

void pfx_build_twirl_map(int32_t channel, int32_t width, int32_t height, float factor) {
    int32_t* map = window_map(PFX_TWIRL_MAP, channel, width, height);
    if (!map) return;
    constexpr int32_t S = PFX_LENS_SIDE, R = S / 2;
    for (int32_t y = 0; y < S; ++y)
        for (int32_t x = 0; x < S; ++x) {
            const double dx = R - x, dy = R - y, d = std::sqrt(dx * dx + dy * dy);
            int32_t entry = y * S + x;
            if (d <= R) {
                // The turn fades with the square of the distance from the rim: none at d = 220, a
                // quarter of the full 4 * factor radians at d = 110. The rim therefore joins the
                // untouched corners without a seam.
                const double t = 1.0 - d / R, theta = -4.0 * factor * t * t;
                const double u = dx * std::cos(theta) - dy * std::sin(theta);
                const double v = dx * std::sin(theta) + dy * std::cos(theta);
                // Rotation keeps the distance, and truncation toward zero keeps any point with d
                // below 220 within columns and rows 1 to 439, so the entry never leaves the
                // window.
                entry = (R - static_cast<int32_t>(v)) * S + (R - static_cast<int32_t>(u));
            }
            map[y * S + x] = entry;
        }
}

void pfx_build_lens_map(int32_t channel, int32_t width, int32_t height, float factor) {
    int32_t* map = window_map(PFX_LENS_MAP, channel, width, height);
    if (!map) return;
    constexpr int32_t S = PFX_LENS_SIDE, R = S / 2;
    const int32_t m = static_cast<int32_t>(std::sqrt(double(S) * R));
    for (int32_t y = 0; y < S; ++y)
        for (int32_t x = 0; x < S; ++x) {
            const int32_t dx = R - x, dy = R - y;
            const int32_t d = static_cast<int32_t>(std::sqrt(double(dx * dx + dy * dy)));
            int32_t entry = y * S + x;
            if (d <= R) {
                // Stays positive for every pixel let in here: d is truncated, so the squared
                // distance is below 221² and s is at least 60500 - 48840. The square root below
                // depends on that.
                const int32_t s = R * R + (R / 2) * (R / 2) - dx * dx - dy * dy;
                // With a factor of zero or more, h is below 1 and the source moves toward the
                // centre, which magnifies. For factor 1 and dx = 110, dy = 0: s = 48400, m = 311,
                // h is about 0.279, and column 110 reads column 190. Factor 0 still gives 220/221,
                // not an exact identity.
                const double h = R / (R + 1 + 4.0 * factor * std::sqrt(double(s)) * (m - d) / m);
                entry = (R - static_cast<int32_t>(dy * h)) * S + (R - static_cast<int32_t>(dx * h));
            }
            map[y * S + x] = entry;
        }
}

void pfx_copy_lens_twirl_maps(int32_t from) {
    if (!channel_valid(from)) return;
    for (int32_t c = 0; c < PFX_CHANNELS; ++c) {
        // Source and target would be the same block, which memcpy does not allow.
        if (c == from) continue;
        if (PFX_LENS_MAP[c] && PFX_LENS_MAP[from])
            std::memcpy(PFX_LENS_MAP[c], PFX_LENS_MAP[from], size_t{PFX_LENS_ENTRIES} * 4);
        if (PFX_TWIRL_MAP[c] && PFX_TWIRL_MAP[from])
            std::memcpy(PFX_TWIRL_MAP[c], PFX_TWIRL_MAP[from], size_t{PFX_LENS_ENTRIES} * 4);
        PFX_LENS_LEVEL_BUILT[c] = PFX_LENS_LEVEL_BUILT[from];
        PFX_TWIRL_LEVEL_BUILT[c] = PFX_TWIRL_LEVEL_BUILT[from];
    }
}

void pfx_fill_row_offset() {
    const int32_t rows = std::min(FRAME_HEIGHT, PFX_ROW_OFFSET_ROWS);
    // Byte offsets at four bytes a pixel: at a width of 640, row 2 starts at 5120. Rows past the
    // frame height keep their old values.
    for (int32_t y = 0; y < rows; ++y) PFX_ROW_OFFSET[y] = y * FRAME_WIDTH * 4;
}

void pfx_load_emboss_light() {
    gfx_pic_free(&PFX_EMBOSS_LIGHT);
    // Each load attempt lets the missing-picture warning appear once more.
    LIGHT_MISSING_TOLD = false;
    if (file_load_picture(file_dat_name(FileOrigin{"pfx_maps"}, EMBOSS_LIGHT_FILE), &PFX_EMBOSS_LIGHT) != 0) {
        gfx_pic_free(&PFX_EMBOSS_LIGHT);
        return;
    }
    // pfx_emboss_light_ramp reads 256 x 256 bytes without further checks, so a picture of another
    // shape must not stay loaded.
    if (PFX_EMBOSS_LIGHT.kind != PIC_8 || PFX_EMBOSS_LIGHT.width != PFX_EMBOSS_LIGHT_SIDE ||
        PFX_EMBOSS_LIGHT.height != PFX_EMBOSS_LIGHT_SIDE || !PFX_EMBOSS_LIGHT.pixels) {
        log("ERROR (pfx_load_emboss_light) >> %s is not an 8-bit picture of 256 x 256", EMBOSS_LIGHT_FILE);
        gfx_pic_free(&PFX_EMBOSS_LIGHT);
    }
}

void pfx_emboss_light_ramp(uint8_t* table, int32_t x, int32_t y, int32_t level) {
    if (!table) return;
    if (!PFX_EMBOSS_LIGHT.pixels) {
        if (!LIGHT_MISSING_TOLD.exchange(true))
            log("WARNING (pfx_emboss_light_ramp) >> no emboss light picture, the light table stays as it is");
        return;
    }
    level = std::clamp(level, 0, 127);
    uint8_t curve[256];
    for (int32_t i = 0; i < 256; ++i) {
        // Blends from the identity toward a curve: levels 63 and 64 both leave i unchanged, 127
        // gives the bright curve in full and 0 the dark one.
        const int32_t v = level >= 64 ? i + (level - 64) * (EMBOSS_CURVE_BRIGHT[i] - i) / 63
                                      : i + (63 - level) * (EMBOSS_CURVE_DARK[i] - i) / 63;
        curve[i] = static_cast<uint8_t>(v);
    }
    // The placement stays inside the 512 x 512 table whatever the offsets.
    const int32_t left = 128 + std::clamp(x, -128, 128), top = 128 + std::clamp(y, -128, 128);
    constexpr int32_t SIDE = PFX_EMBOSS_LIGHT_SIDE, TABLE_SIDE = 2 * PFX_EMBOSS_LIGHT_SIDE;
    // Writes one 256 x 256 square and leaves the rest of the table alone. Offset 0 covers columns
    // 128 to 383; an x of 200 is cut to 128 and covers 256 to 511, the last that fit.
    for (int32_t r = 0; r < SIDE; ++r) {
        const uint8_t* src = PFX_EMBOSS_LIGHT.pixels + r * SIDE;
        uint8_t* out = table + (top + r) * TABLE_SIDE + left;
        for (int32_t c = 0; c < SIDE; ++c) out[c] = curve[src[c]];
    }
}

// Entry [j][k] is j - k floored at 0, so of two mirrored entries at least one is 0 and their sum
// is the absolute difference: [30][10] is 20, [10][30] is 0.
void pfx_build_absdiff_table() {
    release(PFX_ABSDIFF_TABLE);
    mem_alloc(&PFX_ABSDIFF_TABLE, PFX_ABSDIFF_BYTES);
    if (!PFX_ABSDIFF_TABLE) return;
    for (int32_t j = 0; j < 256; ++j)
        for (int32_t k = 0; k < 256; ++k)
            PFX_ABSDIFF_TABLE[j * 256 + k] = static_cast<uint8_t>(std::max(j - k, 0));
}

void pfx_alloc_buffers() {
    const uint32_t map_bytes = static_cast<uint32_t>(pfx_map_bytes());
    // Has to come before the sphere buffers and the ray table, whose sizes follow from it.
    PFX_RAY_STEPS = ray_steps();
    const uint32_t ray_bytes = static_cast<uint32_t>(int64_t{PFX_RAYS} * PFX_RAY_STEPS * 4);
    mem_alloc(&PFX_DIRECTION_MAP, map_bytes);
    mem_alloc(&PFX_DISTANCE_MAP, map_bytes);
    for (int32_t*& buf : PFX_SPHERE_BUF)
        mem_alloc(&buf, static_cast<uint32_t>(pfx_sphere_words(PFX_RAY_STEPS) * 4));
    mem_alloc(&PFX_RAY_TABLE, ray_bytes);

    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT, cx = w / 2, cy = h / 2;
    if (PFX_DIRECTION_MAP && PFX_DISTANCE_MAP)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const int64_t p = int64_t{y} * w + x;
                const double dx = cx - x, dy = cy - y;
                const bool centre = x == cx && y == cy;
                // The centre has no direction and gets 0. The factor 512 leaves the low nine bits
                // clear, so a number from 0 to 511 can be added without disturbing the direction.
                PFX_DIRECTION_MAP[p] = centre ? 0 : util_direction_512(cx, cy, x, y) * 512;
                PFX_DISTANCE_MAP[p] = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
            }
    // Cleared first so that, if the ray table could not be allocated, every ray has length 0.
    std::fill_n(PFX_RAY_LENGTH, PFX_RAYS, 0);
    if (!PFX_RAY_TABLE) return;
    for (int32_t a = 0; a < PFX_RAYS; ++a) {
        // Dividing by 511 makes index 511 a full turn, the direction of ray 0 again.
        const double theta = RAY_PI * 2 * a / 511;
        const double c = std::cos(theta), s = std::sin(theta);
        int32_t* ray = PFX_RAY_TABLE + int64_t{a} * PFX_RAY_STEPS;
        int32_t length = -1;
        for (int32_t r = 0; r < PFX_RAY_STEPS; ++r) {
            const int32_t x = static_cast<int32_t>(cx + r * c), y = static_cast<int32_t>(cy + r * s);
            const bool inside = x >= 0 && x < w && y >= 0 && y < h;
            ray[r] = inside ? x + y * w : -1;
            // Keeps the first step outside. In a 640 x 480 frame ray 0 starts at x = 320 and
            // reaches 640 at step 320, so its length is 320; a ray that never leaves gets all the
            // steps.
            if (!inside && length < 0) length = r;
        }
        PFX_RAY_LENGTH[a] = length < 0 ? PFX_RAY_STEPS : length;
    }
}

void pfx_build_block_tables() {
    pfx_mosaic_weights(PFX_WEIGHTS16);
}

// Fills the channel's existing map with byte offsets of source pixels and returns the amount after
// clamping, or -1 when there is no such channel or map.
int32_t pfx_build_zoom_map(int32_t channel, int32_t amount) {
    if (!channel_valid(channel) || !PFX_ZOOM_MAP[channel]) return -1;
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    const int64_t a = std::clamp<int64_t>(amount, 0, w / 2);
    const int64_t top = h * a / w;
    // Steps in 16.16 fixed point, with the vertical margin scaled to keep the aspect ratio. At 640
    // x 480 an amount of 160 gives margins of 160 and 120 and steps of 32768, half a pixel, so a
    // twofold zoom whose first entry is 120 * 2560 + 640 = 307840. Half the width makes both steps
    // 0 at an even frame size.
    const int64_t row_step = ((h - 2 * h * a / w) << 16) / h, col_step = ((w - 2 * a) << 16) / w;
    int32_t* map = PFX_ZOOM_MAP[channel];
    int64_t sy = top << 16;
    for (int64_t i = 0; i < h; ++i, sy += row_step) {
        int64_t sx = a << 16;
        for (int64_t j = 0; j < w; ++j, sx += col_step)
            map[i * w + j] = static_cast<int32_t>(w * 4 * (sy >> 16) + (sx >> 16) * 4);
    }
    return static_cast<int32_t>(a);
}

void pfx_free_maps() {
    release(PFX_DIRECTION_MAP);
    release(PFX_DISTANCE_MAP);
    release(PFX_RAY_TABLE);
    release(PFX_ABSDIFF_TABLE);
    // Zero steps and lengths match the released ray table, so loops bounded by them do not reach
    // into it.
    PFX_RAY_STEPS = 0;
    std::fill_n(PFX_RAY_LENGTH, PFX_RAYS, 0);
    for (int32_t c = 0; c < PFX_CHANNELS; ++c) {
        release(PFX_SPHERE_BUF[c]);
        release(PFX_LENS_MAP[c]);
        release(PFX_TWIRL_MAP[c]);
        release(PFX_LENS_WINDOW[c][0]);
        release(PFX_LENS_WINDOW[c][1]);
        PFX_LENS_LEVEL_BUILT[c] = PFX_TWIRL_LEVEL_BUILT[c] = 64;
    }
    gfx_pic_free(&PFX_EMBOSS_LIGHT);
}

} // namespace tv
