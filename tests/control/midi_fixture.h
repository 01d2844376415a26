// Helpers of the MIDI tests: the fake MIDI backend with two ports, hooks that record what the mapper
// and the grid ask of the layers above, and a clean mapper, event list and input record.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "control/event.h"
#include "control/launchpad.h"
#include "control/midi_hooks.h"
#include "control/midi_inputs.h"
#include "control/midi_mapper.h"
#include "control/midi_ring.h"
#include "os/midi.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv::test {

// What the hooks saw.
struct MidiSeen {
    std::map<std::string, int32_t> vars; // the mixer variables the hooks hand out
    int mixer_calls = 0;
    int rows_calls = 0;
    int routes = 0;
    std::vector<int32_t> pfx_resets;
    int32_t combos = 0;
    std::vector<std::string> changed_in_mixer; // keys changed while the mixer's controls ran
    std::vector<int32_t> types_in_rows;        // the input record's type as the rows got it
    std::vector<std::vector<int8_t>> knobs_in_rows;
};
inline MidiSeen SEEN;

inline const char* const WATCHED_KEYS[] = {"midi_mixer_xfade", "midi_mixer_blur", "midi_touchpad_x"};

inline void install_midi_test_hooks() {
    SEEN = MidiSeen{};
    MIDI_HOOKS.mixer_midi = [] {
        ++SEEN.mixer_calls;
        for (const char* k : WATCHED_KEYS)
            if (midi_changed(k)) SEEN.changed_in_mixer.push_back(k);
    };
    MIDI_HOOKS.rows_input = [] {
        ++SEEN.rows_calls;
        SEEN.types_in_rows.push_back(INPUT_EVENT.type);
        SEEN.knobs_in_rows.emplace_back(&INPUT_EVENT.knob_delta[0][0], &INPUT_EVENT.knob_delta[0][0] + 32);
    };
    MIDI_HOOKS.keys_route = [] { ++SEEN.routes; };
    MIDI_HOOKS.mixer_var = [](const char* name) -> int32_t* { return &SEEN.vars[name]; };
    MIDI_HOOKS.pfx_reset = [](int32_t row) { SEEN.pfx_resets.push_back(row); };
    MIDI_HOOKS.combo_count = [] { return SEEN.combos; };
    MIDI_HOOKS.combo_slot = [](int32_t n) { return n + 100; };
}

class MidiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        config_clear();
        event_list_clear();
        EVENT_RECORDING = 1;
        INPUT_EVENT = InputEvent{};
        ENGINE_POINTER = InputPointer{};
        FRAME_WIDTH = 320;
        FRAME_HEIGHT = 240;
        SHOW_TIME_MS = 0;
        midi_backend_select(MIDI_BACKEND_FAKE);
        midi_fake_set_ports({"knobs", "launchpad"});
        install_midi_test_hooks();
    }
    void TearDown() override {
        input_midi_close_all();
        launchpad_shutdown();
        launchpad_close_output();
        midi_fake_set_ports({});
        midi_backend_select(MIDI_BACKEND_RTMIDI);
        midi_hooks_clear();
        midi_store_clear();
        event_list_clear();
        config_clear();
    }
    static void configure(std::initializer_list<const char*> lines) {
        for (const char* l : lines) config_add_line(l);
        midi_mapper_init();
    }
    // One controller change as the poll takes it from the ring.
    static void cc(uint8_t controller, uint8_t value) {
        ASSERT_TRUE(midi_ring_push(controller, value));
        midi_poll();
    }
};

// The values of the events with the key, oldest first.
inline std::vector<std::string> event_values(const char* key) {
    std::vector<std::string> out;
    for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
        if (std::string(e->key) == key) out.push_back(e->value ? e->value : "");
    return out;
}

} // namespace tv::test
