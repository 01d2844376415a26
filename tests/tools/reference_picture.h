// Frames that tvframe saves, read back and compared with small reference pictures kept beside the
// tests (checked by eye once; TV_UPDATE_REFERENCE=1 writes them anew).
#pragma once

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_fixture.h"

namespace tv::test {

// The pixels (0x00RRGGBB) of a PNG file as tvframe writes it: 8-bit RGB, rows without filters.
inline std::vector<uint32_t> png_pixels(const std::string& png, int32_t* width, int32_t* height) {
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
    };
    std::string packed;
    *width = *height = 0;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t n = be32(at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IHDR") {
            *width = int32_t(be32(at + 8));
            *height = int32_t(be32(at + 12));
        }
        if (type == "IDAT") packed += png.substr(at + 8, n);
        at += 12 + n;
    }
    const size_t row = 1 + size_t(*width) * 3;
    std::vector<uint8_t> raw(row * size_t(*height));
    uLongf got = raw.size();
    std::vector<uint32_t> out;
    if (raw.empty() ||
        uncompress(raw.data(), &got, reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK ||
        got != raw.size())
        return out;
    for (int32_t y = 0; y < *height; ++y)
        for (int32_t x = 0; x < *width; ++x) {
            const uint8_t* p = &raw[y * row + 1 + size_t(x) * 3];
            out.push_back(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    return out;
}

// A 640 x 360 PNG frame reduced by 4 x 4 averages to a 160 x 90 binary PPM, and its mean value.
inline std::string reduce_frame(const std::string& png, int64_t* mean) {
    int32_t w = 0, h = 0;
    const std::vector<uint32_t> frame = png_pixels(png, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    if (w != 640 || h != 360 || frame.size() != size_t(w) * h) return {};
    constexpr int32_t RW = 160, RH = 90, BOX = 4;
    std::string small = "P6\n160 90\n255\n";
    int64_t total = 0;
    for (int32_t y = 0; y < RH; ++y)
        for (int32_t x = 0; x < RW; ++x)
            for (int shift : {16, 8, 0}) {
                int32_t sum = 0;
                for (int32_t j = 0; j < BOX; ++j)
                    for (int32_t i = 0; i < BOX; ++i)
                        sum += (frame[size_t(y * BOX + j) * w + x * BOX + i] >> shift) & 0xFF;
                small += char(sum / (BOX * BOX));
                total += sum / (BOX * BOX);
            }
    *mean = total / (RW * RH * 3);
    return small;
}

// The reduced frame against the reference file: at most 1 per value on average and `worst` in any
// value. A frame that differs is kept as <actual> for a look.
inline void expect_like_reference(const std::string& small, const std::filesystem::path& reference,
                                  const std::string& actual, int32_t worst_allowed) {
    if (std::getenv("TV_UPDATE_REFERENCE")) write_file(reference.string(), small);
    const std::string expected = read_file(reference.string());
    ASSERT_EQ(expected.size(), small.size()) << "missing reference " << reference;
    const size_t header = std::string("P6\n160 90\n255\n").size();
    int64_t difference = 0;
    int32_t worst = 0;
    for (size_t i = header; i < small.size(); ++i) {
        const int32_t d = std::abs(int32_t(uint8_t(small[i])) - int32_t(uint8_t(expected[i])));
        difference += d;
        worst = std::max(worst, d);
    }
    if (worst > 0) write_file(actual, small);
    EXPECT_LE(difference, int64_t(small.size() - header)) << "more than 1 per value on average";
    EXPECT_LE(worst, worst_allowed);
}

} // namespace tv::test
