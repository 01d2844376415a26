// The status bar: frame rate text and graph, the fixed-step, monoscope, frame-saving, snapshot, state,
// logo and quit buttons, the clock and the saved-frame counter.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/mixer_flags.h"
#include "base/show_time.h"
#include "base/snap_requests.h"
#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui_live/live_layout.h"
#include "gui_live/live_pictures.h"
#include "gui_live/live_screen.h"
#include "mixer/mixer_hooks.h"

namespace tv {

// Indexed by whole frames per second: red at 0, yellow at 15, green at 26, white at 32. The 33rd
// entry lets a rate between 31 and 32 blend toward a next colour.
const uint8_t LIVE_FPS_RAMP[33][3] = {
    {255, 0, 0},     {255, 0, 0},     {255, 18, 0},    {255, 37, 0},  {255, 55, 0},  {255, 73, 0},
    {255, 91, 0},    {255, 110, 0},   {255, 127, 0},   {255, 146, 0}, {255, 164, 0}, {255, 182, 0},
    {255, 200, 0},   {255, 219, 0},   {255, 236, 0},   {255, 255, 0}, {232, 255, 0}, {209, 255, 0},
    {186, 255, 0},   {162, 255, 0},   {139, 255, 0},   {116, 255, 0}, {93, 255, 0},  {70, 255, 0},
    {47, 255, 0},    {23, 255, 0},    {0, 255, 0},     {43, 255, 42}, {85, 255, 85}, {128, 255, 128},
    {170, 255, 170}, {212, 255, 213}, {255, 255, 255},
};

namespace {

constexpr int32_t GRAPH_W = 80, GRAPH_H = 31;

// Red goes to bits 16 to 23 and blue to the lowest byte, with full alpha on top.
uint32_t pack(const uint8_t* rgb) {
    return 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
}

// The rate's whole part (below 0 counts as 1) and the fraction f / 127 toward the next entry.
void rate_parts(float rate, int32_t* whole, int32_t* f) {
    // Clamped before the cast, because converting a float outside the integer's range is
    // undefined. A rate of 24.5 gives whole part 24 and fraction 0.5 * 128 = 64; a rate far above
    // 99 ends with the fraction at 127.
    int32_t u = static_cast<int32_t>(std::clamp(rate, -1.0f, 99.0f));
    if (rate < 0) u = 1;
    *whole = u;
    *f = std::clamp(static_cast<int32_t>((rate - static_cast<float>(u)) * 128.0f), 0, 127);
}

// Dividing by 127 makes both ends exact: f = 0 gives from, f = 127 gives to. From 64 to 255 at f =
// 64 gives 64 + 96 = 160.
uint8_t blend(int32_t from, int32_t to, int32_t f) {
    return static_cast<uint8_t>(from + (to - from) * f / 127);
}

// The pictures the widgets show: the graph, and copies the buttons animate.
Picture GRAPH{}, SNAP_PIC{}, STATE_PIC{}, QUIT_PIC{};
// 14 means at rest. A click sets the step to 0 and the button's tick counts it up again.
int32_t SNAP_STEP = 14, STATE_STEP = 14;
// The state seen by the previous quit_tick, the show time at which the question appeared, and the
// steps left until the button is back at full brightness.
int32_t QUIT_LAST = 0, QUIT_START = 0, QUIT_FADE = 0;
int32_t LAST_SHOWN_FPS = -1;

// Frees the old pixels first, so building again does not leak them. Without a source picture, or
// when the allocation fails, nothing is copied. dst must not be the source itself.
void copy_picture(Picture* dst, const Picture& src) {
    gfx_pic_free(dst);
    if (!src.pixels || !gfx_pic_alloc(dst, src.width, src.height)) return;
    std::memcpy(dst->pixels, src.pixels, static_cast<size_t>(src.width) * src.height * 4);
}

const char* fps_text(void*, char* scratch) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.1f", static_cast<double>(std::clamp(FPS_NOW, 0.0f, 999.0f)));
    const int32_t len = static_cast<int32_t>(std::strlen(digits));
    char zeros[8] = {};
    for (int32_t i = 0; i < 5 - len && i < 7; ++i) zeros[i] = '0';
    std::snprintf(scratch, TEXT_WIDGET_BYTES, "#05#%s#0d#%s#00#~169~~170~#02#FPS", zeros, digits);
    return scratch;
}

// Clamped to 23:59:59, and a null clock counts as midnight. 45296 seconds give 12:34:56.
const char* clock_text(void*, char* scratch) {
    const int32_t s = std::clamp(LIVE_CLOCK ? LIVE_CLOCK() : 0, 0, 86399);
    std::snprintf(scratch, TEXT_WIDGET_BYTES, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return scratch;
}

// The blanks are as wide as the four digits. The number stays up while SAVING_FRAMES is 1 or 2 and
// stops at 9999.
const char* counter_text(void*, char* scratch) {
    if (!SAVING_FRAMES) return "    ";
    std::snprintf(scratch, TEXT_WIDGET_BYTES, "%04d", std::clamp(SAVED_FRAME_COUNT, 0, 9999));
    return scratch;
}

// The rectangle's corners are inclusive, hence the - 1: a 16 x 16 button covers 0 to 15.
bool clicked(int32_t w, int32_t h) {
    return GUI_MOUSE.mode == GUI_IN_POINTER && GUI_MOUSE.left_pressed &&
           gui_mouse_in_rect(0, 0, w - 1, h - 1);
}

// Marks the five cells of the frame-rate number dirty and arms itself for the next frame. The
// number is thus repainted in its new colour even when its digits stay the same.
void background_draw(int32_t, int32_t, CustomWidget* c) {
    gui_cells_mark_dirty(GUI_ORIGIN.x, GUI_ORIGIN.y, 5, 1);
    c->draw_countdown = 1;
}
CustomWidget BACKGROUND{0, background_draw, nullptr, nullptr, 0};

TextWidget FPS_TEXT{{}, fps_text, nullptr, nullptr, nullptr, 0};
TextWidget CLOCK_TEXT{{}, clock_text, nullptr, nullptr, nullptr, 0};
TextWidget COUNTER_TEXT{{}, counter_text, nullptr, nullptr, nullptr, 0};

// Scrolls the graph by one column per tick; the countdown of 1 has the changed picture drawn each
// time.
void graph_tick(AnimWidget* a) {
    live_fps_graph_step(&GRAPH, FPS_NOW);
    uint8_t rgb[3];
    live_fps_colour(FPS_NOW, rgb);
    // Colour 13 is set without the alpha byte that pack adds.
    gui_cells_set_fg(13, pack(rgb) & 0xFFFFFF);
    a->countdown = 1;
}
AnimWidget GRAPH_ANIM{&GRAPH, "frame rate", nullptr, graph_tick, 0};

// Switching the fixed step on also sets the shown rate to 25 at once. The button's picture is left
// to fixed_tick.
void fixed_input(AnimWidget* a) {
    if (!clicked(16, 16)) return;
    FIXED_STEP ^= 1;
    if (FIXED_STEP) FPS_NOW = 25.0f;
    a->countdown = GUI_REDRAW_FRAMES;
}
// Derives the picture from the flag, so a change made elsewhere shows too. A redraw is asked for
// only when the picture differs.
void fixed_tick(AnimWidget* a) {
    const Picture* want = &LIVE_PICS.fixed_step[FIXED_STEP ? 1 : 0];
    if (a->picture != want) {
        a->picture = want;
        a->countdown = GUI_REDRAW_FRAMES;
    }
}
AnimWidget FIXED_ANIM{&LIVE_PICS.fixed_step[0], "fixed step", fixed_input, fixed_tick, 0};

// This button has no tick, so the picture is switched here along with the flag.
void monoscope_input(AnimWidget* a) {
    if (!clicked(32, 24)) return;
    MONOSCOPE_ON ^= 1;
    a->picture = &LIVE_PICS.monoscope[MONOSCOPE_ON ? 1 : 0];
    a->countdown = GUI_REDRAW_FRAMES;
}
AnimWidget MONOSCOPE_ANIM{&LIVE_PICS.monoscope[0], "test picture", monoscope_input, nullptr, 0};

// The first press starts saving with the counter at 0; a press in any other state sets 2. The lit
// picture goes with 1 only, so it goes out at once, while the counter stays visible until the
// value is 0 again.
void saving_input(AnimWidget* a) {
    if (!clicked(16, 16)) return;
    if (SAVING_FRAMES == 0) {
        SAVING_FRAMES = 1;
        SAVED_FRAME_COUNT = 0;
    } else {
        SAVING_FRAMES = 2;
    }
    a->countdown = GUI_REDRAW_FRAMES;
}
void saving_tick(AnimWidget* a) {
    const Picture* want = &LIVE_PICS.saving[SAVING_FRAMES == 1 ? 1 : 0];
    if (a->picture != want) {
        a->picture = want;
        a->countdown = GUI_REDRAW_FRAMES;
    }
}
AnimWidget SAVING_ANIM{&LIVE_PICS.saving[0], "save frames", saving_input, saving_tick, 0};

// One step of a snapshot button's animation: the picture rebuilt from its base, the top rows one row
// lower per step.
void snap_frame(Picture* pic, const Picture& base, int32_t step) {
    // The byte counts below hold only for a 17 x 16 picture: 68 bytes a row, 1088 in all. Any
    // other size is left untouched.
    if (!pic->pixels || !base.pixels || pic->width != 17 || pic->height != 16 || base.width != 17 ||
        base.height != 16)
        return;
    std::memset(pic->pixels, 0, 1088);
    // The bottom three rows (204 bytes) stay in place while the rows above slide down.
    std::memcpy(pic->pixels + 1088 - 204, base.pixels + 1088 - 204, 204);
    // The moving part ends at row 13 at the latest: step 0 copies 11 rows to rows 0 to 10, step 5
    // copies 9 to rows 5 to 13, step 13 a single one. Each copied row is 60 bytes, 15 of its 17
    // pixels.
    const int32_t rows = std::min(11, 14 - step);
    for (int32_t r = 0; r < rows && r + step < 16; ++r)
        std::memcpy(pic->pixels + static_cast<size_t>(r + step) * 68,
                    base.pixels + static_cast<size_t>(r) * 68, 60);
}

// Raises both request flags and starts the animation from the top; a click during a running
// animation restarts it.
void snap_input(AnimWidget* a) {
    if (!clicked(17, 16)) return;
    SNAP_REQUEST = 1;
    GUI_SNAP_REQUEST = 1;
    SNAP_STEP = 0;
    a->countdown = GUI_REDRAW_FRAMES;
}
void state_input(AnimWidget* a) {
    if (!clicked(17, 16)) return;
    STATE_SNAP_REQUEST = 1;
    GUI_STATE_SNAP_REQUEST = 1;
    STATE_STEP = 0;
    a->countdown = GUI_REDRAW_FRAMES;
}
// Shared by both snapshot buttons, each with its own picture and step. At rest it returns without
// asking for a redraw.
void animate(AnimWidget* a, Picture* pic, const Picture& base, int32_t* step) {
    if (*step >= 14) return;
    snap_frame(pic, base, *step);
    *step += 1;
    // The last step ends with the untouched base, which brings back the two columns the sliding
    // rows leave out. The widget points at the Picture record, so new pixel memory does not
    // disturb it.
    if (*step >= 14) copy_picture(pic, base);
    a->countdown = 1;
}
void snap_tick(AnimWidget* a) {
    animate(a, &SNAP_PIC, LIVE_PICS.snapshot, &SNAP_STEP);
}
void state_tick(AnimWidget* a) {
    animate(a, &STATE_PIC, LIVE_PICS.state, &STATE_STEP);
}
AnimWidget SNAP_ANIM{&SNAP_PIC, "screen snapshot", snap_input, snap_tick, 0};
AnimWidget STATE_ANIM{&STATE_PIC, "state snapshot", state_input, state_tick, 0};
AnimWidget DECO_ANIM[2] = {{&LIVE_PICS.deco[0], nullptr, nullptr, nullptr, 0},
                           {&LIVE_PICS.deco[1], nullptr, nullptr, nullptr, 0}};

// The logo is restarted only when it is switched on and the mixer has installed the hook.
void logo_input(AnimWidget* a) {
    if (!clicked(17, 17)) return;
    LOGO_SHOW ^= 1;
    if (LOGO_SHOW && MIXER_HOOKS.logo_restart) MIXER_HOOKS.logo_restart();
    a->picture = &LIVE_PICS.logo[LOGO_SHOW ? 1 : 0];
    a->countdown = GUI_REDRAW_FRAMES;
}
AnimWidget LOGO_ANIM{&LIVE_PICS.logo[0], "logo", logo_input, nullptr, 0};

// State 0 is idle, 1 asks, 2 confirms. The state is read once, so the press that opens the
// question cannot answer it as well.
void quit_input(AnimWidget* a) {
    if (GUI_MOUSE.mode != GUI_IN_POINTER || !GUI_MOUSE.left_pressed) return;
    const int32_t state = QUIT_STATE.load();
    if (state == 0) {
        // With fastquit in the configuration the question is skipped.
        if (gui_mouse_in_rect(0, 0, 23, 16)) QUIT_STATE = config_has("fastquit") ? 2 : 1;
    } else if (state == 1) {
        // The answers lie in the fourth cell row of the widget: the first cell confirms, the third
        // cancels, and a press between them changes nothing.
        if (gui_mouse_in_rect(0, 24, 7, 31))
            QUIT_STATE = 2;
        else if (gui_mouse_in_rect(16, 24, 23, 31))
            QUIT_STATE = 0;
    }
    a->countdown = GUI_REDRAW_FRAMES;
}

// The picture at a brightness of level / 256.
void quit_look(int32_t level) {
    // Scales from the base picture and not from QUIT_PIC itself, so repeated calls do not darken
    // it further. The fourth byte of each pixel, alpha, is copied as it is; level 256 gives back
    // the base.
    const Picture& base = LIVE_PICS.quit;
    if (!QUIT_PIC.pixels || !base.pixels || QUIT_PIC.width != base.width || QUIT_PIC.height != base.height)
        return;
    const size_t n = static_cast<size_t>(base.width) * base.height * 4;
    for (size_t i = 0; i < n; ++i)
        QUIT_PIC.pixels[i] =
            (i & 3) == 3 ? base.pixels[i] : static_cast<uint8_t>(base.pixels[i] * level / 256);
}

void quit_tick(AnimWidget* a) {
    static const char* const PROMPT[6] = {"Y  ", "Y/ ", " Y/", "/N ", "N  ", " / "};
    const int32_t state = QUIT_STATE.load();
    const int32_t now = SHOW_TIME_MS.load();
    // Column 125, 145 in the wide layout.
    const int32_t cx = LIVE_STATUS.x + 45, cy = LIVE_STATUS_Y + 3;
    if (state == 1) {
        // The cycle starts when the question appears, so the first prompt and the darkest level
        // come first.
        if (QUIT_LAST != 1) QUIT_START = now;
        // The second modulo keeps t within 0 to 2799 even if the show time jumps back: a
        // difference of -100 gives 2700.
        const int32_t t = ((now - QUIT_START) % 2800 + 2800) % 2800;
        gui_cells_put(cx, cy, PROMPT[(t / 200) % 6]);
        // A pulse of brightness over the cycle.
        const int32_t phase = t % 700;
        // Level 128 at phase 0, 192 at 175, 256 at 350 and down again, so four pulses fill the
        // 2800 ms.
        quit_look(128 + (phase < 350 ? phase : 700 - phase) * 128 / 350);
        QUIT_FADE = 7;
        a->countdown = 1;
    } else if (QUIT_LAST == 1 && state == 0) {
        // Clears the prompt only on the way from the question back to idle.
        gui_cells_put(cx, cy, "   ");
    }
    // After the question the brightness climbs back in seven ticks, from 147 on the first to 256
    // on the last, whatever level the pulse had reached.
    if (state != 1 && QUIT_FADE > 0) {
        --QUIT_FADE;
        quit_look(256 - QUIT_FADE * 128 / 7);
        a->countdown = 1;
    }
    // Stored last, since the tests above compare the new state with the previous tick's.
    QUIT_LAST = state;
}
AnimWidget QUIT_ANIM{&QUIT_PIC, "quit", quit_input, quit_tick, 0};

// Positions are cells within the panel. The background comes before the frame-rate text it shares
// its place with, and the last entry ends the list.
const WidgetLayoutEntry STATUS_LIST[] = {
    {WK_CUSTOM, 0, 4, &BACKGROUND}, {WK_TEXT, 0, 4, &FPS_TEXT},        {WK_ANIM, 0, 0, &GRAPH_ANIM},
    {WK_ANIM, 11, 0, &FIXED_ANIM},  {WK_ANIM, 14, 0, &MONOSCOPE_ANIM}, {WK_TEXT, 12, 4, &CLOCK_TEXT},
    {WK_ANIM, 21, 0, &SAVING_ANIM}, {WK_TEXT, 20, 2, &COUNTER_TEXT},   {WK_ANIM, 25, 0, &SNAP_ANIM},
    {WK_ANIM, 29, 0, &STATE_ANIM},  {WK_ANIM, 34, 0, &DECO_ANIM[0]},   {WK_ANIM, 37, 0, &DECO_ANIM[1]},
    {WK_ANIM, 41, 0, &LOGO_ANIM},   {WK_ANIM, 44, 0, &QUIT_ANIM},      {LAYOUT_END_KIND, 0, 0, nullptr},
};

} // namespace

void live_fps_colour(float rate, uint8_t* rgb) {
    if (rate >= 32.0f) {
        rgb[0] = rgb[1] = rgb[2] = 255;
        return;
    }
    int32_t u = 0, f = 0;
    rate_parts(rate, &u, &f);
    // Keeps u + 1 inside the table. A rate of 15.5 mixes entries 15 and 16 half and half, giving
    // (244, 255, 0).
    u = std::clamp(u, 0, 31);
    for (int32_t c = 0; c < 3; ++c) rgb[c] = blend(LIVE_FPS_RAMP[u][c], LIVE_FPS_RAMP[u + 1][c], f);
}

// Expects the 80 x 31 picture and leaves any other alone.
void live_fps_graph_step(Picture* graph, float rate) {
    if (!graph->pixels || graph->width != GRAPH_W || graph->height != GRAPH_H) return;
    uint32_t* px = graph->pixels32();
    // Each row moves left by one pixel within itself. The ranges overlap, which memmove allows and
    // memcpy does not.
    for (int32_t y = 0; y < GRAPH_H; ++y)
        std::memmove(px + static_cast<size_t>(y) * GRAPH_W, px + static_cast<size_t>(y) * GRAPH_W + 1,
                     (GRAPH_W - 1) * 4);
    const uint8_t grey[3] = {64, 64, 64};
    uint8_t lit[3], above[3];
    int32_t u = 0, f = 0;
    rate_parts(rate, &u, &f);
    if (rate >= 32.0f) {
        lit[0] = lit[1] = lit[2] = 255;
        // Higher than any row index, so the whole column is lit.
        u = GRAPH_H;
    } else {
        live_fps_colour(rate, lit);
    }
    for (int32_t c = 0; c < 3; ++c) above[c] = blend(grey[c], lit[c], f);
    // Rows 0..u from the bottom are lit, the row above them takes the fraction; the column holds no
    // more than the picture's rows.
    for (int32_t r = 0; r < GRAPH_H; ++r) {
        // At 24.5 rows 0 to 24 are lit, row 25 is halfway between grey and the colour, and rows 26
        // to 30 stay grey.
        const uint8_t* c = r <= u ? lit : r == u + 1 ? above : grey;
        px[static_cast<size_t>(GRAPH_H - 1 - r) * GRAPH_W + GRAPH_W - 1] = pack(c);
    }
}

// Needs the loaded pictures. The graph and three of the buttons get copies because their pixels
// are changed while shown, and the originals serve as the base for each rebuild.
void live_status_build() {
    copy_picture(&GRAPH, LIVE_PICS.fps_graph);
    copy_picture(&SNAP_PIC, LIVE_PICS.snapshot);
    copy_picture(&STATE_PIC, LIVE_PICS.state);
    copy_picture(&QUIT_PIC, LIVE_PICS.quit);
    SNAP_STEP = STATE_STEP = 14;
    QUIT_LAST = QUIT_STATE.load();
    QUIT_FADE = 0;
    LAST_SHOWN_FPS = -1;
    // The flags may already be set when the screen is built, so the first pictures are chosen from
    // them.
    FIXED_ANIM.picture = &LIVE_PICS.fixed_step[FIXED_STEP ? 1 : 0];
    MONOSCOPE_ANIM.picture = &LIVE_PICS.monoscope[MONOSCOPE_ON ? 1 : 0];
    LOGO_ANIM.picture = &LIVE_PICS.logo[LOGO_SHOW ? 1 : 0];
    live_panel_build(&LIVE_STATUS, "LIVE STATUS", LIVE_RIGHT_X, LIVE_STATUS_Y, 48, 5, STATUS_LIST);
}

// Frees the copies only; the pictures in LIVE_PICS have their own release.
void live_status_release() {
    gfx_pic_free(&GRAPH);
    gfx_pic_free(&SNAP_PIC);
    gfx_pic_free(&STATE_PIC);
    gfx_pic_free(&QUIT_PIC);
}

} // namespace tv
