// v_packf: the packets' first column and their movement, packets without red, bursts clipped to the
// frame, a full particle table, and the colour lines.
#include <gtest/gtest.h>

#include <cstring>

#include "gui/panel.h"
#include "gui/widgets.h"
#include "modules/presentation/v_packf/v_packf.h"
#include "presentation_fixture.h"

namespace tv::test {
namespace {

class VpackfTest : public PresentationTest {
  protected:
    int32_t red_picture() {
        for (int32_t i = 0; i < PACKF_PICTURES; ++i)
            if (PACKF_HAS_RED[i]) return i;
        return -1;
    }
    int32_t plain_picture() {
        for (int32_t i = 0; i < PACKF_PICTURES; ++i)
            if (!PACKF_HAS_RED[i]) return i;
        return -1;
    }
    int64_t live_particles() {
        int64_t n = 0;
        for (int32_t i = 0; i < PACKF_PARTICLES; ++i) n += PACKF_PARTICLE[i].active;
        return n;
    }
    // The row's saved colour lines, and its frame with every packet off to the right: the background
    // at (2, 200) and the ring of the node left of the centre in the pen colour.
    void expect_colours(const std::vector<std::string>& lines, uint32_t background, uint32_t pen) {
        EXPECT_EQ(harness_save(&h, 0), lines);
        for (PackfPacket& p : PACKF_PACKET) p.x = 9000;
        render_at(0);
        EXPECT_EQ(pixel(2, 200), background);
        EXPECT_EQ(pixel(540, 360), pen);
    }
    // Every packet but the first moved far off to the right, where nothing bursts.
    void only_first_packet(int32_t picture, float x, float y) {
        for (PackfPacket& p : PACKF_PACKET) p.x = 9000;
        PACKF_PACKET[0] = {1, 0, x, y, picture};
    }
};

TEST_F(VpackfTest, TheFirstColumnSitsOnTheRightEdgeAndANewOneFollowsEverySecond) {
    ASSERT_TRUE(open("v_packf", 1280, 720));
    for (int32_t lane = 0; lane < 4; ++lane) {
        EXPECT_EQ(PACKF_PACKET[lane].x, 1280) << lane;
        EXPECT_EQ(PACKF_PACKET[lane].y, 118 + 160 * lane) << lane;
        EXPECT_EQ(PACKF_PACKET[lane].lane, lane);
        EXPECT_EQ(PACKF_PACKET[4 + lane].x, 1280 + 256) << lane;
    }
    // 1024 ms at 0.25 pixels a millisecond: the second column reaches the edge.
    for (int32_t i = 0; i < 64; ++i) harness_tick(&h, 0, 16);
    EXPECT_EQ(PACKF_PACKET[4].x, 1280);
    EXPECT_EQ(PACKF_PACKET[0].x, 1024);
    // Below -256 a packet comes back 16384 pixels further right, active again.
    PACKF_PACKET[0].x = -255;
    PACKF_PACKET[0].active = 0;
    harness_tick(&h, 0, 8);
    EXPECT_EQ(PACKF_PACKET[0].x, -257 + 16384);
    EXPECT_EQ(PACKF_PACKET[0].active, 1);
    // Every picture is 32 x 32 and holds red exactly when its flag says so.
    ASSERT_GE(red_picture(), 0);
    for (int32_t i = 0; i < PACKF_PICTURES; ++i) {
        const Picture& p = PACKF_PICTURE[i];
        ASSERT_EQ(p.width, 32);
        bool red = false;
        for (int32_t k = 0; k < 1024; ++k) {
            const uint32_t v = p.pixels32()[k];
            ASSERT_TRUE(v == 0 || v == 0xC0C0C0 || v == 0xC00000) << i;
            red |= v == 0xC00000;
        }
        if (red) {
            EXPECT_TRUE(PACKF_HAS_RED[i]) << i;
        }
    }
}

TEST_F(VpackfTest, APacketWithoutRedNeverBurstsAndARedOneBurstsPastTheZone) {
    ASSERT_TRUE(open("v_packf", 1280, 720));
    const int32_t plain = plain_picture(), red = red_picture();
    ASSERT_GE(red, 0);
    if (plain >= 0) {
        only_first_packet(plain, 200, 118);
        render_at(1000);
        EXPECT_EQ(PACKF_PACKET[0].active, 1);
        EXPECT_EQ(live_particles(), 0);
    }
    // Past the zone (x + 64 < cx - 150): 16384 pixels fly apart and the packet is gone.
    only_first_packet(red, 200, 118);
    render_at(1000);
    EXPECT_EQ(PACKF_PACKET[0].active, 0);
    EXPECT_EQ(live_particles(), 16384);
    // Half of them fly left, half right; they die leaving the frame.
    int64_t left = 0;
    for (int32_t i = 0; i < 16384; ++i) left += PACKF_PARTICLE[i].vx < 0;
    EXPECT_EQ(left, 8192);
    for (int32_t i = 0; i < 200; ++i) harness_tick(&h, 0, 250);
    EXPECT_EQ(live_particles(), 0);
    // A packet by the frame's corner turns only the block's part inside the frame into particles.
    only_first_packet(red, 10, 20);
    render_at(2000);
    EXPECT_EQ(PACKF_PACKET[0].active, 0);
    EXPECT_EQ(live_particles(), (64 + 10) * (64 + 20));
    for (int32_t i = 0; i < PACKF_PARTICLES; ++i)
        if (PACKF_PARTICLE[i].active) {
            ASSERT_TRUE(PACKF_PARTICLE[i].x >= 0 && PACKF_PARTICLE[i].y >= 0);
        }
}

TEST_F(VpackfTest, AFullParticleTableHoldsTheBurstBack) {
    ASSERT_TRUE(open("v_packf", 1280, 720));
    const int32_t red = red_picture();
    ASSERT_GE(red, 0);
    for (int32_t i = 0; i < PACKF_PARTICLES - PACKF_BURST; ++i)
        PACKF_PARTICLE[i] = {1, 0x123456, 5.0f, 5.0f, 0.0f, 0.0f};
    only_first_packet(red, 200, 118);
    render_at(1000);
    EXPECT_EQ(PACKF_PACKET[0].active, 1) << "no burst";
    EXPECT_EQ(live_particles(), PACKF_PARTICLES - PACKF_BURST);
    EXPECT_EQ(pixel(5, 5), 0x123456u) << "particles are drawn";
    // One record less in use: the burst goes ahead.
    PACKF_PARTICLE[PACKF_PARTICLES - PACKF_BURST - 1].active = 0;
    render_at(1020);
    EXPECT_EQ(PACKF_PACKET[0].active, 0);
    // A reset clears every particle.
    harness_attach(&h, 0);
    EXPECT_EQ(live_particles(), 0);
}

TEST_F(VpackfTest, TheColourLinesSetBackgroundAndPen) {
    ASSERT_TRUE(open("v_packf", 1280, 720));
    EXPECT_EQ(harness_save(&h, 0), (std::vector<std::string>{"col_bg_r,192", "col_bg_g,192", "col_bg_b,192",
                                                             "col_pen_r,0", "col_pen_g,0", "col_pen_b,0"}));
    for (const char* line : {"col_bg_r,10", "col_bg_g,300", "col_bg_b,-5", "col_pen_r,255", "col_nothing,4"})
        harness_parse(&h, 0, line);
    expect_colours(
        {"col_bg_r,10", "col_bg_g,255", "col_bg_b,0", "col_pen_r,255", "col_pen_g,0", "col_pen_b,0"},
        0x0AFF00u, 0xFF0000u);
}

// The panel's pickers edit bytes; they are the low bytes of the levels, which the panel runtime then
// hands to the row: picked colours are the row's colour lines and its frame.
TEST_F(VpackfTest, ThePanelsPickersSetTheBackgroundAndPenLevels) {
    ASSERT_TRUE(open("v_packf", 1280, 720));
    ModuleCall call{};
    harness_send(&h, 0, MODCMD_BUILD_PANEL, &call);
    ASSERT_NE(call.panel, nullptr);
    std::vector<ColourWidget*> pickers;
    for (const WidgetNode* n = call.panel->first; n; n = n->next)
        if (n->kind == WK_COLOUR) pickers.push_back(static_cast<ColourWidget*>(n->record));
    ASSERT_EQ(pickers.size(), 2u);
    const uint8_t colours[2][3] = {{10, 20, 30}, {250, 0, 5}};
    for (int32_t k = 0; k < 2; ++k) {
        *pickers[k]->red = colours[k][0];
        *pickers[k]->green = colours[k][1];
        *pickers[k]->blue = colours[k][2];
    }
    std::memcpy(harness_row_state(&h, 0), call.state, size_t(call.state_size));
    expect_colours(
        {"col_bg_r,10", "col_bg_g,20", "col_bg_b,30", "col_pen_r,250", "col_pen_g,0", "col_pen_b,5"},
        0x0A141Eu, 0xFA0005u);
    panel_release(call.panel);
}

} // namespace
} // namespace tv::test
