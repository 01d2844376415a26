// The configuration file writer: the four schema tables, section by section, switched-off rows
// commented out, every line ended by CR LF. The old file is kept as a backup and the new one takes
// its place, each written whole through a temporary name, so that a failed write never loses it.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/file_names.h"
#include "base/file_write.h"
#include "base/files.h"
#include "base/log.h"
#include "base/startup_state.h"
#include "gui/setup/config_schema.h"

namespace tv {

namespace {

const char* const HOT_KEY_NAMES[21] = {"",    "f1",  "f2",  "f3",  "f4",  "f5",  "f6",
                                       "f7",  "f8",  "f9",  "f10", "cf1", "cf2", "cf3",
                                       "cf4", "cf5", "cf6", "cf7", "cf8", "cf9", "cf10"};
constexpr size_t SOURCE_PREFIX = 7; // "source_"

void fail(const char* what, const std::string& path) {
    log("ERROR (config_save) >> %s %s: %s", what, path.c_str(), std::strerror(errno));
}

} // namespace

std::string config_write_table(const ConfigKeyDesc* table) {
    std::string out;
    for (const ConfigKeyDesc* d = table; d && d->key; ++d) {
        if (d->type == CFG_SKIP || d->key == CONFIG_KEY_MARKER) continue;
        if (d->section) {
            out += "# ----------------------------------\r\n# ";
            out += d->section;
            out += "\r\n# ----------------------------------\r\n";
        }
        std::string line = d->enabled ? "" : ";";
        line += d->key;
        std::string second;
        switch (d->type) {
        case CFG_INT:
        case CFG_MIDI_CONTROLLER:
        case CFG_MIDI_BUTTON: line += "=" + std::to_string(d->value); break;
        case CFG_TEXT: line += std::string("=") + config_desc_text(d); break;
        case CFG_DISPLAY:
        case CFG_DISPLAY_SECOND:
            if (d->value == 0) line += "=<none>";
            if (d->value == 1) line += "=gui";
            if (d->value == 2) line += "=output";
            break;
        case CFG_SOURCE:
            if (d->value >= 1 && d->value <= 20 && std::strlen(d->key) > SOURCE_PREFIX)
                second = std::string(HOT_KEY_NAMES[d->value]) + "=" + (d->key + SOURCE_PREFIX);
            break;
        default: break;
        }
        out += line + "\r\n";
        if (!second.empty()) out += second + "\r\n";
    }
    return out;
}

int32_t config_save() {
    const std::string name = CONFIG_NAME;
    if (name.empty()) {
        log("ERROR (config_save) >> no configuration file is named");
        return -1;
    }
    if (!file_show_folder_name(FileOrigin{"config_save"}, name.c_str()).ok()) return -1;
    const std::string text = config_write_table(CONFIG_GENERAL) + config_write_table(CONFIG_SOURCES) +
                             config_write_table(CONFIG_MIDI_MIXER) + config_write_table(CONFIG_MIDI_OTHER);
    const std::string backup = name + ".bak";
    // The old file goes to the backup first, then the new one takes its place.
    if (file_host_exists(name.c_str())) {
        uint8_t* old = nullptr;
        const int32_t size = file_host_read_all(name.c_str(), &old);
        const bool kept = size >= 0 && file_write_atomic(backup, old, size_t(size), 0600);
        std::free(old);
        if (!kept) {
            fail("can't keep the backup", backup);
            return -1;
        }
    }
    if (!file_write_atomic(name, text, 0600)) {
        fail("can't write", name);
        return -1;
    }
    log("> config < saved %s", name.c_str());
    return 0;
}

} // namespace tv
