/*
 * Puts the finished frame on the displays, either through a display device or by a blit into the
 * GUI window. Once per call display_present_all presents both displays by mode and rebuilds the
 * outputs when one fails, at a limited rate. The draw functions fill a buffer given with its pitch
 * in bytes: the output one scales or crops OUTPUT_FRAME, while the GUI one prefers the live
 * control screen and otherwise copies the frame unscaled.
 */
#include "platform/present.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "base/config.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/startup_state.h"
#include "gfx/scale.h"
#include "os/window.h"
#include "platform/display_list.h"
#include "platform/display_settings.h"
#include "platform/input_devices.h"
#include "platform/windows.h"

namespace tv {

Picture SHUTDOWN_PICTURES[3] = {};
int32_t LAST_PRESENT_FAIL = -1;
std::atomic<const uint32_t*> GUI_LIVE_SURFACE{nullptr};

namespace {

// Presents one display by its mode; true when an output-mode present failed.
bool present_display(int32_t mode, int32_t index) {
    if (mode == DISPLAY_OFF) return false;
    // The windowed GUI needs no display device, so it is served before the lookup.
    if (mode == DISPLAY_GUI && GUI_DIB_READY) {
        window_gui_blit();
        return false;
    }
    DisplayDevice* device = display_list_get(&DISPLAY_LIST, index);
    // A missing device counts as a failure too, so the caller tries to recreate the outputs.
    // Failures in GUI mode are not reported.
    if (mode == DISPLAY_OUTPUT) return !device || display_device_present(device) != 0;
    if (mode == DISPLAY_GUI && !INPUT_RELEASED && device) display_device_present(device);
    return false;
}

// The shutdown pictures are never loaded (kind 0), so nothing is drawn; a loaded one would be
// blended over the frame here.
void draw_shutdown_pictures() {}

} // namespace

void present_copy_rows(uint32_t* dst, int32_t dst_pitch_bytes, const uint32_t* src, int32_t src_pitch_px,
                       int32_t cols, int32_t rows) {
    if (cols <= 0 || rows <= 0) return;
    uint8_t* out = reinterpret_cast<uint8_t*>(dst);
    bool streamed = false;
    for (int32_t y = 0; y < rows; ++y, out += dst_pitch_bytes) {
        const uint32_t* in = src + static_cast<size_t>(y) * src_pitch_px;
        uint32_t* row = reinterpret_cast<uint32_t*>(out);
        int32_t x = 0;
        // Streaming stores need a 16-byte aligned target. This is tested per row because the pitch
        // may change the alignment from one row to the next; the source may lie anywhere, as it is
        // read with unaligned loads.
        if ((reinterpret_cast<uintptr_t>(row) & 15) == 0) {
            // 64 bytes a step, past the cache
            for (; x + 16 <= cols; x += 16) {
                const __m128i* s = reinterpret_cast<const __m128i*>(in + x);
                __m128i* d = reinterpret_cast<__m128i*>(row + x);
                __m128i a = _mm_loadu_si128(s), b = _mm_loadu_si128(s + 1);
                __m128i c = _mm_loadu_si128(s + 2), e = _mm_loadu_si128(s + 3);
                _mm_stream_si128(d, a);
                _mm_stream_si128(d + 1, b);
                _mm_stream_si128(d + 2, c);
                _mm_stream_si128(d + 3, e);
            }
            streamed = true;
        }
        // Copies what the 16-pixel steps left over, or the whole row when it was not aligned: of
        // 1930 columns, 1920 are streamed and 10 copied here.
        if (x < cols) std::memcpy(row + x, in + x, static_cast<size_t>(cols - x) * 4);
    }
    // Streaming stores are weakly ordered; the fence completes them before any later store, such
    // as one that hands the buffer on.
    if (streamed) _mm_sfence();
}

void display_present_all() {
    int32_t failed = 0;
    failed += present_display(SECONDARY_MODE, 1) ? 1 : 0;
    failed += present_display(PRIMARY_MODE, 0) ? 1 : 0;
    int32_t now = SHOW_TIME_MS.load();
    // Limits rebuilding while presents keep failing: after a reaction at 1000 ms, a failure at
    // 1250 is passed over and one at 1251 acts again.
    if (failed > 0 && now - LAST_PRESENT_FAIL > 250) {
        log("fail");
        display_recreate_output();
        LAST_PRESENT_FAIL = now;
    }
}

void display_draw_output(uint32_t* pixels, int32_t pitch, int32_t width, int32_t height) {
    const int32_t fw = FRAME_WIDTH, fh = FRAME_HEIGHT, ow = width, oh = height;
    const uint32_t* frame = OUTPUT_FRAME;
    if (!pixels || !frame || ow <= 0 || oh <= 0) return;
    if (QUIT_STATE.load() == 2 && !config_has("no_shutdown_logo")) draw_shutdown_pictures();
    // The scanline window, kept inside the frame.
    int32_t s = std::clamp(OUTPUT_SCANLINE_START, 0, fh - 1);
    int32_t e = std::clamp(OUTPUT_SCANLINE_END, 0, fh - 1);
    // The end line is inclusive: 100 to 499 gives 400 rows. A start beyond the end gives zero or
    // less, which the branches below must allow for.
    int32_t rows = e + 1 - s;
    int32_t dst_pitch = pitch / 4;
    // Same size and full window: a plain copy is enough, whatever the aspect settings say.
    if (ow == fw && oh == fh && s == 0 && e == fh - 1) {
        present_copy_rows(pixels, pitch, frame, fw, fw, fh);
        return;
    }
    const uint32_t* first_row = frame + static_cast<size_t>(s) * fw;
    if (OUTPUT_NOSTRETCH) {
        // The height the whole frame would have at full output width. A 1280x720 frame on
        // 1280x1024 gives 720, so top is 152 and the picture fills the 720 rows between; the bars
        // are not written here. If h reaches the output height, top is 0 and the picture is
        // squeezed to fit.
        int32_t h = static_cast<int32_t>(int64_t{fh} * ow / fw);
        int32_t top = h < oh ? (oh - h) / 2 : 0;
        if (rows > 0)
            gfx_scale(pixels + static_cast<size_t>(top) * dst_pitch, ow, oh - 2 * top, first_row, fw, rows,
                      fw, dst_pitch);
        return;
    }
    if (s != 0 || e != fh - 1) {
        if (rows >= 0) gfx_scale(pixels, ow, oh, first_row, fw, rows, fw, dst_pitch);
        return;
    }
    if (!OUTPUT_KEEP_ASPECT) {
        gfx_scale(pixels, ow, oh, frame, fw, fh, fw, dst_pitch);
        return;
    }
    // Cut the sides; a border that would leave fewer than two columns is not used.
    int32_t border = OUTPUT_BORDER < 0 ? 0 : OUTPUT_BORDER;
    if (fw - 2 * border < 2) border = 0;
    // With a 1280-pixel frame and a border of 160, columns 160 to 1119 are stretched over the
    // output. The source pitch stays the full frame width.
    gfx_scale(pixels, ow, oh, frame + border, fw - 2 * border, fh, fw, dst_pitch);
}

void display_draw_gui(uint32_t* pixels, int32_t pitch, int32_t width, int32_t height) {
    // Loaded once, so the pointer tested is the one copied from even if another thread changes it
    // meanwhile.
    if (const uint32_t* live = GUI_LIVE_SURFACE.load()) {
        // The live control screen, cut at the back buffer's edges.
        if (!pixels) return;
        const int32_t surface_width = gui_surface_width();
        // The pitch limits the columns as well, so a row never runs into the next one.
        const int32_t cols = std::min(surface_width, std::min(width, pitch / 4));
        present_copy_rows(pixels, pitch, live, surface_width, cols, std::min(GUI_SURFACE_HEIGHT, height));
        return;
    }
    display_draw_gui_alt(pixels, OUTPUT_FRAME, pitch, width, height);
}

void display_draw_gui_alt(uint32_t* pixels, const uint32_t* src, int32_t pitch, int32_t width,
                          int32_t height) {
    if (!pixels || !src) return;
    int32_t cols = std::min(FRAME_WIDTH, std::min(width, pitch / 4));
    int32_t rows = std::min(FRAME_HEIGHT, height);
    present_copy_rows(pixels, pitch, src, FRAME_WIDTH, cols, rows);
}

void window_gui_blit() {
    if (!GUI_DIB_READY || !GUI_DIB.bits) return;
    if (const uint32_t* live = GUI_LIVE_SURFACE.load()) {
        const int32_t surface_width = gui_surface_width();
        // The live surface goes straight to the window; the DIB is filled only when there is none.
        os_window_blit(GUI_DIB.window_dc, live, surface_width, GUI_SURFACE_HEIGHT, surface_width * 4);
        return;
    }
    display_draw_gui(GUI_DIB.bits, GUI_DIB.width * 4, GUI_DIB.width, GUI_DIB.height);
    os_window_blit(GUI_DIB.window_dc, GUI_DIB.bits, GUI_DIB.width, GUI_DIB.height, GUI_DIB.width * 4);
}

} // namespace tv
