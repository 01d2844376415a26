// scripts/check-paths on small objects that the test compiles with the build's own compiler: every
// spelling of a path call, a program start or a library load outside the file layer fails the check,
// naming the object and the symbol (a plain call, one through a macro, an alias, a using-declaration,
// an address or a function pointer alike), and so does any use of libav or SDL, a system call made by
// an instruction of its own, and a private name of the C library; what only looks like one (a member,
// a function of our own, a call into base/, the C++ library's own futex wait) passes. A build folder
// is read by the sources of its objects: the files of HOST_FILES get the host calls, base/ and os/ are
// read only for their functions that take a host path, each of which must be listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "tools/run_program.h"

namespace tv {
namespace {

using test::contains;
using test::TempFolder;
using test::write_file;

// The source tree; a relative source path (as a compiler cache may give it) is relative to the build
// folder.
std::filesystem::path source_top() {
    const std::filesystem::path here =
        std::filesystem::path(TV_BUILD_DIR) / std::filesystem::path(__FILE__).parent_path();
    return (here.parent_path().parent_path()).lexically_normal();
}

std::string check_paths() {
    return (source_top() / "scripts" / "check-paths").string();
}

constexpr const char* OWN_PATHS = "opens, lists, stats or changes a path by itself";
constexpr const char* PROGRAM = "starts a program or loads a library by itself";
constexpr const char* HOST_PATH = "takes a host path as it is";
constexpr const char* GATE = "judges a name by itself";
constexpr const char* SYSCALL = "calls the system by its number";
constexpr const char* INSTRUCTION =
    "\\(an instruction in tv::probe\\(char const\\*\\)\\) calls the system by its number";
constexpr const char* PRIVATE = "is a private name of the C library";
constexpr const char* PLATFORM = "calls libav or SDL by itself; these libraries are the platform layer's";

// The ways the project compiles: without optimisation (the debug and sanitizer builds), and optimised
// with the large-file and fortified forms of the C library's calls on top; both with debug lines, as
// the release build has them.
const std::vector<std::vector<std::string>> FLAG_SETS = {
    {"-O0", "-g"},
    {"-O3", "-g", "-D_FORTIFY_SOURCE=2", "-D_FILE_OFFSET_BITS=64"},
};

// A probe's source: the top (includes, declarations) and a function of namespace tv around the code,
// which may use the path p (or the parameters given).
std::string probe_source(const std::string& top, const std::string& code,
                         const std::string& params = "const char* p") {
    return top + "\nnamespace tv {\nvoid probe(" + params + ") {\n    " + code + "\n}\n} // namespace tv\n";
}

// Compiles name.cpp of the source into name.o in the current folder; the compiler's output on a
// failure.
bool compile(const std::string& name, const std::string& source, const std::vector<std::string>& flags,
             std::string* out) {
    write_file(name + ".cpp", source);
    std::vector<std::string> args{"-std=c++20", "-I" + (source_top() / "src").string()};
    args.insert(args.end(), flags.begin(), flags.end());
    args.insert(args.end(), {"-c", name + ".cpp", "-o", name + ".o"});
    const test::RunResult r = test::run_program(TV_CXX_COMPILER, args);
    *out = r.out;
    return r.code == 0;
}

struct FailCase {
    std::string top;
    std::string code;
    std::string symbol; // a regular expression for the symbol told
    const char* told;
};

// A C function of the C library in each of the forms its headers may give it.
std::string forms(const std::string& name) {
    return "(__x?)?" + name + "(64)?(_2|_chk)?";
}

// One of our functions in namespace tv, with any parameters.
std::string ours(const std::string& name) {
    return "tv::" + name + "\\(.*\\)";
}

// A C function of a library, declared by the probe itself, called with the path.
FailCase declared(const std::string& name, const char* told = OWN_PATHS) {
    return {"extern \"C\" int " + name + "(const char* path);", name + "(p);", name, told};
}

// Each case, compiled in each way, fails the check on its own, naming the probe's object, its source
// and the symbol.
void expect_each_fails(const std::vector<FailCase>& cases) {
    for (const std::vector<std::string>& flags : FLAG_SETS) {
        for (const FailCase& c : cases) {
            TempFolder tmp;
            std::string out;
            const std::string source = probe_source(c.top, c.code);
            ASSERT_TRUE(compile("probe", source, flags, &out)) << source << "\n" << out;
            const test::RunResult r = test::run_program(check_paths(), {"--objects", "probe.o"});
            EXPECT_EQ(r.code, 1) << source << "\n" << flags[0] << "\n" << r.out;
            const std::regex told("check-paths: probe\\.o \\(probe\\.cpp\\): \"(" + c.symbol + ")\" " +
                                  c.told);
            EXPECT_TRUE(std::regex_search(r.out, told)) << source << "\n" << flags[0] << "\n" << r.out;
        }
    }
}

TEST(CheckPaths, EachSpellingOfASystemCallFails) {
    const std::string fcntl = "#include <fcntl.h>";
    expect_each_fails({
        {fcntl, "open(p, O_RDONLY);", forms("open"), OWN_PATHS},
        {fcntl, "::open(p, O_RDONLY);", forms("open"), OWN_PATHS},
        {fcntl, "(open)(p, O_RDONLY);", forms("open"), OWN_PATHS},
        {fcntl, "__extension__ open(p, O_RDONLY);", forms("open"), OWN_PATHS},
        {fcntl + "\n#define OPEN_READ(path) open(path, O_RDONLY)", "OPEN_READ(p);", forms("open"), OWN_PATHS},
        {fcntl, "int (*f)(const char*, int, ...) = open;\n    f(p, O_RDONLY);", forms("open"), OWN_PATHS},
        {fcntl + "\nnamespace tv::io {\nusing ::open;\n}", "io::open(p, O_RDONLY);", forms("open"),
         OWN_PATHS},
        {"extern \"C\" int open(const char*, int, ...);", "open(p, 0);", forms("open"), OWN_PATHS},
        {fcntl, "open64(p, O_RDONLY);", forms("open"), OWN_PATHS},
        {fcntl, "openat(AT_FDCWD, p, O_RDONLY);", forms("openat"), OWN_PATHS},
        {fcntl, "creat64(p, 0644);", forms("creat"), OWN_PATHS},
        {"#include <cstdio>", "::std::fopen(p, \"rb\");", forms("fopen"), OWN_PATHS},
        {"#include <cstdio>\nnamespace s = std;", "s::fopen(p, \"rb\");", forms("fopen"), OWN_PATHS},
        {"#include <cstdio>", "fopen64(p, \"rb\");", forms("fopen"), OWN_PATHS},
        {"#include <cstdio>", "freopen(p, \"rb\", stdin);", forms("freopen"), OWN_PATHS},
        // A version asked for by name, and the C library's own names for its calls.
        {"#include <cstdio>\nextern \"C\" FILE* old_fopen(const char*, const char*);\n"
         "__asm__(\".symver old_fopen, fopen@GLIBC_2.2.5\");",
         "old_fopen(p, \"rb\");", "fopen@GLIBC_2\\.2\\.5", OWN_PATHS},
        declared("_IO_fopen"),
        declared("__open_nocancel"),
        declared("__libc_system", PROGRAM),
        declared("_IO_popen", PROGRAM),
        {"#include <cstdio>", "std::remove(p);", forms("remove"), OWN_PATHS},
        {"#include <cstdio>", "std::rename(p, \"b\");", forms("rename"), OWN_PATHS},
        {"#include <unistd.h>\n#include <sys/syscall.h>\n#include <fcntl.h>",
         "syscall(SYS_openat, AT_FDCWD, p, O_RDONLY);", "syscall", SYSCALL},
        // The C++ library's futex wait beside it makes it no less a call of the probe's own.
        {"#include <semaphore>\n#include <unistd.h>\n#include <sys/syscall.h>\n#include <fcntl.h>",
         "std::counting_semaphore<2> s{0};\n    s.release();\n    s.acquire();\n"
         "    syscall(SYS_openat, AT_FDCWD, p, O_RDONLY);",
         "syscall", SYSCALL},
        // A system call by an instruction of its own names no symbol: open(p, O_RDONLY) by its number,
        // spelled as the instruction or as its bytes, and the 32-bit entries.
        {"",
         "long r;\n    __asm__ volatile(\"syscall\" : \"=a\"(r) : \"a\"(2L), \"D\"(p), \"S\"(0L) : \"rcx\", "
         "\"r11\", \"memory\");",
         "syscall", INSTRUCTION},
        {"",
         "long r;\n    __asm__ volatile(\".byte 0x0f, 0x05\" : \"=a\"(r) : \"a\"(2L), \"D\"(p), \"S\"(0L) : "
         "\"rcx\", \"r11\", \"memory\");",
         "syscall", INSTRUCTION},
        {"", "__asm__ volatile(\"int $0x80\" : : \"a\"(5), \"b\"(p), \"c\"(0) : \"memory\");", "int \\$0x80",
         INSTRUCTION},
        // With prefixes the processor ignores before it.
        {"",
         "long r;\n    __asm__ volatile(\".byte 0x2e, 0x48, 0x0f, 0x05\" : \"=a\"(r) : \"a\"(2L), \"D\"(p), "
         "\"S\"(0L) : \"rcx\", \"r11\", \"memory\");",
         "cs rex\\.W syscall", INSTRUCTION},
        {"", "__asm__ volatile(\"sysenter\" : : \"a\"(5), \"b\"(p) : \"memory\");", "sysenter", INSTRUCTION},
        // The C library's private names: its own parts' way to the system's files, and another.
        declared("__nss_files_fopen", PRIVATE),
        declared("__nss_files_data_open", PRIVATE),
        {"#include <sys/stat.h>", "struct stat st;\n    stat(p, &st);", forms("stat"), OWN_PATHS},
        {"#include <sys/stat.h>", "struct stat64 st;\n    lstat64(p, &st);", forms("lstat"), OWN_PATHS},
        {"#include <sys/stat.h>\n#include <fcntl.h>", "struct stat64 st;\n    fstatat64(3, p, &st, 0);",
         forms("fstatat"), OWN_PATHS},
        {"#include <sys/stat.h>\n#include <fcntl.h>",
         "struct statx sx;\n    statx(AT_FDCWD, p, 0, STATX_SIZE, &sx);", forms("statx"), OWN_PATHS},
        {"#include <sys/stat.h>\n#include <fcntl.h>", "utimensat(AT_FDCWD, p, nullptr, 0);",
         forms("utimensat"), OWN_PATHS},
        {"#include <sys/statvfs.h>", "struct statvfs64 s;\n    statvfs64(p, &s);", forms("statvfs"),
         OWN_PATHS},
        {"#include <sys/xattr.h>", "char b[16];\n    getxattr(p, \"user.x\", b, sizeof b);",
         forms("getxattr"), OWN_PATHS},
        {"#include <sys/inotify.h>", "inotify_add_watch(3, p, IN_MODIFY);", forms("inotify_add_watch"),
         OWN_PATHS},
        {"#include <unistd.h>", "pathconf(p, _PC_NAME_MAX);", forms("pathconf"), OWN_PATHS},
        {"#include <unistd.h>", "access(p, R_OK);", forms("access"), OWN_PATHS},
        {"#include <unistd.h>", "unlink(p);", forms("unlink"), OWN_PATHS},
        {"#include <unistd.h>", "truncate64(p, 0);", forms("truncate"), OWN_PATHS},
        {"#include <unistd.h>", "char b[64];\n    readlink(p, b, sizeof b);", forms("readlink"), OWN_PATHS},
        {"#include <sys/stat.h>", "mkdir(p, 0755);", forms("mkdir"), OWN_PATHS},
        {"#include <dirent.h>", "opendir(p);", forms("opendir"), OWN_PATHS},
        // With large files, fts_open is fts64_open.
        {"#include <fts.h>",
         "char* paths[] = {const_cast<char*>(p), nullptr};\n    fts_open(paths, 0, nullptr);",
         "fts(64)?_open", OWN_PATHS},
        {"#include <fcntl.h>", "open_by_handle_at(3, nullptr, O_RDONLY);", forms("open_by_handle_at"),
         OWN_PATHS},
        {"#include <climits>\n#include <cstdlib>", "char b[PATH_MAX];\n    realpath(p, b);",
         forms("realpath"), OWN_PATHS},
        {"#include <cstdlib>", "canonicalize_file_name(p);", forms("canonicalize_file_name"), OWN_PATHS},
        // Starting a program and loading a library.
        {"#include <unistd.h>", "char* argv[] = {nullptr};\n    execv(p, argv);", forms("execv"), PROGRAM},
        {"#include <unistd.h>", "char* argv[] = {nullptr};\n    execvp(p, argv);", forms("execvp"), PROGRAM},
        {"#include <unistd.h>", "execl(p, p, nullptr);", forms("execl"), PROGRAM},
        {"#include <unistd.h>", "char* argv[] = {nullptr};\n    execve(p, argv, argv);", forms("execve"),
         PROGRAM},
        {"#include <spawn.h>\nextern char** environ;",
         "pid_t pid;\n    char* argv[] = {nullptr};\n    posix_spawn(&pid, p, nullptr, nullptr, argv, "
         "environ);",
         forms("posix_spawn"), PROGRAM},
        {"#include <cstdlib>", "system(p);", forms("system"), PROGRAM},
        {"#include <cstdlib>", "std::system(p);", forms("system"), PROGRAM},
        {"#include <cstdio>", "popen(p, \"r\");", forms("popen"), PROGRAM},
        {"#include <dlfcn.h>", "dlopen(p, RTLD_NOW);", forms("dlopen"), PROGRAM},
        {"#include <dlfcn.h>", "dlsym(RTLD_DEFAULT, p);", forms("dlsym"), PROGRAM},
        {"#include <wordexp.h>", "wordexp_t w;\n    wordexp(p, &w, 0);", forms("wordexp"), PROGRAM},
    });
}

// The C library's calls on a path that few programs make: mounts, swap, accounting, the mount table,
// IPC keys, message catalogues and the login records.
TEST(CheckPaths, TheRarerSystemCallsOnAPathFail) {
    std::vector<FailCase> cases;
    for (const char* name : {"open_tree", "move_mount", "mount_setattr", "swapon", "swapoff", "acct",
                             "setmntent", "ftok", "catopen", "utmpname", "updwtmp"})
        cases.push_back(declared(name));
    expect_each_fails(cases);
}

TEST(CheckPaths, TheFileStreamsAndTheFilesystemLibraryFail) {
    const std::string stream = R"(std::basic_(i|o)?f(stream|ilebuf)<.*)";
    expect_each_fails({
        {"#include <fstream>", "std::ifstream in(p);", stream, OWN_PATHS},
        {"#include <fstream>\n#include <string>", "std::ifstream in{std::string(p)};", stream, OWN_PATHS},
        {"#include <fstream>", "std::ofstream out;\n    out.open(p);", stream, OWN_PATHS},
        {"#include <fstream>", "std::fstream f(p, std::ios::in);", stream, OWN_PATHS},
        {"#include <fstream>", "std::filebuf b;\n    b.open(p, std::ios::in);", stream, OWN_PATHS},
        {"#include <fstream>", "std::wifstream in(p);", stream, OWN_PATHS},
        {"#include <fstream>", "std::basic_ofstream<char16_t> out(p);",
         stream + "|std::__basic_file<char>::open.*", OWN_PATHS},
        // The strings of the old ABI.
        {"#define _GLIBCXX_USE_CXX11_ABI 0\n#include <fstream>\n#include <string>",
         "std::ifstream in{std::string(p)};", stream, OWN_PATHS},
        {"#include <fstream>\nusing namespace std;", "ifstream in(p);", stream, OWN_PATHS},
        {"#include <fstream>\n#include <filesystem>", "std::ifstream in{std::filesystem::path(p)};",
         stream + "|std::filesystem::.*", OWN_PATHS},
        {"#include <filesystem>", "std::filesystem::exists(p);", "std::filesystem::.*", OWN_PATHS},
        {"#include <filesystem>\nnamespace fs = std::filesystem;", "fs::remove(p);", "std::filesystem::.*",
         OWN_PATHS},
        {"#include <filesystem>\nusing namespace std::filesystem;",
         "for (const directory_entry& e : directory_iterator(p)) (void)e;", "std::filesystem::.*", OWN_PATHS},
        {"#include <experimental/filesystem>", "std::experimental::filesystem::exists(p);",
         "std::experimental::filesystem::.*", OWN_PATHS},
    });
}

TEST(CheckPaths, TheLibrariesPathLoadersFail) {
    std::vector<FailCase> cases = {
        {"extern \"C\" int FT_New_Face(void*, const char*, long, void**);",
         "FT_New_Face(nullptr, p, 0, nullptr);", "FT_New_Face", OWN_PATHS},
        {"extern \"C\" int FT_Open_Face(void*, const void*, long, void**);",
         "FT_Open_Face(nullptr, p, 0, nullptr);", "FT_Open_Face", OWN_PATHS},
        {"extern \"C\" int FT_Attach_File(void*, const char*);", "FT_Attach_File(nullptr, p);",
         "FT_Attach_File", OWN_PATHS},
        {"extern \"C\" int avformat_open_input(void**, const char*, const void*, void**);",
         "void* format = nullptr;\n    avformat_open_input(&format, p, nullptr, nullptr);",
         "avformat_open_input", OWN_PATHS},
        {"extern \"C\" int avio_open(void**, const char*, int);",
         "void* io = nullptr;\n    avio_open(&io, p, 1);", "avio_open", OWN_PATHS},
        {"extern \"C\" int avio_open2(void**, const char*, int, const void*, void**);",
         "void* io = nullptr;\n    avio_open2(&io, p, 1, nullptr, nullptr);", "avio_open2", OWN_PATHS},
        {"extern \"C\" void* SDL_RWFromFile(const char*, const char*);", "SDL_RWFromFile(p, \"rb\");",
         "SDL_RWFromFile", OWN_PATHS},
        // SDL_LoadBMP as SDL's header makes it: a macro over SDL_RWFromFile.
        {"extern \"C\" void* SDL_RWFromFile(const char*, const char*);\n"
         "extern \"C\" void* SDL_LoadBMP_RW(void*, int);\n"
         "#define SDL_LoadBMP(file) SDL_LoadBMP_RW(SDL_RWFromFile(file, \"rb\"), 1)",
         "SDL_LoadBMP(p);", "SDL_RWFromFile", OWN_PATHS},
        {"#include <zlib.h>", "gzopen(p, \"rb\");", "gzopen(64)?", OWN_PATHS},
        declared("SDL_OpenURL"),
        declared("SDL_LoadFile"),
        declared("SDL_LoadObject", PROGRAM),
        declared("SDL_GL_LoadLibrary", PROGRAM),
        declared("SDL_Vulkan_LoadLibrary", PROGRAM),
        declared("SDL_hid_open_path"),
        declared("av_fopen_utf8"),
        declared("av_tempfile"),
        declared("avformat_alloc_output_context2"),
        declared("av_hwdevice_ctx_create"),
        declared("fftwf_import_wisdom_from_filename"),
        declared("fftwf_export_wisdom_to_filename"),
        declared("sfftw_import_system_wisdom_"),
        // libav and SDL are the platform layer's whole: an open through a field of libav's own
        // context (an io_open that reads a host file) names no path call, and fails by the calls
        // around it; so does any other call of theirs.
        {"extern \"C\" {\n#include <libavformat/avformat.h>\n}",
         "AVFormatContext* c = avformat_alloc_context();\n    AVIOContext* pb = nullptr;\n"
         "    c->io_open(c, &pb, \"/etc/hostname\", AVIO_FLAG_READ, nullptr);\n"
         "    unsigned char b[64];\n    avio_read(pb, b, sizeof b);",
         "avformat_alloc_context", PLATFORM},
        {"#include <SDL2/SDL.h>",
         "SDL_Init(SDL_INIT_TIMER);\n    SDL_RWops* rw = SDL_RWFromConstMem(p, 1);\n    (void)rw;",
         "SDL_Init|SDL_RWFromConstMem", PLATFORM},
        declared("av_malloc", PLATFORM),
        declared("avcodec_alloc_context3", PLATFORM),
        declared("avutil_version", PLATFORM),
        declared("avpriv_report_missing_feature", PLATFORM),
        declared("avsubtitle_free", PLATFORM),
        declared("swr_alloc", PLATFORM),
        declared("swresample_version", PLATFORM),
        declared("sws_getContext", PLATFORM),
        declared("swscale_version", PLATFORM),
        declared("avdevice_register_all", PLATFORM),
        declared("avfilter_graph_alloc", PLATFORM),
        declared("SDL_CreateWindow", PLATFORM),
        declared("SDLTest_RandomInit", PLATFORM),
    };
    // The loaders of the libraries a loader would reach for next.
    for (const char* name :
         {"IMG_Load", "Mix_LoadWAV", "Mix_LoadMUS", "TTF_OpenFont", "mpg123_open", "sf_open",
          "DGifOpenFileName", "png_image_begin_read_from_file", "FcConfigAppFontAddFile"})
        cases.push_back(declared(name));
    expect_each_fails(cases);
}

// A tool's output, without its line end.
std::string output_line(const test::RunResult& r) {
    std::string line = r.out;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

// The C names that a library the compiler links against defines for others (its dynamic symbols when
// it is shared), as nm reads them; none when the compiler knows no such library.
std::vector<std::string> defined_names(const std::string& library) {
    const test::RunResult where = test::run_program(TV_CXX_COMPILER, {"-print-file-name=" + library});
    const std::string path = output_line(where);
    if (where.code != 0 || !std::filesystem::path(path).is_absolute() || !std::filesystem::exists(path))
        return {};
    const bool shared = library.size() > 3 && library.compare(library.size() - 3, 3, ".so") == 0;
    const test::RunResult r =
        test::run_program("/usr/bin/env", {"nm", shared ? "-D" : "-g", "--defined-only", path});
    EXPECT_EQ(r.code, 0) << r.out;
    // "address type name"; the version nodes (A) and the linker's own marks are no names of the library.
    const std::set<std::string> marks = {"_edata", "_end", "__bss_start", "_init", "_fini"};
    std::vector<std::string> names;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (!(fields >> address >> type >> name) || type.size() != 1 || type == "A") continue;
        name = name.substr(0, name.find('@'));
        if (!marks.count(name)) names.push_back(name);
    }
    return names;
}

// The names the check tells of a probe that references each of the C names given (by address, as
// data).
std::set<std::string> told_names(const std::vector<std::string>& names) {
    std::string source;
    for (const std::string& name : names) source += "extern \"C\" char " + name + ";\n";
    source += "extern void* const REFERENCES[];\nvoid* const REFERENCES[] = {\n";
    for (const std::string& name : names) source += "    &" + name + ",\n";
    source += "};\n";
    std::string out;
    EXPECT_TRUE(compile("probe", source, {"-O0"}, &out)) << out;
    const test::RunResult r = test::run_program(check_paths(), {"--objects", "probe.o"});
    EXPECT_EQ(r.code, 1) << r.out;
    std::set<std::string> told;
    const std::regex line("^check-paths: probe\\.o \\(probe\\.cpp\\): \"([^\"]+)\" ");
    std::istringstream lines(r.out);
    std::smatch m;
    for (std::string text; std::getline(lines, text);)
        if (std::regex_search(text, m, line)) told.insert(m[1]);
    return told;
}

// Each name that libav's and SDL's installed libraries export, whatever its prefix, fails the check.
TEST(CheckPaths, EveryNameLibavAndSdlExportFails) {
    TempFolder tmp;
    std::vector<std::string> names;
    for (const char* library :
         {"libavformat.so", "libavcodec.so", "libavutil.so", "libswresample.so", "libswscale.so",
          "libavdevice.so", "libavfilter.so", "libSDL2.so", "libSDL2_test.a"}) {
        const std::vector<std::string> defined = defined_names(library);
        // The libraries the build links are there.
        if (std::string(library) == "libavformat.so" || std::string(library) == "libSDL2.so") {
            EXPECT_FALSE(defined.empty()) << library;
        }
        names.insert(names.end(), defined.begin(), defined.end());
    }
    const std::set<std::string> unique(names.begin(), names.end());
    const std::set<std::string> told = told_names({unique.begin(), unique.end()});
    for (const std::string& name : unique) EXPECT_TRUE(told.count(name)) << name;
}

// Each private name of the C library and its dynamic loader fails the check.
TEST(CheckPaths, EveryPrivateNameOfTheCLibraryFails) {
    TempFolder tmp;
    const test::RunResult where = test::run_program(TV_CXX_COMPILER, {"-print-file-name=libc.so.6"});
    const std::string libc = output_line(where);
    ASSERT_TRUE(std::filesystem::exists(libc)) << where.out;
    const test::RunResult headers = test::run_program("/usr/bin/env", {"readelf", "-lW", libc});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(headers.out, m, std::regex("program interpreter: ([^\\]]+)\\]")))
        << headers.out;
    const test::RunResult r = test::run_program("/usr/bin/env", {"readelf", "--dyn-syms", "-W", libc, m[1]});
    ASSERT_EQ(r.code, 0) << r.out;
    std::set<std::string> names;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string f[8];
        for (std::string& field : f) fields >> field;
        const size_t at = f[7].find("@GLIBC_PRIVATE");
        if (f[6] != "UND" && at != std::string::npos) names.insert(f[7].substr(0, f[7].find('@')));
    }
    ASSERT_TRUE(names.count("__nss_files_fopen")) << r.out;
    const std::set<std::string> told = told_names({names.begin(), names.end()});
    for (const std::string& name : names) EXPECT_TRUE(told.count(name)) << name;
}

// Our functions that take a host path, called or taken by address, through the project's own headers;
// and the gate's judge.
TEST(CheckPaths, TheHostFunctionsAndTheGateFail) {
    expect_each_fails({
        {"#include \"base/files.h\"", "file_host_read_all(p, nullptr);", ours("file_host_read_all"),
         HOST_PATH},
        {"#include \"base/files.h\"", "file_host_open(p, 0);", ours("file_host_open"), HOST_PATH},
        {"#include \"base/file_write.h\"", "file_write_atomic(p, std::string(\"x\"), 0644);",
         ours("file_write_atomic"), HOST_PATH},
        {"#include \"base/pack.h\"", "pack_open(p);", ours("pack_open"), HOST_PATH},
        {"#include \"base/file_check.h\"", "file_open_checked(p, 0);", ours("file_open_checked"), HOST_PATH},
        {"#include \"os/file_kind.h\"", "os_open_regular(p, nullptr);", ours("os_open_regular"), HOST_PATH},
        {"#include \"gfx/tga.h\"", "tga_load_path(p, nullptr);", ours("tga_load_path"), HOST_PATH},
        {"#include \"gfx/jpeg.h\"", "tv::jpeg_load_path(p, 0, nullptr);", ours("jpeg_load_path"), HOST_PATH},
        {"#include \"gfx/gif.h\"", "gif_open_path(p);", ours("gif_open_path"), HOST_PATH},
        {"#include \"platform/avi_reader.h\"", "avi_open_path(p, nullptr);", ours("avi_open_path"),
         HOST_PATH},
        {"#include \"control/script_load.h\"", "script_load_path(p);", ours("script_load_path"), HOST_PATH},
        {"#include \"os/audio.h\"", "audio_stream_create_file(p, 0);", ours("audio_stream_create_file"),
         HOST_PATH},
        {"#include \"os/audio_decode.h\"", "audio_decode_file(p, nullptr, nullptr);",
         ours("audio_decode_file"), HOST_PATH},
        {"#include \"os/audio_encode.h\"", "audio_encode_file(p, AudioEncodeSpec{}, nullptr, 0, nullptr);",
         ours("audio_encode_file"), HOST_PATH},
        {"#include \"os/avi_riff.h\"", "avi_riff_read(p, nullptr);", ours("avi_riff_read"), HOST_PATH},
        {"#include \"os/avi_write.h\"", "avi_write_file(p, AviWriteSpec{});", ours("avi_write_file"),
         HOST_PATH},
        {"#include \"os/media.h\"", "media_player_open(p, nullptr);", ours("media_player_open"), HOST_PATH},
        {"#include \"os/capture_source.h\"", "capture_device_open(nullptr, p);", ours("capture_device_open"),
         HOST_PATH},
        {"#include \"os/capture_source.h\"\nvoid run(bool (*open)(tv::CaptureSource*, const char*));",
         "run(&capture_device_open);", ours("capture_device_open"), HOST_PATH},
        {"#include \"os/process.h\"", "os_process_spawn(p, {p});", ours("os_process_spawn"), HOST_PATH},
        {"#include \"os/process.h\"\nusing Spawn = int (*)(const char*, const std::vector<std::string>&, "
         "std::string*);\nextern Spawn SPAWN;",
         "SPAWN = os_process_spawn;", ours("os_process_spawn"), HOST_PATH},
        {"#include \"base/file_names.h\"", "file_name_stays_inside(p);", ours("file_name_stays_inside"),
         GATE},
        // By its name alone, whatever its parameters.
        {"namespace tv {\nstruct AvInput;\nint av_input_open(AvInput* in, const char* path, const void* "
         "format);\n}",
         "av_input_open(nullptr, p, nullptr);", ours("av_input_open"), HOST_PATH},
        // A host function that returns a string carries the string's ABI tag in its name.
        {"#include <string>\nnamespace tv {\nstd::string file_host_match_name(const char* pattern, int "
         "index);\n}",
         "file_host_match_name(p, 0);", "tv::file_host_match_name\\[abi:cxx11\\]\\(.*\\)", HOST_PATH},
    });
}

// What only looks like a path call: a member named open, our own functions named open, unlink or
// file_open_thing, a call into base/, a handle's calls, the algorithm std::remove, the C++ library's
// strings and streams of the console, and the futex wait of its semaphores and atomic waits; our own
// functions named like libav's and SDL's, libjpeg's and FreeType's other calls, and a system call's
// bytes as data.
TEST(CheckPaths, WhatOnlyLooksLikeAPathCallPasses) {
    const struct {
        const char* top;
        const char* code;
    } cases[] = {
        {"namespace tv {\nstruct Door {\n    int open(const char* path);\n};\n}",
         "Door door;\n    door.open(p);"},
        {"namespace tv {\nint open(const char* path, int mode);\n}", "open(p, 0);"},
        {"namespace tv {\nstruct Event {\n    Event* next;\n};\nvoid unlink(Event* e);\n}",
         "Event e{};\n    unlink(&e);"},
        {"namespace tv {\nint file_open_thing(const char* name);\n}", "file_open_thing(p);"},
        {"#include \"base/files.h\"",
         "uint8_t* block = nullptr;\n    file_read_all(file_dat_name(FileOrigin{\"probe\"}, p), &block);"},
        {"#include <sys/stat.h>\n#include <unistd.h>", "struct stat st;\n    fstat(3, &st);\n    close(3);"},
        {"#include <algorithm>\n#include <string>",
         "std::string s(p);\n    s.erase(std::remove(s.begin(), s.end(), ','), s.end());"},
        {"#include <cstdio>\n#include <iostream>\n#include <string>",
         "std::cout << std::string(p) << '\\n';\n    std::printf(\"cannot open(%s)\", p);"},
        // The C library's names beside the path calls' forms: the single-threaded flag of the shared
        // pointers, and a version asked for by name.
        {"#include <memory>", "auto a = std::make_shared<int>(1);\n    auto b = a;\n    (void)b;"},
        {"extern \"C\" void* old_memcpy(void*, const void*, unsigned long);\n"
         "__asm__(\".symver old_memcpy, memcpy@GLIBC_2.2.5\");",
         "char b[4];\n    old_memcpy(b, p, sizeof b);"},
        {"#include <atomic>\n#include <chrono>\n#include <semaphore>",
         "std::counting_semaphore<4> s{0};\n    s.release();\n    s.acquire();\n"
         "    (void)s.try_acquire_for(std::chrono::milliseconds(1));\n"
         "    std::atomic<int> a{0};\n    a.notify_one();\n    a.wait(1);"},
        {"namespace tv {\nint SDL_Init(unsigned flags);\nvoid* av_malloc(unsigned long size);\n}",
         "SDL_Init(0);\n    av_malloc(1);"},
        {"extern \"C\" void* jpeg_std_error(void*);\nextern \"C\" int FT_Init_FreeType(void**);",
         "jpeg_std_error(nullptr);\n    FT_Init_FreeType(nullptr);"},
        {"static const unsigned char CODE[] = {0x0f, 0x05, 0x0f, 0x34, 0xcd, 0x80};",
         "volatile unsigned char c = CODE[p[0] % sizeof CODE];\n    (void)c;"},
    };
    for (const std::vector<std::string>& flags : FLAG_SETS) {
        TempFolder tmp;
        std::vector<std::string> args{"--objects"};
        int n = 0;
        for (const auto& c : cases) {
            const std::string name = "probe" + std::to_string(n++);
            std::string out;
            const std::string source = probe_source(c.top, c.code);
            ASSERT_TRUE(compile(name, source, flags, &out)) << source << "\n" << out;
            args.push_back(name + ".o");
        }
        const test::RunResult r = test::run_program(check_paths(), args);
        EXPECT_EQ(r.code, 0) << flags[0] << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, "reference no path, program or library call of their own")) << r.out;
    }
}

// The lines that name an object of src/ ("check-paths: src/...: ..."), in order.
std::vector<std::string> told_lines(const std::string& out) {
    std::vector<std::string> told;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("check-paths: src/", 0) == 0) told.push_back(line);
    return told;
}

// Lays the probes' objects out as the build folder "build", anew: each object (a probe's name) at its
// place under it.
void make_build(const std::vector<std::pair<std::string, std::string>>& objects) {
    std::filesystem::remove_all("build");
    for (const auto& [where, probe] : objects) {
        std::filesystem::create_directories(std::filesystem::path("build/" + where).parent_path());
        std::filesystem::copy_file(probe + ".o", "build/" + where);
    }
}

// A build folder is read by the sources of its objects as CMake places them: the files of HOST_FILES
// may reference the host calls and nothing else, base/ and os/ may open a path and judge a name, what
// is not compiled from src/ is not read, the program's entry is; an object the build's compile
// commands list must be there.
TEST(CheckPaths, ABuildFolderIsReadByItsSources) {
    TempFolder tmp;
    const std::vector<std::string> flags{"-O2", "-g"};
    const struct {
        const char* name;
        const char* top;
        const char* code;
        const char* params = "const char* p";
    } probes[] = {
        {"host", "#include \"control/script_load.h\"", "script_load_path(p);"},
        {"font", "extern \"C\" int FT_New_Face(void*, const char*, long, void**);",
         "FT_New_Face(nullptr, p, 0, nullptr);"},
        {"own", "#include <fcntl.h>", "open(p, O_RDONLY);"},
        {"gate", "#include \"base/file_names.h\"", "file_name_stays_inside(p);"},
        // An open of a path of its own: in base/ and os/ a function that takes a path and reaches a path
        // call is one more to list (below).
        {"fixed", "#include <fcntl.h>", "open(\"/etc/hostname\", flags);", "int flags"},
    };
    for (const auto& p : probes) {
        std::string out;
        ASSERT_TRUE(compile(p.name, probe_source(p.top, p.code, p.params), flags, &out)) << out;
    }
    const std::string engine = "CMakeFiles/tarvelin_engine.dir/src/";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> objects; // where in the build folder, which probe
        int code;
        std::vector<std::string> told;
    } cases[] = {
        {"the files of HOST_FILES reference their host calls; a test is not read",
         {{engine + "engine/replay.cpp.o", "host"},
          {engine + "gfx/tga.cpp.o", "host"},
          {"CMakeFiles/tarvelin_tests.dir/tests/engine/replay_test.cpp.o", "own"}},
         0,
         {}},
        {"the same calls in other files",
         {{engine + "engine/replay_other.cpp.o", "host"}},
         1,
         {"check-paths: src/engine/replay_other.cpp: \"tv::script_load_path(char const*)\" takes a host path "
          "as "
          "it is; only the files of HOST_FILES may"}},
        {"a file of HOST_FILES gets the host calls alone",
         {{engine + "engine/replay.cpp.o", "own"},
          {engine + "gfx/jpeg.cpp.o", "gate"},
          {engine + "gfx/tga.cpp.o", "font"}},
         1,
         {"check-paths: src/engine/replay.cpp: \"open\" opens, lists, stats or changes a path by itself; the "
          "file "
          "layer (base/) does",
          "check-paths: src/gfx/jpeg.cpp: \"tv::file_name_stays_inside(char const*)\" judges a name by "
          "itself; "
          "the gate (file_dat_name) does",
          "check-paths: src/gfx/tga.cpp: \"FT_New_Face\" opens, lists, stats or changes a path by itself; "
          "the "
          "file layer (base/) does"}},
        {"base/ and os/ may open a path and judge a name, the program's entry may not",
         {{engine + "base/files.cpp.o", "fixed"},
          {engine + "base/file_names.cpp.o", "gate"},
          {"CMakeFiles/tarvelin_os.dir/src/os/process.cpp.o", "fixed"},
          {"CMakeFiles/tarvelin.dir/src/main.cpp.o", "own"}},
         1,
         {"check-paths: src/main.cpp: \"open\" opens, lists, stats or changes a path by itself; the file "
          "layer "
          "(base/) does"}},
    };
    for (const auto& c : cases) {
        make_build(c.objects);
        const test::RunResult r = test::run_program(check_paths(), {"build"});
        EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.out;
        EXPECT_EQ(told_lines(r.out), c.told) << c.what << "\n" << r.out;
    }
    // An object that the build's compile commands list and the build lacks: the check reads nothing.
    std::filesystem::remove_all("build");
    std::filesystem::create_directories("build/" + engine + "gfx");
    std::filesystem::copy_file("host.o", "build/" + engine + "gfx/tga.cpp.o");
    write_file("build/compile_commands.json",
               "[\n{\n  \"command\": \"/usr/bin/c++ -o " + engine +
                   "gfx/tga.cpp.o -c /x/src/gfx/tga.cpp\",\n"
                   "  \"file\": \"/x/src/gfx/tga.cpp\"\n},\n{\n  \"command\": \"/usr/bin/c++ -o " +
                   engine +
                   "gfx/jpeg.cpp.o -c /x/src/gfx/jpeg.cpp\",\n  \"file\": \"/x/src/gfx/jpeg.cpp\"\n}\n]\n");
    test::RunResult r = test::run_program(check_paths(), {"build"});
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_TRUE(contains(r.out, engine + "gfx/jpeg.cpp.o is not built")) << r.out;
    // An object of os/ in the compiler's intermediate form alone (-flto): its functions cannot be told.
    std::string out;
    ASSERT_TRUE(compile("intermediate", probe_source("#include <fcntl.h>", "open(p, O_RDONLY);"),
                        {"-O2", "-flto"}, &out))
        << out;
    make_build({{"CMakeFiles/tarvelin_os.dir/src/os/intermediate.cpp.o", "intermediate"}});
    r = test::run_program(check_paths(), {"build"});
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_TRUE(contains(r.out, "could not read the objects of base/ and os/")) << r.out;
    // A folder without objects of src/.
    std::filesystem::remove_all("build");
    std::filesystem::create_directories("build/CMakeFiles");
    r = test::run_program(check_paths(), {"build"});
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_TRUE(contains(r.out, "no objects compiled from src/")) << r.out;
}

// In a build folder each function of base/ and os/ that takes a path (a C string, a string, a string
// view) and reaches a path call, by itself or through other functions of base/ and os/ (called, or
// taken by address, in code or in data: a table, a function pointer, a virtual table), is listed in
// HOST_CALLS or NOT_HOST_CALLS; and NOT_HOST_CALLS names no function of theirs that is not such a one.
TEST(CheckPaths, EachHostPathFunctionOfBaseAndOsIsListed) {
    const std::string open_it =
        "#include <fcntl.h>\nnamespace tv {\nnamespace {\n__attribute__((noinline)) int "
        "open_it(const char* p) {\n    return open(p, O_RDONLY);\n}\n} // namespace\n}";
    // A function that takes a path and jumps through a table of its cases, before one that opens a path
    // it does not take: the table's entries count from the table, so the last cases are not the next
    // function's.
    std::string jumps = "switch (i) {\n";
    for (int i = 0; i < 24; ++i)
        jumps += "    case " + std::to_string(i) + ": return p[" + std::to_string(i) + "] " + "*+-^"[i % 4] +
                 " " + std::to_string(i + 3) + ";\n";
    jumps += "    default: return 0;\n    }";
    const std::string switched =
        "#include <fcntl.h>\nnamespace tv {\nint probe(const char* p, int i) {\n    " + jumps +
        "\n}\nint open_next(int flags) {\n    return open(\"/etc/hostname\", flags);\n}\n}\n";
    const struct {
        const char* name;
        std::string source;
    } probes[] = {
        {"direct", probe_source("#include <fcntl.h>", "open(p, O_RDONLY);")},
        {"string", probe_source("#include <string>\n#include \"os/file_kind.h\"",
                                "bool fifo = false;\n    os_open_regular(path.c_str(), &fifo);",
                                "const std::string& path")},
        {"view", probe_source("#include <string_view>\nnamespace tv {\nint open_fixed(int flags);\n}",
                              "open_fixed(static_cast<int>(name.size()));", "std::string_view name")},
        {"opener", "#include <fcntl.h>\nnamespace tv {\nint open_fixed(int flags) {\n    return "
                   "open(\"/etc/hostname\", flags);\n}\n}\n"},
        {"local", probe_source(open_it, "open_it(p);")},
        {"pointer",
         probe_source(open_it + "\nnamespace tv {\nvoid run(int (*f)(const char*), const char* p);\n}",
                      "run(&open_it, p);")},
        {"mutable", probe_source("#include <fcntl.h>", "open(p, O_RDONLY);", "char* p")},
        // Through data: a table of openers, a function pointer set at the start (in another object), a
        // virtual table.
        {"table",
         probe_source(open_it + "\nnamespace tv {\nnamespace {\nint skip(const char*) {\n    return "
                                "0;\n}\nint (*const OPENERS[])(const char*) = {skip, open_it};\n}\n}",
                      "OPENERS[i](p);", "const char* p, int i")},
        {"pointer_set",
         "#include <fcntl.h>\nnamespace tv {\nint (*OPENER)(const char*, int, ...) = open;\n}\n"},
        {"pointer_used",
         probe_source("namespace tv {\nextern int (*OPENER)(const char*, int, ...);\n}", "OPENER(p, 0);")},
        {"virtual",
         probe_source(
             "#include <fcntl.h>\nnamespace tv {\nstruct Opener {\n    virtual int go(const char* p);\n"
             "};\nint Opener::go(const char* p) {\n    return open(p, O_RDONLY);\n}\n"
             "void run(Opener* o, const char* p);\n}",
             "Opener o;\n    run(&o, p);")},
        // Data that holds no path call: a table of names, and of functions that make none.
        {"names",
         probe_source("#include <cstring>\nnamespace tv {\nnamespace {\nconst char* const NAMES[] = "
                      "{\"a\", \"b\"};\nunsigned long (*const MEASURE[])(const char*) = {std::strlen};\n}\n}",
                      "MEASURE[0](p);\n    MEASURE[0](NAMES[i]);", "const char* p, int i")},
        {"switched", switched},
        {"listed", "#include <sys/stat.h>\nnamespace tv {\nbool file_host_exists(const char* path) {\n"
                   "    struct stat st;\n    return stat(path, &st) == 0;\n}\n}\n"},
        {"lock", "#include <fcntl.h>\nnamespace tv {\nint instance_lock_take(const char* name) {\n"
                 "    return open(\"/run/probe.lock\", O_RDWR | O_CREAT, 0600);\n}\n}\n"},
        {"no_path", probe_source("#include <fcntl.h>", "open(\"/etc/hostname\", flags);", "int flags")},
        {"measure", probe_source("#include <cstring>\nnamespace tv {\nextern unsigned long LENGTH;\n}",
                                 "LENGTH = std::strlen(p);")},
        {"port", "#include <string>\nnamespace tv {\nint midi_port_find(bool output, const char* text, "
                 "std::string* error) {\n    return output && text && error ? 1 : 0;\n}\n}\n"},
    };
    const std::string os = "CMakeFiles/tarvelin_os.dir/src/os/";
    const std::string base = "CMakeFiles/tarvelin_engine.dir/src/base/";
    const std::string unlisted = "; HOST_CALLS lists it, or NOT_HOST_CALLS with why it takes no host path";
    const std::string through_open_it =
        " \\(through tv::\\(anonymous namespace\\)::open_it\\(char const\\*\\)( \\[clone [^\\]]+\\])*\\)";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> objects; // where in the build folder, which probe
        int code;
        std::vector<std::string> told; // a regular expression for each line told, in order
    } cases[] = {
        {"a new function of os/ that opens the path it takes",
         {{os + "new_open.cpp.o", "direct"}},
         1,
         {R"x(check-paths: src/os/new_open\.cpp: "tv::probe\(char const\*\)" takes a path and reaches ")x" +
          forms("open") + "\"" + unlisted}},
        {"a string handed to a host call",
         {{base + "new_string.cpp.o", "string"}},
         1,
         {R"x(check-paths: src/base/new_string\.cpp: "tv::probe\(std::__cxx11::basic_string<.*> const&\)" )x"
          R"x(takes a path and reaches "tv::os_open_regular\(char const\*, bool\*\)")x" +
          unlisted}},
        {"a string view, through a function of another object that takes none",
         {{base + "new_view.cpp.o", "view"}, {os + "opener.cpp.o", "opener"}},
         1,
         {R"x(check-paths: src/base/new_view\.cpp: "tv::probe\(std::basic_string_view<.*>\)" takes a path )x"
          R"x(and reaches ")x" +
          forms("open") + R"x(" \(through tv::open_fixed\(int\)\))x" + unlisted}},
        {"through a function of its own object, called or taken by address",
         {{os + "local.cpp.o", "local"}, {os + "pointer.cpp.o", "pointer"}},
         1,
         {R"x(check-paths: src/os/local\.cpp: "tv::probe\(char const\*\)" takes a path and reaches ")x" +
              forms("open") + "\"" + through_open_it + unlisted,
          R"x(check-paths: src/os/pointer\.cpp: "tv::probe\(char const\*\)" takes a path and reaches ")x" +
              forms("open") + "\"" + through_open_it + unlisted}},
        {"a C string that is not const",
         {{os + "mutable.cpp.o", "mutable"}},
         1,
         {R"x(check-paths: src/os/mutable\.cpp: "tv::probe\(char\*\)" takes a path and reaches ")x" +
          forms("open") + "\"" + unlisted}},
        {"through a table of functions, a function pointer of another object, a virtual table",
         {{os + "table.cpp.o", "table"},
          {os + "pointer_set.cpp.o", "pointer_set"},
          {base + "pointer_used.cpp.o", "pointer_used"},
          {os + "virtual.cpp.o", "virtual"}},
         1,
         {R"x(check-paths: src/base/pointer_used\.cpp: "tv::probe\(char const\*\)" takes a path )x"
          R"x(and reaches ")x" +
              forms("open") + R"x(" \(through tv::OPENER\))x" + unlisted,
          R"x(check-paths: src/os/table\.cpp: "tv::probe\(char const\*, int\)" takes a path and reaches ")x" +
              forms("open") + R"x(" \(through tv::\(anonymous namespace\)::OPENERS > )x" +
              R"x(tv::\(anonymous namespace\)::open_it\(char const\*\)( \[clone [^\]]+\])*\))x" + unlisted,
          R"x(check-paths: src/os/virtual\.cpp: "tv::Opener::go\(char const\*\)" takes a path )x"
          R"x(and reaches ")x" +
              forms("open") + "\"" + unlisted,
          R"x(check-paths: src/os/virtual\.cpp: "tv::probe\(char const\*\)" takes a path and reaches ")x" +
              forms("open") + R"x(" \(through (tv::Opener::Opener\(\) > )?vtable for tv::Opener > )x" +
              R"x(tv::Opener::go\(char const\*\)\))x" + unlisted}},
        {"the listed ones, and what takes no path or reaches no path call",
         {{base + "files.cpp.o", "listed"},
          {os + "names.cpp.o", "names"},
          {os + "switched.cpp.o", "switched"},
          {os + "instance_lock.cpp.o", "lock"},
          {os + "fixed.cpp.o", "no_path"},
          {base + "measure.cpp.o", "measure"},
          {os + "opener.cpp.o", "opener"}},
         0,
         {}},
        {"NOT_HOST_CALLS names only functions that take a path and reach a path call",
         {{os + "midi.cpp.o", "port"}},
         1,
         {R"x(check-paths: src/os/midi\.cpp: "tv::midi_port_find" is in NOT_HOST_CALLS and takes no path or )x"
          R"x(reaches no path call)x"}},
    };
    for (const std::vector<std::string>& flags : FLAG_SETS) {
        TempFolder tmp;
        for (const auto& p : probes) {
            std::string out;
            ASSERT_TRUE(compile(p.name, p.source, flags, &out)) << p.source << "\n" << out;
        }
        for (const auto& c : cases) {
            make_build(c.objects);
            const test::RunResult r = test::run_program(check_paths(), {"build"});
            EXPECT_EQ(r.code, c.code) << c.what << "\n" << flags[0] << "\n" << r.out;
            const std::vector<std::string> told = told_lines(r.out);
            EXPECT_EQ(told.size(), c.told.size()) << c.what << "\n" << flags[0] << "\n" << r.out;
            for (size_t i = 0; i < told.size() && i < c.told.size(); ++i)
                EXPECT_TRUE(std::regex_match(told[i], std::regex(c.told[i]))) << c.what << "\n"
                                                                              << flags[0] << "\n"
                                                                              << told[i] << "\n"
                                                                              << c.told[i];
            if (c.code == 0) {
                EXPECT_TRUE(contains(r.out, "functions of src/base/ and src/os/")) << r.out;
            }
        }
    }
}

// The objects given are read wherever they lie and whatever holds them: a folder with spaces, an
// archive (member by member); a file that is no object, a symbol the check cannot demangle, an object
// whose instructions cannot be read (another machine's; the compiler's intermediate form alone, as
// -flto leaves it, with a system call of its own inside), alone or in an archive, fails the check
// with nothing judged.
TEST(CheckPaths, TheObjectsGivenAreReadOrFailTheCheck) {
    TempFolder tmp;
    std::string out;
    ASSERT_TRUE(compile("own", probe_source("#include <fcntl.h>", "open(p, O_RDONLY);"), {"-O2", "-g"}, &out))
        << out;
    ASSERT_TRUE(compile("mangled", probe_source("extern \"C\" int _Zoddly(const char*);", "_Zoddly(p);"),
                        {"-O2"}, &out))
        << out;
    std::filesystem::create_directories("a folder");
    std::filesystem::copy_file("own.o", "a folder/own probe.o");
    ASSERT_EQ(test::run_program("/usr/bin/env", {"ar", "rc", "own.a", "own.o"}).code, 0);
    const std::string raw_call =
        "long r;\n    __asm__ volatile(\"syscall\" : \"=a\"(r) : \"a\"(2L), \"D\"(p), \"S\"(0L) : \"rcx\", "
        "\"r11\", \"memory\");";
    ASSERT_TRUE(compile("intermediate", probe_source("", raw_call), {"-O2", "-flto"}, &out)) << out;
    // The object as another machine's (RISC-V in the ELF header's machine field).
    std::string foreign = test::read_file("own.o");
    ASSERT_GT(foreign.size(), 20u);
    foreign[18] = static_cast<char>(0xf3);
    foreign[19] = 0;
    write_file("foreign.o", foreign);
    ASSERT_EQ(test::run_program("/usr/bin/env", {"ar", "rc", "foreign.a", "foreign.o"}).code, 0);
    write_file("empty.o", "");
    write_file("text.o", "int open;\n");
    const struct {
        std::vector<std::string> objects;
        int code;
        std::string told;
    } cases[] = {
        {{"a folder/own probe.o"}, 1, "check-paths: a folder/own probe.o (own.cpp): \"open\" opens"},
        {{"own.a"}, 1, "check-paths: own.a (own.cpp): \"open\" opens"},
        // An archive after another object gets a line of its own name from nm first.
        {{"own.o", "own.a"}, 1, "check-paths: own.a (own.cpp): \"open\" opens"},
        {{"empty.o"}, 2, "could not read the objects"},
        {{"text.o", "own.o"}, 2, "could not read the objects"},
        {{"own.o", "mangled.o"},
         2,
         "check-paths: mangled.o (mangled.cpp): cannot read the symbol \"_Zoddly\""},
        {{"intermediate.o"}, 2, "could not read the objects"},
        {{"foreign.o"}, 2, "could not read the objects"},
        {{"own.o", "foreign.a"}, 2, "could not read the objects"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--objects"};
        args.insert(args.end(), c.objects.begin(), c.objects.end());
        const test::RunResult r = test::run_program(check_paths(), args);
        EXPECT_EQ(r.code, c.code) << c.objects[0] << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, c.told)) << c.objects[0] << "\n" << r.out;
    }
}

} // namespace
} // namespace tv
