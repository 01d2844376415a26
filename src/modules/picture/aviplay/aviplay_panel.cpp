// The panel of aviplay: the edited row's preview, the clip's name and time, the timeline with the
// loop range and the position, the transport buttons, the speed, fade and scratch controls, the
// clip's loop switches, the bank digits and the key grid of the bank's clips.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gui/gui_draw.h"
#include "modules/module_panel.h"
#include "modules/picture/aviplay/aviplay_parts.h"
#include "modules/picture/pic_panel_parts.h"

namespace tv {

using namespace aviplay;

namespace {

// A macro rather than a constant, because load_pictures joins it to the file names as adjacent
// string literals.
#define AVI_GUI "tarvelin\\gui\\aviplay\\"
constexpr int32_t BUTTON_W = 15, BUTTON_H = 16; // a transport button and the gap after it
constexpr int32_t DIGIT_W = 12, DIGIT_H = 12;   // a bank digit
constexpr int32_t ICON = 8;                     // the grid's clip icons: sound, prev, next, group
constexpr int32_t TIMELINE_W = 160, TIMELINE_H = 12;
// Updates for which a clicked button stays lit; each_frame takes one off per update.
constexpr int32_t LIT_FRAMES = 4;
constexpr int32_t NAME_CHARS = 20;

// The values are zone numbers: button i lies i * BUTTON_W pixels from the left, and the same
// number indexes button_lit. A change of order moves the buttons.
enum Button {
    REW_BACK,
    REW_FORWARD,
    PLAY_BACK,
    PLAY_FORWARD,
    PAUSE,
    STEP_BACK,
    STEP_FORWARD,
    EJECT,
    LOOP_IN,
    LOOP_OUT
};

// A picture file with the exact size the drawing code counts on; load_pictures puts an allocated
// picture of that size in place of one that does not fit.
struct PanelPicture {
    const char* name;
    Picture* out;
    int32_t width, height;
};

// The panel is handed the addresses of these members, and the grid callbacks read them through
// PANEL, so the one instance has static storage and is filled again at each opening.
struct AviplayPanel {
    Panel panel;
    CustomWidget background;
    PicPreview preview;
    TextWidget name;
    CustomWidget timeline;
    DragWidget loop_in, loop_out, position;
    ZoneEntry button_zones[AVIPLAY_BUTTONS];
    ZonesWidget buttons;
    ToggleWidget rand_frame, crossfade;
    LabelWidget fps_label, fade_label, scratch_label;
    SliderWidget speed, fade;
    PadCbWidget scratch;
    ChoiceWidget pingpong, loop;
    BoxCbWidget tens;
    ZoneEntry digit_zones[10];
    ZonesWidget units;
    IconGridWidget grid;
    // What the grid was last drawn with; each_frame compares these with the present values to
    // decide on a redraw.
    bool drawn_blink;
    int32_t drawn_bank, drawn_clip;
    // The pictures the panel draws from.
    Picture button_pic, icon_pic, bank_pic, info_pic, corrupt_pic;
};
AviplayPanel PANEL{};
// The state of the row being edited, null until aviplay_panel first runs. The callbacks get no
// state argument and read it here; several setters use it unchecked, so they may run only after it
// is set.
AviplayState* EDITED = nullptr;

// The 26 letters of KEY_ORDER in the same order, cut into rows of 10, 9 and 7.
const char* const KEY_ROWS[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
const int32_t KEY_INDENTS[3] = {0, 7, 28};
const PicKeyGrid LAYOUT{KEY_ROWS, KEY_INDENTS, 3, AVIPLAY_THUMB_W, AVIPLAY_THUMB_H};

// The index of an entry is the digit that tens_get returns and tens_set receives.
const BoxEntry TENS[10] = {{"0", ""}, {"1", ""}, {"2", ""}, {"3", ""}, {"4", ""},
                           {"5", ""}, {"6", ""}, {"7", ""}, {"8", ""}, {"9", ""}};
// The index of a choice is the value kept in the clip's flag, so NORM and ONCE must stay at 0.
const ChoiceEntry PINGPONG[2] = {{"#00#NORM#03#~166~loop", ""}, {"#00#PONG#03#~166~loop", ""}};
const ChoiceEntry LOOP[2] = {{"#00#ONCE", ""}, {"#00#LOOP", ""}};

int32_t edited_row() {
    return std::clamp(GUI_EDIT_ROW, 0, AVIPLAY_ROWS - 1);
}

ClipEntry* current_clip() {
    const int32_t c = EDITED ? EDITED->clip : -1;
    // A clip number past the end of the bank gives null, just like -1. A result that is not null
    // also proves that EDITED is set, which the callers rely on when they read it without a test
    // of their own.
    return c >= 0 && c < bank.clip_count ? &bank.clips[c] : nullptr;
}

// The bank a saved state or a key left, kept inside the banks.
int32_t edited_bank() {
    return EDITED ? std::clamp(EDITED->bank, 0, AVIPLAY_BANKS - 1) : 0;
}

// The clip on a key of the edited bank (failed clips included: they show their picture), or -1.
int32_t clip_on_key(char key) {
    const int32_t b = edited_bank();
    // The first clip in bank order wins. The key 0 of an empty grid cell finds nothing, since
    // aviplay_clip_line refuses that key.
    for (int32_t i = 0; i < bank.clip_count; ++i)
        if (bank.clips[i].bank == b && bank.clips[i].key == static_cast<uint8_t>(key)) return i;
    return -1;
}

// The name: the clip's own, else its file name.
const char* name_text(void*, char* scratch) {
    const ClipEntry* c = current_clip();
    if (!c) return "~181~no video";
    const char* n = c->name;
    if (!n[0]) {
        const char* slash = std::strrchr(c->path, '\\');
        n = slash ? slash + 1 : c->path;
    }
    // The precision cuts the name to 20 characters after the colour code. The result lives in the
    // caller's scratch buffer, except for the fixed text of a row without a clip.
    std::snprintf(scratch, TEXT_WIDGET_BYTES, "~181~%.*s", NAME_CHARS, n);
    return scratch;
}

// Positions of the timeline: the clip's frames, or fields when deinterlaced.
int32_t timeline_positions() {
    const ClipEntry* c = current_clip();
    if (!c) return 0;
    // A deinterlaced clip of 100 frames has 200 positions, in step with the fields that
    // EDITED->position counts.
    return c->deinterlace ? EDITED->length * 2 : EDITED->length;
}

// A value of 0..count-1 on the timeline's pixels, and back; a clip of one position sits at 0.
int32_t to_pixel(int32_t v, int32_t count, int32_t range) {
    // Position 50 of 101 on 160 pixels gives 50 * 159 / 100 = 79. The early return also avoids a
    // division by zero, and the 64-bit product keeps long clips from overflowing.
    if (count <= 1) return 0;
    return static_cast<int32_t>(int64_t{std::clamp(v, 0, count - 1)} * (range - 1) / (count - 1));
}
int32_t from_pixel(int32_t x, int32_t count, int32_t range) {
    // Rounds down like to_pixel, so a round trip can lose one: pixel 79 gives 79 * 100 / 159 = 49,
    // not the 50 it came from.
    if (count <= 1 || range <= 1) return 0;
    return static_cast<int32_t>(int64_t{std::clamp(x, 0, range - 1)} * (count - 1) / (range - 1));
}

void time_print() {
    const ClipEntry* c = current_clip();
    // The test of the rate comes before the division below; a clip whose rate is not set yet shows
    // dashes.
    if (!c || c->fps <= 0) {
        gui_print(2, 5, "-- : -- : -- . ---");
        return;
    }
    // Works for frames and fields alike, as the rate of a deinterlaced clip is doubled: field 150
    // at 50 a second is 3000 ms. The hours start again at 0 after 99.
    const int64_t ms = static_cast<int64_t>(std::max(EDITED->position, 0) * 1000.0 / c->fps);
    gui_print(2, 5, "%02d : %02d : %02d . %03d", static_cast<int>(ms / 3600000 % 100),
              static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
              static_cast<int>(ms % 1000));
}

// The timeline's bar: the whole clip dark, the loop range lighter; drawn every update under the
// handles, which move.
void timeline_draw(int32_t px, int32_t py, CustomWidget* self) {
    static const uint8_t dark[3] = {40, 40, 48}, range[3] = {90, 110, 160};
    gui_fill_rect(px, py, TIMELINE_W, TIMELINE_H, dark);
    if (current_clip()) {
        // Loop points count frames, so the scale is the length even for a deinterlaced clip. At
        // least 1 keeps an empty length usable.
        const int32_t n = std::max(EDITED->length, 1);
        const int32_t x0 = to_pixel(EDITED->loop_start, n, TIMELINE_W),
                      x1 = to_pixel(EDITED->loop_end, n, TIMELINE_W);
        // The added 1 covers the pixel of the end point itself. A range that falls within one
        // pixel is not drawn.
        if (x1 > x0) gui_fill_rect(px + x0, py + 3, x1 - x0 + 1, TIMELINE_H - 6, range);
    }
    time_print();
    // Set again by each drawing so that the countdown does not run out; the time printed above is
    // refreshed along with the bar.
    self->draw_countdown = 2;
}

// Both loop handles scale by frames, unlike play_position, which uses timeline_positions. They
// return -1 on a row without a clip.
int32_t loop_in_position(int32_t range) {
    return current_clip() ? to_pixel(EDITED->loop_start, std::max(EDITED->length, 1), range) : -1;
}
int32_t loop_out_position(int32_t range) {
    return current_clip() ? to_pixel(EDITED->loop_end, std::max(EDITED->length, 1), range) : -1;
}
int32_t play_position(int32_t range) {
    return current_clip() ? to_pixel(EDITED->position, timeline_positions(), range) : -1;
}

// The loop points keep at least one frame between them, as the keys do.
void loop_in_set(int32_t x, int32_t range) {
    const int32_t f = from_pixel(x, std::max(EDITED->length, 1), range);
    // With the end at 10, frame 8 is taken; frame 9 is ignored and the handle goes back to the old
    // start. The start therefore cannot cross the end.
    if (EDITED->loop_end - f > 1) EDITED->loop_start = f;
}
void loop_out_set(int32_t x, int32_t range) {
    const int32_t f = from_pixel(x, std::max(EDITED->length, 1), range);
    if (f - EDITED->loop_start > 1) EDITED->loop_end = f;
}
// Dragging the position seeks; while paused it sets the step that the next tick takes.
void play_set(int32_t x, int32_t range) {
    // Both branches work in timeline positions, so in fields for a deinterlaced clip. The paused
    // step is assigned, not added: dragging from 100 to 130 leaves 30 however many times this runs
    // before the tick.
    const int32_t p = from_pixel(x, timeline_positions(), range);
    if (EDITED->paused)
        EDITED->step = p - EDITED->position;
    else
        aviplay_seek(EDITED, p);
}

void handle_draw(int32_t x, int32_t y, const uint8_t* rgb) {
    // Three pixels wide with the handle's position in the middle; handle_hit accepts one more
    // pixel on each side.
    gui_fill_rect(x - 1, y, 3, TIMELINE_H, rgb);
}
void loop_in_draw(int32_t x, int32_t y) {
    static const uint8_t green[3] = {64, 220, 96};
    handle_draw(x, y, green);
}
void loop_out_draw(int32_t x, int32_t y) {
    static const uint8_t red[3] = {230, 70, 60};
    handle_draw(x, y, red);
}
void play_draw(int32_t x, int32_t y) {
    static const uint8_t white[3] = {255, 255, 255};
    handle_draw(x, y, white);
}
int32_t handle_hit(int32_t position, int32_t) {
    return GUI_MOUSE.x >= position - 2 && GUI_MOUSE.x <= position + 2 && GUI_MOUSE.y >= 0 &&
           GUI_MOUSE.y < TIMELINE_H;
}

int32_t button_state(int32_t i) {
    const AviplayState* st = EDITED;
    if (!st) return 0;
    // The first five buttons show the row's state and stay lit as long as it lasts. The others
    // show the countdown in button_lit, after a check that the number lies inside it.
    switch (i) {
    case REW_BACK: return st->rewind_backward != 0;
    case REW_FORWARD: return st->rewind_forward != 0;
    case PLAY_BACK: return st->clip >= 0 && !st->paused && st->direction == 1;
    case PLAY_FORWARD: return st->clip >= 0 && !st->paused && st->direction == 0;
    case PAUSE: return st->paused != 0;
    default: return i >= 0 && i < AVIPLAY_BUTTONS && button_lit[i] > 0;
    }
}

void play(AviplayState* st, int32_t direction) {
    // The rebase happens only on a real change of direction, and before it. Sound restarts even if
    // the direction was already 0, because a rewind may have freed it.
    aviplay_set_paused(st, false);
    if (st->direction != direction) {
        aviplay_rebase(st);
        st->direction = direction;
    }
    if (direction == 0)
        aviplay_sound_restart(st);
    else
        aviplay_sound_free();
}

void button_click(int32_t i) {
    AviplayState* st = EDITED;
    // Handled before the test for a current clip: ejecting needs only a clip number that is not
    // negative.
    if (i == EJECT) {
        if (st->clip >= 0) aviplay_clip_end(st, edited_row());
        return;
    }
    if (!current_clip()) return;
    // Loop points are frames, so a position counted in fields is halved first.
    const int32_t frame = bank.clips[st->clip].deinterlace ? st->position / 2 : st->position;
    switch (i) {
    case REW_BACK:
        // A click switches the rewind on and the next click switches it off, with the rates of the
        // Ctrl+Q and Ctrl+W keys, which act only while held.
        st->rewind_backward = st->rewind_backward ? 0 : 500;
        aviplay_sound_free();
        break;
    case REW_FORWARD:
        st->rewind_forward = st->rewind_forward ? 0 : 250;
        aviplay_sound_free();
        break;
    case PLAY_BACK: play(st, 1); break;
    case PLAY_FORWARD: play(st, 0); break;
    case PAUSE: aviplay_set_paused(st, !st->paused); break;
    case STEP_BACK:
    case STEP_FORWARD:
        // Returns before the lighting at the end, so a step button stays dark while the clip
        // plays. When paused, several clicks before a tick add up.
        if (!st->paused) return;
        st->step += i == STEP_BACK ? -1 : 1;
        break;
    case LOOP_IN:
        if (st->loop_end - frame > 1) st->loop_start = frame;
        break;
    case LOOP_OUT:
        if (frame - st->loop_start > 1) st->loop_end = frame;
        break;
    default: return;
    }
    // The other buttons take their light from the state itself. A loop button lights even when its
    // point was refused for being too close.
    if (i == STEP_BACK || i == STEP_FORWARD || i == LOOP_IN || i == LOOP_OUT) button_lit[i] = LIT_FRAMES;
}

// The scratch pad: x rewinds (left backward, right forward), y offsets the position; the middle of
// each axis does neither.
void scratch_read(PadCbWidget* p) {
    const AviplayState* st = EDITED;
    // The inverse of scratch_write: 80 backward shows at (120 - 80) / 2 = 20, and 66 forward at
    // (66 + 134) / 2 = 100. Rates beyond the pad, such as the 500 of the rewind button, are held
    // at its edge. Backward wins if both are set.
    p->cur_x = st->rewind_backward > 0  ? std::clamp((120 - st->rewind_backward) / 2, 0, 59)
               : st->rewind_forward > 0 ? std::clamp((st->rewind_forward + 134) / 2, 68, 127)
                                        : 64;
    p->cur_y = st->offset < 0   ? std::clamp(st->offset + 48, 0, 47)
               : st->offset > 0 ? std::clamp(st->offset + 80, 81, 127)
                                : 64;
}
void scratch_write(PadCbWidget* p) {
    AviplayState* st = EDITED;
    const int32_t x = p->cur_x, y = p->cur_y;
    // The dead zones are 60 to 67 across and 48 to 80 down. Each write stores both rates, so at
    // most one of them is above 0: x = 20 gives 80 backward, x = 100 gives 66 forward, y = 38
    // gives an offset of -10.
    st->rewind_backward = x < 60 ? 120 - 2 * x : 0;
    st->rewind_forward = x > 67 ? 2 * x - 134 : 0;
    st->offset = y < 48 ? y - 48 : y > 80 ? y - 80 : 0;
}

int32_t pingpong_get() {
    const ClipEntry* c = current_clip();
    return c && c->pingpong ? 1 : 0;
}
void pingpong_set(int32_t v) {
    // The flag belongs to the clip in the shared bank, not to the row, so it changes for every row
    // that plays this clip. The loop switch does the same.
    if (ClipEntry* c = current_clip()) c->pingpong = v ? 1 : 0;
}
int32_t loop_get() {
    const ClipEntry* c = current_clip();
    return c && c->loop ? 1 : 0;
}
void loop_set(int32_t v) {
    if (ClipEntry* c = current_clip()) c->loop = v ? 1 : 0;
}

int32_t tens_get() {
    return edited_bank() / 10;
}
void tens_set(int32_t v) {
    // Replaces the tens and keeps the units: bank 27 with a 4 becomes 47. edited_bank clamps the
    // result when it is read.
    EDITED->bank = std::clamp(v, 0, 9) * 10 + edited_bank() % 10;
}
int32_t units_state(int32_t i) {
    return edited_bank() % 10 == i ? 1 : 0;
}
void units_click(int32_t i) {
    // Replaces the units and keeps the tens: bank 27 with a 3 becomes 23.
    EDITED->bank = edited_bank() / 10 * 10 + std::clamp(i, 0, 9);
}

int32_t grid_enabled(int32_t i) {
    // Cells of the grid that carry no letter are disabled; grid_draw then leaves them out.
    return pic_key_grid_key(&LAYOUT, PANEL.grid.columns, i) ? 1 : 0;
}

void grid_draw(int32_t i, int32_t enabled, int32_t x, int32_t y, int32_t look) {
    if (!enabled) return;
    const char key = pic_key_grid_key(&LAYOUT, PANEL.grid.columns, i);
    const int32_t c = clip_on_key(key);
    x += pic_key_grid_indent(&LAYOUT, PANEL.grid.columns, i);
    const ClipEntry* clip = c >= 0 ? &bank.clips[c] : nullptr;
    const Picture* thumb = clip ? &clip->thumb : nullptr;
    // A failed clip keeps its own thumbnail if it has a 32-bit one; only without it does the
    // corrupt picture stand in.
    if (clip && clip->failed && !(thumb->pixels && thumb->kind == PIC_32)) thumb = &PANEL.corrupt_pic;
    const bool selected = c >= 0 && EDITED && c == EDITED->clip;
    pic_key_cell_draw(x, y, LAYOUT.cell_w, LAYOUT.cell_h, thumb, key, selected && pic_key_blink_on(), look);
    if (!clip || !PANEL.icon_pic.pixels) return;
    // The order must match the columns of icons.tga, since k picks the column to copy from.
    const bool icons[4] = {clip->has_sound != 0, clip->prev[0] != 0, clip->next[0] != 0, clip->group[0] != 0};
    // n counts only the icons drawn, so they pack from the right edge without gaps. With sound and
    // next alone, sound starts 9 pixels from the cell's right side and next 17.
    for (int32_t k = 0, n = 0; k < 4; ++k)
        if (icons[k])
            gui_blit(x + LAYOUT.cell_w - 1 - ICON * ++n, y + LAYOUT.cell_h - 1 - ICON, ICON, ICON,
                     &PANEL.icon_pic, k * ICON, 0);
}

int32_t grid_hit(int32_t i, int32_t x, int32_t y) {
    return pic_key_grid_hit(&LAYOUT, PANEL.grid.columns, i, x, y);
}

void grid_click(int32_t i, int32_t, int32_t button) {
    if (button != 0 || !EDITED) return;
    const int32_t c = clip_on_key(pic_key_grid_key(&LAYOUT, PANEL.grid.columns, i));
    // A failed clip is drawn but cannot be selected. From here on the click does what
    // select_by_user does for a key: it stops the group timer, then selects.
    if (c < 0 || bank.clips[c].failed) return;
    EDITED->group_timer = 0;
    aviplay_select(EDITED, edited_row(), c, EDITED->keep_position);
}

// Each update: the lit buttons go out, and the grid is drawn again when the bank or the clip
// changes and with each blink of the selected key.
void each_frame() {
    for (uint8_t& lit : button_lit)
        if (lit > 0) --lit;
    const bool blink = pic_key_blink_on();
    const int32_t b = edited_bank(), c = EDITED ? EDITED->clip : -1;
    // The blink is part of the test because the selected key is drawn according to it; without it
    // the key would stay in one phase until the bank or clip changed.
    if (blink != PANEL.drawn_blink || b != PANEL.drawn_bank || c != PANEL.drawn_clip) {
        PANEL.drawn_blink = blink;
        PANEL.drawn_bank = b;
        PANEL.drawn_clip = c;
        PANEL.grid.hovered = PANEL.grid.previous = -11;
        PANEL.grid.countdown = GUI_REDRAW_FRAMES;
    }
}

const Picture* no_clip_picture() {
    return current_clip() || !PANEL.info_pic.pixels ? nullptr : &PANEL.info_pic;
}

void load_pictures() {
    const PanelPicture pictures[] = {
        {AVI_GUI "buttons.tga", &PANEL.button_pic, AVIPLAY_BUTTONS * BUTTON_W, 4 * BUTTON_H},
        {AVI_GUI "icons.tga", &PANEL.icon_pic, 4 * ICON, ICON},
        {AVI_GUI "banks.tga", &PANEL.bank_pic, 10 * DIGIT_W, 4 * DIGIT_H},
        {AVI_GUI "info.tga", &PANEL.info_pic, AVIPLAY_PREVIEW_W, AVIPLAY_PREVIEW_H},
        {AVI_GUI "corrupt.tga", &PANEL.corrupt_pic, AVIPLAY_THUMB_W, AVIPLAY_THUMB_H},
    };
    for (const PanelPicture& p : pictures) {
        // This runs at each opening of the panel, so the picture of the previous opening is freed
        // before the load.
        gfx_pic_free(p.out);
        // The drawing works on 32-bit pictures, so an 8-bit file is converted before the check
        // below.
        if (file_load_picture(file_dat_name(FileOrigin{"aviplay"}, p.name), p.out) == 0 && p.out->pixels &&
            p.out->kind == PIC_8)
            gfx_pic_to32(p.out);
        // The size must match exactly because the widgets cut the pictures at fixed offsets:
        // banks.tga has to be 120 x 48 and icons.tga 32 x 8. Anything else is logged and replaced
        // by an allocated picture of the right size.
        if (p.out->pixels && p.out->kind == PIC_32 && p.out->width == p.width && p.out->height == p.height)
            continue;
        log("> aviplay < %s is missing or not %d x %d", p.name, p.width, p.height);
        gfx_pic_free(p.out);
        gfx_pic_alloc(p.out, p.width, p.height);
    }
}

} // namespace

// The button and digit widgets keep pointing at these Picture members, which the next
// aviplay_panel fills again.
void aviplay_panel_release() {
    for (Picture* p :
         {&PANEL.button_pic, &PANEL.icon_pic, &PANEL.bank_pic, &PANEL.info_pic, &PANEL.corrupt_pic})
        gfx_pic_free(p);
}

void aviplay_panel(ModuleCall* call, AviplayState* st) {
    // Set before the widgets are added, as their callbacks read the row through it. The toggles
    // and sliders below also keep pointers to fields of st, so st must outlive the panel's use.
    EDITED = st;
    AviplayPanel& P = PANEL;
    load_pictures();
    module_panel_begin(&P.panel, "AVIPLAY", &P.background);
    P.preview = PicPreview{};
    P.preview.rows = preview;
    P.preview.made = preview_made;
    P.preview.each_frame = each_frame;
    P.preview.stand_in = no_clip_picture; // a row without a clip shows the information picture
    pic_panel_preview(&P.panel, &P.preview);
    P.name = TextWidget{};
    P.name.get_text = name_text;
    P.name.help = "";
    panel_add_widget(&P.panel, 11, 6, &P.name, WK_TEXT);

    P.timeline = CustomWidget{0, timeline_draw, nullptr, nullptr, 0};
    panel_add_widget(&P.panel, 12, 0, &P.timeline, WK_CUSTOM);
    // The handles share the bar's place and its 160 pixels, so a pixel from to_pixel means the
    // same spot for both.
    P.loop_in = DragWidget{0, TIMELINE_W, loop_in_position, loop_in_set, loop_in_draw, handle_hit, -1, 0};
    P.loop_out = DragWidget{0, TIMELINE_W, loop_out_position, loop_out_set, loop_out_draw, handle_hit, -1, 0};
    P.position = DragWidget{0, TIMELINE_W, play_position, play_set, play_draw, handle_hit, -1, 0};
    for (DragWidget* d : {&P.loop_in, &P.loop_out, &P.position})
        panel_add_widget(&P.panel, 12, 0, d, WK_DRAG);

    // Each zone stops short of the next to leave the gap: button 2 runs from 30 to 43 and button 3
    // starts at 45.
    for (int32_t i = 0; i < AVIPLAY_BUTTONS; ++i)
        P.button_zones[i] = ZoneEntry{i * BUTTON_W, 0, i * BUTTON_W + BUTTON_W - 2, BUTTON_H - 1, "", -1, 0};
    P.buttons = ZonesWidget{AVIPLAY_BUTTONS, 0, 0, &P.button_pic, BUTTON_H, -1, button_state, button_click,
                            P.button_zones};
    panel_add_widget(&P.panel, 14, 3, &P.buttons, WK_ZONES);

    // Bound to the same field as Ctrl+T, but a click here stays set, while the key clears it on
    // release.
    P.rand_frame =
        ToggleWidget{&st->rand_frame, -1, "#03#rnd~166~#05#~160~~161~", "", "#03#rnd~166~#01#~162~~163~", ""};
    P.crossfade =
        ToggleWidget{&st->crossfade, -1, "#03#xfd~166~#05#~160~~161~", "", "#03#xfd~166~#01#~162~~163~", ""};
    panel_add_widget(&P.panel, 25, 8, &P.rand_frame, WK_TOGGLE);
    panel_add_widget(&P.panel, 32, 8, &P.crossfade, WK_TOGGLE);

    P.fps_label = LabelWidget{"FPS"};
    P.fade_label = LabelWidget{"X"};
    P.scratch_label = LabelWidget{"scratch"};
    // The same range to which the speed knob is clamped in the input handler.
    P.speed = module_slider("", -128, 128, &st->speed, 2, 6);
    P.fade = module_slider("", 0, 5000, &st->fade_ms, 2, 6);
    panel_add_widget(&P.panel, 33, 0, &P.fps_label, WK_LABEL);
    panel_add_widget(&P.panel, 33, 1, &P.speed, WK_SLIDER);
    panel_add_widget(&P.panel, 37, 0, &P.fade_label, WK_LABEL);
    panel_add_widget(&P.panel, 37, 1, &P.fade, WK_SLIDER);
    panel_add_widget(&P.panel, 39, 0, &P.scratch_label, WK_LABEL);
    P.scratch = PadCbWidget{};
    P.scratch.width = 48;
    P.scratch.height = 48;
    // scratch_read and scratch_write have their dead zones and edges worked out for 0 to 127;
    // another maximum needs new numbers there.
    P.scratch.x_max = P.scratch.y_max = 127;
    P.scratch.read = scratch_read;
    P.scratch.write = scratch_write;
    panel_add_widget(&P.panel, 39, 1, &P.scratch, WK_PAD_CB);

    P.pingpong = ChoiceWidget{2, 0, pingpong_get, pingpong_set, PINGPONG};
    P.loop = ChoiceWidget{2, 0, loop_get, loop_set, LOOP};
    panel_add_widget(&P.panel, 12, 8, &P.pingpong, WK_CHOICE);
    panel_add_widget(&P.panel, 21, 8, &P.loop, WK_CHOICE);

    P.tens = BoxCbWidget{10, tens_get, tens_set, -1, TENS};
    panel_add_widget(&P.panel, 1, 10, &P.tens, WK_BOX_CB);
    for (int32_t i = 0; i < 10; ++i)
        P.digit_zones[i] = ZoneEntry{i * DIGIT_W, 0, i * DIGIT_W + DIGIT_W - 2, DIGIT_H - 1, "", -1, 0};
    P.units = ZonesWidget{10, 0, 0, &P.bank_pic, DIGIT_H, -1, units_state, units_click, P.digit_zones};
    panel_add_widget(&P.panel, 9, 10, &P.units, WK_ZONES);

    // Drawing, hit test and click all look up cells by LAYOUT and PANEL.grid.columns, so the grid
    // must be set up with this same layout.
    pic_key_grid_init(&P.grid, &LAYOUT);
    P.grid.enabled = grid_enabled;
    P.grid.draw = grid_draw;
    P.grid.hit = grid_hit;
    P.grid.click = grid_click;
    panel_add_widget(&P.panel, 1, 12, &P.grid, WK_ICON_GRID);
    // Neither a bank nor the -1 of a row without a clip, so the first each_frame finds a
    // difference and has the grid drawn.
    P.drawn_bank = P.drawn_clip = -2;
    module_panel_finish(&P.panel, call);
}

} // namespace tv
