/*
 * Keeps two fixed tables with a count each: integer defines and named strings. A define is stored
 * with '$' before its name, so lookups take the text with its '$', and script_define_value falls
 * back to reading a number when no define matches. Searches run from the start, so the first match
 * wins. script_defines_clear empties both tables and frees the copies that the string table owns.
 */
#include "control/script_defines.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/log.h"
#include "control/text_copy.h"

namespace tv {

DefineEntry DEFINE_TABLE[DEFINE_CAPACITY];
int32_t DEFINE_COUNT = 0;
ScriptString SCRIPT_STRINGS[SCRIPT_STRING_CAPACITY];
int32_t SCRIPT_STRING_COUNT = 0;

namespace {

bool TOLD_FULL = false; // the full table was logged (once until the table is cleared)

const DefineEntry* define_find(const char* name) {
    for (int32_t i = 0; i < DEFINE_COUNT; ++i)
        if (std::strcmp(DEFINE_TABLE[i].name, name) == 0) return &DEFINE_TABLE[i];
    return nullptr;
}

} // namespace

void script_define_add(const char* name, int32_t value) {
    // The same definition played again (a show that loops plays its define lines in every pass) is
    // the one already there: it takes no entry, so a loop never fills the table.
    const std::string entry_name = std::string("$") + name;
    // Both name and value must match; the same name with another value goes on and gets its own
    // entry. Standing before the capacity test, this also lets a repeated define pass quietly when
    // the table is full.
    for (int32_t i = 0; i < DEFINE_COUNT; ++i)
        if (DEFINE_TABLE[i].value == value && entry_name == DEFINE_TABLE[i].name) return;
    if (DEFINE_COUNT >= DEFINE_CAPACITY) {
        if (!TOLD_FULL) {
            TOLD_FULL = true;
            log("script > the define table is full (%d entries): $%.40s and later defines are dropped",
                DEFINE_CAPACITY, name);
        }
        return;
    }
    // The 1 counts the '$' put in front of the name.
    if (std::strlen(name) + 1 > DEFINE_NAME_MAX) {
        log("script > define name too long: %.40s...", name);
        return;
    }
    DefineEntry& entry = DEFINE_TABLE[DEFINE_COUNT++];
    entry.name[0] = '$';
    std::strcpy(entry.name + 1, name);
    entry.value = value;
    // A second definition is kept as an entry of its own, but lookups find the first.
    for (int32_t i = 0; i < DEFINE_COUNT - 1; ++i)
        if (std::strcmp(DEFINE_TABLE[i].name, entry.name) == 0) {
            log("script > %s defined again (%d); the first definition (%d) stays in use", entry.name, value,
                DEFINE_TABLE[i].value);
            break;
        }
}

void script_define_line(const char* text) {
    std::string name = field_first(text);
    script_define_add(name.c_str(), util_atoi(field_second(text)));
}

// Wants the name with its '$' and without a sign; unlike script_define_value it doesn't skip one.
int script_define_exists(const char* text) {
    return define_find(text) ? 1 : 0;
}

int32_t script_define_value(const char* text) {
    const char* name = text;
    bool negate = false;
    // The sign is set aside for the lookup only: with $a = 5, "-$a" finds $a and gives -5.
    if (*name == '+' || *name == '-') {
        negate = *name == '-';
        ++name;
    }
    if (const DefineEntry* entry = define_find(name)) {
        if (!negate) return entry->value;
        // The lowest integer has no positive counterpart, so its negation is held at the highest
        // one instead of overflowing.
        return entry->value == INT32_MIN ? INT32_MAX : -entry->value;
    }
    // Passes text, not name, so that a plain number keeps its sign.
    return util_atoi(text);
}

ScriptNumberForm script_number_form(const char* text, bool defines) {
    const char* name = *text == '+' || *text == '-' ? text + 1 : text;
    // The define is looked up without its sign, so "-$a" counts as whole once $a is defined; the
    // number tests see the sign. With defines false the table isn't asked.
    if ((defines && define_find(name)) || util_is_whole_number(text)) return SCRIPT_NUMBER_WHOLE;
    return util_is_number(text) ? SCRIPT_NUMBER_LEADING : SCRIPT_NUMBER_NONE;
}

int32_t script_define_clamped(const char* text, int32_t lo, int32_t hi) {
    return util_clamp(script_define_value(text), lo, hi);
}

void script_set_string(const char* name, const char* text) {
    if (SCRIPT_STRING_COUNT >= SCRIPT_STRING_CAPACITY) return;
    for (int32_t i = 0; i < SCRIPT_STRING_COUNT; ++i) {
        ScriptString& entry = SCRIPT_STRINGS[i];
        if (std::strcmp(entry.name, name) != 0) continue;
        // Copies before freeing: if no copy is made the old text stays in use, and text may even
        // point into the entry being replaced.
        char* copy = control_text_copy(text);
        if (!copy) return;
        std::free(entry.text);
        entry.text = copy;
        log("replac");
        return;
    }
    char* name_copy = control_text_copy(name);
    char* text_copy = control_text_copy(text);
    // An entry needs both copies. free accepts null, so whichever one was made is released.
    if (!name_copy || !text_copy) {
        std::free(name_copy);
        std::free(text_copy);
        return;
    }
    SCRIPT_STRINGS[SCRIPT_STRING_COUNT++] = {name_copy, text_copy};
}

// The pointer belongs to the table and goes stale when the string is replaced or the tables are
// cleared.
const char* script_string_find(const char* name) {
    for (int32_t i = 0; i < SCRIPT_STRING_COUNT; ++i)
        if (std::strcmp(SCRIPT_STRINGS[i].name, name) == 0) return SCRIPT_STRINGS[i].text;
    return nullptr;
}

void script_defines_clear() {
    // Lowering the count is enough for the defines, whose names lie inside their entries; the
    // strings below are on the heap and must be freed one by one.
    DEFINE_COUNT = 0;
    TOLD_FULL = false;
    for (int32_t i = 0; i < SCRIPT_STRING_COUNT; ++i) {
        std::free(SCRIPT_STRINGS[i].name);
        std::free(SCRIPT_STRINGS[i].text);
        SCRIPT_STRINGS[i] = {};
    }
    SCRIPT_STRING_COUNT = 0;
}

} // namespace tv
