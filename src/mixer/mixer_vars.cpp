/*
 * Ties text names to the integer fields of MIXER and keeps track of which values have already been
 * reported. A set by text goes through mixer_var_find to get the row and mixer_var_set_text to
 * parse, clamp and store the value. Code that writes the MIXER fields directly is caught later by
 * event_post_mixer_changes, which compares each field with the row's last value and posts the
 * differences as events. The last values and STARTING_STATE_REPORTED are the shared state, and
 * mixer_vars_forget puts both back to their start-up values.
 */
#include "mixer/mixer_vars.h"

#include <cstdio>
#include <cstring>

#include "base/fields.h"
#include "base/show_time.h"
#include "control/event.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_state.h"

namespace tv {

// The range does more than limit a value: 0..1 makes mixer_var_set_text read the row as a switch
// and -1..1 as a direction, so changing a range can change which words the row accepts.
// MIXER_VAR_COUNT has to equal the number of named rows. With a larger count the extra rows would
// be zero-filled, and event_post_mixer_changes, which starts from the count and not from the null
// name, would read through a null value pointer.
MixerVar MIXER_VARS[MIXER_VAR_COUNT + 1] = {
    {"cross_fade", &MIXER.fader_pos[0], -1, 0, 255},
    {"cross_fade2", &MIXER.fader_pos[1], -1, 0, 255},
    {"cross_fade3", &MIXER.fader_pos[2], -1, 0, 255},
    {"fader_map", &MIXER.fader_map, -1, 0, 255},
    {"fader_map_3rd", &MIXER.fader_map_3rd, -1, 0, 1},
    {"fader2_map", &MIXER.fader2_map, -1, 0, 255},
    {"fader3_map", &MIXER.fader3_map, -1, 0, 255},
    {"blur", &MIXER.blur, -1, 0, 127},
    {"contrast", &MIXER.contrast, -1, 0, 127},
    {"brightness", &MIXER.brightness, -1, 0, 127},
    {"colorize", &MIXER.colorize, -1, 0, 127},
    {"colorize_color", &MIXER.colorize_color, -1, 0, 255},
    {"key_down", &MIXER.key_down, -1, 0, 255},
    {"key_up", &MIXER.key_up, -1, 0, 255},
    {"key_color", &MIXER.key_color, -1, 0, 255},
    {"cross_fade_gen", &MIXER.fader_gen[0].on, -1, 0, 1},
    {"cross_fade_gen_rand", &MIXER.fader_gen[0].jitter, -1, 0, 127},
    {"cross_fade_gen_sin", &MIXER.fader_gen[0].radius, -1, 0, 127},
    {"cross_fade_gen_freq", &MIXER.fader_gen[0].speed, -1, 0, 127},
    {"cross_fade_gen_hold", &MIXER.fader_gen[0].interval, -1, 0, 127},
    {"cross_fade2_gen", &MIXER.fader_gen[1].on, -1, 0, 1},
    {"cross_fade2_gen_rand", &MIXER.fader_gen[1].jitter, -1, 0, 127},
    {"cross_fade2_gen_sin", &MIXER.fader_gen[1].radius, -1, 0, 127},
    {"cross_fade2_gen_freq", &MIXER.fader_gen[1].speed, -1, 0, 127},
    {"cross_fade2_gen_hold", &MIXER.fader_gen[1].interval, -1, 0, 127},
    {"cross_fade3_gen", &MIXER.fader_gen[2].on, -1, 0, 1},
    {"cross_fade3_gen_rand", &MIXER.fader_gen[2].jitter, -1, 0, 127},
    {"cross_fade3_gen_sin", &MIXER.fader_gen[2].radius, -1, 0, 127},
    {"cross_fade3_gen_freq", &MIXER.fader_gen[2].speed, -1, 0, 127},
    {"cross_fade3_gen_hold", &MIXER.fader_gen[2].interval, -1, 0, 127},
    {"mouse_gen", &MIXER.mouse_gen.on, -1, 0, 1},
    {"mouse_gen_rand", &MIXER.mouse_gen.jitter, -1, 0, 127},
    {"mouse_gen_sin", &MIXER.mouse_gen.radius, -1, 0, 127},
    {"mouse_gen_freq", &MIXER.mouse_gen.speed, -1, 0, 127},
    {"mouse_gen_hold", &MIXER.mouse_gen.interval, -1, 0, 127},
    {"gen_on", &MIXER.gen.on, -1, 0, 1},
    {"gen_rand", &MIXER.gen.jitter, -1, 0, 127},
    {"gen_sin", &MIXER.gen.radius, -1, 0, 127},
    {"gen_freq", &MIXER.gen.speed, -1, 0, 127},
    {"gen_hold", &MIXER.gen.interval, -1, 0, 127},
    {"time_distort", &MIXER.time_distort, -1, 0, 255},
    {"time_distort_map", &MIXER.time_distort_map, -1, 0, 255},
    {"fader_invert", &MIXER.fader[0].invert, -1, 0, 1},
    {"fader_outline", &MIXER.fader[0].outline, -1, 0, 1},
    {"fader_outline_fade", &MIXER.fader[0].outline_fade, -1, 0, 1},
    {"fader_outline_fade_dir", &MIXER.fader[0].outline_fade_dir, -1, 0, 1},
    {"fader_rotate", &MIXER.fader[0].rotate, -1, 0, 1},
    {"fader_rotate_add", &MIXER.fader[0].rotate_add, -1, 0, 127},
    {"fader_rotate_dir", &MIXER.fader[0].rotate_dir, -1, -1, 1},
    {"fader_seq_play", &MIXER.fader[0].seq_play, -1, 0, 1},
    {"fader_seq_delay", &MIXER.fader[0].seq_delay, -1, 0, 127},
    {"fader2_invert", &MIXER.fader[1].invert, -1, 0, 1},
    {"fader2_outline", &MIXER.fader[1].outline, -1, 0, 1},
    {"fader2_outline_fade", &MIXER.fader[1].outline_fade, -1, 0, 1},
    {"fader2_outline_fade_dir", &MIXER.fader[1].outline_fade_dir, -1, -1, 1},
    {"fader2_rotate", &MIXER.fader[1].rotate, -1, 0, 1},
    {"fader2_rotate_add", &MIXER.fader[1].rotate_add, -1, 0, 127},
    {"fader2_rotate_dir", &MIXER.fader[1].rotate_dir, -1, -1, 1},
    {"fader2_seq_play", &MIXER.fader[1].seq_play, -1, 0, 1},
    {"fader2_seq_delay", &MIXER.fader[1].seq_delay, -1, 0, 127},
    {"fader3_invert", &MIXER.fader[2].invert, -1, 0, 1},
    {"fader3_outline", &MIXER.fader[2].outline, -1, 0, 1},
    {"fader3_outline_fade", &MIXER.fader[2].outline_fade, -1, 0, 1},
    {"fader3_outline_fade_dir", &MIXER.fader[2].outline_fade_dir, -1, -1, 1},
    {"fader3_rotate", &MIXER.fader[2].rotate, -1, 0, 1},
    {"fader3_rotate_add", &MIXER.fader[2].rotate_add, -1, 0, 127},
    {"fader3_rotate_dir", &MIXER.fader[2].rotate_dir, -1, -1, 1},
    {"fader3_seq_play", &MIXER.fader[2].seq_play, -1, 0, 1},
    {"fader3_seq_delay", &MIXER.fader[2].seq_delay, -1, 0, 127},
    {"fader_key_level", &MIXER.fader_key_level[0], -1, 0, 127},
    {"fader2_key_level", &MIXER.fader_key_level[1], -1, 0, 127},
    {"fader3_key_level", &MIXER.fader_key_level[2], -1, 0, 127},
    {"blur_seq_play", &MIXER.blur_seq_play, -1, 0, 1},
    {"fader_outline_r", &MIXER.outline_rgb[0][0], -1, 0, 255},
    {"fader_outline_g", &MIXER.outline_rgb[0][1], -1, 0, 255},
    {"fader_outline_b", &MIXER.outline_rgb[0][2], -1, 0, 255},
    {"fader2_outline_r", &MIXER.outline_rgb[1][0], -1, 0, 255},
    {"fader2_outline_g", &MIXER.outline_rgb[1][1], -1, 0, 255},
    {"fader2_outline_b", &MIXER.outline_rgb[1][2], -1, 0, 255},
    {"fader3_outline_r", &MIXER.outline_rgb[2][0], -1, 0, 255},
    {"fader3_outline_g", &MIXER.outline_rgb[2][1], -1, 0, 255},
    {"fader3_outline_b", &MIXER.outline_rgb[2][2], -1, 0, 255},
    {"time_distort_type", &MIXER.time_distort_type, -1, 0, 3},
    {"gray", &MIXER.gray, -1, 0, 1},
    {"key_level_clear", &MIXER.key_level_clear, -1, 0, 1},
    {"effect_row_start", &MIXER.effect_row_start, -1, 0, 255},
    {"effect_row_start_add", &MIXER.effect_row_start_add, -1, 0, 255},
    {"effect_row_start_add_rand", &MIXER.effect_row_start_add_rand, -1, 0, 255},
    {"effect_row_pos", &MIXER.effect_row_pos, -1, 0, 255},
    {"effect_row_pos_add", &MIXER.effect_row_pos_add, -1, 0, 255},
    {"effect_row_pos_add_rand", &MIXER.effect_row_pos_add_rand, -1, 0, 255},
    {"effect_row_size", &MIXER.effect_row_size, -1, 0, 255},
    {"effect_row_size_rand", &MIXER.effect_row_size_rand, -1, 0, 255},
    {"master_levels", &MIXER.master_levels, -1, 0, 255},
    {nullptr, nullptr, 0, 0, 0},
};

// Scans the table from the top and compares whole names, case included. The result points into
// MIXER_VARS itself, so what a caller writes through it changes the live row.
MixerVar* mixer_var_find(std::string_view name) {
    for (MixerVar* v = MIXER_VARS; v->name; ++v)
        if (name == v->name) return v;
    return nullptr;
}

namespace {
bool STARTING_STATE_REPORTED = false; // the first report, of the whole state, has been made

// A text that starts as a number does: a sign or a digit.
bool starts_as_number(std::string_view text) {
    // Looks at the first character alone, so "5x" or a lone "-" passes too; line_number then deals
    // with the rest of the text.
    return !text.empty() && (text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9'));
}

// The variables that name a fader map by its row.
bool names_a_map(const MixerVar* var) {
    // Rows are recognised by the address of their field, not by name. fader_map_3rd is left out
    // because its 0..1 range makes it a switch, not a row number. A new variable that holds a map
    // row has to be added here for its value to be checked against the loaded maps.
    return var->value == &MIXER.fader_map || var->value == &MIXER.fader2_map ||
           var->value == &MIXER.fader3_map || var->value == &MIXER.time_distort_map;
}
} // namespace

// The row's range selects the branch, and the branches that read a number clamp it. For a switch
// "on" gives 1, "7" gives 1 and "-3" gives 0, while "maybe" leaves the value alone. For a
// direction "down" and "-7" both give -1. For a plain 0..255 row "300" is stored as 255.
void mixer_var_set_text(MixerVar* var, std::string_view text, LineFault* fault) {
    int32_t value = *var->value;
    if (var->min == 0 && var->max == 1) {
        // Switches: a number is clamped to 0..1, any other word keeps the value.
        if (text == "on")
            value = 1;
        else if (text == "off")
            value = 0;
        else if (starts_as_number(text))
            value = util_clamp(line_number(fault, text, 1), 0, 1);
        else
            line_fault_note(fault, LINE_FAULT_NAME, 1); // an empty value too: it sets nothing
    } else if (var->min == -1 && var->max == 1) {
        // Directions: a recorded number replays as itself.
        if (text == "down")
            value = -1;
        else if (text == "up")
            value = 1;
        else if (starts_as_number(text))
            value = util_clamp(line_number(fault, text, 1), -1, 1);
        else {
            // Unlike a switch, a direction does not keep its old value on an unknown word: "left"
            // sets 1 and is noted as well.
            value = 1; // as any other word sets it, an empty one too
            line_fault_note(fault, LINE_FAULT_NAME, 1);
        }
    } else if (std::strcmp(var->name, "time_distort_type") == 0 && text == "norm") {
        // time_distort_type has the range 0..3, so it reaches neither the switch nor the direction
        // branch and needs its own words. Its plain numbers fall through to the last branch, which
        // is also how 0 is set to turn the effect off.
        value = 1;
    } else if (std::strcmp(var->name, "time_distort_type") == 0 && text == "fast") {
        value = 2;
    } else if (std::strcmp(var->name, "time_distort_type") == 0 && text == "framemap") {
        value = 3;
    } else {
        // Clamping uses the row's fixed range and not the number of maps loaded. With 40 maps,
        // "60" is stored as 60 and noted, while "39" passes without a note.
        value = util_clamp(line_number(fault, text, 1), var->min, var->max);
        // A map row past the loaded maps is kept, and told as a name of nothing (the first map serves).
        if (names_a_map(var) && value >= FADERS.map_count) line_fault_note(fault, LINE_FAULT_NAME, 1);
    }
    *var->value = value;
    // Taking the value as reported keeps event_post_mixer_changes from posting a second event for
    // a change that already came in as text.
    var->last = value;
}

void event_post_mixer_changes() {
    // The first report holds the whole state the show starts in, at the time the clock starts from;
    // later ones the changes, at the show time. Each goes before the events of its time, as it was
    // found before they ran, so that a replay sets it before them: the rows are posted from the last,
    // each in front of the one before, so that they stand in table order.
    const int32_t at = STARTING_STATE_REPORTED ? SHOW_TIME_MS.load() : SHOW_TIME_OFFSET;
    // Set on the first call whatever that call finds to post, so the starting time is used for one
    // pass only. The time was read once above, which gives all events of a pass the same time.
    STARTING_STATE_REPORTED = true;
    for (MixerVar* v = MIXER_VARS + MIXER_VAR_COUNT - 1; v >= MIXER_VARS; --v) {
        // Only the values at the two calls are compared: a field that went from 10 to 50 and back
        // to 10 in between posts nothing, and one that moved through several values posts the
        // final one.
        if (*v->value == v->last) continue;
        char text[64];
        // The text has the "name,value" form, such as "blur,64". The longest name in the table has
        // 25 characters, so with the comma and a full 32-bit number it fits the 64 bytes.
        std::snprintf(text, sizeof text, "%s,%d", v->name, *v->value);
        event_post_first(at, "mixer", text, 1, POST_DIRECT);
        v->last = *v->value;
    }
}

// Both parts are needed. The -1 lies outside the ranges that start at 0, so those rows count as
// changed on the next call, and the cleared flag makes that call post at SHOW_TIME_OFFSET instead
// of the current show time.
void mixer_vars_forget() {
    for (MixerVar* v = MIXER_VARS; v->name; ++v) v->last = -1;
    STARTING_STATE_REPORTED = false;
}

} // namespace tv
