// Every module reads its own saved lines back as lines of its language: each line that a row's save
// writes names a word the module knows, a name it has and a number where it reads one, so that the
// script's "state" event says nothing about a state the module wrote itself, but for the empty name of
// a row that shows no picture; a word of none of them is answered as unknown. The modules run on the
// harness with the default show's files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "fuzz/fuzz_show_data.h"
#include "modules/module_harness.h"
#include "modules/module_table.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {
namespace {

TEST(ModuleSavedLines, EveryModuleReadsItsOwnSavedLinesAsKnown) {
    test::TempFolder folder;
    ASSERT_TRUE(fuzz::fuzz_show_data()) << "the default show's files";
    int32_t saving = 0, lines = 0;
    for (int32_t i = 0; MODULE_TABLE[i].dispatch; ++i) {
        const std::string name = MODULE_TABLE[i].name;
        SCOPED_TRACE(name);
        ModuleHarness h;
        // The camera source shows its test pattern: no device is opened.
        testing::internal::CaptureStderr();
        const bool opened =
            harness_open(&h, name.c_str(), 1280, 720, {"source_" + name, "capture_device=pattern"});
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(opened);
        harness_attach(&h, 0);
        harness_attach(&h, 1);
        // Row 0 steps on from its defaults: the picture modules' W key takes their next picture.
        InputEvent key{};
        key.type = INPUT_KEY_DOWN;
        key.key = 'W';
        harness_input(&h, 0, key);
        harness_tick(&h, 0, 40);
        const std::vector<std::string> saved = harness_save(&h, 0);
        saving += saved.empty() ? 0 : 1;
        for (const std::string& line : saved) {
            ModuleCall call{};
            call.line = line.c_str();
            harness_send(&h, 1, MODCMD_PARSE, &call);
            EXPECT_EQ(call.unknown, 0) << line;
            // A row that shows no picture saves an empty name ("pic,"): read back, it names nothing,
            // changes nothing and is answered so, as the script's line of it is told.
            const bool empty_name = !line.empty() && line.find(',') == line.size() - 1;
            EXPECT_EQ(call.fault.kind, empty_name ? LINE_FAULT_NAME : LINE_FAULT_NONE)
                << line << " (field " << int(call.fault.field) << ")";
            ++lines;
        }
        // A word of none of them is answered as unknown by every module that a channel row shows (the
        // tools run on the tool row, and the logo show over the picture).
        ModuleCall call{};
        call.line = "no_such_word,1";
        harness_send(&h, 1, MODCMD_PARSE, &call);
        const bool channel_module = MODULE_TABLE[i].kind == MODKIND_SOURCE && name != "morvax";
        EXPECT_EQ(call.unknown, channel_module ? 1 : 0);
        harness_close(&h);
    }
    // The picture, model and text modules among them save names of what they hold.
    EXPECT_GE(saving, 25);
    EXPECT_GE(lines, 400);
}

} // namespace
} // namespace tv
