// The event interpreter on a clean event list and trigger list, in a temporary folder, with a fake
// clock and fake posteffects and combo targets that record what they get.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/config.h"
#include "base/file_fixture.h"
#include "base/show_time.h"
#include "base/snap_requests.h"
#include "control/event.h"
#include "control/event_fixture.h"
#include "control/script_defines.h"
#include "control/script_load.h"
#include "engine/event_dispatch.h"
#include "engine/module_fakes.h"
#include "engine/show_clock.h"
#include "engine/triggers.h"
#include "mixer/mixer_state.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"
#include "platform/music.h"
#include "posteffects/pfx_combo_command.h"

namespace tv::test {

// A command line as a fake posteffects or combo target saw it.
struct TargetLine {
    int command;
    int layer;
    std::string line;
    bool operator==(const TargetLine&) const = default;
};

inline std::vector<TargetLine> PFX_LINES, COMBO_LINES;
inline int32_t FAKE_NOW = 0;

inline void line_pfx(uint8_t command, ModuleCall* call) {
    if (command == MODCMD_PARSE) PFX_LINES.push_back({command, call->layer, call->line ? call->line : ""});
    call->state = nullptr;
    call->state_size = 0;
}

inline void line_combo(ModuleCall* call) {
    COMBO_LINES.push_back({-1, call->layer, call->line ? call->line : ""});
}

class InterpreterTest : public ModuleHostTest {
  protected:
    void SetUp() override {
        ModuleHostTest::SetUp();
        MODULE_PFX_DISPATCH = line_pfx;
        EVENT_COMBO_COMMAND = line_combo;
        reset();
    }
    void TearDown() override {
        reset();
        EVENT_COMBO_COMMAND = combo_command;
        ModuleHostTest::TearDown();
    }
    static void reset() {
        event_list_clear();
        script_defines_clear();
        config_clear();
        EVENT_RECORDING = 1;
        trigger_list_clear();
        sound_tracker_reset();
        clock_reset();
        CLOCK_TIMER = [] { return FAKE_NOW; };
        FAKE_NOW = 0;
        event_work_new_frame();
        QUIT_STATE = 0;
        SNAP_REQUEST = STATE_SNAP_REQUEST = 0;
        GUI_SNAP_REQUEST = 0;
        PRINTSCREEN_REQUEST = 0;
        INPUT_EVENT = InputEvent{};
        ENGINE_POINTER = InputPointer{};
        INPUT_SETS = InputSets{};
        for (int32_t& s : JOY_BUTTON_STATE) s = 0;
        PFX_LINES.clear();
        COMBO_LINES.clear();
    }

    // Script text appended to the event list in file order, every line pending.
    static void load(const std::string& text) {
        script_load_text(text.data(), static_cast<int32_t>(text.size()));
    }

    // The event part of one frame at the show time: the time triggers, then the due events.
    static void frame(int32_t now) {
        SHOW_TIME_MS = now;
        trigger_fire(TRIG_TIME, trigger_check);
        event_work_new_frame();
        event_fire_due(now, event_filter, event_dispatch);
    }

    // One script line posted at the show time (or its own) and the frame run.
    static void run(int32_t now, const std::string& line) {
        post_line(now, line);
        frame(now);
    }
    static void post_line(int32_t at, const std::string& line) {
        int32_t running = at;
        script_parse_line(&running, line.c_str(), POST_DIRECT);
    }

    // Occurrences of a part in the text.
    static int count_of(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++n;
        return n;
    }

    TempFolder folder;
};

} // namespace tv::test
