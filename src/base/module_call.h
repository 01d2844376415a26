// The module protocol: the command byte and the call record that every module dispatch and the
// posteffects dispatch take. The module table and the rows that carry the modules are in
// modules/module_table.h.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/frames.h"
#include "base/line_fault.h"

namespace tv {

struct Panel; // a GUI panel, built by the GUI

// The command byte of every module dispatch (and of the posteffects dispatch, 0 to 10).
enum ModuleCommand : uint8_t {
    MODCMD_INIT = 0,
    MODCMD_RESET = 1,
    MODCMD_TICK = 2,
    MODCMD_INPUT = 3,
    MODCMD_RENDER = 4,
    MODCMD_SAVE = 5,
    MODCMD_PARSE = 6,
    MODCMD_DETACH = 7,
    MODCMD_REATTACH = 8,
    MODCMD_RELEASE = 9,
    MODCMD_SWAP_AB = 10,
    MODCMD_BUILD_PANEL = 11,
    MODCMD_AFTER_FX = 12,
    MODCMD_COLLECT_PICTURES = 13,
};
constexpr int MODULE_COMMAND_COUNT = 14;

// The call record. The sender owns it for the length of one or a few commands; a module never keeps
// a pointer to it. Every dispatch writes `state` and `state_size` before it returns.
struct ModuleCall {
    uint8_t time_ms;    // command 2: tick time (low 8 bits)
    void* arg;          // commands 2, 3: the input record; 4, 12: an int holding the channel number
    uint8_t selected;   // commands 4, 12: the rendered row takes the keyboard input
    uint8_t layer;      // the row of every command sent to a row
    uint8_t pfx_status; // answer of the posteffects
    uint8_t unload;     // answer: take the module off its row
    uint8_t flag;       // answer: exclusive-view request for the row
    uint8_t init_error; // answer to 0: initialisation failed
    uint8_t realtime;   // answer to 1: tick in whole 20 ms steps
    uint8_t has_panel;  // answer to 0 from a tool: it has a GUI panel
    uint8_t unknown;    // answer to 6: the line's first word is none of the reader's (module, posteffects)
    LineFault fault;    // answer to 6: a value of the line names nothing the reader has, or is no number
    int32_t speed;      // commands 4, 12: the row's speed in percent
    int32_t next_layer; // posteffects: a further channel whose posteffects run over the same frame
    const char* name;   // commands 0, 13: the module's name
    void (*write_line)(const char* line); // command 5: output for saved parameter lines
    const char* line;                     // command 6: the parameter line to parse
    int32_t state_size;                   // answer to every command
    Panel* panel;                         // command 11: the panel to build into
    void* state;                          // answer to every command: the module's own state record
    void* layer_state;                    // the row's state copy
    FrameSlot* frame;                     // commands 4, 12: the slot to draw into
};

static_assert(std::is_trivially_copyable_v<ModuleCall>, "senders copy and zero the call record whole");

using ModuleDispatch = void (*)(uint8_t command, ModuleCall* call);

} // namespace tv
