// Widget kinds: each widget is a kind number and a static record in its owner's data that holds
// the widget's configuration, the value it edits and its work fields. widget_dispatch sends a
// message to a widget by calling its kind's function with the record. Positions inside a kind are
// relative to the widget: cell (0, 0) is its cell, pixel (0, 0) its top-left pixel.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

struct Panel;
struct WidgetNode;

enum WidgetMsg : uint8_t {
    WIDGET_OPEN = 0,    // first draw: labels, last value, redraw countdown
    WIDGET_UPDATE = 1,  // every frame: redraw when the value changed or the countdown runs
    WIDGET_INPUT = 2,   // pointer, wheel and key input, the pointer relative to the widget
    WIDGET_HIDE = 3,    // the widget is hidden
    WIDGET_PREPARE = 4, // once, at the end of a panel's build: the widget's picture
    WIDGET_FREE = 5,    // frees the widget's picture
};

enum WidgetKind : int32_t {
    WK_SLIDER = 0,
    WK_NUMBER = 1,
    WK_LIST = 2,
    WK_BUTTON = 3,
    WK_CHOICE = 4,
    WK_LABEL = 5,
    WK_TEXT = 6,
    WK_CUSTOM = 7,
    WK_PICS = 8,
    WK_TEXT_ROW = 9,
    WK_SUBPANEL = 10,
    WK_ANIM = 11,
    WK_CALLBACK = 12,
    WK_COLOUR = 13,
    WK_METER = 14,
    WK_KNOB = 15,
    WK_TOGGLE = 16,
    WK_PAD = 17,
    WK_TPAD = 18,
    WK_BOX = 19,
    WK_KEY_HOOK = 20,
    WK_TEXT_INPUT = 21,
    WK_ICON_GRID = 22,
    WK_COUNTER = 23,
    WK_BOX_CB = 24,
    WK_ZONES = 25,
    WK_DRAG = 26,
    WK_PAD_CB = 27,
    WK_CYCLE = 28,
    WK_KNOB_CB = 29,
    WK_TPAD_CB = 30,
    WK_SLIDER_CB = 31,
    WK_NONE = 32,
    WK_FIELD = 33,
    WK_BOX_B = 34,
    WK_FLOAT = 35,
    WK_KIND_COUNT = 36,
};

void widget_dispatch(uint8_t msg, const WidgetNode* node);
// The kind function of a kind number (null for WK_NONE and numbers outside the table).
using WidgetKindFn = void (*)(uint8_t msg, void* record);
WidgetKindFn widget_kind_fn(int32_t kind);

// Slider flags: bit 7 inactive; bits 0-1 the style.
enum SliderStyle : uint8_t {
    SLIDER_VERTICAL = 0,
    SLIDER_HORIZONTAL = 1,
    SLIDER_CUSTOM = 2,
    SLIDER_LABEL = 3
};
constexpr uint8_t SLIDER_INACTIVE = 0x80;

struct SliderWidget {
    uint8_t flags;
    const char* label;
    uint8_t width, height; // cells
    int32_t min, max;
    int32_t* value;
    int32_t last;
    const char* help;
    int32_t countdown;
    void (*draw)(SliderWidget* slider); // custom style: paints the picture
    Picture picture;
};

struct SliderCbWidget {
    uint8_t flags;
    const char* label;
    uint8_t width, height;
    int32_t min, max;
    int32_t (*get)();
    void (*set)(int32_t value);
    int32_t last;
    const char* help;
    int32_t countdown;
    void (*draw)(SliderCbWidget* slider);
    Picture picture;
};

struct NumberWidget {
    const char* label;
    int32_t min, max;
    int32_t* value;
    int32_t last;
};

struct CounterWidget {
    const char* label;
    int32_t min, max;
    int32_t (*get)();
    void (*set)(int32_t value);
    int32_t last;
};

struct FieldWidget {
    const char* format; // printed with the value twice
    int32_t min, max;
    int32_t width; // cells
    int32_t* value;
    int32_t last;
};

struct FloatFieldWidget {
    const char* label;
    float min, max, step;
    float* value;
    float last;
    const char* help;
    int32_t int_width; // characters of the integer part, sign included
    int32_t frac_digits;
};

struct KnobWidget {
    const char* label; // drawn by the owner's panel
    int32_t min, max;
    int32_t* value;
    int32_t last;
    const char* help;
    int32_t countdown;
    Picture picture; // 24 x 24, 8-bit
};

struct KnobCbWidget {
    const char* label;
    int32_t min, max;
    int32_t (*get)();
    void (*set)(int32_t value);
    int32_t last;
    const char* help;
    int32_t countdown;
    Picture picture;
};

struct ToggleWidget {
    uint8_t* value;
    int32_t last;
    const char* off_label;
    const char* off_help;
    const char* on_label;
    const char* on_help;
};

struct PadWidget {
    int32_t width, height; // pixels
    int32_t x_min, x_max, y_min, y_max;
    int32_t* x;
    int32_t* y;
    int32_t last_x, last_y;
    void (*decorate)(PadWidget* pad);
    int32_t countdown;
    Picture picture; // 8-bit width x height
};

struct PadCbWidget {
    int32_t width, height;
    int32_t x_min, x_max, y_min, y_max;
    void (*read)(PadCbWidget* pad);  // fills cur_x, cur_y
    void (*write)(PadCbWidget* pad); // takes cur_x, cur_y
    void (*decorate)(PadCbWidget* pad);
    int32_t countdown;
    Picture picture;
    int32_t cur_x, cur_y;
    int32_t last_x, last_y;
};

struct ColourWidget {
    uint8_t* red;
    uint8_t* green;
    uint8_t* blue;
    int32_t last; // colour last drawn, -1 none
    int32_t countdown;
    Picture picture; // 40 x 40, 32-bit
    int32_t hue;     // 0..255
    uint8_t drag;    // 0 none, 1 the square, 2 the hue strip
};

struct MeterWidget {
    int32_t width, height; // cells
    int32_t* shown;
    int32_t* output;
    int32_t scale;
    Picture picture; // 8-bit (width x 8) x (height x 8)
};

struct DragWidget {
    uint8_t dragging;
    int32_t range;
    int32_t (*position)(int32_t range); // the handle's position, or -1
    void (*set)(int32_t position, int32_t range);
    void (*draw)(int32_t x, int32_t y);
    int32_t (*hit)(int32_t position, int32_t unused); // non-zero when the pointer is on the handle
    int32_t cached;
    int32_t grab_x;
};

struct ListEntry {
    int32_t x, y; // cells
    const char* text;
    const char* help;
};

struct ListWidget {
    uint8_t style; // non-zero: plain highlight; zero: highlight with a mark behind
    int32_t count;
    int32_t selected;
    int32_t (*get)();
    void (*on_click)(int32_t index);
    uint8_t highlight;
    uint8_t normal;
    const ListEntry* entries;
};

struct ButtonWidget {
    const char* label;
    void (*on_click)();
    const char* help;
};

struct ChoiceEntry {
    const char* text;
    const char* help;
};

struct ChoiceWidget {
    int32_t count;
    int32_t current;
    int32_t (*get)();
    void (*set)(int32_t value);
    const ChoiceEntry* entries;
};

struct LabelWidget {
    const char* text;
};

constexpr int32_t TEXT_WIDGET_BYTES = 512;

struct TextWidget {
    char text[TEXT_WIDGET_BYTES];
    const char* (*get_text)(void* arg, char* scratch);
    void* arg;
    void (*on_click)(void* arg);
    const char* help;
    int32_t width;
};

struct CustomWidget {
    int32_t draw_countdown;
    void (*draw)(int32_t px, int32_t py, CustomWidget* record);
    void (*paint)(int32_t cx, int32_t cy, CustomWidget* record);
    void (*input)(int32_t px, int32_t py, CustomWidget* record);
    int32_t paint_countdown;
};

struct PicsEntry {
    int32_t x0, y0, x1, y1;
    const char* help;
};

struct PicsWidget {
    int32_t count;
    int32_t x_offset, y_offset; // pixels
    const Picture* picture;     // 32-bit: the selected look above, the normal one row_step lower
    int32_t row_step;
    int32_t selected;
    void (*on_select)(int32_t index);
    int32_t countdown;
    const PicsEntry* entries;
};

struct TextRowWidget {
    int32_t count;
    void (*on_click)(int32_t index);
    const ListEntry* entries;
};

struct SubpanelWidget {
    Panel* panel;
};

struct AnimWidget {
    const Picture* picture;
    const char* help;
    void (*input)(AnimWidget* record);
    void (*tick)(AnimWidget* record);
    int32_t countdown;
};

struct CallbackWidget {
    uint8_t flags; // bit m: message m (0..3) reaches the callback
    void (*callback)(uint8_t msg);
};

// Modulation sources: 0 off, the record's codes, 1..4 the generators, 76/77 the touch pad's axes.
constexpr uint8_t SOURCE_TOUCHPAD_X = 76, SOURCE_TOUCHPAD_Y = 77;

struct TpadWidget {
    const char* names[2];
    int32_t codes[2];
    uint8_t* value;
    int32_t position;
    int32_t last_position;
    uint8_t on;
    int32_t last_value;
};

struct TpadCbWidget {
    int32_t codes[2];
    uint8_t* value;
    int32_t unused;
    int32_t position;
    uint8_t on;
    int32_t last_value;
    int32_t last_position;
};

struct BoxEntry {
    const char* name;
    const char* help;
};

struct BoxWidget {
    int32_t count;
    uint8_t* value;
    int32_t last;
    const BoxEntry* entries;
};

struct BoxCbWidget {
    int32_t count;
    int32_t (*get)();
    void (*set)(int32_t value);
    int32_t last;
    const BoxEntry* entries;
};

struct CycleWidget {
    int32_t count;
    uint8_t* value;
    int32_t last;
    const char* (*name_of)(int32_t value);
};

struct BoxBWidget {
    int32_t count;
    uint8_t* value;
    int32_t last;
    const char* const* const* names; // per entry, a pointer to its text pointer
};

struct KeyHookWidget {
    void (*on_input)(uint8_t msg, KeyHookWidget* record);
    int32_t take_keys;
};

struct TextInputWidget {
    const char* label;
    char* text;          // the owner's buffer
    int32_t buffer_size; // its bytes: the text never grows past buffer_size - 1 characters
    int32_t visible;     // characters shown
    int32_t max_length;
    void (*on_accept)();
    char* backup; // max_length + 1 bytes, taken at the first open
    uint8_t changed;
    uint8_t label_width;
    uint8_t editing;
    uint8_t ended; // the edit ended; on_accept runs at the next update
};

struct IconGridWidget {
    int32_t columns, rows;
    int32_t x_offset, y_offset;
    int32_t (*enabled)(int32_t index);
    int32_t column_pitch, row_pitch;
    void (*draw)(int32_t index, int32_t enabled, int32_t x, int32_t y, int32_t look);
    void (*click)(int32_t index, int32_t code, int32_t button);
    int32_t (*hit)(int32_t index, int32_t x, int32_t y);
    int32_t hovered;
    int32_t previous;
    int32_t countdown;
};

struct ZoneEntry {
    int32_t x0, y0, x1, y1;
    const char* help;
    int32_t last_look;
    int32_t countdown;
};

struct ZonesWidget {
    int32_t count;
    int32_t x_offset, y_offset;
    const Picture* picture;
    int32_t row_step;
    int32_t hovered;
    int32_t (*state)(int32_t index);
    void (*on_click)(int32_t index);
    ZoneEntry* entries;
};

// The kind functions.
void wk_slider(uint8_t msg, void* record);
void wk_slider_cb(uint8_t msg, void* record);
void wk_number(uint8_t msg, void* record);
void wk_counter(uint8_t msg, void* record);
void wk_field(uint8_t msg, void* record);
void wk_float(uint8_t msg, void* record);
void wk_knob(uint8_t msg, void* record);
void wk_knob_cb(uint8_t msg, void* record);
void wk_toggle(uint8_t msg, void* record);
void wk_pad(uint8_t msg, void* record);
void wk_pad_cb(uint8_t msg, void* record);
void wk_colour(uint8_t msg, void* record);
void wk_meter(uint8_t msg, void* record);
void wk_drag(uint8_t msg, void* record);
void wk_list(uint8_t msg, void* record);
void wk_button(uint8_t msg, void* record);
void wk_choice(uint8_t msg, void* record);
void wk_label(uint8_t msg, void* record);
void wk_text(uint8_t msg, void* record);
void wk_custom(uint8_t msg, void* record);
void wk_pics(uint8_t msg, void* record);
void wk_text_row(uint8_t msg, void* record);
void wk_subpanel(uint8_t msg, void* record);
void wk_anim(uint8_t msg, void* record);
void wk_callback(uint8_t msg, void* record);
void wk_tpad(uint8_t msg, void* record);
void wk_tpad_cb(uint8_t msg, void* record);
void wk_box(uint8_t msg, void* record);
void wk_box_cb(uint8_t msg, void* record);
void wk_cycle(uint8_t msg, void* record);
void wk_box_b(uint8_t msg, void* record);
void wk_key_hook(uint8_t msg, void* record);
void wk_text_input(uint8_t msg, void* record);
void wk_icon_grid(uint8_t msg, void* record);
void wk_zones(uint8_t msg, void* record);

// The paint callback of a module panel's background: frees the panel's 45 x 22 cells, one cell to
// the right of the widget, for the module's painter.
void panel_clear_cells(int32_t cx, int32_t cy, CustomWidget* record);

// Fraction digits a float field shows for its step (at most 8).
int32_t gui_float_digits(float step);

// Shared by the kinds: the redraw countdown (true when this update redraws; last takes the value).
bool widget_redraw_due(int32_t value, int32_t* last, int32_t* countdown);

} // namespace tv
