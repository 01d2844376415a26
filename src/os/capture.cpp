/*
 * Supplies 32-bit video frames from a camera or, when none opens, from a generated test pattern.
 * capture_open settles the kind of source, capture_start stores the callback, and capture_close
 * frees the source. For a pattern, each capture_step draws the next frame into the source's own
 * buffer and delivers it; device frames do not pass through capture_step. Both the pattern and the
 * YUYV conversion write their rows bottom-up.
 */
#include "os/capture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/log.h"
#include "os/capture_source.h"

namespace tv {

namespace {

constexpr int32_t CAMERA_SCAN = 64; // /dev/video0 .. /dev/video63

uint8_t clamp_byte(int32_t v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Segments a..g (bits 0..6) of the digits 0..9.
constexpr uint8_t SEGMENTS[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Whether (x, y) inside a digit cell of w x h with strokes t wide lies on a lit segment.
bool segment_lit(uint8_t mask, int32_t x, int32_t y, int32_t w, int32_t h, int32_t t) {
    const int32_t mid = h / 2;
    // The side strokes split at mid height: digit 1 is 0x06, segments b and c, so its right stroke
    // runs the full height.
    const bool top = y < mid, left = x < t, right = x >= w - t;
    if ((mask & 0x01) && y < t) return true;                                   // a
    if ((mask & 0x02) && right && top) return true;                            // b
    if ((mask & 0x04) && right && !top) return true;                           // c
    if ((mask & 0x08) && y >= h - t) return true;                              // d
    if ((mask & 0x10) && left && !top) return true;                            // e
    if ((mask & 0x20) && left && top) return true;                             // f
    // The middle bar is centred on mid: with h 48 and t 6 it covers rows 21 to 26.
    if ((mask & 0x40) && y >= mid - t / 2 && y < mid - t / 2 + t) return true; // g
    return false;
}

// The lower limit also keeps the digit layout valid: 16 rows give digit_h 3 and digit_w 1, so the
// cell width that capture_pattern_draw divides by is not zero.
bool pattern_size_possible(int32_t w, int32_t h) {
    return w >= 16 && h >= 16 && w <= CAPTURE_SIZE_MAX && h <= CAPTURE_SIZE_MAX;
}

// Accepts one to five digits. A longer number is treated as a path and then fails the /dev/ test.
bool numeric(const char* text) {
    if (!*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return std::strlen(text) < 6;
}

} // namespace

// The picture depends only on n and the size. n must not be negative, because its printed digits
// index SEGMENTS.
void capture_pattern_draw(int32_t n, int32_t width, int32_t height, uint32_t* out) {
    // Eight bars scrolling to the left, darker toward the bottom, under a grey ramp; a light band
    // sweeping down; the frame number at the lower left in seven-segment digits on black.
    constexpr uint32_t BARS[8] = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000,
                                  0xC000C0, 0xC00000, 0x0000C0, 0x101010};
    const int32_t bar_w = width / 8 > 0 ? width / 8 : 1;
    // Widened to 64 bits before multiplying, so a large frame number does not overflow.
    const int32_t shift = static_cast<int32_t>((int64_t{n} * 4) % width);
    const int32_t band_h = height / 12 > 0 ? height / 12 : 1;
    const int32_t band_y = static_cast<int32_t>((int64_t{n} * 3) % height);
    // For 240 rows: digits 48 high and 24 wide, stroke 6, gap 8, margin 12. The box is then 164 x
    // 60 and starts at row 174, leaving 6 rows below it.
    const int32_t digit_h = height / 5, digit_w = digit_h / 2, stroke = digit_h / 8 > 0 ? digit_h / 8 : 1;
    const int32_t gap = digit_w / 3, margin = digit_h / 4;
    const int32_t box_x = margin / 2, box_y = height - digit_h - margin - margin / 2;
    const int32_t box_w = 5 * (digit_w + gap) - gap + margin, box_h = digit_h + margin;
    char digits[8];
    // The remainder keeps the text to the five cells drawn: frame 100007 shows 00007.
    std::snprintf(digits, sizeof digits, "%05d", static_cast<int>(n % 100000));
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = out + static_cast<int64_t>(height - 1 - y) * width; // bottom-up
        const bool band = y >= band_y && y < band_y + band_h;
        const bool ramp = y < height / 10;
        // Brightness in 256ths: 256 at the top, and 155 on the last of 240 rows, where 0xC0
        // darkens to 116.
        const uint32_t level = static_cast<uint32_t>(256 - 102 * y / height);
        for (int32_t x = 0; x < width; ++x) {
            // The last % 8 covers widths that 8 does not divide: at 100 pixels bars are 12 wide,
            // and columns 96 to 99 wrap to the first colour.
            uint32_t p = BARS[((x + shift) % width) / bar_w % 8];
            p = ((p >> 16 & 0xFF) * level >> 8) << 16 | ((p >> 8 & 0xFF) * level >> 8) << 8 |
                ((p & 0xFF) * level >> 8);
            if (ramp) p = static_cast<uint32_t>(int64_t{x} * 255 / width) * 0x010101u;
            // Halves each channel; the mask drops the bit shifted in from the neighbouring one.
            // The sum is at most 0x7F + 0x3F = 0xBE, so nothing carries over.
            if (band) p = (p >> 1 & 0x7F7F7F) + 0x3F3F3F;
            const int32_t bx = x - box_x, by = y - box_y;
            if (bx >= 0 && by >= 0 && bx < box_w && by < box_h) {
                // Painted after the ramp and the band, so neither can hide the number.
                p = 0;
                const int32_t cx = bx - margin / 2, cy = by - margin / 2;
                // Division rounds toward zero, so without the test the left margin would count as
                // part of cell 0.
                const int32_t cell = cx >= 0 ? cx / (digit_w + gap) : -1;
                const int32_t in_x = cx - cell * (digit_w + gap);
                if (cell >= 0 && cell < 5 && in_x < digit_w && cy >= 0 && cy < digit_h &&
                    segment_lit(SEGMENTS[digits[cell] - '0'], in_x, cy, digit_w, digit_h, stroke))
                    p = 0xF0F0F0;
            }
            row[x] = p;
        }
    }
}

// Four bytes Y0 U Y1 V make two pixels that share one colour; stride is the source row length in
// bytes.
void capture_yuyv_to_bgra(const uint8_t* yuyv, int32_t width, int32_t height, int32_t stride, uint32_t* out) {
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = yuyv + static_cast<int64_t>(y) * stride;
        uint32_t* d = out + static_cast<int64_t>(height - 1 - y) * width;
        for (int32_t x = 0; x < width; x += 2) {
            const int32_t u = s[1] - 128, v = s[3] - 128;
            // An odd width writes only the first pixel of the last pair, but its four source bytes
            // must still be there.
            for (int32_t k = 0; k < 2 && x + k < width; ++k) {
                // Fixed-point video-range conversion, scaled by 256: grey 16 gives 0, and 235
                // gives (298 * 219 + 128) >> 8 = 255. Strong colours fall outside 0 to 255, hence
                // the clamping.
                const int32_t c = 298 * (s[2 * k] - 16);
                const uint8_t r = clamp_byte((c + 409 * v + 128) >> 8);
                const uint8_t g = clamp_byte((c - 100 * u - 208 * v + 128) >> 8);
                const uint8_t b = clamp_byte((c + 516 * u + 128) >> 8);
                d[x + k] = uint32_t{r} << 16 | uint32_t{g} << 8 | b;
            }
            s += 4;
        }
    }
}

// The caller owns the result and ends it with capture_close. Null comes back only when no device
// opened and the pattern size is out of range; the size is not checked for a device.
CaptureSource* capture_open(const char* device, int32_t pattern_width, int32_t pattern_height) {
    auto* s = new CaptureSource;
    const std::string name = device ? device : "";
    if (name != "pattern") {
        bool opened = false;
        if (name.empty()) {
            for (int32_t i = 0; i < CAMERA_SCAN && !opened; ++i) {
                char path[32];
                std::snprintf(path, sizeof path, "/dev/video%d", static_cast<int>(i));
                opened = capture_device_open(s, path);
            }
            if (!opened) log("> capture < no camera found: the test pattern plays");
        } else {
            const std::string path = numeric(name.c_str()) ? "/dev/video" + name : name;
            // A configured name opens a device node and nothing else: no file elsewhere is opened
            // (read and write) because a configuration line names it.
            if (path.compare(0, 5, "/dev/") != 0 || path.find("/../") != std::string::npos)
                log("> capture < %s names no device under /dev/: the test pattern plays", path.c_str());
            else if (!(opened = capture_device_open(s, path.c_str())))
                log("> capture < %s cannot stream: the test pattern plays", path.c_str());
        }
        if (opened) {
            s->kind = CAPTURE_DEVICE;
            return s;
        }
    }
    if (!pattern_size_possible(pattern_width, pattern_height)) {
        delete s;
        return nullptr;
    }
    s->kind = CAPTURE_PATTERN;
    s->format = {pattern_width, pattern_height, 32};
    s->frame.assign(static_cast<size_t>(pattern_width) * static_cast<size_t>(pattern_height), 0);
    return s;
}

CaptureKind capture_kind(const CaptureSource* source) {
    return source ? source->kind : CAPTURE_PATTERN;
}

CaptureFormat capture_format(const CaptureSource* source) {
    return source ? source->format : CaptureFormat{0, 0, 0};
}

bool capture_start(CaptureSource* source, CaptureDeliver deliver, void* user) {
    if (!source || !deliver) return false;
    // Stored before the device starts, so the source already has its callback by then.
    source->deliver = deliver;
    source->user = user;
    return source->kind == CAPTURE_PATTERN || capture_device_start(source);
}

void capture_step(CaptureSource* source) {
    if (!source || source->kind != CAPTURE_PATTERN || !source->deliver) return;
    capture_pattern_draw(source->counter++, source->format.width, source->format.height,
                         source->frame.data());
    // The callback runs inside this call, and the next step overwrites the buffer it is given.
    source->deliver(source->user, source->frame.data());
}

void capture_close(CaptureSource* source) {
    if (!source) return;
    if (source->kind == CAPTURE_DEVICE) capture_device_close(source);
    delete source;
}

} // namespace tv
