// Frames that tvframe writes, read back and compared with small reference pictures kept beside the
// tests: each frame is reduced by 4 x 4 averages to 160 x 90 and must match its reference within a
// little rounding. TV_UPDATE_REFERENCE=1 writes the references anew (after they were checked by eye).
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

// The frame (640 x 360) reduced to 160 x 90 as a binary PPM, compared with the reference file; the
// reduced frame goes to <build>/<name>_actual.ppm when it differs at all. Its mean level must exceed
// min_mean (it is not nearly black).
inline void expect_reference_picture(const std::vector<uint32_t>& frame, int32_t w, int32_t h,
                                     const std::filesystem::path& reference, const std::string& name,
                                     int64_t min_mean = 40) {
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    ASSERT_EQ(frame.size(), size_t(w) * h);
    // 4 x 4 averages.
    constexpr int32_t RW = 160, RH = 90, BOX = 4;
    std::string small = "P6\n160 90\n255\n";
    const size_t header = small.size();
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
    EXPECT_GT(total / (RW * RH * 3), min_mean) << "the frame is nearly black";
    if (std::getenv("TV_UPDATE_REFERENCE")) write_file(reference.string(), small);
    const std::string expected = read_file(reference.string());
    ASSERT_EQ(expected.size(), small.size()) << "missing reference " << reference;
    int64_t difference = 0;
    int32_t worst = 0;
    for (size_t i = header; i < small.size(); ++i) {
        const int32_t d = std::abs(int32_t(uint8_t(small[i])) - int32_t(uint8_t(expected[i])));
        difference += d;
        worst = std::max(worst, d);
    }
    if (worst > 0) write_file(std::string(TV_BUILD_DIR) + "/" + name + "_actual.ppm", small);
    EXPECT_LE(difference, int64_t(small.size() - header)) << "more than 1 per value on average";
    EXPECT_LE(worst, 24);
}

} // namespace tv::test
