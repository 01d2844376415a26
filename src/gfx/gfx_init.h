// Start-up of the graphics library: its shared tables, built before anything is drawn and released at
// the end of the show.
#pragma once

namespace tv {

void gfx_init();
// Releases what gfx_init built: the dot bank and its colours, the preview map and the blend table.
void gfx_release();

} // namespace tv
