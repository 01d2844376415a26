// Small test modules and a test posteffects dispatch that record the commands they get.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "base/config.h"
#include "base/fields.h"
#include "base/mem.h"
#include "base/mixer_flags.h"
#include "base/startup_state.h"
#include "engine/module_host.h"
#include "modules/module_lines.h"
#include "modules/module_table.h"
#include "platform/input_devices.h"

namespace tv::test {

struct FakeState {
    int32_t value;
    int32_t resets;
    uint8_t pad[24];
};

// One command as a test module saw it.
struct FakeCall {
    int command;
    int layer;
    void* layer_state;
    FrameSlot* frame;
    int selected;
    int channel_arg; // the int behind arg for commands 4 and 12, else -1
    int speed;
    int time; // the call record's time byte
    // Command 3: the input record as the module saw it.
    int input_type = 0;
    int key = 0;
    int code = 0;
    uint8_t ctrl = 0, lctrl = 0, rctrl = 0, alt = 0, shift = 0;
    std::string line;                                    // command 6: the parameter line
    std::thread::id thread = std::this_thread::get_id(); // the thread the command ran on
};

// The call as a test module or the test posteffects saw it.
inline FakeCall fake_call(uint8_t command, const ModuleCall* call, int channel) {
    FakeCall c{};
    c.command = command;
    c.layer = call->layer;
    c.layer_state = call->layer_state;
    c.frame = call->frame;
    c.selected = call->selected;
    c.channel_arg = channel;
    c.speed = call->speed;
    c.time = call->time_ms;
    if (command == MODCMD_INPUT && call->arg) {
        const auto* ev = static_cast<const InputEvent*>(call->arg);
        c.input_type = ev->type;
        c.key = ev->key;
        c.code = ev->code;
        c.ctrl = ev->ctrl;
        c.lctrl = ev->lctrl;
        c.rctrl = ev->rctrl;
        c.alt = ev->alt;
        c.shift = ev->shift;
    }
    if (command == MODCMD_PARSE && call->line) c.line = call->line;
    return c;
}

struct FakeModule {
    // Behaviour.
    uint8_t init_error = 0;
    uint8_t has_panel = 0;
    uint8_t realtime = 0;
    int32_t size = sizeof(FakeState);       // state size answered to every command
    int32_t reset_size = sizeof(FakeState); // state size answered to the reset command
    uint32_t init_alloc = 0;                // bytes taken from the counted allocator at init
    int unload_on = -1;                     // command answered with unload (99: every command)
    int flag_on = -1;                       // command answered with flag
    // What happened.
    FakeState state{};
    std::vector<FakeCall> calls;
    std::vector<void*> blocks;

    std::vector<int> commands() const {
        std::vector<int> out;
        for (const FakeCall& c : calls) out.push_back(c.command);
        return out;
    }
};

inline FakeModule FAKES[4];

inline void fake_handle(FakeModule& m, uint8_t command, ModuleCall* call) {
    int channel = (command == MODCMD_RENDER || command == MODCMD_AFTER_FX) && call->arg
                      ? *static_cast<int32_t*>(call->arg)
                      : -1;
    m.calls.push_back(fake_call(command, call, channel));
    auto* row = static_cast<FakeState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT:
        if (m.init_alloc) {
            void* block = nullptr;
            mem_alloc(&block, m.init_alloc);
            m.blocks.push_back(block);
        }
        call->init_error = m.init_error;
        call->has_panel = m.has_panel;
        break;
    case MODCMD_RESET:
        m.state.value = 0;
        ++m.state.resets;
        call->realtime = m.realtime;
        break;
    case MODCMD_TICK:
        if (row) row->value += call->time_ms;
        break;
    case MODCMD_RENDER:
        if (row && call->frame && *call->frame)
            for (int i = 0; i < FRAME_WIDTH * FRAME_HEIGHT; ++i) (*call->frame)[i] = 0x010000u + row->value;
        break;
    case MODCMD_PARSE:
        // "value,n" is the word of the test modules; "caption,n,text" reads a number and takes the rest
        // of the line as it stands.
        if (row && call->line && field_first(call->line) == "value") {
            row->value = util_atoi(field_second(call->line));
        } else if (row && call->line && field_first(call->line) == "caption") {
            row->value = module_line_int(call, field_second(call->line));
            line_fault_rest(&call->fault);
        } else if (call->line) {
            call->unknown = 1;
        }
        break;
    default: break;
    }
    if (m.unload_on == command || m.unload_on == 99) call->unload = 1;
    if (m.flag_on == command) call->flag = 1;
    call->state = &m.state;
    call->state_size = command == MODCMD_RESET ? m.reset_size : m.size;
}

// A module that stands aside: its initialisation fails and it answers an empty state.
inline void standing_aside_dispatch(uint8_t command, ModuleCall* call) {
    static uint8_t empty[1];
    if (command == MODCMD_INIT) call->init_error = 1;
    call->state = empty;
    call->state_size = 0;
}

template <int N> void fake_dispatch(uint8_t command, ModuleCall* call) {
    fake_handle(FAKES[N], command, call);
}

inline constexpr ModuleDispatch FAKE_DISPATCH[4] = {fake_dispatch<0>, fake_dispatch<1>, fake_dispatch<2>,
                                                    fake_dispatch<3>};

// The test posteffects: a 32-byte working copy; the reset writes 100 + channel + 10 x (resets so far).
struct FakePfx {
    int32_t edit[8]{};
    int resets = 0;
    int next_layer_on = -1; // channel whose render answers next_layer
    int next_layer = -1;
    uint8_t status = 0;
    std::vector<FakeCall> calls;

    std::vector<int> layers_of(int command) const {
        std::vector<int> out;
        for (const FakeCall& c : calls)
            if (c.command == command) out.push_back(c.layer);
        return out;
    }
};

inline FakePfx PFX;

inline void fake_pfx_dispatch(uint8_t command, ModuleCall* call) {
    PFX.calls.push_back(fake_call(command, call, -1));
    if (command == MODCMD_RESET) PFX.edit[0] = 100 + call->layer + 10 * PFX.resets++;
    if (command == MODCMD_RENDER && call->layer == PFX.next_layer_on) call->next_layer = PFX.next_layer;
    call->state = PFX.edit;
    call->state_size = sizeof PFX.edit;
    call->pfx_status = PFX.status;
}

// Every test starts from the start-up state of the host, at a small frame size, and leaves it so.
class ModuleHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        restore();
        FRAME_WIDTH = 160;
        FRAME_HEIGHT = 120;
        MODULE_PFX_DISPATCH = fake_pfx_dispatch;
        // The logo show is initialised at every start; here it stands aside, so that the state sizes
        // and commands are the test modules' own (a test may put a test module in its place).
        MODULE_TABLE[1].dispatch = standing_aside_dispatch;
    }
    void TearDown() override { restore(); }

    static void restore() {
        module_host_reset();
        config_clear();
        MASTER_WITH_FX = 0;
        for (FakeModule& m : FAKES) {
            for (void* b : m.blocks) std::free(b);
            m = FakeModule{};
        }
        PFX = FakePfx{};
    }

    // Puts test module n on the table row of the named module and returns its index.
    static int install(int n, const char* name) {
        for (int i = 0; i < MODULE_COUNT; ++i)
            if (std::string(MODULE_TABLE[i].name) == name) {
                MODULE_TABLE[i].dispatch = FAKE_DISPATCH[n];
                return i;
            }
        ADD_FAILURE() << name;
        return -1;
    }

    static void configure(const std::vector<const char*>& lines) {
        for (const char* line : lines) config_add_line(line);
    }

    // Places a module on a row the way events do: the row names it, then attach.
    static void place(int row, int module) {
        module_detach(row);
        LAYER_SLOTS[row].module = module;
        module_attach(row);
    }

    static std::vector<int> loaded_set() {
        std::vector<int> out;
        for (int i = 0; MODULE_TABLE[i].dispatch; ++i)
            if (MODULE_TABLE[i].load_state == MODSTATE_LOADED) out.push_back(i);
        return out;
    }

    // A frame of the engine size with its spare row, filled with a marker.
    struct TestFrame {
        std::vector<uint32_t> pixels;
        FrameSlot slot;
        explicit TestFrame(uint32_t fill)
            : pixels(static_cast<size_t>(FRAME_WIDTH) * (FRAME_HEIGHT + 1), fill), slot(pixels.data()) {}
        bool all(uint32_t value) const {
            for (int i = 0; i < FRAME_WIDTH * FRAME_HEIGHT; ++i)
                if (slot[i] != value) return false;
            return true;
        }
    };
};

} // namespace tv::test
