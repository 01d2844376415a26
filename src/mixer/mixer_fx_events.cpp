#include "mixer/mixer_fx_events.h"

#include <string>
#include <string_view>

#include "base/fields.h"
#include "base/mixer_flags.h"
#include "mixer/fx_param_read.h"
#include "mixer/mixer_hooks.h"
#include "mixer/overlay_fx.h"
#include "mixer/scene_cut.h"

namespace tv {

namespace {
// The result of a name that the table does not hold: its field noted.
MixerEventResult unknown_name(LineFault* fault, int32_t field, MixerEventResult result) {
    line_fault_note(fault, LINE_FAULT_NAME, field);
    return result;
}

// What the reader of a parameter answered, told as the line's field `field`, unless an earlier value of the
// line is told.
void parameter_answer(LineFault* fault, const LineFault& answer, int32_t field) {
    if (!fault || fault->kind != LINE_FAULT_NONE || answer.kind == LINE_FAULT_NONE) return;
    *fault = answer;
    fault->field = static_cast<uint8_t>(field);
}

// "fx_overlay,on|off|end,name": acts only on an active effect. MIXER_EVENT_OTHER when the mode is
// none of the three.
MixerEventResult overlay_mode(const std::string& mode, const std::string& name, LineFault* fault) {
    if (mode != "on" && mode != "off" && mode != "end") return MIXER_EVENT_OTHER;
    line_fault_took(fault, 2);
    const int32_t row = mixer_fx_find(name.c_str());
    if (row < 0) return unknown_name(fault, 1, MIXER_EVENT_NO_EFFECT);
    if (!OVERLAY_FX[row].active) return MIXER_EVENT_DONE;
    OverlayFx& fx = OVERLAY_FX[row];
    if (mode == "end") {
        fx.active = 0;
        if (OVERLAY_COUNT) --OVERLAY_COUNT;
    } else {
        fx.started = mode == "on";
    }
    return MIXER_EVENT_DONE;
}

// "fx_overlay,attack-hold-release,start-peak,name,param".
MixerEventResult overlay_start(std::string_view value, LineFault* fault) {
    const std::string times = field_first(value), levels = field_second(value), name = field_third(value);
    line_fault_took(fault, 4);
    const int32_t row = mixer_fx_find(name.c_str());
    if (row < 0) return unknown_name(fault, 2, MIXER_EVENT_NO_EFFECT);
    int32_t t[3], level[2];
    mixer_dashed_numbers(times, true, t, 3, 3, fault, 0);
    for (int32_t& phase : t) phase = util_clamp(phase, 0, 9999999);
    mixer_dashed_numbers(levels, false, level, 2, 2, fault, 1);
    const int32_t lo = util_clamp(level[0], 0, 100), hi = util_clamp(level[1], 0, 100);
    const std::string param = field_fourth(value);
    LineFault answer{};
    mixer_fx_activate(name.c_str(), t[0], t[1], t[2], lo, hi, param.c_str(), &answer);
    parameter_answer(fault, answer, 3);
    return MIXER_EVENT_DONE;
}

// "fx_scene_fade,duration,name,param".
MixerEventResult scene_fade(std::string_view value, LineFault* fault) {
    const std::string duration = field_first(value), name = field_second(value), param = field_third(value);
    line_fault_took(fault, 3);
    const int32_t row = mixer_cut_find(name.c_str());
    if (row < 0) return unknown_name(fault, 1, MIXER_EVENT_NO_CUT);
    int32_t ms[1];
    mixer_dashed_numbers(duration, true, ms, 1, 1, fault, 0);
    LineFault answer{};
    mixer_cut_request(name.c_str(), ms[0], param.c_str(), &answer);
    parameter_answer(fault, answer, 2);
    return MIXER_EVENT_DONE;
}

// Flips the logo show; switched on, the logo module starts again from its first state.
void logo_toggle() {
    LOGO_SHOW ^= 1;
    if (LOGO_SHOW) MIXER_HOOKS.logo_restart();
}
} // namespace

MixerEventResult mixer_fx_event_dispatch(const char* key_text, const char* value_text, LineFault* fault) {
    const std::string_view key = key_text ? key_text : "";
    const std::string_view value = value_text ? value_text : "";
    if (key == "fx_scene_fade") return scene_fade(value, fault);
    if (key == "fx_overlay") {
        const MixerEventResult mode = overlay_mode(field_first(value), field_second(value), fault);
        return mode != MIXER_EVENT_OTHER ? mode : overlay_start(value, fault);
    }
    if (key == "morvax") {
        logo_toggle();
        return MIXER_EVENT_DONE;
    }
    return MIXER_EVENT_OTHER;
}

} // namespace tv
