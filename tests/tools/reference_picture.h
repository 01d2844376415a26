// Frames checked against small reference pictures: a frame that tvframe saved is reduced by box
// averages and compared with a PPM picture in tests/tools/data/, checked by eye once when it was made.
// TV_UPDATE_REFERENCE=1 writes the references anew when a show changes; a frame that differs is also
// written into the build folder as <name>_actual.ppm, to be looked at.
#pragma once

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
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

// The frame reduced to the averages of box x box squares, as a binary PPM.
inline std::string reduced_ppm(const std::vector<uint32_t>& frame, int32_t w, int32_t h, int32_t box) {
    const int32_t rw = w / box, rh = h / box;
    std::string out = "P6\n" + std::to_string(rw) + " " + std::to_string(rh) + "\n255\n";
    for (int32_t y = 0; y < rh; ++y)
        for (int32_t x = 0; x < rw; ++x)
            for (int shift : {16, 8, 0}) {
                int32_t sum = 0;
                for (int32_t j = 0; j < box; ++j)
                    for (int32_t i = 0; i < box; ++i)
                        sum += (frame[size_t(y * box + j) * w + x * box + i] >> shift) & 0xFF;
                out += char(sum / (box * box));
            }
    return out;
}

// The frame reduced by box x box averages is not nearly black (mean of its bytes above min_mean) and
// matches data/<name>.ppm within 1 per value on average and 24 at worst.
inline void expect_pixels_match_reference(const std::vector<uint32_t>& frame, int32_t w, int32_t h,
                                          const std::string& name, int32_t box, double min_mean) {
    ASSERT_GT(w, 0);
    ASSERT_EQ(frame.size(), size_t(w) * h);
    // A relative source path (as a compiler cache may give it) is relative to the build folder.
    const std::filesystem::path reference = std::filesystem::path(TV_BUILD_DIR) /
                                            std::filesystem::path(__FILE__).parent_path() / "data" /
                                            (name + ".ppm");
    const std::string small = reduced_ppm(frame, w, h, box);
    const size_t header = small.find("255\n") + 4;
    int64_t total = 0;
    for (size_t i = header; i < small.size(); ++i) total += uint8_t(small[i]);
    EXPECT_GT(double(total) / double(small.size() - header), min_mean) << "the frame is nearly black";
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
    const std::string actual = std::string(TV_BUILD_DIR) + "/" + name + "_actual.ppm";
    if (worst > 0) write_file(actual, small);
    EXPECT_LE(difference, int64_t(small.size() - header)) << "more than 1 per value on average: " << actual;
    EXPECT_LE(worst, 24) << actual;
}

// The same for a PNG frame as tvframe saves it.
inline void expect_frame_matches_reference(const std::string& png_file, const std::string& name, int32_t box,
                                           double min_mean) {
    int32_t w = 0, h = 0;
    const std::vector<uint32_t> frame = png_pixels(read_file(png_file), &w, &h);
    expect_pixels_match_reference(frame, w, h, name, box, min_mean);
}

} // namespace tv::test
