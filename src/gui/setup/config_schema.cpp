/*
 * Holds the built-in rows of the four configuration tables and the live copies that the setup
 * works on. A reset copies each built-in table over its live one and fills in the defaults; it
 * runs once during static initialisation and can be called again. Loading then walks the live rows
 * and takes switch and value from the configuration store according to the row's type. Look-ups
 * return pointers into the live tables, so a change made through one is seen by later look-ups and
 * by the writer. Every walk over a live table stops at the row with a null key.
 */
#include "gui/setup/config_schema.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "base/fields.h"
#include "gui/gui_hooks.h"
#include "gui/widgets.h"

namespace tv {

// Recognised by its address, not by its characters: the look-up, the loader and the writer compare
// key pointers with this array, so a row carries the marker only if its key points here.
const char CONFIG_KEY_MARKER[] = "";
// While 0, loading switches a row off before it looks for the key, so the configuration alone
// decides; while set, loading can switch rows on but not off.
uint8_t CONFIG_KEEP_ENABLED = 0;

namespace {

// Layout hints: the first and the last row of a section, the first row of a repeated group, and the
// rows of the sources table.
constexpr uint8_t FIRST = 0x08, LAST = 0x12, GROUP = 0x80, SOURCE_ROW = 0x1A, OPTION_ROW = 0x11;

// The common builder behind the shorthands below. The initialisers are positional, so their order
// must follow the fields of ConfigKeyDesc. No field is bound yet, and defaults of numbers and
// texts are filled in only when a reset copies the row.
constexpr ConfigKeyDesc row(uint8_t type, const char* key, uint8_t on, const char* format = nullptr,
                            const char* section = nullptr, uint8_t flags = 0) {
    return ConfigKeyDesc{flags, on, key, type, section, format, nullptr, 0, {}};
}
constexpr ConfigKeyDesc flag(const char* key, uint8_t on = 0, const char* section = nullptr,
                             uint8_t flags = 0) {
    return row(CFG_FLAG, key, on, nullptr, section, flags);
}
// The format packs four comma-separated parts, and the fourth becomes the value on reset, so a new
// row needs all four.
constexpr ConfigKeyDesc integer(const char* key, const char* format, uint8_t on = 0,
                                const char* section = nullptr, uint8_t flags = 0) {
    return row(CFG_INT, key, on, format, section, flags);
}
// The default text travels in the format field, which for a text row is not a printf format.
constexpr ConfigKeyDesc text(const char* key, const char* def, uint8_t on = 0, const char* section = nullptr,
                             uint8_t flags = 0) {
    return row(CFG_TEXT, key, on, def, section, flags);
}
// The whole line is stored as the key and the row is switched on, so the writer puts no semicolon
// before it.
constexpr ConfigKeyDesc comment(const char* line) {
    return row(CFG_COMMENT, line, 1);
}
// Starts switched off with controller 0; only loading a key that the MIDI hook reports as enabled
// gives it a number.
constexpr ConfigKeyDesc controller(const char* key, const char* section = nullptr, uint8_t flags = 0) {
    return row(CFG_MIDI_CONTROLLER, key, 0, nullptr, section, flags);
}
constexpr ConfigKeyDesc button(const char* key, const char* section = nullptr, uint8_t flags = 0) {
    return row(CFG_MIDI_BUTTON, key, 0, nullptr, section, flags);
}
// The key must begin with the seven characters of "source_": the writer skips that many to name
// the source on its hot-key line. With value 3, source_ocean also yields "f3=ocean"; with 11,
// "cf1=ocean".
constexpr ConfigKeyDesc source(const char* key, uint8_t on = 0) {
    return row(CFG_SOURCE, key, on, nullptr, nullptr, SOURCE_ROW);
}
constexpr ConfigKeyDesc option_text(const char* key) {
    return row(CFG_TEXT, key, 0, "list.txt", nullptr, OPTION_ROW);
}
// The null key ends a table. Loops test it before using a row, so each table needs this as its
// last entry.
constexpr ConfigKeyDesc END = row(CFG_FLAG, nullptr, 0);

// Row order is the order in the written file, and a section heading is written just before the row
// that carries it. Moving a row that opens or closes a section means moving its heading and layout
// hint too. Adding or removing a row also means changing CONFIG_GENERAL_ROWS.
const ConfigKeyDesc GENERAL_BUILT_IN[] = {
    comment("###########################"),
    comment("# Tarvelin config file #"),
    comment("###########################"),
    flag("interactive", 1, "Startup & Engine", FIRST),
    flag("fastquit"),
    flag("log", 1),
    flag("noloader"),
    integer("loader_priority", "%02d,1,5,3"),
    flag("fps25"),
    integer("fps_max", "%02d,1,99,60", 1),
    flag("fps_nolimit"),
    flag("info_show"),
    flag("mac_keyb"),
    flag("app_switch_on", 0, nullptr, LAST),
    text("state_dir", "states", 1, "Video, Image and Preset Saving", FIRST),
    text("avi_dir", "avi", 1),
    text("snap_dir", "snap", 1),
    flag("saveavi"),
    flag("saveavi_nosplit"),
    flag("saveavi_pal"),
    integer("saveavi_pal_x", "%03d,0,128,64"),
    integer("saveavi_pal_y", "%03d,0,576,48"),
    flag("saveavi_16:9", 0, nullptr, LAST),
    text("replay", "timeline.ctl", 0, "Recording and Replay of Timeline", FIRST),
    text("record", "timeline.ctl"),
    flag("norecord"),
    text("record_key", ""),
    flag("record_mouse"),
    text("browse_states_dir", "", 0, nullptr, LAST),
    text("osc_ip", "192.168.1.10", 0, "Networking", FIRST),
    integer("osc_port", "%04d,0,9999,7777"),
    text("osc_address", "tarvelin", 0, nullptr, LAST),
    row(CFG_DISPLAY, "display_primary", 1, nullptr, "Display Settings", FIRST),
    row(CFG_DISPLAY_SECOND, "display_secondary", 1),
    flag("gui_windowed"),
    integer("output_mode_width", "%04d,640,1920,640"),
    integer("output_mode_height", "%04d,480,1280,480"),
    flag("output_mode_nostretch"),
    integer("output_scanline_start", "%03d,0,638,60"),
    integer("output_scanline_end", "%03d,1,639,420"),
    flag("output_scanline_blank"),
    text("output_shader", "tarvelin\\shader.tga"),
    integer("output_shift_x", "%03d,0,639,0"),
    integer("output_shift_y", "%03d,0,479,0", 0, nullptr, LAST),
    integer("gui_mode_width", "%04d,1024,1920,1024", 0, "GUI Customization", FIRST),
    integer("gui_mode_height", "%04d,768,1280,768"),
    text("gui_wallpaper", "tarvelin\\wallpaper.tga"),
    flag("gui_windowed_topmost"),
    flag("gui_plock_on"),
    flag("quadra_raw"),
    flag("posteffects_gens_all", 0, nullptr, LAST),
    integer("sound_device", "%02d,0,15,0", 0, "Audio Options", FIRST),
    flag("nosound"),
    flag("sound_record_on"),
    text("sound_record", "record.raw"),
    integer("sound_record_device", "%02d,0,15,0"),
    text("music", "music.mp3"),
    text("music_hotkey", ""),
    text("replay_music", "music.mp3"),
    flag("restart"),
    text("restart_time", "00:00:00.000", 0, nullptr, LAST),
    END,
};

// The options of a source follow its own row, as the capture rows do after source_capture. No row
// has a section, so the writer puts no heading into this part.
const ConfigKeyDesc SOURCES_BUILT_IN[] = {
    flag("sources_off", 0, nullptr, 0x48),
    source("source_aviplay"),
    option_text("aviplay_list"),
    source("source_picblur"),
    option_text("picblur_dir"),
    source("source_ocean", 1),
    source("source_spectrum"),
    source("source_shifter", 1),
    source("source_black", 1),
    source("source_noise"),
    option_text("noise_list"),
    source("source_screw"),
    source("source_capture", 1),
    integer("capture_device", "%02d,0,15,0", 0, nullptr, OPTION_ROW),
    integer("capture_buffer_size", "%02d,1,128,16", 0, nullptr, OPTION_ROW),
    flag("capture_nodialogs", 0, nullptr, OPTION_ROW),
    flag("capture_16:9", 0, nullptr, OPTION_ROW),
    flag("capture_wide_full", 0, nullptr, OPTION_ROW),
    flag("capture_flip_vert", 0, nullptr, OPTION_ROW),
    source("source_capture4x"),
    source("source_typer", 1),
    option_text("typer_font"),
    source("source_slider"),
    source("source_render", 1),
    source("source_swfplay"),
    option_text("swfplay_list"),
    source("source_starfield"),
    source("source_de"),
    source("source_metamorf"),
    source("source_b10"),
    source("source_-krond-"),
    source("source_detox"),
    source("source_banner"),
    source("source_mandel"),
    source("source_icube"),
    flag("source_icube_overcontrol", 0, nullptr, 0x59),
    END,
};

// Three crossfades, 13 master posteffects, 16 generator rows in four groups of four and 34 fader
// rows make the 66 of CONFIG_MIDI_MIXER_ROWS. The fader groups are not equal: the first has 12
// rows because of midi_mixer_fader_fmap_3rd, the other two have 11.
const ConfigKeyDesc MIDI_MIXER_BUILT_IN[] = {
    controller("midi_mixer_xfade", "Sources' Crossfades", FIRST),
    controller("midi_mixer_xfade2"),
    controller("midi_mixer_xfade3", nullptr, LAST),
    controller("midi_mixer_contrast", "Master Mixer Posteffects", FIRST),
    controller("midi_mixer_brightness"),
    controller("midi_mixer_colorize"),
    controller("midi_mixer_colorize_color"),
    controller("midi_mixer_blur"),
    controller("midi_mixer_tdistort"),
    controller("midi_mixer_tdistort_map"),
    controller("midi_mixer_key_down"),
    controller("midi_mixer_key_up"),
    controller("midi_mixer_key_color"),
    controller("midi_mixer_row_size"),
    controller("midi_mixer_row_pos"),
    controller("midi_mixer_row_start", nullptr, LAST),
    controller("midi_mixer_fader_gen_rnd", "Generators", FIRST | GROUP),
    controller("midi_mixer_fader_gen_sin"),
    controller("midi_mixer_fader_gen_frq"),
    controller("midi_mixer_fader_gen_dly"),
    controller("midi_mixer_fader2_gen_rnd", nullptr, GROUP),
    controller("midi_mixer_fader2_gen_sin"),
    controller("midi_mixer_fader2_gen_frq"),
    controller("midi_mixer_fader2_gen_dly"),
    controller("midi_mixer_fader3_gen_rnd", nullptr, GROUP),
    controller("midi_mixer_fader3_gen_sin"),
    controller("midi_mixer_fader3_gen_frq"),
    controller("midi_mixer_fader3_gen_dly"),
    controller("midi_mixer_mouse_gen_rnd", nullptr, GROUP),
    controller("midi_mixer_mouse_gen_sin"),
    controller("midi_mixer_mouse_gen_frq"),
    controller("midi_mixer_mouse_gen_dly", nullptr, LAST),
    controller("midi_mixer_fader_fmap", "Faders' Parameters", FIRST | GROUP),
    controller("midi_mixer_fader_key_level"),
    button("midi_mixer_fader_outline"),
    controller("midi_mixer_fader_outline_r"),
    controller("midi_mixer_fader_outline_g"),
    controller("midi_mixer_fader_outline_b"),
    button("midi_mixer_fader_rotate"),
    controller("midi_mixer_fader_rotate_add"),
    button("midi_mixer_fader_rotate_dir"),
    button("midi_mixer_fader_seq"),
    controller("midi_mixer_fader_seq_delay"),
    button("midi_mixer_fader_fmap_3rd"),
    controller("midi_mixer_fader2_fmap", nullptr, GROUP),
    controller("midi_mixer_fader2_key_level"),
    button("midi_mixer_fader2_outline"),
    controller("midi_mixer_fader2_outline_r"),
    controller("midi_mixer_fader2_outline_g"),
    controller("midi_mixer_fader2_outline_b"),
    button("midi_mixer_fader2_rotate"),
    controller("midi_mixer_fader2_rotate_add"),
    button("midi_mixer_fader2_rotate_dir"),
    button("midi_mixer_fader2_seq"),
    controller("midi_mixer_fader2_seq_delay"),
    controller("midi_mixer_fader3_fmap", nullptr, GROUP),
    controller("midi_mixer_fader3_key_level"),
    button("midi_mixer_fader3_outline"),
    controller("midi_mixer_fader3_outline_r"),
    controller("midi_mixer_fader3_outline_g"),
    controller("midi_mixer_fader3_outline_b"),
    button("midi_mixer_fader3_rotate"),
    controller("midi_mixer_fader3_rotate_add"),
    button("midi_mixer_fader3_rotate_dir"),
    button("midi_mixer_fader3_seq"),
    controller("midi_mixer_fader3_seq_delay", nullptr, LAST),
    END,
};

// Not only controllers and buttons: the touch pad switch is a flag and the device numbers are
// integers, so these load straight from the store without asking the MIDI hook.
const ConfigKeyDesc MIDI_OTHER_BUILT_IN[] = {
    button("midi_snap_screen", "Savings & Engine", FIRST),
    button("midi_snap_state"),
    button("midi_save_avi"),
    button("midi_monoscope", nullptr, LAST),
    flag("midi_touchpad_on", 0, "Touch Pad", FIRST),
    controller("midi_touchpad_x", ""),
    controller("midi_touchpad_y"),
    controller("midi_touchpad_onoff"),
    button("midi_touchpad_but1"),
    button("midi_touchpad_but2"),
    button("midi_touchpad_but3"),
    button("midi_touchpad_but4"),
    button("midi_touchpad_but5"),
    button("midi_touchpad_but6"),
    button("midi_touchpad_but7"),
    button("midi_touchpad_but8"),
    button("midi_touchpad_but9"),
    button("midi_touchpad_but10"),
    button("midi_touchpad_but11"),
    button("midi_touchpad_but12", nullptr, LAST),
    controller("midi_relative_source1", "Posteffects Relative", FIRST),
    controller("midi_relative_source2"),
    controller("midi_relative_source3"),
    controller("midi_relative_master", nullptr, LAST),
    integer("midi_control_device", "%02d,0,15,0", 0, "Midi Devices", FIRST),
    integer("midi_launch_device", "%02d,0,15,0"),
    integer("midi_launch_device_out", "%02d,0,15,0", 0, nullptr, LAST),
    END,
};

// The extra one is the END row. A reset copies as many rows as the built-in table has into an
// array sized by the constant, so a longer built-in table would write past its end. For the mixer
// this is 66 + 1 = 67 rows.
static_assert(std::size(GENERAL_BUILT_IN) == CONFIG_GENERAL_ROWS + 1);
static_assert(std::size(SOURCES_BUILT_IN) == CONFIG_SOURCES_ROWS + 1);
static_assert(std::size(MIDI_MIXER_BUILT_IN) == CONFIG_MIDI_MIXER_ROWS + 1);
static_assert(std::size(MIDI_OTHER_BUILT_IN) == CONFIG_MIDI_OTHER_ROWS + 1);

// A row's built-in value: the default of a number, the default text of a text.
void take_default(ConfigKeyDesc* d) {
    // For "%02d,1,99,60" the fourth field is "60", so fps_max starts at 60. Without this step the
    // number would stay 0, as the built-in rows carry it.
    if (d->type == CFG_INT && d->format) d->value = std::atoi(field_fourth(d->format).c_str());
    // A text row without a default starts as an empty string, and snprintf cuts a longer one to
    // the buffer and ends it.
    if (d->type == CFG_TEXT) std::snprintf(d->loaded, sizeof d->loaded, "%s", d->format ? d->format : "");
}

// The count includes the END row, so the live table gets its terminator as well. The live array
// must have room for n rows.
void reset_table(ConfigKeyDesc* live, const ConfigKeyDesc* built_in, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        // Replaces the whole row, including the edit pointer, which becomes null, and any loaded
        // text. The defaults must therefore be filled in after this copy.
        live[i] = built_in[i];
        take_default(&live[i]);
    }
}

// Loading walks the tables in this order, the same in which config_save writes them.
ConfigKeyDesc* const TABLES[] = {CONFIG_GENERAL, CONFIG_SOURCES, CONFIG_MIDI_MIXER, CONFIG_MIDI_OTHER};

// The marker test compares pointers, as the marker is one particular array.
bool no_key(const char* key) {
    return !key || key == CONFIG_KEY_MARKER;
}

} // namespace

// One more than the row count, for the END row. Until the first reset the arrays are all zero, and
// a null first key reads as an empty table.
ConfigKeyDesc CONFIG_GENERAL[CONFIG_GENERAL_ROWS + 1];
ConfigKeyDesc CONFIG_SOURCES[CONFIG_SOURCES_ROWS + 1];
ConfigKeyDesc CONFIG_MIDI_MIXER[CONFIG_MIDI_MIXER_ROWS + 1];
ConfigKeyDesc CONFIG_MIDI_OTHER[CONFIG_MIDI_OTHER_ROWS + 1];

namespace {
// Runs the first reset while the program's statics are initialised, so the tables are filled
// without a call from outside. The order between source files is not fixed, so another file's
// static initialiser must not count on filled tables.
const bool TABLES_READY = (config_schema_reset(), true);
} // namespace

// Takes everything back at once: switches, numbers, texts and bound fields. It only drops the
// pointers to bound fields and releases no widget, so their owner must still do that.
void config_schema_reset() {
    reset_table(CONFIG_GENERAL, GENERAL_BUILT_IN, std::size(GENERAL_BUILT_IN));
    reset_table(CONFIG_SOURCES, SOURCES_BUILT_IN, std::size(SOURCES_BUILT_IN));
    reset_table(CONFIG_MIDI_MIXER, MIDI_MIXER_BUILT_IN, std::size(MIDI_MIXER_BUILT_IN));
    reset_table(CONFIG_MIDI_OTHER, MIDI_OTHER_BUILT_IN, std::size(MIDI_OTHER_BUILT_IN));
}

// Moves one row from the configuration store into the live table. The bound edit field is not
// touched, so where one supplies a text, config_desc_text still returns that and not the newly
// loaded text.
void config_desc_load(ConfigKeyDesc* d) {
    // Comment rows leave before the switch is cleared; otherwise the writer would put a semicolon
    // before them.
    if (!d || d->type == CFG_COMMENT) return;
    if (!CONFIG_KEEP_ENABLED) d->enabled = 0;
    // A row whose key is absent keeps its number or text. After a reset, osc_port is therefore off
    // but still 7777, and the writer gives ";osc_port=7777".
    if (no_key(d->key) || !config_has(d->key)) return;
    switch (d->type) {
    case CFG_FLAG:
        // For a flag the presence of the key is what counts; its text is not read.
        d->enabled = 1;
        d->value = 0;
        break;
    case CFG_INT:
        d->enabled = 1;
        d->value = config_int(d->key);
        break;
    case CFG_TEXT:
        d->enabled = 1;
        // Copied into the row's own buffer, cut to its size, so the row does not depend on the
        // store's string.
        std::snprintf(d->loaded, sizeof d->loaded, "%s", config_text(d->key));
        break;
    case CFG_MIDI_CONTROLLER:
    case CFG_MIDI_BUTTON:
        // Being present in the store is not enough for a MIDI row: if the hook says no, the row
        // stays as the lines above left it and keeps its former controller number.
        if (GUI_HOOKS.midi_key_enabled(d->key)) {
            d->enabled = 1;
            d->value = GUI_HOOKS.midi_controller_of(d->key);
        }
        break;
    case CFG_DISPLAY:
    case CFG_DISPLAY_SECOND: {
        d->enabled = 1;
        const char* t = config_text(d->key);
        d->value = std::strcmp(t, "output") == 0 ? 2 : std::strcmp(t, "gui") == 0 ? 1 : 0;
        break;
    }
    // Only the switch is taken; the hot-key index in value is left as it was.
    case CFG_SOURCE: d->enabled = 1; break;
    default: break;
    }
}

void config_desc_load_all() {
    // Relies on the END row of each table, so the tables must have been reset before.
    for (ConfigKeyDesc* table : TABLES)
        for (ConfigKeyDesc* d = table; d->key; ++d) config_desc_load(d);
}

// Returns a pointer to the live row, not a copy, and the first row wins if a key occurs twice. A
// null table or key, or a key that is not found, gives null.
ConfigKeyDesc* config_find_desc(ConfigKeyDesc* table, const char* key) {
    if (!table || !key) return nullptr;
    for (ConfigKeyDesc* d = table; d->key; ++d)
        if (d->key != CONFIG_KEY_MARKER && std::strcmp(d->key, key) == 0) return d;
    return nullptr;
}

// Looks through the general table first and the sources table second; the MIDI tables are not
// searched.
ConfigKeyDesc* config_find_enabled_desc(const char* key) {
    ConfigKeyDesc* d = config_find_desc(CONFIG_GENERAL, key);
    // Reached only if the general table lacks the key. A general row that is switched off ends the
    // search with null and does not fall through to the sources.
    if (!d) d = config_find_desc(CONFIG_SOURCES, key);
    return d && d->enabled ? d : nullptr;
}

// The pointer belongs to the bound field or to the row, so it must not be freed and can change
// with the next edit or load.
const char* config_desc_text(const ConfigKeyDesc* d) {
    // A field that is bound but has no text yet falls back to the loaded text.
    if (d->edit && d->edit->text) return d->edit->text;
    return d->loaded;
}

} // namespace tv
