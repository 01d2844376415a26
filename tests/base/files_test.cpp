#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/file_fixture.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "base/mem.h"
#include "base/pack.h"
#include "gfx/picture_file.h"
#include "gfx/text_ttf.h"

namespace tv {
namespace {

using test::contains;
using test::pack_image;
using test::read_file;
using test::TempFolder;
using test::write_file;

TEST(Files, LooseFileReadWholeWithSpareZeroWhateverTheCase) {
    TempFolder tmp;
    write_file("dat/sub/notes.txt", "hello");
    for (const char* name : {"sub\\notes.txt", "SUB\\Notes.TXT", "sub/notes.txt"}) {
        uint8_t* block = nullptr;
        int64_t before = MEM_TOTAL;
        ASSERT_EQ(file_read_all(test::dat(name), &block), 5) << name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 5), "hello");
        EXPECT_EQ(block[5], 0);
        EXPECT_EQ(MEM_TOTAL - before, 6 + 5); // the block, then the length on top
        std::free(block);
    }
    uint8_t* block = nullptr;
    std::string absolute = tmp.path() + "/dat/sub/notes.txt";
    ASSERT_EQ(file_host_read_all(absolute.c_str(), &block), 5);
    std::free(block);
}

TEST(Files, MissingFileLogsAndLeavesTheFlagCleared) {
    TempFolder tmp;
    uint8_t* block = reinterpret_cast<uint8_t*>(&tmp);
    testing::internal::CaptureStderr();
    EXPECT_EQ(file_read_all(test::dat("Missing.TXT"), &block), -1);
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "FILEREAD ERROR: Missing.TXT"));
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(RESOURCE_ERROR, 0);
    // A failed allocation is a failure too.
    write_file("dat/a.txt", "abc");
    mem_fail_next(1);
    EXPECT_EQ(file_read_all(test::dat("a.txt"), &block), -1);
    EXPECT_EQ(RESOURCE_ERROR, 0);
}

TEST(Files, OpenExistsAndCurrentDir) {
    TempFolder tmp;
    write_file("dat/list.txt", "x");
    int fd = file_open(test::dat("LIST.txt"));
    ASSERT_GE(fd, 0);
    char c = 0;
    EXPECT_EQ(::read(fd, &c, 1), 1);
    EXPECT_EQ(c, 'x');
    ::close(fd);
    EXPECT_EQ(file_exists(test::dat("list.txt")), 1);
    EXPECT_EQ(file_exists(test::dat("other.txt")), 0);
    EXPECT_EQ(file_open(test::dat("other.txt")), -1);
    // A folder is not a file.
    std::filesystem::create_directories("dat/folder");
    EXPECT_EQ(file_open(test::dat("folder")), -1);
    EXPECT_EQ(file_exists(test::dat("folder")), 0);
    EXPECT_EQ(file_exists(test::dat("")), 0);
    std::string absolute = tmp.path() + "/dat/list.txt";
    EXPECT_TRUE(file_host_exists(absolute.c_str()));
    char dir[512];
    EXPECT_EQ(file_current_dir(dir, sizeof dir), static_cast<int32_t>(tmp.path().size()));
    EXPECT_EQ(std::string(dir), std::filesystem::canonical(tmp.path()).string());
}

// Creates a file through file_create and returns the name it got under dat/ ("" on failure).
std::string create_named(const char* name, uint8_t overwrite, const char* text) {
    std::vector<std::string> before;
    for (auto& e : std::filesystem::recursive_directory_iterator("dat")) before.push_back(e.path().string());
    int fd = file_create(test::dat(name), overwrite);
    if (fd < 0) return "";
    EXPECT_EQ(::write(fd, text, std::strlen(text)), static_cast<ssize_t>(std::strlen(text)));
    struct stat st;
    ::fstat(fd, &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::close(fd);
    for (auto& e : std::filesystem::recursive_directory_iterator("dat")) {
        std::string p = e.path().string();
        if (std::find(before.begin(), before.end(), p) == before.end()) return p;
    }
    return "(same)";
}

TEST(Files, CreateNumbersFreeNames) {
    TempFolder tmp;
    std::filesystem::create_directories("dat/rec");
    struct Case {
        const char* name;
        uint8_t overwrite;
        const char* want;
    } cases[] = {
        {"rec\\Show.ctl", 0, "dat/rec/show.ctl"},    {"rec\\show.ctl", 0, "dat/rec/show001.ctl"},
        {"rec\\show.ctl", 0, "dat/rec/show002.ctl"}, {"rec\\show.ctl", 1, "(same)"},
        {"rec\\plain", 0, "dat/rec/plain"},          {"rec\\plain", 0, "dat/rec/plain001"},
        {"rec\\a.b.tga", 0, "dat/rec/a.b.tga"},      {"rec\\a.b.tga", 0, "dat/rec/a.b001.tga"},
    };
    for (const Case& c : cases) EXPECT_EQ(create_named(c.name, c.overwrite, "new"), c.want) << c.name;
    EXPECT_EQ(read_file("dat/rec/show.ctl"), "new");
    // An existing file is opened without being cut.
    int fd = file_create(test::dat("rec\\show.ctl"), 1);
    ::close(fd);
    EXPECT_EQ(read_file("dat/rec/show.ctl"), "");

    // Past 999 the number widens.
    for (int n = 1; n <= 999; ++n)
        write_file("dat/rec/w" +
                       std::string(n < 10    ? "00"
                                   : n < 100 ? "0"
                                             : "") +
                       std::to_string(n) + ".t",
                   "");
    write_file("dat/rec/w.t", "");
    EXPECT_EQ(create_named("rec\\w.t", 0, "x"), "dat/rec/w1000.t");
}

// A link at the name of a file to be created, whether it is overwritten or numbered past, is refused
// and told: the file behind it keeps its bytes and its mode, and the link stays as it was.
TEST(Files, CreateRefusesALinkAtTheName) {
    TempFolder tmp;
    std::filesystem::create_directories("dat/rec");
    write_file("victim.txt", "keep");
    ASSERT_EQ(::chmod("victim.txt", 0644), 0);
    const std::string victim = tmp.path() + "/victim.txt";
    ASSERT_EQ(::symlink(victim.c_str(), "dat/rec/show.ctl"), 0);
    for (uint8_t overwrite : {0, 1}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(file_create(test::dat("rec\\show.ctl"), overwrite), -1) << int(overwrite);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(contains(err, "FILEREAD REFUSED: dat/rec/show.ctl is a link")) << err;
        EXPECT_TRUE(std::filesystem::is_symlink("dat/rec/show.ctl"));
        EXPECT_FALSE(std::filesystem::exists("dat/rec/show001.ctl"));
        EXPECT_EQ(read_file("victim.txt"), "keep");
        struct stat st {};
        ASSERT_EQ(::stat("victim.txt", &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
}

TEST(Files, NamesThatLeaveDatAreRefused) {
    TempFolder tmp;
    write_file("victim.txt", "keep");
    std::filesystem::create_directories("dat/sub");
    std::string absolute = tmp.path() + "/victim.txt";
    for (const char* name : {"../victim.txt", "..\\victim.txt", "sub/../../victim.txt", "sub\\..",
                             "/tmp/x.txt", "c:\\x.txt", "\\x.txt", absolute.c_str()}) {
        testing::internal::CaptureStderr();
        const DatName refused = file_dat_name(FileOrigin{"record"}, name);
        EXPECT_EQ(file_create(refused, 1), -1) << name;
        file_delete(refused);
        EXPECT_EQ(file_chmod(refused, 0777), -1) << name;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, std::string("> files < record refused, the name leaves dat/: ") + name + "\n");
    }
    EXPECT_EQ(read_file("victim.txt"), "keep");
    // Names with dots that are not ".." stay inside.
    EXPECT_EQ(create_named("sub\\..x.txt", 0, "ok"), "dat/sub/..x.txt");
    file_delete(test::dat("sub\\..X.txt"));
    EXPECT_FALSE(std::filesystem::exists("dat/sub/..x.txt"));
}

// The folders of a new file are made below dat/ (dat/ itself among them), and those that are there
// are kept; a refused name makes none, and a file in a folder's place stops it.
TEST(Files, TheFoldersOfANewFileAreMadeBelowDat) {
    TempFolder tmp;
    EXPECT_TRUE(file_make_folders(test::dat("slider\\Coast\\cliffs_t.tga")));
    EXPECT_TRUE(std::filesystem::is_directory("dat/slider/coast"));
    EXPECT_FALSE(std::filesystem::exists("dat/slider/coast/cliffs_t.tga"));
    write_file("dat/slider/coast/keep.txt", "kept");
    EXPECT_TRUE(file_make_folders(test::dat("slider\\coast\\x.tga")));
    EXPECT_EQ(read_file("dat/slider/coast/keep.txt"), "kept");
    write_file("dat/plain", "a file");
    EXPECT_FALSE(file_make_folders(test::dat("plain\\x.tga")));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file_make_folders(file_dat_name(FileOrigin{"test"}, "..\\up\\x.tga")));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists("up"));
}

// A relative name that leaves dat/ reaches no reader of the file layer, whoever formed it: each says
// so once and reads nothing. A list's line is named with its number.
TEST(Files, RelativeNamesThatLeaveDatAreNeverRead) {
    TempFolder tmp;
    write_file("victim.txt", "secret");
    write_file("victim.tga", std::string(18, '\0'));
    write_file("victim.ttf", "font");
    std::filesystem::create_directories("dat/sub");
    text_init();
    const struct {
        const char* name;
        std::function<bool(const DatName&)> refused;
        const char* where;
    } readers[] = {
        {"../victim.txt",
         [](const DatName& n) {
             uint8_t* block = nullptr;
             return file_read_all(n, &block) == -1 && block == nullptr;
         },
         "file_read_all"},
        {"sub/../../victim.txt", [](const DatName& n) { return file_open(n) == -1; }, "file_open"},
        {"sub\\..\\..\\victim.txt", [](const DatName& n) { return file_exists(n) == 0; }, "file_exists"},
        {"../*.txt", [](const DatName& n) { return file_count_matches(n) == 0; }, "file search"},
        {"../*.txt", [](const DatName& n) { return file_match_name(n, 0) == nullptr; }, "file search"},
        {"../*.txt", [](const DatName& n) { return file_match_exists(n) == 0; }, "file search"},
        {"../victim.tga",
         [](const DatName& n) {
             Picture p{};
             return file_load_picture(n, &p) == 1 && p.pixels == nullptr;
         },
         "file_load_picture"},
        {"../victim.ttf", [](const DatName& n) { return text_face_open(n) == nullptr; }, "font"},
    };
    for (const auto& r : readers) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(r.refused(file_dat_name(FileOrigin{r.where}, r.name))) << r.where << " " << r.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(
            contains(err, std::string("> files < ") + r.where + " refused, the name leaves dat/: " + r.name))
            << err;
        EXPECT_FALSE(contains(err, "FILEREAD ERROR")) << err; // one line says it
    }
    text_release();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file_dat_name(FileOrigin{"fonts\\list.txt", 3}, "/etc/victim").ok());
    EXPECT_TRUE(file_dat_name(FileOrigin{"fonts\\list.txt", 4}, "sub/in.txt").ok());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "> files < fonts\\list.txt line 3 refused, the name leaves dat/: /etc/victim\n");
}

// The gate judges the name given from outside and the whole it makes under its folder, and says a
// refusal once, naming the given name and where it came from.
TEST(Files, TheGateJudgesTheGivenNameAndTheWhole) {
    const struct {
        FileOrigin from;
        const char* folder;
        const char* given;
        const char* name; // the name let through, or null when refused
        const char* told;
    } cases[] = {
        {{"pics\\list.txt", 2}, "pics\\", "sub/a.tga", "pics\\sub/a.tga", ""},
        {{"pics\\list.txt", 2}, "pics\\", "..x.tga", "pics\\..x.tga", ""},
        {{"pics\\list.txt", 2}, "pics\\", "", "pics\\", ""},
        {{"key"}, "", "a\\b.txt", "a\\b.txt", ""},
        // Absolute under a folder would still stay below dat/, but the list meant a path of the host.
        {{"pics\\list.txt", 3},
         "pics\\",
         "/etc/passwd",
         nullptr,
         "> files < pics\\list.txt line 3 refused, the name leaves dat/: /etc/passwd\n"},
        {{"pics\\list.txt", 4},
         "pics\\",
         "c:\\x.tga",
         nullptr,
         "> files < pics\\list.txt line 4 refused, the name leaves dat/: c:\\x.tga\n"},
        {{"pics\\list.txt", 5},
         "pics\\",
         "\\x.tga",
         nullptr,
         "> files < pics\\list.txt line 5 refused, the name leaves dat/: \\x.tga\n"},
        {{"insert"},
         "",
         "a/../../x.tvs",
         nullptr,
         "> files < insert refused, the name leaves dat/: a/../../x.tvs\n"},
        {{"insert"}, "", "..", nullptr, "> files < insert refused, the name leaves dat/: ..\n"},
        // A folder of outside text that leaves dat/ is told whole.
        {{"dir_key"},
         "pictures\\..\\",
         "a.tga",
         nullptr,
         "> files < dir_key refused, the name leaves dat/: pictures\\..\\a.tga\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const DatName name = file_dat_name(c.from, c.folder, c.given);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told) << c.given;
        EXPECT_EQ(name.ok(), c.name != nullptr) << c.given;
        EXPECT_EQ(name.str(), c.name ? c.name : "") << c.given;
    }
    // A name in the show's folder itself, such as a script's music, has the same rule.
    testing::internal::CaptureStderr();
    EXPECT_STREQ(file_show_folder_name(FileOrigin{"music"}, "tone.wav").c_str(), "tone.wav");
    EXPECT_TRUE(file_show_folder_name(FileOrigin{"music"}, "tone.wav").ok());
    EXPECT_FALSE(file_show_folder_name(FileOrigin{"show.ctl", 7}, "../tone.wav").ok());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "> files < show.ctl line 7 refused, the name leaves the show's folder: ../tone.wav\n");
}

// A refused name reads, opens, finds and writes nothing, and adds no line of its own to the refusal.
TEST(Files, ARefusedNameReachesNoFile) {
    TempFolder tmp;
    write_file("victim.txt", "keep");
    write_file("dat/in.txt", "in");
    testing::internal::CaptureStderr();
    const DatName refused = file_dat_name(FileOrigin{"list.txt", 1}, "../victim.txt");
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(told, "list.txt line 1 refused")) << told;
    testing::internal::CaptureStderr();
    uint8_t* block = nullptr;
    EXPECT_EQ(file_read_all(refused, &block), -1);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(file_open(refused), -1);
    EXPECT_EQ(file_exists(refused), 0);
    EXPECT_EQ(file_create(refused, 1), -1);
    EXPECT_EQ(file_save(refused, 1, "x", 0600), "");
    file_delete(refused);
    EXPECT_EQ(file_chmod(refused, 0777), -1);
    EXPECT_EQ(file_count_matches(refused), 0);
    EXPECT_EQ(file_match_name(refused, 0), nullptr);
    EXPECT_EQ(file_match_exists(refused), 0);
    EXPECT_EQ(file_spot(refused).path, "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(read_file("victim.txt"), "keep");
    // The same file by its name inside dat/ reads as before.
    const DatName inside = file_dat_name(FileOrigin{"list.txt", 2}, "in.txt");
    ASSERT_EQ(file_read_all(inside, &block), 2);
    std::free(block);
    EXPECT_EQ(file_spot(inside).path, "dat/in.txt");
}

// A host path is used as it is: no pack, no dat/, no gate.
TEST(Files, HostPathsAreUsedAsTheyAre) {
    TempFolder tmp;
    write_file("folder/state.tvs", "abc");
    write_file("folder/other.tvs", "");
    const std::string absolute = tmp.path() + "/folder/state.tvs";
    uint8_t* block = nullptr;
    ASSERT_EQ(file_host_read_all(absolute.c_str(), &block), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 3), "abc");
    std::free(block);
    testing::internal::CaptureStderr();
    EXPECT_EQ(file_host_read_all("folder/missing.tvs", &block), -1);
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "FILEREAD ERROR: folder/missing.tvs"));
    EXPECT_TRUE(file_host_exists("folder/state.tvs"));
    EXPECT_FALSE(file_host_exists("folder/missing.tvs"));
    const int fd = file_host_open("folder/state.tvs", O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
    EXPECT_EQ(file_host_count_matches("folder/*.tvs"), 2);
    EXPECT_STREQ(file_host_match_name("folder/*.tvs", 1), "state.tvs");
    EXPECT_EQ(file_host_match_exists("folder/*.cmb"), 0);
}

TEST(Files, WildcardMatchesAreSortedNames) {
    TempFolder tmp;
    for (const char* f : {"dat/combos/b.cmb", "dat/combos/a.cmb", "dat/combos/c.CMB", "dat/combos/x.txt"})
        write_file(f, "");
    EXPECT_EQ(file_count_matches(test::dat("combos\\*.cmb")), 3);
    EXPECT_EQ(file_count_matches(test::dat("COMBOS\\*.*")), 4);
    const char* want[] = {"a.cmb", "b.cmb", "c.CMB"};
    for (int i = 0; i < 3; ++i) {
        const char* got = file_match_name(test::dat("combos\\*.cmb"), i);
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, want[i]);
    }
    EXPECT_EQ(file_match_name(test::dat("combos\\*.cmb"), 3), nullptr);
    EXPECT_EQ(file_match_name(test::dat("combos\\*.cmb"), -1), nullptr);
    EXPECT_EQ(file_match_exists(test::dat("combos\\?.txt")), 1);
    EXPECT_EQ(file_match_exists(test::dat("combos\\*.gif")), 0);
    EXPECT_EQ(file_host_match_exists("dat/combos/*.txt"), 1);
    EXPECT_EQ(file_host_count_matches((tmp.path() + "/dat/combos/*.cmb").c_str()), 3);
    EXPECT_EQ(file_count_matches(test::dat("nowhere\\*")), 0);
}

TEST(Files, ReplaceExtension) {
    struct Case {
        const char* name;
        const char* ending;
        size_t capacity;
        const char* want;
        int32_t dot;
    } cases[] = {
        {"pict.gif", ".tga", 64, "pict.tga", 4},
        {"pict", ".tga", 64, "pict", 0},
        {".gif", ".tga", 64, ".gif", 0},
        {"a.b.gif", "_t.tga", 64, "a.b_t.tga", 3},
        {"pict.gif", "_thumb.tga", 8, "pict_th", 4},
    };
    for (const Case& c : cases) {
        char dest[64];
        EXPECT_EQ(file_replace_ext(dest, c.capacity, c.name, c.ending), c.dot) << c.name;
        EXPECT_STREQ(dest, c.want);
    }
}

// One table for the line readers. Each case lists the lines (result, text) the handle reader and the
// text reader's list rule give, and those its table rule gives (byte 15 ordinary, no trimming).
struct LineCase {
    std::string input;
    int32_t capacity;
    uint8_t trim;
    std::vector<std::pair<int, std::string>> lines;
    std::vector<std::pair<int, std::string>> reader_lines;
};

std::vector<LineCase> line_cases() {
    return {
        {"a\r\nb", 16, 0, {{1, "a"}, {1, "b"}, {0, ""}}, {{1, "a"}, {1, "b"}, {0, ""}}},
        {"\n", 16, 0, {{1, ""}, {0, ""}}, {{1, ""}, {0, ""}}},
        {"ab\x0f"
         "c",
         16,
         0,
         {{1, "ab"}, {1, "c"}, {0, ""}},
         {{1, "ab\x0f"
              "c"},
          {0, ""}}},
        {"\x0f"
         "ab",
         16,
         0,
         {{0, ""}, {1, "ab"}, {0, ""}},
         {{1, "\x0f"
              "ab"},
          {0, ""}}},
        {"abcdef\n",
         4,
         0,
         {{1, "abc"}, {1, "def"}, {1, ""}, {0, ""}},
         {{1, "abc"}, {1, "def"}, {1, ""}, {0, ""}}},
        {"  Mixed Case  \nx",
         32,
         1,
         {{1, "mixed case"}, {1, "x"}, {0, ""}},
         {{1, "  Mixed Case  "}, {1, "x"}, {0, ""}}},
        {"", 16, 0, {{0, ""}}, {{0, ""}}},
        // A byte-order mark at the very start is no text; one further on is.
        {"\xEF\xBB\xBF$a,b\n\xEF\xBB\xBF"
         "c",
         32,
         0,
         {{1, "$a,b"},
          {1, "\xEF\xBB\xBF"
              "c"},
          {0, ""}},
         {{1, "$a,b"},
          {1, "\xEF\xBB\xBF"
              "c"},
          {0, ""}}},
    };
}

TEST(Files, LineReadersOnOneTable) {
    TempFolder tmp;
    for (const LineCase& c : line_cases()) {
        write_file("lines.txt", c.input);
        int fd = ::open("lines.txt", O_RDONLY);
        ASSERT_GE(fd, 0);
        const int32_t length = static_cast<int32_t>(c.input.size());
        TextReader list, table;
        text_reader_init(&list, c.input.data(), length, "lines.txt", TEXT_LIST, c.trim);
        text_reader_init(&table, c.input.data(), length, "lines.txt", TEXT_PLAIN);
        std::vector<char> dest(static_cast<size_t>(c.capacity));
        int32_t file_line = 0;
        for (const auto& [result, text] : c.lines) {
            EXPECT_EQ(file_read_line(fd, dest.data(), c.capacity, c.trim), result) << c.input;
            EXPECT_EQ(std::string(dest.data()), text) << c.input;
            const int32_t start = list.pos;
            EXPECT_EQ(text_reader_line(&list, dest.data(), c.capacity), result) << c.input;
            EXPECT_EQ(std::string(dest.data()), text) << c.input;
            // A line's number counts the line feeds before it: the pieces of a long line share one.
            if (result)
                file_line =
                    1 + static_cast<int32_t>(std::count(c.input.begin(), c.input.begin() + start, '\n'));
            EXPECT_EQ(list.line, file_line) << c.input;
        }
        for (const auto& [result, text] : c.reader_lines) {
            EXPECT_EQ(text_reader_line(&table, dest.data(), c.capacity), result) << c.input;
            EXPECT_EQ(std::string(dest.data()), text) << c.input;
        }
        ::close(fd);
    }
    // A read position outside the block, or no room for a character, gives no line.
    char dest[8];
    for (const int32_t pos : {7, -1}) {
        TextReader outside;
        text_reader_init(&outside, "abc", 3, "abc", TEXT_LIST);
        outside.pos = pos;
        EXPECT_EQ(text_reader_line(&outside, dest, sizeof dest), 0) << pos;
    }
    TextReader narrow;
    text_reader_init(&narrow, "abc", 3, "abc", TEXT_LIST);
    EXPECT_EQ(text_reader_line(&narrow, dest, 1), 0);
    EXPECT_EQ(file_read_line(-1, dest, sizeof dest, 0), 0);
}

// Read system calls of this process so far, as the kernel counts them.
int64_t read_calls() {
    std::string io = read_file("/proc/self/io");
    size_t at = io.find("syscr: ");
    return at == std::string::npos ? -1 : std::atoll(io.c_str() + at + 7);
}

// The handle reader reads in blocks, not a system call per byte, and leaves the handle right after the
// line it delivered, so what is read next starts there; a pipe, which cannot seek, gives the same lines.
// A text reader that read its file through the file layer tells where each line came from, so that a
// name on the line goes to the gate with it; a reader may keep another name for its own log lines.
TEST(Files, TheTextReaderTellsWhereItsLinesCameFrom) {
    TempFolder tmp;
    write_file("dat/maps/list.txt", "a a.tga\r\n\nB ../b.tga\n");
    const DatName name = test::dat("maps\\list.txt");
    TextReader reader;
    ASSERT_TRUE(text_reader_open(&reader, name, TEXT_LIST, 1));
    reader.what = "fader_init";
    char line[32];
    std::vector<std::string> told;
    while (text_reader_line(&reader, line, sizeof line)) {
        const FileOrigin at = text_reader_origin(&reader);
        told.push_back(std::string(at.where) + ":" + std::to_string(at.line) + ":" + line);
    }
    text_reader_close(&reader);
    EXPECT_EQ(told, (std::vector<std::string>{"maps\\list.txt:1:a a.tga",
                                              "maps\\list.txt:2:", "maps\\list.txt:3:b ../b.tga"}));
    EXPECT_EQ(reader.block, nullptr);
    // A file that cannot be read gives no reader, with the file layer's line.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(text_reader_open(&reader, test::dat("maps\\missing.txt"), TEXT_LIST, 1));
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "FILEREAD ERROR: maps\\missing.txt"));
    EXPECT_EQ(text_reader_line(&reader, line, sizeof line), 0);
}

TEST(Files, TheHandleReaderReadsInBlocksAndStopsAfterItsLine) {
    TempFolder tmp;
    const std::string long_line(4000, 'q');
    write_file("lines.txt", long_line + "\nsecond\r\nthird");
    int fd = ::open("lines.txt", O_RDONLY);
    ASSERT_GE(fd, 0);
    std::vector<char> dest(5000);
    int64_t before = read_calls();
    ASSERT_EQ(file_read_line(fd, dest.data(), int32_t(dest.size()), 0), 1);
    int64_t calls = read_calls() - before;
    EXPECT_EQ(std::string(dest.data()), long_line);
    if (before >= 0) EXPECT_LT(calls, 40); // a byte at a time would be 4001 calls
    char next[3] = {};
    ASSERT_EQ(::read(fd, next, 2), 2);
    EXPECT_EQ(std::string(next), "se");
    ASSERT_EQ(file_read_line(fd, dest.data(), int32_t(dest.size()), 0), 1);
    EXPECT_EQ(std::string(dest.data()), "cond");
    ASSERT_EQ(file_read_line(fd, dest.data(), int32_t(dest.size()), 0), 1);
    EXPECT_EQ(std::string(dest.data()), "third");
    EXPECT_EQ(file_read_line(fd, dest.data(), int32_t(dest.size()), 0), 0);
    ::close(fd);

    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const std::string text = "one\ntwo\n";
    ASSERT_EQ(::write(pipe_fds[1], text.data(), text.size()), ssize_t(text.size()));
    ::close(pipe_fds[1]);
    for (const char* want : {"one", "two"}) {
        ASSERT_EQ(file_read_line(pipe_fds[0], dest.data(), int32_t(dest.size()), 0), 1);
        EXPECT_EQ(std::string(dest.data()), want);
    }
    EXPECT_EQ(file_read_line(pipe_fds[0], dest.data(), int32_t(dest.size()), 0), 0);
    ::close(pipe_fds[0]);
}

TEST(Files, PackComesBeforeDatAndNamesAreLowerCased) {
    TempFolder tmp;
    write_file("tarvelin.dat", pack_image({{"tarvelin\\both.txt", "from the pack", false},
                                           {"tarvelin\\combos\\one.cmb", "init\r\nblur,on\r\n", true},
                                           {"tarvelin\\after.txt", "NEXT ENTRY BYTES", true}}));
    ASSERT_EQ(pack_open("none"), 0);
    write_file("dat/tarvelin/both.txt", "from dat/");
    write_file("dat/tarvelin/only.txt", "loose");
    struct Case {
        const char* name;
        const char* want;
    } cases[] = {
        {"tarvelin\\both.txt", "from the pack"},
        {"TARVELIN\\Both.TXT", "from the pack"},
        {"tarvelin/both.txt", "from the pack"},
        {"tarvelin\\only.txt", "loose"},
    };
    for (const Case& c : cases) {
        uint8_t* block = nullptr;
        int32_t len = file_read_all(test::dat(c.name), &block);
        ASSERT_EQ(len, static_cast<int32_t>(std::strlen(c.want))) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block), static_cast<size_t>(len)), c.want);
        std::free(block);
    }
    // A name with ':' is refused, never a pack entry.
    EXPECT_EQ(file_open(test::dat("tarvelin\\both.txt:x")), -1);
    // A pack-only name counts as existing when new files are numbered.
    EXPECT_EQ(file_exists(test::dat("TARVELIN\\COMBOS\\ONE.CMB")), 1);
    std::filesystem::create_directories("dat/tarvelin/combos");
    int fd = file_create(test::dat("tarvelin\\combos\\one.cmb"), 0);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(std::filesystem::exists("dat/tarvelin/combos/one001.cmb"));
}

TEST(Files, PlainPackEntryOpensAsItsOwnBytesOnly) {
    TempFolder tmp;
    write_file("tarvelin.dat", pack_image({{"c\\one.cmb", "init\r\nblur,on", true},
                                           {"c\\next.txt", "NEXT ENTRY BYTES", true}}));
    ASSERT_EQ(pack_open("none"), 0);
    int fd = file_open(test::dat("c\\one.cmb"));
    ASSERT_GE(fd, 0);
    char line[128];
    EXPECT_EQ(file_read_line(fd, line, sizeof line, 0), 1);
    EXPECT_STREQ(line, "init");
    EXPECT_EQ(file_read_line(fd, line, sizeof line, 0), 1);
    EXPECT_STREQ(line, "blur,on");
    EXPECT_EQ(file_read_line(fd, line, sizeof line, 0), 0);
    EXPECT_EQ(::lseek(fd, 0, SEEK_END), 13);
    ::close(fd);
    // The pack file gone: opening its entry fails and raises the flag.
    std::filesystem::remove("tarvelin.dat");
    EXPECT_EQ(file_open(test::dat("c\\one.cmb")), -1);
    EXPECT_EQ(RESOURCE_ERROR, 1);
    uint8_t* block = nullptr;
    EXPECT_EQ(file_read_all(test::dat("c\\one.cmb"), &block), -1);
    EXPECT_EQ(RESOURCE_ERROR, 0);
}

TEST(Files, PictureDispatchRefusesWhileTheReadersRefuse) {
    TempFolder tmp;
    write_file("dat/p.tga", "not a picture");
    write_file("dat/p.bmp", "not a picture");
    for (const char* name : {"P.TGA", "p.jpg", "p.jpeg", "p.bmp", "x"}) {
        Picture pic{};
        testing::internal::CaptureStderr();
        EXPECT_EQ(file_load_picture(test::dat(name), &pic), 1) << name;
        EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), std::string("FILEREAD ERROR: ") + name));
        EXPECT_EQ(RESOURCE_ERROR, 0);
        EXPECT_EQ(pic.pixels, nullptr);
    }
}

} // namespace
} // namespace tv
