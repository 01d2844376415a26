#include "posteffects/pfx_parse.h"

#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/line_fault.h"
#include "posteffects/pfx_dispatch.h"
#include "posteffects/pfx_effects.h"
#include "posteffects/pfx_keywords.h"
#include "posteffects/pfx_maps.h"

namespace tv {

namespace {

struct Values {
    std::string v1, v2, v3;
};

std::string field_cut(std::string field) {
    if (field.size() > PFX_FIELD_MAX) field.resize(PFX_FIELD_MAX);
    return field;
}

void set_all(PfxSettings* s, const PfxField (&fields)[3], int32_t value) {
    for (const PfxField& f : fields) pfx_field_set(s, f, value);
}

void set_first_two(PfxSettings* s, const PfxKeyword& k, int32_t value) {
    pfx_field_set(s, k.fields[0], value);
    pfx_field_set(s, k.fields[1], value);
}

// The variant that value 2 of an effect switch names: a word of the list, or a number when the
// keyword takes one.
void effect_variant(PfxSettings* s, const PfxKeyword& k, const std::string& v2, LineFault* f) {
    if (v2.empty() || !pfx_field_present(k.fields[2])) return;
    if (k.words) {
        int32_t w = pfx_word_find(k.words, v2);
        if (w >= 0)
            pfx_field_set(s, k.fields[2], w);
        else
            line_fault_name(f, v2, 2);
    } else if (k.value > 0) {
        pfx_field_set(s, k.fields[2], util_clamp(line_number(f, v2, 2), 0, k.value));
    }
}

// An effect switch whose value 2 names a variant: its line takes three fields, also where value 1
// ends it ("kaleido,on,v2").
bool takes_variant(const PfxKeyword& k) {
    return (k.form == PF_EFFECT || k.form == PF_EFFECT_ALWAYS) && pfx_field_present(k.fields[2]) &&
           (k.words || k.value > 0);
}

// The effect switches: "off" or "0" switch the effect off, "on" or "1" switch it on, and any other
// value 1 switches it on and goes on to the level and the variant.
void effect_switch(const PfxKeyword& k, PfxSettings* s, const Values& v, int sw, LineFault* f) {
    pfx_field_set(s, k.fields[0], sw == 0 ? 0 : 1);
    if (sw == 0) return;
    // The level, read only where it is used: an empty value reads as 0 without being a fault.
    const auto number = [&] { return pfx_range_clamp(k.range, v.v1.empty() ? 0 : line_number(f, v.v1, 1)); };
    switch (k.form) {
    case PF_LENS:
        pfx_field_set(s, k.fields[2], k.value);
        if (sw < 0) pfx_field_set(s, k.fields[1], number());
        return;
    case PF_GAPPER:
        if (sw < 0 && !v.v1.empty()) pfx_field_set(s, k.fields[1], number());
        pfx_field_set(s, k.fields[2], pfx_field_get(s, k.fields[1]));
        return;
    case PF_SWITCH_WORD:
        if (sw < 0) {
            const int32_t w = pfx_word_find(k.words, v.v1);
            if (w >= 0)
                pfx_field_set(s, k.fields[1], w);
            else
                line_fault_name(f, v.v1, 1);
        }
        return;
    default:
        if (sw == 1) return;
        if (!v.v1.empty() || k.form == PF_EFFECT_ALWAYS) pfx_field_set(s, k.fields[1], number());
        effect_variant(s, k, v.v2, f);
        return;
    }
}

void gen_line(PfxSettings* s, const Values& v, LineFault* f) {
    const int32_t n = line_number(f, v.v1, 1);
    if (n < 1 || n > PFX_GENERATORS) {
        line_fault_name(f, v.v1, 1); // no generator of that number
        return;
    }
    Generator& g = s->gen[n - 1];
    int32_t* field = v.v2 == "rand"                      ? &g.jitter
                     : v.v2 == "sin"                     ? &g.radius
                     : v.v2 == "freq"                    ? &g.speed
                     : v.v2 == "hold" || v.v2 == "delay" ? &g.interval
                                                         : nullptr;
    if (field)
        *field = util_clamp(line_number(f, v.v3, 3), 0, 127);
    else
        line_fault_name(f, v.v2, 2);
}

void pipeline_line(PfxSettings* s, const Values& v, LineFault* f) {
    const int32_t e = pfx_effect_find(v.v1);
    if (e < 0) {
        line_fault_name(f, v.v1, 1);
        return;
    }
    s->pipeline[e].x = util_clamp(line_number(f, v.v2, 2), 0, 360);
    s->pipeline[e].y = util_clamp(line_number(f, v.v3, 3), 0, 360);
    PFX_PIPELINE_CHANGED = 1;
}

// The value n (1..3) of the line read as a number, the fault noted when it is none.
int32_t value_number(const Values& v, int32_t n, LineFault* f) {
    return line_number(f, n == 1 ? v.v1 : n == 2 ? v.v2 : v.v3, n);
}

void apply(const PfxKeyword& k, PfxSettings* s, int32_t channel, const Values& v, LineFault* f) {
    const int sw = util_parse_switch(v.v1); // 0 off, 1 on, -1 anything else
    // The fields the form takes: the keyword and value 1, a variant in value 2, three values for some.
    // A preset and the reset take no value: they ignore one given them ("red_on,0" still turns red
    // on), which is told.
    if (k.form == PF_PRESET || k.form == PF_INIT)
        line_fault_word_alone(f);
    else
        line_fault_took(f, k.form == PF_LEVEL3 || k.form == PF_GEN || k.form == PF_PIPELINE ? 4
                           : takes_variant(k)                                               ? 3
                                                                                            : 2);
    switch (k.form) {
    case PF_STRICT_SWITCH:
        if (v.v1.empty()) return;
        [[fallthrough]];
    case PF_SWITCH:
        if (v.v1.empty())
            set_first_two(s, k, 1);
        else if (sw >= 0)
            set_first_two(s, k, sw);
        else
            line_fault_name(f, v.v1, 1); // neither on nor off
        return;
    case PF_ONOFF:
        // "off" and "0" switch off, any other value on; a value that is neither a switch word nor
        // wholly a number ("of", "2x", "0.0") names no state of the switch, and is told.
        if (sw < 0 && !util_is_whole_number(v.v1)) line_fault_name(f, v.v1, 1);
        set_first_two(s, k, sw == 0 ? 0 : 1);
        return;
    case PF_EFFECT:
    case PF_EFFECT_ALWAYS:
    case PF_LENS:
    case PF_SWITCH_WORD:
    case PF_GAPPER: effect_switch(k, s, v, sw, f); return;
    case PF_LEVEL: set_all(s, k.fields, pfx_range_clamp(k.range, value_number(v, 1, f))); return;
    case PF_ZOOM_SIZE: {
        const int32_t size = pfx_range_clamp(k.range, value_number(v, 1, f));
        pfx_field_set(s, k.fields[0], size);
        // The record now holds the map it names, so the effect does not build it again.
        const int32_t built = pfx_build_zoom_map(channel, size);
        if (built >= 0) s->zoom_map_size = built;
        return;
    }
    case PF_LEVEL3:
        pfx_field_set(s, k.fields[0], pfx_range_clamp(k.range, value_number(v, 1, f)));
        pfx_field_set(s, k.fields[1], pfx_range_clamp(k.range, value_number(v, 2, f)));
        pfx_field_set(s, k.fields[2], pfx_range_clamp(k.range, value_number(v, 3, f)));
        return;
    case PF_GENERATOR:
        if (v.v1 != "off") value_number(v, 1, f);
        pfx_field_set(s, k.fields[0], util_parse_level(v.v1));
        return;
    case PF_FLAG: pfx_field_set(s, k.fields[0], line_flag(f, v.v1, 1)); return;
    case PF_WORD: {
        int32_t w = pfx_word_find(k.words, v.v1);
        if (w >= 0)
            pfx_field_set(s, k.fields[0], w);
        else
            line_fault_name(f, v.v1, 1);
        return;
    }
    case PF_NUMBER: pfx_field_set(s, k.fields[0], pfx_range_clamp(k.range, value_number(v, 1, f))); return;
    case PF_PRESET: pfx_field_set(s, k.fields[0], k.value); return;
    case PF_INIT:
        pfx_reset(channel);
        if (s != &PFX_EDIT) std::memcpy(s, &PFX_EDIT, sizeof *s);
        return;
    case PF_GEN: gen_line(s, v, f); return;
    case PF_PIPELINE: pipeline_line(s, v, f); return;
    }
}

} // namespace

bool pfx_parse_line(PfxSettings* s, int32_t channel, std::string_view line, LineFault* fault) {
    const PfxKeyword* k = pfx_keyword_find(field_cut(field_first(line)));
    if (!k) return false;
    if (!s) return true;
    Values v{field_cut(field_second(line)), field_cut(field_third(line)), field_cut(field_fourth(line))};
    apply(*k, s, channel, v, fault);
    // A value given empty after its comma ("blur,") reads as the keyword alone: told where the keyword
    // takes a value.
    const bool takes_value = k->form != PF_PRESET && k->form != PF_INIT;
    if (takes_value && line.find(',') != std::string_view::npos && v.v1.empty() && v.v2.empty() &&
        v.v3.empty())
        line_fault_empty(fault, 1);
    return true;
}

void pfx_parse(ModuleCall* call) {
    if (!call->line) return;
    if (!pfx_parse_line(static_cast<PfxSettings*>(call->layer_state), call->layer, call->line, &call->fault))
        call->unknown = 1;
}

} // namespace tv
