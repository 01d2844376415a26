// The forms of the pixel kernels: the plain per-byte model, SSE2 and AVX2. The best form the processor
// runs is chosen once at start-up; every form gives the same bytes, so the choice changes only speed.
#pragma once

#include <atomic>
#include <cstdint>

namespace tv {

enum PixelForm : uint8_t { FORM_SCALAR = 0, FORM_SSE2 = 1, FORM_AVX2 = 2, FORM_COUNT = 3 };

extern std::atomic<uint8_t> PIXEL_FORM;

// The form in use; every dispatched kernel reads it per call.
inline PixelForm pixel_form() {
    return static_cast<PixelForm>(PIXEL_FORM.load(std::memory_order_relaxed));
}
// The best form this processor runs.
PixelForm pixel_form_best();
// Uses the best form and logs it, once per process (graphics start-up).
void pixel_forms_init();
// Uses the given form, or the best one when the processor lacks it; returns the form now in use.
// For checks against the model: set before any kernel runs on another thread.
PixelForm pixel_form_use(PixelForm form);
const char* pixel_form_name(PixelForm form);

} // namespace tv
