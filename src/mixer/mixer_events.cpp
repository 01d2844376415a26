#include "mixer/mixer_events.h"

#include <cstring>
#include <string>

#include "base/fields.h"
#include "mixer/mixer_blur.h"
#include "mixer/mixer_fx_events.h"
#include "mixer/mixer_state.h"
#include "mixer/mixer_vars.h"
#include "mixer/trans_param.h"
#include "mixer/trans_select.h"
#include "mixer/trans_table.h"

namespace tv {

namespace {
// "fader" 0, "fader2" 1, "fader3" 2 at the start of the key; the rest of the key after it.
int32_t fader_of(std::string_view key, std::string_view* rest) {
    if (key.substr(0, 5) != "fader") return -1;
    key.remove_prefix(5);
    int32_t fader = 0;
    if (!key.empty() && (key[0] == '2' || key[0] == '3')) {
        fader = key[0] - '1';
        key.remove_prefix(1);
    }
    *rest = key;
    return fader;
}

// The fader's parameter text, and the entry of its most recently set transition.
void fader_param(int32_t fader, std::string_view text) {
    FaderGroup& g = MIXER.fader[fader];
    mixer_text_copy(MIXER.trans[fader].param, text);
    mixer_text_copy(g.params[(g.list_index + 7) & 7], text);
}

int32_t list_entry(std::string_view value, LineFault* fault) {
    return util_clamp(line_number(fault, field_first(value), 0), 0, 7);
}

// A sequence entry "i,name": the name becomes entry i of the list. An empty name, or one that
// known_name() finds, gives DONE; any other the unknown result, its field noted first, so that the
// notice names it rather than the entry's number.
MixerEventResult sequence_entry(char (&list)[FADER_LIST_SIZE][MIXER_NAME_SIZE], std::string_view value,
                                LineFault* fault, bool (*known_name)(const char*), MixerEventResult unknown) {
    const std::string name = field_second(value);
    line_fault_took(fault, 2);
    const bool known = name.empty() || known_name(name.c_str());
    if (!known) line_fault_note(fault, LINE_FAULT_NAME, 1);
    mixer_text_copy(list[list_entry(value, fault)], name);
    return known ? MIXER_EVENT_DONE : unknown;
}

bool blur_known(const char* name) {
    return mixer_blur_find(name) >= 0;
}
bool transition_known(const char* name) {
    return trans_find(name) >= 0;
}
} // namespace

MixerEventResult mixer_event_dispatch(const char* key_text, const char* value_text, LineFault* fault) {
    const std::string_view key = key_text ? key_text : "";
    const std::string_view value = value_text ? value_text : "";
    if (key == "mixer" || key == "value") {
        MixerVar* var = mixer_var_find(field_first(value));
        if (!var) {
            line_fault_note(fault, LINE_FAULT_NAME, 0);
            return MIXER_EVENT_NO_VARIABLE;
        }
        line_fault_took(fault, 2);
        mixer_var_set_text(var, field_second(value), fault);
        return MIXER_EVENT_DONE;
    }
    if (key == "blur") {
        // The whole value is the name.
        line_fault_rest(fault);
        const std::string name(value);
        mixer_blur_select(name.c_str());
        if (name.empty() || mixer_blur_find(name.c_str()) >= 0) return MIXER_EVENT_DONE;
        line_fault_note(fault, LINE_FAULT_NAME, 0);
        return MIXER_EVENT_NO_BLUR;
    }
    if (key == "blur_seq")
        return sequence_entry(MIXER.blur_list, value, fault, blur_known, MIXER_EVENT_NO_BLUR);
    std::string_view rest;
    const int32_t fader = fader_of(key, &rest);
    if (fader < 0) return mixer_fx_event_dispatch(key_text, value_text, fault);
    FaderGroup& g = MIXER.fader[fader];
    if (rest.empty()) {
        line_fault_took(fault, 1);
        if (trans_set_fader(fader, field_first(value).c_str()) < 0) {
            line_fault_note(fault, LINE_FAULT_NAME, 0);
            return MIXER_EVENT_NO_TRANSITION;
        }
    } else if (rest == "_param") {
        // The text is kept as it stands; one the fader's transition cannot use is told.
        line_fault_rest(fault);
        fader_param(fader, value);
        const FaderTransition& now = MIXER.trans[fader];
        trans_param_usable(now.name, now.param, fault, 0);
    } else if (rest == "_seq") {
        return sequence_entry(g.names, value, fault, transition_known, MIXER_EVENT_NO_TRANSITION);
    } else if (rest == "_param_seq") {
        // A parameter text is never told for what follows it, as the fader's own parameter is not.
        line_fault_rest(fault);
        const int32_t i = list_entry(value, fault);
        mixer_text_copy(g.params[i], field_second(value));
        trans_param_usable(g.names[i], g.params[i], fault, 1);
    } else {
        return MIXER_EVENT_OTHER;
    }
    return MIXER_EVENT_DONE;
}

} // namespace tv
