/*
 * Draws a picture distorted column by column: each frame column reads one picture column,
 * stretched or squeezed vertically by two sine waves and shifted sideways by time and sound. The
 * render takes the show time, the spectrum and its sum, has mtadist_columns turn them into a
 * source column, first row and step per frame column, and then only copies pixels. Settings come
 * from the row's state, while the picture list is shared by the rows and must be collected before
 * anything but a cleared frame appears.
 */
#include "modules/picture/mtadist/mtadist.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/fft_track.h"
#include "base/fields.h"
#include "base/line_fault.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "modules/module_picture_lists.h"
#include "modules/module_spectrum.h"

namespace tv {

std::vector<Picture*> MTADIST_PICTURES;

namespace {

WaveDistState TEMPLATE{};

constexpr double TWO_PI = 6.283185307179586;
constexpr int32_t SUM_VALUES = 1024; // four spectrum frames

struct Field {
    const char* key;
    int32_t WaveDistState::*field;
    int32_t low, high;
};
// Parsing and saving both walk this table, so an entry added here is read, bounded and written
// back without further code. The lower bound of 1 on time1, time2 and hor_shift_speed keeps them
// usable as divisors.
constexpr Field FIELDS[] = {{"div1_add", &WaveDistState::div1_add, 0, 64},
                            {"div1_mul", &WaveDistState::div1_mul, 0, 4096},
                            {"div2_add", &WaveDistState::div2_add, 0, 64},
                            {"div2_mul", &WaveDistState::div2_mul, 0, 4096},
                            {"time1", &WaveDistState::time1, 1, 60000},
                            {"time1_mul", &WaveDistState::time1_mul, 0, 64},
                            {"time1_amp", &WaveDistState::time1_amp, 0, 2048},
                            {"time2", &WaveDistState::time2, 1, 60000},
                            {"time2_amp", &WaveDistState::time2_amp, 0, 2048},
                            {"time2_fft_mul", &WaveDistState::time2_fft_mul, 1, 30000},
                            {"hor_shift_speed", &WaveDistState::hor_shift_speed, 1, 128},
                            {"hor_fft_mul", &WaveDistState::hor_fft_mul, 0, 60000}};

// The values are positional, so they depend on the order in which the state declares its members.
void attach() {
    TEMPLATE = WaveDistState{10, 256, 0, 256, 4000, 3, 360, 6000, 360, 5, 25, 5, 1};
}

void parse(ModuleCall* call, WaveDistState* st) {
    const ModuleLine l = module_line_split(call);
    // A line may carry a third field, which is ignored and so not told.
    line_fault_took(&call->fault, 3);
    if (l.name == "pic") {
        st->pic = module_pic_from_line(call, MTADIST_PICTURES, l.value, st->pic);
        return;
    }
    for (const Field& f : FIELDS)
        if (l.name == f.key) {
            st->*f.field = module_line_clamped(call, l.value, f.low, f.high);
            return;
        }
    module_line_unknown(call);
}

void save(ModuleCall* call, const WaveDistState* st) {
    const int32_t count = static_cast<int32_t>(MTADIST_PICTURES.size());
    // Written by name rather than index, since an index depends on what was collected.
    module_writef(call, "pic,%s", module_pic_name(MTADIST_PICTURES, util_clamp(st->pic, 0, count - 1)));
    for (const Field& f : FIELDS) module_writef(call, "%s,%d", f.key, st->*f.field);
}

// Pictures smaller than the frame are refused, so ph - height, the middle of the row waves in
// mtadist_columns, is never negative.
bool collectable(const Picture* p) {
    return p->kind == PIC_32 && p->width >= FRAME_WIDTH && p->height >= FRAME_HEIGHT;
}

void render(const ModuleCall* call, const WaveDistState* st) {
    if (!call->frame || !*call->frame) return;
    uint32_t* frame = *call->frame;
    const int32_t count = static_cast<int32_t>(MTADIST_PICTURES.size());
    if (count == 0) {
        gfx_clear(frame);
        return;
    }
    // The default index 1 names no picture of a one-picture list: it stops at the last one.
    const Picture* p = MTADIST_PICTURES[static_cast<size_t>(util_clamp(st->pic, 0, count - 1))];
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    // One buffer per thread, so renders on different threads don't share columns and the memory is
    // reused from frame to frame.
    thread_local std::vector<WaveColumn> columns;
    columns.resize(static_cast<size_t>(W));
    // The time is read once, so the whole frame is computed for the same moment.
    mtadist_columns(st, SHOW_TIME_MS.load(std::memory_order_relaxed), sound_fft_frame(),
                    module_fft_sum_ahead(SUM_VALUES), W, H, p->width, p->height, columns.data());
    const uint32_t* src = p->pixels32();
    for (int32_t y = 0; y < H; ++y) {
        uint32_t* out = frame + int64_t{y} * W;
        for (int32_t x = 0; x < W; ++x) {
            const WaveColumn& c = columns[static_cast<size_t>(x)];
            // The step is 16.16 fixed point. With 600 rows on a 480 high frame it is 81920, or
            // 1.25, and y = 479 lands on row 598 of the band, still inside it.
            const int64_t row = c.first_row + ((int64_t{y} * c.step) >> 16);
            out[x] = src[row * p->width + c.source_x];
        }
    }
}

} // namespace

void mtadist_columns(const WaveDistState* st, int32_t t, const float* f, double s, int32_t width,
                     int32_t height, int32_t pw, int32_t ph, WaveColumn* out) {
    static const float SILENT[FFT_BINS] = {};
    // Without a spectrum the bands count as silence and only time moves the picture.
    if (!f) f = SILENT;
    // The divisors set how many neighbouring columns share a band. With div1_add 10, div1_mul 256
    // and a sum of 2, d1 is 12, so columns 0 to 11 read band 0; a louder sum widens the groups.
    const int32_t d1 = std::max(1, util_float_to_int(st->div1_add + s * st->div1_mul / 256));
    const int32_t d2 = std::max(1, util_float_to_int(st->div2_add + s * st->div2_mul / 256));
    const int32_t time1 = std::max(1, st->time1), time2 = std::max(1, st->time2);
    // The sideways drift: with hor_shift_speed 25 the picture moves one column every 25 ms and
    // starts over after pw columns.
    const int64_t a = util_mod0(util_div0(t, std::max(1, st->hor_shift_speed)), pw);
    for (int32_t x = 0; x < width; ++x) {
        // A band index past the spectrum frame's 256 values reads its last value.
        const float f1 = f[std::min(x / d1, FFT_BINS - 1)], f2 = f[std::min(x / d2, FFT_BINS - 1)];
        // Subtracting a multiple of x delays the wave from column to column, so it travels across
        // the frame. A negative remainder does no harm, as the sine has the same period.
        const int64_t p1 = (int64_t{t} - int64_t{x} * st->time1_mul) % time1;
        const int64_t p2 =
            (int64_t{t} - util_float_to_int(static_cast<double>(st->time2_fft_mul) * f1)) % time2;
        int32_t rows = util_float_to_int((ph - height) + st->time1_amp * std::sin(TWO_PI * p1 / time1) +
                                         st->time2_amp * std::sin(TWO_PI * p2 / time2));
        // The lower bound drops below 32 for a very low picture, because std::clamp needs its low
        // limit not to exceed the high one.
        rows = std::clamp(rows, std::min(32, ph - 1), ph - 1);
        int64_t j = std::llabs(a + x + util_float_to_int(static_cast<double>(st->hor_fft_mul) * f2));
        // Past the right edge the picture is mirrored: at pw 800, column 800 reads 799 and 801
        // reads 798. From 1600 on the result is negative, and the remainder and addition below
        // bring it back into 0 to 799.
        if (j >= pw) j = 2 * int64_t{pw} - j - 1;
        j %= pw;
        if (j < 0) j += pw;
        // The rows are centred in the picture: ph 1080 with 600 rows starts at row 240.
        out[x] = WaveColumn{static_cast<int32_t>(j), (ph - rows) / 2,
                            static_cast<int32_t>((int64_t{rows} << 16) / std::max(1, height))};
    }
}

void mtadist_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<WaveDistState*>(call->layer_state);
    switch (command) {
    case MODCMD_RESET: attach(); break;
    case MODCMD_INPUT:
        if (row) module_pic_keys(call, &row->pic, static_cast<int32_t>(MTADIST_PICTURES.size()));
        break;
    case MODCMD_RENDER:
        if (row) render(call, row);
        break;
    case MODCMD_SAVE:
        if (row) save(call, row);
        break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_BUILD_PANEL: mtadist_panel(call, &TEMPLATE); break;
    case MODCMD_COLLECT_PICTURES:
        // Emptied first, so no pointer from an earlier collection stays in the list.
        MTADIST_PICTURES.clear();
        module_collect_pictures(&MTADIST_PICTURES, MTADIST_MAX_PICTURES, "mtadist", collectable);
        break;
    case MODCMD_RELEASE:
        MTADIST_PICTURES.clear();
        break;
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
