// The posteffects initialised at a small frame size, with each channel's frame and scratch frames of exact
// size between guards (no spare row, so a read or write past a frame trips AddressSanitizer, and a write
// past one shows in the guards in any build), and the chain run the way the channel render runs it. Pictures
// are coordinate-coded: pixel (x, y) holds x | y << 16.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/frames.h"
#include "base/mem.h"
#include "gfx/gfx_fixture.h"
#include "gfx/scale.h"
#include "guarded_buffer.h"
#include "pfx_fixture.h"
#include "pfx_kernels/pfx_fixture.h"
#include "platform/input_context.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_chain.h"
#include "posteffects/pfx_effects.h"
#include "posteffects/pfx_maps.h"

namespace tv::test {

inline uint32_t coded(int32_t x, int32_t y) {
    return uint32_t(x) | uint32_t(y) << 16;
}
inline int32_t coded_x(uint32_t p) {
    return int32_t(p & 0xFFFF);
}
inline int32_t coded_y(uint32_t p) {
    return int32_t(p >> 16);
}

// An uncompressed TGA of 8-bit grey (type 3) or 32-bit colour (type 2) pixels f(x, y), rows stored
// bottom-up.
inline std::string tga_file(int32_t w, int32_t h, int depth,
                            const std::function<uint32_t(int32_t, int32_t)>& f) {
    std::string out(18, '\0');
    out[2] = char(depth == 8 ? 3 : 2);
    out[12] = char(w & 255), out[13] = char(w >> 8), out[14] = char(h & 255), out[15] = char(h >> 8);
    out[16] = char(depth);
    for (int32_t y = h - 1; y >= 0; --y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = f(x, y);
            for (int b = 0; b < depth / 8; ++b) out.push_back(char((v >> (8 * b)) & 255));
        }
    return out;
}

// The offset list of one map at the size, in the current folder: the x picture sends each column to
// W - 1 - x, the y picture every row to row 200/255 of the height.
inline void write_offset_maps(int32_t w, int32_t h);

class PfxEffectTest : public PfxTest {
  public:
    static constexpr int C = 2;
    int32_t w = 0, h = 0;
    FrameSlot slot = nullptr;

    void SetUp() override {}

    // The posteffects at this size; the channels' frames coded, their scratch frames noise.
    void start_effects(int32_t width, int32_t height) {
        return_frames();
        release_frames();
        kept_.clear();
        start(width, height);
        w = width;
        h = height;
        install_coltab();
        gfx_build_bilinear(BILINEAR_WEIGHTS); // as the graphics start-up builds it for the scalers
        ModuleCall call{};
        pfx_dispatch(PFXCMD_INIT, &call);
        const size_t n = size_t(width) * height;
        for (int c = 0; c < PFX_CHANNELS; ++c) {
            const char* const names[] = {"frame", "scratch frame", "second scratch frame"};
            for (int k = 0; k < 3; ++k)
                frames_[c][k].assign_pixels("channel " + std::to_string(c) + " " + names[k], n,
                                            guard_bytes());
            PixelNoise noise(uint32_t(c + 1));
            for (size_t i = 0; i < n; ++i)
                frames_[c][1].data()[i] = noise.next(), frames_[c][2].data()[i] = noise.next();
            CHANNEL_SCRATCH[c] = frames_[c][1].data();
            CHANNEL_SCRATCH2[c] = frames_[c][2].data();
        }
        slot = frames_[C][0].data();
        fill(coded);
        pointer(w / 2, h / 2);
    }

    void TearDown() override {
        return_frames();
        release_frames();
        PfxTest::TearDown();
    }

    template <class F> void fill(F f) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) slot[int64_t{y} * w + x] = f(x, y);
    }
    uint32_t at(int32_t x, int32_t y) const { return slot[int64_t{y} * w + x]; }
    std::vector<uint32_t> picture() const { return std::vector<uint32_t>(slot, slot + int64_t{w} * h); }
    int64_t pixels() const { return int64_t{w} * h; }

    // The pointer the lens follows, as the channel render selects it for this thread.
    static void pointer(int32_t x, int32_t y) {
        mixer_pointer()->x = x;
        mixer_pointer()->y = y;
    }

    // Command lines into the channel's record.
    void lines(const std::vector<std::string>& text, int channel = C) {
        parse(&records[channel], text, channel);
    }

    // One render of the channel's chain over the frame slot, then the further chain it names, as the
    // channel render does.
    void render(int channel = C) {
        ModuleCall call{};
        call.layer = static_cast<uint8_t>(channel);
        call.layer_state = &records[channel];
        call.frame = &slot;
        call.next_layer = -1;
        pfx_dispatch(PFXCMD_RENDER, &call);
        if (call.next_layer >= 0 && call.next_layer < PFX_CHANNELS) {
            call.layer = static_cast<uint8_t>(call.next_layer);
            call.layer_state = &records[call.next_layer];
            pfx_dispatch(PFXCMD_RENDER, &call);
        }
    }

    // The posteffects' own per-channel buffers (kept frames, zoom and offset maps, light tables) move
    // into guarded buffers of the fixture, their contents kept, so that guards_damage sees past them too.
    void guard_posteffect_buffers() {
        for (int c = 0; c < PFX_CHANNELS; ++c) {
            const std::string of = " of channel " + std::to_string(c);
            guard(&PFX_SCREENSHOT[c], frame_bytes(), "screenshot" + of);
            guard(&PFX_FEEDBACK[c], frame_bytes(), "feedback frame" + of);
            guard(&PFX_MERGE[c], frame_bytes(), "merge frame" + of);
            guard(&PFX_GAPPER[c][0], frame_bytes(), "first gapper frame" + of);
            guard(&PFX_GAPPER[c][1], frame_bytes(), "second gapper frame" + of);
            guard(&PFX_ZOOM_MAP[c], pfx_map_bytes(), "zoom map" + of);
            guard(&PFX_OFFSET_MAP[c], pfx_map_bytes(), "offset map" + of);
            guard(&PFX_EMBOSS_TABLE[c], PFX_EMBOSS_TABLE_BYTES, "light table" + of);
        }
    }

    // What writes past the fixture's buffers left in their guards: empty while none was written.
    std::string guards_damage() const {
        std::string out;
        auto add = [&out](const GuardedBuffer& b) {
            const std::string d = b.damage();
            if (!d.empty()) out += (out.empty() ? "" : "; ") + d;
        };
        for (const auto& channel : frames_)
            for (const GuardedBuffer& f : channel) add(f);
        for (const GuardedBuffer& b : kept_) add(b);
        return out;
    }

    // True when the slots of all channels still name distinct frames of the fixture.
    bool slots_distinct() const {
        std::vector<const uint32_t*> seen;
        for (int c = 0; c < PFX_CHANNELS; ++c)
            seen.push_back(CHANNEL_SCRATCH[c]), seen.push_back(CHANNEL_SCRATCH2[c]);
        seen.push_back(slot);
        for (size_t i = 0; i < seen.size(); ++i)
            for (size_t j = i + 1; j < seen.size(); ++j)
                if (seen[i] == seen[j] || !seen[i]) return false;
        return true;
    }

  private:
    GuardedBuffer frames_[PFX_CHANNELS][3];
    std::deque<GuardedBuffer> kept_; // the posteffects' buffers, once guarded

    // Guards of a row of the widest frame, at least 256 bytes.
    static size_t guard_bytes() { return std::max<size_t>(size_t(FRAME_WIDTH) * 4, 256); }

    template <class T> void guard(T** slot, uint64_t bytes, const std::string& name) {
        if (!*slot) return;
        GuardedBuffer& b = kept_.emplace_back();
        b.assign(name, size_t(bytes), guard_bytes());
        std::memcpy(b.bytes(), *slot, size_t(bytes));
        mem_release(slot);
        *slot = reinterpret_cast<T*>(b.bytes());
    }

    bool ours(const void* p) const {
        if (!p) return false;
        for (const auto& channel : frames_)
            for (const auto& f : channel)
                if (p == f.bytes()) return true;
        for (const GuardedBuffer& b : kept_)
            if (p == b.bytes()) return true;
        return false;
    }
    // Effects that exchange a frame slot with a kept frame (MERGE SWAP, the "down" blends) may leave one
    // of the fixture's frames in a kept slot and a kept frame in one of the fixture's slots: each goes
    // back to its owner before the posteffects release theirs.
    void return_frames() {
        std::vector<FrameSlot*> mine = {&slot};
        for (int c = 0; c < PFX_CHANNELS; ++c)
            mine.push_back(&CHANNEL_SCRATCH[c]), mine.push_back(&CHANNEL_SCRATCH2[c]);
        std::vector<FrameSlot*> kept;
        for (int c = 0; c < PFX_CHANNELS; ++c)
            for (FrameSlot* k :
                 {&PFX_SCREENSHOT[c], &PFX_FEEDBACK[c], &PFX_MERGE[c], &PFX_GAPPER[c][0], &PFX_GAPPER[c][1]})
                kept.push_back(k);
        for (FrameSlot* k : kept) {
            if (!*k || !ours(*k)) continue;
            for (FrameSlot* m : mine)
                if (*m && !ours(*m)) {
                    std::swap(*k, *m);
                    break;
                }
        }
        // Buffers of the fixture still in the posteffects' slots (all of them, once guarded) are the
        // fixture's to free.
        for (FrameSlot* k : kept)
            if (ours(*k)) *k = nullptr;
        for (int c = 0; c < PFX_CHANNELS; ++c) {
            if (ours(PFX_ZOOM_MAP[c])) PFX_ZOOM_MAP[c] = nullptr;
            if (ours(PFX_OFFSET_MAP[c])) PFX_OFFSET_MAP[c] = nullptr;
            if (ours(PFX_EMBOSS_TABLE[c])) PFX_EMBOSS_TABLE[c] = nullptr;
        }
    }

    void release_frames() {
        for (int c = 0; c < PFX_CHANNELS; ++c) CHANNEL_SCRATCH[c] = CHANNEL_SCRATCH2[c] = nullptr;
        slot = nullptr;
    }
};

inline void write_offset_maps(int32_t w, int32_t h) {
    const std::string dir = "dat/tarvelin/posteffects/offset/";
    write_file(dir + "mx.tga",
               tga_file(w, h, 8, [w](int32_t x, int32_t) { return uint32_t(255 - x * 255 / (w - 1)); }));
    write_file(dir + "my.tga", tga_file(w, h, 8, [](int32_t, int32_t) { return 200u; }));
    write_file(dir + "list.txt", "mx.tga my.tga\n");
}

} // namespace tv::test
