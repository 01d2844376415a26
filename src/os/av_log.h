// libav's own messages stay quiet: the sound and AVI layers report their failures themselves.
#pragma once

namespace tv {

void av_log_quiet();

} // namespace tv
