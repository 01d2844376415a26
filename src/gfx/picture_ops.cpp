/*
 * Manages the pixel block behind a picture record, converts between grey and 32-bit pixels with
 * alpha, and writes plainly into frame-sized buffers. The conversions check kind and pixels first
 * and leave the picture as it was when they cannot run. Functions that swap in a new block free
 * the old one themselves, so a pixel pointer taken before such a call must not be used after it.
 */
#include "gfx/picture_ops.h"

#include <cstdlib>
#include <cstring>

#include "base/frames.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "gfx/scale.h"

namespace tv {

namespace {

// Releases the old pixels, then takes a zeroed block of width x height x bpp bytes.
uint8_t* pic_alloc(Picture* picture, int32_t width, int32_t height, int32_t bpp, uint8_t kind) {
    std::free(picture->pixels);
    // Cleared before the size check, so a refused size leaves null here and not a pointer to freed
    // memory.
    picture->pixels = nullptr;
    picture->kind = kind;
    picture->width = width;
    picture->height = height;
    int64_t bytes = int64_t{width} * height * bpp;
    // The allocator takes a 32-bit byte count. For example, 40000 x 30000 needs 4,800,000,000
    // bytes as PIC_32 and is refused, while the same size as PIC_8 needs 1,200,000,000 and passes.
    if (width < 0 || height < 0 || bytes > int64_t{UINT32_MAX}) {
        log("> gfxlib < picture size refused: %d x %d", width, height);
        return nullptr;
    }
    mem_alloc(&picture->pixels, static_cast<uint32_t>(bytes));
    return picture->pixels;
}

} // namespace

uint8_t* gfx_pic_alloc(Picture* picture, int32_t width, int32_t height) {
    return pic_alloc(picture, width, height, 4, PIC_32);
}

uint8_t* gfx_pic_alloc8(Picture* picture, int32_t width, int32_t height) {
    return pic_alloc(picture, width, height, 1, PIC_8);
}

void gfx_pic_free(Picture* picture) {
    std::free(picture->pixels);
    std::free(picture->palette_planes);
    std::free(picture->palette_rgb);
    *picture = Picture{};
}

int64_t gfx_pic_bytes(const Picture* picture) {
    if (picture->width < 0 || picture->height < 0) return 0;
    return int64_t{picture->width} * picture->height * (picture->kind == PIC_8 ? 1 : 4);
}

void gfx_pic_to32(Picture* picture) {
    if (picture->kind != PIC_8 || !picture->pixels) return;
    int64_t n = gfx_pic_bytes(picture);
    // An empty picture still asks for 4 bytes, because malloc(0) may return null and would look
    // like a failure.
    auto* out = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(n > 0 ? n * 4 : 4)));
    if (!out) return;
    // The multiplication repeats the byte in blue, green and red: 0x80 becomes 0x00808080.
    // Palettes are not consulted, so palette indices turn into grey levels too.
    for (int64_t i = 0; i < n; ++i) out[i] = picture->pixels[i] * 0x010101u;
    std::free(picture->pixels);
    picture->pixels = reinterpret_cast<uint8_t*>(out);
    picture->kind = PIC_32;
}

void gfx_pic_set_alpha(Picture* picture, uint8_t alpha) {
    if (picture->kind != PIC_32 || !picture->pixels) return;
    int64_t n = gfx_pic_bytes(picture) / 4;
    uint32_t* p = picture->pixels32();
    for (int64_t i = 0; i < n; ++i) p[i] = (p[i] & 0x00FFFFFFu) | (uint32_t{alpha} << 24);
}

void gfx_pic_alpha_from8(Picture* picture32, Picture* picture8, uint8_t keep) {
    if (picture32->kind != PIC_32 || picture8->kind != PIC_8 || !picture32->pixels || !picture8->pixels) {
        log("> gfxlib < alpha from 8-bit: not a 32-bit and an 8-bit picture");
        return;
    }
    int64_t n = gfx_pic_bytes(picture32) / 4;
    // Pixels are paired by position in the block, so this count check is what keeps a[i] within
    // the 8-bit picture.
    if (gfx_pic_bytes(picture8) < n) {
        log("> gfxlib < alpha from 8-bit: sizes differ (%d x %d, %d x %d)", picture32->width,
            picture32->height, picture8->width, picture8->height);
        return;
    }
    uint32_t* p = picture32->pixels32();
    const uint8_t* a = picture8->pixels;
    for (int64_t i = 0; i < n; ++i) p[i] = (p[i] & 0x00FFFFFFu) | (uint32_t{a[i]} << 24);
    if (!keep) {
        std::free(picture8->pixels);
        // Null here lets a later gfx_pic_free release the rest of the record without freeing the
        // pixels twice.
        picture8->pixels = nullptr;
    }
}

void gfx_pic_fit_screen(Picture* picture) {
    if (picture->kind != PIC_32 || !picture->pixels) {
        log("> gfxlib < fit to screen: not a loaded 32-bit picture");
        return;
    }
    if (picture->width >= FRAME_WIDTH && picture->height >= FRAME_HEIGHT) return;
    if (picture->width < 2 || picture->height < 2) {
        log("> gfxlib < fit to screen: %d x %d is too small to scale", picture->width, picture->height);
        return;
    }
    // The height follows the picture's proportions. On a 1280 x 720 frame, a 640 x 240 picture
    // gets nh = 480 and starts at row 120, while a 400 x 400 one gets nh = 1280 and the result is
    // taller than the frame.
    int64_t nh64 = int64_t{FRAME_WIDTH} * picture->height / picture->width;
    int32_t nh = static_cast<int32_t>(nh64 > INT32_MAX ? INT32_MAX : nh64);
    int32_t th = nh > FRAME_HEIGHT ? nh : FRAME_HEIGHT;
    Picture fitted{};
    if (!gfx_pic_alloc(&fitted, FRAME_WIDTH, th)) return;
    int32_t top = nh < FRAME_HEIGHT ? (FRAME_HEIGHT - nh) >> 1 : 0;
    gfx_scale(fitted.pixels32() + int64_t{top} * FRAME_WIDTH, FRAME_WIDTH, nh, picture->pixels32(),
              picture->width, picture->height, picture->width, 0);
    // The source is released after scaling has read it; the record then takes over the new block,
    // so fitted must not be freed.
    gfx_pic_free(picture);
    *picture = fitted;
}

void gfx_clear(uint32_t* frame) {
    if (!frame) frame = MIX_FRAME;
    // MIX_FRAME may itself be null, hence the second test.
    if (!frame) return;
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y)
        std::memset(frame + int64_t{y} * FRAME_WIDTH, 0, size_t(FRAME_WIDTH) * 4);
}

// Unlike gfx_clear, this has no fallback for null: the frame must hold FRAME_WIDTH x FRAME_HEIGHT
// pixels.
void gfx_fill(uint32_t* frame, Rgb colour) {
    uint32_t c = rgb_pixel(colour);
    int64_t n = int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
    for (int64_t i = 0; i < n; ++i) frame[i] = c;
}

void gfx_pixel(uint32_t* frame, int32_t x, int32_t y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= FRAME_WIDTH || y >= FRAME_HEIGHT) return;
    frame[int64_t{y} * FRAME_WIDTH + x] = colour;
}

} // namespace tv
