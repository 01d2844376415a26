// The keywords of the posteffect command language: one table row per keyword with its value form, the
// fields it sets, the range it clamps to and its value words. The parser (pfx_parse.h) applies a row;
// the settings writer (pfx_serialize.h) shares the word lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "posteffects/pfx_settings.h"

namespace tv {

// How a keyword reads its values. v1, v2 and v3 are the values after the keyword.
enum PfxForm : uint8_t {
    PF_SWITCH,        // v1 empty, "on", "1": on; "off", "0": off; else nothing. Sets fields 0 and 1.
    PF_STRICT_SWITCH, // as PF_SWITCH, but an empty v1 changes nothing
    PF_EFFECT,        // "off"/"0" off; "on"/"1" on; else on, a non-empty v1 sets the level, v2 the variant
    PF_EFFECT_ALWAYS, // as PF_EFFECT, but an empty v1 sets the level too (to 0)
    PF_ONOFF,         // "off"/"0" off, anything else on; fields 0 and 1
    PF_LEVEL,         // the number in v1, clamped; fields 0, 1 and 2 all take it
    PF_LEVEL3,        // fields 0, 1, 2 from v1, v2, v3, each clamped
    PF_GENERATOR,     // "off" 0, else the number kept within 1..4
    PF_FLAG,          // "off" 0, "on" 1, a non-zero number 1, else 0
    PF_WORD,          // v1 one of the words sets the variant
    PF_NUMBER,        // the number in v1, clamped, into a variant
    PF_PRESET,        // field 0 = the row's value; values ignored
    PF_SWITCH_WORD,   // as PF_EFFECT, but v1 names the variant (field 1)
    PF_LENS,          // PF_EFFECT_ALWAYS on a shared level (field 1); switching on sets field 2 = value
    PF_GAPPER,        // as PF_EFFECT on the frame count (field 1), which field 2 then copies
    PF_ZOOM_SIZE,     // PF_LEVEL that also builds the channel's zoom map
    PF_INIT,          // the channel back to the defaults
    PF_GEN,           // "gen,n,word,value": a generator parameter
    PF_PIPELINE,      // "pipeline,id,x,y": an effect's editor position
};

// A field a keyword writes: a byte or an int of the record, or one of the shared LENS/TWIRL levels.
enum PfxShared : uint8_t { PFX_IN_RECORD, PFX_SHARED_LENS, PFX_SHARED_TWIRL };
struct PfxField {
    int16_t offset; // in the record; -1 for none
    uint8_t size;   // 1 or 4
    PfxShared shared;
};
// The field descriptor of a member of the record.
#define PFX_FIELD(member)                                                                                    \
    ::tv::PfxField {                                                                                         \
        static_cast<int16_t>(offsetof(::tv::PfxSettings, member)),                                           \
            static_cast<uint8_t>(sizeof(::tv::PfxSettings::member)), ::tv::PFX_IN_RECORD                     \
    }

// The upper end of a range: fixed, or following the frame size or the loaded fonts and offset maps.
enum PfxLimit : uint8_t { LIM_FIXED, LIM_WIDTH_1, LIM_HEIGHT_1, LIM_HEIGHT, LIM_FONTS_1, LIM_OFFSETS_1 };
struct PfxRange {
    int32_t lo;
    int32_t hi; // with LIM_FIXED
    PfxLimit limit;
};

struct PfxKeyword {
    const char* keyword;
    PfxForm form;
    PfxField fields[3];
    PfxRange range;           // of the level or number the keyword reads
    const char* const* words; // variant words (value i sets i), null-terminated; null for none
    int32_t value;            // PF_PRESET: the value; PF_LENS: the mode; PF_EFFECT_ALWAYS without
                              // words: the upper end of a number variant in v2 (0 for none)
};

extern const PfxKeyword PFX_KEYWORDS[];
extern const int32_t PFX_KEYWORD_COUNT;

// The row of a keyword (exact match), or null.
const PfxKeyword* pfx_keyword_find(std::string_view keyword);

bool pfx_field_present(PfxField f);
int32_t pfx_field_get(const PfxSettings* s, PfxField f);
void pfx_field_set(PfxSettings* s, PfxField f, int32_t value);

// The number kept within the range. An empty range (no fonts or offset maps loaded) keeps its
// lower end.
int32_t pfx_range_clamp(const PfxRange& r, int32_t value);

// The index of a word in a list, or -1; the word of a value, or null outside the list.
int32_t pfx_word_find(const char* const* words, std::string_view word);
const char* pfx_word(const char* const* words, int32_t value);

// Value words shared by the parser and the writer.
extern const char* const PFX_WORDS_MIX[];        // luma, rgb
extern const char* const PFX_WORDS_VERTICAL3D[]; // line_luma, line_rgb, wire_luma, wire_rgb, alfa_luma
extern const char* const PFX_WORDS_SPHERE3D[];   // light, dark
extern const char* const PFX_WORDS_RELIEF[];     // normal, light, shadow
extern const char* const PFX_WORDS_LUMA[];       // light_luma, dark_luma, light_rgb, dark_rgb
extern const char* const PFX_WORDS_COUNTOUR[];
extern const char* const PFX_WORDS_BLEND[]; // the ten blends of feedback and merge
extern const char* const PFX_WORDS_DIR[];   // up, down
extern const char* const PFX_WORDS_VECTORIZE[];
extern const char* const PFX_WORDS_KALEIDO[];
extern const char* const PFX_WORDS_STRETCH[];
extern const char* const PFX_WORDS_COPPER[];
extern const char* const PFX_WORDS_ANAGLYPH[];
extern const char* const PFX_WORDS_AXIS[]; // x, y, z

} // namespace tv
