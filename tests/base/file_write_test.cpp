#include "base/file_write.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/file_size_limit.h"

namespace tv::test {
namespace {

using Files = std::vector<std::string>;

TEST(FileWrite, WritesAndReplacesWholeFilesWithTheirMode) {
    TempFolder folder;
    ASSERT_TRUE(file_write_atomic("new.bin", std::string("first"), 0644));
    EXPECT_EQ(read_file("new.bin"), "first");
    ASSERT_TRUE(file_write_atomic("new.bin", std::string("second, longer"), 0600));
    ASSERT_TRUE(file_write_atomic("empty.bin", std::string(), 0600));
    EXPECT_EQ(read_file("new.bin"), "second, longer");
    EXPECT_EQ(read_file("empty.bin"), "");
    struct stat st;
    ASSERT_EQ(::stat("new.bin", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // An append reads what is there (nothing, the first time).
    ASSERT_TRUE(file_append_atomic("list.txt", "a\n", 0600));
    ASSERT_TRUE(file_append_atomic("list.txt", "b\n", 0600));
    EXPECT_EQ(read_file("list.txt"), "a\nb\n");
    EXPECT_EQ(files_below("."), (Files{"empty.bin", "list.txt", "new.bin"}));
}

// The temporary name is short whatever the target's: a name as long as the file system takes, and a
// path as long as it takes, are written and replaced whole; a name longer than that is refused.
TEST(FileWrite, NamesAsLongAsTheFileSystemTakesAreWritten) {
    TempFolder folder;
    // A path as long as the file system takes: a name of one byte in a folder of 16 levels.
    const std::string top = folder.path() + "/";
    std::string deep;
    while (top.size() + deep.size() + 251 + 2 < PATH_MAX - 1) deep += std::string(250, 'd') + "/";
    deep += std::string(PATH_MAX - 1 - top.size() - deep.size() - 2, 'e');
    std::filesystem::create_directories(deep);
    const std::string longest = top + deep + "/x";
    ASSERT_EQ(longest.size(), size_t(PATH_MAX - 1));
    struct Case {
        const char* what;
        std::string path;
        int error; // 0 when it is written
    } cases[] = {
        {"a name of NAME_MAX bytes", std::string(NAME_MAX, 'n'), 0},
        {"a name of NAME_MAX bytes in a folder", "sub/" + std::string(NAME_MAX, 'n'), 0},
        {"a path of PATH_MAX - 1 bytes", longest, 0},
        {"a name longer than NAME_MAX", std::string(NAME_MAX + 1, 'n'), ENAMETOOLONG},
    };
    std::filesystem::create_directory("sub");
    for (const Case& c : cases) {
        for (const char* bytes : {"first", "second, longer"}) {
            errno = 0;
            EXPECT_EQ(file_write_atomic(c.path, std::string(bytes), 0600), c.error == 0) << c.what;
            if (c.error) {
                EXPECT_EQ(errno, c.error) << c.what;
            } else {
                EXPECT_EQ(read_file(c.path), bytes) << c.what;
            }
        }
    }
    // Nothing else stays: no temporary file, and nothing for the name that was refused.
    EXPECT_EQ(files_below("."),
              (Files{deep + "/x", std::string(NAME_MAX, 'n'), "sub/" + std::string(NAME_MAX, 'n')}));
}

// A write that fails part of the way (the disk fills) or a name that cannot be taken leaves the old
// file as it was, or no file, and no temporary file.
TEST(FileWrite, AFailedWriteLeavesTheOldFileOrNone) {
    TempFolder folder;
    write_file("old.bin", "old content");
    write_file("list.txt", "a\n");
    std::filesystem::create_directory("folder.bin");
    const std::string big(4096, 'x');
    {
        FileSizeLimit full(100);
        errno = 0;
        EXPECT_FALSE(file_write_atomic("old.bin", big, 0644));
        EXPECT_EQ(errno, EFBIG);
        EXPECT_FALSE(file_write_atomic("fresh.bin", big, 0644));
        EXPECT_FALSE(file_append_atomic("list.txt", big, 0600));
    }
    {
        FileSizeLimit none(0); // the first byte fails
        EXPECT_FALSE(file_write_atomic("zero.bin", std::string("z"), 0644));
    }
    EXPECT_FALSE(file_write_atomic("folder.bin", std::string("over a folder"), 0644));
    EXPECT_FALSE(file_write_atomic("missing/inside.bin", std::string("no folder"), 0644));
    EXPECT_EQ(read_file("old.bin"), "old content");
    EXPECT_EQ(read_file("list.txt"), "a\n");
    EXPECT_TRUE(std::filesystem::is_directory("folder.bin"));
    EXPECT_EQ(files_below("."), (Files{"list.txt", "old.bin"}));
}

} // namespace
} // namespace tv::test
