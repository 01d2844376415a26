// JPEG reading, on pictures the tests compress with libjpeg themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/files.h"
#include "base/pack.h"
#include "base/pack_write.h"
#include "base/startup_state.h"
#include "fuzz/jpeg_fixture.h"
#include "gfx/jpeg.h"
#include "gfx/picture_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Quality 100 without chroma subsampling, so that the round trip stays close.
Bytes compress(int w, int h, int components, const Bytes& pixels) {
    return tv_fixture::jpeg_compress(w, h, components, pixels, 100, false, true);
}

// A smooth pattern, so that the lossy round trip stays within a few levels.
Bytes smooth(int w, int h, int components) {
    Bytes v;
    // Samples are interleaved row by row, so component c of pixel (x, y) sits at index (y * w + x)
    // * components + c. The cast keeps the sum modulo 256: x 19, y 11, c 2 gives 40 + 152 + 55 +
    // 60 = 307, stored as 51.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            for (int c = 0; c < components; c++) v.push_back(uint8_t(40 + 8 * x + 5 * y + 30 * c));
    return v;
}

// Global because the sink takes a plain function, which cannot carry a pointer to the fixture.
// SetUp empties it, and tests that count boxes empty it again before each load.
std::vector<std::string> BOXES;
void record_box(const char* title, const char* text) {
    BOXES.push_back(std::string(title) + "|" + text);
}

class JpegTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    // The test owns the pixels and releases them with free. A test that loads again after a
    // success frees them and resets the struct first, or the old buffer could leak or be freed
    // again in TearDown.
    tv::Picture picture{};
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel from sharing or
        // deleting each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("tv_jpeg_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        BOXES.clear();
        tv::JPEG_BOX_SINK.store(record_box);
    }
    void TearDown() override {
        // The sink and the running flag are globals that outlive the fixture, so both go back to
        // their idle values for the next test.
        tv::JPEG_BOX_SINK.store(nullptr);
        tv::ENGINE_RUNNING.store(0);
        std::free(picture.pixels);
        std::filesystem::remove_all(dir);
    }
    std::string write(const Bytes& b, const char* name = "t.jpg") {
        std::string path = (dir / name).string();
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
        return path;
    }
    // Loads the bytes and returns what standard error received meanwhile.
    std::string load(const Bytes& b, int* result, uint32_t offset = 0) {
        // Each call rewrites the same t.jpg. The capture starts after that, so the returned text
        // covers the load alone.
        std::string path = write(b);
        ::testing::internal::CaptureStderr();
        *result = tv::jpeg_load_path(path.c_str(), offset, &picture);
        return ::testing::internal::GetCapturedStderr();
    }
};

void expect_near_pixels(const tv::Picture& p, const Bytes& source, int components) {
    // Keeping the largest difference gives one failure per picture rather than one per sample.
    // Indexing by i assumes rows without padding.
    int worst = 0;
    for (int i = 0; i < p.width * p.height; i++)
        for (int c = 0; c < components; c++) {
            // 32-bit pixels hold blue, green, red, 255; the source is red, green, blue.
            int got = components == 1 ? p.pixels[i] : p.pixels[i * 4 + (2 - c)];
            worst = std::max(worst, std::abs(got - source[i * components + c]));
            if (components == 3) {
                ASSERT_EQ(p.pixels[i * 4 + 3], 255) << i;
            }
        }
    EXPECT_LE(worst, 3);
}

TEST_F(JpegTest, GreyAndColourPictures) {
    struct Case {
        int components;
        tv::PictureKind kind;
    } cases[] = {{1, tv::PIC_8}, {3, tv::PIC_32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        Bytes source = smooth(20, 12, c.components);
        int result = -2;
        EXPECT_EQ(load(compress(20, 12, c.components, source), &result), "");
        ASSERT_EQ(result, 0);
        EXPECT_EQ(picture.kind, c.kind);
        EXPECT_EQ(picture.width, 20);
        EXPECT_EQ(picture.height, 12);
        expect_near_pixels(picture, source, c.components);
        std::free(picture.pixels);
        // With the pointer back to null, TearDown has nothing left to free even if the next load
        // fails.
        picture = {};
    }
}

TEST_F(JpegTest, ReadsFromADistanceBeforeTheEnd) {
    Bytes source = smooth(16, 16, 3);
    Bytes jpeg = compress(16, 16, 3, source);
    Bytes file;
    file.reserve(777 + jpeg.size() + 100);
    file.insert(file.end(), 777, 0x5A);
    file.insert(file.end(), jpeg.begin(), jpeg.end());
    file.insert(file.end(), 100, 0xA5); // whatever follows the entry is never read
    int result = -2;
    // The offset counts back from the end of the file: the size is 777 + jpeg.size() + 100, so
    // this lands on index 777, the first byte of the JPEG.
    load(file, &result, uint32_t(jpeg.size() + 100));
    ASSERT_EQ(result, 0);
    EXPECT_EQ(picture.width, 16);
    expect_near_pixels(picture, source, 3);

    // Offset 0 reads the file from its first byte, which is not a JPEG here.
    std::free(picture.pixels);
    picture = {};
    std::string err = load(file, &result, 0);
    EXPECT_EQ(result, -1);
    EXPECT_NE(err.find("JPEG Error: Not a JPEG file: starts with 0x5a 0x5a"), std::string::npos) << err;
    // An offset past the start of the file fails too.
    load(file, &result, uint32_t(file.size() + 1));
    EXPECT_EQ(result, -1);
}

TEST_F(JpegTest, PictureLoaderReadsPackEntriesInPlaceAndLooseFiles) {
    Bytes grey = smooth(12, 10, 1), colour = smooth(9, 7, 3);
    Bytes packed = compress(12, 10, 1, grey), loose = compress(9, 7, 3, colour);
    // The second entry puts other data behind the JPEG, so the loader has to cope with a picture
    // that does not end where the pack ends.
    std::vector<tv::PackWriteEntry> entries = {
        {"pics\\grey.jpg", std::string(packed.begin(), packed.end()), true},
        {"pics\\after.txt", "an entry stored after the picture", false},
    };
    std::string image, error;
    ASSERT_TRUE(tv::pack_build_image(entries, &image, &error)) << error;
    std::filesystem::path old = std::filesystem::current_path();
    // The pack and the dat folder are opened by relative names, so the working directory must be
    // the temporary one until both loads are done.
    std::filesystem::current_path(dir);
    std::ofstream("tarvelin.dat", std::ios::binary) << image;
    std::filesystem::create_directories("dat/pics");
    write(loose, "dat/pics/colour.jpeg");
    ASSERT_EQ(tv::pack_open_file("tarvelin.dat"), 0);

    // The entry was stored as pics\grey.jpg; the different capitals check that lookup ignores
    // case.
    EXPECT_EQ(tv::file_load_picture(tv::test::dat("PICS\\Grey.jpg"), &picture), 0);
    EXPECT_EQ(picture.kind, tv::PIC_8);
    expect_near_pixels(picture, grey, 1);
    std::free(picture.pixels);
    picture = {};
    // This name is not in the pack, so the picture has to come from the loose file under dat/pics.
    EXPECT_EQ(tv::file_load_picture(tv::test::dat("pics\\colour.jpeg"), &picture), 0);
    EXPECT_EQ(picture.kind, tv::PIC_32);
    EXPECT_EQ(picture.width, 9);
    expect_near_pixels(picture, colour, 3);
    tv::pack_clear();
    // Restored before TearDown, which deletes the directory the test was working in.
    std::filesystem::current_path(old);
}

TEST_F(JpegTest, RefusedFilesLeaveThePictureAlone) {
    Bytes cmyk = compress(8, 8, 4, smooth(8, 8, 4));
    Bytes huge = compress(8, 8, 1, smooth(8, 8, 1));
    // After the two marker bytes come a two-byte length and one precision byte, so height is at i
    // + 5 and width at i + 7, high byte first. 0xEA60 makes both 60000, or 3,600,000,000 pixels,
    // while the compressed data stays that of an 8 x 8 picture.
    for (size_t i = 0; i + 8 < huge.size(); i++)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) { // the frame header: height and width follow
            huge[i + 5] = huge[i + 7] = 0xEA;
            huge[i + 6] = huge[i + 8] = 0x60;
            break;
        }
    struct Case {
        const char* what;
        Bytes data;
        const char* message; // null: nothing on standard error
        size_t boxes;
    } cases[] = {
        {"CMYK", cmyk, nullptr, 0},
        {"too large", huge, "jpeg: ", 0},
        {"not a JPEG", Bytes(300, 'x'), "JPEG Error: Not a JPEG file: starts with 0x78 0x78", 1},
    };
    // With the engine running a box is possible, so the zero counts below show that those refusals
    // raise none, not merely that boxes were held back.
    tv::ENGINE_RUNNING.store(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BOXES.clear();
        int result = -2;
        std::string err = load(c.data, &result);
        EXPECT_EQ(result, -1);
        // The picture is not reset between cases, so these checks also catch a refused load that
        // wrote to it.
        EXPECT_EQ(picture.kind, tv::PIC_NONE);
        EXPECT_EQ(picture.pixels, nullptr);
        if (c.message)
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
        EXPECT_EQ(BOXES.size(), c.boxes);
    }
    EXPECT_EQ(tv::jpeg_load_path((dir / "missing.jpg").c_str(), 0, &picture), -1);
}

TEST_F(JpegTest, TruncatedFileWarnsOnceAndStillDecodes) {
    Bytes jpeg = compress(64, 64, 3, smooth(64, 64, 3));
    // Half the bytes still hold the headers and part of the image data. libjpeg treats the early
    // end as a warning and carries on, hence result 0 and the full width.
    Bytes cut(jpeg.begin(), jpeg.begin() + jpeg.size() / 2);
    for (int running : {0, 1}) {
        SCOPED_TRACE(running);
        tv::ENGINE_RUNNING.store(uint8_t(running));
        BOXES.clear();
        int result = -2;
        std::string err = load(cut, &result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(picture.kind, tv::PIC_32);
        EXPECT_EQ(picture.width, 64);
        EXPECT_NE(err.find("JPEG Error: Premature end of JPEG file"), std::string::npos) << err;
        // The box only while the engine runs, never during loading.
        ASSERT_EQ(BOXES.size(), size_t(running));
        if (running) {
            // record_box joins title and text with a bar, so the box text lacks the "JPEG Error: "
            // prefix that standard error shows.
            EXPECT_EQ(BOXES[0], "JPEG Error|Premature end of JPEG file");
        }
        std::free(picture.pixels);
        picture = {};
    }
}

} // namespace
