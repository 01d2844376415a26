// One frame of the logo show. It works through three frame slots, exchanging them as it goes: the
// mixer's working frame MIX_FRAME (where the wireframe and edge passes of the 3D engine draw) and the
// channel's two spare frames. In the comments M, S and T name the frames behind MIX_FRAME,
// CHANNEL_SCRATCH[k] and CHANNEL_SCRATCH2[k]; at entry they are P, Q and U.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/frames.h"
#include "base/mem.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/bitmap_font.h"
#include "gfx/blit.h"
#include "gfx/line2d.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "gfx/pipeline3d.h"
#include "gfx/tri_textured.h"
#include "gfx/triangle.h"
#include "mixer/trans_key.h"
#include "modules/presentation/morvax/morvax.h"
#include "pfx_kernels/pfx_blur_radius.h"
#include "posteffects/pfx_row_channel_shift.h"

namespace tv {

namespace {

constexpr int32_t STRIP_WIDTH = 256;
constexpr int32_t STRIP_WINDOW = 128;

// What the face callbacks of this frame read: the texture window and the phases.
struct Pass {
    Picture window;
    float pulse;
    uint8_t beat;
};
Pass PASS;

// The strip can serve as the texture window only when it is 256 pixels wide and holds the 255 rows
// the window may reach.
bool strip_usable() {
    const Picture& s = MORVAX.strip;
    return s.kind == PIC_32 && s.pixels && s.width == STRIP_WIDTH && s.height >= STRIP_WINDOW + 127;
}

void face_textured(void* user, int32_t slot, Face3D* face) {
    face->texture = &PASS.window;
    gfx_tri_textured(static_cast<uint32_t*>(user), slot, face);
}

void face_pulse_wire(void*, int32_t, Face3D* face) {
    static const Rgb RED{200, 0, 0};
    sys3d_tri_wire(sys3d_face_latch(face, 0.5f + 0.5f * std::sin(PASS.pulse)), &RED);
}

void face_jitter(void* user, int32_t, Face3D* face) {
    const int32_t r1 = rand_next(), r2 = rand_next(), r3 = rand_next();
    const Rgb colour{uint8_t(r1 % 32), uint8_t(r2 % 128), uint8_t(r3 % 192)};
    const double w = 1.2 + std::sin(PASS.pulse) / 6;
    // Moved in place: a vertex shared by several faces is pushed out once for each of them.
    for (Vertex3D* v : {face->p0, face->p1, face->p2}) {
        v->sx = util_float_to_int(320 + (v->sx - 320.0) * w);
        v->sy = util_float_to_int(240 + (v->sy - 240.0) * w);
    }
    const int32_t step = 2 + (PASS.beat < 16 ? PASS.beat : 31 - PASS.beat);
    auto* frame = static_cast<uint32_t*>(user);
    gfx_line_dotted(frame, face->p0->sx, face->p0->sy, face->p1->sx, face->p1->sy, step, &colour);
    gfx_line_dotted(frame, face->p0->sx, face->p0->sy, face->p2->sx, face->p2->sy, step, &colour);
    gfx_line_dotted(frame, face->p1->sx, face->p1->sy, face->p2->sx, face->p2->sy, step, &colour);
}

size_t frame_size() {
    return static_cast<size_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT * 4);
}

// Row displacement: row y of dst is row y of src shifted by an amount that follows the brightness of
// the sampled column of probe down the picture.
void rows_displace(const uint32_t* probe, const uint32_t* src, uint32_t* dst, float wobble) {
    const int32_t d = util_float_to_int(std::sin(wobble) * 256);
    const int32_t level = 256 - std::abs(d);
    const int32_t column = std::min(320, FRAME_WIDTH - 1);
    int32_t r = 0;
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y) {
        const int32_t p = static_cast<int32_t>(probe[int64_t{y} * FRAME_WIDTH + column]);
        const int32_t lum = ((p >> 16) + ((p >> 8) & 255) + (p & 255)) >> 4;
        r = (r + 24 - lum) / 2;
        const int32_t n = (r * level) >> 8;
        const auto* s = reinterpret_cast<const uint8_t*>(src + int64_t{y} * FRAME_WIDTH);
        auto* o = reinterpret_cast<uint8_t*>(dst + int64_t{y} * FRAME_WIDTH);
        for (int b = 0; b < 3; ++b) pfx_row_channel_shift(s + b, o + b, n);
    }
}

} // namespace

namespace {

// The four bytes of a pixel in four 16-bit lanes (bytes 0, 2, 1, 3), so that eight pixels add up
// without carries between the bytes.
inline uint64_t lanes(uint32_t p) {
    const uint64_t x = p;
    return (x | x << 24) & 0x00FF00FF00FF00FFull;
}
inline uint32_t packed(uint64_t l) {
    l &= 0x00FF00FF00FF00FFull;
    return static_cast<uint32_t>(l | l >> 24);
}

} // namespace

void morvax_smoke(uint32_t* buffer) {
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    if (w < 3 || h < 2) return;
    // Rows y + 1 and y + 2 in lane form; each row is taken before the pass writes it, since rows are
    // done from the top and every row is made from the two below it.
    std::vector<uint64_t> near_row(static_cast<size_t>(w)), far_row(static_cast<size_t>(w));
    auto take = [&](std::vector<uint64_t>& out, int32_t y) {
        if (y >= h) { // the row below the buffer counts as black
            std::fill(out.begin(), out.end(), 0);
            return;
        }
        const uint32_t* row = buffer + int64_t{y} * w;
        for (int32_t x = 0; x < w; ++x) out[static_cast<size_t>(x)] = lanes(row[x]);
    };
    take(near_row, 1);
    take(far_row, 2);
    for (int32_t y = 0; y <= h - 2; ++y) {
        uint32_t* out = buffer + int64_t{y} * w;
        const uint64_t* a = near_row.data();
        const uint64_t* b = far_row.data();
        for (int32_t x = 1; x <= w - 2; ++x) {
            const uint64_t sum = a[x - 1] + a[x + 1] + 2 * (b[x - 1] + b[x] + b[x + 1]);
            out[x] = packed(sum >> 3);
        }
        near_row.swap(far_row);
        take(far_row, y + 3);
    }
    std::fill(buffer, buffer + w, 0u);
    std::fill(buffer + int64_t{h - 1} * w, buffer + int64_t{h} * w, 0u);
    for (int32_t y = 0; y < h; ++y) buffer[int64_t{y} * w] = buffer[int64_t{y} * w + w - 1] = 0;
}

void morvax_render(MorvaxState* st, int32_t k, FrameSlot* slot) {
    if (k < 0 || k >= CHANNEL_COUNT || !MIX_FRAME || !CHANNEL_SCRATCH[k] || !CHANNEL_SCRATCH2[k] || !*slot)
        return;
    const size_t bytes = frame_size();
    Object3D* model =
        MORVAX.scene.object_count > 0 && MORVAX.scene.objects ? &MORVAX.scene.objects[0] : nullptr;
    PASS.pulse = st->pulse;
    PASS.beat = st->beat;

    // 1-2: a clear picture; the model placed and projected for the channel's camera.
    gfx_clear(MIX_FRAME);
    if (model) {
        float* m = model->matrix;
        sys3d_mat_identity(m);
        sys3d_mat_rotate_z(m, st->angle_z);
        sys3d_mat_scale_w(m, 0.1f);
        sys3d_mat_translate(m, 0, 0, 100);
        sys3d_mat_rotate_x(m, st->angle_x);
        sys3d_camera_set_near(k, 100);
        sys3d_camera_set_far(k, 1000);
        sys3d_object_cull(k, model, st->camera);
        sys3d_object_transform(model, st->camera);
        sys3d_object_project(model);
        // 3: the textured faces, the strip scrolled into its window.
        if (strip_usable()) {
            PASS.window = MORVAX.strip;
            PASS.window.height = STRIP_WINDOW;
            PASS.window.pixels = MORVAX.strip.pixels + int64_t{st->scroll_row} * STRIP_WIDTH * 4;
            sys3d_set_draw_callback(k, face_textured);
            sys3d_object_draw(*slot, k, model, 0, 0);
        }
        // 4: the pulsing wireframe.
        sys3d_set_draw_callback(k, face_pulse_wire);
        sys3d_object_draw(MIX_FRAME, k, model, 0, 0);
    }
    // 5: the streak: the middle row, fading in from the top and out toward the bottom.
    const int32_t h = FRAME_HEIGHT / 2;
    const uint32_t* middle = MIX_FRAME + int64_t{h - 1} * FRAME_WIDTH;
    mmx_fill_rows(CHANNEL_SCRATCH[k], middle, h, 1);
    mmx_fill_rows(CHANNEL_SCRATCH[k] + int64_t{h} * FRAME_WIDTH, middle, h, 2);
    // 6: M = U, S = P, T = Q.
    mem_swap(&MIX_FRAME, &CHANNEL_SCRATCH[k]);
    mem_swap(&MIX_FRAME, &CHANNEL_SCRATCH2[k]);
    gfx_clear(MIX_FRAME);
    // 7: the jittering dotted edges into U.
    if (model) {
        sys3d_set_draw_callback(k, face_jitter);
        sys3d_object_draw(MIX_FRAME, k, model, 0, 0);
    }
    // 8: the smoke trail rises from the edges.
    if (MORVAX.trail) {
        mmx_addsat_fade(MORVAX.trail, MIX_FRAME, 130, -1);
        morvax_smoke(MORVAX.trail);
        std::memcpy(MIX_FRAME, MORVAX.trail, bytes);
    }
    // 9: the streak, added twice.
    mmx_addsat_fade(MIX_FRAME, CHANNEL_SCRATCH2[k], 128, -1);
    mmx_addsat_fade(MIX_FRAME, CHANNEL_SCRATCH2[k], 128, -1);
    // 10: M = P, S = Q, T = U.
    mem_swap(&MIX_FRAME, &CHANNEL_SCRATCH2[k]);
    mem_swap(&CHANNEL_SCRATCH[k], &MIX_FRAME);
    // 11: the model picture blurred, the brighter the wider: M = Pb (in Q), S = P.
    const int32_t amount = util_float_to_int((0.5 + 0.5 * std::sin(st->wobble)) * 64) + 32;
    pfx_luma_blur(&MIX_FRAME, k, 0, amount);
    // 12: M = U, T = Pb; both pictures added into U.
    mem_swap(&MIX_FRAME, &CHANNEL_SCRATCH2[k]);
    mmx_addsat_fade(MIX_FRAME, CHANNEL_SCRATCH2[k], 128, -1);
    mmx_addsat_fade(MIX_FRAME, CHANNEL_SCRATCH[k], 128, -1);
    // 13: T = P with its rows displaced (P2).
    rows_displace(MIX_FRAME, CHANNEL_SCRATCH[k], CHANNEL_SCRATCH2[k], st->wobble);
    // 14: M = P2: the credit lines.
    mem_swap(&MIX_FRAME, &CHANNEL_SCRATCH2[k]);
    for (int32_t i = 0; MORVAX_TEXT[i]; ++i) {
        const char* line = MORVAX_TEXT[i];
        if (line[0] != '_' && line[0] != '!') continue;
        const Rgb colour = line[0] == '_' ? Rgb{255, 255, 255} : Rgb{255, 0, 0};
        gfx_text_strip(*slot, &MORVAX.font, 10, 10 + 15 * i, line + 1, colour);
    }
    // 15: M = U, T = P2: P2 keyed over U with black edges.
    mem_swap(&MIX_FRAME, &CHANNEL_SCRATCH2[k]);
    trans_lumakey_border(MIX_FRAME, CHANNEL_SCRATCH2[k], 250, 0);
    trans_lumakey_copy(MIX_FRAME, CHANNEL_SCRATCH2[k], 250);
    // 16: the logo.
    gfx_blit_add(*slot, 58, 7, -1, -1, &MORVAX.logo, 0, 0);
}

} // namespace tv
