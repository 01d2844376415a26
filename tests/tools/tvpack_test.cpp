/*
 * Runs the built tvpack as a separate process on small folders made for the test at hand, and
 * checks its exit code, its printed words and the files it leaves. Several tests then read the
 * packs inside the test process through the program's own pack_open, file_open and file_read_all,
 * so that writer and reader are checked against each other. Each test makes its TempFolder before
 * anything else, since the relative paths that follow are meant to lie in it. Exit code 1 stands
 * for refused input and 2 for an unknown command.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/fd_io.h"
#include "base/file_fixture.h"
#include "base/file_size_limit.h"
#include "base/files.h"
#include "base/pack.h"
#include "run_program.h"

namespace tv {
namespace {

using test::contains;
using test::read_file;
using test::TempFolder;
using test::write_file;

using Result = test::RunResult;

Result run(const std::string& program, const std::vector<std::string>& args) {
    return test::run_program(program, args);
}

const std::string& TVPACK = test::BUILT_TVPACK;
const std::string& TARVELIN = test::BUILT_TARVELIN;

// The standard fixes the output of mt19937, so the same length and seed give the same bytes on
// each call; a test can ask for the expected bytes again instead of keeping them.
std::string noise(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

// Source files and the pack names they get.
struct SourceFile {
    const char* path;
    const char* name;
    std::string bytes;
    // True when the pack keeps the bytes as they are. It decides both the word expected in the
    // listing and how the round trip reads the entry back: through a descriptor when true, as a
    // whole decoded block when false.
    bool plain;
};

// Covers the edges of a round trip: capitals that must come out in lower case, two folders,
// Tarvelin and tarvelin, that fall together under one prefix, a file of no bytes, and data from 10
// bytes up to 65536. The .JPG, .jpeg, .ttf and .cmb files are the ones expected to stay plain.
std::vector<SourceFile> show_folder() {
    return {
        {"src/Tarvelin/Coltab.DAT", "tarvelin\\coltab.dat", noise(65536, 5), false},
        {"src/tarvelin/splash.tga", "tarvelin\\splash.tga", noise(4000, 6), false},
        {"src/dalmor.ctl", "dalmor.ctl", "00:00:00.000,start,0\r\n", false},
        {"src/pics/Photo.JPG", "pics\\photo.jpg", noise(2500, 7), true},
        {"src/pics/b.jpeg", "pics\\b.jpeg", noise(10, 8), true},
        {"src/fonts/sans.ttf", "fonts\\sans.ttf", noise(3000, 9), true},
        {"src/tarvelin/combos/one.cmb", "tarvelin\\combos\\one.cmb", "init\r\n", true},
        {"src/tarvelin/gui/guidev4.fnt", "tarvelin\\gui\\guidev4.fnt", noise(2048, 10), false},
        {"src/deep/a/b/empty.txt", "deep\\a\\b\\empty.txt", "", false},
    };
}

TEST(Tvpack, BuildListExtractRoundTrip) {
    TempFolder tmp;
    std::vector<SourceFile> files = show_folder();
    for (const SourceFile& f : files) write_file(f.path, f.bytes);
    Result built = run(TVPACK, {"build", "src", "src/tarvelin.dat"});
    ASSERT_EQ(built.code, 0) << built.out;
    EXPECT_TRUE(contains(built.out, "9 entries"));
    // Built again into the same folder, the earlier pack is not packed with it.
    built = run(TVPACK, {"build", "src", "src/tarvelin.dat"});
    ASSERT_EQ(built.code, 0) << built.out;
    EXPECT_TRUE(contains(built.out, "9 entries"));

    Result listed = run(TVPACK, {"list", "src/tarvelin.dat"});
    ASSERT_EQ(listed.code, 0) << listed.out;
    for (const SourceFile& f : files)
        EXPECT_TRUE(contains(listed.out, std::string(f.plain ? "plain " : "packed") + " " + f.name))
            << f.name;

    Result extracted = run(TVPACK, {"extract", "src/tarvelin.dat", "out"});
    ASSERT_EQ(extracted.code, 0) << extracted.out;
    for (const SourceFile& f : files) {
        std::string path = "out/" + std::string(f.name);
        for (char& c : path) c = c == '\\' ? '/' : c;
        EXPECT_EQ(read_file(path), f.bytes) << f.name;
    }

    // The program reads the same bytes: decoded entries whole, plain ones in place.
    std::filesystem::rename("src/tarvelin.dat", "tarvelin.dat");
    // No file called no-program exists here, so the pack that opens has to be the separate
    // tarvelin.dat just moved into the current folder.
    ASSERT_EQ(pack_open("no-program"), 0);
    for (const SourceFile& f : files) {
        if (f.plain) {
            int fd = file_open(test::dat(f.name));
            ASSERT_GE(fd, 0) << f.name;
            // The buffer is ten bytes longer than the entry, so a read that runs on into the next
            // entry returns too much and the comparison fails. A failed read gives -1, which
            // substr takes as the whole buffer, again ten bytes too long.
            std::string bytes(f.bytes.size() + 10, '\0');
            ssize_t n = ::read(fd, bytes.data(), bytes.size());
            ::close(fd);
            EXPECT_EQ(bytes.substr(0, static_cast<size_t>(n)), f.bytes) << f.name;
            continue;
        }
        uint8_t* block = nullptr;
        int32_t len = file_read_all(test::dat(f.name), &block);
        ASSERT_EQ(len, static_cast<int32_t>(f.bytes.size())) << f.name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block), static_cast<size_t>(len)), f.bytes);
        std::free(block);
    }
}

// Links are packed under their own names with what they lead to, wherever that lies; what is not a
// file or a folder is skipped with a word; the pack unpacks whole and the program finds every entry.
TEST(Tvpack, LinksArePackedUnderTheirOwnNames) {
    TempFolder tmp;
    namespace fs = std::filesystem;
    write_file("real.txt", "outside the folder");
    write_file("outer/c.txt", "in a folder outside");
    write_file("src/sub/b.txt", "below");
    fs::create_symlink("../real.txt", "src/link.txt");
    fs::create_symlink(fs::absolute("real.txt"), "src/sub/far.txt");
    fs::create_symlink("sub", "src/again");
    fs::create_symlink("../outer", "src/outer");
    fs::create_symlink("missing.txt", "src/dangling.txt");
    fs::create_symlink("/dev/null", "src/null");
    // Opening a FIFO for reading waits until something opens it for writing, so a build that
    // opened it before looking at its kind would hang here.
    ASSERT_EQ(::mkfifo("src/fifo", 0600), 0);
    Result built = run(TVPACK, {"build", "src", "tarvelin.dat"});
    ASSERT_EQ(built.code, 0) << built.out;
    // The six are link.txt, b.txt and far.txt under sub, the same two once more under again, and
    // c.txt under outer: a linked folder adds its files a second time.
    EXPECT_TRUE(contains(built.out, "6 entries")) << built.out;
    for (const char* skipped :
         {"src/fifo (a FIFO)", "src/null (a device)", "src/dangling.txt (a link that leads nowhere)"})
        EXPECT_TRUE(contains(built.out, std::string("tvpack: skipped ") + skipped)) << built.out;
    EXPECT_FALSE(contains(run(TVPACK, {"list", "tarvelin.dat"}).out, ".."));

    Result extracted = run(TVPACK, {"extract", "tarvelin.dat", "out"});
    ASSERT_EQ(extracted.code, 0) << extracted.out;
    const std::pair<const char*, const char*> files[] = {
        {"link.txt", "outside the folder"},
        {"sub\\far.txt", "outside the folder"},
        {"sub\\b.txt", "below"},
        {"again\\b.txt", "below"},
        {"again\\far.txt", "outside the folder"},
        {"outer\\c.txt", "in a folder outside"},
    };
    for (const auto& [name, bytes] : files) {
        std::string path = std::string("out/") + name;
        for (char& c : path) c = c == '\\' ? '/' : c;
        EXPECT_EQ(read_file(path), bytes) << name;
    }
    ASSERT_EQ(pack_open("no-program"), 0);
    for (const auto& [name, bytes] : files) {
        uint8_t* block = nullptr;
        int32_t len = file_read_all(test::dat(name), &block);
        ASSERT_EQ(len, static_cast<int32_t>(std::strlen(bytes))) << name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block), static_cast<size_t>(len)), bytes);
        std::free(block);
    }
}

// Names as long as a pack's name field holds (255 bytes below the folder, which is also the longest
// name of a file) pack and unpack whole, the entries after them too; a longer one is refused with its
// name before any pack is written.
TEST(Tvpack, NamesAsLongAsAPackHoldsRoundTripAndLongerOnesAreRefused) {
    TempFolder tmp;
    // The separators count towards the 255 bytes: 200 + 1 + 54 and 100 + 1 + 100 + 1 + 53 both
    // come to exactly that. The short names show whether the entries around a full name field are
    // still read correctly.
    const std::vector<std::string> packed = {
        "a.txt",
        std::string(255, 'n'),
        std::string(200, 'd') + "/" + std::string(54, 'f'),
        std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(53, 'f'),
        "z.txt",
    };
    for (size_t i = 0; i < packed.size(); ++i) write_file("src/" + packed[i], noise(100 + i, unsigned(i)));
    Result built = run(TVPACK, {"build", "src", "long.dat"});
    ASSERT_EQ(built.code, 0) << built.out;
    Result extracted = run(TVPACK, {"extract", "long.dat", "out"});
    ASSERT_EQ(extracted.code, 0) << extracted.out;
    EXPECT_TRUE(contains(extracted.out, "5 entries")) << extracted.out;
    for (size_t i = 0; i < packed.size(); ++i)
        EXPECT_EQ(read_file("out/" + packed[i]), noise(100 + i, unsigned(i))) << packed[i].size();
    EXPECT_EQ(test::files_below("out").size(), packed.size()); // no temporary file stays

    // These come to 256, 259 and 302 bytes. No single part is longer than 255, so the file system
    // can hold them and the refusal has to come from tvpack.
    const std::string refused[] = {
        std::string(200, 'd') + "/" + std::string(55, 'f'),
        std::string(250, 'd') + "/file.txt",
        std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(100, 'f'),
    };
    for (const std::string& name : refused) {
        std::filesystem::remove_all("big");
        write_file("big/a.txt", "before it");
        write_file("big/" + name, "too long");
        Result r = run(TVPACK, {"build", "big", "big.dat"});
        EXPECT_EQ(r.code, 1) << name.size();
        EXPECT_TRUE(contains(r.out, "tvpack: big/" + name + ": a name in a pack holds at most 255 bytes"))
            << r.out;
        EXPECT_FALSE(std::filesystem::exists("big.dat")) << name.size();
    }
}

// A copy of the program without any pack at its end.
void copy_program(const std::string& to) {
    std::string bytes = read_file(TARVELIN);
    int fd = ::open(TARVELIN.c_str(), O_RDONLY);
    int64_t tail = pack_tail_length(fd);
    ::close(fd);
    // The tail is the length of a pack appended to the built program; cutting it off leaves the
    // bare program, so the packs a test finds are those it adds itself.
    bytes.resize(bytes.size() - static_cast<size_t>(tail));
    write_file(to, bytes);
    std::filesystem::permissions(to, std::filesystem::perms::owner_all);
}

TEST(Tvpack, AppendedPackOpensAndIsReplacedWhenAppendedAgain) {
    TempFolder tmp;
    write_file("src/first.txt", "first pack");
    ASSERT_EQ(run(TVPACK, {"build", "src", "one.dat"}).code, 0);
    write_file("src/second.txt", "second pack");
    ASSERT_EQ(run(TVPACK, {"build", "src", "two.dat"}).code, 0);
    copy_program("tarvelin");
    // The bare size is the base for both checks below: after the second append the file must be
    // the bare program plus two.dat, with nothing of one.dat left between them.
    auto size = std::filesystem::file_size("tarvelin");
    Result appended = run(TVPACK, {"append", "tarvelin", "one.dat"});
    ASSERT_EQ(appended.code, 0) << appended.out;
    EXPECT_EQ(std::filesystem::file_size("tarvelin"), size + std::filesystem::file_size("one.dat"));
    ASSERT_EQ(run(TVPACK, {"append", "tarvelin", "two.dat"}).code, 0);
    EXPECT_EQ(std::filesystem::file_size("tarvelin"), size + std::filesystem::file_size("two.dat"));
    // There is no tarvelin.dat in this folder, so the pack must be found at the end of the program
    // file itself. It holds two entries because src still had first.txt when two.dat was built.
    ASSERT_EQ(pack_open("tarvelin"), 0);
    EXPECT_STREQ(PACK_PATH, "tarvelin");
    EXPECT_EQ(PACK_TABLES.count, 2);
    // A program file with a pack serves as a pack for the tool as well.
    Result listed = run(TVPACK, {"list", "tarvelin"});
    EXPECT_TRUE(contains(listed.out, "second.txt")) << listed.out;
}

TEST(Tvpack, ProgramRefusesAMissingOrDamagedPack) {
    TempFolder tmp;
    // An appended pack could stand in for the missing or damaged separate one, so the program must
    // start without any.
    copy_program("tarvelin");
    write_file("src/a.txt", "a");
    ASSERT_EQ(run(TVPACK, {"build", "src", "good.dat"}).code, 0);
    std::string damaged = read_file("good.dat");
    damaged[damaged.size() - 77] ^= 1; // the checksum
    struct Case {
        const char* what;
        std::string separate; // "tarvelin.dat", or none when empty
        const char* log;
    } cases[] = {
        {"no pack", "", nullptr},
        {"bad checksum", damaged, "datapack crc"},
        {"truncated", damaged.substr(0, 100), "datapack version"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("tarvelin.dat");
        if (!c.separate.empty()) write_file("tarvelin.dat", c.separate);
        Result r = run("./tarvelin", {"0"});
        EXPECT_NE(r.code, 0) << c.what;
        EXPECT_TRUE(contains(r.out, "FATAL: DONT MESS WITH MORVAX DATAPACK - LEET THE RITES"))
            << c.what << r.out;
        if (c.log) {
            EXPECT_TRUE(contains(r.out, c.log)) << c.what << r.out;
        }
    }
}

TEST(Tvpack, RefusesWhatCannotBePackedOrUnpacked) {
    TempFolder tmp;
    write_file("dup/Name.txt", "a");
    write_file("dup/name.TXT", "b");
    Result r = run(TVPACK, {"build", "dup", "dup.dat"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out, "two files share the name name.txt")) << r.out;
    for (int i = 0; i < 1025; ++i) write_file("many/f" + std::to_string(i), "");
    r = run(TVPACK, {"build", "many", "many.dat"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out, "too many entries: 1025")) << r.out;
    EXPECT_EQ(run(TVPACK, {"build", "missing", "x.dat"}).code, 1);
    EXPECT_EQ(run(TVPACK, {"list", "dup/Name.txt"}).code, 1);
    EXPECT_EQ(run(TVPACK, {"frobnicate"}).code, 2);

    // Links that lead back up make a loop; names a pack cannot hold as they stand.
    write_file("loop/sub/a.txt", "");
    // From loop/sub the link leads to loop, so following it would give sub/up/sub/up without end.
    std::filesystem::create_symlink("..", "loop/sub/up");
    r = run(TVPACK, {"build", "loop", "loop.dat"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out, "loop/sub/up leads back to a folder it is in")) << r.out;
    // A backslash is an ordinary character in a file name here but separates folders in a pack, so
    // the first name would turn into a step out of the folder. The colon in the second would read
    // as a drive letter on Windows.
    for (const char* name : {"..\\up.txt", "c:x.txt"}) {
        std::filesystem::remove_all("odd");
        write_file(std::string("odd/") + name, "");
        r = run(TVPACK, {"build", "odd", "odd.dat"});
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_TRUE(contains(r.out, "a name in a pack cannot hold")) << r.out;
    }
    // In lower case the file a and the folder A become the same name, and no folder could hold
    // both when the pack is unpacked.
    write_file("both/a", "");
    write_file("both/A/b.txt", "");
    r = run(TVPACK, {"build", "both", "both.dat"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out, "a is the name of a file and of a folder")) << r.out;
    for (const char* pack : {"loop.dat", "odd.dat", "both.dat"}) EXPECT_FALSE(std::filesystem::exists(pack));

    // A pack with a name that leaves the folder is refused before any entry is written.
    write_file("evil.dat", test::pack_image({{"ok.txt", "fine", false}, {"..\\escaped.txt", "bad", false}}));
    r = run(TVPACK, {"extract", "evil.dat", "out"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out, "entry name leaves the folder")) << r.out;
    EXPECT_FALSE(std::filesystem::exists("escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists("out/ok.txt"));
}

} // namespace
} // namespace tv
