// Fuzz target: the posteffects' command lines and the combo files. The first byte chooses the channel
// (0..3); the rest is three texts cut at zero bytes: a combo file, loaded with the combo folder's
// other files at start-up ("tarvelin\combos\fuzz.cmb"); command lines, parsed into the channel's
// record as the "pfx" event sends them; and combo command lines ("select", "apply", "autochange..."),
// run for the channel as the combo event runs them. The channel then renders three frames of the
// running engine at 160 x 120 through its module and posteffects, ticked in between. The record's
// written lines, read back into the defaults, must come to write the same lines again.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/frames.h"
#include "engine/module_host.h"
#include "engine/module_render.h"
#include "fuzz_engine.h"
#include "fuzz_target.h"
#include "posteffects/pfx_combo_command.h"
#include "posteffects/pfx_combos.h"
#include "posteffects/pfx_dispatch.h"
#include "posteffects/pfx_parse.h"
#include "posteffects/pfx_serialize.h"
#include "posteffects/pfx_settings.h"

namespace {

constexpr size_t LINES_MAX = 64;

tv::FrameSlot SLOT[tv::PFX_CHANNELS] = {};
std::vector<std::string> WRITTEN;

std::vector<std::string> written(const tv::PfxSettings& s) {
    WRITTEN.clear();
    tv::pfx_serialize_record(s, [](const char* line) { WRITTEN.emplace_back(line); });
    return WRITTEN;
}

void channel_defaults(int32_t channel) {
    tv::ModuleCall call{};
    call.layer = static_cast<uint8_t>(channel);
    tv::module_send_pfx(channel, tv::MODCMD_RESET, &call);
    std::memcpy(tv::PFX_CHANNEL[channel], &tv::PFX_EDIT, sizeof(tv::PfxSettings));
}

void pfx_init() {
    tv::fuzz::fuzz_engine_start();
    // The channel frames the renders draw into; effects may exchange them with frames they keep, so
    // they are never released here.
    for (tv::FrameSlot& slot : SLOT) slot = tv::frame_alloc();
    for (tv::PfxSettings* record : tv::PFX_CHANNEL)
        tv::fuzz::fuzz_check(record != nullptr, "channel records");
}

void pfx_one(const uint8_t* data, size_t size) {
    if (size < 1) return;
    const int32_t channel = data[0] % tv::PFX_CHANNELS;
    std::vector<std::string> parts = tv::fuzz::fuzz_split(data + 1, size - 1, 3);
    tv::fuzz::fuzz_write_file("dat/tarvelin/combos/fuzz.cmb", parts[0]);
    tv::combo_clear_all();
    tv::combo_load_all();
    for (int32_t c = 0; c < tv::PFX_CHANNELS; ++c) channel_defaults(c);

    for (const std::string& line : tv::fuzz::fuzz_lines(parts[1], LINES_MAX)) {
        tv::ModuleCall call{};
        call.line = line.c_str();
        tv::module_send_pfx(channel, tv::MODCMD_PARSE, &call);
    }
    for (const std::string& line : tv::fuzz::fuzz_lines(parts[2], LINES_MAX)) {
        tv::ModuleCall call{};
        call.layer = static_cast<uint8_t>(channel);
        call.line = line.c_str();
        tv::combo_command(&call);
    }

    // What the channel holds now, written and read back into the defaults, twice: the first reading
    // may still clamp a value to the frame size (a default such as the kaleidoscope's 256 rows is
    // taller than a 120-row frame, and the renders clamp it the same way); from then on the lines
    // stay the same.
    std::vector<std::string> lines = written(*tv::PFX_CHANNEL[channel]);
    for (int pass = 0; pass < 2; ++pass) {
        tv::PfxSettings back;
        tv::pfx_settings_defaults(&back);
        for (const std::string& line : lines) tv::pfx_parse_line(&back, channel, line);
        std::vector<std::string> again = written(back);
        if (pass == 1)
            tv::fuzz::fuzz_check(again == lines, "a record's written lines read back to the same lines");
        lines = std::move(again);
    }

    for (int32_t frame = 0; frame < 3; ++frame) {
        tv::module_render_layer(channel, &SLOT[channel]);
        tv::ModuleCall tick{};
        tick.layer = static_cast<uint8_t>(channel);
        tick.time_ms = 1;
        tv::module_send_pfx(channel, tv::MODCMD_TICK, &tick);
    }
    for (int32_t c = 0; c < tv::PFX_CHANNELS; ++c) channel_defaults(c);
}

} // namespace

TV_FUZZ_TARGET_DONE(pfx, pfx_init, pfx_one, tv::fuzz::fuzz_engine_stop);
