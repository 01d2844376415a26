#include "mixer/mixer_flags.h"

namespace tv {

uint8_t MASTER_WITH_FX = 0;

} // namespace tv
