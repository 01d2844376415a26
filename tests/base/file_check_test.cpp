// Special and oversized files in the show's folder: each is refused with a log line naming it, at
// once, instead of blocking the reader (a FIFO without a writer) or filling memory (a sparse file).
#include "base/file_check.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/file_fixture.h"
#include "base/files.h"
#include "base/pack.h"
#include "gfx/picture.h"
#include "gfx/picture_file.h"
#include "gfx/tga.h"

namespace tv {
namespace {

using test::contains;

void make_folder_of(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
}

void make_fifo(const std::string& path) {
    make_folder_of(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

void make_sparse(const std::string& path, int64_t size) {
    make_folder_of(path);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

TEST(FileCheck, LimitsFollowTheKindOfFile) {
    const struct {
        const char* name;
        int64_t limit;
    } cases[] = {
        {"dalmor.ctl", 64LL << 20},         {"a\\b\\list.txt", 64LL << 20}, {"model.3D", 64LL << 20},
        {"fonts/face.ttf", 64LL << 20},     {"quelb.mp3", 2048LL << 20},    {"clips/x.avi", 2048LL << 20},
        {"tarvelin\\pic.tga", 256LL << 20}, {"fft_25.data", 256LL << 20},   {"noext", 256LL << 20},
        {"dir.ctl/file", 256LL << 20},
    };
    for (const auto& c : cases) EXPECT_EQ(file_size_limit(c.name), c.limit) << c.name;
}

// Every reader of the show's files, each given a FIFO, a device, a sparse file past its kind's limit
// and a folder in place of its file. A FIFO used to block the reader for good.
TEST(FileCheck, SpecialAndHugeFilesAreRefusedByEveryReader) {
    test::TempFolder folder;
    make_fifo("dat/fifo.ctl");
    ASSERT_EQ(::symlink("/dev/zero", "dat/device.txt"), 0);
    make_sparse("dat/huge.ctl", (64LL << 20) + 1);
    make_fifo("dat/fifo.tga");
    make_sparse("dat/huge.tga", (256LL << 20) + 1);
    std::filesystem::create_directories("dat/folder.tga");
    make_fifo("fifo.dat");

    struct Refusal {
        const char* name;
        const char* logged; // part of the refusal line
    };
    const Refusal reads[] = {
        {"fifo.ctl", "dat/fifo.ctl is not a regular file"},
        {"device.txt", "dat/device.txt is not a regular file"},
        {"huge.ctl", "dat/huge.ctl is 67108865 bytes, more than the 67108864"},
    };
    for (const auto& c : reads) {
        testing::internal::CaptureStderr();
        uint8_t* block = nullptr;
        EXPECT_EQ(file_read_all(test::dat(c.name), &block), -1) << c.name;
        EXPECT_EQ(block, nullptr);
        EXPECT_EQ(file_open(test::dat(c.name)), -1) << c.name;
        EXPECT_EQ(file_exists(test::dat(c.name)), 0) << c.name;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(contains(err, c.logged)) << err;
        EXPECT_TRUE(contains(err, std::string("FILEREAD ERROR: ") + c.name)) << err;
    }

    const Refusal pictures[] = {
        {"fifo.tga", "dat/fifo.tga is not a regular file"},
        {"huge.tga", "dat/huge.tga is 268435457 bytes"},
        {"folder.tga", "FILEREAD ERROR: folder.tga"},
    };
    for (const auto& c : pictures) {
        testing::internal::CaptureStderr();
        Picture p{};
        EXPECT_EQ(file_load_picture(test::dat(c.name), &p), 1) << c.name;
        EXPECT_EQ(p.pixels, nullptr);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(contains(err, c.logged)) << err;
    }

    // The pack names the file and the check it failed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(pack_open_file("fifo.dat"), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(err, "> datapack < fifo.dat refused: not a regular file")) << err;
    // A library that opens the path itself is asked first.
    EXPECT_FALSE(file_path_regular("dat/fifo.ctl"));
    EXPECT_TRUE(file_path_regular("dat/missing.ctl")); // the opener reports a missing file itself
}

// A picture's header is read and checked first: an image that claims more than the file holds is
// refused after its 18 header bytes, and a short file is a failure, never a smaller picture.
TEST(FileCheck, PicturesAreCheckedByTheirHeaderFirst) {
    test::TempFolder folder;
    std::string header(18, '\0');
    header[2] = 3;   // grey
    header[12] = 16; // 16 x 16
    header[14] = 16;
    header[16] = 8;
    const struct {
        const char* name;
        std::string bytes;
        int result;
    } cases[] = {
        {"whole.tga", header + std::string(256, '\x40'), 0},
        {"trailing.tga", header + std::string(256 + 1000, '\x40'), 0}, // what follows the image is left
        {"one_short.tga", header + std::string(255, '\x40'), -1},
        {"header_only.tga", header, -1},
        {"half_header.tga", header.substr(0, 9), -1},
    };
    for (const auto& c : cases) {
        test::write_file(c.name, c.bytes);
        Picture p{};
        EXPECT_EQ(tga_load_path(c.name, &p), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(p.width, 16);
            EXPECT_EQ(p.pixels[255], 0x40);
        } else {
            EXPECT_EQ(p.pixels, nullptr) << c.name;
        }
        std::free(p.pixels);
    }
}

} // namespace
} // namespace tv
