/*
 * Copies one of the mixer's stored frames into a row's frame, chosen by how many frames back the
 * row looks. render_dispatch routes each command to a small handler and afterwards publishes the
 * state template. The position belongs to each row, but the store point and the user count are
 * globals shared with the mixer, so a change of store point affects every row at once. Reset and
 * detach must stay paired to keep that count right.
 */
#include "modules/picture/render/render.h"

#include <cstring>

#include "base/fields.h"
#include "base/frames.h"
#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "mixer/mixer_compose.h"
#include "modules/module_lines.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

RenderState TEMPLATE{};

constexpr int32_t LAST_POS = RENDER_HISTORY_COUNT - 1;

// Counts one more user of the history; detach takes it back. The template starts with skip_next
// set and the position at the oldest stored frame.
void reset() {
    ++HISTORY_USERS;
    HISTORY_STORE_POINT = 0;
    TEMPLATE = RenderState{1, LAST_POS, 0};
}

// The test keeps the count from going negative when a detach follows MODCMD_RELEASE, which has
// already set it to 0.
void detach() {
    if (HISTORY_USERS > 0) --HISTORY_USERS;
}

void input(const ModuleCall* call, RenderState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev) return;
    if (ev->type == INPUT_KEY_DOWN && !ev->ctrl) {
        // Key '1' selects position 0, the newest stored frame, and '8' selects position 7, the
        // oldest.
        if (ev->key >= '1' && ev->key <= '8') st->render_pos = ev->key - '1';
        if (ev->key == 'M') HISTORY_STORE_POINT = 0;
        if (ev->key == 'O') HISTORY_STORE_POINT = 1;
    } else if (ev->type == INPUT_KNOBS && call->layer < CHANNEL_COUNT) {
        // The layer was checked against CHANNEL_COUNT first because it indexes the knob arrays
        // here.
        if (ev->knob_changed[call->layer][0])
            st->render_pos = util_clamp(st->render_pos + ev->knob_delta[call->layer][0], 0, LAST_POS);
    }
}

void parse(ModuleCall* call, RenderState* st) {
    const ModuleLine l = module_line_split(call);
    if (l.name == "store_point") {
        // "output", else the mixer's picture ("mixer").
        HISTORY_STORE_POINT = l.value == "output" ? 1 : 0;
        // An unknown value is reported, yet the store point has already been set to the mixer's
        // picture.
        if (l.value != "output" && l.value != "mixer") module_line_no_name(call, l.value);
    } else if (l.name == "render_pos") {
        st->render_pos = util_clamp(module_line_int(call, l.value), 0, LAST_POS);
    } else if (l.name == "clear") {
        module_line_alone(call);
        // A one-time request: the next render carries it out and resets it, and save does not
        // write it.
        st->clear = 1;
    } else {
        module_line_unknown(call);
    }
}

void save(ModuleCall* call, const RenderState* st) {
    // Each row writes the shared store point, so on loading, the last such line read decides it
    // for all rows.
    module_writef(call, "store_point,%s", HISTORY_STORE_POINT == 1 ? "output" : "mixer");
    module_writef(call, "render_pos,%d", st->render_pos);
}

void render(const ModuleCall* call, RenderState* st) {
    if (!call->frame || !*call->frame) return;
    uint32_t* frame = *call->frame;
    // The clear comes before the skip_next test, so it takes effect even in a render that copies
    // nothing.
    if (st->clear) {
        gfx_clear(frame);
        st->clear = 0;
    }
    const int32_t pos = util_clamp(st->render_pos, 0, LAST_POS);
    // Steps back through the ring of stored frames and wraps below 0. With eight slots, index 10
    // and position 5 give 2 - 5 = -3, which becomes slot 5.
    int32_t i = HISTORY_INDEX % RENDER_HISTORY_COUNT - pos;
    if (i < 0) i += RENDER_HISTORY_COUNT;
    if (st->skip_next != 0) {
        // The first render after a reset: the mixer has stored nothing for this row yet.
        st->skip_next = 0;
        return;
    }
    // A slot without a stored frame leaves the row's frame unchanged.
    if (const uint32_t* stored = RENDER_HISTORY[i])
        std::memcpy(frame, stored, static_cast<size_t>(FRAME_WIDTH) * FRAME_HEIGHT * 4);
}

} // namespace

// The commands that work on a row are ignored when there is no row state; reset, detach, the panel
// and release do without one.
void render_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<RenderState*>(call->layer_state);
    switch (command) {
    case MODCMD_RESET: reset(); break;
    case MODCMD_INPUT:
        if (row) input(call, row);
        break;
    case MODCMD_RENDER:
        if (row) render(call, row);
        break;
    case MODCMD_SAVE:
        if (row) save(call, row);
        break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_DETACH: detach(); break;
    case MODCMD_BUILD_PANEL: render_panel(call); break;
    case MODCMD_RELEASE:
        // Every row has left: the mixer keeps no history for this module any more.
        HISTORY_USERS = 0;
        HISTORY_STORE_POINT = 0;
        break;
    default: break;
    }
    // Set after every command, unknown ones included, so the caller can find the template and its
    // size.
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
