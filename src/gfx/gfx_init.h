// Start-up of the graphics library: its shared tables, built once before anything is drawn.
#pragma once

namespace tv {

void gfx_init();

} // namespace tv
