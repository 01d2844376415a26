// Fuzz target: the configuration schema's writer. The input is configuration lines (cut at LF, a CR
// before it dropped), added to the store; the MIDI map is built from them as at start-up, the four
// tables are loaded from the store and written, and the error report is made. The written text must
// hold only whole CR LF lines, and read back into an empty store it must load and write the same text
// again.
#include <cstdint>
#include <string>
#include <vector>

#include "base/config.h"
#include "control/midi_mapper.h"
#include "control/midi_store.h"
#include "fuzz_target.h"
#include "gui/gui_hooks.h"
#include "gui/setup/config_schema.h"
#include "os/midi.h"

namespace {

constexpr size_t LINES_MAX = 400;

void add_lines(const std::string& text, const char* end) {
    size_t start = 0, count = 0;
    const size_t step = std::string(end).size();
    while (start < text.size() && count++ < LINES_MAX) {
        size_t stop = text.find(end, start);
        if (stop == std::string::npos) stop = text.size();
        std::string line = text.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        tv::config_add_line(line.c_str());
        start = stop + step;
    }
}

// The store's lines through the MIDI map and the tables into the writer's text.
std::string written() {
    tv::midi_mapper_init();
    tv::config_schema_reset();
    tv::config_desc_load_all();
    return tv::config_write_table(tv::CONFIG_GENERAL) + tv::config_write_table(tv::CONFIG_SOURCES) +
           tv::config_write_table(tv::CONFIG_MIDI_MIXER) + tv::config_write_table(tv::CONFIG_MIDI_OTHER);
}

void schema_init() {
    tv::fuzz::fuzz_work_dir();
    tv::midi_backend_select(tv::MIDI_BACKEND_FAKE);
    tv::midi_fake_set_ports({});
    tv::GUI_HOOKS.midi_key_enabled = tv::midi_key_enabled;
    tv::GUI_HOOKS.midi_controller_of = tv::midi_controller_of;
}

void schema_one(const uint8_t* data, size_t size) {
    tv::config_clear();
    add_lines(std::string(reinterpret_cast<const char*>(data), size), "\n");
    const std::string first = written();
    tv::config_error_report();
    size_t start = 0;
    while (start < first.size()) {
        const size_t stop = first.find("\r\n", start);
        tv::fuzz::fuzz_check(stop != std::string::npos, "every written line ends with CR LF");
        const std::string line = first.substr(start, stop - start);
        tv::fuzz::fuzz_check(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos,
                             "a written line holds no line break and no zero byte");
        start = stop + 2;
    }
    tv::config_clear();
    add_lines(first, "\r\n");
    tv::fuzz::fuzz_check(written() == first, "the written text loads back to the same text");
    tv::config_clear();
    tv::config_schema_reset();
    tv::midi_store_clear();
}

} // namespace

TV_FUZZ_TARGET(schema, schema_init, schema_one);
