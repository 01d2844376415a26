#include "platform/show_offset_placeholder.h"

namespace tv {

int32_t SHOW_TIME_OFFSET = 0;

} // namespace tv
