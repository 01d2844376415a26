/*
 * Defines the snapshot request words, which start at 0: nothing requested.
 */
#include "base/snap_requests.h"

namespace tv {

uint8_t SNAP_REQUEST = 0;
uint8_t STATE_SNAP_REQUEST = 0;
int32_t GUI_SNAP_REQUEST = 0;
int32_t GUI_STATE_SNAP_REQUEST = 0;

} // namespace tv
