/*
 * Loads a comma-separated star catalogue into one table shared by the rows and routes the module's
 * commands. Init fills the table, then sizes a view list for each row to match; the tick turns a
 * row's integer sliders into camera floats, and the render projects the table through them into
 * that row's list. Reading names a star's group, draws its label picture and links it to its
 * nearest neighbour, so the render does no text or distance work. The table owns the label
 * pictures, which must be freed before its count is reset.
 */
#include "modules/generative/stellar/stellar.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "gfx/bitmap_font.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "modules/module_text.h"

namespace tv {

// A star's group is an index into this list, and the search in stellar_assign_groups runs from the
// end. A name that contains another must therefore stand after it: "Leonis Minoris" (46) after
// "Leonis" (45), "Trianguli Australis" after "Trianguli".
const char* const STELLAR_CONSTELLATION_NAMES[STELLAR_CONSTELLATIONS] = {
    "Andromedae",
    "Antliae",
    "Apodis",
    "Aquarii",
    "Aquilae",
    "Arae",
    "Arietis",
    "Aurigae",
    "Bootis",
    "Caeli",
    "Camelopardalis",
    "Cancri",
    "Canum Venaticorum",
    "Canis Majoris",
    "Canis Minoris",
    "Capricorni",
    "Carinae",
    "Casseiopeiae",
    "Centauri",
    "Cephei",
    "Ceti",
    "Chamaeleontis",
    "Circini",
    "Columbae",
    "Comae Berenices",
    "Coronae Australis",
    "Coronae Borealis",
    "Corvi",
    "Crateris",
    "Crucis",
    "Cygni",
    "Delphini",
    "Doradus",
    "Draconis",
    "Equulei",
    "Eridani",
    "Fornacis",
    "Geminorum",
    "Gruis",
    "Herculis",
    "Horologii",
    "Hydrae",
    "Hydri",
    "Indi",
    "Lacertae",
    "Leonis",
    "Leonis Minoris",
    "Leporis",
    "Librae",
    "Lupi",
    "Lyncis",
    "Lyrae",
    "Mensae",
    "Microscopii",
    "Monocerotis",
    "Muscae",
    "Normae",
    "Octantis",
    "Ophiuchi",
    "Orionis",
    "Pavonis",
    "Pegasi",
    "Persei",
    "Phoenicis",
    "Pictoris",
    "Piscium",
    "Piscis Austrini",
    "Puppis",
    "Pyxidis",
    "Reticuli",
    "Sagittae",
    "Sagittarii",
    "Scorpii",
    "Sculptoris",
    "Scuti",
    "Serpentis",
    "Sextantis",
    "Tauri",
    "Telescopii",
    "Trianguli",
    "Trianguli Australis",
    "Tucanae",
    "Ursae Majoris",
    "Ursae Minoris",
    "Velorum",
    "Virginis",
    "Volantis",
    "Vulpeculae",
};

StellarStar STELLAR_STARS[STELLAR_STARS_MAX];
int32_t STELLAR_COUNT = 0;
std::vector<StellarView> STELLAR_VIEWS[STELLAR_ROWS];

namespace {

constexpr const char* CATALOGUE = "stellarmap\\GAL_hipX_full_v2.csv";

// The panel's values stay from one reset to the next; a first camera that shows the catalogue's
// middle.
StellarState TEMPLATE{0, 0, 0, 0, 0, 0, 640, 1, 255, 255, 0, 0, 0, 0, 0, 0, 0};

// A file that gives no data still goes through the reader as a null text, which empties the table.
// The views are sized last because they need the final count; their zeroed records start out as
// not visible.
void init() {
    uint8_t* data = nullptr;
    const int32_t length = file_read_all(file_dat_name(FileOrigin{"stellar"}, CATALOGUE), &data);
    stellar_read_catalogue(data ? reinterpret_cast<const char*>(data) : nullptr, length);
    std::free(data);
    for (auto& v : STELLAR_VIEWS) v.assign(size_t(STELLAR_COUNT), StellarView{});
}

// Swapping with an empty vector gives the memory back, which clear() need not do. With no views
// left, a render finds no stars to draw.
void release() {
    stellar_release_table();
    for (auto& v : STELLAR_VIEWS) std::vector<StellarView>().swap(v);
}

// Clears just the derived camera values; the slider values in the template stay, and a tick
// derives the camera from a row's sliders again.
void reset() {
    TEMPLATE.offset_x = TEMPLATE.offset_y = TEMPLATE.depth_offset = 0;
    TEMPLATE.angle_x = TEMPLATE.angle_y = TEMPLATE.angle_z = 0;
    TEMPLATE.zoom_f = 0;
}

// The label stays without pixels when the name measures to nothing or the allocation fails; the
// render tests for that and leaves the label out.
void make_label(StellarStar* s) {
    int32_t w = 0, h = 0;
    font_measure(&w, &h, 0, "%s", s->name);
    if (w <= 0 || h <= 0) return;
    if (gfx_pic_alloc(&s->label, w, h)) font_printf_pic(&s->label, 0xFFFFFFFFu, 0, 0, 0, "%s", s->name);
}

} // namespace

void stellar_release_table() {
    // Must run while the count still tells how many records hold a label. A second call finds a
    // count of 0 and frees nothing.
    for (int32_t i = 0; i < STELLAR_COUNT; ++i) gfx_pic_free(&STELLAR_STARS[i].label);
    STELLAR_COUNT = 0;
}

void stellar_read_catalogue(const char* text, int32_t length) {
    stellar_release_table();
    if (!text || length <= 0) return;
    TextReader r;
    text_reader_init(&r, text, length, CATALOGUE);
    char line[1024];
    // The count is tested before a line is read, so a full table ends the loop without a write
    // past its end.
    while (STELLAR_COUNT < STELLAR_STARS_MAX && text_reader_line(&r, line, sizeof line)) {
        StellarStar s{};
        module_copy_text(s.name, sizeof s.name, field_nth(line, 2, ',', 0));
        s.x = module_line_float(field_nth(line, 3, ',', 1));
        s.y = module_line_float(field_nth(line, 4, ',', 1));
        s.z = module_line_float(field_nth(line, 5, ',', 1));
        s.brightness = module_line_float(field_nth(line, 8, ',', 1));
        s.nearest = -1;
        // The record is copied over the old slot, label included, so the old labels have to be
        // released before this loop.
        STELLAR_STARS[STELLAR_COUNT++] = s;
    }
    // The span covers the filled records alone. Labels are made on the table's own records, and
    // the neighbour search needs the positions of the whole catalogue, so these steps follow the
    // loop.
    const std::span<StellarStar> stars(STELLAR_STARS, size_t(STELLAR_COUNT));
    for (StellarStar& s : stars) make_label(&s);
    stellar_assign_groups(stars);
    stellar_link_neighbours(stars);
}

void stellar_assign_groups(std::span<StellarStar> stars) {
    for (StellarStar& s : stars) {
        s.group = std::strstr(s.name, "HR") || std::strstr(s.name, "HIP") ? STELLAR_CATALOGUE_NAME
                                                                          : STELLAR_OTHER_NAME;
        // The last constellation the name holds wins.
        for (int32_t k = STELLAR_CONSTELLATIONS - 1; k >= 0; --k)
            if (std::strstr(s.name, STELLAR_CONSTELLATION_NAMES[k])) {
                // Replaces the prefix kind set above: a name with both "HIP" and "Leonis" ends up
                // in group 45.
                s.group = k;
                break;
            }
    }
}

// Sliders to camera units: a position of 160 moves the view by 10, and an angle of 1024 is a full
// turn, 256 a quarter. A pos_z of 0 gives a depth offset of -1, which the render subtracts, so
// stars sit one unit further away.
void stellar_tick(StellarState* st) {
    constexpr float PI = 3.14159265358979f;
    st->offset_x = st->pos_x / 16.0f;
    st->offset_y = st->pos_y / 16.0f;
    st->depth_offset = st->pos_z / 1024.0f - 1.0f;
    st->angle_x = st->ang_x * PI / 512;
    st->angle_y = st->ang_y * PI / 512;
    st->angle_z = st->ang_z * PI / 512;
    st->zoom_f = static_cast<float>(st->zoom);
}

void stellar_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<StellarState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_TICK:
        if (row) stellar_tick(row);
        break;
    case MODCMD_RENDER:
        // The layer picks the row's view list, so a layer at or past STELLAR_ROWS draws nothing.
        if (row && call->frame && *call->frame && call->layer < STELLAR_ROWS)
            stellar_render(row, *call->frame, call->layer);
        break;
    case MODCMD_RELEASE: release(); break;
    case MODCMD_BUILD_PANEL: stellar_panel(&TEMPLATE, call); break;
    case MODCMD_PARSE: module_line_unknown(call); break; // it reads no lines and saves none
    default: break;
    }
    // Set after whichever command ran, so the caller gets the template and its size back even from
    // an unknown one.
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
