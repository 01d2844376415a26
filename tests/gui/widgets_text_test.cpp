/*
 * Sends pointer, wheel and character input at pixel positions into a panel and checks the values,
 * callback results and cells that follow. The tests build their widget records as locals, place
 * them with add, open the panel and call frame() where drawing or a deferred callback is due; a
 * test that adds a widget later opens the panel again. A text cell is 8 pixels, so y = 8r + 3 lies
 * in row r. Values shared with callbacks are static or global, because only a lambda without
 * captures converts to a function pointer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "gui/gui_hooks.h"
#include "gui/widgets.h"
#include "gui_fixture.h"

namespace tv {
namespace {

using test::gui_pointer_at;

using TextWidgets = test::GuiPanelTest;

// The arrow boxes all step the same way; each kind reaches its value its own way.
TEST_F(TextWidgets, ArrowBoxesStepWrapAndTakeTheWheel) {
    static const BoxEntry NAMES[3] = {{"a", ""}, {"bb", ""}, {"ccc", ""}};
    static const char* const TEXTS[3] = {"a", "bb", "ccc"};
    static const char* const* POINTERS[3] = {&TEXTS[0], &TEXTS[1], &TEXTS[2]};
    static int32_t CB_VALUE = 0;
    uint8_t box_value = 0, cycle_value = 0, b_value = 0;
    BoxWidget box{3, &box_value, -1, NAMES};
    BoxCbWidget box_cb{3, [] { return CB_VALUE; }, [](int32_t v) { CB_VALUE = v; }, -1, NAMES};
    CycleWidget cycle{3, &cycle_value, -1,
                      [](int32_t v) -> const char* { return v >= 0 && v < 3 ? TEXTS[v] : ""; }};
    BoxBWidget box_b{3, &b_value, -1, POINTERS};
    struct Kind {
        void* record;
        int32_t kind;
        int32_t row;
        int32_t (*value)(void*);
        void (*set)(void*, int32_t);
    } kinds[] = {
        {&box, WK_BOX, 0, [](void* r) { return int32_t(*static_cast<BoxWidget*>(r)->value); },
         [](void* r, int32_t v) { *static_cast<BoxWidget*>(r)->value = uint8_t(v); }},
        {&box_cb, WK_BOX_CB, 2, [](void*) { return CB_VALUE; }, [](void*, int32_t v) { CB_VALUE = v; }},
        {&cycle, WK_CYCLE, 4, [](void* r) { return int32_t(*static_cast<CycleWidget*>(r)->value); },
         [](void* r, int32_t v) { *static_cast<CycleWidget*>(r)->value = uint8_t(v); }},
        {&box_b, WK_BOX_B, 6, [](void* r) { return int32_t(*static_cast<BoxBWidget*>(r)->value); },
         [](void* r, int32_t v) { *static_cast<BoxBWidget*>(r)->value = uint8_t(v); }},
    };
    for (const Kind& k : kinds) add(0, k.row, k.record, k.kind);
    open();
    frame();
    for (const Kind& k : kinds) {
        const int32_t y = k.row * 8 + 3;
        // A box is an arrow, a separator, the name from pixel 16, a separator and an arrow. Behind
        // "a" the closing separator covers 24..31, and 26 there already counts as the right arrow;
        // behind "ccc" it starts at 40. With "bb" the box ends at 47, so 60 misses it.
        struct Step {
            int32_t start, x, wheel;
            bool press;
            int32_t want;
        } steps[] = {
            {0, 26, 0, true, 1},         // the right arrow behind the one-cell name
            {0, 5, 0, true, 2},          // the left arrow wraps 0 to 2
            {1, 20, -4, false, 0},       // the wheel over the name
            {2, 8 * 3 + 16, 0, true, 0}, // the right arrow behind "ccc" wraps 2 to 0
            {1, 60, 1, true, 1},         // past the box: nothing
        };
        for (const Step& s : steps) {
            // No frame is drawn between this and the press, so the hit test has to measure the
            // name of the new value, not the one last drawn.
            k.set(k.record, s.start);
            gui_pointer_at(s.x, y, s.press, s.press, s.wheel);
            gui_pointer_at(s.x, y, false, false);
            EXPECT_EQ(k.value(k.record), s.want)
                << "kind " << k.kind << " from " << s.start << " at x " << s.x;
        }
    }
    frame();
    // The last step left the value at 1. The literal is split because a hex escape followed
    // directly by bb would take in those letters as digits; the 255 is the free cell behind the
    // box.
    EXPECT_EQ(cells_text(0, 0, 7), std::string("\x11\xb5"
                                               "bb\xb5\x10",
                                               6) +
                                       char(255));
    // A box without entries never divides by zero.
    uint8_t zero_value = 0;
    BoxWidget zero{0, &zero_value, -1, nullptr};
    add(0, 20, &zero, WK_BOX);
    panel_open(&panel);
    gui_pointer_at(20, 163, true, true, 3);
    EXPECT_EQ(zero_value, 0);
    finish();
}

std::string ACCEPTED;
int ACCEPT_CALLS = 0;

TEST_F(TextWidgets, TextInputEditsLowerCasedWithinItsLimitAndEscRestores) {
    char name[9] = "old";
    TextInputWidget input{"#0b#name",
                          name,
                          sizeof name,
                          6,
                          8,
                          [] {
                              ACCEPTED = "";
                              ++ACCEPT_CALLS;
                          },
                          nullptr,
                          0,
                          0,
                          0,
                          0};
    ACCEPT_CALLS = 0;
    add(0, 0, &input, WK_TEXT_INPUT);
    open();
    frame();
    // The colour code #0b# takes no cell, so only "name" counts and the field starts at column 4.
    EXPECT_EQ(input.label_width, 4);
    gui_pointer_at(40, 3, true, true); // starts editing
    gui_pointer_at(40, 3, false, false);
    // Letting the button up does not end the edit; the input keeps the capture until Esc.
    EXPECT_EQ(GUI_CAPTURE.held, 1);
    EXPECT_EQ(GUI_KEYS_TAKEN, 1);
    EXPECT_EQ(gui_widget_holds_input(), 1);
    EXPECT_EQ(CELLS.cursor.enabled, 1);
    for (char c : std::string("ABC")) gui_char(uint8_t(c));
    EXPECT_STREQ(name, "oldabc");
    gui_char(8);
    EXPECT_STREQ(name, "oldab");
    // "oldab" has five characters, so x, # and z fill it up to eight and both exclamation marks
    // are dropped.
    for (char c : std::string("x#z!!")) gui_char(uint8_t(c));
    EXPECT_STREQ(name, "oldabx#z") << "eight characters at most";
    frame();
    // The last six characters show as typed (a '#' is no colour code here), the start hidden.
    EXPECT_EQ(cells_text(4, 0, 9), std::string("\xcb") + "dabx#z" + "\xd1" + char(255));
    // Four label cells, one edge cell and six visible characters: the cursor stands behind the
    // last character, on the right edge cell at column 11.
    EXPECT_EQ(CELLS.cursor.x, 4 + 1 + 6);
    gui_char(27); // Esc: back to the text from before the edit
    EXPECT_STREQ(name, "old");
    EXPECT_EQ(GUI_CAPTURE.held, 0);
    // Esc ends the edit at once, but the callback waits for the next frame. It runs although the
    // old text came back, so it means only that an edit has ended.
    EXPECT_EQ(ACCEPT_CALLS, 0);
    frame();
    EXPECT_EQ(ACCEPT_CALLS, 1);
    EXPECT_EQ(GUI_KEYS_TAKEN, 0);
    frame();
    EXPECT_EQ(ACCEPT_CALLS, 1) << "on_accept runs once per ended edit";
    EXPECT_EQ(cells_text(4, 0, 4), "\xd0old");
    // A buffer smaller than the maximum length bounds the text.
    char tiny[4] = "";
    // The record allows 40 characters, but tiny has room for three and a terminator, so three of
    // the twenty typed are kept.
    TextInputWidget small{"", tiny, sizeof tiny, 8, 40, nullptr, nullptr, 0, 0, 0, 0};
    add(0, 10, &small, WK_TEXT_INPUT);
    panel_open(&panel);
    gui_pointer_at(10, 83, true, true);
    for (int i = 0; i < 20; ++i) gui_char('q');
    gui_char(13);
    EXPECT_STREQ(tiny, "qqq");
    finish();
}

TEST_F(TextWidgets, TypedKeysReachTheTextInputThroughTheKeyProcessing) {
    config_clear();
    input_reset();
    INTERACTIVE = 1;
    GUI_SHOWN = 1;
    QUIT_STATE = 0;
    char text[6] = "";
    TextInputWidget input{"", text, sizeof text, 5, 5, nullptr, nullptr, 0, 0, 0, 0};
    add(0, 0, &input, WK_TEXT_INPUT);
    open();
    gui_pointer_at(5, 3, true, true);
    gui_pointer_at(5, 3, false, false);
    // Shift+A, b, 1, an arrow key (no character), c, d, e: five characters at most.
    const uint8_t keys[][3] = {{1, 0xA0, 42}, {1, 'A', 30}, {0, 0xA0, 42}, {1, 'B', 48}, {1, '1', 2},
                               {1, 0x25, 75}, {1, 'C', 46}, {1, 'D', 32},  {1, 'E', 18}};
    // The table gives the virtual key before the scan code, and the queue entry takes them the
    // other way round. Shift is released before B, so only the A is typed with it; e would be the
    // sixth character and is dropped.
    for (const auto& k : keys) KEY_QUEUE[KEY_QUEUE_COUNT++] = KeyQueueEntry{k[0], k[2], 0, k[1]};
    input_keyboard_poll();
    EXPECT_STREQ(text, "ab1cd") << "A with Shift types 'A', stored lower-cased";
    EXPECT_EQ(QUIT_STATE.load(), 0);
    GUI_SHOWN = 0;
    finish();
}

TEST_F(TextWidgets, ListMarksTheSelectionAndClicksTheEntryUnderThePointer) {
    static int32_t SELECTED = 0, CLICKED = -1;
    // The first two numbers are cell offsets from the widget at 2, 2: "two" starts at column 2 of
    // row 3 and "x" is at column 7 of the same row.
    static const ListEntry ENTRIES[3] = {{0, 0, "one", ""}, {0, 1, "two", ""}, {5, 1, "x", ""}};
    ListWidget list{0, 3, -1, [] { return SELECTED; }, [](int32_t i) { CLICKED = i; }, 0x01, 0x05, ENTRIES};
    add(2, 2, &list, WK_LIST);
    open();
    EXPECT_EQ(cells_text(2, 2, 4), "ONE\xfb");
    EXPECT_EQ(CELLS.want_colour[2 * 128 + 2], 0x01);
    EXPECT_EQ(CELLS.want_colour[3 * 128 + 2], 0x05);
    SELECTED = 1;
    frame();
    EXPECT_EQ(cells_text(2, 2, 4), "one ") << "the mark is erased";
    EXPECT_EQ(cells_text(2, 3, 4), "TWO\xfb");
    // 16 + 40 + 3 = 59 lies in column 7, the "x", and 26 lies in row 3. The next press is in
    // column 6, past "two" and its mark cell but before "x".
    gui_pointer_at(16 + 5 * 8 + 3, 24 + 2, true, true);
    EXPECT_EQ(CLICKED, 2);
    gui_pointer_at(16 + 4 * 8, 24 + 2, true, true); // between the entries
    EXPECT_EQ(CLICKED, 2);
    finish();
}

TEST_F(TextWidgets, PictureTabsIgnoreTheSelectedTabAndRedrawTheirLooks) {
    Picture strip{};
    gfx_pic_alloc(&strip, 20, 16);
    // The upper eight rows hold the looks of a selected tab, the lower eight the others. Adding x
    // to the colour makes a drawn pixel also tell which column of the strip it came from.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 20; ++x) strip.pixels32()[y * 20 + x] = y < 8 ? 0xAA0000u + x : 0x0000AAu + x;
    static int32_t SELECTS = 0;
    static const PicsEntry TABS[2] = {{0, 0, 9, 7, ""}, {10, 0, 19, 7, ""}};
    PicsWidget tabs{2, 0, 0, &strip, 8, 0, [](int32_t) { ++SELECTS; }, 0, TABS};
    add(0, 0, &tabs, WK_PICS);
    open();
    frame();
    EXPECT_EQ(at(3, 2), 0xAA0003u); // selected: the upper look
    EXPECT_EQ(at(13, 2), 0x0000AAu + 13);
    gui_pointer_at(3, 2, true, true);
    EXPECT_EQ(SELECTS, 0);
    gui_pointer_at(13, 2, true, true);
    EXPECT_EQ(SELECTS, 1);
    EXPECT_EQ(tabs.selected, 1);
    frame();
    EXPECT_EQ(at(3, 2), 0x0000AAu + 3);
    EXPECT_EQ(at(13, 2), 0xAA0000u + 13);
    gfx_pic_free(&strip);
    finish();
}

TEST_F(TextWidgets, IconGridHoversCapturesAndClicks) {
    static std::vector<std::string> DRAWN;
    static std::vector<std::string> CLICKS;
    DRAWN.clear();
    CLICKS.clear();
    // Three columns by two rows at steps of 20 x 10 pixels: icon 1 starts at 20, 0, the disabled
    // icon 4 at 20, 10 and icon 5 at 40, 10.
    IconGridWidget grid{3,
                        2,
                        0,
                        0,
                        [](int32_t i) { return i != 4 ? 1 : 0; },
                        20,
                        10,
                        [](int32_t i, int32_t, int32_t, int32_t, int32_t look) {
                            DRAWN.push_back(std::to_string(i) + ":" + std::to_string(look));
                        },
                        [](int32_t i, int32_t code, int32_t button) {
                            CLICKS.push_back(std::to_string(i) + "/" + std::to_string(code) + "/" +
                                             std::to_string(button));
                        },
                        [](int32_t, int32_t x, int32_t y) {
                            // Only 16 x 8 pixels of each step count as the icon, which leaves gaps
                            // between icons. The code is 1 for the left half, 2 for the right half
                            // and 0 for a miss.
                            const bool on = GUI_MOUSE.x >= x && GUI_MOUSE.x < x + 16 && GUI_MOUSE.y >= y &&
                                            GUI_MOUSE.y < y + 8;
                            return on ? (GUI_MOUSE.x < x + 8 ? 1 : 2) : 0;
                        },
                        0,
                        0,
                        0};
    add(0, 0, &grid, WK_ICON_GRID);
    open();
    frame();
    EXPECT_EQ(DRAWN.size(), 6u) << "a full redraw after the open";
    frame();
    EXPECT_EQ(grid.hovered, -1);
    EXPECT_EQ(grid.previous, -1);
    DRAWN.clear();
    gui_pointer_at(22, 3, false, false); // over icon 1
    EXPECT_EQ(grid.hovered, 1);
    // Hovering is enough to take the capture, so the grid still hears the pointer once it has left
    // the icon.
    EXPECT_EQ(GUI_CAPTURE.held, 1);
    frame();
    frame();
    EXPECT_EQ(DRAWN, (std::vector<std::string>{"1:1", "1:1"}));
    DRAWN.clear();
    gui_pointer_at(43, 13, false, false, 0, true, true); // icon 5, its left half, the right button
    EXPECT_EQ(CLICKS, std::vector<std::string>{"5/1/1"});
    EXPECT_EQ(grid.hovered, 5);
    EXPECT_EQ(grid.previous, 1);
    frame();
    // The new icon is drawn first; then the one kept in previous gets look 0 back.
    EXPECT_EQ(DRAWN, (std::vector<std::string>{"5:1", "1:0"}));
    frame();
    gui_pointer_at(30, 13, true, true); // icon 4 is not enabled: nothing under the pointer
    EXPECT_EQ(CLICKS.size(), 1u);
    EXPECT_EQ(grid.hovered, -1);
    EXPECT_EQ(GUI_CAPTURE.held, 0);
    finish();
}

TEST_F(TextWidgets, SourcePadsCycleTheirSourcesAndSwitchOff) {
    static uint8_t TOUCHPAD = 0;
    static int32_t GENS_ALL = 0;
    GUI_HOOKS.touchpad_on = [] { return TOUCHPAD; };
    GUI_HOOKS.pfx_gens_all = [] { return GENS_ALL; };
    uint8_t value = 0;
    TpadWidget pad{{"rnd", "sin"}, {21, 22}, &value, 0, 0, 0, 0};
    add(0, 0, &pad, WK_TPAD);
    open();
    // "#03#rnd~166~" then the switch: the name over pixels 0..23, the switch over 32..47.
    const int32_t name = 3, sw = 36;
    gui_pointer_at(name, 3, true, true);
    EXPECT_EQ(pad.position, 1);
    EXPECT_EQ(value, 0) << "off: a new position writes 0";
    gui_pointer_at(sw, 3, true, true);
    // Switching on writes the source of the position chosen while the pad was off: position 1,
    // "sin", 22.
    EXPECT_EQ(value, 22);
    gui_pointer_at(name, 3, true, true);
    EXPECT_EQ(pad.position, 0) << "without the touch pad the cycle has two positions";
    EXPECT_EQ(value, 21);
    TOUCHPAD = 1;
    // The touch pad adds its two axes behind the record's own sources: these presses go from 0 to
    // 1 and 2, which is X, the next one to 3, which is Y, and one more back to 0.
    gui_pointer_at(name, 3, true, true);
    gui_pointer_at(name, 3, true, true);
    EXPECT_EQ(pad.position, 2);
    EXPECT_EQ(value, SOURCE_TOUCHPAD_X);
    gui_pointer_at(name, 3, true, true);
    EXPECT_EQ(value, SOURCE_TOUCHPAD_Y);
    gui_pointer_at(name, 3, true, true);
    EXPECT_EQ(pad.position, 0);
    gui_pointer_at(sw, 3, true, true);
    EXPECT_EQ(value, 0) << "switching off writes 0";
    // The generator link: two of the record's generators, or all four.
    uint8_t link = 3;
    TpadCbWidget cb{{3, 4}, &link, 0, 0, 0, 0, 0};
    TOUCHPAD = 0;
    add(0, 4, &cb, WK_TPAD_CB);
    // Opening the panel derives position and on from the linked value: 3 is the first of the
    // record's two generators, so the position is 0.
    panel_open(&panel);
    EXPECT_EQ(cb.position, 0);
    EXPECT_EQ(cb.on, 1);
    frame();
    EXPECT_EQ(cells_text(0, 4, 3), "gn3");
    gui_pointer_at(3, 35, true, true);
    EXPECT_EQ(link, 4);
    gui_pointer_at(3, 35, true, true);
    EXPECT_EQ(link, 3);
    GENS_ALL = 1;
    link = 2;
    panel_open(&panel);
    // With all generators the choice is 1 to 4 instead of the record's 3 and 4, so link 2 is
    // position 1.
    EXPECT_EQ(cb.position, 1);
    gui_pointer_at(3, 35, true, true);
    gui_pointer_at(3, 35, true, true);
    // From position 1 the three presses reach 2, 3 and 0, which write generators 3, 4 and 1.
    gui_pointer_at(3, 35, true, true);
    EXPECT_EQ(link, 1) << "four positions with all generators";
    finish();
}

TEST_F(TextWidgets, TextsAreCopiedBoundedAndButtonsChoicesAndRowsClick) {
    static std::string LONG(600, 'x');
    TextWidget text{{}, [](void*, char*) { return LONG.c_str(); }, nullptr, nullptr, "", 0};
    static int32_t PRESSED = 0, CHOICE = 1, ROW = -1;
    ButtonWidget button{"#09#~175~go~134~", [] { ++PRESSED; }, ""};
    static const ChoiceEntry CHOICES[2] = {{"left", ""}, {"right", ""}};
    ChoiceWidget choice{2, 0, [] { return CHOICE; }, [](int32_t v) { CHOICE = v; }, CHOICES};
    static const ListEntry ROWS[2] = {{0, 0, "aa", ""}, {4, 0, "bbb", ""}};
    TextRowWidget row{2, [](int32_t i) { ROW = i; }, ROWS};
    add(0, 0, &text, WK_TEXT);
    add(0, 2, &button, WK_BUTTON);
    add(0, 4, &choice, WK_CHOICE);
    add(0, 6, &row, WK_TEXT_ROW);
    open();
    EXPECT_EQ(std::strlen(text.text), size_t(TEXT_WIDGET_BYTES - 1));
    // The colour code takes no cell and each number between tildes is one glyph, so the label is 1
    // + 2 + 1 = 4 cells, pixels 0..31; 25 lies in the last of them.
    gui_pointer_at(25, 19, true, true);
    EXPECT_EQ(PRESSED, 1);
    gui_pointer_at(33, 19, true, true); // past the button's four cells
    EXPECT_EQ(PRESSED, 1);
    gui_pointer_at(30, 35, true, true);
    EXPECT_EQ(CHOICE, 0);
    gui_pointer_at(40, 51, true, true);
    EXPECT_EQ(ROW, 1);
    // Hiding the row blanks its entries' cells.
    widget_hide(&panel, &row);
    EXPECT_EQ(cells_text(4, 6, 3), "\xff\xff\xff");
    ROW = -1;
    gui_pointer_at(40, 51, true, true);
    EXPECT_EQ(ROW, -1) << "a hidden widget takes no input";
    finish();
}

// A module panel's background: its cells freed at the open, the painter's fill on the next two
// frames, over the freed cells.
TEST_F(TextWidgets, ModulePanelBackgroundFreesItsCellsAndPaints) {
    static int DRAWS = 0;
    CustomWidget background{0,
                            [](int32_t x, int32_t y, CustomWidget*) {
                                static const uint8_t colour[3] = {10, 20, 30};
                                panel_paint_background(x, y, colour);
                                ++DRAWS;
                            },
                            panel_clear_cells, nullptr, 0};
    // One text lies under the background and one just past it: columns up to 46 are freed and 47
    // is kept. Column 46 covers pixels 368..375, and the fill ends within it at 374.
    gui_cells_print(1, 2, "old text");
    gui_cells_print(47, 2, "kept");
    add(0, 2, &background, WK_CUSTOM); // pixels from 0, 16
    open();
    EXPECT_EQ(CELLS.want_char[2 * 128 + 1], 255);
    EXPECT_EQ(CELLS.want_char[2 * 128 + 46], 255);
    EXPECT_EQ(CELLS.want_char[2 * 128 + 47], 'k');
    frame();
    frame();
    frame();
    // Three frames but two draws: after that the filled pixels stay without being painted again.
    EXPECT_EQ(DRAWS, 2);
    EXPECT_EQ(at(1, 12), 0x0A141Eu); // 374 x 187 from (x + 1, y - 4)
    // The last pixel of the fill: 1 + 374 - 1 = 374 and 16 - 4 + 187 - 1 = 198. The two checks
    // below take the columns just outside it.
    EXPECT_EQ(at(374, 198), 0x0A141Eu);
    EXPECT_EQ(at(375, 12), 0u);
    EXPECT_EQ(at(0, 12), 0u);
    finish();
}

} // namespace
} // namespace tv
