/*
 * Runs the AVI reader over files made by write_avi, some of them then damaged with read_bytes,
 * put32 and write_bytes. The cases open a file with avi_open_path into the fixture's clip, and
 * those on whole files fetch frames by number with avi_frame and check the bitmap through
 * pixel_at. Expected pixels come from the fixture's own colour rule, so writer and reader have to
 * agree on it. TearDown closes the clip even when an assertion ends a test early.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "os/avi.h"
#include "os/avi_riff.h"
#include "os/media_fixtures.h"
#include "platform/avi_reader.h"

namespace tv {
namespace {

using test::AviFixture;

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}
// Overwrites four bytes in place, low byte first as RIFF stores numbers; the string never grows,
// so at + 3 must lie inside it.
void put32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
}

// Row 0 is the top of the picture but is stored last: in a 16 by 8 frame, pixel (0, 0) lies 7 * 16
// * 4 = 448 bytes past the header. The low byte comes first, so the result reads as 0x00RRGGBB.
uint32_t pixel_at(const uint8_t* frame, int32_t w, int32_t h, int32_t x, int32_t y) {
    const uint8_t* p = frame + AVI_BITMAP_HEADER_SIZE + (size_t(h - 1 - y) * w + x) * 4; // bottom-up rows
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t header_field(const uint8_t* frame, int at) {
    return int32_t(uint32_t(frame[at]) | uint32_t(frame[at + 1]) << 8 | uint32_t(frame[at + 2]) << 16 |
                   uint32_t(frame[at + 3]) << 24);
}

struct AviTest : ::testing::Test {
    test::TempDir dir;
    AviClip clip{};
    void TearDown() override { avi_close(&clip); }
};

TEST_F(AviTest, RawClipFactsAndExactPixelsInAnyOrder) {
    AviFixture f;
    f.colours = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};
    std::string path = dir.file("raw.avi");
    ASSERT_TRUE(test::write_avi(path, f));
    avi_init();
    ASSERT_EQ(avi_open_path(path.c_str(), &clip), 0);
    EXPECT_EQ(clip.open, 1);
    EXPECT_FLOAT_EQ(clip.fps, 30000.0f / 1001.0f);
    EXPECT_EQ(clip.length, 4u);
    EXPECT_EQ(clip.start, 0u);
    EXPECT_EQ(clip.width, 16);
    EXPECT_EQ(clip.height, 8);
    // The order goes back, repeats 3 and jumps, so a frame must not depend on which one was
    // fetched before it.
    for (int32_t n : {2, 0, 3, 3, 1, 0, 2}) {
        SCOPED_TRACE(n);
        const uint8_t* frame = avi_frame(&clip, n + int32_t(clip.start));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(header_field(frame, 0), 40);
        EXPECT_EQ(header_field(frame, 4), 16);
        EXPECT_EQ(header_field(frame, 8), 8); // positive: bottom-up
        EXPECT_EQ(frame[12] | frame[13] << 8, 1);
        EXPECT_EQ(frame[14] | frame[15] << 8, 32);
        EXPECT_EQ(header_field(frame, 16), 0);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 16; ++x)
                ASSERT_EQ(pixel_at(frame, 16, 8, x, y), test::avi_fixture_pixel(f, n, x, y)) << x << "," << y;
    }
    // With 4 frames the last valid number is 3, so 4 is the first one past the end.
    EXPECT_EQ(avi_frame(&clip, 4), nullptr);
    EXPECT_EQ(avi_frame(&clip, -1), nullptr);
    avi_close(&clip);
    EXPECT_EQ(clip.open, 0);
    EXPECT_EQ(avi_frame(&clip, 0), nullptr);
    avi_exit();
}

TEST_F(AviTest, MjpegClipFetchedBackwardsAndOutOfOrder) {
    AviFixture f;
    f.encoder = "mjpeg";
    f.width = 32;
    f.height = 16;
    f.rate = 25;
    f.scale = 1;
    // Red climbs and green falls by 20 a frame, so frame 5 is (100, 140, 35). A neighbouring frame
    // would miss by 20, well outside the tolerance of 6 that allows for lossy coding.
    for (int i = 0; i < 12; ++i)
        f.colours.push_back(uint32_t((i * 20) << 16 | (240 - i * 20) << 8 | (i * 7)));
    std::string path = dir.file("mjpeg.avi");
    ASSERT_TRUE(test::write_avi(path, f));
    ASSERT_EQ(avi_open_path(path.c_str(), &clip), 0);
    EXPECT_FLOAT_EQ(clip.fps, 25.0f);
    EXPECT_EQ(clip.length, 12u);
    EXPECT_EQ(clip.handler, avi_fourcc('M', 'J', 'P', 'G'));
    std::vector<int32_t> order;
    for (int32_t n = 11; n >= 0; --n) order.push_back(n);
    for (int32_t n : {5, 6, 7, 1, 11, 0, 4}) order.push_back(n);
    for (int32_t n : order) {
        SCOPED_TRACE(n);
        const uint8_t* frame = avi_frame(&clip, n);
        ASSERT_NE(frame, nullptr);
        uint32_t want = f.colours[size_t(n)];
        uint32_t got = pixel_at(frame, 32, 16, 9, 5);
        for (int shift : {0, 8, 16}) EXPECT_NEAR(int(got >> shift & 255), int(want >> shift & 255), 6);
        EXPECT_EQ(got >> 24, 0u);
    }
}

TEST_F(AviTest, RefusedFilesLeaveTheClipClosedWithTheStepsLogLine) {
    AviFixture good;
    good.colours = {0x112233, 0x445566};
    ASSERT_TRUE(test::write_avi(dir.file("good.avi"), good));
    std::string bytes = read_bytes(dir.file("good.avi"));
    // The first strh and strf tags belong to the only stream here, the video one; adding 8 below
    // skips the tag and the chunk size to reach the data.
    size_t strh = bytes.find("strh");
    size_t strf = bytes.find("strf");
    ASSERT_NE(strh, std::string::npos);
    ASSERT_NE(strf, std::string::npos);

    std::string zero_scale = bytes;
    // Offset 20 in the stream header is the scale, the divisor in rate / scale, so zero leaves no
    // frame rate.
    put32(zero_scale, strh + 8 + 20, 0);
    write_bytes(dir.file("zero_scale.avi"), zero_scale);
    std::string huge = bytes;
    put32(huge, strh + 8 + 48, 0); // no frame rectangle: the format's size counts
    put32(huge, strh + 8 + 52, 0);
    // Offset 4 in the bitmap header is the width.
    put32(huge, strf + 8 + 4, 100000);
    write_bytes(dir.file("huge.avi"), huge);
    write_bytes(dir.file("text.avi"), "RIFX this is not an AVI file at all");

    AviFixture sound;
    sound.with_video = false;
    sound.with_audio = true;
    ASSERT_TRUE(test::write_avi(dir.file("sound.avi"), sound));

    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"missing.avi", "error AVIFileOpen"},    {"text.avi", "error AVIFileOpen"},
        {"sound.avi", "error AVIFileGetStream"}, {"zero_scale.avi", "error AVIStreamInfo"},
        {"huge.avi", "error AVIStreamInfo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_NE(avi_open_path(dir.file(c.name).c_str(), &clip), 0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.line), std::string::npos);
        EXPECT_EQ(clip.open, 0);
        EXPECT_EQ(clip.file, nullptr);
        EXPECT_EQ(clip.stream, nullptr);
        avi_close(&clip);
    }
}

TEST_F(AviTest, CutFilesNeverReadPastTheirData) {
    AviFixture f;
    f.colours = {0x112233, 0x445566, 0x778899};
    std::string path = dir.file("cut.avi");
    ASSERT_TRUE(test::write_avi(path, f));
    std::string bytes = read_bytes(path);
    // 11 bytes end inside the 12-byte RIFF header, while the last cut loses only the file's tail.
    // A cut file may open or be refused and its frames may be null; neither is checked, because
    // the case is about getting through the reads without a crash.
    for (size_t keep :
         {size_t(11), size_t(40), size_t(100), size_t(200), bytes.size() / 2, bytes.size() - 20}) {
        SCOPED_TRACE(keep);
        write_bytes(path, bytes.substr(0, keep));
        if (avi_open_path(path.c_str(), &clip) == 0)
            for (int32_t n = 0; n < int32_t(clip.length); ++n) avi_frame(&clip, n);
        avi_close(&clip);
    }
    // A header list whose chunk sizes run past its end.
    std::vector<AviStreamHeader> streams;
    // The size is stored low byte first, so the list claims 0x7FFFFFFF bytes while only the 4 of
    // its type follow.
    const uint8_t bad[] = {'L', 'I', 'S', 'T', 0xFF, 0xFF, 0xFF, 0x7F, 's', 't', 'r', 'l'};
    EXPECT_FALSE(avi_riff_parse_hdrl(bad, sizeof bad, &streams));
}

TEST(AviClose, OnARecordNeverOpenedDoesNothing) {
    AviClip clip{};
    avi_close(&clip);
    EXPECT_EQ(clip.open, 0);
}

} // namespace
} // namespace tv
