/*
 * Holds the shared pictures and the state template of the picture schemes, turns state into text
 * lines and back, and routes the commands. Init loads the pictures and allocates the tile work
 * picture; reset gives the template its starting values; a tick computes window positions into the
 * row, and the render reads them from there, so a row needs a tick before its windows mean
 * anything. Tick and render both take their time from SHOW_TIME_MS.
 */
#include "modules/picture/vq_schm/vq_schm.h"


#include "base/fields.h"
#include "base/log.h"
#include "base/show_time.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"

namespace tv {

SchemePictures SCHEME_PICTURES{};

namespace {

SchemeState TEMPLATE{};

// Ties a line's key to a state member. Parse and save both walk the table, so one entry covers
// reading and writing; keep_bg is a uint8_t, does not fit the member pointer and is handled apart.
struct Field {
    const char* key;
    int32_t SchemeState::*field;
};
constexpr Field FIELDS[] = {
    {"v1", &SchemeState::v1},         {"v2", &SchemeState::v2},    {"v3", &SchemeState::v3},
    {"v4", &SchemeState::v4},         {"v5", &SchemeState::v5},    {"v6", &SchemeState::v6},
    {"v7", &SchemeState::v7},         {"v8", &SchemeState::v8},    {"v9", &SchemeState::v9},
    {"scheme", &SchemeState::scheme}, {"type", &SchemeState::type}};

// The order must match FILES, because init uses one index for both: entry 2 of FILES loads into
// structure[0]. The index is not checked, so it must stay below PICTURE_COUNT.
Picture* all_pictures(int32_t i) {
    Picture* list[] = {
        &SCHEME_PICTURES.stripe,       &SCHEME_PICTURES.xray,         &SCHEME_PICTURES.structure[0],
        &SCHEME_PICTURES.structure[1], &SCHEME_PICTURES.structure[2], &SCHEME_PICTURES.sign[0],
        &SCHEME_PICTURES.sign[1],      &SCHEME_PICTURES.sign[2],      &SCHEME_PICTURES.tiles};
    return list[i];
}
constexpr const char* FILES[] = {"pictures\\stripe.tga",  "pictures\\rontgen.tga", "tembrik\\substr02.tga",
                                 "pictures\\substr3.tga", "pictures\\substr6.tga", "pictures\\signs1.tga",
                                 "pictures\\signs2.tga",  "pictures\\signs3.tga",  "pictures\\substr05.tga"};
constexpr int32_t PICTURE_COUNT = 9;

void release() {
    for (int32_t i = 0; i < PICTURE_COUNT; ++i) gfx_pic_free(all_pictures(i));
    vq_schm_tiles_free();
    TEMPLATE = SchemeState{};
}

void init() {
    // Frees what an earlier init loaded before the same Picture slots are filled again.
    release();
    // A picture that does not load stays empty; the schemes that need it then draw nothing.
    for (int32_t i = 0; i < PICTURE_COUNT; ++i)
        file_load_picture(file_dat_name(FileOrigin{"vq-schm"}, FILES[i]), all_pictures(i));
    vq_schm_tiles_alloc();
}

void attach() {
    // Read before the template is overwritten, so the panel's toggle outlives a reset; type
    // returns to 0 and v3 to 0.
    const int32_t scheme = TEMPLATE.scheme;
    TEMPLATE = SchemeState{};
    TEMPLATE.scheme = scheme;
    TEMPLATE.start = SHOW_TIME_MS.load(std::memory_order_relaxed);
    TEMPLATE.v1 = 10;
    TEMPLATE.v2 = 10;
    TEMPLATE.v4 = 640;
    TEMPLATE.v5 = 640;
    TEMPLATE.v6 = 1000;
    TEMPLATE.v7 = 2000;
    TEMPLATE.v8 = 1000;
    TEMPLATE.v9 = 2000;
    TEMPLATE.keep_bg = 1;
}

void parse(ModuleCall* call, SchemeState* st) {
    const ModuleLine l = module_line_split(call);
    for (const Field& f : FIELDS)
        if (l.name == f.key) {
            // The range lets 0 through, so code that divides by these values has to guard itself,
            // as pic_at_least_1 does in the tick. A type above 6 is possible too and draws
            // nothing.
            st->*f.field = module_line_clamped(call, l.value, 0, 100000);
            return;
        }
    if (l.name == "keep_bg")
        st->keep_bg = static_cast<uint8_t>(module_line_clamped(call, l.value, 0, 1));
    else
        module_line_unknown(call);
}

void save(ModuleCall* call, const SchemeState* st) {
    // The start time and the window fields are not written: reset sets the first and the tick
    // computes the others.
    for (const Field& f : FIELDS) module_writef(call, "%s,%d", f.key, st->*f.field);
    module_writef(call, "keep_bg,%d", st->keep_bg);
}

} // namespace

void vq_schm_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<SchemeState*>(call->layer_state);
    const int32_t now = SHOW_TIME_MS.load(std::memory_order_relaxed);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: attach(); break;
    case MODCMD_TICK:
        if (row) vq_schm_tick(row, now);
        break;
    case MODCMD_RENDER:
        if (row && call->frame && *call->frame) vq_schm_render(*call->frame, row, now);
        break;
    case MODCMD_SAVE:
        if (row) save(call, row);
        break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_BUILD_PANEL: vq_schm_panel(call, &TEMPLATE); break;
    case MODCMD_RELEASE: release(); break;
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
