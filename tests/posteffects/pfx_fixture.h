// The posteffects at a small frame size: the shared values at their start, two channel records of
// their own and the buffers released afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/startup_state.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_dispatch.h"
#include "posteffects/pfx_parse.h"
#include "posteffects/pfx_serialize.h"
#include "posteffects/pfx_settings.h"

namespace tv::test {

// The bytes where two records differ, as " @offset:a/b".
inline std::string differing_bytes(const PfxSettings& a, const PfxSettings& b) {
    std::ostringstream out;
    const auto* x = reinterpret_cast<const uint8_t*>(&a);
    const auto* y = reinterpret_cast<const uint8_t*>(&b);
    for (size_t i = 0; i < sizeof a; ++i)
        if (x[i] != y[i]) out << " @" << i << ":" << int(x[i]) << "/" << int(y[i]);
    return out.str();
}

class PfxTest : public ::testing::Test {
  public:
    PfxSettings records[PFX_CHANNELS] = {};

    void SetUp() override {
        // Buffers a test before may have left at another frame size would be cleared at this one.
        pfx_release_buffers();
        start(640, 480);
    }

    void start(int32_t width, int32_t height) {
        FRAME_WIDTH = width;
        FRAME_HEIGHT = height;
        GUI_SHOWN = 0;
        config_clear();
        PFX_LENS_LEVEL = PFX_TWIRL_LEVEL = 64;
        PFX_FONT_COUNT = PFX_OFFSET_COUNT = 0;
        PFX_PANEL_REFRESH = PFX_PIPELINE_CHANGED = 0;
        for (int c = 0; c < PFX_CHANNELS; ++c) {
            pfx_settings_defaults(&records[c]);
            PFX_CHANNEL[c] = &records[c];
        }
    }

    void TearDown() override {
        pfx_release();
        for (PfxSettings*& p : PFX_CHANNEL) p = nullptr;
    }

    // A record of the defaults at the current frame size.
    static PfxSettings defaults() {
        PfxSettings s;
        pfx_settings_defaults(&s);
        return s;
    }

    static void parse(PfxSettings* s, const std::vector<std::string>& lines, int32_t channel = 0) {
        for (const std::string& line : lines) pfx_parse_line(s, channel, line);
    }

    static std::vector<std::string>& written() {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::vector<std::string> serialize(const PfxSettings& s) {
        written().clear();
        pfx_serialize_record(s, [](const char* line) { written().push_back(line); });
        return written();
    }

    static bool same(const PfxSettings& a, const PfxSettings& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
};

} // namespace tv::test
