// Fuzz target: MIDI message sequences through the mapper, and the launcher list. The running engine
// (160 x 120, the default show's files under dat/) has two MIDI ports of the fake backend: "knobs" as
// the controller input and "launchpad" as the Launchpad grid. The input is three texts cut at zero
// bytes: configuration lines (the controller map, the touch pad, the relative banks), added after the
// two device lines; the launcher list "tarvelin\launcher\list.txt", read when the grid starts; and the
// messages, three bytes each (the first byte's low bit picks the port, its top bit is set as a status
// byte's), delivered as the ports deliver them, the engine stepping a frame after every four.
#include <cstdint>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "control/event.h"
#include "control/launchpad.h"
#include "control/midi_inputs.h"
#include "control/midi_mapper.h"
#include "engine/engine_step.h"
#include "fuzz_engine.h"
#include "fuzz_show_data.h"
#include "fuzz_target.h"
#include "os/midi.h"

namespace {

constexpr size_t CONFIG_LINES_MAX = 64;
constexpr size_t MESSAGES_MAX = 256;
int32_t ENGINE_CONFIG_COUNT = 0;

void midi_init() {
    tv::fuzz::fuzz_engine_start();
    tv::fuzz::fuzz_show_data();
    tv::midi_backend_select(tv::MIDI_BACKEND_FAKE);
    tv::midi_fake_set_ports({"knobs", "launchpad"});
    ENGINE_CONFIG_COUNT = tv::CONFIG_COUNT;
}

void midi_one(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = tv::fuzz::fuzz_split(data, size, 3);
    tv::fuzz::fuzz_show_reset();
    // The engine's own lines stay; the input's come after the two devices.
    tv::CONFIG_COUNT = ENGINE_CONFIG_COUNT;
    tv::config_add_line("midi_control_device=knobs");
    tv::config_add_line("midi_launch_device=launchpad");
    for (const std::string& line : tv::fuzz::fuzz_lines(parts[0], CONFIG_LINES_MAX))
        tv::config_add_line(line.c_str());
    tv::fuzz::fuzz_write_file("dat/tarvelin/launcher/list.txt", parts[1]);
    tv::midi_mapper_init();

    const std::string& bytes = parts[2];
    int32_t now = 0;
    for (size_t i = 0; i + 3 <= bytes.size() && i / 3 < MESSAGES_MAX; i += 3) {
        const uint8_t first = uint8_t(bytes[i]);
        tv::midi_fake_send(
            first & 1, {uint8_t(first | 0x80), uint8_t(bytes[i + 1] & 0x7F), uint8_t(bytes[i + 2] & 0x7F)});
        if (i / 3 % 4 == 3 || i + 6 > bytes.size()) {
            tv::SHOW_TIME_MS = now;
            tv::FRAME_DELTA_MS = 20;
            tv::engine_step();
            now += 20;
        }
    }
    tv::input_midi_close_all();
    tv::launchpad_shutdown();
    tv::launchpad_close_output();
    tv::CONFIG_COUNT = ENGINE_CONFIG_COUNT;
    tv::fuzz::fuzz_show_clear();
}

} // namespace

TV_FUZZ_TARGET_DONE(midi, midi_init, midi_one, tv::fuzz::fuzz_engine_stop);
