#include "mixer/mixer_fx_events.h"

#include <string>
#include <string_view>

#include "base/fields.h"
#include "base/mixer_flags.h"
#include "control/script_defines.h"
#include "mixer/mixer_hooks.h"
#include "mixer/overlay_fx.h"
#include "mixer/scene_cut.h"

namespace tv {

namespace {
// "fx_overlay,on|off|end,name": acts only on an active effect.
bool overlay_mode(const std::string& mode, const std::string& name) {
    if (mode != "on" && mode != "off" && mode != "end") return false;
    const int32_t row = mixer_fx_find(name.c_str());
    if (row < 0 || !OVERLAY_FX[row].active) return true;
    OverlayFx& fx = OVERLAY_FX[row];
    if (mode == "end") {
        fx.active = 0;
        if (OVERLAY_COUNT) --OVERLAY_COUNT;
    } else {
        fx.started = mode == "on";
    }
    return true;
}

// "fx_overlay,attack-hold-release,start-peak,name,param".
void overlay_start(std::string_view value) {
    const std::string times = field_first(value), levels = field_second(value);
    int32_t t[3];
    for (int i = 0; i < 3; ++i) t[i] = script_define_clamped(field_nth(times, i, '-', 1).c_str(), 0, 9999999);
    const int32_t lo = util_atoi_clamped(field_nth(levels, 0, '-', 1), 0, 100);
    const int32_t hi = util_atoi_clamped(field_nth(levels, 1, '-', 1), 0, 100);
    mixer_fx_activate(field_third(value).c_str(), t[0], t[1], t[2], lo, hi, field_fourth(value).c_str());
}

// Flips the logo show; switched on, the logo module starts again from its first state.
void logo_toggle() {
    LOGO_SHOW ^= 1;
    if (LOGO_SHOW) MIXER_HOOKS.logo_restart();
}
} // namespace

bool mixer_fx_event_dispatch(const char* key_text, const char* value_text) {
    const std::string_view key = key_text ? key_text : "";
    const std::string_view value = value_text ? value_text : "";
    if (key == "fx_scene_fade") {
        mixer_cut_request(field_second(value).c_str(), script_define_value(field_first(value).c_str()),
                          field_third(value).c_str());
        return true;
    }
    if (key == "fx_overlay") {
        if (!overlay_mode(field_first(value), field_second(value))) overlay_start(value);
        return true;
    }
    if (key == "morvax") {
        logo_toggle();
        return true;
    }
    return false;
}

} // namespace tv
