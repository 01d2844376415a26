/*
 * Fills the configuration store line by line, loads it into the schema tables and checks the
 * values, the written text, the saved file and the error report. The path is the same throughout:
 * config_add_line feeds the store, config_desc_load_all carries it into the tables, and all_tables
 * turns the tables back into text. The store, the tables, CONFIG_NAME and GUI_HOOKS are global, so
 * the fixture resets them around each test. Lines have to be added before the load, and edits to a
 * table row have to come after it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/file_fixture.h"
#include "base/file_size_limit.h"
#include "base/startup_state.h"
#include "gui/gui_hooks.h"
#include "gui/setup/config_schema.h"

namespace tv {
namespace {

using test::read_file;
using test::TempFolder;
using test::write_file;

class ConfigSchema : public ::testing::Test {
  protected:
    void SetUp() override {
        config_clear();
        config_schema_reset();
        CONFIG_NAME = "tarvelin.cfg";
        // load_sample replaces two of the hooks with its own functions, so the whole set is copied
        // here and put back in TearDown; otherwise later tests would run with them.
        saved_hooks = GUI_HOOKS;
    }
    void TearDown() override {
        GUI_HOOKS = saved_hooks;
        CONFIG_NAME.clear();
        config_clear();
        config_schema_reset();
    }
    // A store as a user's configuration might fill it, loaded into the tables.
    void load_sample() {
        // A line without '=' only switches its key on (fastquit loads as enabled 1, value 0),
        // while one with '=' also brings a value or a text.
        for (const char* line :
             {"log", "fastquit", "fps_max=50", "replay=dalmor.ctl", "display_primary=gui",
              "display_secondary=<none>", "gui_windowed", "source_black", "source_typer",
              "typer_font=fonts/big.txt", "capture_device=2", "midi_mixer_blur=20", "osc_port=9000"})
            config_add_line(line);
        // Both hooks answer for midi_mixer_blur alone and agree with the store line above:
        // enabled, controller 20. Changing one number means changing the other.
        GUI_HOOKS.midi_key_enabled = [](const char* key) {
            return std::string(key) == "midi_mixer_blur" ? 1 : 0;
        };
        GUI_HOOKS.midi_controller_of = [](const char* key) {
            return std::string(key) == "midi_mixer_blur" ? 20 : -1;
        };
        config_desc_load_all();
        // Set after the load, straight in the table; the writer test expects it to add the line
        // cf2=black below source_black.
        config_find_desc(CONFIG_SOURCES, "source_black")->value = 12; // its hot key: cf2
    }
    std::string all_tables() {
        // The order of the tables is the order of the sections in the file: the save test compares
        // this string with the whole of what config_save wrote.
        return config_write_table(CONFIG_GENERAL) + config_write_table(CONFIG_SOURCES) +
               config_write_table(CONFIG_MIDI_MIXER) + config_write_table(CONFIG_MIDI_OTHER);
    }
    GuiHooks saved_hooks{};
    TempFolder folder;
};

TEST_F(ConfigSchema, TablesHoldTheirRowsAndLoadEachTypeFromTheStore) {
    auto rows = [](const ConfigKeyDesc* t) {
        // The tables carry no length; a row with a null key ends each one and is not counted.
        int n = 0;
        while (t[n].key) ++n;
        return n;
    };
    // Adding or removing a row means updating its count here as well as the golden file.
    EXPECT_EQ(rows(CONFIG_GENERAL), 61);
    EXPECT_EQ(rows(CONFIG_SOURCES), 36);
    EXPECT_EQ(rows(CONFIG_MIDI_MIXER), 66);
    EXPECT_EQ(rows(CONFIG_MIDI_OTHER), 27);
    load_sample();
    struct Case {
        ConfigKeyDesc* table;
        const char* key;
        uint8_t enabled;
        int32_t value;
        const char* text;
    } cases[] = {
        {CONFIG_GENERAL, "fastquit", 1, 0, nullptr},
        {CONFIG_GENERAL, "interactive", 0, 0, nullptr},
        {CONFIG_GENERAL, "fps_max", 1, 50, nullptr},
        {CONFIG_GENERAL, "loader_priority", 0, 3, nullptr},
        {CONFIG_GENERAL, "replay", 1, 0, "dalmor.ctl"},
        {CONFIG_GENERAL, "record", 0, 0, "timeline.ctl"},
        {CONFIG_GENERAL, "display_primary", 1, 1, nullptr},
        {CONFIG_GENERAL, "display_secondary", 1, 0, nullptr},
        {CONFIG_SOURCES, "source_black", 1, 12, nullptr},
        {CONFIG_SOURCES, "source_ocean", 0, 0, nullptr},
        {CONFIG_SOURCES, "typer_font", 1, 0, "fonts/big.txt"},
        {CONFIG_SOURCES, "capture_device", 1, 2, nullptr},
        {CONFIG_MIDI_MIXER, "midi_mixer_blur", 1, 20, nullptr},
        {CONFIG_MIDI_MIXER, "midi_mixer_xfade", 0, 0, nullptr},
        {CONFIG_GENERAL, "# Tarvelin config file #", 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        ConfigKeyDesc* d = config_find_desc(c.table, c.key);
        ASSERT_NE(d, nullptr) << c.key;
        EXPECT_EQ(d->enabled, c.enabled) << c.key;
        EXPECT_EQ(d->value, c.value) << c.key;
        if (c.text) {
            EXPECT_STREQ(config_desc_text(d), c.text) << c.key;
        }
    }
    // This lookup takes no table and passes over rows that are off: typer_font is found in the
    // sources, while record exists but is off and gives null.
    EXPECT_EQ(config_find_enabled_desc("typer_font"), config_find_desc(CONFIG_SOURCES, "typer_font"));
    EXPECT_EQ(config_find_enabled_desc("record"), nullptr);
    EXPECT_EQ(config_find_desc(CONFIG_GENERAL, "nothing"), nullptr);
}

TEST_F(ConfigSchema, WriterMatchesTheGoldenFile) {
    load_sample();
    const std::string text = all_tables();
    // The golden file is kept with plain line feeds; the writer ends every line with CR LF.
    const std::string stored =
        read_file((std::filesystem::path(__FILE__).parent_path() / "data" / "config_golden.cfg").string());
    std::string golden;
    for (char c : stored) golden += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_FALSE(stored.empty());
    // Kept for comparing by hand. It has CR LF line ends, unlike the stored golden file, so a
    // plain diff marks every line.
    if (text != golden) write_file(std::string(TV_BUILD_DIR) + "/config_golden_actual.cfg", text);
    EXPECT_TRUE(text == golden) << "the written file differs from tests/gui/data/config_golden.cfg";
    // What the golden file shows, spelled out.
    EXPECT_EQ(text.rfind(
                  "###########################\r\n# Tarvelin config file #\r\n###########################\r\n"
                  "# ----------------------------------\r\n# Startup & Engine\r\n",
                  0),
              0u);
    // The line ends on both sides make each entry match a whole line: fps_max=50 is not found in
    // ;fps_max=50 or in fps_max=500.
    for (const char* line :
         {"\r\nfps_max=50\r\n", "\r\n;loader_priority=3\r\n", "\r\ndisplay_primary=gui\r\n",
          "\r\ndisplay_secondary=<none>\r\n", "\r\nsource_black\r\ncf2=black\r\n", "\r\n;source_ocean\r\n",
          "\r\nmidi_mixer_blur=20\r\n", "\r\n;replay_music=music.mp3\r\n",
          "\r\n# ----------------------------------\r\n# \r\n# ----------------------------------\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') ASSERT_EQ(text[i - 1], '\r') << "every line ends with CR LF";
    // A switched-off number keeps its value; a display of value 2 is an output.
    config_find_desc(CONFIG_GENERAL, "fps_max")->enabled = 0;
    config_find_desc(CONFIG_GENERAL, "fps_max")->value = 60;
    config_find_desc(CONFIG_GENERAL, "display_secondary")->value = 2;
    // Written again without a reload, so the new 60 can come only from the table; the store still
    // says 50.
    const std::string changed = all_tables();
    EXPECT_NE(changed.find("\r\n;fps_max=60\r\n"), std::string::npos);
    EXPECT_NE(changed.find("\r\ndisplay_secondary=output\r\n"), std::string::npos);
}

TEST_F(ConfigSchema, SaveKeepsABackupAndAFailedSaveLosesNothing) {
    load_sample();
    write_file("tarvelin.cfg", "old configuration\r\n");
    // The older backup is made read-only below, and the save still has to replace it with the
    // previous configuration.
    write_file("tarvelin.cfg.bak", "older backup\r\n");
    ::chmod("tarvelin.cfg.bak", 0400);
    ASSERT_EQ(config_save(), 0);
    EXPECT_EQ(read_file("tarvelin.cfg"), all_tables());
    EXPECT_EQ(read_file("tarvelin.cfg.bak"), "old configuration\r\n");
    // The full listing also proves that the save left no temporary file behind.
    EXPECT_EQ(test::files_below("."), (std::vector<std::string>{"tarvelin.cfg", "tarvelin.cfg.bak"}));
    struct stat st;
    ASSERT_EQ(::stat("tarvelin.cfg", &st), 0);
    // The mask drops the file type bits; what remains is read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The disk fills while the new file is written: the old file stays whole, the backup holds it too,
    // and no temporary file is left.
    write_file("tarvelin.cfg", "kept configuration\r\n");
    {
        // The old file's 20 bytes fit within 64, the text of the tables does not, so the backup
        // can be made before the write of the new file fails.
        test::FileSizeLimit full(64);
        testing::internal::CaptureStderr();
        EXPECT_EQ(config_save(), -1);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR (config_save) >> can't write tarvelin.cfg"), std::string::npos) << err;
    EXPECT_EQ(read_file("tarvelin.cfg"), "kept configuration\r\n");
    EXPECT_EQ(read_file("tarvelin.cfg.bak"), "kept configuration\r\n");
    EXPECT_EQ(test::files_below("."), (std::vector<std::string>{"tarvelin.cfg", "tarvelin.cfg.bak"}));
    // A first save has no old file to keep.
    CONFIG_NAME = "fresh.cfg";
    EXPECT_EQ(config_save(), 0);
    EXPECT_FALSE(std::filesystem::exists("fresh.cfg.bak"));
    // No name, or one outside the working folder, is refused.
    testing::internal::CaptureStderr();
    // The last name starts inside the folder and still climbs out: a/.. is the folder itself, and
    // the next .. is its parent. Looking only at the start of a name would miss it.
    for (const char* name : {"", "/tmp/elsewhere.cfg", "../up.cfg", "a/../../up.cfg"}) {
        CONFIG_NAME = name;
        EXPECT_EQ(config_save(), -1) << name;
    }
    // The messages are dropped, but the call is needed to end the capture, as gtest allows one at
    // a time.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists("../up.cfg"));
}

TEST_F(ConfigSchema, ErrorReportCountsMissingFoldersAndFiles) {
    std::filesystem::create_directories("avi");
    std::filesystem::create_directories("dat");
    // The replay is configured as here.ctl without a folder and is found under dat.
    write_file("dat/here.ctl", "x");
    struct Case {
        std::vector<const char*> lines;
        int32_t errors;
        const char* ending;
    } cases[] = {
        {{"avi_dir=avi", "replay=here.ctl"}, 0, "\n#F3#NO ERRORS FOUND"},
        {{"avi_dir=avi", "replay=missing.ctl"}, 1, "\n#FD#[! ^O1^O ERROR FOUND !]\n"},
        {{"avi_dir=nowhere", "snap_dir=snap", "replay=here.ctl"}, 2, "\n#FD#[! ^O2^O ERRORS FOUND !]\n"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty store and fresh tables, or the lines of the case before
        // would count as well.
        config_clear();
        config_schema_reset();
        for (const char* line : c.lines) config_add_line(line);
        config_desc_load_all();
        config_error_report();
        EXPECT_EQ(CONFIG_ERROR_COUNT, c.errors);
        // Guards the subtraction below: on a shorter report it would wrap around and substr would
        // throw.
        ASSERT_GE(CONFIG_REPORT.size(), std::strlen(c.ending));
        EXPECT_EQ(CONFIG_REPORT.substr(CONFIG_REPORT.size() - std::strlen(c.ending)), c.ending)
            << CONFIG_REPORT;
        EXPECT_EQ(CONFIG_REPORT.rfind("*** CONFIG #F1#TARVELIN.CFG#F7# ERROR REPORT ***\n \n", 0), 0u);
        EXPECT_EQ(CONFIG_REPORT_ROWS, 1);
    }
    // Reads the report left by the last case, the one with avi_dir=nowhere, so that case has to
    // stay last.
    EXPECT_NE(CONFIG_REPORT.find("* INVALID OUTPUT DIRECTORY for saving AVI video files: nowhere\n"),
              std::string::npos);
    // A message is cut at 109 characters.
    CONFIG_REPORT.clear();
    // The leading "* " and the line feed come on top of the 109, so the whole line is 112
    // characters long.
    config_error_line(std::string(150, 'm').c_str());
    EXPECT_EQ(CONFIG_REPORT, "* " + std::string(109, 'm') + "\n");
}

} // namespace
} // namespace tv
