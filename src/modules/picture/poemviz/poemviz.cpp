/*
 * Keeps the list of poems and routes the module's commands to the text helpers, the renderer and
 * the panel. Init reads the list file through add_poem, which loads each text and then builds its
 * words; release undoes both. A row's state refers to a poem by its index in POEMS, with -1 for
 * none, so an index has to be checked against POEM_COUNT before use.
 */
#include "modules/picture/poemviz/poemviz.h"

#include <atomic>
#include <string>

#include "base/log.h"
#include "gfx/picture_ops.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

PoemEntry POEMS[TEXT_ENTRIES];
int32_t POEM_COUNT = 0;

namespace {

PoemvizState TEMPLATE{};

bool add_poem(const std::string& line, const char* where, int32_t number) {
    // With the table full the line is dropped and the answer is the same as for a loaded poem.
    if (POEM_COUNT >= TEXT_ENTRIES) return true;
    PoemEntry& p = POEMS[POEM_COUNT];
    if (!text_list_line(line, where, number, "poemviz\\", "fonts\\", &p.text)) return false;
    // Words left in this entry by an earlier poem go before it is filled again.
    poemviz_words_free(&p);
    ++POEM_COUNT; // a poem that does not load still takes its entry
    if (!text_entry_load(&p.text)) return false;
    poemviz_words_make(&p);
    // Set last, once the text is loaded and its words exist.
    p.text.ready = 1;
    return true;
}

void release() {
    for (int32_t i = 0; i < POEM_COUNT; ++i) {
        poemviz_words_free(&POEMS[i]);
        text_entry_free(&POEMS[i].text);
    }
    // With the count at 0 a second release finds no entries to free.
    POEM_COUNT = 0;
    poemviz_work_free();
}

void init(ModuleCall* call) {
    // Frees what an earlier init left, so that the poems are not appended to the old list.
    release();
    poemviz_work_alloc();
    if (!text_list_read("poemviz\\list.txt", add_poem)) {
        log("Poemviz: error load dat\\poemviz\\list.txt");
        call->init_error = 1;
    }
}

void defaults(PoemvizState* st) {
    *st = PoemvizState{};
    st->entry = st->pos_x = st->pos_y = -1;
    st->zoom = 512;
    st->level = 255;
    st->zoom_base = 512;
    st->far_depth = 512;
    st->x_period = st->y_period = st->z_period = 1;
    st->a1_period = st->a2_period = st->a3_period = 1;
    st->scale = 128;
}

} // namespace

// Copies the listed fields from a fresh default state, so the default values are written down in
// one place. zoom_base goes back to 512 and pos_x and pos_y to -1, while entry, zoom, level,
// far_depth and scale keep their values. A new motion field has to be added to the list to be
// reset.
void poemviz_motion_reset(PoemvizState* st) {
    static constexpr int32_t PoemvizState::*FIELDS[] = {
        &PoemvizState::zoom_base, &PoemvizState::zoom_period, &PoemvizState::zoom_amp,
        &PoemvizState::x_base,    &PoemvizState::x_period,    &PoemvizState::x_amp,
        &PoemvizState::y_base,    &PoemvizState::y_period,    &PoemvizState::y_amp,
        &PoemvizState::z_base,    &PoemvizState::z_period,    &PoemvizState::z_amp,
        &PoemvizState::a1_const,  &PoemvizState::a1_period,   &PoemvizState::a1_amp,
        &PoemvizState::a2_const,  &PoemvizState::a2_period,   &PoemvizState::a2_amp,
        &PoemvizState::a3_const,  &PoemvizState::a3_period,   &PoemvizState::a3_amp,
        &PoemvizState::pos_x,     &PoemvizState::pos_y};
    PoemvizState d;
    defaults(&d);
    for (int32_t PoemvizState::*f : FIELDS) st->*f = d.*f;
}

namespace {

TextEntry* poem_at(int32_t i) {
    return &POEMS[i].text;
}
int32_t poem_count() {
    return POEM_COUNT;
}
constexpr TextTable TEXTS{poem_at, poem_count, add_poem, "poemviz load"};

// The text keys, then '1' and '2' scatter the words of the row's poem.
void input(const ModuleCall* call, PoemvizState* st) {
    // Runs first, so the scatter below applies to the entry as the text keys leave it.
    text_show_input(st, call, TEXTS, 100000);
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev || ev->type != INPUT_KEY_DOWN || (ev->key != '1' && ev->key != '2')) return;
    if (st->entry >= 0 && st->entry < POEM_COUNT) poemviz_scatter(&POEMS[st->entry], ev->key == '1');
}

} // namespace

void poemviz_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<PoemvizState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(call); break;
    case MODCMD_RESET: defaults(&TEMPLATE); break;
    case MODCMD_DETACH:
        // Drops the poem and position but keeps the row's other settings; with entry at -1 the
        // scatter keys do nothing.
        if (row) row->entry = row->pos_x = row->pos_y = -1;
        break;
    case MODCMD_INPUT:
        if (row) input(call, row);
        break;
    case MODCMD_RENDER:
        if (row && call->frame && *call->frame) poemviz_render(*call->frame, call->layer, row);
        break;
    case MODCMD_SAVE:
        if (row) text_show_save(row, call, TEXTS);
        break;
    case MODCMD_PARSE:
        if (row) text_show_parse(row, call, TEXTS);
        break;
    case MODCMD_BUILD_PANEL: poemviz_panel(call, &TEMPLATE); break;
    case MODCMD_RELEASE: release(); break;
    default: break;
    }
    // Set for every command, including those without a case and an init that failed.
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
