/*
 * Starts and stops the GUI, draws it into the caller's pixels and turns outside input into
 * GUI_MOUSE events. gui_start comes first, since it sets the surface size that the pitch test and
 * the pointer clamp rely on. In gui_draw the text cells are rendered before the panels. The input
 * entries fill the fields of their mode and call gui_input to route the event.
 */
#include "gui/gui_main.h"

#include "base/log.h"
#include "gfx/picture_ops.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/panel.h"
#include "gui/setup/setup_main.h"
#include "platform/display_settings.h"
#include "platform/input_devices.h"

namespace tv {

uint8_t GUI_SETUP_SCREEN = 0;
int32_t GUI_PREVIEW_OFFSET = 0;

void gui_init(uint8_t setup) {
    log("> gui setup < init");
    gui_start();
    setup_main_build(setup);
}

void gui_start() {
    GUI_MOUSE = GuiMouse{};
    panel_release_all();
    GUI = GuiContext{};
    GUI.dirty_reporting = 1;
    GUI.width = gui_surface_width();
    GUI.height = GUI_SURFACE_HEIGHT;
    gui_cells_init(GUI.width, GUI.height);
    gui_patterns_build();
    gui_layout_default();
    // Needs the width and height set above; with both at 0 the clamp would put the pointer at 0,
    // 0.
    gui_set_cursor(512, 384);
    GUI_CAPTURE = GuiCapture{};
    GUI_REDRAW_FRAMES = 2;
    GUI.clip_x0 = 0;
    GUI.clip_y0 = 0;
    GUI.clip_x1 = GUI.width - 1;
    GUI.clip_y1 = GUI.height - 1;
}

void gui_draw(uint32_t* pixels, int32_t pitch) {
    // Four bytes per pixel: a surface 1024 wide needs a pitch of at least 4096.
    if (!pixels || pitch < GUI.width * 4) return;
    GUI.target = pixels;
    GUI.pitch = pitch;
    gui_cells_render(pixels, pitch);
    gui_draw_all();
}

void gui_keyboard_taken() {
    GUI_KEYS_TAKEN = 1;
}

void gui_shutdown() {
    setup_release();
    panel_release_all();
    gui_cells_release();
    gfx_pic_free(&GUI_PATTERNS);
    GUI.target = nullptr;
}

void gui_char(uint8_t ch) {
    GUI_MOUSE.mode = GUI_IN_CHAR;
    GUI_MOUSE.key = ch;
    gui_input();
}

void gui_key(uint8_t press, uint8_t key, uint8_t scan, uint8_t ctrl, uint8_t alt, uint8_t shift) {
    GUI_MOUSE.ctrl = ctrl;
    GUI_MOUSE.alt = alt;
    GUI_MOUSE.shift = shift;
    // A release still updates the modifiers above, so later pointer events see that a key such as
    // shift was let go.
    if (!press) return;
    GUI_MOUSE.mode = GUI_IN_KEY;
    GUI_MOUSE.key = key;
    GUI_MOUSE.scan = scan;
    gui_input();
}

void gui_pointer(int32_t x, int32_t y, uint8_t button, uint8_t button2, uint8_t press, uint8_t press2,
                 int32_t wheel, uint8_t wheel_button) {
    gui_set_cursor(x, y);
    GUI_MOUSE.mode = GUI_IN_POINTER;
    GUI_MOUSE.x = GUI.cursor_x;
    GUI_MOUSE.y = GUI.cursor_y;
    GUI_MOUSE.left = button;
    GUI_MOUSE.right = button2;
    GUI_MOUSE.left_pressed = press;
    GUI_MOUSE.right_pressed = press2;
    GUI_MOUSE.wheel = wheel;
    GUI_MOUSE.middle = wheel_button;
    gui_input();
    // The block outlives the event, so presses and wheel notches are cleared here; the next key or
    // character would otherwise carry them again. The held buttons stay.
    GUI_MOUSE.left_pressed = GUI_MOUSE.right_pressed = 0;
    GUI_MOUSE.wheel = 0;
}

void gui_app_command(int32_t word) {
    GUI_MOUSE.mode = GUI_IN_COMMAND;
    GUI_MOUSE.word = static_cast<uint16_t>(word);
    gui_input();
}

uint8_t gui_widget_holds_input() {
    return GUI_CAPTURE.held;
}

uint8_t gui_text_entry() {
    return GUI_KEYS_TAKEN;
}

int32_t gui_preview_offset() {
    return GUI_PREVIEW_OFFSET;
}

} // namespace tv
