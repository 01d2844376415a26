// The panel of mapping: the triangle being edited and the count, the button that adds a triangle,
// the edit buffer's three vertices (position and texture position) and its picture.
#include <algorithm>
#include <cstdio>

#include "modules/module_panel.h"
#include "modules/picture/mapping/mapping.h"

namespace tv {

namespace {

constexpr int32_t VERTEX_FIELDS = 5; // x, y, z, u, v

// Kept in static storage because the panel is given the widgets' addresses, which must outlive the
// build.
struct MappingPanel {
    Panel panel;
    CustomWidget background;
    CounterWidget active;
    TextWidget count;
    TextRowWidget add;
    LabelWidget heading;
    FloatFieldWidget fields[3][VERTEX_FIELDS];
    NumberWidget pic;
};
MappingPanel PANEL{};
// The counter and button callbacks get no state argument, so they reach it through this pointer,
// set at the start of each build.
MappingState* EDITED = nullptr;

const ListEntry ADD[1] = {{0, 0, "#09#~133~add~134~", ""}};

// The counter reaches the shown row's last triangle.
int32_t active_get() {
    // Refreshed on each read, as the count may have changed since the panel was built.
    PANEL.active.max = std::clamp(EDITED->count, 1, MAPPING_TRIANGLES);
    return EDITED->current;
}

void active_set(int32_t n) {
    mapping_select(EDITED, n);
}

const char* count_text(void*, char* scratch) {
    std::snprintf(scratch, TEXT_WIDGET_BYTES, "%03d#02#~169~count", EDITED->count);
    return scratch;
}

void add_click(int32_t) {
    mapping_add_triangle(EDITED);
    PANEL.active.max = EDITED->count;
}

// The widget keeps the address of value, so value must live as long as the panel does.
void add_field(FloatFieldWidget* f, float* value, float min, float max, float step, int32_t x, int32_t y) {
    *f = FloatFieldWidget{"", min, max, step, value, 0, "", 0, 0};
    panel_add_widget(&PANEL.panel, x, y, f, WK_FLOAT);
}

} // namespace

// With count 3, asking for 7 selects triangle 3 and loads entry 2. The previous buffer is not
// stored here; that is left to the tick.
void mapping_select(MappingState* st, int32_t n) {
    st->current = std::clamp(n, 1, std::clamp(st->count, 1, MAPPING_TRIANGLES));
    st->edit = st->triangles[st->current - 1];
}

// At 32 the sum 33 is clamped back, so the last triangle is selected again. The new triangle shows
// what its entry already holds.
void mapping_add_triangle(MappingState* st) {
    st->count = std::clamp(st->count + 1, 1, MAPPING_TRIANGLES);
    mapping_select(st, st->count);
}

void mapping_panel(ModuleCall* call, MappingState* st) {
    EDITED = st;
    MappingPanel& P = PANEL;
    module_panel_begin(&P.panel, "MAPPING", &P.background);
    P.active = CounterWidget{"#02#~169~active", 1,          std::clamp(st->count, 1, MAPPING_TRIANGLES),
                             active_get,        active_set, -1};
    panel_add_widget(&P.panel, 1, 1, &P.active, WK_COUNTER);
    P.count = TextWidget{{}, count_text, nullptr, nullptr, "", 0};
    panel_add_widget(&P.panel, 12, 1, &P.count, WK_TEXT);
    P.add = TextRowWidget{1, add_click, ADD};
    panel_add_widget(&P.panel, 23, 1, &P.add, WK_TEXT_ROW);
    P.heading = LabelWidget{"#0e#VERTEX 1   VERTEX 2   VERTEX 3"};
    panel_add_widget(&P.panel, 1, 3, &P.heading, WK_LABEL);
    for (int32_t k = 0; k < 3; ++k) {
        // The fields point into the edit buffer, not into a triangle, so selecting another
        // triangle changes the values shown without a rebuild.
        Vertex3D& v = st->edit.vertex[k];
        FloatFieldWidget* f = P.fields[k];
        // The three vertices start at columns 1, 12 and 23.
        const int32_t x = 1 + 11 * k;
        add_field(&f[0], &v.x, -1000, 1000, 0.01f, x, 5);
        add_field(&f[1], &v.y, -1000, 1000, 0.01f, x, 6);
        add_field(&f[2], &v.z, -1000, 1000, 0.01f, x, 7);
        add_field(&f[3], &v.u, 0, 1, 0.001f, x + 2, 8);
        add_field(&f[4], &v.v, 0, 1, 0.001f, x + 2, 9);
    }
    // Built with a maximum of 0, which the last line raises: five pictures give 4.
    P.pic = NumberWidget{"", 0, 0, &st->edit.pic, -1};
    panel_add_widget(&P.panel, 1, 11, &P.pic, WK_NUMBER);
    module_panel_finish(&P.panel, call);
    // The number reaches the last picture; with none it stays at 0.
    P.pic.max = std::max(0, static_cast<int32_t>(MAPPING_PICTURES.size()) - 1);
}

} // namespace tv
