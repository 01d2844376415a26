// mtadist: a picture drawn column by column, each frame column a vertically stretched window of one
// picture column. The window heights follow two sine waves, one of them shifted by the sound spectrum,
// and the picture columns drift sideways with time and with the spectrum. Its pictures are the other
// modules' 32-bit registered pictures of at least the frame size.
#pragma once

#include <cstdint>
#include <vector>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t MTADIST_MAX_PICTURES = 128;

struct WaveDistState {
    int32_t div1_add, div1_mul; // first spectrum band width: base and spectrum factor
    int32_t div2_add, div2_mul; // second band width
    int32_t time1;              // period in ms of the first height wave
    int32_t time1_mul;          // its phase step per column in ms
    int32_t time1_amp;          // its swing in rows
    int32_t time2;              // period of the second height wave
    int32_t time2_amp;
    int32_t time2_fft_mul;   // spectrum factor of its phase
    int32_t hor_shift_speed; // ms per column of the sideways drift
    int32_t hor_fft_mul;     // spectrum factor of the sideways offset
    int32_t pic;             // index into the picture list
};

extern std::vector<Picture*> MTADIST_PICTURES;

void mtadist_dispatch(uint8_t command, ModuleCall* call);
// Builds the panel over st, the module's state template.
void mtadist_panel(ModuleCall* call, WaveDistState* st);

// Per frame column: the picture column it shows, the first picture row and the 16.16 row step.
struct WaveColumn {
    int32_t source_x;
    int32_t first_row;
    int32_t step;
};
// The columns of a frame of the given width over a picture of pw x ph (ph at least the frame height)
// at time t with the spectrum frame f (256 values) and the spectrum sum s.
void mtadist_columns(const WaveDistState* st, int32_t t, const float* f, double s, int32_t width,
                     int32_t height, int32_t pw, int32_t ph, WaveColumn* out);

} // namespace tv
