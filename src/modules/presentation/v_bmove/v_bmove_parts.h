// What the parts of v_bmove share.
#pragma once

#include <mutex>

#include "gfx/picture.h"
#include "modules/presentation/v_bmove/v_bmove.h"

namespace tv::bmove {

extern Picture block, red, panel, font; // "vokt\blockmove\": block, red, bgdata, fontterminal12
extern std::mutex lock;                 // the blocks, the log and the hexadecimal rows

void render(uint32_t* frame, BmoveState* st);

} // namespace tv::bmove
