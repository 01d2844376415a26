// What the parts of v_packf share.
#pragma once

#include <mutex>

#include "modules/presentation/v_packf/v_packf.h"

namespace tv::packf {

extern std::mutex lock; // packets and particles

void render(uint32_t* frame, int32_t row, const PackfState* st);

} // namespace tv::packf
