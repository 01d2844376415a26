/*
 * Turns a settings record into command lines that pfx_parse_line can read back. pfx_serialize
 * checks the call record and hands over to pfx_serialize_record, which walks the fields in a fixed
 * order through a Writer; the Writer formats each line and passes it straight to the callback, so
 * nothing is collected. The order matters: "init" comes first because it resets the record, and
 * each effect's switch precedes its levels because reading a bare switch can also set a level.
 * Fields are only read, but the lens and twirl levels come from globals shared by the channels.
 */
#include "posteffects/pfx_serialize.h"

#include <cstdarg>
#include <cstdio>

#include "posteffects/pfx_effects.h"
#include "posteffects/pfx_keywords.h"

namespace tv {

namespace {

// Holds no text between calls: every helper ends in line(), which makes one callback call for each
// line.
class Writer {
  public:
    explicit Writer(void (*out)(const char*)) : out_(out) {}

    // The attribute counts the hidden this as argument 1, so the format is 2 and the values start
    // at 3; with it the compiler checks each call's arguments.
    void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        // vsnprintf keeps at most 95 characters and the closing zero, so a longer line would be
        // cut, not overflow.
        char text[96];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        // text lives on this stack frame, so a callback that keeps the line must copy it before
        // returning.
        out_(text);
    }
    // The bare keyword when the switch is on.
    void on(const char* keyword, uint8_t value) {
        if (value) line("%s", keyword);
    }
    void number(const char* keyword, int32_t value) { line("%s,%d", keyword, value); }
    // A generator selector, when one is selected.
    void gen(const char* keyword, uint8_t selector) {
        // Selector 0 means no generator; leaving the line out relies on "init" having put the
        // selector back to 0.
        if (selector) number(keyword, selector);
    }
    // A level, then its generator selector when one is selected.
    void level_gen(const char* keyword, int32_t level, uint8_t selector) {
        number(keyword, level);
        // The selector's keyword is the level's with "_gen" added: zoom_size 40 with generator 2
        // gives "zoom_size,40" and "zoom_size_gen,2".
        if (selector) line("%s_gen,%d", keyword, selector);
    }
    // Writes both states, which a switch that defaults to on needs: offset_antialias and
    // gapper_xfd start at 1, so leaving out an "off" would read back as on.
    void onoff(const char* keyword, uint8_t value) { line("%s,%s", keyword, value ? "on" : "off"); }
    // A variant by its word; nothing for a value outside the list.
    void word(const char* keyword, const char* const* words, int32_t value) {
        // pfx_word answers null for a value it has no word for; the line is then skipped and the
        // reader keeps what it had after "init".
        if (const char* w = pfx_word(words, value)) line("%s,%s", keyword, w);
    }
    // A two-word variant: the second word for every value but 0.
    void word2(const char* keyword, const char* const* words, int32_t value) {
        // Folding the value to 0 or 1 keeps the index inside the list, which must hold at least
        // two words.
        line("%s,%s", keyword, words[value ? 1 : 0]);
    }

  private:
    void (*out_)(const char*);
};

// A colour level as its preset word when it is one, else as a number.
void colour_level(Writer& w, const char* colour, int32_t level, uint8_t selector) {
    // Only exact matches become a word, so no level is rounded: 63 gives "red_25%", while 64 gives
    // "red_level,64". The percent sign is passed as a %s argument, so it is printed and not taken
    // as a format.
    const char* preset = level == 0     ? "off"
                         : level == 63  ? "25%"
                         : level == 127 ? "50%"
                         : level == 191 ? "75%"
                         : level == 255 ? "on"
                                        : nullptr;
    if (preset)
        w.line("%s_%s", colour, preset);
    else
        w.line("%s_level,%d", colour, level);
    if (selector) w.line("%s_level_gen,%d", colour, selector);
}

} // namespace

// write_line must not be null here, as only pfx_serialize tests it. Build caches, frame counters
// and morph fades are left out, since they describe work in progress and not settings.
void pfx_serialize_record(const PfxSettings& s, void (*write_line)(const char* line)) {
    Writer w(write_line);
    w.line("init");
    // allfx defaults to 1, so here the off state is the one that needs a line.
    if (!s.allfx) w.line("allfx_off");
    if (s.plusfx) {
        w.line("plusfx_on");
        w.number("plusfx_pos", s.plusfx_pos);
    }
    w.on("nega", s.nega);
    w.on("strobo", s.strobo);
    // Levels are written even while their effect is off, so switching it on later finds the same
    // values.
    w.number("strobo_delay", s.strobo_delay);
    w.onoff("strobo_xfd", s.strobo_xfd);
    w.on("flip_hor", s.flip_hor);
    w.on("flip_ver", s.flip_ver);
    w.on("mirror_hor", s.mirror_hor);
    w.on("mirror_ver", s.mirror_ver);
    w.on("mirror_hor_cross", s.mirror_hor_cross);
    w.on("mirror_ver_cross", s.mirror_ver_cross);
    // zoom, like mosaic below, defaults to 1, so its 0 must be written too; a line only for the on
    // state would lose it.
    w.number("zoom", s.zoom);
    w.level_gen("zoom_size", s.zoom_size, s.zoom_size_gen);
    w.on("zoom2x", s.zoom2x);
    w.number("zoom2x_mouse", s.zoom2x_mouse);
    w.number("zoom2x_pos_x", s.zoom2x_pos_x);
    w.number("zoom2x_pos_y", s.zoom2x_pos_y);
    w.number("mosaic", s.mosaic);
    w.level_gen("mosaic_size", s.mosaic_size, s.mosaic_size_gen);
    w.on("vectorize", s.vectorize);
    w.level_gen("vectorize_level", s.vectorize_level, s.vectorize_level_gen);
    w.word("vectorize_type", PFX_WORDS_VECTORIZE, s.vectorize_type);
    w.on("blur", s.blur);
    w.number("blur_size", s.blur_size);
    w.number("pos_x", s.pos_x);
    w.number("pos_y", s.pos_y);
    w.number("shift_x", s.shift_x);
    w.number("shift_y", s.shift_y);
    w.number("shift_delay", s.shift_delay);
    w.on("gray", s.gray);
    w.on("trashhold", s.trashhold);
    w.word2("trashhold_mix", PFX_WORDS_MIX, s.trashhold_mix);
    w.level_gen("trashhold_level", s.trashhold_level, s.trashhold_level_gen);
    w.line("high_color,%d,%d,%d", s.high_color_r, s.high_color_g, s.high_color_b);
    w.line("low_color,%d,%d,%d", s.low_color_r, s.low_color_g, s.low_color_b);
    w.on("posterize", s.posterize);
    w.level_gen("posterize_level", s.posterize_level, s.posterize_level_gen);
    w.on("dither", s.dither);
    w.number("dither_type", s.dither_type);
    w.level_gen("dither_level", s.dither_level, s.dither_level_gen);
    // Lens and twirl share the switch lens_twirl, and twirl_mode picks the keyword, so at most one
    // pair is written. The level is taken from the shared global, not from s, and follows the bare
    // keyword, because reading a lens-form switch without a value sets its level from 0.
    if (s.lens_twirl && s.twirl_mode == 0) {
        w.line("lens");
        w.number("lens_level", PFX_LENS_LEVEL);
    } else if (s.lens_twirl) {
        w.line("twirl");
        w.number("twirl_level", PFX_TWIRL_LEVEL);
    }
    w.on("font", s.font);
    w.number("font_face", s.font_face);
    w.word2("font_mix", PFX_WORDS_MIX, s.font_mix);
    w.on("hue", s.hue);
    w.level_gen("hue_level", s.hue_level, s.hue_level_gen);
    colour_level(w, "red", s.red_level, s.red_level_gen);
    colour_level(w, "green", s.green_level, s.green_level_gen);
    colour_level(w, "blue", s.blue_level, s.blue_level_gen);
    w.on("vertical3d", s.vertical3d);
    w.word("vertical3d_type", PFX_WORDS_VERTICAL3D, s.vertical3d_type);
    w.level_gen("vertical3d_size", s.vertical3d_size, s.vertical3d_size_gen);
    w.on("3dsphere", s.sphere3d);
    w.word2("3dsphere_type", PFX_WORDS_SPHERE3D, s.sphere3d_type);
    w.level_gen("3dsphere_size", s.sphere3d_size, s.sphere3d_size_gen);
    w.on("emboss", s.emboss);
    w.word("emboss_type", PFX_WORDS_RELIEF, s.emboss_type);
    w.number("emboss_level", s.emboss_level);
    w.number("emboss_x", s.emboss_x);
    w.number("emboss_y", s.emboss_y);
    w.on("difference", s.difference);
    w.word("difference_type", PFX_WORDS_RELIEF, s.difference_type);
    w.on("luma_pixel", s.luma_pixel);
    w.word("luma_pixel_type", PFX_WORDS_LUMA, s.luma_pixel_type);
    w.level_gen("luma_pixel_size", s.luma_pixel_size, s.luma_pixel_size_gen);
    w.on("luma_blur", s.luma_blur);
    w.word("luma_blur_type", PFX_WORDS_LUMA, s.luma_blur_type);
    w.level_gen("luma_blur_size", s.luma_blur_size, s.luma_blur_size_gen);
    w.on("emboss_blur", s.emboss_blur);
    w.level_gen("emboss_blur_size", s.emboss_blur_size, s.emboss_blur_size_gen);
    w.on("pixelate_interpol", s.pixelate_interpol);
    w.level_gen("pixelate_interpol_size", s.pixelate_interpol_size, s.pixelate_interpol_size_gen);
    w.on("offset", s.offset);
    w.onoff("offset_antialias", s.offset_antialias);
    w.number("offset_map", s.offset_map);
    w.level_gen("offset_level", s.offset_level, s.offset_level_gen);
    w.on("gausian", s.gausian);
    w.number("gausian_size", s.gausian_size);
    w.number("gausian_type", s.gausian_type);
    // The keyword is spelled out in full because gen() adds no suffix, unlike level_gen().
    w.gen("gausian_size_gen", s.gausian_size_gen);
    w.on("modulo", s.modulo);
    w.number("modulo_type", s.modulo_type);
    w.on("countour", s.countour);
    w.word("countour_type", PFX_WORDS_COUNTOUR, s.countour_type);
    w.level_gen("countour_step", s.countour_step, s.countour_step_gen);
    w.on("feedback", s.feedback);
    w.word("feedback_fader", PFX_WORDS_BLEND, s.feedback_fader);
    w.number("feedback_level", s.feedback_level);
    w.word2("feedback_level_dir", PFX_WORDS_DIR, s.feedback_level_dir);
    w.gen("feedback_level_gen", s.feedback_level_gen);
    w.on("merge", s.merge);
    w.word("merge_fader", PFX_WORDS_BLEND, s.merge_fader);
    w.number("merge_level", s.merge_level);
    w.word2("merge_level_dir", PFX_WORDS_DIR, s.merge_level_dir);
    w.gen("merge_level_gen", s.merge_level_gen);
    w.on("merge_swap", s.merge_swap);
    w.on("gamma", s.gamma);
    w.level_gen("gamma_level", s.gamma_level, s.gamma_level_gen);
    w.on("gapper", s.gapper);
    w.number("gapper_frames", s.gapper_frames);
    w.onoff("gapper_xfd", s.gapper_xfd);
    w.on("saturation", s.saturation);
    w.level_gen("saturation_level", s.saturation_level, s.saturation_level_gen);
    w.on("3dplane", s.plane3d);
    w.number("3dplane_angle_x", s.plane3d_angle_x);
    w.number("3dplane_angle_y", s.plane3d_angle_y);
    w.number("3dplane_angle_z", s.plane3d_angle_z);
    // The axis matters only to the angle generator; without one it is not written and falls back
    // to its default.
    if (s.plane3d_angle_gen) {
        w.number("3dplane_angle_gen", s.plane3d_angle_gen);
        w.word("3dplane_angle_control", PFX_WORDS_AXIS, s.plane3d_angle_control);
    }
    w.number("3dplane_scale", s.plane3d_scale);
    w.number("3dplane_pos_x", s.plane3d_pos_x);
    w.number("3dplane_pos_y", s.plane3d_pos_y);
    w.on("raster", s.raster);
    w.number("raster_type", s.raster_type);
    w.on("stretch", s.stretch);
    w.word("stretch_type", PFX_WORDS_STRETCH, s.stretch_type);
    w.level_gen("stretch_level", s.stretch_level, s.stretch_level_gen);
    w.on("tile", s.tile);
    w.level_gen("tile_size", s.tile_size, s.tile_size_gen);
    w.on("copper", s.copper);
    w.word("copper_type", PFX_WORDS_COPPER, s.copper_type);
    w.level_gen("copper_level", s.copper_level, s.copper_level_gen);
    w.onoff("copper_shade", s.copper_shade);
    w.on("kaleido", s.kaleido);
    w.word("kaleido_type", PFX_WORDS_KALEIDO, s.kaleido_type);
    w.level_gen("kaleido_size", s.kaleido_size, s.kaleido_size_gen);
    w.number("kaleido_rot", s.kaleido_rot);
    w.number("kaleido_pos_x", s.kaleido_pos_x);
    w.number("kaleido_pos_y", s.kaleido_pos_y);
    w.on("histodistort", s.histodistort);
    w.level_gen("histodistort_level", s.histodistort_level, s.histodistort_level_gen);
    w.on("anaglyph", s.anaglyph);
    w.level_gen("anaglyph_level", s.anaglyph_level, s.anaglyph_level_gen);
    w.word("anaglyph_type", PFX_WORDS_ANAGLYPH, s.anaglyph_type);
    for (int32_t n = 0; n < PFX_GENERATORS; ++n) {
        const Generator& g = s.gen[n];
        // The language numbers generators from 1 and gen_line subtracts 1 again: jitter 5 in
        // gen[0] becomes "gen,1,rand,5". Reading clamps these values to 0..127.
        w.line("gen,%d,rand,%d", n + 1, g.jitter);
        w.line("gen,%d,sin,%d", n + 1, g.radius);
        w.line("gen,%d,freq,%d", n + 1, g.speed);
        w.line("gen,%d,hold,%d", n + 1, g.interval);
    }
    // Boxes are named by effect id, not by number, and read back clamped to 0..360. The order
    // array is not written; reading each of these lines raises PFX_PIPELINE_CHANGED instead.
    for (int32_t e = 0; e < PFX_EFFECT_COUNT; ++e)
        w.line("pipeline,%s,%d,%d", PFX_EFFECTS[e].id, s.pipeline[e].x, s.pipeline[e].y);
}

void pfx_serialize(ModuleCall* call) {
    const auto* s = static_cast<const PfxSettings*>(call->layer_state);
    // Without a record or a callback nothing is written. The cast is unchecked, so layer_state
    // must point to a PfxSettings.
    if (!s || !call->write_line) return;
    pfx_serialize_record(*s, call->write_line);
}

} // namespace tv
