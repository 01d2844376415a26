// The show's music, synthesised: a four-to-the-floor beat, an off-beat bass line, pads and stabs on
// an A minor progression, and an arpeggio, at 120 beats a minute over 44 bars.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tvcontent.h"

namespace tv {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double SIXTEENTH = MUSIC_RATE * 60.0 / MUSIC_BPM / 4; // samples

struct Mix {
    std::vector<float> left, right;
    uint32_t noise_state = 1;
    // Noise from our own generator, -1..1.
    float noise() {
        noise_state = noise_state * 214013u + 2531011u;
        return float((noise_state >> 16) & 0x7FFF) / 16383.5f - 1.0f;
    }
    void add(int64_t at, float v, float pan) {
        if (at < 0 || at >= int64_t(left.size())) return;
        left[size_t(at)] += v * (1.0f - pan) * 0.5f;
        right[size_t(at)] += v * (1.0f + pan) * 0.5f;
    }
};

int64_t step_sample(int64_t step) {
    return std::llround(step * SIXTEENTH);
}

double note_hz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The one-pole low-pass filter's coefficient for a cut-off frequency (a cheap form of 1 - e^-w).
double lowpass_coef(double hz) {
    double w = 2 * PI * hz / MUSIC_RATE;
    return w / (1 + w);
}

// An exponential decay e^(-rate t), stepped sample by sample with one multiplication.
struct Decay {
    double value = 1, factor;
    explicit Decay(double rate) : factor(std::exp(-rate / MUSIC_RATE)) {}
    double next() {
        double v = value;
        value *= factor;
        return v;
    }
};

void kick(Mix& m, int64_t at, float gain) {
    double phase = 0;
    Decay sweep(30), body(9), click(300);
    for (int64_t i = 0; i < int64_t(0.35 * MUSIC_RATE); ++i) {
        phase += 2 * PI * (45 + 105 * sweep.next()) / MUSIC_RATE;
        double v = std::sin(phase) * body.next() + 0.15 * m.noise() * click.next();
        m.add(at + i, float(v) * gain, 0);
    }
}

// A burst of bright (high-passed) noise with a decay rate, and for the snare a low tone under it.
void noise_hit(Mix& m, int64_t at, double seconds, double decay, double tone_hz, float gain, float pan) {
    float prev = 0;
    Decay noise_env(decay), tone_env(25);
    for (int64_t i = 0; i < int64_t(seconds * MUSIC_RATE); ++i) {
        double t = double(i) / MUSIC_RATE;
        float n = m.noise(), bright = n - prev;
        prev = n;
        double v = bright * noise_env.next();
        if (tone_hz > 0) v = 0.45 * v + 0.5 * std::sin(2 * PI * tone_hz * t) * tone_env.next();
        m.add(at + i, float(v) * gain, pan);
    }
}

void snare(Mix& m, int64_t at, float gain) {
    noise_hit(m, at, 0.2, 16, 185, gain, -0.1f);
}

void hat(Mix& m, int64_t at, float gain) {
    noise_hit(m, at, 0.05, 70, 0, gain * 0.5f, 0.3f);
}

// A filtered sawtooth note; the filter opens at the start and closes over decay seconds.
void saw(Mix& m, int64_t at, int64_t length, double hz, float gain, float pan, double open_hz,
         double closed_hz, double decay, double attack) {
    double y = 0, phase = 0;
    Decay closing(1.0 / decay);
    int64_t release = std::min<int64_t>(length, int64_t(0.02 * MUSIC_RATE));
    for (int64_t i = 0; i < length + release; ++i) {
        double t = double(i) / MUSIC_RATE;
        phase = phase + hz / MUSIC_RATE;
        phase -= std::floor(phase);
        double x = 2 * phase - 1;
        double cutoff = closed_hz + (open_hz - closed_hz) * closing.next();
        y += lowpass_coef(cutoff) * (x - y);
        double env = std::min(1.0, t / attack);
        if (i >= length) env *= 1.0 - double(i - length) / release;
        m.add(at + i, float(y * env) * gain, pan);
    }
}

void pluck(Mix& m, int64_t at, double hz, float gain, float pan) {
    double phase = 0;
    Decay env(18);
    for (int64_t i = 0; i < int64_t(0.18 * MUSIC_RATE); ++i) {
        double t = double(i) / MUSIC_RATE;
        phase += hz / MUSIC_RATE;
        phase -= std::floor(phase);
        double v = (phase < 0.3 ? 1.0 : -1.0) * env.next() * std::min(1.0, t / 0.002);
        m.add(at + i, float(v) * gain, pan);
    }
}

// The four chords of the progression (Am, F, C, G) and the bass root of each.
const int CHORDS[4][3] = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};
const int ROOTS[4] = {33, 29, 36, 31};

enum Part { INTRO, GROOVE, FULL, BREAK, PEAK, OUTRO };

Part part_of(int bar) {
    if (bar < 4) return INTRO;
    if (bar < 12) return GROOVE;
    if (bar < 20) return FULL;
    if (bar < 24) return BREAK;
    if (bar < 40) return PEAK;
    return OUTRO;
}

void render_bar(Mix& m, int bar) {
    Part part = part_of(bar);
    const int* chord = CHORDS[bar % 4];
    int64_t bar_step = int64_t(bar) * 16;
    int64_t bar_len = step_sample(bar_step + 16) - step_sample(bar_step);
    float fade = part == OUTRO ? float(44 - bar) / 5.0f : 1.0f;
    // Pads: three detuned saws a chord tone, held over the bar (the last bar rings into the tail).
    if (part == INTRO || part == BREAK || part == PEAK || part == OUTRO) {
        int64_t length = bar == MUSIC_BARS - 1 ? bar_len + MUSIC_RATE : bar_len;
        for (int k = 0; k < 3; ++k)
            for (int d = -1; d <= 1; ++d)
                saw(m, step_sample(bar_step), length, note_hz(chord[k]) * (1 + 0.003 * d), 0.07f, 0.5f * d,
                    1400, 700, 1.0, 0.3);
    }
    for (int s = 0; s < 16; ++s) {
        int64_t at = step_sample(bar_step + s);
        bool beat = s % 4 == 0;
        if (beat && (part == GROOVE || part == FULL || part == PEAK || (part == INTRO && bar >= 2) ||
                     (part == OUTRO && bar < 43)))
            kick(m, at, 0.9f * fade);
        if ((s == 4 || s == 12) && (part == FULL || part == PEAK)) snare(m, at, 0.55f);
        if (s % 4 == 2 && part != INTRO && part != BREAK) hat(m, at, 0.45f * fade);
        if (s % 2 == 1 && part == PEAK) hat(m, at, 0.18f);
        // Off-beat bass, an octave jump on the last eighth.
        if (s % 4 == 2 && part != INTRO && part != BREAK && part != OUTRO) {
            int note = ROOTS[bar % 4] + (s == 14 ? 12 : 0);
            saw(m, at, int64_t(SIXTEENTH * 1.6), note_hz(note), 0.35f, 0, 900, 180, 0.08, 0.004);
        }
        // Chord stabs on the off-beats of the full parts.
        if ((s == 6 || s == 14) && (part == FULL || part == PEAK))
            for (int k = 0; k < 3; ++k)
                saw(m, at, int64_t(SIXTEENTH * 0.9), note_hz(chord[k] + 12), 0.07f, 0.2f * (k - 1), 3200, 600,
                    0.06, 0.002);
        // The arpeggio: chord tones rising over two octaves, sixteenth by sixteenth.
        if (part == BREAK || part == PEAK) {
            int note = chord[s % 3] + 12 * (1 + (s / 3) % 2);
            pluck(m, at, note_hz(note), part == BREAK ? 0.09f : 0.07f, s % 2 ? 0.4f : -0.4f);
        }
    }
}

} // namespace

int64_t music_frames() {
    return step_sample(int64_t(MUSIC_BARS) * 16) + int64_t(MUSIC_TAIL_MS) * MUSIC_RATE / 1000;
}

void music_render(std::vector<int16_t>* stereo) {
    Mix m;
    int64_t frames = music_frames();
    m.left.assign(size_t(frames), 0.0f);
    m.right.assign(size_t(frames), 0.0f);
    for (int bar = 0; bar < MUSIC_BARS; ++bar) render_bar(m, bar);
    stereo->resize(size_t(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
        // A soft limiter keeps the peaks inside the 16-bit range without hard clipping.
        for (int c = 0; c < 2; ++c) {
            float v = c == 0 ? m.left[size_t(i)] : m.right[size_t(i)];
            (*stereo)[size_t(i) * 2 + c] = int16_t(std::lround(std::tanh(v * 1.5f) * 30000.0));
        }
    }
}

} // namespace tv
