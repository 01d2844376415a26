/*
 * Lowers libav's log level to fatal messages, once per process.
 */
#include "os/av_log.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace tv {

void av_log_quiet() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

} // namespace tv
