// Fuzz target: the modules' list files: picblur's picture bank, aviplay's clip list, slider's picture
// banks and the picture, text and model lists of the other sources. The first byte chooses the list;
// the rest is the file, written in place of the default show's own. The module then opens on the
// module harness at 160 x 120 with the show's other files (its lists are read at its start), and a
// row of it ticks and renders two frames before the module is released again.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_show_data.h"
#include "fuzz_target.h"
#include "modules/module_harness.h"

namespace {

struct ListCase {
    const char* module;
    const char* path;
    std::vector<std::string> config;
};

const ListCase LISTS[] = {
    {"picblur", "dat/pictures/dalmor/list.txt", {"picblur_dir=dalmor"}},
    {"picblur", "dat/pictures/dalmor/night/list.txt", {"picblur_dir=dalmor"}},
    {"aviplay", "dat/aviplay/list.txt", {}},
    {"slider", "dat/slider/list.txt", {}},
    {"slider", "dat/slider/coast/list.txt", {}},
    {"rotozoom", "dat/rotozoom/list.txt", {}},
    {"alfapic", "dat/alfapic/list.txt", {}},
    {"twister", "dat/twister/list.txt", {}},
    {"noise", "dat/noise/list.txt", {}},
    {"picliner", "dat/picliner/list.txt", {}},
    {"banner", "dat/banner/list.txt", {}},
    {"poemviz", "dat/poemviz/list.txt", {}},
    {"vq-3d", "dat/3dview/list.txt", {}},
};
constexpr size_t LIST_COUNT = sizeof LISTS / sizeof LISTS[0];

// The show's own list of each case, put back after the input so that the next one starts from it.
std::vector<std::string>& SHOW_LISTS = *new std::vector<std::string>;

std::string read_all(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void module_lists_init() {
    tv::fuzz::fuzz_work_dir();
    tv::fuzz::fuzz_show_data();
    for (const ListCase& c : LISTS) SHOW_LISTS.push_back(read_all(c.path));
}

void module_lists_one(const uint8_t* data, size_t size) {
    if (size < 1) return;
    const size_t which = data[0] % LIST_COUNT;
    const ListCase& c = LISTS[which];
    tv::fuzz::fuzz_write_file(c.path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::vector<std::string> config = c.config;
    config.insert(config.begin(), std::string("source_") + c.module);
    tv::ModuleHarness h;
    if (tv::harness_open(&h, c.module, 160, 120, config)) {
        tv::harness_attach(&h, 0);
        for (int32_t frame = 0; frame < 2; ++frame) {
            tv::harness_set_time(frame * 40);
            tv::harness_tick(&h, 0, 40);
            tv::harness_render(&h, 0);
        }
    }
    tv::harness_close(&h);
    tv::fuzz::fuzz_write_file(c.path, SHOW_LISTS[which]);
}

} // namespace

TV_FUZZ_TARGET(module_lists, module_lists_init, module_lists_one);
