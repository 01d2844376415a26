/*
 * Reads a comma-separated table of bodies at initialisation and, for each frame, computes where
 * the children of "Sun" stand from the time since the row's start. Nothing is accumulated between
 * frames, so skipped frames do not disturb the orbits. The table is shared, while positions and
 * start time belong to the state passed in, with slot i holding the position of table entry i. A
 * body's own slot must be filled before its children are placed, which is why the renderer sets
 * the centre first.
 */
#include "modules/generative/solar/solar.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/dots.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "modules/module_panel.h"
#include "modules/module_text.h"

namespace tv {

SolarBody SOLAR_TABLE[SOLAR_BODIES_MAX];
int32_t SOLAR_COUNT = 0;

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr int32_t BODY_SPRITE = 100; // colour 2, size 20
constexpr int32_t LINE_ROOM = 1023;

SolarState TEMPLATE{};

// The panel is the black background alone.
struct SolarPanel {
    Panel panel;
    CustomWidget background;
};
SolarPanel PANEL{};

void init() {
    uint8_t* data = nullptr;
    const int32_t length =
        file_read_all(file_dat_name(FileOrigin{"solar"}, "solarsystem\\solarsystem.txt"), &data);
    // The reader works inside the loaded block and the table keeps copies, so the block can be
    // freed right after. A failed load passes null, which leaves the table empty.
    solar_read_table(data ? reinterpret_cast<const char*>(data) : nullptr, length);
    std::free(data);
}

void render(SolarState* st, uint32_t* frame, int32_t now) {
    gfx_clear(frame);
    // Slot 0 gets the frame centre, but the children are placed about the slot of the entry named
    // "Sun", so that body has to be the first one in the table.
    st->x[0] = static_cast<float>(FRAME_WIDTH / 2);
    st->y[0] = static_cast<float>(FRAME_HEIGHT / 2);
    // These scales make a period of 365.26 days last 1000 ms, and a distance of 1 measure 50
    // pixels.
    solar_place_children(st, frame, "Sun", now, 1000, 50);
}

void panel(ModuleCall* call) {
    module_panel_begin(&PANEL.panel, "BLACK", &PANEL.background);
    module_panel_finish(&PANEL.panel, call);
}

} // namespace

void solar_read_table(const char* text, int32_t length) {
    // The count is cleared before the checks, so missing or empty text leaves no bodies from an
    // earlier read.
    SOLAR_COUNT = 0;
    if (!text || length <= 0) return;
    TextReader r; // read in place: the block stays the caller's
    text_reader_init(&r, text, length, "solar", TEXT_PLAIN);
    char line[LINE_ROOM];
    bool header = true;
    // The count is tested before a line is read; lines past the table's capacity are ignored.
    while (SOLAR_COUNT < SOLAR_BODIES_MAX && text_reader_line(&r, line, sizeof line)) {
        if (header) {
            header = false;
            continue;
        }
        SolarBody& b = SOLAR_TABLE[SOLAR_COUNT++];
        b = SolarBody{};
        module_copy_text(b.name, sizeof b.name, field_nth(line, 0, ',', 0));
        module_copy_text(b.parent, sizeof b.parent, field_nth(line, 2, ',', 0));
        b.value3 = util_float_to_int(module_line_float(field_nth(line, 3, ',', 1)));
        b.period = module_line_float(field_nth(line, 4, ',', 1));
        b.value5 = module_line_float(field_nth(line, 5, ',', 1));
        b.value6 = module_line_float(field_nth(line, 6, ',', 1));
        b.value7 = util_atoi(field_nth(line, 7, ',', 1));
        b.value12 = module_line_float(field_nth(line, 12, ',', 1));
        const std::string distance = field_nth(line, 13, ',', 1);
        // A missing distance counts as 1, so the body still gets an orbit; at 0 it would sit on
        // its parent.
        b.distance = distance.empty() ? 1.0f : module_line_float(distance);
    }
}

void solar_place_children(SolarState* st, uint32_t* frame, const char* name, int32_t now, double time_scale,
                          double distance_scale) {
    // The first entry with the name is the parent. If there is none, nothing is drawn and the
    // stored positions stay as they were.
    int32_t root = -1;
    for (int32_t i = 0; i < SOLAR_COUNT && root < 0; ++i)
        if (std::strcmp(SOLAR_TABLE[i].name, name) == 0) root = i;
    if (root < 0) return;
    const double cx = st->x[root], cy = st->y[root];
    const Picture& sprite = DOT_BANK[BODY_SPRITE];
    for (int32_t j = 0; j < SOLAR_COUNT; ++j) {
        const SolarBody& b = SOLAR_TABLE[j];
        // A period of 0 gives no orbit: the body is not drawn.
        if (std::strcmp(b.parent, name) != 0 || b.period == 0) continue;
        // At the start the angle is 0 and the body stands at (cx, cy + r). With a period of 365.26
        // and a time scale of 1000, 250 ms make a quarter turn, which puts it at (cx + r, cy). A
        // shorter period turns faster.
        const double angle = (365.26 / b.period) * TWO_PI * (now - st->start) / time_scale;
        const double r = b.distance * distance_scale;
        st->x[j] = static_cast<float>(cx + r * std::sin(angle));
        st->y[j] = static_cast<float>(cy + r * std::cos(angle));
        gfx_blit_alpha(frame, util_float_to_int(st->x[j]), util_float_to_int(st->y[j]), sprite.width,
                       sprite.height, &sprite, 0, 0, 1, 0, 255);
    }
}

void solar_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<SolarState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET:
        TEMPLATE = SolarState{};
        // Angles are measured from this moment, so a state taken from the template begins with its
        // bodies lined up below the centre.
        TEMPLATE.start = SHOW_TIME_MS.load(std::memory_order_relaxed);
        break;
    case MODCMD_RENDER:
        if (row && call->frame && *call->frame)
            render(row, *call->frame, SHOW_TIME_MS.load(std::memory_order_relaxed));
        break;
    // The entries themselves remain, but the loops run up to the count, so nothing is drawn until
    // the table is read again.
    case MODCMD_RELEASE: SOLAR_COUNT = 0; break;
    case MODCMD_BUILD_PANEL: panel(call); break;
    case MODCMD_PARSE: module_line_unknown(call); break; // it reads no lines and saves none
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
