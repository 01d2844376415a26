// Parameter lines: one table of every key with its field, clamp and line format, in the order the save
// writes them; the keys that are never saved follow.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/show_time.h"
#include "gfx/registry.h"
#include "modules/generative/vq_3d/vq3d_parts.h"
#include "modules/module_lines.h"

namespace tv {

namespace {

// The range handed to module_line_clamped for most keys, including switches held in one byte, so
// it bounds the number typed and not what the field can hold.
constexpr int32_t WIDE = 100000;
constexpr int32_t WIDER = 900000;

// vq3d_parse picks its case by this. A save looks at A_MODEL and A_TEXTURE alone; other saved rows
// print their number.
enum Action : uint8_t {
    A_PLAIN,       // the clamped value
    A_MODEL,       // a model by its path or index
    A_TEXTURE,     // a picture by its registry name or index, or a channel
    A_TIMED,       // the clamped value, and the show time into a second field
    A_MORPH_START, // the master morph starts now (the word takes no value, as the next two)
    A_MORPH_STORE, // the row's animation fields become its morph snapshot
    A_NEW_INTERPOL // object 1's sequence starts again
};

// A row holds offsets and no pointers, so one table serves whichever Vq3dState is passed in.
// Builder::add fills the members by position, so their order here must match its braces.
struct Param {
    std::string key;
    // Zero for models and textures, which are looked up by name or number and never clamped to
    // these.
    int32_t lo, hi;
    int32_t offset; // bytes into the row state, or into a dot style
    uint8_t width;  // 1 or 4
    int8_t dot;     // the module-wide dot style 0..2, or -1 for the row state
    Action action;
    // Counted from the row state, because vq3d_parse adds it to st directly and does not go
    // through field_of.
    int32_t time_offset; // A_TIMED: the field that takes the show time
    bool saved;
};

// offsetof gives the start of the array, and the element is added by hand because o is known only
// at run time.
size_t obj_at(int o) {
    return offsetof(Vq3dState, obj) + size_t(o) * sizeof(Vq3dObject);
}
size_t anim_at(int o) {
    return obj_at(o) + offsetof(Vq3dObject, anim);
}
size_t deform_at(int o) {
    return offsetof(Vq3dState, deform) + size_t(o) * sizeof(Vq3dDeform);
}

// Object 2's key of object 1's "model_..." key ("model2_..."), of a key that names its object after its
// first word ("fft2_distort", "obj2_morph", "render2_effect"), or with a "2" appended.
std::string model_key(const std::string& k, int o) {
    // Drops the five letters of "model", so "model_on" gives "model2_on" and plain "model" gives
    // "model2". A key shorter than five letters would make substr throw.
    return o == 0 ? k : "model2" + k.substr(5);
}
std::string word_key(const std::string& k, int o) {
    if (o == 0) return k;
    // The first underscore counts: "obj_morph_type" becomes "obj2_morph_type".
    const size_t u = k.find('_');
    return u == std::string::npos ? k + "2" : k.substr(0, u) + "2" + k.substr(u);
}
std::string tail_key(const std::string& k, int o) {
    // The "2" goes last, so a suffix must already be in k: "pos_x" with "s" becomes "pos_xs2".
    return o == 0 ? k : k + "2";
}

// Collects the rows in call order. That order is also the order of the saved lines, so moving a
// call moves its lines in the save.
struct Builder {
    std::vector<Param> rows;
    void add(const std::string& key, int32_t lo, int32_t hi, size_t offset, uint8_t width,
             Action action = A_PLAIN, bool saved = true, size_t time_offset = 0) {
        rows.push_back({key, lo, hi, int32_t(offset), width, -1, action, int32_t(time_offset), saved});
    }
    // The width comes from T and is not checked against the member. An int32_t given for a byte
    // field would make write_field overwrite the three bytes after it.
    template <class T>
    void field(const std::string& key, int32_t lo, int32_t hi, size_t offset, bool saved = true) {
        add(key, lo, hi, offset, sizeof(T), A_PLAIN, saved);
    }
    // The animation lines of object o, in save order.
    void anim(int o) {
        const size_t a = anim_at(o);
        const char* axis = "xyz";
        for (int i = 0; i < 3; ++i) {
            const std::string p = std::string("pos_") + axis[i];
            const size_t at = a + offsetof(Vq3dAnim, pos) + size_t(i) * sizeof(Vq3dPosAxis);
            // Held in tenths: object_place multiplies by 0.1, so 25 moves the object by 2.5, while
            // the amplitude below counts whole units.
            field<int32_t>(tail_key(p, o), -WIDE, WIDE, at + offsetof(Vq3dPosAxis, pos));
            // A period of 0 stops the swing, since the wave is then 0 whatever the amplitude.
            field<int32_t>(tail_key(p + "s", o), -WIDE, WIDE, at + offsetof(Vq3dPosAxis, period));
            field<int32_t>(tail_key(p + "a", o), -WIDE, WIDE, at + offsetof(Vq3dPosAxis, amp));
        }
        for (int i = 0; i < 3; ++i) {
            const std::string r = std::string("rot_") + axis[i];
            const size_t at = a + offsetof(Vq3dAnim, rot) + size_t(i) * sizeof(Vq3dRotAxis);
            // 1024 steps make a full turn, so 256 is a quarter turn. The swing's amplitude uses
            // the same steps.
            field<int32_t>(tail_key(r, o), -WIDE, WIDE, at + offsetof(Vq3dRotAxis, angle));
            field<int32_t>(tail_key(r + "s", o), -WIDE, WIDE, at + offsetof(Vq3dRotAxis, period));
            field<int32_t>(tail_key(r + "a", o), -WIDE, WIDE, at + offsetof(Vq3dRotAxis, amp));
            // The milliseconds of one full turn: 2000 turns once in two seconds, -2000 the other
            // way, and 0 adds no spin.
            field<int32_t>(tail_key(r + "add", o), -WIDE, WIDE, at + offsetof(Vq3dRotAxis, spin));
        }
        // The near and far distances that object_place gives the channel's camera before culling
        // this object.
        field<int32_t>(tail_key("hor_s", o), -WIDE, WIDE, a + offsetof(Vq3dAnim, hor_s));
        field<int32_t>(tail_key("hor_e", o), -WIDE, WIDE, a + offsetof(Vq3dAnim, hor_e));
        // Divided by 2048 when the matrix is built, so 2048 stands for a factor of 1.
        field<int32_t>(tail_key("scale", o), -WIDE, WIDE, a + offsetof(Vq3dAnim, scale));
        field<int32_t>(tail_key("scale_time", o), -WIDE, WIDE, a + offsetof(Vq3dAnim, scale_time));
        field<int32_t>(tail_key("scale_amp", o), -WIDE, WIDE, a + offsetof(Vq3dAnim, scale_amp));
    }
    void object(int o) {
        const size_t b = obj_at(o);
        // The two objects clamp some keys differently, so these ranges cannot be merged without
        // changing what a line accepts.
        const int32_t switch_range = o == 0 ? WIDE : WIDER;
        add(model_key("model", o), 0, 0, b + offsetof(Vq3dObject, model), 4, A_MODEL);
        field<int32_t>(model_key("model_line", o), -switch_range, switch_range,
                       b + offsetof(Vq3dObject, model_line));
        field<uint8_t>(model_key("model_on", o), -switch_range, switch_range,
                       b + offsetof(Vq3dObject, model_on));
        field<uint8_t>(model_key("model_flat", o), -WIDE, WIDE, b + offsetof(Vq3dObject, model_flat));
        field<int32_t>(model_key("model_flat_level", o), o == 0 ? 0 : -WIDE, o == 0 ? 255 : WIDE,
                       b + offsetof(Vq3dObject, model_flat_level));
        field<uint8_t>(model_key("model_tmap", o), -switch_range, switch_range,
                       b + offsetof(Vq3dObject, model_tmap));
        // Zero and up is an index into the picture table; -1 to -4 mean channels 0 to 3, as
        // object_texture computes -1 - txt.
        add(model_key("model_txt", o), 0, 0, b + offsetof(Vq3dObject, model_txt), 4, A_TEXTURE);
        field<int32_t>(model_key("model_alfa", o), -WIDE, WIDE, b + offsetof(Vq3dObject, model_alfa));
        field<uint8_t>(model_key("model_dots", o), -WIDE, WIDE, b + offsetof(Vq3dObject, model_dots));
        field<int32_t>(model_key("model_dots_alfa", o), -WIDE, WIDE,
                       b + offsetof(Vq3dObject, model_dots_alfa));
        anim(o);
    }
    void deform(int o) {
        const size_t d = deform_at(o);
        field<uint8_t>(word_key("fft_distort", o), -WIDE, WIDE, d + offsetof(Vq3dDeform, fft_distort));
        field<int32_t>(word_key("distort_level", o), -WIDE, WIDE, d + offsetof(Vq3dDeform, distort_level));
        field<int32_t>(word_key("distort_type", o), -WIDE, WIDE, d + offsetof(Vq3dDeform, distort_type));
        field<int32_t>(word_key("distort_style", o), -WIDE, WIDE, d + offsetof(Vq3dDeform, distort_style));
        field<uint8_t>(word_key("distort_component", o), -WIDE, WIDE,
                       d + offsetof(Vq3dDeform, distort_component));
        field<uint8_t>(word_key("distort_dir", o), -WIDE, WIDE, d + offsetof(Vq3dDeform, distort_dir));
        // The time is stamped on every such line, even one that repeats the value or sends 0, so
        // sending 1 again restarts the morph.
        add(word_key("obj_morph", o), 0, 1, d + offsetof(Vq3dDeform, obj_morph), 1, A_TIMED, true,
            d + offsetof(Vq3dDeform, obj_morph_time));
        // 0 twists and 1 pulses; the render leaves the shape unmorphed for other values.
        field<int32_t>(word_key("obj_morph_type", o), 0, 255, d + offsetof(Vq3dDeform, obj_morph_type));
        field<int32_t>(word_key("obj_morph_level", o), -WIDE, WIDE,
                       d + offsetof(Vq3dDeform, obj_morph_level));
        // The deformers receive this as their period, and the lower bound of 1 keeps zero and
        // negative periods out.
        field<int32_t>(word_key("obj_morph_speed", o), 1, WIDE, d + offsetof(Vq3dDeform, obj_morph_speed));
    }
};

std::vector<Param> build_table() {
    Builder b;
    b.field<uint8_t>("keep_bg", 0, 1, offsetof(Vq3dState, keep_bg));
    b.field<uint8_t>("clear_bg", 0, 1, offsetof(Vq3dState, clear_bg));
    b.field<int32_t>("levels", 0, 255, offsetof(Vq3dState, levels));
    b.field<uint8_t>("overlay", 0, 255, offsetof(Vq3dState, overlay));
    b.object(0);
    b.object(1);
    b.field<uint8_t>("merge_on", -WIDE, WIDE, offsetof(Vq3dState, merge_on));
    b.field<int32_t>("merge_line", -WIDE, WIDE, offsetof(Vq3dState, merge_line));
    b.field<uint8_t>("merge_dir", -WIDE, WIDE, offsetof(Vq3dState, merge_dir));
    b.field<int32_t>("merge_alfa", -WIDE, WIDE, offsetof(Vq3dState, merge_alfa));
    b.field<int32_t>("merge_skip", -WIDE, WIDE, offsetof(Vq3dState, merge_skip));
    b.field<uint8_t>("merge_dots", -WIDE, WIDE, offsetof(Vq3dState, merge_dots));
    b.field<int32_t>("merge_dots_alfa", -WIDE, WIDE, offsetof(Vq3dState, merge_dots_alfa));
    // Five colours of three bytes each. For c = 7 the key is "col3_g", as 7 / 3 + 1 = 3 and 7 % 3
    // = 1, and the byte is the eighth of colours.
    for (int c = 0; c < 15; ++c) {
        const std::string key = "col" + std::to_string(c / 3 + 1) + "_" + "rgb"[c % 3];
        b.field<uint8_t>(key, 0, WIDE, offsetof(Vq3dState, colours) + size_t(c));
    }
    // These offsets start at a Vq3dDotStyle, not at the row state, so they are valid only in rows
    // whose dot is set.
    static const struct {
        const char* name;
        size_t offset;
        uint8_t width;
    } DOT_FIELDS[] = {
        {"col", offsetof(Vq3dDotStyle, colour), 4},
        {"size", offsetof(Vq3dDotStyle, size), 4},
        {"size_wrap", offsetof(Vq3dDotStyle, size_wrap), 1},
        {"sin", offsetof(Vq3dDotStyle, sin), 4},
        {"amp", offsetof(Vq3dDotStyle, amp), 4},
        {"mul", offsetof(Vq3dDotStyle, mul), 4},
        {"zsub", offsetof(Vq3dDotStyle, zsub), 4},
        {"size_sin", offsetof(Vq3dDotStyle, size_sin), 4},
        {"size_amp", offsetof(Vq3dDotStyle, size_amp), 4},
        {"size_mul", offsetof(Vq3dDotStyle, size_mul), 4},
    };
    for (int s = 0; s < VQ3D_DOT_STYLES; ++s)
        for (const auto& f : DOT_FIELDS) {
            b.add("dot" + std::to_string(s + 1) + "_" + f.name, -10000, 10000, f.offset, f.width);
            // add leaves dot at -1, so it must be set on the row just pushed. Otherwise the
            // style's offset would be applied to the row state and hit an unrelated field.
            b.rows.back().dot = int8_t(s);
        }
    b.deform(0);
    b.deform(1);
    b.field<int32_t>("render_effect", INT32_MIN, INT32_MAX, offsetof(Vq3dState, render_effect));
    // The second int32_t of the array, which belongs to object 2.
    b.field<int32_t>("render2_effect", INT32_MIN, INT32_MAX, offsetof(Vq3dState, render_effect) + 4);
    b.field<int32_t>("render_effect_level", INT32_MIN, INT32_MAX, offsetof(Vq3dState, render_effect_level));
    b.field<int32_t>("render2_effect_level", INT32_MIN, INT32_MAX,
                     offsetof(Vq3dState, render_effect_level) + 4);

    // Never saved.
    const char* axis[3] = {"x", "y", "z"};
    // Object 1 drifts by the time since the line divided by this value: with 20, it has moved 50
    // units after 1000 ms. A new line restarts the drift from zero, and 0 ends it.
    for (int i = 0; i < 3; ++i)
        b.add(std::string("pos_") + axis[i] + "_add", -WIDER, WIDER,
              offsetof(Vq3dState, pos_add) + 4 * size_t(i), 4, A_TIMED, false,
              offsetof(Vq3dState, pos_add_time) + 4 * size_t(i));
    for (int i = 0; i < 3; ++i) {
        // The master uses 8192 steps to a turn, against 1024 for an object's own angle, so 2048 is
        // a quarter turn here.
        b.field<int32_t>(std::string("master_rot_") + axis[i], -WIDE, WIDE,
                         offsetof(Vq3dState, master_rot) + 4 * size_t(i), false);
        // Whole units, unlike the tenths of an object's own position.
        b.field<int32_t>(std::string("master_pos_") + axis[i], -WIDE, WIDE,
                         offsetof(Vq3dState, master_pos) + 4 * size_t(i), false);
    }
    b.field<int32_t>("master_scale", -WIDE, WIDE, offsetof(Vq3dState, master_scale), false);
    // Can only push the near distance out: object_place takes the larger of this and the object's
    // own, and only where the master is on for that object.
    b.field<int32_t>("master_hor_s", -WIDE, WIDE, offsetof(Vq3dState, master_hor_s), false);
    b.field<uint8_t>("master_on", 0, 1, offsetof(Vq3dState, master_on), false);
    b.field<uint8_t>("master_obj1_on", 0, 1, offsetof(Vq3dState, master_obj_on), false);
    b.field<uint8_t>("master_obj2_on", 0, 1, offsetof(Vq3dState, master_obj_on) + 1, false);
    // No field stands behind this row, so offset and width are 0. It must stay unsaved, because
    // read_field would return the first four bytes of the state for it.
    b.add("master_morph", 0, 0, 0, 0, A_MORPH_START, false);
    // With 0 the glide is skipped and the current values show at once.
    b.field<int32_t>("master_morph_time", 0, WIDE, offsetof(Vq3dState, master_morph_time), false);
    b.add("master_morph_store", 0, 0, 0, 0, A_MORPH_STORE, false);
    for (int o = 0; o < 2; ++o) {
        const std::string name = "show_effect_obj" + std::to_string(o + 1);
        // The render clears this byte itself once the time has run out, so it can go back to 0
        // without a line.
        b.add(name, INT32_MIN, INT32_MAX, offsetof(Vq3dState, show_effect) + size_t(o), 1, A_TIMED, false,
              offsetof(Vq3dState, show_effect_start) + 4 * size_t(o));
        // The share of faces grows over this time: with 2000, 500 ms after the start gives 2500 of
        // 10000.
        b.field<int32_t>(name + "_time", 0, WIDE, offsetof(Vq3dState, show_effect_time) + 4 * size_t(o),
                         false);
    }
    b.add("new_interpol", 0, 0, 0, 0, A_NEW_INTERPOL, false);
    return b.rows;
}

// Built on the first call and kept. Parse, save and the word list read this same table, so they
// agree on keys and order.
const std::vector<Param>& table() {
    static const std::vector<Param> rows = build_table();
    return rows;
}

// For a dot row st is ignored and the shared style is used, so a line from one row changes the
// dots of the others too.
uint8_t* field_of(const Param& p, Vq3dState* st) {
    uint8_t* base =
        p.dot >= 0 ? reinterpret_cast<uint8_t*>(&VQ3D_DOT_STYLE[p.dot]) : reinterpret_cast<uint8_t*>(st);
    return base + p.offset;
}

// A byte is read unsigned, so a -1 written to it comes back, and is saved, as 255. The const_cast
// only lets field_of be shared; nothing is written here.
int32_t read_field(const Param& p, const Vq3dState* st) {
    const uint8_t* at = field_of(p, const_cast<Vq3dState*>(st));
    if (p.width == 1) return *at;
    int32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

// Narrowing comes after the clamp: in a byte field 300 passes the wide range and is stored as 44,
// and 256 as 0.
void write_field(const Param& p, Vq3dState* st, int32_t v) {
    uint8_t* at = field_of(p, st);
    if (p.width == 1)
        *at = static_cast<uint8_t>(v); // a byte keeps the low eight bits
    else
        std::memcpy(at, &v, 4);
}

void write_int(uint8_t* at, int32_t v) {
    std::memcpy(at, &v, 4);
}

// A model by its stored path, else by its number; -1 for neither. Only a value that is wholly a
// number is one: every stored path begins with the "3" of "3dview", so a misspelt path read from its
// leading digits would pick model 3.
int32_t model_named(const std::string& value) {
    // The same names vq3d_save writes, so a saved line finds its model again. The match is exact,
    // and the first of equal names wins.
    for (int32_t m = 0; m < VQ3D_MODEL_COUNT; ++m)
        if (value == VQ3D_MODEL_SETS[VQ3D_SOURCE1][0][m].name) return m;
    if (!util_is_whole_number(value)) return -1;
    const int32_t n = util_atoi(value);
    return n >= 0 && n < VQ3D_MODEL_COUNT ? n : -1;
}

// A channel (negative), a picture of the table by its registry name, else by its number; false for none.
// As for the models, only a value that is wholly a number is one.
bool texture_named(const std::string& value, int32_t* out) {
    const bool number = util_is_whole_number(value);
    const int32_t n = util_atoi(value);
    // No lower limit is applied here; vq3d_parse stores such a number and reports those below -4.
    if (number && n < 0) {
        *out = n;
        return true;
    }
    // The name is tried before a number from 0 up, so a picture registered as "5" wins over index
    // 5. A registered picture that is not in this table falls through to the number test.
    if (const Picture* p = picreg_find(value.c_str()))
        for (int32_t i = 0; i < VQ3D_PICTURE_COUNT; ++i)
            if (VQ3D_PICTURES[i] == p) {
                *out = i;
                return true;
            }
    // n cannot be negative here, since negative numbers have already returned.
    if (number && n < VQ3D_PICTURE_COUNT) {
        *out = static_cast<int32_t>(n);
        return true;
    }
    return false;
}

} // namespace

std::vector<std::string> vq3d_unsaved_words() {
    std::vector<std::string> words;
    for (const Param& p : table())
        if (!p.saved) words.push_back(p.key);
    return words;
}

// Finds the row by exact key and runs its action. row is used only to choose the slot of the morph
// snapshot.
void vq3d_parse(ModuleCall* call, Vq3dState* st, int32_t row) {
    const ModuleLine split = module_line_split(call);
    // References into split, which must therefore live as long as they are used.
    const std::string &key = split.name, &value = split.value;
    for (const Param& p : table()) {
        if (p.key != key) continue;
        switch (p.action) {
        case A_PLAIN: write_field(p, st, module_line_clamped(call, value, p.lo, p.hi)); break;
        case A_TIMED:
            write_field(p, st, module_line_clamped(call, value, p.lo, p.hi));
            // Stamped after the value, with the show time at which the line is parsed rather than
            // that of the next frame.
            write_int(reinterpret_cast<uint8_t*>(st) + p.time_offset, SHOW_TIME_MS);
            break;
        case A_MODEL:
            // An unknown model leaves the field as it was, so the object keeps its former model.
            if (const int32_t m = model_named(value); m >= 0)
                write_field(p, st, m);
            else
                module_line_no_name(call, value);
            break;
        case A_TEXTURE: {
            int32_t t = 0;
            const bool named = texture_named(value, &t);
            if (named) write_field(p, st, t);
            // A channel below the four the rows give is kept, and shows no texture.
            if (!named || t < -4) module_line_no_name(call, value);
            break;
        }
        case A_MORPH_START:
            module_line_alone(call);
            // The render glides from the snapshot to the current fields: with a stored scale of
            // 1000, a new one of 3000 and a time of 1000, the scale is 1500 after 250 ms. The
            // snapshot must be taken before the new values are set.
            st->master_morph_start = SHOW_TIME_MS;
            break;
        case A_MORPH_STORE:
            module_line_alone(call);
            // The render reads the snapshot by its channel number, so a row outside that range has
            // no slot and stores nothing.
            if (row >= 0 && row < VQ3D_CHANNELS)
                for (int o = 0; o < 2; ++o) VQ3D_MORPH_STORE[row][o] = st->obj[o].anim;
            break;
        case A_NEW_INTERPOL: {
            module_line_alone(call);
            const int32_t m = st->obj[0].model;
            // The model number is checked before it is used as an index, and -1 means there is no
            // sequence to restart.
            const int32_t s = m >= 0 && m < VQ3D_MODEL_COUNT ? VQ3D_MODEL_SEQ[m] : -1;
            if (s >= 0 && s <= VQ3D_SEQUENCE_LAST) VQ3D_SEQUENCES[s].start.store(-1);
            break;
        }
        }
        // The break above leaves only the switch; this ends the search, so the unknown-word report
        // below is reached only when no key matched.
        return;
    }
    module_line_unknown(call);
}

// Writes the saved rows in table order. The dot lines come from the shared styles, not from st.
void vq3d_save(const Vq3dState* st, void (*write_line)(const char* line)) {
    for (const Param& p : table()) {
        if (!p.saved) continue;
        const int32_t v = read_field(p, st);
        if (p.action == A_MODEL) {
            // The path is written instead of the number, so the line still finds its model if the
            // models are numbered differently later. A number out of range gives an empty value.
            const bool ok = v >= 0 && v < VQ3D_MODEL_COUNT;
            module_write_line(write_line, "%s,%s", p.key.c_str(),
                              ok ? VQ3D_MODEL_SETS[VQ3D_SOURCE1][0][v].name : "");
        } else if (p.action == A_TEXTURE && v >= 0) {
            const Picture* pic = v < VQ3D_PICTURE_COUNT ? VQ3D_PICTURES[v] : nullptr;
            module_write_line(write_line, "%s,%s", p.key.c_str(), picreg_name_of(pic));
        } else {
            // Negative texture values also come here: channel 1 is written as "model_txt,-2",
            // which texture_named reads back as the same channel.
            module_write_line(write_line, "%s,%d", p.key.c_str(), v);
        }
    }
}

} // namespace tv
