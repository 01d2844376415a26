// The render: the shown picture (or GIF frame) as a frame-sized window, the fire smear, the blend into
// the row's work frame, the inversion and the colour cut into the channel frame.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/frames.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "base/work_share.h"
#include "gfx/blend.h"
#include "gfx/blit.h"
#include "gfx/line2d.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "gfx/scale.h"
#include "modules/picture/picblur/picblur_parts.h"

namespace tv {

namespace picblur {
const uint8_t CUT_MASKS[8] = {0, 127, 63, 31, 15, 7, 3, 1};
} // namespace picblur

using namespace picblur;

namespace {

// What the blend reads: a picture of at least the frame size and the frame-sized window in it.
struct Source {
    uint8_t kind;
    int32_t width, height;
    const uint8_t* pixels;
    int32_t x, y;
};

// A white cross over a cleared frame: the shown entry could not be loaded.
void error_picture(uint32_t* out) {
    gfx_clear(out);
    const Rgb white{255, 255, 255};
    const int32_t r = FRAME_WIDTH - 1, b = FRAME_HEIGHT - 1;
    gfx_line_aa(out, 0, 0, r, b, &white, 128, 0);
    gfx_line_aa(out, 0, b, r, 0, &white, 128, 0);
}

// The shake: a random offset in -r/2 .. r/2 - 1 added to each coordinate.
void shake(int64_t* x, int64_t* y, int32_t r) {
    if (r == 0) return;
    *x += -int64_t{r} / 2 + rand_next() % int64_t{r};
    *y += -int64_t{r} / 2 + rand_next() % int64_t{r};
}

// Orbit and shift of a placement; positions saturate to the 32-bit range.
int32_t orbit(int64_t at, double turn, int32_t radius, int32_t shift) {
    return util_float_to_int(static_cast<double>(at) + turn * radius - static_cast<double>(shift));
}

// Rebuilds the row's fitted picture for an entry smaller than the frame: scaled to the frame width
// and, when that leaves it lower than the frame, centred between black bands. False when it does not
// fit the fitted picture.
bool fit_rebuild(int32_t row, const Picture& pic, int64_t scaled_h) {
    const int64_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    const int64_t bpp = pic.kind == PIC_8 ? 1 : 4;
    const int64_t rows = std::max(scaled_h, H);
    if (!fitted[row].pixels || W * rows * bpp > fitted_capacity[row]) return false;
    uint8_t* base = fitted[row].pixels;
    const int64_t band = scaled_h < H ? (H - scaled_h) / 2 : 0;
    if (scaled_h < H) {
        // The rows above and below the picture, all of them when the difference is odd.
        std::memset(base, 0, static_cast<size_t>(W * band * bpp));
        std::memset(base + (band + scaled_h) * W * bpp, 0,
                    static_cast<size_t>((H - band - scaled_h) * W * bpp));
    }
    const int32_t h32 = static_cast<int32_t>(scaled_h);
    if (pic.kind == PIC_8)
        gfx_scale_gray8(base + band * W, FRAME_WIDTH, h32, pic.pixels, pic.width, pic.height, 0, 0);
    else
        gfx_scale(reinterpret_cast<uint32_t*>(base) + band * W, FRAME_WIDTH, h32, pic.pixels32(), pic.width,
                  pic.height, 0, 0);
    return true;
}

// The frame-sized window of a still picture: panned by the position, shaken, on its orbit, shifted,
// and kept inside the source.
void place_window(Source* src, const PicblurState* st) {
    int64_t x = util_float_to_int(static_cast<double>(src->width - FRAME_WIDTH) * st->pos_x);
    int64_t y = util_float_to_int(static_cast<double>(src->height - FRAME_HEIGHT) * st->pos_y);
    shake(&x, &y, st->rand_size);
    const int32_t X = orbit(x, std::sin(st->rot_pos), st->rot_size, st->shift_size);
    const int32_t Y = orbit(y, std::cos(st->rot_pos), st->rot_size, st->shift_size);
    src->x = std::clamp(X, 0, src->width - FRAME_WIDTH);
    src->y = std::clamp(Y, 0, src->height - FRAME_HEIGHT);
}

// The blend of the source window into the work frame: 32-bit sources move every byte toward the
// source by (254 - 2 blur) / 256; 8-bit sources blend through the table with the flash step.
void blend(uint32_t* work, const Source& src, const PicblurState* st) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    const int32_t blur = std::min<int32_t>(st->blur, 127);
    if (src.kind != PIC_8) {
        const auto* window =
            reinterpret_cast<const uint32_t*>(src.pixels) + int64_t{src.y} * src.width + src.x;
        mmx_crossfade_pitch(work, window, 254 - 2 * blur, (src.width - W) * 4);
        return;
    }
    const uint8_t* keep = ColtabTable + (blur << 8);
    const uint8_t* take = ColtabTable + ((127 - blur + (st->blur_flash ? 1 : 0)) << 8);
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* s = src.pixels + int64_t{src.y + y} * src.width + src.x;
        uint32_t* d = work + int64_t{y} * W;
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t p = d[x], g = take[s[x]];
            const uint32_t b = uint8_t(keep[p & 0xFF] + g), gr = uint8_t(keep[(p >> 8) & 0xFF] + g),
                           r = uint8_t(keep[(p >> 16) & 0xFF] + g);
            d[x] = (uint32_t{s[x]} << 24) | (r << 16) | (gr << 8) | b;
        }
    }
}

} // namespace

void picblur_fire(uint32_t* work) {
    // Each colour byte becomes the sum of a quarter of four pixels below it, top row first, in place.
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    constexpr uint32_t Q = 0x003F3F3Fu;
    for (int32_t y = 0; y <= H - 4; ++y) {
        uint32_t* row = work + int64_t{y} * W;
        const uint32_t* r1 = row + W;
        const uint32_t* r2 = row + 2 * W;
        const uint32_t* r3 = row + 3 * W;
        for (int32_t x = 1; x <= W - 2; ++x) {
            const uint32_t sum =
                ((r1[x] >> 2) & Q) + ((r2[x - 1] >> 2) & Q) + ((r2[x + 1] >> 2) & Q) + ((r3[x] >> 2) & Q);
            row[x] = (row[x] & 0xFF000000u) | sum;
        }
    }
}

void picblur_flash(uint32_t* work) {
    const int64_t n = int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
    for (int64_t i = 0; i < n; ++i) work[i] ^= 0x00FFFFFFu;
}

void picblur_cut(const uint32_t* work, uint32_t* out, const PicblurState* st) {
    const int64_t n = int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
    const int32_t k = st->color_cut_rand ? rand_next() % 4 : std::min<int32_t>(st->color_cut, 7);
    const uint32_t m = CUT_MASKS[k];
    const uint32_t r = st->red ? 1 : 0, g = st->green ? 1 : 0, b = st->blue ? 1 : 0;
    const int32_t type = st->color_cut_type;
    if (type < 0 || type > 2) return; // other types leave the channel frame as it was
    const uint32_t raise = m * 0x010101u;
    const uint32_t keep0 = 0xFF000000u | r * 0xFF0000u | g * 0x00FF00u | b * 0x0000FFu;
    const uint32_t low = 255 ^ m;
    const uint32_t keep1 = (r * low) << 16 | (g * low) << 8 | b * low;
    const uint32_t level = 96 * static_cast<uint32_t>(k) + 1;
    // Pixel by pixel, so shared by runs of pixels with threads that wait.
    work_share(n, 64, [&](int64_t first, int64_t count) {
        const int64_t end = first + count;
        switch (type) {
        case 0:
            for (int64_t i = first; i < end; ++i) out[i] = (work[i] | raise) & keep0;
            break;
        case 1:
            for (int64_t i = first; i < end; ++i) out[i] = work[i] & keep1;
            break;
        default:
            for (int64_t i = first; i < end; ++i) {
                const uint32_t p = work[i];
                out[i] = (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) > level ? 0xFFFFFFFFu : 0;
            }
            break;
        }
    });
}

bool picblur_zoom(int32_t row, PicblurState* st, int32_t sc) {
    const PicblurEntry& e = entries[st->pic];
    const int64_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    const int64_t w = e.picture.width, h = e.picture.height;
    Picture& f = fitted[row];
    if (!f.pixels || !e.picture.pixels || w <= 0 || h <= 0) return false;
    if (w == W || h == H) {
        // Nothing to zoom: the picture as it is.
        const int64_t bytes = gfx_pic_bytes(&e.picture);
        if (bytes > fitted_capacity[row]) return false;
        std::memcpy(f.pixels, e.picture.pixels, static_cast<size_t>(bytes));
        f.width = static_cast<int32_t>(w);
        f.height = static_cast<int32_t>(h);
    } else {
        // sc 0 fits the picture's height to the frame, sc near 256 comes close to its own size.
        const int64_t fit_w = w * H / h;
        int64_t new_w = fit_w + ((w * sc - fit_w * sc) >> 8);
        int64_t new_h = H + ((h * sc - H * sc) >> 8);
        if (new_w < W || new_h < H) {
            new_w = kept_width[row];
            new_h = kept_height[row];
        } else {
            kept_width[row] = static_cast<int32_t>(new_w);
            kept_height[row] = static_cast<int32_t>(new_h);
        }
        // A kept size below the frame (or one the fitted picture cannot hold) gives way to the
        // smallest size that covers the frame with the picture's own proportions.
        if (new_w < W || new_h < H || new_w * new_h * 4 > fitted_capacity[row]) {
            if (w * H >= W * h) {
                new_w = w * H / h;
                new_h = H;
            } else {
                new_w = W;
                new_h = h * W / w;
            }
            if (new_w * new_h * 4 > fitted_capacity[row]) return false;
        }
        f.width = static_cast<int32_t>(new_w);
        f.height = static_cast<int32_t>(new_h);
        if (e.picture.kind == PIC_8)
            gfx_scale_box_gray8(f.pixels32(), f.width, f.height, e.picture.pixels, e.picture.width,
                                e.picture.height);
        else
            gfx_scale_box(f.pixels32(), f.width, f.height, e.picture.pixels32(), e.picture.width,
                          e.picture.height);
    }
    f.kind = PIC_32;
    st->cached_row = static_cast<uint8_t>(row);
    return true;
}

void picblur_render(ModuleCall* call, PicblurState* st) {
    const int32_t row = call->layer;
    uint32_t* out = call->frame ? *call->frame : nullptr;
    if (!out || row >= PICBLUR_ROWS || !work[row]) return;
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    // Every way out below renders the selection, so the next selection can take effect.
    struct Done {
        PicblurState* st;
        ~Done() { st->pending = 0; }
    } done{st};
    if (entry_count == 0 || st->pic < 0 || st->pic >= entry_count) {
        gfx_clear(out);
        return;
    }
    const bool was_failed = st->load_failed != 0;
    if (!picblur_acquire(st)) {
        if (!was_failed) tv::log("--er");
        error_picture(out);
        return;
    }
    PicblurEntry& e = entries[st->pic];
    const int32_t sc = std::clamp(st->scale_anim ? st->anim_scale : st->scale, 0, 255);
    if (e.browse && !e.picture.pixels) {
        gfx_clear(out);
        return;
    }

    Source src{};
    if (e.gif) {
        // The GIF frame, placed by its centre on black.
        if (!e.gif_frames || e.gif_frame_count <= 0) {
            gfx_clear(out);
            return;
        }
        const int32_t k = st->gif_frame >= 0 && st->gif_frame < e.gif_frame_count ? st->gif_frame : 0;
        const Picture* p = e.gif_frames[k];
        int64_t x = util_float_to_int(static_cast<double>(W) * st->pos_x - (p->width >> 1));
        int64_t y = util_float_to_int(static_cast<double>(H) * st->pos_y - (p->height >> 1));
        shake(&x, &y, st->rand_size);
        const int32_t X = orbit(x, std::sin(st->rot_pos), st->rot_size, st->shift_size);
        const int32_t Y = orbit(y, std::cos(st->rot_pos), st->rot_size, st->shift_size);
        uint32_t* scratch = CHANNEL_SCRATCH[row];
        if (!scratch) {
            gfx_clear(out);
            return;
        }
        gfx_clear(scratch);
        gfx_blit(scratch, X, Y, -1, -1, p, 0, 0);
        src = Source{PIC_32, W, H, reinterpret_cast<const uint8_t*>(scratch), 0, 0};
    } else {
        const Picture& pic = e.picture;
        const FittedKey key{st->pic, e.generation};
        const bool same_fit =
            fitted_key[row].entry == key.entry && fitted_key[row].generation == key.generation;
        if (sc != 255 && pic.width > W && pic.height > H) {
            // Zoomed: rebuilt when the scale, the entry, the row or the selection changed.
            const bool cached = !st->pending && sc == st->cached_scale && row == st->cached_row &&
                                st->pic == st->cached_pic && same_fit;
            if (!cached) {
                if (!picblur_zoom(row, st, sc)) {
                    fitted_key[row] = {-1, 0};
                    gfx_clear(out);
                    return;
                }
                st->cached_pic = st->pic;
                st->cached_scale = sc;
                fitted_key[row] = key;
            }
            src = Source{PIC_32, fitted[row].width, fitted[row].height, fitted[row].pixels, 0, 0};
        } else if (pic.width >= W && pic.height >= H) {
            src = Source{pic.kind, pic.width, pic.height, pic.pixels, 0, 0};
        } else {
            // Smaller than the frame: scaled to the frame width.
            if (pic.width <= 0) {
                gfx_clear(out);
                return;
            }
            const int64_t scaled_h = int64_t{W} * pic.height / pic.width;
            if (st->pending || !same_fit) {
                if (!pic.pixels || !fit_rebuild(row, pic, scaled_h)) {
                    fitted_key[row] = {-1, 0};
                    gfx_clear(out);
                    return;
                }
                fitted_key[row] = key;
            }
            src = Source{pic.kind,           W, static_cast<int32_t>(std::max<int64_t>(scaled_h, H)),
                         fitted[row].pixels, 0, 0};
        }
        place_window(&src, st);
    }
    kept_width[row] = src.width;
    kept_height[row] = src.height;
    if (!src.pixels) {
        gfx_clear(out);
        return;
    }

    uint32_t* w = work[row];
    if (st->fire) picblur_fire(w);
    if (st->rescale_8bit && src.kind == PIC_8 && (src.width != W || src.height != H)) {
        // The zoom runs for the row in place of the blend; what it made is not shown.
        picblur_zoom(row, st, sc);
        fitted_key[row] = {-1, 0};
    } else {
        blend(w, src, st);
    }
    if (st->flash) picblur_flash(w);
    picblur_cut(w, out, st);
}

} // namespace tv
