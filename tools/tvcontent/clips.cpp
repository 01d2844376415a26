// The clip player's bank: its list in the pack and three motion-JPEG clips of our own drawing under
// dat/aviplay/ (lanterns rising at dusk, interlaced; the tide with its sound; a night skyline).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "os/audio_encode.h"
#include "os/avi_write.h"
#include "tvcontent.h"

namespace tv {

namespace {

constexpr double PI = 3.141592653589793;
constexpr int32_t CLIP_FPS = 25;

uint32_t rgb(double r, double g, double b) {
    // Adding 0.5 before the cut to an integer rounds to the nearest: 127.6 gives 128. The clamp
    // keeps a value from spilling into the next colour's bits; 300 becomes 255 and -5 becomes 0.
    auto c = [](double v) { return uint32_t(std::clamp(v + 0.5, 0.0, 255.0)); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

// A small fixed hash, so that every run draws the same stars, windows and lanterns.
double hash01(uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    // The low 24 bits over 2 to the 24th give a value from 0 up to but not including 1, so
    // hash01(n) * W, cut to an integer, is a valid column.
    return double(n & 0xFFFFFF) / double(0x1000000);
}

// Lanterns drifting up a dusk sky over a dark hill; the odd rows are drawn half a frame later, so
// the clip holds two fields a frame.
void draw_lanterns(void*, int32_t frame, uint32_t* px) {
    constexpr int32_t W = 320, H = 240, COUNT = 14;
    struct Lantern {
        double x, y, size;
    };
    Lantern field[2][COUNT];
    for (int32_t f = 0; f < 2; ++f) {
        // Field 1 lies half a frame after field 0: at frame 10 the two times are 0.40 and 0.42 s.
        const double t = (frame + f * 0.5) / CLIP_FPS;
        for (int32_t k = 0; k < COUNT; ++k) {
            const double speed = 18 + 22 * hash01(k * 7 + 1);
            field[f][k].x = W * hash01(k * 13 + 5) + 10 * std::sin(t * 1.3 + k);
            // A lantern that leaves the top comes back from below, as y runs from 264 down to -24.
            // The first number must stay positive, because fmod keeps its sign: 504 minus at most
            // 240 for the offset and about 119 for the rise leaves some 145 at the end of the 3 s
            // clip, but beyond 6.6 s it could turn negative.
            field[f][k].y = std::fmod(H * 2.1 - speed * t - H * hash01(k * 3 + 2), H * 1.2) - H * 0.1;
            field[f][k].size = 3 + 4 * hash01(k * 17 + 9);
        }
    }
    double hill[W];
    for (int32_t x = 0; x < W; ++x)
        hill[x] = H * 0.78 + 18 * std::sin(x * 0.02 + 1.3) + 9 * std::sin(x * 0.061);
    for (int32_t y = 0; y < H; ++y) {
        const double v = double(y) / H;
        const double r = mix(40, 250, v * v), g = mix(20, 120, v * v), b = mix(90, 60, v);
        const Lantern* lanterns = field[y & 1];
        for (int32_t x = 0; x < W; ++x) {
            double pr = r, pg = g, pb = b;
            if (y > hill[x]) pr = 25, pg = 18, pb = 30;
            for (int32_t k = 0; k < COUNT; ++k) {
                const Lantern& l = lanterns[k];
                const double reach = l.size * 4;
                // Skips far lanterns before the costlier hypot. The vertical bound is 1.25 times
                // the reach because the distance below scales rows by 0.8, and 1 / 0.8 is 1.25;
                // the two must change together, or the glow can be cut off at a straight edge.
                if (std::fabs(x - l.x) >= reach || std::fabs(y - l.y) >= reach * 1.25) continue;
                const double d = std::hypot(x - l.x, (y - l.y) * 0.8);
                if (d < l.size) {
                    pr = 255, pg = mix(230, 150, d / l.size), pb = mix(140, 40, d / l.size);
                } else if (d < reach) {
                    // Falls from 0.5 at the lantern's rim to 0 at four times its size, where the
                    // reach ends; halfway, at 2.5 times the size, it is 0.25.
                    const double glow = (1 - (d - l.size) / (l.size * 3)) * 0.5;
                    pr = mix(pr, 255, glow), pg = mix(pg, 170, glow), pb = mix(pb, 60, glow * 0.5);
                }
            }
            px[size_t(y) * W + x] = rgb(pr, pg, pb);
        }
    }
}

// Waves rolling under a low sun, and a boat riding them.
void draw_tide(void*, int32_t frame, uint32_t* px) {
    constexpr int32_t W = 640, H = 360;
    const double t = double(frame) / CLIP_FPS;
    const int32_t horizon = H * 45 / 100;
    const double boat_x = W * 0.3 + 40 * t, boat_y = horizon + 60 + 8 * std::sin(t * 2.1);
    // The slow swell across the sea, per column as a sine and cosine to turn by each row's phase.
    double swell_sin[W], swell_cos[W];
    for (int32_t x = 0; x < W; ++x) {
        swell_sin[x] = std::sin(x * 0.007);
        swell_cos[x] = std::cos(x * 0.007);
    }
    for (int32_t y = 0; y < H; ++y) {
        uint32_t* row = px + size_t(y) * W;
        if (y < horizon) {
            const double v = double(y) / horizon;
            const double r0 = mix(120, 255, v), g0 = mix(170, 200, v), b0 = mix(230, 170, v);
            for (int32_t x = 0; x < W; ++x) {
                double r = r0, g = g0, b = b0;
                const double dx = x - W * 0.7, dy = y - horizon * 0.7;
                // Only pixels near the sun need their distance to it.
                const double sun = std::fabs(dx) < 90 && std::fabs(dy) < 90 ? std::hypot(dx, dy) : 90;
                // Pixels outside the box got 90, which fits neither branch and leaves the sky as
                // it is. Both shares fall to 0 at 90, so the halo has no edge there; at 34 the red
                // share is 56 / 112 = 0.5.
                if (sun < 34)
                    r = 255, g = 236, b = 170;
                else if (sun < 90)
                    r = mix(r, 255, (90 - sun) / 112), g = mix(g, 220, (90 - sun) / 160);
                row[x] = rgb(r, g, b);
            }
            continue;
        }
        const double depth = double(y - horizon) / (H - horizon);
        const double freq = 0.02 + 0.03 * depth, phase = -t * (1.5 + 2 * depth) + y * 0.4;
        const double r0 = mix(30, 10, depth), g0 = mix(110, 60, depth), b0 = mix(170, 110, depth);
        // With the row's sine and cosine here and the column's from the tables, sin(a + b) = sin a
        // cos b + cos a sin b gives the swell at each pixel without a call to sin.
        const double sb = std::sin(t * 0.8 + depth * 5), cb = std::cos(t * 0.8 + depth * 5);
        // The row's ripple by turning its angle one column at a time.
        const double step_s = std::sin(freq), step_c = std::cos(freq);
        double rs = std::sin(phase), rc = std::cos(phase);
        for (int32_t x = 0; x < W; ++x) {
            const double wave = rs * (swell_sin[x] * cb + swell_cos[x] * sb);
            // ns holds the new sine until the cosine is worked out, which still needs the old rs.
            // Each step adds freq to the angle, so column x has the sine of phase + x * freq.
            const double ns = rs * step_c + rc * step_s;
            rc = rc * step_c - rs * step_s;
            rs = ns;
            uint32_t p = wave > 0.85 ? rgb(235, 235, 235) // foam
                                     : rgb(r0 + 40 * wave * wave, g0 + 60 * wave, b0 + 50 * wave);
            row[x] = p;
        }
    }
    // The hull, the mast and the sail.
    for (int32_t y = std::max(0, int32_t(boat_y) - 64); y < std::min(H, int32_t(boat_y) + 7); ++y)
        for (int32_t x = std::max(0, int32_t(boat_x) - 50); x < std::min(W, int32_t(boat_x) + 50); ++x) {
            // Rows count downwards, so a negative by is above the boat's middle. The hull reaches
            // nearly 45 to each side at its top and 27 at its bottom, and the sail widens from a
            // point at -60 to about 30 at -10. A bigger boat needs wider loop bounds too.
            const double bx = x - boat_x, by = y - boat_y;
            uint32_t& p = px[size_t(y) * W + x];
            if (by > -6 && by < 6 && std::fabs(bx) < 36 - by * 1.5) p = rgb(90, 40, 30);
            if (bx > -2 && bx < 2 && by > -64 && by <= -6) p = rgb(60, 60, 60);
            if (by > -60 && by < -10 && bx > 2 && bx < 2 + (by + 60) * 0.6) p = rgb(250, 245, 235);
        }
}

// A night skyline gliding past, its windows lit here and there, under stars.
void draw_skyline(void*, int32_t frame, uint32_t* px) {
    constexpr int32_t W = 1280, H = 720;
    for (int32_t y = 0; y < H; ++y) {
        const double v = double(y) / H;
        const uint32_t sky = rgb(mix(8, 60, v), mix(10, 30, v), mix(40, 80, v));
        for (int32_t x = 0; x < W; ++x) px[size_t(y) * W + x] = sky;
    }
    for (uint32_t k = 0; k < 700; ++k) {
        const int32_t x = int32_t(hash01(k * 2 + 1) * W), y = int32_t(hash01(k * 2 + 2) * H * 0.5);
        // A star's place comes from k alone and stays put; its brightness also depends on frame /
        // 3, so it changes every third frame, between 200 and 255.
        const double twinkle = 200 + 55 * hash01(k * 977u + uint32_t(frame / 3));
        px[size_t(y) * W + x] = rgb(twinkle, twinkle, twinkle);
    }
    // Two rows of buildings, the nearer one moving faster; each building has its height and windows.
    for (int32_t layer = 0; layer < 2; ++layer) {
        const int32_t width = layer ? 90 : 60, shift = frame * (layer ? 6 : 2);
        const uint32_t wall = layer ? rgb(30, 30, 44) : rgb(18, 18, 32), lit = rgb(250, 210, 120);
        for (int32_t x = 0; x < W; ++x) {
            // Buildings are numbered along the sliding skyline and not on the screen, and height
            // and windows are hashed from that number, so both move with the building and do not
            // flicker. In the near layer at frame 1, column 84 is wx = 90: block 1, its first
            // column.
            const int32_t wx = x + shift, block = wx / width, wxi = wx % width;
            const int32_t top =
                int32_t(H * (layer ? 0.45 : 0.35) + H * 0.3 * hash01(uint32_t(block) * 31u + layer));
            for (int32_t y = top; y < H; ++y) {
                const int32_t wyi = (y - top) % 24;
                const uint32_t window = uint32_t(block) * 977u + uint32_t((y - top) / 24) * 131u +
                                        uint32_t(wxi / 14) * 17u + layer;
                const bool on = wxi % 14 > 4 && wyi > 8 && hash01(window) > 0.55;
                px[size_t(y) * W + x] = on ? lit : wall;
            }
        }
    }
}

// Surf: noise swelling with the waves and a low hum, mono.
std::vector<int16_t> tide_sound(int32_t rate, double seconds) {
    const int64_t n = int64_t(rate * seconds);
    std::vector<int16_t> out(static_cast<size_t>(n));
    uint32_t seed = 12345;
    double low = 0;
    for (int64_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = double(int32_t(seed >> 8) - (1 << 23)) / double(1 << 23);
        low += (noise - low) * 0.08;
        const double t = double(i) / rate;
        // The squared sine has a period of 2 s: the swell is 0.35 at 0, 2 and 4 s and 1 at 1 and 3
        // s. The hum makes 440 whole turns in 4 s, so at that length both end where they began.
        const double swell = 0.35 + 0.65 * std::pow(std::sin(PI * t / 2.0), 2);
        const double hum = 0.15 * std::sin(2 * PI * 110 * t);
        // low stays within -1 and 1, so the sum is at most 2.65 and the sample 23850, inside the
        // range of int16_t.
        out[size_t(i)] = int16_t(std::lround(9000 * (low * 2.5 * swell + hum)));
    }
    return out;
}

// The file names in use must match those content_clips writes; sunrise.avi stands inside a
// comment, and no clip of that name is made. The end_frame of 60 lies within the 75 frames of
// lanterns.avi.
const char* const CLIP_LIST = "# The clip bank: bank 0 placed by hand, the others placed by the list.\n"
                              "0 q tide.avi sound=tide.wav group=sea name=tide\n"
                              "0 w lanterns.avi deinterlace group=sea next=skyline name=lanterns\n"
                              "0 e \"skyline.avi\" prev=lanterns name=skyline\n"
                              "0 r tide.avi nostretch noloop name=tide_small\n"
                              "/* Clips kept for later:\n"
                              "0 t sunrise.avi\n"
                              "*/\n"
                              "into_bank=1\n"
                              "_ _ skyline.avi pingpong name=skyline_pong midi=36\n"
                              "_ _ lanterns.avi zoom_all start_frame=10 end_frame=60 name=lanterns_part\n"
                              "bank_free=2\n"
                              "_ _ tide.avi direct_stream name=tide_alone\n";

struct Clip {
    const char* name;
    int32_t width, height, frames;
    // Fills the pixels by the W and H set inside the function and is not told the size, so width
    // and height above must be the same numbers.
    void (*draw)(void*, int32_t, uint32_t*);
};

} // namespace

bool content_clips(const std::string& pack, const std::string& dat) {
    if (!content_write(pack, "aviplay/list.txt", CLIP_LIST)) return false;
    const std::string folder = dat + "/aviplay/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const Clip clips[] = {{"lanterns.avi", 320, 240, 3 * CLIP_FPS, draw_lanterns},
                          {"tide.avi", 640, 360, 4 * CLIP_FPS, draw_tide},
                          {"skyline.avi", 1280, 720, 2 * CLIP_FPS, draw_skyline}};
    for (const Clip& c : clips) {
        AviWriteSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.rate = CLIP_FPS;
        spec.frames = c.frames;
        spec.encoder = "mjpeg";
        spec.quality = 4;
        spec.draw = c.draw;
        std::string error;
        const std::string path = folder + c.name;
        if (!avi_write_file(path.c_str(), spec, &error)) {
            std::fprintf(stderr, "tvcontent: cannot write %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
    }
    constexpr int32_t SOUND_RATE = 22050;
    // The 4.0 s match the tide's 100 frames at 25 a second; a change to one needs the other.
    const std::vector<int16_t> sound = tide_sound(SOUND_RATE, 4.0);
    const std::string path = folder + "tide.wav";
    const AudioEncodeSpec spec{"pcm_s16le", SOUND_RATE, 1, 0, -1};
    std::string error;
    if (!audio_encode_file(path.c_str(), spec, sound.data(), int64_t(sound.size()), &error)) {
        std::fprintf(stderr, "tvcontent: cannot write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace tv
