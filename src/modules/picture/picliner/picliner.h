// picliner: a picture drawn as moving lines. One-pixel columns (and/or 11-pixel bands of rows)
// sweep across the frame, each showing the picture's pixels at its own position, shifted by sine
// waves, at a pulsing opacity; with the background kept, the lines leave trails.
//
// The pictures come from the list file in picliner\ ("picliner_list", else list.txt), are made
// 32-bit at load and registered under "picliner"; after every module is loaded the other modules'
// 32-bit pictures are added, 64 at most.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "modules/picture/pic_table.h"

namespace tv {

constexpr int32_t PICLINER_MAX_PICTURES = 64;

struct PiclinerState {
    int32_t photo;      // index into the picture list
    int32_t start_time; // the show time at attach
    int32_t v1;         // number of lines
    int32_t v2;         // sweep period, ms: the base position crosses the frame once a period
    int32_t v3;         // period of the position wobble
    int32_t v4;         // wobble swing, pixels
    int32_t v5;         // wobble phase step per line
    int32_t v6;         // constant position offset
    int32_t v7;         // spacing between lines
    int32_t v8;         // period of the source-offset wave
    int32_t v9;         // source-offset swing, 1/1024 of the picture's excess size
    int32_t v9_m;       // source-offset phase step per line
    int32_t v9_s;       // period of the phase modulation
    int32_t v9_a;       // swing of the phase modulation
    int32_t v10;        // opacity base
    int32_t v11;        // opacity period
    int32_t v12;        // opacity swing
    int32_t v13;        // opacity phase step per line
    uint8_t keep_bg;    // keep the frame between renders
    uint8_t hor;        // the column lines
    uint8_t ver;        // the row lines
    uint8_t dirh;       // mirror the column positions
    uint8_t dirv;       // mirror the row positions
};

void picliner_dispatch(uint8_t command, ModuleCall* call);
// Builds the panel over st, the module's state template.
void picliner_panel(ModuleCall* call, PiclinerState* st);

namespace picliner {
extern PicTable table;
} // namespace picliner

} // namespace tv
