/*
 * Sends command numbers to pfx_dispatch and checks what each one touches: the working copy
 * PFX_EDIT, the channel records, the runtime records and the per-channel buffers. The usual method
 * is to fill these with telling byte patterns, send one command, and compare both what should have
 * changed and what should not. Init has to come first because it allocates the buffers that reset
 * clears, the channel exchange moves and release gives back. The later tests reach the same state
 * through command lines, the mixer's copy and exchange functions, and the module host's start-up
 * and shutdown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/module_host.h"
#include "engine/row_actions.h"
#include "mixer/mixer_hooks.h"
#include "pfx_fixture.h"

namespace tv::test {
namespace {

// Every per-channel buffer with its byte size: what reset clears and the channel exchange moves.
struct Buffer {
    std::string name;
    int channel;
    // The address of the global pointer, not of the buffer, so a list made before an exchange or a
    // release still reads what the global holds afterwards.
    void** slot;
    size_t bytes;
};

// Lists the channels one after another with the same eight names in the same order. The exchange
// test computes the partner's index from this, so a buffer added here must be added for each
// channel alike. The sizes follow the current frame size, so the frame size must be set before the
// call.
std::vector<Buffer> all_buffers() {
    std::vector<Buffer> out;
    const size_t map = static_cast<size_t>(pfx_map_bytes()), frame = frame_bytes();
    for (int c = 0; c < PFX_CHANNELS; ++c) {
        // The parameter binds to the global itself whatever its pixel or entry type; a copy of the
        // pointer would leave the list with a dead address.
        auto add = [&](const char* name, auto*& slot, size_t bytes) {
            out.push_back({name, c, reinterpret_cast<void**>(&slot), bytes});
        };
        add("zoom", PFX_ZOOM_MAP[c], map);
        add("offset", PFX_OFFSET_MAP[c], map);
        add("screenshot", PFX_SCREENSHOT[c], frame);
        add("feedback", PFX_FEEDBACK[c], frame);
        add("merge", PFX_MERGE[c], frame);
        add("gapper0", PFX_GAPPER[c][0], frame);
        add("gapper1", PFX_GAPPER[c][1], frame);
        add("emboss", PFX_EMBOSS_TABLE[c], PFX_EMBOSS_TABLE_BYTES);
    }
    return out;
}

// Reads through the pointer at once for any size above zero, so callers rule out null first.
bool all_bytes(const void* p, size_t bytes, uint8_t value) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < bytes; ++i)
        if (b[i] != value) return false;
    return true;
}

// Fills in enough for any command number to be sent blindly: a valid line for the parser, a
// write_line that drops its text, and no further chain. The channel must be a real one, since it
// indexes PFX_CHANNEL.
ModuleCall call_for(int32_t channel) {
    ModuleCall call{};
    call.layer = static_cast<uint8_t>(channel);
    call.layer_state = PFX_CHANNEL[channel];
    call.write_line = [](const char*) {};
    call.line = "nega";
    call.next_layer = -1;
    return call;
}

class PfxDispatch : public PfxTest {
  protected:
    void SetUp() override {
        // The frame size has to stand before init, which allocates buffers of that size.
        start(160, 120);
        ModuleCall call{};
        pfx_dispatch(PFXCMD_INIT, &call);
    }
};

TEST_F(PfxDispatch, EveryCommandAnswersTheWorkingCopy) {
    for (uint8_t command : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 200}) {
        // Set again for each command, because a reset in an earlier round returns it to 0. With
        // the channel's byte at 0, the status shows which of the two records was read.
        PFX_EDIT.screenshot_present = 1;
        records[2].screenshot_present = 0;
        ModuleCall call = call_for(2);
        pfx_dispatch(command, &call);
        EXPECT_EQ(call.state, static_cast<void*>(&PFX_EDIT)) << int(command);
        EXPECT_EQ(call.state_size, static_cast<int32_t>(sizeof(PfxSettings))) << int(command);
        // The working copy's screenshot byte, not the channel's; a reset brings the working copy's back to 0.
        EXPECT_EQ(call.pfx_status, command == PFXCMD_RESET ? 0 : 1) << int(command);
    }
}

TEST_F(PfxDispatch, CommandsWithoutWorkChangeNothing) {
    records[1].zoom_size = 33;
    // Values other than the defaults, so a command that quietly reset either record would be
    // noticed.
    PFX_EDIT.blur_size = 5;
    PFX_EDIT.screenshot_present = 1;
    const PfxSettings edit = PFX_EDIT, record = records[1];
    for (uint8_t command : {7, 8, 11, 12, 13, 200}) {
        ModuleCall call = call_for(1);
        pfx_dispatch(command, &call);
        EXPECT_TRUE(same(PFX_EDIT, edit)) << int(command);
        EXPECT_TRUE(same(records[1], record)) << int(command);
        // The status is still answered from the working copy, even by commands that do nothing
        // else.
        EXPECT_EQ(call.pfx_status, 1);
    }
}

TEST_F(PfxDispatch, ResetOfChannel2ClearsOnlyItsThreeBuffers) {
    std::vector<Buffer> buffers = all_buffers();
    for (const Buffer& b : buffers) {
        ASSERT_NE(*b.slot, nullptr) << b.name << b.channel;
        // Each channel gets its own byte, 0x40 for channel 0 up to 0x43 for channel 3, so a buffer
        // cleared or written for the wrong channel stands out.
        std::memset(*b.slot, 0x40 + b.channel, b.bytes);
    }
    std::memset(PFX_RUNTIME, 0x5A, sizeof PFX_RUNTIME);
    ModuleCall call = call_for(2);
    pfx_dispatch(PFXCMD_RESET, &call);

    // The cleared part is counted in pixels of four bytes, 160 x 120 x 4 = 76800. Should a buffer
    // be longer than that, its tail is not checked here.
    const size_t cleared = size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4;
    for (const Buffer& b : buffers) {
        const bool clears =
            b.channel == 2 && (b.name == "offset" || b.name == "feedback" || b.name == "merge");
        if (clears)
            EXPECT_TRUE(all_bytes(*b.slot, cleared, 0)) << b.name;
        else
            EXPECT_TRUE(all_bytes(*b.slot, b.bytes, uint8_t(0x40 + b.channel))) << b.name << b.channel;
    }
    PfxRuntime fresh, untouched;
    // The record starts uninitialised and is compared byte by byte, so pfx_runtime_defaults has to
    // write each byte of it, padding included.
    pfx_runtime_defaults(&fresh);
    std::memset(&untouched, 0x5A, sizeof untouched);
    for (int c = 0; c < PFX_CHANNELS; ++c)
        EXPECT_EQ(std::memcmp(&PFX_RUNTIME[c], c == 2 ? &fresh : &untouched, sizeof fresh), 0) << c;
    EXPECT_TRUE(same(PFX_EDIT, defaults()));

    // A reset for no channel writes only the working copy.
    PFX_EDIT.nega = 1;
    // Channel 9 does not exist, so the reset must check the number before it indexes a buffer or a
    // runtime. Channel 1 still holding 0x41 and 0x5A afterwards shows that nothing beyond the
    // working copy was written.
    call.layer = 9;
    pfx_dispatch(PFXCMD_RESET, &call);
    EXPECT_TRUE(same(PFX_EDIT, defaults()));
    EXPECT_TRUE(all_bytes(PFX_FEEDBACK[1], frame_bytes(), 0x41));
    EXPECT_EQ(std::memcmp(&PFX_RUNTIME[1], &untouched, sizeof untouched), 0);
}

TEST_F(PfxDispatch, ChannelExchangeMovesExactlyTheChannelBuffersAndRuntimes) {
    std::vector<Buffer> buffers = all_buffers();
    std::vector<void*> before;
    for (const Buffer& b : buffers) before.push_back(*b.slot);
    PfxSettings* channels[PFX_CHANNELS];
    // Kept to show that the dispatcher leaves the record pointers in place; exchanging those is
    // the host's part.
    std::memcpy(channels, PFX_CHANNEL, sizeof channels);
    // Gives each runtime a number of its own, 10 to 13, by which it is recognised after the
    // exchange.
    for (int c = 0; c < PFX_CHANNELS; ++c) PFX_RUNTIME[c].autochange_time = 10 + c;

    ModuleCall call = call_for(0);
    pfx_dispatch(PFXCMD_SWAP01, &call);
    const size_t per_channel = buffers.size() / PFX_CHANNELS;
    for (size_t i = 0; i < buffers.size(); ++i) {
        const int c = buffers[i].channel;
        // With eight buffers per channel, entry 3 of channel 0 must now hold what entry 1 x 8 + 3
        // = 11 held, and entry 11 what entry 3 held. Entries of channels 2 and 3 map to
        // themselves.
        const size_t from = c < 2 ? (1 - c) * per_channel + i % per_channel : i;
        EXPECT_EQ(*buffers[i].slot, before[from]) << buffers[i].name << c;
    }
    for (int c = 0; c < PFX_CHANNELS; ++c) {
        EXPECT_EQ(PFX_CHANNEL[c], channels[c]);
        // The runtime records go with the settings they work on.
        EXPECT_EQ(PFX_RUNTIME[c].autochange_time, 10 + (c < 2 ? 1 - c : c));
    }
}

TEST_F(PfxDispatch, InitSetsRuntimesCountsAndTheGeneratorSwitch) {
    // Filled with junk so that defaults left over from the fixture's own init cannot pass for the
    // work of this one.
    std::memset(PFX_RUNTIME, 0x5A, sizeof PFX_RUNTIME);
    PFX_FONT_COUNT = PFX_OFFSET_COUNT = 5;
    ModuleCall call{};
    pfx_dispatch(PFXCMD_INIT, &call);
    EXPECT_EQ(PFX_GENS_ALL, 0);
    EXPECT_EQ(PFX_FONT_COUNT + PFX_OFFSET_COUNT, 0);
    PfxRuntime fresh;
    pfx_runtime_defaults(&fresh);
    for (const PfxRuntime& r : PFX_RUNTIME) EXPECT_EQ(std::memcmp(&r, &fresh, sizeof r), 0);
    // The pointer is tested first because all_bytes would read through a null one.
    for (const Buffer& b : all_buffers()) EXPECT_TRUE(*b.slot && all_bytes(*b.slot, b.bytes, 0)) << b.name;

    config_add_line("posteffects_gens_all");
    // A second init without a release between them, so init must also work when the buffers are
    // already there; it reads the configuration anew.
    pfx_dispatch(PFXCMD_INIT, &call);
    EXPECT_EQ(PFX_GENS_ALL, 1);

    // Release returns the generator switch to 0 although the configuration line is still present,
    // and leaves null in each buffer pointer.
    pfx_dispatch(PFXCMD_RELEASE, &call);
    EXPECT_EQ(PFX_GENS_ALL, 0);
    for (const Buffer& b : all_buffers()) EXPECT_EQ(*b.slot, nullptr) << b.name << b.channel;
}

TEST_F(PfxDispatch, TickStepsTheChannelsFourGenerators) {
    // Every generator gets different values, so stepping the wrong one or skipping one shows in
    // the comparison.
    for (int n = 0; n < PFX_GENERATORS; ++n) {
        records[1].gen[n].radius = 10 + n;
        records[1].gen[n].speed = 3 * n;
        records[1].gen[n].angle = 0.5f * n;
    }
    records[1].gen[3].interval = 2;
    PfxSettings want = records[1];
    // The expected record is stepped from a copy taken before the tick, with the same 3 ms that
    // the call passes on.
    for (Generator& g : want.gen) gen_step(&g, 3, 1);
    const PfxSettings other = records[2];

    ModuleCall call = call_for(1);
    call.time_ms = 3;
    pfx_dispatch(PFXCMD_TICK, &call);
    EXPECT_TRUE(same(records[1], want));
    EXPECT_TRUE(same(records[2], other));
    // Guards against an empty success: had gen_step done nothing, both records would match without
    // any movement.
    EXPECT_NE(records[1].gen[1].out_y, 0);
}

TEST_F(PfxDispatch, InitAndResetLinesBringTheChannelBack) {
    // The third form shows that leading and trailing blanks, capitals and a further argument do
    // not keep the word from being recognised.
    for (const char* line : {"init", "reset", " RESET ,1"}) {
        parse(&records[2], {"nega", "blur,4", "pipeline,zoom,5,5"}, 2);
        // Different fill bytes mark the working copy, the runtimes and the merge buffer, so each
        // must be restored in its own right.
        std::memset(&PFX_EDIT, 0x11, sizeof PFX_EDIT);
        std::memset(&PFX_RUNTIME[2], 0x22, sizeof(PfxRuntime));
        std::memset(&PFX_RUNTIME[1], 0x22, sizeof(PfxRuntime));
        std::memset(PFX_MERGE[2], 0x33, frame_bytes());
        ModuleCall call = call_for(2);
        call.line = line;
        pfx_dispatch(PFXCMD_PARSE, &call);
        EXPECT_TRUE(same(records[2], defaults())) << line;
        EXPECT_TRUE(same(PFX_EDIT, defaults())) << line;
        EXPECT_EQ(PFX_RUNTIME[2].autochange_index, -1);
        // Four bytes of 0x22 read as one integer: the neighbouring channel's runtime was not
        // touched.
        EXPECT_EQ(PFX_RUNTIME[1].autochange_index, 0x22222222);
        EXPECT_TRUE(all_bytes(PFX_MERGE[2], size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4, 0));
    }
}

TEST_F(PfxDispatch, ResetLaysThePipelineOutOnlyWithTheGui) {
    ModuleCall call = call_for(0);
    pfx_dispatch(PFXCMD_RESET, &call);
    EXPECT_EQ(PFX_PANEL_REFRESH.load(), 0);
    for (const PfxBox& p : PFX_EDIT.pipeline) EXPECT_EQ(p.x + p.y, 0);
    // With the panel shown, a reset also places the boxes of the working copy and asks for a
    // refresh; without it the positions stay at 0 and no refresh is asked for.
    GUI_SHOWN = 1;
    pfx_dispatch(PFXCMD_RESET, &call);
    EXPECT_EQ(PFX_PANEL_REFRESH.load(), 1);
    EXPECT_EQ(PFX_EDIT.pipeline[50].y, 353);
    EXPECT_EQ(PFX_EDIT.pipeline[3].x, 0);
}

// The pipeline-changed flag: raised by everything that may move a channel's boxes, by nothing else.
TEST_F(PfxDispatch, PipelineChangedFlagFollowsThePositions) {
    struct Case {
        const char* label;
        // Held as a function so that the flag can be cleared immediately before the action runs.
        std::function<void()> act;
        uint8_t raised;
    };
    // The rows with 0 matter as much as the others: an unknown box id, lines that move no box, and
    // a copy of a channel onto itself must leave the flag down.
    const Case cases[] = {
        {"reset", [] { pfx_reset(1); }, 1},
        {"init line", [&] { parse(&records[1], {"init"}, 1); }, 1},
        {"reset line", [&] { parse(&records[1], {"reset"}, 1); }, 1},
        {"pipeline line", [&] { parse(&records[1], {"pipeline,blur,1,1"}); }, 1},
        {"channel copy", [] { mixer_pfx_copy_settings(0, 1); }, 1},
        {"unknown id", [&] { parse(&records[1], {"pipeline,sharpen,1,1"}); }, 0},
        {"other line",
         [&] {
             parse(&records[1], {"nega", "gen,1,sin,4"});
         },
         0},
        {"copy onto itself", [] { mixer_pfx_copy_settings(2, 2); }, 0},
    };
    for (const Case& c : cases) {
        PFX_PIPELINE_CHANGED = 0;
        c.act();
        EXPECT_EQ(PFX_PIPELINE_CHANGED.load(), c.raised) << c.label;
    }
}

// The mixer's channel copy: the whole record, with the copy's build caches marked empty since they
// describe the other channel's tables.
TEST_F(PfxDispatch, ChannelCopyTakesTheWholeRecordWithEmptyCaches) {
    parse(&records[1], {"kaleido,100,v2", "gen,3,sin,9", "pipeline,nega,7,8", "plusfx_on"});
    // Gives the cache fields non-empty values, so the copy has something to clear and the source
    // has something to lose if it were cleared by mistake.
    records[1].zoom_map_size = 40;
    records[1].emboss_built_level = records[1].emboss_built_x = records[1].emboss_built_y = 3;
    records[1].offset_built_level = records[1].offset_built_map = 1;
    records[1].order[0] = 50;
    const PfxSettings source = records[1];

    mixer_pfx_copy_settings(1, 0);
    PfxSettings want = source;
    pfx_settings_clear_caches(&want);
    EXPECT_TRUE(same(records[0], want));
    EXPECT_TRUE(same(records[1], source));
    // The numbers just outside 0..3 are tried both as source and as target; a bad source must not
    // alter channel 2, and a bad target must not be written.
    for (int bad : {-1, 4}) {
        mixer_pfx_copy_settings(bad, 2);
        mixer_pfx_copy_settings(2, bad);
    }
    EXPECT_TRUE(same(records[2], defaults()));

    PFX_PANEL_REFRESH = 0;
    mixer_pfx_panel_refresh();
    EXPECT_EQ(PFX_PANEL_REFRESH.load(), 1);
}

// The show's start-up: the host sends init and the resets to these posteffects and keeps four
// records of the defaults; the channel exchange and the shutdown reach them.
TEST(PfxHost, StartsFourDefaultRecordsAndReleases) {
    // This test has no fixture, and the host's state is global, so it is reset before use and
    // again at the end. The configuration is emptied too, so lines added by another test cannot
    // steer the start-up.
    module_host_reset();
    config_clear();
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    GUI_SHOWN = 0;
    module_pfx_init();
    // The host must have taken over the state pointer and size that the dispatcher answers in its
    // call.
    EXPECT_EQ(MODULE_PFX_EDIT, static_cast<void*>(&PFX_EDIT));
    EXPECT_EQ(MODULE_PFX_EDIT_SIZE, static_cast<int32_t>(sizeof(PfxSettings)));
    PfxSettings want;
    pfx_settings_defaults(&want);
    for (PfxSettings* record : PFX_CHANNEL) {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::memcmp(record, &want, sizeof want), 0);
    }

    PfxSettings* const channel0 = PFX_CHANNEL[0];
    // Kept before the exchange, to show that the record and the buffer of channel 0 move to
    // channel 1 together.
    const FrameSlot feedback0 = PFX_FEEDBACK[0];
    mixer_swap_slots();
    EXPECT_EQ(PFX_CHANNEL[1], channel0);
    EXPECT_EQ(PFX_FEEDBACK[1], feedback0);

    module_shutdown_all();
    // Looks at channel 1, where the buffer now lives, so the shutdown is shown to release it after
    // an exchange as well.
    EXPECT_EQ(PFX_FEEDBACK[1], nullptr);
    module_host_reset();
}

} // namespace
} // namespace tv::test
