// The panel of render: the edited row's preview on the module's background. The module's render
// makes no preview: each is sampled from its row's latest frame.
#include "modules/picture/pic_panel_parts.h"
#include "modules/picture/render/render.h"

namespace tv {

namespace {

uint32_t PIXELS[PIC_PANEL_ROWS][PIC_PREVIEW_W * PIC_PREVIEW_H];
uint32_t* const ROWS[PIC_PANEL_ROWS] = {PIXELS[0], PIXELS[1], PIXELS[2], PIXELS[3]};

} // namespace

void render_panel(ModuleCall* call) {
    static PicPreviewPanel panel{};
    pic_preview_panel(&panel, "RENDER", ROWS, nullptr, call);
}

} // namespace tv
