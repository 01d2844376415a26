/*
 * Switches a fader's transition and passes input events to it, keeping the current name and
 * parameter in MIXER.trans and the last eight choices in the fader's ring of names and params.
 * Handlers work on a temporary TransCtx, and their parameter text is copied back afterwards. The
 * fader's input context is selected before an activate or key call.
 */
#include "mixer/trans_select.h"

#include <cstring>

#include "mixer/mixer_post.h"
#include "mixer/mixer_state.h"
#include "mixer/trans_table.h"
#include "platform/input_context.h"

namespace tv {

int32_t trans_set_fader(int32_t fader, const char* name) {
    FaderTransition& now = MIXER.trans[fader];
    FaderGroup& group = MIXER.fader[fader];
    TransCtx ctx{};
    int32_t old = trans_find(now.name);
    if (old >= 0) {
        mixer_text_copy(ctx.param, now.param);
        TRANSITIONS[old].handler(TRANSCMD_DEACTIVATE, &ctx);
    }
    int32_t row = trans_find(name);
    // An unknown name leaves the stored texts and the ring as they were, though the old handler
    // has already had its deactivate call.
    if (row < 0) return -1;
    mixer_select_context(trans_fader_context(fader));
    // Drops the old transition's text, so a handler that sets no parameter starts with an empty
    // one.
    ctx = TransCtx{};
    TRANSITIONS[row].handler(TRANSCMD_ACTIVATE, &ctx);
    mixer_text_copy(now.name, TRANSITIONS[row].name);
    mixer_text_copy(now.param, ctx.param);
    int32_t i = group.list_index & 7;
    mixer_text_copy(group.names[i], now.name);
    mixer_text_copy(group.params[i], now.param);
    // The index names the next slot to write and wraps: after filling slot 7 it becomes 0.
    group.list_index = (i + 1) & 7;
    return group.list_index;
}

int32_t trans_key_fader(int32_t fader) {
    FaderTransition& now = MIXER.trans[fader];
    FaderGroup& group = MIXER.fader[fader];
    int32_t row = trans_find(now.name);
    if (row < 0) return -1;
    TransCtx ctx{};
    mixer_text_copy(ctx.param, now.param);
    ctx.event = &MIXER_INPUT;
    mixer_select_context(trans_fader_context(fader));
    TRANSITIONS[row].handler(TRANSCMD_KEY, &ctx);
    // Guarantees a terminator for the comparison and copies below, whatever the handler wrote.
    ctx.param[MIXER_NAME_SIZE - 1] = 0;
    if (std::strcmp(ctx.param, now.param) == 0) return 0;
    mixer_text_copy(now.param, ctx.param);
    static const char* const KEYS[3] = {"fader_param", "fader2_param", "fader3_param"};
    mixer_post_done(KEYS[fader], now.param);
    // Updates the newest ring entry instead of adding one; with list_index 0 this is slot 7.
    mixer_text_copy(group.params[(group.list_index + 7) & 7], now.param);
    return group.list_index;
}

int32_t trans_set_fader1(const char* name) {
    return trans_set_fader(0, name);
}
int32_t trans_set_fader2(const char* name) {
    return trans_set_fader(1, name);
}
int32_t trans_set_fader3(const char* name) {
    return trans_set_fader(2, name);
}
int32_t trans_key_fader1() {
    return trans_key_fader(0);
}
int32_t trans_key_fader2() {
    return trans_key_fader(1);
}
int32_t trans_key_fader3() {
    return trans_key_fader(2);
}

} // namespace tv
