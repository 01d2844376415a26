// The vertex computations before drawing: sequence playback and interpolation, the twist and pulse
// morphs and the spectrum distortion. They write model positions (x, y, z) of the model vertices only;
// the face normal records stay as loaded.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/fft_track.h"
#include "base/numeric.h"
#include "modules/generative/vq_3d/vq3d_parts.h"

namespace tv {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr int32_t SPECTRUM_VALUES = 1024;

// The vertex array ends with one normal record per face, which must not be moved. A cube with 20
// records and 12 faces has 8 model vertices; a null object counts as 0.
int32_t model_vertices(const Object3D* o) {
    return o ? std::max(0, o->vertex_count - o->face_count) : 0;
}

// A period of 0 gives 0 instead of a division by zero. The result keeps the sign of a.
int64_t mod64(int64_t a, int64_t b) {
    return b == 0 ? 0 : a % b;
}

// With n = 0 the bounds stay inverted at 1e9 and -1e9; the callers' vertex loops then do not run,
// so the values are not used.
void y_range(const Object3D* o, int32_t n, float* lo, float* hi) {
    *lo = 1e9f;
    *hi = -1e9f;
    for (int32_t k = 0; k < n; ++k) {
        *lo = std::min(*lo, o->vertices[k].y);
        *hi = std::max(*hi, o->vertices[k].y);
    }
}

} // namespace

void vq3d_spectrum_read(float* out, int32_t n) {
    std::fill(out, out + n, 0.0f);
    // Without a track (nothing loaded one) the spectrum is silent; asking for the frame would make an
    // empty track from a render thread.
    if (!FFT_FRAMES || FFT_FRAME_INDEX < 0) return;
    const float* frame = sound_fft_frame();
    const int64_t held = int64_t{std::max(FFT_FRAME_COUNT, FFT_MIN_FRAMES)} * FFT_BINS;
    const int64_t from = int64_t{FFT_FRAME_INDEX} * FFT_BINS;
    // The n values may run on from the current frame into the following ones. What lies past the
    // end of the track is not copied and keeps the zeros filled in above.
    const int64_t have = std::clamp<int64_t>(held - from, 0, n);
    std::copy(frame, frame + have, out);
}

// The remainder is taken before the sine, so a long show time loses no precision. With period
// 1000, t = 1250 leaves 250, a quarter wave, and gives 1.
double vq3d_wave(int64_t t, int32_t period) {
    if (period == 0) return 0.0;
    return std::sin(TWO_PI * static_cast<double>(t % period) / period);
}

void vq3d_copy_vertices(const Object3D* src, Object3D* dst) {
    if (!src || !dst || src == dst) return;
    // Models may differ in size, so the smaller count limits the copy and further vertices of dst
    // keep their positions.
    const int32_t n = std::min(model_vertices(src), model_vertices(dst));
    for (int32_t k = 0; k < n; ++k) {
        dst->vertices[k].x = src->vertices[k].x;
        dst->vertices[k].y = src->vertices[k].y;
        dst->vertices[k].z = src->vertices[k].z;
    }
}

// Returns false only when the number names no loaded sequence. True means the sequence is in
// charge, even if a model was absent and the working copy stayed as it was.
bool vq3d_sequence_play(int32_t sequence, int32_t channel, int32_t model, int32_t now) {
    if (sequence < 0 || sequence > VQ3D_SEQUENCE_LAST) return false;
    Vq3dSequence& seq = VQ3D_SEQUENCES[sequence];
    int32_t unset = -1;
    // Only the first caller replaces -1 with its time. Channels that render at once then read the
    // same start and stay in step.
    seq.start.compare_exchange_strong(unset, now);
    const int64_t start = seq.start.load();
    Object3D* dst = vq3d_object(VQ3D_WORKING, channel, model);
    if (!dst) return true;
    int64_t total = 0;
    // The last entry's duration is left out because no model follows it to blend toward.
    for (int32_t i = 0; i + 1 < seq.count; ++i) total += seq.duration[i];
    if (total <= 0) {
        // A single entry (or no length at all) shows the model as it is.
        vq3d_copy_vertices(vq3d_object(VQ3D_SOURCE1, channel, model), dst);
        return true;
    }
    int64_t t = std::max<int64_t>(0, now - start);
    // A loop jumps from the end back to the first model. A single run is held at total - 1, one
    // millisecond before the last model is fully reached.
    t = seq.loop ? t % total : std::min(t, total - 1);
    int32_t i = 0;
    // With three entries of which the first two last 1000 and 2000 ms, t = 1500 moves on to i = 1
    // with 500 left, a quarter of the way from model[1] to model[2]. The bound i + 2 keeps i + 1 a
    // valid entry.
    for (; i + 2 < seq.count && t >= seq.duration[i]; ++i) t -= seq.duration[i];
    const Object3D* a = vq3d_object(VQ3D_SOURCE1, channel, seq.model[i]);
    const Object3D* b = vq3d_object(VQ3D_SOURCE1, channel, seq.model[i + 1]);
    if (!a || !b) return true;
    const int32_t n = std::min({model_vertices(a), model_vertices(b), model_vertices(dst)});
    const int32_t d = seq.duration[i];
    const float tf = d == 0 ? 0.0f : static_cast<float>(std::min<int64_t>(t, d));
    for (int32_t k = 0; k < n; ++k) {
        const Vertex3D &va = a->vertices[k], &vb = b->vertices[k];
        Vertex3D& out = dst->vertices[k];
        out.x = d == 0 ? va.x : va.x + (tf * (vb.x - va.x)) / d;
        out.y = d == 0 ? va.y : va.y + (tf * (vb.y - va.y)) / d;
        out.z = d == 0 ? va.z : va.z + (tf * (vb.z - va.z)) / d;
    }
    return true;
}

void vq3d_pulse(const Object3D* src, Object3D* dst, int32_t period, int32_t start, int32_t now) {
    if (!src || !dst) return;
    int64_t r = mod64(int64_t{now} - start, period);
    const int64_t h = period / 2;
    // The second half counts down from 0 to -h. With period 2000, r = 500 gives a factor of 1.25,
    // and r = 1500 becomes -500 and gives 0.75. The factor drops from 1.5 to about 1.0 at the
    // half.
    if (r > h) r = h - r;
    // Grows from 1.0 to 1.5 over the first half period, then shrinks from 1.0 toward 0.5.
    const float f =
        h == 0 ? 1.0f : static_cast<float>(1.0 + 0.5 * static_cast<double>(r) / static_cast<double>(h));
    const int32_t n = std::min(model_vertices(src), model_vertices(dst));
    for (int32_t k = 0; k < n; ++k) {
        const Vertex3D& s = src->vertices[k];
        dst->vertices[k].x = s.x * f;
        dst->vertices[k].y = s.y * f;
        dst->vertices[k].z = s.z * f;
    }
}

void vq3d_twist(const Object3D* src, Object3D* dst, int32_t level, int32_t period, int32_t start,
                int32_t now) {
    if (!src || !dst) return;
    const int32_t n = std::min(model_vertices(src), model_vertices(dst));
    float ymin, ymax;
    y_range(src, n, &ymin, &ymax);
    const double h = static_cast<double>(ymax) - ymin;
    int64_t o = mod64(int64_t{now} - start, period);
    int32_t sign = 1;
    // The second half period repeats the first with the swing reversed.
    if (o > period / 2) {
        o -= period / 2;
        sign = -1;
    }
    const double w = level * 0.001 * TWO_PI;
    // A triangle wave that rises to a quarter period and falls back to 0: with period 2000, o =
    // 250 and o = 750 both give 250. It is in milliseconds, so a longer period also twists
    // further.
    const int64_t a = o > period / 4 ? period / 2 - o : o;
    for (int32_t k = 0; k < n; ++k) {
        const Vertex3D& s = src->vertices[k];
        // A flat mesh turns as a whole.
        const double along = h != 0.0 ? (s.y - ymin) / h : 0.0;
        // The lowest vertex keeps the fixed angle -w/2 and the swing grows with height. At level
        // 1000 and period 2000 the top reaches -pi + 2 pi * 0.5 = 0 at the first peak.
        const double angle = -w / 2 + sign * w * along * 0.001 * static_cast<double>(a);
        const double c = std::cos(angle), sn = std::sin(angle);
        // Both values are read before either is written, so src and dst may be the same object.
        // The turn is about the y axis, so dst's y is left alone.
        const float x = s.x, z = s.z;
        dst->vertices[k].x = static_cast<float>(x * c + z * sn);
        dst->vertices[k].z = static_cast<float>(z * c - x * sn);
    }
}

void vq3d_spectrum(const Object3D* src, Object3D* dst, const Vq3dDeform& d, int32_t now) {
    if (!src || !dst) return;
    float spectrum[SPECTRUM_VALUES];
    vq3d_spectrum_read(spectrum, SPECTRUM_VALUES);
    const auto [lo, hi] = std::minmax_element(spectrum, spectrum + SPECTRUM_VALUES);
    const float fmin = *lo, range = *hi - *lo;
    const int32_t n = std::min(model_vertices(src), model_vertices(dst));
    float ymin, ymax;
    y_range(src, n, &ymin, &ymax);
    const double h = static_cast<double>(ymax) - ymin;
    // The scroll advances one spectrum value every 2 ms; the second remainder keeps it
    // non-negative for a negative time.
    const int64_t shift = ((int64_t{now} / 2) % 4000 + 4000) % 4000;
    const double level = d.distort_level;
    for (int32_t k = 0; k < n; ++k) {
        const Vertex3D& s = src->vertices[k];
        // Height picks the spectrum value, from 23 at the bottom to 1023 at the top, with 523
        // halfway. A mesh without height uses 23 throughout.
        int32_t e = h != 0.0 ? util_float_to_int(std::round((s.y - ymin) * 1000.0 / h + 23.0)) : 23;
        // Folds the upper half back, so 1023 becomes 1 and both ends of the mesh follow the low
        // values.
        if ((d.distort_style == 1 || d.distort_style == 3) && e > 512) e = 1024 - e;
        if (d.distort_style == 2 || d.distort_style == 3) e = static_cast<int32_t>((shift + e) % 1024);
        e = std::clamp(e, 0, SPECTRUM_VALUES - 1);
        // A silent (flat) spectrum moves nothing.
        const double a = range != 0.0f ? (spectrum[e] - fmin) / range : 0.0;
        const float in[3] = {s.x, s.y, s.z};
        float out[3] = {s.x, s.y, s.z};
        for (int axis = 0; axis < 3; ++axis) {
            // The bits run 4, 2, 1 for x, y, z; an axis whose bit is clear keeps its source
            // coordinate.
            const uint8_t bit = static_cast<uint8_t>(4 >> axis);
            if (!(d.distort_component & bit)) continue;
            const double g = (d.distort_dir & bit) ? 1.0 : -1.0, v = in[axis];
            // Types 0 and 1 add to the coordinate, while 2 and 3 replace it and so give 0 where a
            // is 0. Types 0 and 2 scale with the coordinate, 1 and 3 with the level squared. For v
            // = 2, level 128, a = 0.5 and direction +1, type 0 gives 2 + 2 * 128 * 0.5 = 130.
            switch (d.distort_type) {
            case 0: out[axis] = static_cast<float>(v + g * v * level * a); break;
            case 1: out[axis] = static_cast<float>(v + g * level * level * a); break;
            case 2: out[axis] = static_cast<float>(g * v * level * a); break;
            case 3: out[axis] = static_cast<float>(g * level * level * a); break;
            default: break;
            }
        }
        dst->vertices[k].x = out[0];
        dst->vertices[k].y = out[1];
        dst->vertices[k].z = out[2];
    }
}

} // namespace tv
