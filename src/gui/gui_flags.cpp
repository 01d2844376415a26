#include "gui/gui_flags.h"

namespace tv {

uint8_t RENDER_ALL = 0;

} // namespace tv
