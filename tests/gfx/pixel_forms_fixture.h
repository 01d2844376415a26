// Runs a check once in every form of the pixel kernels that this processor has.
#pragma once

#include <gtest/gtest.h>

#include "gfx/pixel_forms.h"

namespace tv {

// body(form) with each fast form in use (the model itself is what they are checked against); the best
// form is in use again afterwards.
template <class Body> void for_each_pixel_form(Body body) {
    for (int f = FORM_SSE2; f <= pixel_form_best(); ++f) {
        const PixelForm form = pixel_form_use(static_cast<PixelForm>(f));
        SCOPED_TRACE(pixel_form_name(form));
        body(form);
    }
    pixel_form_use(pixel_form_best());
}

} // namespace tv
