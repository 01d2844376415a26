/*
 * Reads parameter text as a key mode or a stripe height, and judges whether a text suits a named
 * transition. The check finds the handler in TRANSITIONS and parses with the same two readers, so
 * the number noted for a stripe is the height trans_stripe draws with.
 */
#include "mixer/trans_param.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fields.h"
#include "mixer/trans_table.h"

namespace tv {

KeyMode trans_key_mode(const char* param, bool lumacut_word) {
    if (param[0] == 0 || std::strcmp(param, "luma") == 0) return KEY_LUMA;
    if (lumacut_word && std::strcmp(param, "lumacut") == 0) return KEY_LUMA;
    if (std::strcmp(param, "rgb") == 0) return KEY_RGB;
    return KEY_NONE;
}

int32_t trans_stripe_height(const char* param) {
    // strtol saturates on overflow, so the cap keeps the cast in range: "12px" gives 12, "-4"
    // gives 1 and "9999999" gives 1048576.
    const long h = std::strtol(param, nullptr, 10);
    return h < 1 ? 1 : static_cast<int32_t>(std::min<long>(h, 1 << 20));
}

bool trans_param_usable(const char* transition, const char* param, LineFault* fault, int32_t field) {
    const int32_t row = trans_find(transition);
    if (row < 0) return true;
    const TransHandler handler = TRANSITIONS[row].handler;
    if (handler == trans_lumakey || handler == trans_lumashade || handler == trans_lumacut ||
        handler == trans_lumacutinv) {
        if (trans_key_mode(param, handler == trans_lumacut) != KEY_NONE) return true;
        line_fault_note(fault, LINE_FAULT_NAME, field);
        return false;
    }
    // Empty text passes unnoted, as it stands for the default height 1.
    if (handler == trans_stripe && param[0] && !util_is_whole_number(param)) {
        // Read as the handler reads it: the leading number, or the fallback height when none begins it.
        const std::string read = std::to_string(trans_stripe_height(param));
        char* end = nullptr;
        std::strtol(param, &end, 10);
        // No digits were consumed, as with "abc", noted as 1; "12px" is noted as 12.
        if (end == param)
            line_fault_no_number(fault, read, field);
        else
            line_fault_read_as(fault, read, field);
        return false;
    }
    return true;
}

} // namespace tv
