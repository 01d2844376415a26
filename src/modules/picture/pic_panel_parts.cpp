/*
 * Builds the shared pieces of the picture modules' panels around callbacks that carry no context
 * of their own. The preview recovers its record from the widget it is handed, while each picture
 * counter takes a numbered slot in the static PICKERS pool, with a getter and setter compiled for
 * that slot. A module drops its table's slots before building its panel again, or the pool runs
 * out. The key grid functions share one cell numbering, based on the column count that
 * pic_key_grid_init stores.
 */
#include "modules/picture/pic_panel_parts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/show_time.h"
#include "gfx/scale.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "mixer/fader_block.h"
#include "modules/module_panel.h"

namespace tv {

namespace {

void preview_tick(AnimWidget* a) {
    auto* p = reinterpret_cast<PicPreview*>(a);
    if (p->each_frame) p->each_frame();
    if (const Picture* s = p->stand_in ? p->stand_in() : nullptr) {
        a->picture = s;
        a->countdown = 1;
        return;
    }
    const int32_t row = GUI_EDIT_ROW;
    if (row < 0 || row >= PIC_PANEL_ROWS || !p->rows || !p->rows[row]) return;
    if (p->made && p->made[row]) {
        // Using up the flag makes the next update fall back to the channel's frame unless the
        // render sets it again.
        p->made[row] = 0;
    } else if (row < CHANNEL_COUNT && CHANNEL_FRAME[row]) {
        gfx_thumb_80x60(p->rows[row], CHANNEL_FRAME[row]);
    } else {
        return;
    }
    // Held in the record, not in a local, because the widget keeps a pointer to it after this
    // call.
    p->shown = Picture{
        PIC_32, PIC_PREVIEW_W, PIC_PREVIEW_H, reinterpret_cast<uint8_t*>(p->rows[row]), nullptr, nullptr, 0};
    a->picture = &p->shown;
    a->countdown = 1;
}

// A slot is free while index is null.
struct Picker {
    CounterWidget counter;
    const PicTable* table;
    int32_t* index;
};
Picker PICKERS[PIC_PICKERS]{};

template <int N> int32_t picker_get() {
    const Picker& p = PICKERS[N];
    return p.index ? *p.index : 0;
}
template <int N> void picker_set(int32_t v) {
    Picker& p = PICKERS[N];
    // An empty table would give std::clamp an upper bound of -1, below its lower one, which is
    // undefined. With 5 pictures, a value of 9 is stored as 4.
    if (!p.index || !p.table || p.table->count <= 0) return;
    *p.index = std::clamp(v, 0, p.table->count - 1);
}
template <int... N> constexpr auto picker_fns(std::integer_sequence<int, N...>) {
    struct Fns {
        int32_t (*get[PIC_PICKERS])();
        void (*set[PIC_PICKERS])(int32_t);
    };
    return Fns{{picker_get<N>...}, {picker_set<N>...}};
}
constexpr auto PICKER_FNS = picker_fns(std::make_integer_sequence<int, PIC_PICKERS>{});

int32_t row_length(const PicKeyGrid* l, int32_t r) {
    return r >= 0 && r < l->row_count ? static_cast<int32_t>(std::strlen(l->rows[r])) : 0;
}

} // namespace

void pic_panel_preview(Panel* panel, PicPreview* p) {
    p->anim = AnimWidget{nullptr, "", nullptr, preview_tick, 0};
    p->shown = Picture{};
    panel_add_widget(panel, 1, 0, &p->anim, WK_ANIM);
}

void pic_preview_panel(PicPreviewPanel* p, const char* title, uint32_t* const* rows, uint8_t* made,
                       ModuleCall* call) {
    module_panel_begin(&p->panel, title, &p->background);
    p->preview = PicPreview{};
    p->preview.rows = rows;
    p->preview.made = made;
    pic_panel_preview(&p->panel, &p->preview);
    module_panel_finish(&p->panel, call);
}

void pic_panel_record_sliders(Panel* panel, void* record, const PicSliderPlace* places, int32_t count,
                              SliderWidget* out, uint8_t w, uint8_t h, int32_t dy) {
    for (int32_t k = 0; k < count; ++k) {
        const PicSliderPlace& s = places[k];
        auto* field = reinterpret_cast<int32_t*>(static_cast<char*>(record) + s.offset);
        out[k] = module_slider(s.label, s.min, s.max, field, w, h);
        panel_add_widget(panel, s.x, s.y + dy, &out[k], WK_SLIDER);
    }
}

uint8_t* pic_panel_flag(int32_t* field) {
    static_assert(std::endian::native == std::endian::little, "a flag is the field's first byte");
    return reinterpret_cast<uint8_t*>(field);
}

CounterWidget* pic_panel_picker(const char* label, const PicTable* table, int32_t* index) {
    for (int32_t n = 0; n < PIC_PICKERS; ++n) {
        Picker& p = PICKERS[n];
        if (p.index) continue;
        p.table = table;
        p.index = index;
        // The counter's limit comes from capacity, so pictures added later stay reachable, while
        // the setter holds the index to the present count.
        p.counter = CounterWidget{
            label, 0, std::max(table->capacity - 1, 0), PICKER_FNS.get[n], PICKER_FNS.set[n], 0};
        return &p.counter;
    }
    return nullptr;
}

// Matches by table, so it clears the slots of all panels that count over this table, and counters
// handed out earlier lose their binding.
void pic_panel_pickers_drop(const PicTable* table) {
    for (Picker& p : PICKERS)
        if (p.table == table) p = Picker{};
}

void pic_key_grid_init(IconGridWidget* g, const PicKeyGrid* l) {
    int32_t columns = 0;
    for (int32_t r = 0; r < l->row_count; ++r) columns = std::max(columns, row_length(l, r));
    *g = IconGridWidget{};
    // Rows of 10, 9 and 7 keys give 10 columns; cell 19 is then row 1, key 9, which is past that
    // row's end and off.
    g->columns = columns;
    g->rows = l->row_count;
    g->column_pitch = l->cell_w;
    g->row_pitch = l->cell_h;
    g->hovered = g->previous = -11;
}

char pic_key_grid_key(const PicKeyGrid* l, int32_t columns, int32_t i) {
    if (columns <= 0 || i < 0) return 0;
    const int32_t r = i / columns, c = i % columns;
    return c < row_length(l, r) ? l->rows[r][c] : 0;
}

int32_t pic_key_grid_indent(const PicKeyGrid* l, int32_t columns, int32_t i) {
    const int32_t r = columns > 0 ? i / columns : 0;
    return r >= 0 && r < l->row_count ? l->indents[r] : 0;
}

int32_t pic_key_grid_hit(const PicKeyGrid* l, int32_t columns, int32_t i, int32_t x, int32_t y) {
    if (!pic_key_grid_key(l, columns, i)) return 0;
    x += pic_key_grid_indent(l, columns, i);
    const int32_t px = GUI_MOUSE.x, py = GUI_MOUSE.y;
    return px >= x && px < x + l->cell_w && py >= y && py < y + l->cell_h ? 1 : 0;
}

bool pic_key_blink_on() {
    const int32_t t = SHOW_TIME_MS.load();
    // The remainder takes the sign of t, so 1000 is added back: -200 gives 800, in the off half.
    return ((t % 1000) + 1000) % 1000 < 500;
}

void pic_key_cell_draw(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* thumb, char key,
                       bool letter, int32_t look) {
    static const uint8_t dark[3] = {24, 24, 28}, white[3] = {255, 255, 255}, yellow[3] = {255, 224, 64};
    if (thumb && thumb->pixels && thumb->kind == PIC_32 && thumb->width >= w - 1 && thumb->height >= h - 1)
        gui_blit(x, y, w - 1, h - 1, thumb, 0, 0);
    else
        gui_fill_rect(x, y, w - 1, h - 1, dark);
    // The cast keeps a char above 127 from becoming a negative index where char is signed.
    if (letter && key)
        gui_blit8_recolour(x + 1, y + 1, 10, 10, &CELLS.masks[uint8_t(key)], 0, 0, 0, 255, yellow);
    if (look == 1) gui_rect(x, y, w - 1, h - 1, white);
}

} // namespace tv
