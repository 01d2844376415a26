/*
 * Turns event text into numbers and reports doubtful text through the line's fault, while still
 * delivering a value. Each part is converted and classed separately, and the classes together
 * decide which fault is noted.
 */
#include "mixer/fx_param_read.h"

#include <algorithm>
#include <string>

#include "base/fields.h"
#include "control/script_defines.h"

namespace tv {

void mixer_dashed_numbers(std::string_view text, bool defines, int32_t* out, int32_t count, int32_t most,
                          LineFault* fault, int32_t field) {
    bool none = true, whole = true;
    std::string read;
    for (int32_t i = 0; i < count; ++i) {
        const std::string part = count == 1 ? std::string(text) : field_nth(text, i, '-', 1);
        out[i] = defines ? script_define_value(part.c_str()) : util_atoi(part);
        const ScriptNumberForm form = script_number_form(part.c_str(), defines);
        none = none && form == SCRIPT_NUMBER_NONE;
        whole = whole && form == SCRIPT_NUMBER_WHOLE;
        if (i) read += '-';
        read += std::to_string(out[i]);
    }
    // Counts dashes in the whole text, because the loop stops at count and would not see extra
    // parts. With count 1 a dash does not split, so "-5" is one part.
    const int64_t parts = count == 1 ? 1 : std::count(text.begin(), text.end(), '-') + 1;
    if (none)
        line_fault_note(fault, LINE_FAULT_NUMBER, field);
    else if (!whole || parts > most)
        line_fault_read_as(fault, read, field);
}

int32_t mixer_param_number(const char* text, LineFault* fault) {
    return text[0] ? line_number(fault, text, 0) : 0;
}

} // namespace tv
