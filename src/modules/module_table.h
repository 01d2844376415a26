// The module table and the rows: every picture source and tool is a state record and one dispatch
// function that takes a command byte and a call record (base/module_call.h). The rows (layers) are
// where the modules run; a module's index in MODULE_TABLE is its number everywhere else.
#pragma once

#include <array>
#include <cstdint>

#include "base/module_call.h"

namespace tv {

// Bits of ModuleEntry::kind.
enum ModuleKind : uint8_t {
    MODKIND_SOURCE = 1,    // a picture source, switched on by "source_%s"
    MODKIND_TOOL = 2,      // a tool, switched on by "tool_%s"
    MODKIND_HAS_PANEL = 8, // set by the loader for a tool that reported a GUI panel
};

// Values of ModuleEntry::load_state.
enum ModuleLoadState : uint8_t {
    MODSTATE_OFF = 0,
    MODSTATE_LOADED = 1, // initialised; gets the after-load and release commands
    MODSTATE_ALWAYS = 4, // initialised even when not configured; the loader sets it back to 0
};

// One row of the module table. A row with no dispatch ends the table.
struct ModuleEntry {
    ModuleDispatch dispatch;
    const char* name;       // lower case, may hold a hyphen
    const char* short_name; // at most 7 characters, for the GUI's lists
    uint8_t kind;           // ModuleKind bits
    uint8_t load_state;     // ModuleLoadState
    Panel* panel;           // the module's own panel, built with the live control screen
    void* state;            // the module's own state record, as reported at initialisation
    int32_t state_size;
};

constexpr int MODULE_COUNT = 48;
extern std::array<ModuleEntry, MODULE_COUNT + 1> MODULE_TABLE; // 48 modules and the end row

// One row (layer) on which a module runs. Rows 0 to 3 are the mixer channels; row 4 carries no channel.
struct LayerSlot {
    char name[16];        // "down", "up", "right", "master", "tool"
    char short_name[16];  // "s1", "s2", "s3", "mst", "tl"
    int32_t module;       // index in MODULE_TABLE, -1 when the row is empty
    char module_text[32]; // names the row's module for display and saving
    uint8_t* state_buf;   // the row's state copy, MAX_STATE_SIZE bytes
    uint8_t pfx_status;   // status the channel's posteffects returned last
    uint8_t flag;         // exclusive-view request
    uint8_t speed;        // percent of real time
    uint8_t realtime;     // ticked in whole 20 ms steps
};

constexpr int LAYER_COUNT = 5;
constexpr int LAYER_TOOL = 4;
extern std::array<LayerSlot, LAYER_COUNT> LAYER_SLOTS;

// The row selected for input: 0 to 3 one row, 4 rows 0 and 1 together.
extern int32_t CURRENT_ROW;

// Puts the module table, the rows and CURRENT_ROW back to their start-up contents. The rows' state
// copies are not released here (the host owns them).
void module_table_reset();

} // namespace tv
