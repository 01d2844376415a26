// The render of a row (command 4) and the spectrum bands after its posteffects (command 12). Both run
// on the thread rendering the channel; the channel selects the model copies, the camera, span, texture
// and callback slots of the 3D engine, the draw context and the sprite list.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/frames.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/line2d.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "gfx/pipeline3d.h"
#include "gfx/triangle.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_state.h"
#include "modules/fft_band.h"
#include "modules/generative/vq_3d/vq3d_parts.h"

namespace tv {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// A channel's frame wrapped as a texture, one per render channel and object, so that faces keep a
// valid picture from frame to frame.
Picture CHANNEL_TEXTURE[VQ3D_CHANNELS][2];

// Per channel: object 2's visible vertices by vertex index, for the merge.
std::vector<int32_t> MERGE_FIRST[VQ3D_CHANNELS], MERGE_NEXT[VQ3D_CHANNELS];

size_t frame_size() {
    return static_cast<size_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT * 4);
}

const uint8_t* colour_of(const Vq3dState* st, int32_t k) {
    return &st->colours[3 * (k - 1)];
}

// The animation fields of an object as the master morph shows them at the time.
Vq3dAnim morphed(const Vq3dState* st, int32_t channel, int32_t o, int32_t now) {
    const Vq3dAnim& cur = st->obj[o].anim;
    const int64_t start = st->master_morph_start, d = st->master_morph_time;
    if (start == -1 || !(now < start + d) || d <= 0) return cur;
    const Vq3dAnim& was = VQ3D_MORPH_STORE[channel][o];
    const int64_t t = now - start;
    auto glide = [t, d](int32_t from, int32_t to) {
        return static_cast<int32_t>(from + (int64_t{to} - from) * t / d);
    };
    Vq3dAnim m = cur;
    m.scale = glide(was.scale, cur.scale);
    m.hor_s = glide(was.hor_s, cur.hor_s);
    m.hor_e = glide(was.hor_e, cur.hor_e);
    for (int i = 0; i < 3; ++i) {
        m.pos[i].pos = glide(was.pos[i].pos, cur.pos[i].pos);
        m.rot[i].angle = glide(was.rot[i].angle, cur.rot[i].angle);
    }
    return m;
}

void morph(const Vq3dDeform& d, const Object3D* src, Object3D* dst, int32_t now) {
    if (d.obj_morph_type == 0)
        vq3d_twist(src, dst, d.obj_morph_level, d.obj_morph_speed, d.obj_morph_time, now);
    else if (d.obj_morph_type == 1)
        vq3d_pulse(src, dst, d.obj_morph_speed, d.obj_morph_time, now);
}

// Step 3: the object to draw, after the sequence and the deformers; null when the model has none.
Object3D* object_prepare(const Vq3dState* st, int32_t o, int32_t channel, int32_t now) {
    const Vq3dObject& ob = st->obj[o];
    const Vq3dDeform& d = st->deform[o];
    Object3D* src = vq3d_object(o == 0 ? VQ3D_SOURCE1 : VQ3D_SOURCE2, channel, ob.model);
    Object3D* work = vq3d_object(VQ3D_WORKING, channel, ob.model);
    if (!src || !work) return nullptr;
    const int32_t seq = VQ3D_MODEL_SEQ[ob.model];
    if (seq >= 0 && vq3d_sequence_play(seq, channel, ob.model, now)) {
        if (d.obj_morph) morph(d, work, work, now);
        if (d.fft_distort) vq3d_spectrum(work, work, d, now);
        return work;
    }
    if (!d.fft_distort && !d.obj_morph) return src;
    if (d.fft_distort) vq3d_spectrum(src, work, d, now);
    if (d.obj_morph) morph(d, d.fft_distort ? work : src, work, now);
    return work;
}

Picture* frame_texture(int32_t channel, int32_t o, uint32_t* pixels) {
    Picture& p = CHANNEL_TEXTURE[channel][o];
    p = Picture{PIC_32, FRAME_WIDTH, FRAME_HEIGHT, reinterpret_cast<uint8_t*>(pixels), nullptr, nullptr, 0};
    return &p;
}

// Step 4: the object's texture, a picture of the table or a channel's frame.
void object_texture(const Vq3dState* st, int32_t o, int32_t channel, uint32_t* target, Object3D* drawn) {
    const int32_t txt = st->obj[o].model_txt;
    if (txt >= 0) {
        sys3d_object_set_texture(drawn, txt < VQ3D_PICTURE_COUNT ? VQ3D_PICTURES[txt] : nullptr);
        return;
    }
    if (txt < -4) {
        sys3d_object_set_texture(drawn, nullptr); // no picture or channel answers to it
        return;
    }
    const int32_t k = -1 - txt;
    if (k == channel) {
        if (!CHANNEL_SCRATCH[channel]) return;
        std::memcpy(CHANNEL_SCRATCH[channel], target, frame_size());
        sys3d_object_set_texture(drawn, frame_texture(channel, o, CHANNEL_SCRATCH[channel]));
        return;
    }
    // Object 1 asks for the other channel to be rendered; object 2 takes what is there.
    if (o == 0) CHANNEL_REQUEST[channel * 4 + k] = 1;
    if (CHANNEL_BACK_FRAME[k])
        sys3d_object_set_texture(drawn, frame_texture(channel, o, CHANNEL_BACK_FRAME[k]));
}

// Step 5: the object's matrix from its animation, the master and the time; the camera's distances;
// then cull, transform and project.
void object_place(const Vq3dState* st, int32_t o, int32_t channel, int32_t now, Object3D* drawn) {
    const Vq3dAnim& a = st->obj[o].anim;
    const Vq3dAnim m = morphed(st, channel, o, now);
    const int32_t on = st->master_obj_on[o];
    double pos[3], angle[3];
    for (int i = 0; i < 3; ++i) {
        int64_t drift = 0;
        if (o == 0 && st->pos_add[i] != 0) drift = (int64_t{now} - st->pos_add_time[i]) / st->pos_add[i];
        pos[i] = double(st->master_pos[i]) * on + double(drift) + m.pos[i].pos * 0.1 +
                 a.pos[i].amp * vq3d_wave(now, a.pos[i].period);
        const double spin =
            a.rot[i].spin != 0 ? double(int64_t{now} % a.rot[i].spin) * TWO_PI / a.rot[i].spin : 0.0;
        angle[i] = double(st->master_rot[i]) * on * TWO_PI / 8192 +
                   (m.rot[i].angle * TWO_PI + a.rot[i].amp * vq3d_wave(now, a.rot[i].period)) / 1024 + spin;
    }
    double scale = (double(m.scale) + double(on) * st->master_scale) / 2048;
    if (a.scale_time != 0) scale += vq3d_wave(now, a.scale_time) * a.scale_amp / 2048;

    int32_t near = m.hor_s;
    if (on && near < st->master_hor_s) near = st->master_hor_s;
    sys3d_camera_set_near(channel, near);
    sys3d_camera_set_far(channel, m.hor_e);

    float* mat = drawn->matrix;
    sys3d_mat_identity(mat);
    sys3d_mat_translate(mat, float(pos[0]), float(pos[1]), float(pos[2]));
    sys3d_mat_scale_w(mat, float(scale));
    sys3d_mat_rotate_x(mat, float(angle[0]));
    sys3d_mat_rotate_y(mat, float(angle[1]));
    sys3d_mat_rotate_z(mat, float(angle[2]));
    float camera[16];
    sys3d_mat_identity(camera);
    sys3d_object_cull(channel, drawn, camera);
    sys3d_object_transform(drawn, camera);
    sys3d_object_project(drawn);
}

// Step 6: the object's passes: textured, flat, wire, dots.
void object_passes(Vq3dState* st, int32_t o, int32_t channel, int32_t now, uint32_t* target,
                   Object3D* drawn) {
    const Vq3dObject& ob = st->obj[o];
    int32_t mode = 0, share = 0;
    if (st->show_effect[o]) {
        const int64_t start = st->show_effect_start[o], time = st->show_effect_time[o];
        if (now < start + time) {
            // The share of the faces drawn grows from none to all over the time.
            mode = 1;
            share = time > 0
                        ? static_cast<int32_t>(std::clamp<int64_t>((now - start) * 10000 / time, 0, 10000))
                        : 0;
        } else {
            st->show_effect[o] = 0;
        }
    }
    Vq3dDrawContext& ctx = VQ3D_DRAW_CONTEXT[channel];
    ctx.alpha = ob.model_alfa;
    ctx.effect = st->render_effect[o];
    ctx.effect_level = st->render_effect_level[o];
    ctx.time = now;
    ctx.colour4 = colour_of(st, 4);
    const bool textured = ob.model_tmap && VQ3D_PICTURE_COUNT != 0;
    auto pass = [&](FaceCallback3D callback, int32_t pass_mode) {
        sys3d_set_draw_callback(channel, callback);
        sys3d_object_draw(target, channel, drawn, pass_mode, share);
    };
    if (textured) pass(vq3d_face_textured, mode);
    if (ob.model_flat) {
        ctx.flat_level = ob.model_flat_level;
        ctx.colour = colour_of(st, o == 0 ? 4 : 5);
        pass(textured ? vq3d_face_flat_add : vq3d_face_flat, mode);
    }
    if (ob.model_on) {
        ctx.colour = colour_of(st, o == 0 ? 1 : 2);
        ctx.line_mode = ob.model_line;
        pass(vq3d_face_wire, mode);
        vq3d_sprites_clear(channel);
    }
    if (ob.model_dots) {
        ctx.alpha = ob.model_dots_alfa;
        ctx.dot = VQ3D_DOT_STYLE[o];
        pass(vq3d_face_dots, 0);
        vq3d_sprites_draw(target, channel);
    }
}

// Steps 3 to 6 for one object; the drawn object, or null.
Object3D* object_render(Vq3dState* st, int32_t o, int32_t channel, int32_t now, uint32_t* target) {
    Object3D* drawn = object_prepare(st, o, channel, now);
    if (!drawn) return nullptr;
    if (st->obj[o].model_tmap && VQ3D_PICTURE_COUNT != 0) object_texture(st, o, channel, target, drawn);
    object_place(st, o, channel, now, drawn);
    object_passes(st, o, channel, now, target, drawn);
    return drawn;
}

// Step 8: lines and dots between the vertices of the two objects that are the same vertex of their
// files. Object 2's visible vertices are indexed by vertex number, so each pair is found directly, in
// the order a walk over both lists would meet them.
void merge(const Vq3dState* st, int32_t channel, int32_t now, uint32_t* target, const Object3D* a,
           const Object3D* b) {
    const int32_t skip = std::max(0, st->merge_skip);
    const int32_t step_i = 1 + (st->merge_dir ? 0 : skip), step_j = 1 + (st->merge_dir ? skip : 0);
    const int32_t n_b = b->visible_vertex_count, span = std::max(0, b->vertex_count);
    std::vector<int32_t>& first = MERGE_FIRST[channel];
    std::vector<int32_t>& next = MERGE_NEXT[channel];
    first.assign(static_cast<size_t>(span), -1);
    next.assign(static_cast<size_t>(std::max(0, n_b)), -1);
    for (int32_t j = n_b > 0 ? (n_b - 1) / step_j * step_j : -1; j >= 0; j -= step_j) {
        const int32_t index = b->visible_vertices[j]->index;
        if (index < 0 || index >= span) continue;
        next[j] = first[index];
        first[index] = j;
    }
    const Rgb line = {st->colours[6], st->colours[7], st->colours[8]};
    const uint8_t line_alpha = static_cast<uint8_t>(std::clamp(st->merge_alfa, 0, 255));
    const Vq3dDotStyle& dot = VQ3D_DOT_STYLE[2];
    for (int32_t i = 0; i < a->visible_vertex_count; i += step_i) {
        const Vertex3D* vi = a->visible_vertices[i];
        if (vi->index < 0 || vi->index >= span) continue;
        for (int32_t j = first[vi->index]; j >= 0; j = next[j]) {
            const Vertex3D* vj = b->visible_vertices[j];
            if (st->merge_on) {
                if (st->merge_line == -1)
                    gfx_line_aa(target, vi->sx, vi->sy, vj->sx, vj->sy, &line, line_alpha, 0);
                else
                    gfx_line_aa_dotted(target, vi->sx, vi->sy, vj->sx, vj->sy, st->merge_line, &line,
                                       line_alpha, 0);
            }
            if (st->merge_dots) {
                const int32_t c = vq3d_dot_colour(dot, i, now), z = vq3d_dot_size(dot, j, vi->tz, now);
                vq3d_dot_draw(target, vi->sx, vi->sy, c, z, st->merge_dots_alfa);
                vq3d_dot_draw(target, vj->sx, vj->sy, c, z, st->merge_dots_alfa);
            }
        }
    }
}

} // namespace

void vq3d_render(Vq3dState* st, int32_t channel, FrameSlot* slot) {
    uint32_t* target = *slot;
    if (!target) return;
    const int32_t now = SHOW_TIME_MS;
    if (st->keep_bg && CHANNEL_SCRATCH[channel]) std::memcpy(target, CHANNEL_SCRATCH[channel], frame_size());
    if (st->clear_bg) gfx_clear(target);
    if (st->master_on) {
        const Object3D* first = object_render(st, 0, channel, now, target);
        const Vq3dObject& two = st->obj[1];
        if (st->merge_on || st->merge_dots || two.model_tmap || two.model_flat || two.model_on ||
            two.model_dots) {
            const Object3D* second = object_render(st, 1, channel, now, target);
            if ((st->merge_on || st->merge_dots) && first && second)
                merge(st, channel, now, target, first, second);
        }
    }
    if (st->levels < 255) {
        const uint32_t l = static_cast<uint32_t>(std::clamp(st->levels, 0, 255));
        mmx_tint(target, l << 16 | l << 8 | l);
    }
    if (st->keep_bg && CHANNEL_SCRATCH[channel]) std::memcpy(CHANNEL_SCRATCH[channel], target, frame_size());
}

void vq3d_bands(int32_t channel, uint32_t* frame) {
    const int32_t top = FFT_BAND_TOP.load(std::memory_order_relaxed);
    const int32_t bottom = FFT_BAND_BOTTOM.load(std::memory_order_relaxed);
    if (top < 0 || bottom >= FRAME_HEIGHT) return;
    const bool inward = FFT_BAND_INWARD.load(std::memory_order_relaxed) != 0;
    const int32_t upper = inward ? FRAME_HEIGHT / 2 - 1 : 0,
                  lower = inward ? FRAME_HEIGHT / 2 : FRAME_HEIGHT - 1;
    float f[256];
    vq3d_spectrum_read(f, 256);
    const Rgb black{0, 0, 0};
    Vertex3D v[3] = {};
    Face3D face{};
    face.p0 = &v[0];
    face.p1 = &v[1];
    face.p2 = &v[2];
    auto tri = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        v[0].sx = x0, v[0].sy = y0, v[1].sx = x1, v[1].sy = y1, v[2].sx = x2, v[2].sy = y2;
        gfx_tri_fill(frame, channel, &face, &black);
    };
    for (int32_t i = 0; i < 255; ++i) {
        const int32_t x0 = int32_t(int64_t{FRAME_WIDTH} * i / 255),
                      x1 = int32_t(int64_t{FRAME_WIDTH} * (i + 1) / 255);
        // A mirrored spectrum: the low bins in the middle, bin 254 at both edges.
        const int32_t b = i <= 126 ? 254 - i : i;
        int32_t y0 = util_float_to_int(bottom + 30000.0 * f[b]),
                y1 = util_float_to_int(bottom + 30000.0 * f[b + 1]);
        tri(x0, y0, x1, y1, x0, lower);
        tri(x1, lower, x1, y1, x0, lower);
        y0 = util_float_to_int(top - 30000.0 * f[b]), y1 = util_float_to_int(top - 30000.0 * f[b + 1]);
        tri(x0, y0, x1, y1, x0, upper);
        tri(x1, upper, x1, y1, x0, upper);
    }
}

} // namespace tv
