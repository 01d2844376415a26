/*
 * Keeps one flag per notice; the atomic exchange gives true to just one of several threads asking.
 */
#include "posteffects/pfx_notices.h"

#include <atomic>

namespace tv {

namespace {
std::atomic<bool> GIVEN[NOTICE_COUNT];
}

bool pfx_notice_first(PfxNotice notice) {
    return notice < NOTICE_COUNT && !GIVEN[notice].exchange(true);
}

void pfx_notices_clear() {
    for (std::atomic<bool>& given : GIVEN) given = false;
}

} // namespace tv
