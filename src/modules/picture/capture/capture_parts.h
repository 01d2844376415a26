// What the parts of capture share beyond the module-wide record: the rows' copies of the ring frame
// they show and the show time of the last live-picture copy.
#pragma once

#include <atomic>
#include <cstdint>

#include "modules/picture/capture/capture.h"

namespace tv {

namespace capture {
// Per row: the ring frame being shown, copied out of the ring under its lock.
extern uint32_t* row_copy[CAPTURE_ROWS];
extern std::atomic<int32_t> live_time;
} // namespace capture

void capture_render(ModuleCall* call, CaptureState* st);

} // namespace tv
