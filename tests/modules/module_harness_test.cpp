// The module harness: call records, row states, frames and render threads, on a recording module.
#include "modules/module_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "base/config.h"
#include "base/file_fixture.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/tga.h"
#include "modules/module_table.h"

namespace tv {
namespace {

// One call as the recorder saw it. The line text is copied into a string because the call record
// is gone once the call returns; layer_state and frame stay raw pointers, good only while the rows
// they point at live.
struct Seen {
    int command, layer, channel;
    void* layer_state;
    FrameSlot* frame;
    std::thread::id thread;
    int time;
    std::string line;
};

// Guards the push onto SEEN, since several render threads can enter the recorder at once. The
// tests read SEEN without it, after the harness call that caused the records has returned.
std::mutex SEEN_LOCK;
std::vector<Seen> SEEN;
// The state the recorder hands out for copying: [0] is the value it paints, [1] tells whether
// "colour" has a text, [2] sums tick times and [3] holds the last parsed number. The last two
// change in a row's copy only, so they stay 0 here.
int32_t TEMPLATE[4];

void recorder(uint8_t command, ModuleCall* call) {
    {
        std::lock_guard<std::mutex> guard(SEEN_LOCK);
        // The argument is read as a channel number for the two render commands alone; with other
        // commands, or with no argument, -1 is recorded instead.
        int channel = (command == MODCMD_RENDER || command == MODCMD_AFTER_FX) && call->arg
                          ? *static_cast<int32_t*>(call->arg)
                          : -1;
        SEEN.push_back({command, call->layer, channel, call->layer_state, call->frame,
                        std::this_thread::get_id(), call->time_ms, call->line ? call->line : ""});
    }
    auto* row = static_cast<int32_t*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: call->init_error = config_has("fail_init") ? 1 : 0; break;
    case MODCMD_RESET:
        // The value differs by row, so a frame shows whose state painted it: row 1 paints 41, row
        // 4 paints 44.
        TEMPLATE[0] = 40 + call->layer;
        TEMPLATE[1] = std::strcmp(config_text("colour"), "") ? 1 : 0;
        break;
    case MODCMD_TICK: row[2] += call->time_ms; break;
    case MODCMD_PARSE: row[3] = std::atoi(call->line); break;
    case MODCMD_SAVE:
        call->write_line("first");
        call->write_line("second");
        break;
    case MODCMD_RENDER:
        for (int i = 0; i < FRAME_WIDTH * FRAME_HEIGHT; ++i) (*call->frame)[i] = uint32_t(row[0]);
        break;
    default: break;
    }
    // Set on every command, so the host finds the template and its 16 bytes whichever call it
    // takes them from.
    call->state = TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

class Harness : public ::testing::Test {
  protected:
    void SetUp() override {
        SEEN.clear();
        // The table ends at the entry without a dispatch. Swapping the one in "black" lets the
        // harness find the recorder by an ordinary module name.
        for (int i = 0; MODULE_TABLE[i].dispatch; ++i)
            if (std::strcmp(MODULE_TABLE[i].name, "black") == 0) MODULE_TABLE[i].dispatch = recorder;
    }
    void TearDown() override {
        // Closing comes before the table reset, and has to bear being called twice, because a test
        // may already have closed the harness itself.
        harness_close(&h);
        module_table_reset();
    }
    std::vector<int> commands() {
        std::vector<int> out;
        for (const Seen& s : SEEN) out.push_back(s.command);
        return out;
    }
    ModuleHarness h;
};

TEST_F(Harness, OpensOnlyAKnownModuleAtAValidSizeWhoseInitialisationSucceeds) {
    EXPECT_FALSE(harness_open(&h, "no_such_module", 160, 120, {}));
    EXPECT_FALSE(harness_open(&h, "black", 150, 120, {})); // not a multiple of 16
    EXPECT_FALSE(harness_open(&h, "black", 160, 120, {"fail_init"}));
    EXPECT_EQ(CHANNEL_SCRATCH[0], nullptr); // released again
    ASSERT_TRUE(harness_open(&h, "black", 320, 240, {"colour=red"}));
    EXPECT_EQ(FRAME_WIDTH, 320);
    EXPECT_EQ(FRAME_HEIGHT, 240);
    EXPECT_STREQ(config_text("colour"), "red");
    EXPECT_NE(ColtabTable, nullptr);
    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        EXPECT_NE(CHANNEL_SCRATCH[c], nullptr);
        EXPECT_NE(CHANNEL_SCRATCH2[c], nullptr);
        EXPECT_NE(CHANNEL_HELD[c], nullptr);
        EXPECT_NE(harness_frame(&h, c), nullptr);
    }
    EXPECT_NE(MIX_FRAME, nullptr);
    // Of the four opens, the unknown name and the width of 150 are refused before the module is
    // called. The two INITs come from the failing open and the good one, and the failing one gets
    // no RELEASE.
    EXPECT_EQ(commands(), (std::vector<int>{MODCMD_INIT, MODCMD_INIT, MODCMD_COLLECT_PICTURES}));
}

TEST_F(Harness, RowsGetTheirOwnStateCopyAndTheCommandsOfTheHost) {
    ASSERT_TRUE(harness_open(&h, "black", 160, 120, {"colour=red"}));
    harness_attach(&h, 1);
    harness_attach(&h, 4);
    auto* row1 = static_cast<int32_t*>(harness_row_state(&h, 1));
    ASSERT_NE(row1, nullptr);
    EXPECT_NE(static_cast<void*>(row1), static_cast<void*>(TEMPLATE));
    EXPECT_EQ(row1[0], 41);
    EXPECT_EQ(row1[1], 1);
    EXPECT_EQ(static_cast<int32_t*>(harness_row_state(&h, 4))[0], 44);
    EXPECT_EQ(harness_row_state(&h, 0), nullptr); // not attached
    harness_parse(&h, 1, "17");
    harness_tick(&h, 1, 20);
    harness_tick(&h, 1, 30);
    harness_set_time(1234);
    EXPECT_EQ(SHOW_TIME_MS.load(), 1234);
    EXPECT_EQ(row1[3], 17);
    EXPECT_EQ(row1[2], 50);
    EXPECT_EQ(harness_save(&h, 1), (std::vector<std::string>{"first", "second"}));
    SEEN.clear();
    harness_render(&h, 1);
    harness_render(&h, 0); // an empty row: its frame is cleared
    // Both records are row 1's, RENDER then AFTER_FX; clearing the empty row 0 calls no module.
    ASSERT_EQ(SEEN.size(), 2u);
    EXPECT_EQ(SEEN[0].command, MODCMD_RENDER);
    EXPECT_EQ(SEEN[1].command, MODCMD_AFTER_FX);
    EXPECT_EQ(SEEN[0].channel, 1);
    EXPECT_EQ(SEEN[0].layer_state, row1);
    EXPECT_EQ(*SEEN[0].frame, harness_frame(&h, 1));
    EXPECT_EQ(harness_frame(&h, 1)[100], 41u);
    EXPECT_EQ(harness_frame(&h, 0)[100], 0u);
    test::TempFolder folder;
    EXPECT_TRUE(harness_write_picture(&h, 1, "row1.tga"));
    Picture pic{};
    ASSERT_EQ(tga_load_path("row1.tga", &pic), 0);
    EXPECT_EQ(pic.width, 160);
    // The mask drops the alpha byte, leaving the 41 that row 1 painted.
    EXPECT_EQ(pic.pixels32()[5] & 0xFFFFFF, 41u);
    std::free(pic.pixels);
    SEEN.clear();
    harness_close(&h);
    // The attached rows are detached, then the module is released.
    EXPECT_EQ(commands(), (std::vector<int>{MODCMD_DETACH, MODCMD_DETACH, MODCMD_RELEASE}));
    EXPECT_EQ(CHANNEL_HELD[2], nullptr);
}

TEST_F(Harness, FourRowsRenderAtOnceOnTheCallerAndThreeWorkers) {
    ASSERT_TRUE(harness_open(&h, "black", 160, 120, {}));
    for (int row = 0; row < 4; ++row) harness_attach(&h, row);
    // Going from 3 workers to 0 and back to 3 also shows that threads can be started again after a
    // run without them.
    for (int workers : {3, 0, 3}) {
        SEEN.clear();
        harness_render_rows(&h, 0xF, workers);
        std::set<std::thread::id> threads;
        std::set<int> rows;
        for (const Seen& s : SEEN)
            if (s.command == MODCMD_RENDER) {
                threads.insert(s.thread);
                rows.insert(s.layer);
                // Row 0 belongs to the calling thread and the other rows to workers; with no
                // workers, all four belong to the caller.
                EXPECT_EQ(s.thread == std::this_thread::get_id(), workers == 0 || s.layer == 0) << s.layer;
            }
        EXPECT_EQ(rows, (std::set<int>{0, 1, 2, 3}));
        EXPECT_EQ(threads.size(), workers ? 4u : 1u);
        for (int row = 0; row < 4; ++row) EXPECT_EQ(harness_frame(&h, row)[7], uint32_t(40 + row));
    }
    SEEN.clear();
    harness_render_rows(&h, 0x6, 3); // rows 1 and 2 only
    // Two rows with a RENDER and an AFTER_FX each make 4 records.
    EXPECT_EQ(SEEN.size(), 4u);
}

} // namespace
} // namespace tv
