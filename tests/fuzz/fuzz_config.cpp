// Fuzz target: the configuration. The input is two texts cut at the first zero byte. The first one's
// first line is the command line, the others are configuration lines, added to the store and looked up
// by their keys; the frame size is then taken from the store. The second text is a list file that the
// configuration may name ("fuzz_list=..."), opened through the file layer as the modules open theirs.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/config_file.h"
#include "base/fields.h"
#include "base/startup_state.h"
#include "engine/startup.h"
#include "fuzz_target.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size() && lines.size() < 400) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void check_entries() {
    tv::fuzz::fuzz_check(tv::CONFIG_COUNT >= 0 && tv::CONFIG_COUNT <= tv::CONFIG_CAPACITY,
                         "entry count within the capacity");
    for (int32_t i = 0; i < tv::CONFIG_COUNT; ++i) {
        const tv::ConfigEntry& e = tv::CONFIG_TABLE[i];
        tv::fuzz::fuzz_check(std::memchr(e.key, 0, sizeof e.key) && std::memchr(e.value, 0, sizeof e.value),
                             "entry texts end inside their fields");
    }
}

void read_list() {
    char file[24] = "", title[24] = "";
    uint8_t number = 0;
    const tv::ListField columns[] = {
        {tv::LIST_TEXT, "file", file, 0, 0, sizeof file},
        {tv::LIST_NUMBER, "number", &number, 0, 100, 0},
        {tv::LIST_QUOTED, "title", title, 0, 0, sizeof title},
        {tv::LIST_END, nullptr, nullptr, 0, 0, 0},
    };
    tv::ListReader reader{"FUZZ", "lists", "list.txt", "fuzz_list", 256, 0, nullptr, 0, {}, {}, {}};
    if (!tv::config_file_open(&reader)) return;
    while (tv::config_file_next(&reader, columns)) {
        tv::fuzz::fuzz_check(std::memchr(file, 0, sizeof file) && std::memchr(title, 0, sizeof title),
                             "list texts end inside their fields");
    }
    tv::config_file_close(&reader);
}

void config_one(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = tv::fuzz::fuzz_split(data, size, 2);
    std::vector<std::string> lines = lines_of(parts[0]);
    tv::startup_read_mode(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) tv::config_add_line(lines[i].c_str());
    check_entries();
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string key = lines[i].substr(0, lines[i].find('='));
        tv::field_trim_lower(key);
        const char* k = key.c_str();
        tv::fuzz::fuzz_check(tv::config_has_value(k) <= tv::config_has(k), "a value only with its key");
        tv::fuzz::fuzz_check(std::strlen(tv::config_text(k)) <= tv::CONFIG_TEXT_MAX, "values within 63");
        tv::config_int(k);
        int32_t v = tv::config_int_clamped(k, -5, 5);
        tv::fuzz::fuzz_check(v == -1 || (v >= -5 && v <= 5), "clamped values inside their range");
    }
    tv::FRAME_WIDTH = 640;
    tv::FRAME_HEIGHT = 480;
    if (tv::startup_frame_size())
        tv::fuzz::fuzz_check(tv::FRAME_WIDTH % 16 == 0 && tv::FRAME_WIDTH >= 160 && tv::FRAME_WIDTH <= 4096 &&
                                 tv::FRAME_HEIGHT >= 120 && tv::FRAME_HEIGHT <= 2048,
                             "a frame size taken only inside its limits");
    tv::fuzz::fuzz_write_file("dat/lists/list.txt", parts[1]);
    tv::fuzz::fuzz_write_file("dat/lists/other.txt", parts[1] + "\nextra.tga 7 \"from the other list\"\n");
    read_list();
    tv::config_clear();
}

void config_init() {
    tv::fuzz::fuzz_work_dir();
}

} // namespace

TV_FUZZ_TARGET(config, config_init, config_one);
