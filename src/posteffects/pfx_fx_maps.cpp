/*
 * Each effect turns the call record into a frame slot, a channel and its settings, works out its
 * strength and leaves the frame as it was when there is nothing to do. LENS/TWIRL and OFFSET look
 * pixels up through index maps, which are kept between calls and rebuilt only when the values
 * behind them change. 3D PLANE and KALEIDO use the frame as a texture, so they swap it into the
 * channel's scratch before drawing, whereas OFFSET and HISTO DIST write into the scratch and swap
 * it in afterwards. 3D SPHERE and VERTICAL 3D hand the slot to their kernels.
 */
#include "posteffects/pfx_fx_maps.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "base/startup_state.h"
#include "control/midi_mapper.h"
#include "gfx/histogram.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "pfx_kernels/pfx_geometry.h"
#include "pfx_kernels/pfx_sphere3d.h"
#include "pfx_kernels/pfx_textured.h"
#include "pfx_kernels/pfx_vertical3d.h"
#include "platform/input_context.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_effect_call.h"
#include "posteffects/pfx_maps.h"
#include "posteffects/pfx_notices.h"
#include "posteffects/pfx_offset_maps.h"

namespace tv {

namespace {

constexpr int32_t LENS_RADIUS = PFX_LENS_SIDE / 2;
constexpr float PLANE_ANGLE = 0.006135923150390625f; // pi / 512
constexpr float PLANE_SCALE = 0.015625f;             // 64 is 1

// The two 440 x 440 windows of the channel's lens: its scratch frames, or on frames too small for the
// window a pair of its own.
bool lens_windows(int32_t channel, uint32_t** a, uint32_t** b) {
    // Only the pixel count matters, not the frame's shape, because the window is packed at its own
    // width of 440 and not at the frame's.
    if (pfx_map_bytes() / 4 >= uint64_t{PFX_LENS_ENTRIES}) {
        *a = CHANNEL_SCRATCH[channel];
        *b = CHANNEL_SCRATCH2[channel];
    } else {
        *a = PFX_LENS_WINDOW[channel][0];
        *b = PFX_LENS_WINDOW[channel][1];
    }
    return *a && *b;
}

// The part of the 440 x 440 window at (left, top) that lies in the frame: frame columns x0..x1-1 and
// rows y0..y1-1.
struct Clip {
    // The right and bottom bounds are exclusive. With left at -20, x0 is 0 and x1 is 420 on a wide
    // enough frame, and copying starts at window column x0 - left = 20.
    int32_t x0, x1, y0, y1, left, top;
    Clip(int32_t left_, int32_t top_)
        : x0(std::max(left_, 0)), x1(std::min(left_ + PFX_LENS_SIDE, FRAME_WIDTH)), y0(std::max(top_, 0)),
          y1(std::min(top_ + PFX_LENS_SIDE, FRAME_HEIGHT)), left(left_), top(top_) {}
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

} // namespace

// Copies the square around the mixer pointer into one window, looks every pixel up through the map
// into the other, and writes the visible part back. The frame is changed in place, so no swap
// follows and pixels outside the square stay as they are.
void pfx_fx_lens_twirl(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    const bool twirl = c.s->twirl_mode != 0;
    int32_t* map = twirl ? PFX_TWIRL_MAP[c.channel] : PFX_LENS_MAP[c.channel];
    uint32_t *window, *result;
    if (!map || !lens_windows(c.channel, &window, &result)) return;
    const int32_t level = twirl ? PFX_TWIRL_LEVEL : PFX_LENS_LEVEL;
    // A reference, so that the store after a rebuild updates the record of the map in use. The
    // level is shared but the record is per channel, so each channel rebuilds its own map when it
    // next renders.
    int32_t& built = twirl ? PFX_TWIRL_LEVEL_BUILT[c.channel] : PFX_LENS_LEVEL_BUILT[c.channel];
    if (level != built) {
        // A twirl level of 128 gives a strength of 1 - 128/128 = 0, and 0 gives 1. The lens level
        // is divided by 255 instead, so 255 gives about 1.
        if (twirl)
            pfx_build_twirl_map(c.channel, PFX_LENS_SIDE, PFX_LENS_SIDE, 1.0f - level * 0.0078125f);
        else
            pfx_build_lens_map(c.channel, PFX_LENS_SIDE, PFX_LENS_SIDE, level * 0.0039215689f);
        built = level;
    }
    const InputPointer* pointer = mixer_pointer();
    const Clip clip(pointer->x - LENS_RADIUS, pointer->y - LENS_RADIUS);
    // The map may point at window pixels that lie outside the frame. Without the clear these would
    // show whatever the buffer held before; now they come out black.
    std::memset(window, 0, size_t{PFX_LENS_ENTRIES} * 4);
    if (clip.empty()) return;
    const int64_t w = FRAME_WIDTH;
    const size_t run = size_t(clip.x1 - clip.x0) * 4;
    for (int32_t y = clip.y0; y < clip.y1; ++y)
        std::memcpy(window + (y - clip.top) * PFX_LENS_SIDE + (clip.x0 - clip.left),
                    *c.slot + y * w + clip.x0, run);
    // The lookup needs a second buffer: done in place, later entries could read pixels already
    // replaced.
    for (int32_t j = 0; j < PFX_LENS_ENTRIES; ++j) result[j] = window[map[j]];
    for (int32_t y = clip.y0; y < clip.y1; ++y)
        std::memcpy(*c.slot + y * w + clip.x0,
                    result + (y - clip.top) * PFX_LENS_SIDE + (clip.x0 - clip.left), run);
}

// Level 0 leaves the frame alone, 255 uses the loaded map directly, and the levels between use a
// weaker map built for this channel.
void pfx_fx_offset(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c) || !CHANNEL_SCRATCH[c.channel]) return;
    PfxSettings& s = *c.s;
    const int32_t level =
        std::clamp(pfx_effective_level(&s, c.channel, &s.offset_level, s.offset_level_gen, 0, 255), 0, 255);
    if (level == 0) return;
    if (s.offset_map < 0 || s.offset_map >= PFX_OFFSET_COUNT) {
        if (pfx_notice_first(NOTICE_OFFSET_IDLE))
            log("WARNING (offset) >> offset map %d of %d loaded, nothing done", s.offset_map,
                PFX_OFFSET_COUNT);
        return;
    }
    const int32_t* map = PFX_OFFSET_FULL[s.offset_map];
    if (level != 255) {
        // Level, map number and antialias setting together identify the built map, so a change in
        // one of them forces a rebuild. At 255 this record is left untouched, and returning to the
        // earlier level can reuse the map.
        if (level != s.offset_built_level || s.offset_map != s.offset_built_map ||
            s.offset_antialias != s.offset_built_antialias) {
            pfx_build_offset_map(s.offset_map, PFX_OFFSET_MAP[c.channel], level, s.offset_antialias);
            s.offset_built_level = level;
            s.offset_built_map = s.offset_map;
            s.offset_built_antialias = s.offset_antialias;
        }
        map = PFX_OFFSET_MAP[c.channel];
    }
    // Covers both sources, the full map and the channel's built one.
    if (!map) return;
    mmx_remap(*c.slot, CHANNEL_SCRATCH[c.channel], map);
    pfx_swap_scratch(c);
}

void pfx_fx_sphere3d(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    const int32_t size = pfx_effective_level(&s, c.channel, &s.sphere3d_size, s.sphere3d_size_gen, 0, 255);
    if (size == 0) return;
    const PfxPolarMaps maps = pfx_polar_maps();
    pfx_sphere3d(c.slot, c.channel, size, s.sphere3d_type, &maps, PFX_SPHERE_BUF[c.channel]);
}

void pfx_fx_plane3d(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c) || !CHANNEL_SCRATCH[c.channel]) return;
    PfxSettings& s = *c.s;
    // After the swap the picture is in the scratch and serves as the texture, while the slot holds
    // an old buffer that must be cleared, since the plane need not cover it all.
    pfx_swap_scratch(c);
    gfx_clear(*c.slot);
    int32_t angles[3] = {s.plane3d_angle_x, s.plane3d_angle_y, s.plane3d_angle_z};
    // At most one axis follows the selector; the other two keep their set angles. A control value
    // of 3 or more leaves all three as set.
    if (s.plane3d_angle_gen && s.plane3d_angle_control < 3) {
        const int k = s.plane3d_angle_control;
        int32_t* field = k == 0 ? &s.plane3d_angle_x : k == 1 ? &s.plane3d_angle_y : &s.plane3d_angle_z;
        angles[k] = pfx_effective_level(&s, c.channel, field, s.plane3d_angle_gen, 0, 511);
        // A touchpad selector takes effect at once here.
        if (s.plane3d_angle_gen == 76 || s.plane3d_angle_gen == 77) angles[k] = *field;
    }
    Picture texture = pfx_frame_picture(CHANNEL_SCRATCH[c.channel]);
    // Angles run from 0 to 511 with 256 as no rotation: 0 gives -256 * pi / 512, a quarter turn
    // back, and 384 gives an eighth of a turn forward. One position step counts as 5.
    pfx_plane3d(*c.slot, c.channel, &texture, float(angles[0] - 256) * PLANE_ANGLE,
                float(angles[1] - 256) * PLANE_ANGLE, float(angles[2] - 256) * PLANE_ANGLE,
                float(s.plane3d_scale) * PLANE_SCALE, 5 * s.plane3d_pos_x, 5 * s.plane3d_pos_y);
}

void pfx_fx_kaleido(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c) || !CHANNEL_SCRATCH[c.channel]) return;
    PfxSettings& s = *c.s;
    // The selector's range starts at 32, not 0, so unlike the neighbouring effects this one has no
    // size that switches it off.
    const int32_t size =
        pfx_effective_level(&s, c.channel, &s.kaleido_size, s.kaleido_size_gen, 32, FRAME_HEIGHT);
    pfx_swap_scratch(c);
    Picture texture = pfx_frame_picture(CHANNEL_SCRATCH[c.channel]);
    if (s.kaleido_type == 0)
        pfx_kaleido_v1(*c.slot, c.channel, &texture, size, s.kaleido_pos_x, s.kaleido_pos_y, s.kaleido_rot);
    else if (s.kaleido_type == 1)
        pfx_kaleido_v2(*c.slot, c.channel, &texture, size, s.kaleido_pos_x, s.kaleido_pos_y, s.kaleido_rot);
}

// Shifts the rows of each colour byte separately, by offsets taken from the frame's own scaled
// histogram. The histogram must be taken before the scaling, and both before the rows are moved.
void pfx_fx_histo_dist(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c) || !CHANNEL_SCRATCH[c.channel]) return;
    PfxSettings& s = *c.s;
    const int32_t level =
        pfx_effective_level(&s, c.channel, &s.histodistort_level, s.histodistort_level_gen, 0, 320);
    if (level <= 0) return;
    int32_t* histogram = PFX_HISTOGRAM[c.channel];
    gfx_histogram(histogram, *c.slot);
    gfx_histogram_scale(histogram, level);
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    const auto* src = reinterpret_cast<const uint8_t*>(*c.slot);
    auto* dst = reinterpret_cast<uint8_t*>(CHANNEL_SCRATCH[c.channel]);
    // The running offset carries from row to row and from one colour byte to the next.
    int32_t d = 0;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t* table = histogram + 256 * i;
        for (int64_t y = 0; y < h; ++y) {
            // Row y is spread over the 256 histogram entries, the first row reading entry 0 and
            // the last entry 255. Averaging with the previous offset smooths the steps: from 0,
            // two entries of 100 give 50 and then 75.
            d = (d + table[255 * y / (h - 1)]) / 2;
            pfx_row_rotate(src + y * w * 4 + i, dst + y * w * 4 + i, d);
        }
    }
    pfx_swap_scratch(c);
}

void pfx_fx_vertical3d(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    const int32_t size =
        pfx_effective_level(&s, c.channel, &s.vertical3d_size, s.vertical3d_size_gen, 0, 255);
    if (size == 0) return;
    // The order of this table defines the type numbers, so a new kernel belongs at the end and the
    // bound of 5 below must grow with it.
    static void (*const KERNELS[])(FrameSlot*, int32_t, int32_t) = {
        pfx_vertical3d_line_luma, pfx_vertical3d_line_rgb, pfx_vertical3d_wire_luma, pfx_vertical3d_wire_rgb,
        pfx_vertical3d_alfa_luma};
    if (s.vertical3d_type < 5) KERNELS[s.vertical3d_type](c.slot, c.channel, size);
}

} // namespace tv
