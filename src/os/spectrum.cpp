/*
 * Turns 1024 samples into 512 magnitudes with one shared FFTW plan. The first call builds the
 * plan, window and scale; later calls fill the input buffer, run the plan and read its output, all
 * under the plan's lock.
 */
#include "os/spectrum.h"

#include <cmath>
#include <mutex>

#include <fftw3.h>

namespace tv {

namespace {

// FFTW's planner is not thread-safe; one plan and its buffers serve every caller under a lock.
struct SpectrumPlan {
    std::mutex lock;
    float* in = nullptr;
    fftwf_complex* out = nullptr;
    fftwf_plan plan = nullptr;
    float window[SPECTRUM_SAMPLES];
    float scale = 0; // 2 / sum of the window
};

SpectrumPlan& spectrum_plan() {
    static SpectrumPlan p;
    static std::once_flag once;
    std::call_once(once, [] {
        p.in = fftwf_alloc_real(SPECTRUM_SAMPLES);
        // A real transform of 1024 samples gives 513 values; spectrum_run leaves out the last, at
        // half the sample rate.
        p.out = fftwf_alloc_complex(SPECTRUM_SAMPLES / 2 + 1);
        p.plan = fftwf_plan_dft_r2c_1d(SPECTRUM_SAMPLES, p.in, p.out, FFTW_ESTIMATE);
        double sum = 0;
        for (int n = 0; n < SPECTRUM_SAMPLES; ++n) {
            double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * n / SPECTRUM_SAMPLES);
            p.window[n] = static_cast<float>(w);
            sum += w;
        }
        // The window sums to 512, so the scale is 2 / 512 = 0.00390625.
        p.scale = static_cast<float>(2.0 / sum);
    });
    return p;
}

template <class Sample> void spectrum_run(const Sample* samples, float factor, float* out) {
    SpectrumPlan& p = spectrum_plan();
    std::lock_guard<std::mutex> hold(p.lock);
    for (int n = 0; n < SPECTRUM_SAMPLES; ++n)
        p.in[n] = static_cast<float>(samples[n]) * factor * p.window[n];
    fftwf_execute(p.plan);
    for (int k = 0; k < SPECTRUM_BINS; ++k)
        out[k] = std::sqrt(p.out[k][0] * p.out[k][0] + p.out[k][1] * p.out[k][1]) * p.scale;
}

} // namespace

void spectrum_1024(const float* samples, float* out) {
    spectrum_run(samples, 1.0f, out);
}

void spectrum_1024_s16(const int16_t* samples, float* out) {
    // Brings -32768 to exactly -1.
    spectrum_run(samples, 1.0f / 32768.0f, out);
}

} // namespace tv
