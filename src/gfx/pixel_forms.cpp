/*
 * Picks the fastest pixel form the processor supports and publishes it in an atomic that the
 * kernels read. Detection sits behind a function-local static, so it runs once even if another
 * static initialiser asks first.
 */
#include "gfx/pixel_forms.h"

#include "base/log.h"

namespace tv {

namespace {
PixelForm detect() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return FORM_AVX2;
    if (__builtin_cpu_supports("sse2")) return FORM_SSE2;
    return FORM_SCALAR;
}
} // namespace

std::atomic<uint8_t> PIXEL_FORM{static_cast<uint8_t>(pixel_form_best())};

PixelForm pixel_form_best() {
    static const PixelForm best = detect();
    return best;
}

void pixel_forms_init() {
    static std::atomic<bool> logged{false};
    pixel_form_use(pixel_form_best());
    if (!logged.exchange(true)) log("> gfxlib < pixel kernels: %s", pixel_form_name(pixel_form()));
}

PixelForm pixel_form_use(PixelForm form) {
    // Relies on the enum rising from least to most demanding: asking for AVX2 (2) on an SSE2
    // machine (1) gives SSE2.
    if (form >= FORM_COUNT || form > pixel_form_best()) form = pixel_form_best();
    PIXEL_FORM.store(form, std::memory_order_relaxed);
    return form;
}

const char* pixel_form_name(PixelForm form) {
    switch (form) {
    case FORM_SCALAR: return "scalar";
    case FORM_SSE2: return "sse2";
    case FORM_AVX2: return "avx2";
    default: return "?";
    }
}

} // namespace tv
