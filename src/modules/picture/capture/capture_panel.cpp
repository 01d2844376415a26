// The panel of capture: the edited row's preview on the module's background.
#include "modules/picture/capture/capture.h"
#include "modules/picture/pic_panel_parts.h"

namespace tv {

void capture_panel(ModuleCall* call) {
    static PicPreviewPanel panel{};
    pic_preview_panel(&panel, "CAPTURE", capture::preview, capture::preview_made, call);
}

} // namespace tv
