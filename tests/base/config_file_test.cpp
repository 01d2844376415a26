/*
 * Checks how a list file is found and read. The name under a config key is tried first, then the
 * reader's default name, and the text is then read line by line or row by row. Each test writes
 * its files in a temporary folder and captures standard error, so the chosen file shows in the
 * lines read and a failed name in the log. The config table is shared by the whole program, so
 * each case clears it before adding its own line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/config.h"
#include "base/config_file.h"
#include "base/file_fixture.h"
#include "base/list_reader.h"

namespace tv {
namespace {

using test::contains;
using test::TempFolder;
using test::write_file;

// The folder is written with backslashes and without dat/, while the tests write the same files
// below dat/ with forward slashes. The value of config_key replaces default_name inside that
// folder, and owner begins the reader's log lines. Fields not set here are value-initialised.
ListReader font_list() {
    ListReader r{};
    r.owner = "POSTEFFECTS-FONT";
    r.folder = "tarvelin\\posteffects\\font";
    r.default_name = "list.txt";
    r.config_key = "pfx_fontlist";
    r.line_limit = 32;
    return r;
}

// The default list exists in every case, so a name that is missing, empty or refused still ends
// with result 1 and the default's first line; only the log tells these cases apart.
TEST(ConfigFile, ConfiguredNameThenDefaultWithTheirLogLines) {
    TempFolder tmp;
    config_clear();
    write_file("dat/tarvelin/posteffects/font/list.txt", "default.tga 8x8\n");
    write_file("dat/tarvelin/posteffects/font/mine.txt", "mine.tga 4x4\n");
    write_file("outside.txt", "outside.tga 8x8\n"); // beside dat/, never read
    struct Case {
        const char* config;
        int result;
        const char* first_line;
        // Null means that the log is not looked at, not that it must be empty.
        const char* log;
    } cases[] = {
        {nullptr, 1, "default.tga 8x8", nullptr},
        {"pfx_fontlist=mine.txt", 1, "mine.tga 4x4", nullptr},
        {"pfx_fontlist=gone.txt", 1, "default.tga 8x8",
         "POSTEFFECTS-FONT: can't open config: tarvelin\\posteffects\\font\\gone.txt defined by "
         "'pfx_fontlist'"},
        {"pfx_fontlist", 1, "default.tga 8x8", nullptr}, // a key without value names no file
        {"pfx_fontlist=../../../../outside.txt", 1, "default.tga 8x8",
         "> files < pfx_fontlist refused, the name leaves dat/: ../../../../outside.txt"},
    };
    for (const Case& c : cases) {
        config_clear();
        if (c.config) config_add_line(c.config);
        ListReader r = font_list();
        // A wrong count is planted so that the check for 0 after the open proves that opening
        // resets it.
        r.line_count = 5;
        testing::internal::CaptureStderr();
        ASSERT_EQ(config_file_open(&r), c.result) << c.config;
        std::string err = testing::internal::GetCapturedStderr();
        if (c.log) {
            EXPECT_TRUE(contains(err, c.log)) << err;
        }
        EXPECT_EQ(r.line_count, 0);
        char line[64];
        TextReader first;
        // A second reader goes over the bytes the open loaded, so the list may be closed only
        // after this line has been read.
        text_reader_init(&first, r.data, r.size, "list", TEXT_PLAIN);
        ASSERT_EQ(text_reader_line(&first, line, sizeof line), 1);
        EXPECT_STREQ(line, c.first_line);
        config_file_close(&r);
    }
}

// The names on a list's lines come from the list that was read, the configured one or the default, at
// the line's number; the reader's own log lines keep its owner's name.
TEST(ConfigFile, ANamesOriginIsTheListRead) {
    TempFolder tmp;
    write_file("dat/tarvelin/posteffects/font/list.txt", "default.tga 8x8\n");
    // The control byte before the first name is dropped with a warning, and the name still
    // compares equal to mine.tga. The escape ends at the m, which is no hexadecimal digit.
    write_file("dat/tarvelin/posteffects/font/mine.txt", "\x01mine.tga 4x4\nsecond.tga 8x8\n");
    char file[64];
    // Only the first column is wanted: the size after it on each line has no entry here, and
    // LIST_END closes the table.
    const ListField columns[] = {{LIST_TEXT, "file", file, 0, 0, sizeof file},
                                 {LIST_END, nullptr, nullptr, 0, 0, 0}};
    // The empty string stands for a run without a configured name, which reads the default list.
    for (const char* config : {"", "pfx_fontlist=mine.txt"}) {
        config_clear();
        if (config[0]) config_add_line(config);
        ListReader r = font_list();
        ASSERT_EQ(config_file_open(&r), 1);
        testing::internal::CaptureStderr();
        std::vector<std::string> origins;
        while (config_file_next(&r, columns)) {
            const FileOrigin at = text_reader_origin(&r.text);
            // Every row is written into the same buffer, so the name is copied before the next row
            // replaces it.
            origins.push_back(std::string(at.where) + " " + std::to_string(at.line) + " " + file);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        config_file_close(&r);
        if (config[0]) {
            EXPECT_EQ(origins,
                      (std::vector<std::string>{"tarvelin\\posteffects\\font\\mine.txt 1 mine.tga",
                                                "tarvelin\\posteffects\\font\\mine.txt 2 second.tga"}));
            EXPECT_TRUE(contains(err, "WARNING (POSTEFFECTS-FONT) >> control bytes skipped")) << err;
        } else {
            EXPECT_EQ(origins,
                      (std::vector<std::string>{"tarvelin\\posteffects\\font\\list.txt 1 default.tga"}));
        }
    }
}

// When both names fail, the open returns 0, logs one line for each attempt and leaves data null.
TEST(ConfigFile, NoFileAtAll) {
    TempFolder tmp;
    config_clear();
    config_add_line("pfx_fontlist=gone.txt");
    ListReader r = font_list();
    testing::internal::CaptureStderr();
    EXPECT_EQ(config_file_open(&r), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(err, "POSTEFFECTS-FONT: can't open config: tarvelin\\posteffects\\font\\gone.txt"));
    EXPECT_TRUE(
        contains(err, "POSTEFFECTS-FONT: can't open default config: tarvelin\\posteffects\\font\\list.txt"));
    EXPECT_EQ(r.data, nullptr);
}

} // namespace
} // namespace tv
