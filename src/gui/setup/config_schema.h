// The configuration schema that the setup screen edits and saves: four tables of key descriptors
// (general settings, sources, mixer MIDI controls, other MIDI controls), the error report of
// missing folders and files, and the writer of the configuration file.
#pragma once

#include <cstdint>
#include <string>

#include "base/config.h"

namespace tv {

struct TextInputWidget;

enum ConfigKeyType : uint8_t {
    CFG_FLAG = 0,
    CFG_INT = 1,
    CFG_TEXT = 2,
    CFG_COMMENT = 3,
    CFG_MIDI_CONTROLLER = 4,
    CFG_MIDI_BUTTON = 5,
    CFG_DISPLAY = 6,        // the primary display
    CFG_DISPLAY_SECOND = 7, // the secondary display
    CFG_SOURCE = 8,
    CFG_SKIP = 0xFF,
};

struct ConfigKeyDesc {
    uint8_t flags;       // layout hints of the setup pages
    uint8_t enabled;     // 0: written commented out
    const char* key;     // the whole line for a comment; null ends a table
    uint8_t type;        // ConfigKeyType
    const char* section; // a section header is written before the row when set
    const char* format;  // int: "display format,min,max,default"; text: the default
    TextInputWidget* edit;
    int32_t value; // int: the number; MIDI: the controller; display: 0 none, 1 gui, 2 output;
                   // source: hot-key index 1..20 (0 none)
    char loaded[CONFIG_TEXT_MAX + 1]; // text: the value read from the configuration
};

extern ConfigKeyDesc CONFIG_GENERAL[];
extern ConfigKeyDesc CONFIG_SOURCES[];
extern ConfigKeyDesc CONFIG_MIDI_MIXER[];
extern ConfigKeyDesc CONFIG_MIDI_OTHER[];
constexpr int32_t CONFIG_GENERAL_ROWS = 61, CONFIG_SOURCES_ROWS = 36, CONFIG_MIDI_MIXER_ROWS = 66,
                  CONFIG_MIDI_OTHER_ROWS = 27;
// A key pointer that rows may carry to be passed over by the look-ups.
extern const char CONFIG_KEY_MARKER[];
// While set, loading a row keeps it switched on.
extern uint8_t CONFIG_KEEP_ENABLED;

// The tables back to their built-in state: switches, defaults, no bound fields.
void config_schema_reset();
void config_desc_load(ConfigKeyDesc* desc);
// Every row of the four tables from the store.
void config_desc_load_all();
ConfigKeyDesc* config_find_desc(ConfigKeyDesc* table, const char* key);
ConfigKeyDesc* config_find_enabled_desc(const char* key);
// The text a text row stands for: its bound field's text, else the loaded text.
const char* config_desc_text(const ConfigKeyDesc* desc);

// The error report of the setup's report page.
extern std::string CONFIG_REPORT;
extern int32_t CONFIG_ERROR_COUNT;
extern int32_t CONFIG_REPORT_TIME; // SHOW_TIME_MS when the report was built
extern int32_t CONFIG_REPORT_ROWS; // rows of the report frame shown so far
constexpr int32_t CONFIG_ERROR_MESSAGE_MAX = 109;

void config_error_line(const char* message);
void config_check_dir(const char* key, const char* format, uint8_t search);
void config_check_file(const char* key, const char* format);
void config_error_report();

// The lines of one table, each ended by CR LF.
std::string config_write_table(const ConfigKeyDesc* table);
// Writes the four tables to CONFIG_NAME through a temporary file that then replaces it, the old
// file kept as CONFIG_NAME.bak. 0, or -1 (logged) with the old file untouched.
int32_t config_save();

} // namespace tv
