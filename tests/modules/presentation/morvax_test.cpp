// The logo show: its tick and reset, the smoke pass, and whole renders over small files of the tests'
// own, also when files are missing or the strip picture is too small.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/file_fixture.h"
#include "base/frames.h"
#include "base/startup_state.h"
#include "gfx/scene3d_writer.h"
#include "modules/module_harness.h"
#include "modules/picture/picblur/picblur_fixture.h"
#include "modules/presentation/morvax/morvax.h"

namespace tv::test {
namespace {

constexpr int32_t W = 160, H = 120;

std::string solid_tga(int w, int h, int bits, uint32_t colour) {
    std::string out(18, '\0');
    out[2] = char(bits == 8 ? 3 : 2);
    out[12] = char(w & 0xFF), out[13] = char(w >> 8), out[14] = char(h & 0xFF), out[15] = char(h >> 8);
    out[16] = char(bits);
    out[17] = char(bits == 32 ? 8 : 0);
    for (int i = 0; i < w * h; ++i)
        for (int k = 0; k < bits / 8; ++k) out += char((colour >> (8 * k)) & 0xFF);
    return out;
}

class Morvax : public ::testing::Test {
  protected:
    TempFolder folder;
    ModuleHarness h;
    void TearDown() override { harness_close(&h); }

    // The four files: the strip picture of the given size, a small ring, a strip font of two glyphs
    // (space and "!"), and a logo of one colour.
    static void write_files(int strip_w = 256, int strip_h = 256) {
        write_file("dat/morvax/txt3.tga", tga_file(strip_w, strip_h, 32, 200));
        const std::vector<uint8_t> ring = sys3d_scene_encode({sys3d_mesh_torus(12, 3, 12, 6)});
        write_file("dat/morvax/morvax.3d", std::string(ring.begin(), ring.end()));
        std::string font(18, '\0');
        font[2] = 3, font[12] = 5, font[14] = 4, font[16] = 8;
        const uint8_t rows[4][5] = {
            {0, 0, 127, 255, 0}, {0, 0, 0, 255, 0}, {0, 0, 0, 255, 0}, {127, 127, 127, 127, 127}};
        for (int y = 3; y >= 0; --y)
            for (int x = 0; x < 5; ++x) font += char(rows[y][x]);
        write_file("dat/morvax/fontterminal12.tga", font);
        write_file("dat/morvax/tarv_logo.tga", solid_tga(8, 8, 32, 0xFF102030u));
    }
    bool open() {
        if (!harness_open(&h, "morvax", W, H, {})) return false;
        harness_attach(&h, 3);
        return true;
    }
    static MorvaxState* state() {
        ModuleCall call{};
        morvax_dispatch(MODCMD_INPUT, &call); // any command reports the state
        EXPECT_EQ(call.state_size, 124);
        return static_cast<MorvaxState*>(call.state);
    }
    // Tick and render with one record, as the mixer sends them.
    void frame(uint8_t t) {
        ModuleCall call{};
        int32_t channel = 3;
        call.time_ms = t;
        call.arg = &channel;
        call.frame = &MIX_FRAME;
        harness_send(&h, 3, MODCMD_TICK, &call);
        harness_send(&h, 3, MODCMD_RENDER, &call);
    }
    static int lit(const uint32_t* f) {
        int n = 0;
        for (int i = 0; i < W * H; ++i) n += (f[i] & 0xFFFFFF) != 0;
        return n;
    }
};

// The smoke pass moves a white pixel up one row while it spreads it: 1/8 into the pixels up-left and
// up-right of it from the row below, 2/8 into the three pixels above from two rows below; the outer
// rows and columns end black.
TEST_F(Morvax, TheSmokePassOnAWhitePixel) {
    FRAME_WIDTH = W;
    FRAME_HEIGHT = H;
    std::vector<uint32_t> buffer(size_t(W) * H, 0);
    auto at = [&](int x, int y) -> uint32_t& { return buffer[size_t(y) * W + x]; };
    at(50, 40) = 0xFFFFFFFFu;
    at(1, 2) = 0xFFFFFFFFu;
    at(W - 2, H - 1) = 0xFFFFFFFFu;
    morvax_smoke(buffer.data());
    std::vector<uint32_t> expected(buffer.size(), 0);
    auto want = [&](int x, int y) -> uint32_t& { return expected[size_t(y) * W + x]; };
    want(49, 39) = want(51, 39) = 0x1F1F1F1Fu;
    want(49, 38) = want(50, 38) = want(51, 38) = 0x3F3F3F3Fu;
    want(2, 1) = 0x1F1F1F1Fu;                              // (0, 1) lies on the border; row 0 too
    want(W - 3, H - 2) = 0x1F1F1F1Fu;                      // the row below the last counts as black
    want(W - 3, H - 3) = want(W - 2, H - 3) = 0x3F3F3F3Fu; // (W - 1, ...) is border
    EXPECT_EQ(buffer, expected);
}

TEST_F(Morvax, TickAdvancesThePhasesAndResetStartsAfresh) {
    write_files();
    ASSERT_TRUE(open());
    MorvaxState* s = state();
    EXPECT_EQ(s->angle_z, 0);
    EXPECT_EQ(s->beat, 0);
    EXPECT_FLOAT_EQ(s->camera[14], -200);
    EXPECT_FLOAT_EQ(s->camera[0], 1);
    ModuleCall call{};
    call.time_ms = 2;
    morvax_dispatch(MODCMD_TICK, &call);
    EXPECT_FLOAT_EQ(s->angle_z, 0.01f);
    EXPECT_FLOAT_EQ(s->angle_x, 0.023f);
    EXPECT_FLOAT_EQ(s->wobble, -0.015f);
    EXPECT_FLOAT_EQ(s->pulse, 0.049087385f);
    EXPECT_EQ(s->beat, 1);
    EXPECT_EQ(s->scroll_row, 2);
    call.time_ms = 125;
    morvax_dispatch(MODCMD_TICK, &call);
    EXPECT_EQ(s->scroll_row, 127);
    call.time_ms = 1;
    morvax_dispatch(MODCMD_TICK, &call);
    EXPECT_EQ(s->scroll_row, 0); // 127 wraps to 0
    for (int i = 0; i < 29; ++i) morvax_dispatch(MODCMD_TICK, &call);
    EXPECT_EQ(s->beat, 0); // 32 ticks: 31 wraps to 0
    // A reset asked from another thread is applied by the next tick, before it advances.
    std::thread gui([] { morvax_request_reset(); });
    gui.join();
    call.time_ms = 4;
    morvax_dispatch(MODCMD_TICK, &call);
    EXPECT_FLOAT_EQ(s->angle_z, 0.02f);
    EXPECT_EQ(s->beat, 1);
    EXPECT_EQ(s->scroll_row, 4);
    for (int command = 0; command < MODULE_COMMAND_COUNT; ++command) {
        ModuleCall any{};
        if (command == MODCMD_RENDER) continue;
        morvax_dispatch(static_cast<uint8_t>(command), &any);
        EXPECT_EQ(any.state_size, 124) << command;
        EXPECT_EQ(any.state, s) << command;
    }
}

// A whole frame: a picture behind MIX_FRAME with the logo added at (58, 7), and the channel's spare
// frames exchanged among the three.
TEST_F(Morvax, AFrameDrawsTheShowIntoTheMixersFrame) {
    write_files();
    ASSERT_TRUE(open());
    const FrameSlot before[3] = {MIX_FRAME, CHANNEL_SCRATCH[3], CHANNEL_SCRATCH2[3]};
    for (int i = 0; i < 5; ++i) frame(2);
    const FrameSlot after[3] = {MIX_FRAME, CHANNEL_SCRATCH[3], CHANNEL_SCRATCH2[3]};
    for (const FrameSlot f : after) EXPECT_TRUE(f == before[0] || f == before[1] || f == before[2]);
    EXPECT_GT(lit(MIX_FRAME), 200);
    const uint32_t logo = MIX_FRAME[7 * W + 58];
    EXPECT_GE((logo >> 16) & 0xFF, 0x10u);
    EXPECT_GE((logo >> 8) & 0xFF, 0x20u);
    EXPECT_GE(logo & 0xFF, 0x30u);
    // The channel rows and the other channels' spare frames are not touched.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(lit(CHANNEL_SCRATCH[k]), 0) << k;
}

// Missing files, a strip picture too narrow or too short for the texture window, and a frame smaller
// than the show's jitter centre and probe column: every pass stays inside its pictures.
TEST_F(Morvax, MissingAndSmallFilesAreDrawnAround) {
    const struct {
        int strip_w, strip_h;
        bool files;
    } cases[] = {{256, 256, false}, {128, 256, true}, {256, 200, true}, {256, 255, true}};
    for (const auto& c : cases) {
        if (c.files) write_files(c.strip_w, c.strip_h);
        ASSERT_TRUE(open());
        for (int i = 0; i < 3; ++i) frame(3);
        if (c.files) EXPECT_GT(lit(MIX_FRAME), 50) << c.strip_w << "x" << c.strip_h;
        std::filesystem::remove_all("dat");
    }
}

} // namespace
} // namespace tv::test
