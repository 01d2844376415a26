// Helpers of the event tests: a clean list and a readable form of it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/config.h"
#include "control/event.h"
#include "control/script_defines.h"

namespace tv {

// "time key=value d" per event, oldest first ("key" alone when it has no value; d for done).
inline std::vector<std::string> event_dump() {
    std::vector<std::string> out;
    for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev) {
        std::string line = std::to_string(e->time_ms) + " " + e->key;
        if (e->value) line += std::string("=") + e->value;
        if (e->done) line += " d";
        out.push_back(line);
    }
    return out;
}

class EventTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        event_list_clear();
        script_defines_clear();
        config_clear();
        EVENT_RECORDING = 1;
        event_work_new_frame();
    }
};

} // namespace tv
