#include "base/config.h"

#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/log.h"
#include "base/startup_state.h"

namespace tv {

ConfigEntry CONFIG_TABLE[CONFIG_CAPACITY];
int32_t CONFIG_COUNT = 0;

namespace {
const ConfigEntry* config_find(const char* key) {
    for (int32_t i = 0; i < CONFIG_COUNT; ++i)
        if (std::strcmp(CONFIG_TABLE[i].key, key) == 0) return &CONFIG_TABLE[i];
    return nullptr;
}

// Copies a trimmed, lower-cased text into an entry field, cutting it to 63 characters; a cut that ends
// in blanks is trimmed again, so that a stored text reads back the same from a written line.
void config_store(char* dest, std::string text, const char* what, const char* line) {
    field_trim_lower(text);
    if (text.size() > CONFIG_TEXT_MAX) {
        log("WARNING (config_add_line) >> %s cut to %d characters: %s", what, CONFIG_TEXT_MAX, line);
        text.resize(CONFIG_TEXT_MAX);
        field_trim_lower(text);
    }
    std::memcpy(dest, text.c_str(), text.size() + 1);
}
} // namespace

void config_clear() {
    std::memset(CONFIG_TABLE, 0, sizeof CONFIG_TABLE);
    CONFIG_COUNT = 0;
}

void config_add_line(const char* line) {
    if (!line || line[0] == 0 || line[0] == '#' || line[0] == ';') return;
    if (CONFIG_COUNT >= CONFIG_CAPACITY) {
        log("ERROR (config_add_line) >> maximum %d entries, line dropped: %s", CONFIG_CAPACITY, line);
        return;
    }
    // The line ends at a line break (a command-line argument may hold one), so that every stored
    // entry can be written back as one line.
    const std::string text(line, std::strcspn(line, "\r\n"));
    const size_t eq = text.find('=');
    std::string key = text.substr(0, eq);
    std::string value = eq == std::string::npos ? std::string() : text.substr(eq + 1);
    ConfigEntry& entry = CONFIG_TABLE[CONFIG_COUNT];
    config_store(entry.key, key, "key", line);
    config_store(entry.value, value, "value", line);
    ++CONFIG_COUNT;
}

int config_load() {
    static const char* const LINES[] = {
        "log",          "fastquit",          "no_shutdown_logo", "master_with_fx",
        "mmx",          "replay=dalmor.ctl", "music=quelb.mp3",  "source_grass",
        "source_barok", "source_vq-3d",      "source_picblur",   "picblur_dir=dalmor",
        "res_x=1280",   "res_y=720",         "render_mth=4",     "fps_max=50",
        "log",
    };
    for (const char* line : LINES) config_add_line(line);
    if (START_WINDOWED == 1)
        config_add_line("gui_windowed");
    else if (START_SECONDARY == 1)
        config_add_line("display_secondary=output");
    else
        config_add_line("display_primary=output");
    return 0;
}

int config_has(const char* key) {
    return config_find(key) ? 1 : 0;
}

int config_has_value(const char* key) {
    const ConfigEntry* e = config_find(key);
    return e && e->value[0] ? 1 : 0;
}

const char* config_text(const char* key) {
    const ConfigEntry* e = config_find(key);
    return e ? e->value : "";
}

int32_t config_int(const char* key) {
    const ConfigEntry* e = config_find(key);
    return e ? util_atoi(e->value) : -1;
}

int32_t config_int_clamped(const char* key, int32_t min, int32_t max) {
    const ConfigEntry* e = config_find(key);
    return e ? util_clamp(util_atoi(e->value), min, max) : -1;
}

} // namespace tv
