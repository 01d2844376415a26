// Channel renders with the real posteffects: a chain that runs another channel's settings over this
// channel's picture uses that channel's buffers, and four channels rendering at once, one of them
// borrowing another's chain, keep every frame whole (run under ThreadSanitizer as well).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/frames.h"
#include "engine/module_host.h"
#include "engine/module_render.h"
#include "gfx/gfx_fixture.h"
#include "module_fakes.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_channel_lock.h"
#include "posteffects/pfx_dispatch.h"
#include "posteffects/pfx_maps.h"
#include "posteffects/pfx_parse.h"

namespace tv::test {
namespace {

class PfxChannelRender : public ModuleHostTest {
  protected:
    void SetUp() override {
        ModuleHostTest::SetUp();
        install_coltab();
        configure({"source_grass", "source_barok", "source_picblur", "source_noise"});
        const char* names[] = {"grass", "barok", "picblur", "noise"};
        for (int c = 0; c < 4; ++c) modules[c] = install(c, names[c]);
        module_load_all();
        MODULE_PFX_DISPATCH = pfx_dispatch;
        module_pfx_init();
        engine_alloc_frames();
        for (int c = 0; c < 4; ++c) place(c, modules[c]);
        for (FrameSlot& f : frames) f = frame_alloc();
        MASTER_WITH_FX = 1;
    }
    void TearDown() override {
        // The renders exchanged frames between these slots and the channels' scratch slots; every one
        // came from the same allocator, so each slot releases what it holds now.
        for (FrameSlot& f : frames) std::free(f);
        ModuleCall call{};
        pfx_dispatch(PFXCMD_RELEASE, &call);
        engine_free_frames();
        ModuleHostTest::TearDown();
    }
    static void lines(int channel, const std::vector<std::string>& text) {
        for (const std::string& line : text) pfx_parse_line(PFX_CHANNEL[channel], channel, line);
    }
    // Every slot a render may have swapped names its own frame.
    bool slots_distinct() const {
        std::vector<const uint32_t*> seen(std::begin(frames), std::end(frames));
        for (int c = 0; c < 4; ++c) seen.push_back(CHANNEL_SCRATCH[c]), seen.push_back(CHANNEL_SCRATCH2[c]);
        for (size_t i = 0; i < seen.size(); ++i)
            for (size_t j = i + 1; j < seen.size(); ++j)
                if (!seen[i] || seen[i] == seen[j]) return false;
        return true;
    }
    static bool all(FrameSlot f, uint32_t v) {
        for (int64_t i = 0; i < int64_t{FRAME_WIDTH} * FRAME_HEIGHT; ++i)
            if (f[i] != v) return false;
        return true;
    }
    int modules[4] = {};
    FrameSlot frames[4] = {};
};

// Channel 1's own chain is off; channel 2's runs over its picture, with channel 2's zoom map.
TEST_F(PfxChannelRender, ABorrowedChainUsesTheBuffersOfItsChannel) {
    lines(1, {"allfx_off", "flip_hor,on", "plusfx_on", "plusfx_pos,2"});
    lines(2, {"zoom,on", "zoom_size,40"});
    pfx_build_zoom_map(1, 0);
    std::vector<int32_t> zoom1(PFX_ZOOM_MAP[1], PFX_ZOOM_MAP[1] + FRAME_WIDTH * FRAME_HEIGHT);
    module_render_layer(1, &frames[1]);
    EXPECT_EQ(PFX_CHANNEL[2]->zoom_map_size, 40);
    EXPECT_EQ(PFX_CHANNEL[1]->zoom_map_size, -1);
    EXPECT_TRUE(std::equal(zoom1.begin(), zoom1.end(), PFX_ZOOM_MAP[1]));
    EXPECT_TRUE(all(frames[1], 0x010000u));
    EXPECT_EQ(pfx_channel_lock_held(), -1);
}

TEST_F(PfxChannelRender, FourChannelsAtOnceOneBorrowingAnother) {
    lines(0, {"mirror_hor,on", "flip_ver,on", "zoom,on", "zoom_size,30"});
    lines(1, {"pos_x,7", "plusfx_on", "plusfx_pos,2", "lens,on"});
    lines(2, {"zoom,on", "zoom_size,20", "flip_hor,on", "lens,100", "pos_y,3", "3dsphere,on",
              "3dsphere_size,40"});
    lines(3, {"kaleido,on", "kaleido_size,64", "tile,on", "tile_size,4", "offset,on"});
    constexpr int FRAMES = 40;
    std::vector<std::thread> threads;
    for (int c = 0; c < 4; ++c)
        threads.emplace_back([c, this] {
            for (int f = 0; f < FRAMES; ++f) module_render_layer(c, &frames[c]);
        });
    for (std::thread& t : threads) t.join();
    EXPECT_TRUE(slots_distinct());
    // The modules draw flat pictures, which these effects keep flat (the tile's blend loses 1/256 at the
    // edges of channel 3, so only its inside is compared).
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(all(frames[c], 0x010000u)) << c;
    EXPECT_EQ(frames[3][60 * FRAME_WIDTH + 80], 0x010000u);
}

// The effects that draw random numbers, build tables per render or keep a triangulation, on four
// channels at once: each channel's triangulation and the calling thread's generator are its own, and
// two channels asking for a fader snap in one frame take turns.
TEST_F(PfxChannelRender, FourChannelsAtOnceWithTheirOwnTablesDrawsAndTriangulations) {
    lines(0, {"vectorize,400", "vectorize_type,flat_luma", "dither,64,4"});
    lines(1, {"raster,6", "posterize,6", "gamma,100", "hue,200"});
    lines(2, {"raster,7", "feedback,128,cross", "gapper,2", "modulo,on"});
    lines(3, {"vectorize,300", "vectorize_type,wire_luma", "dither,40,0", "countour,32,cntr_rgb"});
    constexpr int FRAMES = 12;
    std::vector<std::thread> threads;
    for (int c = 0; c < 4; ++c)
        threads.emplace_back([c, this] {
            for (int f = 0; f < FRAMES; ++f) {
                if (c >= 2) PFX_CHANNEL[c]->fader_snap = 1;
                module_render_layer(c, &frames[c]);
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_TRUE(slots_distinct());
    EXPECT_EQ(PFX_CHANNEL[2]->fader_snap + PFX_CHANNEL[3]->fader_snap, 0);
    // A flat picture stays flat through the raster, the posterize, the gamma and the hue.
    EXPECT_TRUE(all(frames[1], frames[1][0]));
}

} // namespace
} // namespace tv::test
