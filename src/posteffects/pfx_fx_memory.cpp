#include "posteffects/pfx_fx_memory.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "base/engine_settings.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "gfx/packed_ops.h"
#include "gfx/scale.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_state.h"
#include "mixer/trans_key.h"
#include "pfx_kernels/pfx_difference.h"
#include "pfx_kernels/pfx_pixels.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_effect_call.h"
#include "posteffects/pfx_maps.h"
#include "posteffects/pfx_notices.h"

namespace tv {

namespace {

enum BlendMode : int32_t {
    BLEND_CROSS,
    BLEND_LUMAKEY,
    BLEND_LUMASHADE,
    BLEND_COLORIZE,
    BLEND_ADD,
    BLEND_ADDSATUR,
    BLEND_DIF,
    BLEND_OFFSET,
    BLEND_LUMACUT,
    BLEND_LUMACUTINV,
};

// Two channels may snap in one frame; the fader map is one for all.
std::mutex FADER_SNAP_LOCK;

size_t picture_bytes() {
    return static_cast<size_t>(pfx_frame_pixels()) * 4;
}

void copy_frame(uint32_t* dst, const uint32_t* src) {
    if (dst && src) std::memcpy(dst, src, picture_bytes());
}

// The fields of one of the two blends with a kept frame.
struct KeptBlend {
    int32_t* level;
    uint8_t selector, direction, mode;
    FrameSlot* store;
};

// MERGE OUT and FEEDBACK OUT. Up blends the frame towards the kept picture; down blends the kept picture
// towards the frame (at 255 - v, but for "lumashade") and then makes it the frame, the kept slot taking
// the frame as it was.
void blend_kept(PfxEffectCall& c, const KeptBlend& k) {
    if (!*k.store || !CHANNEL_SCRATCH[c.channel]) return;
    int32_t v = std::clamp(pfx_effective_level(c.s, c.channel, k.level, k.selector, 0, 255), 0, 255);
    if (v == 0) return;
    const bool down = k.direction != 0;
    FrameSlot* a = down ? k.store : c.slot;
    const uint32_t* b = down ? *c.slot : *k.store;
    if (down && k.mode != BLEND_LUMASHADE) v = 255 - v;
    if (pfx_blend_mode(k.mode, c.channel, *a, b, v)) mem_swap(a, &CHANNEL_SCRATCH[c.channel]);
    if (down) mem_swap(c.slot, k.store);
}

} // namespace

bool pfx_blend_mode(int32_t mode, int32_t channel, uint32_t* a, const uint32_t* b, int32_t v) {
    switch (mode) {
    case BLEND_CROSS: mmx_crossfade(a, b, v, -1); break;
    case BLEND_LUMAKEY:
        fader_build_ramp(channel, 0);
        mmx_crossfade_keyed(channel, a, b, v, -1);
        break;
    case BLEND_LUMASHADE:
        fader_build_ramp(channel, 0);
        trans_lumashade_luma(channel, a, b, v);
        break;
    case BLEND_COLORIZE: mmx_multiply_fade(a, b, v); break;
    case BLEND_ADD: mmx_add_fade(a, b, v, -1); break;
    case BLEND_ADDSATUR: mmx_addsat_fade(a, b, v, -1); break;
    case BLEND_DIF: mmx_dif_fade(a, b, v); break;
    case BLEND_OFFSET: {
        // a displaced by b, then towards b in the upper half; the two halves meet at 128, where the
        // crossfade's level is 0.
        uint32_t* scratch = CHANNEL_SCRATCH[channel];
        if (!scratch) return false;
        if (v < 128) {
            mmx_displace(scratch, a, b, v);
        } else {
            mmx_displace(scratch, a, b, 255 - v);
            mmx_crossfade(scratch, b, 2 * v - 256, -1);
        }
        return true;
    }
    case BLEND_LUMACUT: trans_lumakey_copy(a, b, v); break;
    case BLEND_LUMACUTINV: trans_lumacut_copy(a, b, 255 - v); break;
    default: break;
    }
    return false;
}

void pfx_fx_screenshot(ModuleCall* call) {
    PfxEffectCall c;
    if (pfx_effect_call(call, &c)) copy_frame(*c.slot, PFX_SCREENSHOT[c.channel]);
}

void pfx_fx_merge_in(ModuleCall* call) {
    PfxEffectCall c;
    if (pfx_effect_call(call, &c)) copy_frame(PFX_MERGE[c.channel], *c.slot);
}

void pfx_fx_feedback_in(ModuleCall* call) {
    PfxEffectCall c;
    if (pfx_effect_call(call, &c)) copy_frame(PFX_FEEDBACK[c.channel], *c.slot);
}

void pfx_fx_merge_swap(ModuleCall* call) {
    PfxEffectCall c;
    if (pfx_effect_call(call, &c) && PFX_MERGE[c.channel]) mem_swap(c.slot, &PFX_MERGE[c.channel]);
}

void pfx_fx_merge_out(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    blend_kept(c,
               {&s.merge_level, s.merge_level_gen, s.merge_level_dir, s.merge_fader, &PFX_MERGE[c.channel]});
}

void pfx_fx_feedback_out(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    blend_kept(c, {&s.feedback_level, s.feedback_level_gen, s.feedback_level_dir, s.feedback_fader,
                   &PFX_FEEDBACK[c.channel]});
}

// A cycle of 2N renders over the channel's pair of frames: one half fills a frame (its first frame, or
// the mean of its N frames with the cross-fade) while the other frame, filled in the half before, is
// shown. Until the pair has been filled once, the live picture shows.
void pfx_fx_gapper(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    s.gapper_frames = s.gapper_frames_now;
    const int32_t n = std::max(s.gapper_frames_now, 1);
    int32_t k = s.gapper_count;
    // A count that a smaller frame count left beyond the cycle starts the cycle again.
    if (k >= 2 * n) {
        k = 0;
        s.gapper_full = 0;
    }
    const int32_t half = k / n, phase = k % n;
    uint32_t* keep = PFX_GAPPER[c.channel][half];
    const uint32_t* show = PFX_GAPPER[c.channel][1 - half];
    if (!keep || !show) return;
    if (!s.gapper_xfd) {
        if (phase == 0) copy_frame(keep, *c.slot);
    } else {
        if (phase == 0) std::memset(keep, 0, picture_bytes());
        mmx_addsat_fade(keep, *c.slot, 128 / n, -1);
    }
    s.gapper_count = static_cast<uint8_t>((k + 1) % (2 * n));
    if (s.gapper_full)
        copy_frame(*c.slot, show);
    else if (s.gapper_count == 0)
        s.gapper_full = 1;
}

// The change since the channel's last DIFFERENCE render (the screenshot frame is its store).
void pfx_fx_difference(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    uint32_t* store = PFX_SCREENSHOT[c.channel];
    if (!store) return;
    uint32_t* spare = CHANNEL_SCRATCH[c.channel];
    pfx_fade_save(s.difference_fade, *c.slot, spare);
    if (s.gray)
        pfx_difference_grey(*c.slot, store, s.difference_type);
    else
        pfx_difference(store, s.difference_type, *c.slot);
    pfx_fade_apply(&s, s.difference_fade, *c.slot, spare);
}

// The grey picture of the frame becomes the map fader 1 uses now (and its thumbnail, when the GUI shows);
// a one-shot request, cleared whether or not there was a map to write.
void pfx_fx_fader_snap(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    c.s->fader_snap = 0;
    std::lock_guard<std::mutex> hold(FADER_SNAP_LOCK);
    FaderMap* entry = fader_map_entry(MIXER.fader_map);
    Picture* map = entry ? &entry->map : nullptr;
    if (!map || map->kind != PIC_8 || !map->pixels || map->width != FRAME_WIDTH ||
        map->height != FRAME_HEIGHT) {
        if (pfx_notice_first(NOTICE_FADER_SNAP))
            log("WARNING (fader_snap) >> no fader map of %dx%d to write, nothing done", FRAME_WIDTH,
                FRAME_HEIGHT);
        return;
    }
    const uint32_t* frame = *c.slot;
    const int64_t n = pfx_frame_pixels();
    for (int64_t i = 0; i < n; ++i) map->pixels[i] = PFX_GREY3[pfx_sum3(frame[i])];
    const Picture& thumb = entry->thumb;
    if (GUI_SHOWN && thumb.pixels && thumb.kind == PIC_8 && thumb.width == 32 && thumb.height == 24)
        gfx_thumb_32x24(map->pixels, thumb.pixels);
}

} // namespace tv
