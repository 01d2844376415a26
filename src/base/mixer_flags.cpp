/*
 * Start-up state of the mixer flags: master view, others off.
 */
#include "base/mixer_flags.h"

namespace tv {

uint8_t MASTER_WITH_FX = 0;
uint8_t MIXER_LAYOUT = LAYOUT_MASTER;
uint8_t MONOSCOPE_ON = 0;
uint8_t LOGO_SHOW = 0;

} // namespace tv
