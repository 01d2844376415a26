// The README's tables of the state words of the four modules the built-in configuration loads hold to
// the modules: every word a table gives is one its module knows, and every word the module's save
// writes, and every word of vq-3d's table that no save writes, stands in its table. The modules run on
// the harness with the default show's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_fixture.h"
#include "fuzz/fuzz_show_data.h"
#include "modules/generative/vq_3d/vq3d_parts.h"
#include "modules/module_harness.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {
namespace {

using WordTables = std::map<std::string, std::vector<std::string>>;

// README.md of the source tree; a relative source path (as a compiler cache may give it) is relative to
// the build folder.
std::string readme_text() {
    const std::filesystem::path here =
        std::filesystem::path(TV_BUILD_DIR) / std::filesystem::path(__FILE__).parent_path();
    return test::read_file((here.parent_path().parent_path() / "README.md").lexically_normal().string());
}

std::vector<std::string> backticked(std::string_view text) {
    std::vector<std::string> words;
    for (size_t open = text.find('`'); open != std::string_view::npos; open = text.find('`', open)) {
        const size_t close = text.find('`', open + 1);
        if (close == std::string_view::npos) break;
        words.emplace_back(text.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return words;
}

// The first cell of a table row ("| a | b |" gives " a ").
std::string_view first_cell(std::string_view row) {
    const size_t end = row.find('|', 1);
    return row.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
}

// The word tables of the section "Making a show": a table whose header's first cell is "`<module>`
// word" lists, in the first cell of each of its rows, the module's words in backticks.
WordTables word_tables(const std::string& readme) {
    WordTables tables;
    const size_t begin = readme.find("\n## Making a show\n");
    if (begin == std::string::npos) return tables;
    const size_t end = readme.find("\n## ", begin + 1);
    const std::string section = readme.substr(begin, end == std::string::npos ? end : end - begin);
    std::string module;    // the module of the table the line is in, or none
    bool in_table = false; // the line before was a table row
    size_t at = 0;
    while (at < section.size()) {
        size_t next = section.find('\n', at);
        if (next == std::string::npos) next = section.size();
        const std::string_view line = std::string_view(section).substr(at, next - at);
        at = next + 1;
        const bool row = !line.empty() && line[0] == '|';
        if (row && !in_table) {
            const std::string_view head = first_cell(line);
            const std::vector<std::string> name = backticked(head);
            module = name.size() == 1 && head.ends_with("` word ") ? name[0] : "";
            if (!module.empty()) tables[module];
        } else if (row && !module.empty() && !line.starts_with("|-")) {
            for (const std::string& word : backticked(first_cell(line))) tables[module].push_back(word);
        }
        in_table = row;
    }
    return tables;
}

// A vq-3d word stands in the table when it is listed itself, in its first object's form (its first "2"
// dropped: "model2_txt", "fft2_distort", "pos_x2"), or as its numbered family's first member (its
// first digit a "1": "col3_g" under "col1_g", "dot2_size" under "dot1_size").
bool vq3d_listed(const std::set<std::string>& listed, const std::string& word) {
    std::string first_object = word, first_member = word;
    if (const size_t two = word.find('2'); two != std::string::npos) first_object.erase(two, 1);
    if (const size_t digit = word.find_first_of("0123456789"); digit != std::string::npos)
        first_member[digit] = '1';
    return listed.count(word) || listed.count(first_object) || listed.count(first_member);
}

struct ModuleCase {
    const char* module;
    std::vector<std::string> config; // besides its "source_" line, as the built-in configuration has them
    const char* keys;                // pressed on the row before its save: every switch the keys turn on
};

void PrintTo(const ModuleCase& c, std::ostream* out) {
    *out << c.module;
}

class ReadmeWords : public testing::TestWithParam<ModuleCase> {};

TEST_P(ReadmeWords, TheTableListsTheWordsTheModuleKnowsAndSaves) {
    const ModuleCase& c = GetParam();
    const WordTables tables = word_tables(readme_text());
    ASSERT_TRUE(tables.count(c.module)) << "no table of " << c.module << " in README.md";
    const std::vector<std::string>& words = tables.at(c.module);
    ASSERT_FALSE(words.empty());
    const std::set<std::string> listed(words.begin(), words.end());

    test::TempFolder folder;
    ASSERT_TRUE(fuzz::fuzz_show_data()) << "the default show's files";
    ModuleHarness h;
    std::vector<std::string> config = {std::string("source_") + c.module};
    config.insert(config.end(), c.config.begin(), c.config.end());
    // What the module logs as it loads and reads the bare words is left out.
    testing::internal::CaptureStderr();
    if (!harness_open(&h, c.module, 320, 180, config)) {
        testing::internal::GetCapturedStderr();
        FAIL() << c.module << " does not open";
    }
    harness_attach(&h, 0);
    harness_attach(&h, 1);
    for (const char* key = c.keys; *key; ++key) {
        InputEvent event{};
        event.type = INPUT_KEY_DOWN;
        event.key = static_cast<uint8_t>(*key);
        harness_input(&h, 0, event);
    }
    const std::vector<std::string> saved = harness_save(&h, 0);
    // (a) Each listed word alone, as a line of its own: a word of none of the module's is answered.
    std::vector<std::string> unknown;
    for (const std::string& word : words) {
        ModuleCall call{};
        call.line = word.c_str();
        harness_send(&h, 1, MODCMD_PARSE, &call);
        if (call.unknown) unknown.push_back(word);
    }
    harness_close(&h);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(unknown, std::vector<std::string>{}) << "listed, but unknown to " << c.module;

    // (b) The words of the save, and vq-3d's words that no save writes.
    const bool vq3d = std::string_view(c.module) == "vq-3d";
    std::vector<std::string> wanted;
    for (const std::string& line : saved) wanted.push_back(line.substr(0, line.find(',')));
    if (vq3d)
        for (const std::string& word : vq3d_unsaved_words()) wanted.push_back(word);
    ASSERT_FALSE(wanted.empty());
    std::vector<std::string> missing;
    for (const std::string& word : wanted)
        if (vq3d ? !vq3d_listed(listed, word) : !listed.count(word)) missing.push_back(word);
    EXPECT_EQ(missing, std::vector<std::string>{}) << "known to " << c.module << ", but not listed";
}

// picblur's keys C, E, R and V switch on the blend step, fire, flash and the random cut, J, K and L
// take red, green and blue out.
INSTANTIATE_TEST_SUITE_P(BuiltInModules, ReadmeWords,
                         testing::Values(ModuleCase{"picblur", {"picblur_dir=dalmor"}, "CERVJKL"},
                                         ModuleCase{"barok", {}, ""}, ModuleCase{"grass", {}, ""},
                                         ModuleCase{"vq-3d", {}, ""}),
                         [](const testing::TestParamInfo<ModuleCase>& info) {
                             std::string name = info.param.module;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace tv
