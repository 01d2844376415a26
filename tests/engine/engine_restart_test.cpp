// Two shows in one process: start-up, frames with three render workers and shutdown, then the same
// again with other inputs. The shutdown releases every table and picture, the second run builds its
// own, and under AddressSanitizer nothing of the first run is left unreachable.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "base/config.h"
#include "base/file_fixture.h"
#include "base/frames.h"
#include "base/startup_state.h"
#include "engine/engine_init.h"
#include "engine/engine_loop.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "engine/show_clock.h"
#include "gfx/blend.h"
#include "gfx/content_tables.h"
#include "gfx/dots.h"
#include "gfx/registry.h"
#include "gfx/scale.h"
#include "gfx/text_ttf.h"
#include "gfx/tga.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_state.h"

namespace tv {
namespace {

// What one run reads: its frame size, its blend table rows, its dot colours and its font.
struct RunInput {
    int32_t width, height;
    uint8_t table_scale; // rows are min(255, v * r / table_scale)
    uint32_t dot_colour;
    const char* font;
};

std::string table_bytes(uint8_t scale) {
    std::string t(COLTAB_FILE_BYTES, '\0');
    for (int r = 0; r < 256; ++r)
        for (int v = 0; v < 256; ++v) t[size_t(r) * 256 + v] = char(std::min(255, v * r / scale));
    return t;
}

// An 8-bit grey TGA of w x h pixels, each stored row (bottom-up) at its own level.
std::string grey_map(int32_t w, int32_t h) {
    std::string t(18, '\0');
    t[2] = 3;
    t[12] = char(w & 255);
    t[13] = char(w >> 8);
    t[14] = char(h & 255);
    t[15] = char(h >> 8);
    t[16] = 8;
    for (int32_t y = 0; y < h; ++y) t += std::string(size_t(w), char(y & 255));
    return t;
}

void write_inputs(const RunInput& in) {
    test::write_file("dat/tarvelin/coltab.dat", table_bytes(in.table_scale));
    std::vector<uint32_t> dots(32, in.dot_colour);
    std::filesystem::create_directories("dat/tarvelin/fadermaps");
    ASSERT_EQ(tga_save(test::dat("tarvelin\\dotcol.tga"), dots.data(), 32, 1), 0);
    test::write_file("dat/tarvelin/fadermaps/list.txt", "a map.tga\n");
    test::write_file("dat/tarvelin/fadermaps/map.tga", grey_map(in.width, in.height));
    std::filesystem::create_directories("dat/fonts");
    std::filesystem::copy_file(in.font, "dat/fonts/face.ttf");
}

// The width of a text picture in the run's font.
int32_t text_width() {
    Picture p{};
    if (text_render("iiii", 0, -1, test::dat("fonts\\face.ttf"), 24, 1.0f, 1.0f, &p, 0, 0, 0) != 0) return -1;
    int32_t w = p.width;
    std::free(p.pixels);
    return w;
}

// One show: start-up, 12 frames with three workers, shutdown. Returns the text width it saw.
int32_t run_show(const RunInput& in) {
    config_clear();
    // The GUI on the primary display asks for the preview map.
    for (const char* l :
         {"nosound", "noloader", "fps25", "fps_nolimit", "master_with_fx", "display_primary=gui"})
        config_add_line(l);
    FRAME_WIDTH = in.width;
    FRAME_HEIGHT = in.height;
    QUIT_STATE = 0;
    clock_reset();
    EXPECT_TRUE(engine_init());
    module_load_all();
    module_pfx_init();
    Picture shared{};
    picreg_add(&shared, "shared", "test");
    EXPECT_TRUE(render_workers_start(3));
    for (int frame = 0; frame < 12; ++frame) {
        FADER_POS[0] = frame * 8;
        core_frame();
    }

    // The run's own tables.
    const std::string rows = table_bytes(in.table_scale);
    EXPECT_EQ(ColtabTable[200 * 256 + 100], uint8_t(rows[200 * 256 + 100]));
    EXPECT_EQ(ColtabTable[(256 + 10) * 256 + 77], uint8_t(rows[117 * 256 + 77])); // mirrored row
    EXPECT_EQ(DOT_BANK[7 * DOT_SIZES + 3].pixels32()[40] & 0xFFFFFF, in.dot_colour);
    EXPECT_EQ(FADERS.map_count, 1);
    EXPECT_EQ(FADERS.maps[0].map.width, in.width);
    EXPECT_EQ(FADERS.maps[0].map.pixels[0], uint8_t(in.height - 1)); // the top row was stored last
    EXPECT_NE(PREVIEW_MAP80, nullptr);
    EXPECT_EQ(PICREG_COUNT, 1);
    int32_t width = text_width();

    core_shutdown();
    render_workers_stop();
    // Everything went with the shutdown.
    EXPECT_EQ(ColtabTable, nullptr);
    EXPECT_EQ(PREVIEW_MAP80, nullptr);
    EXPECT_EQ(DOT_BANK[0].pixels, nullptr);
    EXPECT_EQ(DOTCOL_PICTURE.pixels, nullptr);
    EXPECT_EQ(FADERS.map_count, 0);
    EXPECT_EQ(FADERS.key_table, nullptr);
    EXPECT_EQ(CHANNEL_FRAME[0], nullptr);
    EXPECT_EQ(MIX_FRAME, nullptr);
    EXPECT_EQ(MOTION_BLUR_FRAME, nullptr);
    EXPECT_EQ(TDISTORT_RING, nullptr);
    EXPECT_EQ(PICREG_COUNT, 0);
    EXPECT_EQ(FONT_FACE_COUNT, 0);
    EXPECT_EQ(TEXT_READY.load(), 0);
    return width;
}

TEST(EngineRestart, SecondRunSeesItsOwnTablesAndLeaksNothing) {
    const RunInput first{160, 120, 127, 0x102030u, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    const RunInput second{320, 240, 64, 0xC0B0A0u, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};
    int32_t widths[2];
    {
        test::TempFolder folder;
        write_inputs(first);
        widths[0] = run_show(first);
    }
    {
        test::TempFolder folder;
        write_inputs(second);
        widths[1] = run_show(second);
    }
    // The second run rendered with its own font, not a face cached by the first.
    EXPECT_GT(widths[0], 0);
    EXPECT_GT(widths[1], widths[0]);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

} // namespace
} // namespace tv
