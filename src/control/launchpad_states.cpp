/*
 * Fills the record pads that are still empty with the texts of matching host files, one file to a
 * pad. Each file is read into a block, which launchpad_take_text turns into the pad's script. The
 * search for an empty pad starts over for each file, so setting the filled flag is what moves the
 * loading on.
 */
#include "control/launchpad_states.h"

#include <cstdlib>

#include "base/config.h"
#include "base/files.h"
#include "base/log.h"
#include "control/launchpad.h"

namespace tv {

namespace {

// The first empty record pad, in the order mode, row, column; false when all are full.
bool first_empty_record(int32_t* mode, int32_t* row, int32_t* column) {
    for (*mode = LP_MODE_RECORDS1; *mode <= LP_MODE_RECORDS3; ++*mode)
        for (*row = 0; *row < LP_SIZE; ++*row)
            for (*column = 0; *column < LP_SIZE; ++*column)
                if (!LP_GRID.pads[*mode][*row][*column].filled) return true;
    return false;
}

} // namespace

bool launchpad_take_text(uint8_t* block, int32_t length, std::string* text) {
    // A negative length returns before the text or the block is touched.
    if (length < 0) return false;
    text->assign(reinterpret_cast<const char*>(block), static_cast<size_t>(length));
    std::free(block);
    return true;
}

void launchpad_load_states() {
    if (!config_has("launchpad_load_states") || !config_has("state_dir")) return;
    // The folder is the configuration's own path of the host, as it is.
    const std::string folder = config_text("state_dir");
    const std::string pattern = folder + "/*.tvs";
    const int32_t count = file_host_count_matches(pattern.c_str());
    for (int32_t i = 0; i < count; ++i) {
        const char* found = file_host_match_name(pattern.c_str(), i);
        if (!found) break;
        const std::string path = folder + "/" + found;
        int32_t mode, row, column;
        // With no empty pad left, the remaining files are not read.
        if (!first_empty_record(&mode, &row, &column)) return;
        LaunchpadPad& pad = LP_GRID.pads[mode][row][column];
        uint8_t* block = nullptr;
        const int32_t length = file_host_read_all(path.c_str(), &block);
        if (!launchpad_take_text(block, length, &pad.script)) {
            log("launcher records: error loading target %s", path.c_str());
            // The pad is still unfilled, so the next file gets it.
            continue;
        }
        pad.filled = 1;
        LP_GRID.names[mode][row][column] = path;
    }
}

} // namespace tv
