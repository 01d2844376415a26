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
// The result of a name that the table does not hold: its field noted.
MixerEventResult unknown_name(LineFault* fault, int32_t field, MixerEventResult result) {
    line_fault_note(fault, LINE_FAULT_NAME, field);
    return result;
}

// A parameter that the piece reads with atoi (it has no parser of its own) is noted when it is
// given and is no number.
void check_parameter(LineFault* fault, bool has_parser, const std::string& text, int32_t field) {
    if (!has_parser && !text.empty()) line_number(fault, text, field);
}

// The numbers of field `field` joined by '-' ("attack-hold-release", "start-peak"; one alone, a
// duration, is not split), read before they are clamped. One that is no number reads as 0 and is
// noted; one that only begins with a number is noted with all of them as they were read ("0-70x"
// reads as 0-70).
template <size_t N>
void field_numbers(const std::string& text, bool defines, LineFault* fault, int32_t field,
                   int32_t (&out)[N]) {
    ScriptNumberForm worst = SCRIPT_NUMBER_WHOLE;
    std::string read;
    for (size_t i = 0; i < N; ++i) {
        const std::string part = N == 1 ? text : field_nth(text, static_cast<int>(i), '-', 1);
        // With defines as script_define_value reads the number, else as util_atoi does.
        out[i] = defines ? script_define_value(part.c_str()) : util_atoi(part);
        const ScriptNumberForm form = script_number_form(part.c_str(), defines);
        if (form < worst) worst = form;
        read += (i ? "-" : "") + std::to_string(out[i]);
    }
    if (worst == SCRIPT_NUMBER_NONE) line_fault_note(fault, LINE_FAULT_NUMBER, field);
    if (worst == SCRIPT_NUMBER_LEADING) line_fault_read_as(fault, read, field);
}

// "fx_overlay,on|off|end,name": acts only on an active effect. MIXER_EVENT_OTHER when the mode is
// none of the three.
MixerEventResult overlay_mode(const std::string& mode, const std::string& name, LineFault* fault) {
    if (mode != "on" && mode != "off" && mode != "end") return MIXER_EVENT_OTHER;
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
    const int32_t row = mixer_fx_find(name.c_str());
    if (row < 0) return unknown_name(fault, 2, MIXER_EVENT_NO_EFFECT);
    int32_t t[3], level[2];
    field_numbers(times, true, fault, 0, t);
    for (int32_t& phase : t) phase = util_clamp(phase, 0, 9999999);
    field_numbers(levels, false, fault, 1, level);
    const int32_t lo = util_clamp(level[0], 0, 100), hi = util_clamp(level[1], 0, 100);
    const std::string param = field_fourth(value);
    check_parameter(fault, OVERLAY_FX[row].parse != nullptr, param, 3);
    mixer_fx_activate(name.c_str(), t[0], t[1], t[2], lo, hi, param.c_str());
    return MIXER_EVENT_DONE;
}

// "fx_scene_fade,duration,name,param".
MixerEventResult scene_fade(std::string_view value, LineFault* fault) {
    const std::string duration = field_first(value), name = field_second(value), param = field_third(value);
    const int32_t row = mixer_cut_find(name.c_str());
    if (row < 0) return unknown_name(fault, 1, MIXER_EVENT_NO_CUT);
    int32_t ms[1];
    field_numbers(duration, true, fault, 0, ms);
    check_parameter(fault, SCENE_CUTS[row].parse != nullptr, param, 2);
    mixer_cut_request(name.c_str(), ms[0], param.c_str());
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
