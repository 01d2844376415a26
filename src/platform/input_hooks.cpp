/*
 * Holds the table of callbacks through which input reaches the layers above, filled with stubs
 * from the start so that a call through it never meets a null pointer.
 */
#include "platform/input_hooks.h"

namespace tv {

namespace {
void none() {}
void none_u8(uint8_t) {}
void none_i32(int32_t) {}
void none_axes(int32_t, int32_t) {}
void none_event(int32_t, const char*, const char*, uint8_t) {}
void none_key(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) {}
void none_pointer(int32_t, int32_t, uint8_t, uint8_t, uint8_t, uint8_t, int32_t, uint8_t) {}
uint8_t zero_u8() {
    return 0;
}
int32_t zero_i32() {
    return 0;
}

// Entries go by position and must follow the field order of InputHooks.
constexpr InputHooks NO_HOOKS = {none,         none,      none_u8,    none,    none_i32,
                                 none_i32,     none_axes, none_event, none_u8, none_key,
                                 none_pointer, none_i32,  zero_u8,    zero_u8, zero_i32};
} // namespace

InputHooks INPUT_HOOKS = NO_HOOKS;

void input_hooks_clear() {
    INPUT_HOOKS = NO_HOOKS;
}

} // namespace tv
