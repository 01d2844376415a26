/*
 * Loads test modules into the module host, sends them commands through table rows and layer rows,
 * and compares the recorded commands, row states and log lines with what is expected. A test first
 * writes the configuration and puts its recording modules on table rows, and only then calls
 * module_load_all, since loading already sends commands through those rows. Rows are then filled
 * with place and addressed with module_send or the attach, detach, save and restore calls. All of
 * this works on global state, such as FAKES, PFX, MODULE_TABLE and LAYER_SLOTS, which the fixture
 * resets before and after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/engine_settings.h"
#include "engine/input_routing.h"
#include "engine/module_host.h"
#include "module_fakes.h"
#include "modules/fft_band.h"
#include "modules/module_table.h"
#include "platform/input_context.h"

namespace tv::test {
namespace {

using Commands = std::vector<int>;

// One test module to install before loading. With the defaults, {0, "grass"} is a module whose
// initialisation succeeds and which answers the 32 bytes of FakeState.
struct FakeSetup {
    int fake;
    const char* on; // the table row it replaces
    uint8_t init_error = 0;
    int32_t size = sizeof(FakeState);
    uint8_t has_panel = 0;
};

// One loading scenario. The lists fakes and expected run in parallel: expected[i] belongs to
// fakes[i], so both need the same length and order.
struct LoadCase {
    const char* label;
    std::vector<const char*> config;
    std::vector<FakeSetup> fakes;
    // Compared only after the shutdown, so one list covers both phases: 0 and 13 arrive while
    // loading, 9 at the shutdown.
    std::vector<Commands> expected; // per fake: the commands of loading and shutdown
    std::vector<int> loaded;        // the loaded set after loading
    // Covers the sizes answered by modules that fail or stay outside the loaded set too, so it can
    // be larger than any loaded module's state.
    int32_t max_state;
    int32_t overcontrol;
    uint8_t tools;
};

// GoogleTest finds this overload by argument type and prints the label for a failing case; without
// it the parameter would appear as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.label;
}

class ModuleLoad : public ModuleHostTest, public testing::WithParamInterface<LoadCase> {};

// The table is checked between loading and shutdown because the shutdown clears the state pointers
// and sizes; the command logs are compared afterwards, when they are complete.
TEST_P(ModuleLoad, InitAfterLoadAndReleaseReachTheRightModules) {
    const LoadCase& c = GetParam();
    configure(c.config);
    for (const FakeSetup& f : c.fakes) {
        install(f.fake, f.on);
        FAKES[f.fake].init_error = f.init_error;
        FAKES[f.fake].size = f.size;
        FAKES[f.fake].has_panel = f.has_panel;
    }
    module_load_all();
    EXPECT_EQ(loaded_set(), c.loaded);
    EXPECT_EQ(MAX_STATE_SIZE, c.max_state);
    EXPECT_EQ(OVERCONTROL_MODULE, c.overcontrol);
    EXPECT_EQ(TOOL_COUNT, c.tools);
    // Each row has a buffer even when no module is loaded and the largest state size is 0, as in
    // source_key_for_a_tool.
    for (int row = 0; row < LAYER_COUNT; ++row) ASSERT_NE(LAYER_SLOTS[row].state_buf, nullptr);
    for (int m : c.loaded) {
        EXPECT_NE(MODULE_TABLE[m].state, nullptr);
        EXPECT_GT(MODULE_TABLE[m].state_size, 0);
    }
    EXPECT_EQ(MODULE_TABLE[1].load_state, MODSTATE_OFF); // morvax: initialised, never loaded

    module_shutdown_all();
    for (size_t i = 0; i < c.fakes.size(); ++i)
        EXPECT_EQ(FAKES[c.fakes[i].fake].commands(), c.expected[i]) << i;
    EXPECT_TRUE(loaded_set().empty());
    for (int m : c.loaded) {
        EXPECT_EQ(MODULE_TABLE[m].state, nullptr);
        EXPECT_EQ(MODULE_TABLE[m].state_size, 0);
    }
    // The posteffects get exactly one release in each case, also when no module was loaded.
    EXPECT_EQ(PFX.layers_of(MODCMD_RELEASE).size(), 1u);
}

// In sources_off the key overrides source_grass, so grass gets no command, while morvax is still
// initialised and its 12 bytes set the maximum. In init_failure grass answers 500 bytes and an
// error: it gets command 0 but neither 13 nor 9, and 500 still counts. A repeated key initialises
// a module once. The overcontrol index is 34 when noise loads and 0 when it fails. Two of the
// three modules in tools are tools, hence the count 2. A source_ key naming a tool does nothing.
const LoadCase LOAD_CASES[] = {
    {"sources_off",
     {"sources_off", "source_grass"},
     {{0, "grass"}, {1, "morvax", 0, 12}},
     {{}, {0}},
     {},
     12,
     0,
     0},
    {"duplicate_key", {"source_barok", "source_barok"}, {{0, "barok"}}, {{0, 13, 9}}, {31}, 32, 0, 0},
    {"init_failure",
     {"source_grass", "source_barok"},
     {{0, "grass", 1, 500}, {1, "barok", 0, 16}},
     {{0}, {0, 13, 9}},
     {31},
     500,
     0,
     0},
    {"always_initialised", {}, {{0, "morvax", 0, 40}}, {{0}}, {}, 40, 0, 0},
    {"overcontrol",
     {"source_noise", "source_noise_overcontrol"},
     {{0, "noise"}},
     {{0, 13, 9}},
     {34},
     32,
     34,
     0},
    {"overcontrol_of_a_failed_module",
     {"source_noise", "source_noise_overcontrol"},
     {{0, "noise", 1}},
     {{0}},
     {},
     32,
     0,
     0},
    {"tools",
     {"tool_colors", "tool_launchpad", "source_picblur"},
     {{0, "colors", 0, 32, 1}, {1, "launchpad"}, {2, "picblur"}},
     {{0, 13, 9}, {0, 13, 9}, {0, 13, 9}},
     {11, 12, 17},
     32,
     0,
     2},
    {"source_key_for_a_tool", {"source_colors"}, {{0, "colors"}}, {{}}, {}, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModuleLoad, testing::ValuesIn(LOAD_CASES),
                         [](const testing::TestParamInfo<LoadCase>& info) {
                             // The label becomes part of the test name, so it must be unique and
                             // made of letters, digits and underscores.
                             return std::string(info.param.label);
                         });

// The panel answer given at initialisation is added as a bit to the kind of its own table row;
// launchpad, which answers 0, keeps the plain tool kind.
TEST_F(ModuleHostTest, ToolPanelMarksTheKind) {
    configure({"tool_colors", "tool_launchpad"});
    install(0, "colors");
    install(1, "launchpad");
    FAKES[0].has_panel = 1;
    module_load_all();
    EXPECT_EQ(MODULE_TABLE[11].kind, MODKIND_TOOL | MODKIND_HAS_PANEL);
    EXPECT_EQ(MODULE_TABLE[12].kind, MODKIND_TOOL);
}

// The host measures what each module takes from the counted allocator during its initialisation.
// 33 MB gives a line, while half a megabyte above 32 does not. The fixture frees the blocks
// afterwards from each module's blocks list.
TEST_F(ModuleHostTest, LargeModulesAreLoggedWithTheirMegabytes) {
    configure({"source_grass", "source_barok"});
    install(0, "grass");
    install(1, "barok");
    install(2, "morvax");
    FAKES[0].init_alloc = 33u << 20;
    FAKES[1].init_alloc = (32u << 20) + (1u << 19); // 32.5 MB: not more than 32
    FAKES[2].init_alloc = 40u << 20;                // outside the loaded set: no line
    // Capturing starts right before the loading, so the text searched below holds only what the
    // loading writes.
    testing::internal::CaptureStderr();
    module_load_all();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("SOURCE > grass < use 33 MB"), std::string::npos);
    EXPECT_EQ(err.find("barok < use"), std::string::npos);
    EXPECT_EQ(err.find("morvax < use"), std::string::npos);
    EXPECT_NE(err.find("SOURCE > grass < loading"), std::string::npos);
    EXPECT_EQ(err.find("morvax < loading"), std::string::npos);
}

// Runs the program's own modules instead of the recording ones, so the messages about files they
// cannot open serve as proof that their initialisation ran.
TEST_F(ModuleHostTest, BuiltInConfigurationLoadsItsModulesAndInitialisesTheLogoShow) {
    module_table_reset(); // the table as the program starts, the logo show's own row included
    config_load();
    testing::internal::CaptureStderr();
    module_load_all();
    std::string err = testing::internal::GetCapturedStderr();
    // The name is searched together with its brackets, because a bare word such as "render" or
    // "black" could also occur elsewhere in the log.
    for (const char* name : {"black", "ms-dos", "colors", "render", "mtadist", "gridconnect"})
        EXPECT_EQ(err.find(std::string("> ") + name + " <"), std::string::npos) << name;
    // picblur, grass, barok and vq-3d load, with an empty bank, no credits picture and no models here
    // where no data folder exists; the logo show is initialised (its files are missing too) but not
    // loaded.
    for (const char* name : {"picblur", "grass", "barok", "vq-3d"})
        EXPECT_NE(err.find(std::string("SOURCE > ") + name + " < loading"), std::string::npos) << name;
    EXPECT_NE(err.find("picblur access error: pictures\\dalmor\\list.txt"), std::string::npos) << err;
    EXPECT_NE(err.find("FILEREAD ERROR: grass\\credits.tga"), std::string::npos) << err;
    EXPECT_NE(err.find("FILEREAD ERROR: 3dview\\list.txt"), std::string::npos) << err;
    EXPECT_NE(err.find("FILEREAD ERROR: morvax\\txt3.tga"), std::string::npos) << err;
    EXPECT_EQ(err.find("morvax < loading"), std::string::npos);
    // loaded_set walks the table, so the indices come in table order, whatever the order of the
    // configuration lines.
    EXPECT_EQ(loaded_set(), (std::vector<int>{10, 17, 31, 32}));
    // The size answered at initialisation is kept in the table row although the module is not in
    // the loaded set.
    EXPECT_EQ(MODULE_TABLE[1].state_size, 124);
}

// The answer fields are cleared before the row is looked at, so a caller that reuses a call record
// never reads an old unload or flag. The request fields stay as the caller set them, and -1
// reports that no module was reached.
TEST_F(ModuleHostTest, SendToAnEmptyRowClearsOnlyTheAnswers) {
    module_load_all();
    int marker = 0;
    ModuleCall call{};
    call.unload = 1;
    call.flag = 1;
    call.layer = 3;
    call.line = "value,1";
    call.arg = &marker;
    EXPECT_EQ(module_send(0, MODCMD_PARSE, &call), -1);
    EXPECT_EQ(call.unload, 0);
    EXPECT_EQ(call.flag, 0);
    EXPECT_EQ(call.layer, 3);
    EXPECT_STREQ(call.line, "value,1");
    EXPECT_EQ(call.arg, &marker);
    EXPECT_EQ(call.layer_state, nullptr);
    // The valid rows are 0 to 4: -1 and 5 lie just outside, 1000 far beyond, and all three are
    // treated like an empty row.
    for (int row : {-1, 5, 1000}) EXPECT_EQ(module_send(row, MODCMD_PARSE, &call), -1);
}

// Attaching resets the module's own state and copies it into the row's buffer; later commands work
// on that buffer. Two attaches therefore give two resets and drop the 42. "value,5" then sets row
// 0 to 5, the tick adds 3 to the 0 in row 1, and the module's own value stays 0.
TEST_F(ModuleHostTest, OneModuleOnTwoRowsKeepsSeparateRowState) {
    configure({"source_picblur"});
    const int picblur = install(0, "picblur");
    FAKES[0].realtime = 1;
    module_load_all();
    FAKES[0].state.value = 42; // the template's own value never reaches a row after the reset
    place(0, picblur);
    place(1, picblur);
    EXPECT_EQ(LAYER_SLOTS[0].realtime, 1);
    EXPECT_EQ(FAKES[0].state.resets, 2);

    ModuleCall call{};
    call.line = "value,5";
    EXPECT_EQ(module_send(0, MODCMD_PARSE, &call), 0);
    call.time_ms = 3;
    module_send(1, MODCMD_TICK, &call);
    auto* row0 = reinterpret_cast<FakeState*>(LAYER_SLOTS[0].state_buf);
    auto* row1 = reinterpret_cast<FakeState*>(LAYER_SLOTS[1].state_buf);
    EXPECT_EQ(row0->value, 5);
    EXPECT_EQ(row1->value, 3);
    EXPECT_EQ(FAKES[0].state.value, 0);
    const std::vector<FakeCall>& calls = FAKES[0].calls;
    // Guards the index size() - 2 below, which would wrap around on a shorter log.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].layer_state, LAYER_SLOTS[0].state_buf);
    EXPECT_EQ(calls.back().layer_state, LAYER_SLOTS[1].state_buf);
    EXPECT_EQ(calls.back().layer, 1);
}

// The row buffers are sized by the largest state answered at initialisation, here 8 bytes. The
// reset then answers 32, so the attach must copy no more than 8: the two integers value and
// resets. Copying the full answer would write past the buffer.
TEST_F(ModuleHostTest, AttachNeverCopiesBeyondTheRowCopy) {
    configure({"source_grass"});
    const int grass = install(0, "grass");
    FAKES[0].size = 8;
    FAKES[0].reset_size = sizeof(FakeState); // larger than any size reported at initialisation
    module_load_all();
    ASSERT_EQ(MAX_STATE_SIZE, 8);
    FAKES[0].state.resets = 0;
    place(2, grass);
    auto* row = reinterpret_cast<int32_t*>(LAYER_SLOTS[2].state_buf);
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[1], 1); // resets, within the 8 bytes; the rest was cut (the sanitizer build checks)
}

// The two directions are told apart by distinct values: saving replaces the row's 3 with the
// module's 7, and restoring replaces that 7 with the row's 9.
TEST_F(ModuleHostTest, LayerSaveCopiesTheModuleIntoTheRowAndRestoreBack) {
    configure({"source_grass"});
    const int grass = install(0, "grass");
    module_load_all();
    place(4, grass);
    auto* row = reinterpret_cast<FakeState*>(LAYER_SLOTS[4].state_buf);
    FAKES[0].state.value = 7;
    row->value = 3;
    module_layer_save(4);
    EXPECT_EQ(row->value, 7);
    row->value = 9;
    module_layer_restore(4);
    EXPECT_EQ(FAKES[0].state.value, 9);
    for (int r : {-1, 0, 5}) {
        module_layer_save(r); // empty or outside: nothing
        module_layer_restore(r);
    }
    EXPECT_EQ(FAKES[0].state.value, 9);
}

// No render is running, so the host can send the detach and empty the row before module_send
// returns. The caller finds unload at 0 because the host has already acted on the answer.
TEST_F(ModuleHostTest, UnloadOutsideTheRenderDetachesAtOnce) {
    configure({"source_grass"});
    const int grass = install(0, "grass");
    module_load_all();
    place(1, grass);
    // Filled by hand because place sets only the module index; otherwise there would be no text
    // whose clearing could be seen.
    std::strcpy(LAYER_SLOTS[1].module_text, "grass");
    FAKES[0].unload_on = MODCMD_PARSE;
    FAKES[0].calls.clear();
    ModuleCall call{};
    call.line = "value,1";
    module_send(1, MODCMD_PARSE, &call);
    EXPECT_EQ(FAKES[0].commands(), (Commands{MODCMD_PARSE, MODCMD_DETACH}));
    EXPECT_EQ(LAYER_SLOTS[1].module, -1);
    EXPECT_EQ(LAYER_SLOTS[1].module_text[0], 0);
    EXPECT_EQ(call.unload, 0);
}

// The log must hold one detach, not two: an unload answered while the row is being detached must
// not start another detach.
TEST_F(ModuleHostTest, UnloadAnsweredToDetachIsIgnored) {
    configure({"source_grass"});
    const int grass = install(0, "grass");
    module_load_all();
    FAKES[0].unload_on = 99; // every command
    LAYER_SLOTS[0].module = grass;
    module_attach(0);
    FAKES[0].calls.clear();
    module_detach(0);
    EXPECT_EQ(FAKES[0].commands(), (Commands{MODCMD_DETACH}));
    EXPECT_EQ(LAYER_SLOTS[0].module, -1);
}

// The spectrum band a module published goes with the modules: after the host's reset no band is
// published, as at the start, and the 3D model viewer cuts nothing.
TEST_F(ModuleHostTest, TheResetTakesThePublishedBandBack) {
    // All three values differ from the start values -1, 0 and 0, so each check fails if the reset
    // leaves its variable alone.
    FFT_BAND_TOP = 40;
    FFT_BAND_BOTTOM = 80;
    FFT_BAND_INWARD = 1;
    module_host_reset();
    EXPECT_EQ(FFT_BAND_TOP.load(), -1);
    EXPECT_EQ(FFT_BAND_BOTTOM.load(), 0);
    EXPECT_EQ(FFT_BAND_INWARD.load(), 0);
}

// Outside interactive play, and in key-trigger mode, a key goes to the triggers and to the overcontrol
// module (input command 3 on its own state record), and is then consumed; without an overcontrol
// module nobody gets it.
TEST_F(ModuleHostTest, KeysForTheTriggersReachTheOvercontrolModule) {
    configure({"source_grass", "source_grass_overcontrol"});
    const int grass = install(0, "grass");
    module_load_all();
    ASSERT_EQ(OVERCONTROL_MODULE, grass);
    input_routing_install();
    // Trigger mode matters only in interactive play: with interactive at 0 the key gets through
    // without it, with interactive at 1 it needs trigger mode.
    struct Case {
        uint8_t interactive, trigger_mode;
        bool reached;
    } cases[] = {{0, 0, true}, {1, 1, true}, {1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.interactive) << int(c.trigger_mode));
        // Drops what the previous case left in the input state, so each case sees exactly the one
        // key queued below.
        input_reset();
        QUIT_STATE = 0;
        INTERACTIVE = c.interactive;
        KEY_TRIGGER_MODE = c.trigger_mode;
        FAKES[0].calls.clear();
        KEY_QUEUE[KEY_QUEUE_COUNT++] = KeyQueueEntry{1, 0x22, 0, 'G'};
        input_keyboard_poll();
        if (!c.reached) {
            EXPECT_TRUE(FAKES[0].calls.empty());
            continue;
        }
        ASSERT_EQ(FAKES[0].commands(), (Commands{MODCMD_INPUT}));
        EXPECT_EQ(FAKES[0].calls[0].key, 'G');
        EXPECT_EQ(FAKES[0].calls[0].input_type, INPUT_KEY_DOWN);
        // The module sits on no row here, so it gets its own state record instead of a row's
        // buffer.
        EXPECT_EQ(FAKES[0].calls[0].layer_state, &FAKES[0].state);
        EXPECT_EQ(INPUT_EVENT.type, INPUT_CONSUMED);
    }

    // Repeats the settings of the first case, which did reach the module; trigger mode is still 0
    // from the last case. Only the missing overcontrol module, index 0, explains the empty log.
    OVERCONTROL_MODULE = 0;
    INTERACTIVE = 0;
    FAKES[0].calls.clear();
    KEY_QUEUE[KEY_QUEUE_COUNT++] = KeyQueueEntry{1, 0x22, 0, 'G'};
    input_keyboard_poll();
    EXPECT_TRUE(FAKES[0].calls.empty());
    // The routing stays installed, as the program (and every test) has it.
    input_reset();
    INTERACTIVE = 0;
}

// The row's mark is set only by a command that was answered with flag, so the tick leaves it at 0.
// Unlike unload, the answer also stays in the call record for the caller.
TEST_F(ModuleHostTest, FlagAnswerMarksTheRow) {
    configure({"source_grass"});
    const int grass = install(0, "grass");
    module_load_all();
    place(2, grass);
    FAKES[0].flag_on = MODCMD_INPUT;
    ModuleCall call{};
    module_send(2, MODCMD_TICK, &call);
    EXPECT_EQ(LAYER_SLOTS[2].flag, 0);
    module_send(2, MODCMD_INPUT, &call);
    EXPECT_EQ(LAYER_SLOTS[2].flag, 1);
    EXPECT_EQ(call.flag, 1);
}

// After the first command each channel is reset in turn through the one working copy, which is
// saved to that channel before the next reset overwrites it. Channel 0 is reset a second time at
// the end.
TEST_F(ModuleHostTest, PosteffectsStartWithDefaultsPerChannel) {
    testing::internal::CaptureStderr();
    module_pfx_init();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_LT(err.find("> posteffects < init"), err.find(". loading combos"));
    EXPECT_LT(err.find(". loading combos"), err.find("> 3dsystem < init"));
    std::vector<std::pair<int, int>> seen;
    for (const FakeCall& c : PFX.calls) seen.push_back({c.command, c.layer});
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 0}}));
    EXPECT_EQ(MODULE_PFX_EDIT, static_cast<void*>(PFX.edit));
    EXPECT_EQ(MODULE_PFX_EDIT_SIZE, static_cast<int32_t>(sizeof PFX.edit));
    auto first = [](int c) { return reinterpret_cast<int32_t*>(PFX_CHANNEL[c])[0]; };
    // The test posteffects write 100 + channel + 10 x earlier resets. Channel 0 first gets 100,
    // channels 1 to 3 get 111, 122 and 133, and the fifth reset gives channel 0 the value 100 + 0
    // + 40 = 140.
    EXPECT_EQ(first(0), 140); // reset again after the combos
    EXPECT_EQ(first(1), 111);
    EXPECT_EQ(first(2), 122);
    EXPECT_EQ(first(3), 133);

    // Loads channel 2 into the working copy; the changed copy is then stored to channel 1, which
    // takes the 5 in place of its 111.
    module_pfx_to_edit(2);
    EXPECT_EQ(PFX.edit[0], 122);
    PFX.edit[0] = 5;
    module_pfx_from_edit(1);
    EXPECT_EQ(first(1), 5);
    // The channels just outside 0 to 3 must copy nothing in either direction, so the 5 in the
    // working copy survives.
    for (int c : {-1, 4}) {
        module_pfx_to_edit(c);
        module_pfx_from_edit(c);
    }
    EXPECT_EQ(PFX.edit[0], 5);
}

} // namespace
} // namespace tv::test
