// More pieces the picture modules' panels share (beside the tables of pic_panel.h): the edited row's
// 80 x 60 preview, sliders over the fields of a record placed by offset, flags kept in int32_t fields,
// picture counters over a module's picture table, and the key grids that lay out banks and clips like
// the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/module_call.h"
#include "gui/panel.h"
#include "gui/widgets.h"
#include "modules/picture/pic_table.h"

namespace tv {

constexpr int32_t PIC_PREVIEW_W = 80, PIC_PREVIEW_H = 60, PIC_PANEL_ROWS = 4;

struct PicPreview {
    AnimWidget anim;       // first: the widget's tick finds its record through it
    uint32_t* const* rows; // the module's array of each row's 80 x 60 pixels (an entry may be null)
    uint8_t* made; // per row: the render made the preview since the last update (cleared here); or null
    void (*each_frame)();         // run with every update of the panel, or null
    const Picture* (*stand_in)(); // returns a picture shown in place of the row's preview, or null
    Picture shown;                // the edited row's pixels, as the widget draws them
};

// Adds the preview at cell (1, 0). Each update shows the edited row's preview: the module's render
// makes it while the GUI is shown; a row whose render made none since the last update is sampled
// from the row's latest frame (rendering the row again would advance its module twice a frame).
void pic_panel_preview(Panel* panel, PicPreview* p);

// A panel of the preview alone on the module's background.
struct PicPreviewPanel {
    Panel panel;
    CustomWidget background;
    PicPreview preview;
};
void pic_preview_panel(PicPreviewPanel* p, const char* title, uint32_t* const* rows, uint8_t* made,
                       ModuleCall* call);

// A vertical slider over the int32_t field at offset bytes into a record.
struct PicSliderPlace {
    const char* label;
    int32_t min, max;
    size_t offset;
    int32_t x, y;
};
// Adds the sliders over the record's fields, dy cells lower than their places (the same table then
// serves each of a module's two pictures).
void pic_panel_record_sliders(Panel* panel, void* record, const PicSliderPlace* places, int32_t count,
                              SliderWidget* out, uint8_t w, uint8_t h, int32_t dy = 0);

// The low byte of a flag kept in an int32_t field, as a toggle edits it (the field is read as a byte).
uint8_t* pic_panel_flag(int32_t* field);

// A counter over a picture index of a module's table: the value set is bounded by the table's count.
// At most PIC_PICKERS pickers exist at once, over all panels; null when none is left.
constexpr int32_t PIC_PICKERS = 8;
CounterWidget* pic_panel_picker(const char* label, const PicTable* table, int32_t* index);
// Frees the picker slots of a panel that is built again.
void pic_panel_pickers_drop(const PicTable* table);

// A grid of key cells laid out in keyboard rows, each row with its indent in pixels.
struct PicKeyGrid {
    const char* const* rows; // the keys of each row, left to right
    const int32_t* indents;
    int32_t row_count;
    int32_t cell_w, cell_h;
};
// The widget's columns are the longest row; cell i is row i / columns, key i % columns. A cell past its
// row's keys is off.
void pic_key_grid_init(IconGridWidget* g, const PicKeyGrid* layout);
// The key of cell i, or 0 when the cell is off.
char pic_key_grid_key(const PicKeyGrid* layout, int32_t columns, int32_t i);
// The indent of cell i's row (the widget places cells without it).
int32_t pic_key_grid_indent(const PicKeyGrid* layout, int32_t columns, int32_t i);
// The cell under the pointer for the cell placed at (x, y) without its indent: 1 or 0.
int32_t pic_key_grid_hit(const PicKeyGrid* layout, int32_t columns, int32_t i, int32_t x, int32_t y);
// The blink phase of the selected key: 500 ms on, 500 ms off.
bool pic_key_blink_on();
// Draws a key cell: the thumbnail (or a dark box), the key letter in the corner when shown, a frame
// when hovered.
void pic_key_cell_draw(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* thumb, char key,
                       bool letter, int32_t look);

} // namespace tv
