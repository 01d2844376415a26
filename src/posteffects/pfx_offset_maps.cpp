/*
 * Turns pairs of grey pictures into maps that tell for each frame pixel which pixel to read
 * instead: the first picture gives the column, the second the row. Loading fills one slot per
 * usable list line, in the order picture check, allocation, preview, full-strength map, and only
 * then raises PFX_OFFSET_COUNT, which is also the next free slot. The pictures stay loaded because
 * pfx_build_offset_map reads them again for any other level.
 */
#include "posteffects/pfx_offset_maps.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/log.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "posteffects/pfx_lists.h"

namespace tv {

Picture PFX_OFFSET_X[PFX_OFFSET_MAPS_MAX] = {};
Picture PFX_OFFSET_Y[PFX_OFFSET_MAPS_MAX] = {};
Picture PFX_OFFSET_ICON[PFX_OFFSET_MAPS_MAX] = {};
int32_t* PFX_OFFSET_FULL[PFX_OFFSET_MAPS_MAX] = {};

namespace {

constexpr const char* OFFSET_FOLDER = "tarvelin\\posteffects\\offset\\";

// Gives other threads a chance to run between the heavy steps of loading.
void yield() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The 17 samples of the smoothing: the 3 x 3 block and the points two pixels away on each axis and on
// both axes.
constexpr int32_t SMOOTH[17][2] = {{-1, -1}, {0, -1},  {1, -1}, {-1, 0}, {0, 0}, {1, 0},
                                   {-1, 1},  {0, 1},   {1, 1},  {-2, 0}, {2, 0}, {0, -2},
                                   {0, 2},   {-2, -2}, {2, -2}, {-2, 2}, {2, 2}};

// Returns the sum, not the mean; at most 17 * 255 = 4335, the divisor used by the caller. p must
// lie at least two pixels inside the picture on every side.
int32_t smoothed(const uint8_t* p, int64_t w) {
    int32_t sum = 0;
    for (const auto& s : SMOOTH) sum += p[s[1] * w + s[0]];
    return sum;
}

bool frame_grey(const Picture& p) {
    return p.kind == PIC_8 && p.pixels && p.width == FRAME_WIDTH && p.height == FRAME_HEIGHT;
}

// The 32 x 24 preview: the picture's values folded into a small pattern of the displacement.
void make_icon(int32_t n) {
    Picture& icon = PFX_OFFSET_ICON[n];
    // Without a preview the map is still built and counted.
    if (!gfx_pic_alloc8(&icon, PFX_OFFSET_ICON_W, PFX_OFFSET_ICON_H)) return;
    const int64_t w = FRAME_WIDTH;
    const int32_t sx = FRAME_WIDTH / PFX_OFFSET_ICON_W, sy = FRAME_HEIGHT / PFX_OFFSET_ICON_H;
    const uint8_t *xs = PFX_OFFSET_X[n].pixels, *ys = PFX_OFFSET_Y[n].pixels;
    for (int32_t r = 0; r < PFX_OFFSET_ICON_H; ++r)
        for (int32_t k = 0; k < PFX_OFFSET_ICON_W; ++k) {
            // Each cell takes two samples, its top left corner and its centre, and averages them.
            const int64_t p1 = int64_t{r} * sy * w + int64_t{k} * sx;
            const int64_t p2 = (int64_t{r} * sy + sy / 2) * w + int64_t{k} * sx + sx / 2;
            const int32_t xv = (31 * xs[p1] / 255 + 31 * xs[p2] / 255) / 2;
            const int32_t yv = (23 * ys[p1] / 255 + 23 * ys[p2] / 255) / 2;
            // Folds xv (0..31) into 0..7 and yv (0..23) into 0..11, rising and falling in turn.
            // For xv 28 and yv 18, a goes from 12 to 3 and b to 5, giving 54 + 57 = 111; the
            // largest sum, 128 + 127, still fits a byte.
            int32_t a = xv % 16, b = yv;
            if (a >= 8) a = 15 - a;
            if (b >= 12) b = 23 - b;
            icon.pixels[r * PFX_OFFSET_ICON_W + k] = static_cast<uint8_t>(128 * a / 7 + 127 * b / 11);
        }
}

void release_item(int32_t n) {
    gfx_pic_free(&PFX_OFFSET_X[n]);
    gfx_pic_free(&PFX_OFFSET_Y[n]);
    gfx_pic_free(&PFX_OFFSET_ICON[n]);
    std::free(PFX_OFFSET_FULL[n]);
    // pfx_free_offset_maps visits every slot, loaded or not, and may run again; a null pointer
    // makes the repeated free do nothing.
    PFX_OFFSET_FULL[n] = nullptr;
}

// Loads item n from its two file names; false (with the pictures released) when it cannot be a map.
bool load_item(int32_t n, const char* file1, const char* file2, const PfxListFiles& files) {
    const bool loaded = file_load_picture(files.first, &PFX_OFFSET_X[n]) == 0 &&
                        file_load_picture(files.second, &PFX_OFFSET_Y[n]) == 0;
    if (loaded && !(frame_grey(PFX_OFFSET_X[n]) && frame_grey(PFX_OFFSET_Y[n])))
        log("WARNING (pfx_load_offset_maps) >> %s and %s are not both 8-bit pictures of %d x %d, skipped",
            file1, file2, FRAME_WIDTH, FRAME_HEIGHT);
    // Both pictures must match the frame, since the builder indexes them by frame position without
    // further checks.
    if (loaded && frame_grey(PFX_OFFSET_X[n]) && frame_grey(PFX_OFFSET_Y[n])) {
        mem_alloc(&PFX_OFFSET_FULL[n], static_cast<uint32_t>(pfx_map_bytes()));
        if (PFX_OFFSET_FULL[n]) return true;
    }
    release_item(n);
    return false;
}

} // namespace

void pfx_build_offset_map(int32_t map, int32_t* out, int32_t level, int32_t smoothing) {
    if (map < 0 || map >= PFX_OFFSET_MAPS_MAX || !out || !frame_grey(PFX_OFFSET_X[map]) ||
        !frame_grey(PFX_OFFSET_Y[map]))
        return;
    level = std::clamp(level, 0, 255);
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    const uint8_t *xs = PFX_OFFSET_X[map].pixels, *ys = PFX_OFFSET_Y[map].pixels;
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            const int64_t p = y * w + x;
            int64_t ex, ey;
            // The samples reach two pixels out, so the two outermost rows and columns use their
            // own value unsmoothed.
            if (smoothing && x > 1 && x < w - 2 && y > 1 && y < h - 2) {
                ex = (w - 1) * smoothed(xs + p, w) / 4335;
                ey = (h - 1) * smoothed(ys + p, w) / 4335;
            } else {
                ex = (w - 1) * xs[p] / 255;
                ey = (h - 1) * ys[p] / 255;
            }
            // level blends between the pixel's own place (0) and the full displacement (255): x
            // 100 with ex 300 at level 51 gives 140. Both ends lie in the frame, so the result
            // does too. The factor 4 makes it a byte offset of 32-bit pixels.
            out[p] =
                static_cast<int32_t>(4 * ((x + level * (ex - x) / 255) + w * (y + level * (ey - y) / 255)));
        }
}

void pfx_load_offset_maps() {
    // Releases the earlier maps first, so that a reload starts at slot 0 and leaks nothing.
    pfx_free_offset_maps();
    pfx_read_list("POSTEFFECTS-OFFSET", OFFSET_FOLDER, "file1", "file2", 2,
                  [](int32_t line, const char* file1, const char* file2, const PfxListFiles& files) {
                      if (!file1[0] || !file2[0]) {
                          log("WARNING (pfx_load_offset_maps) >> line %d names no pair of pictures, skipped",
                              line);
                          return;
                      }
                      const int32_t n = PFX_OFFSET_COUNT;
                      if (n >= PFX_OFFSET_MAPS_MAX) {
                          log("WARNING (pfx_load_offset_maps) >> more than %d offset maps, %s skipped",
                              PFX_OFFSET_MAPS_MAX, file1);
                          return;
                      }
                      // The count is not raised on failure, so the next line of the list reuses
                      // this slot and the loaded maps stay without gaps.
                      if (!load_item(n, file1, file2, files)) return;
                      make_icon(n);
                      yield();
                      pfx_build_offset_map(n, PFX_OFFSET_FULL[n], 255, 1);
                      ++PFX_OFFSET_COUNT;
                      yield();
                  });
}

void pfx_free_offset_maps() {
    for (int32_t n = 0; n < PFX_OFFSET_MAPS_MAX; ++n) release_item(n);
    PFX_OFFSET_COUNT = 0;
}

} // namespace tv
