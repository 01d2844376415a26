// scripts/check-layers on small source trees made by the test: every spelling of a path call that a
// developer would write outside the file layer fails the check, naming its file and line, and the
// spellings that only look like one (members, longer names, the file's own functions, comments and
// texts, declarations in a header) pass. Whose a plain call is follows the scopes: a class's member is
// its own only inside that class and its members' bodies.
#include <gtest/gtest.h>

#include <filesystem>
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

// The script of the source tree; a relative source path (as a compiler cache may give it) is relative
// to the build folder.
std::string check_layers() {
    const std::filesystem::path here =
        std::filesystem::path(TV_BUILD_DIR) / std::filesystem::path(__FILE__).parent_path();
    return (here.parent_path().parent_path() / "scripts" / "check-layers").lexically_normal().string();
}

constexpr const char* OWN_PATHS = "opens, lists or changes a path by itself";
constexpr const char* HOST_PATH = "takes a host path as it is";
constexpr const char* PROGRAM = "starts a program or loads a library by itself";

// A module's source file of one function around the line.
std::string module_file(const std::string& line) {
    return "#include \"modules/m.h\"\nnamespace tv {\nvoid f() {\n    " + line + "\n}\n} // namespace tv\n";
}

TEST(CheckLayers, EachSpellingOfAPathCallFails) {
    const struct {
        const char* line;
        const char* told;
    } cases[] = {
        {"int fd = open(p, O_RDONLY);", OWN_PATHS},
        {"int fd = ::open(p, O_RDONLY);", OWN_PATHS},
        {"if (ok && open(p, 0) >= 0) return;", OWN_PATHS},
        {"return open(p, 0);", OWN_PATHS},
        {"struct stat st; if (stat(p, &st) == 0) return;", OWN_PATHS},
        {"x = access(p, R_OK);", OWN_PATHS},
        {"unlink(p);", OWN_PATHS},
        {"std::remove(p);", OWN_PATHS},
        {"rename(a, b);", OWN_PATHS},
        {"FILE* f = fopen(p, \"rb\");", OWN_PATHS},
        {"FILE* f = std::fopen(p, \"rb\");", OWN_PATHS},
        {"DIR* d = opendir(p);", OWN_PATHS},
        {"SDL_RWops* rw = SDL_RWFromFile(p, \"rb\");", OWN_PATHS},
        {"std::ifstream in(p);", OWN_PATHS},
        {"/* before */ int fd = open(p, 0); /* after */", OWN_PATHS},
        {"if (file_name_stays_inside(p)) return;", "judges a name by itself"},
        {"tga_load_path(p, &picture);", HOST_PATH},
        {"tv::jpeg_load_path(p, 0, &picture);", HOST_PATH},
        {"gif_open_path(p);", HOST_PATH},
        {"avi_open_path(p, &clip);", HOST_PATH},
        {"audio_stream_create_file(p, 0);", HOST_PATH},
        {"audio_decode_file(p, &pcm, &why);", HOST_PATH},
        {"avi_riff_read(p, &streams);", HOST_PATH},
        {"media_player_open(p, &why);", HOST_PATH},
        {"file_host_read_all(p, &block);", HOST_PATH},
        // The large-file and newer forms of the system calls, and the calls that start a program or
        // load a library.
        {"if (stat64(p, &st) == 0) return;", OWN_PATHS},
        {"int fd = open64(p, O_RDONLY);", OWN_PATHS},
        {"FILE* f = fopen64(p, \"rb\");", OWN_PATHS},
        {"lstat64(p, &st);", OWN_PATHS},
        {"fstatat64(dir, p, &st, 0);", OWN_PATHS},
        {"statx(AT_FDCWD, p, 0, STATX_SIZE, &sx);", OWN_PATHS},
        {"utimensat(AT_FDCWD, p, times, 0);", OWN_PATHS},
        {"creat64(p, 0644);", OWN_PATHS},
        {"truncate64(p, 0);", OWN_PATHS},
        {"void* lib = dlopen(p, RTLD_NOW);", PROGRAM},
        {"FILE* pipe = popen(command, \"r\");", PROGRAM},
        {"execv(p, argv);", PROGRAM},
        {"execvp(p, argv);", PROGRAM},
        {"execl(p, p, nullptr);", PROGRAM},
        {"system(command);", PROGRAM},
        {"std::system(command);", PROGRAM},
        // The path-taking loaders of the libraries a developer would reach for.
        {"avformat_open_input(&format, p, nullptr, nullptr);", OWN_PATHS},
        {"SDL_Surface* s = SDL_LoadBMP(p);", OWN_PATHS},
        {"SDL_Surface* s = IMG_Load(p);", OWN_PATHS},
        {"Mix_Chunk* c = Mix_LoadWAV(p);", OWN_PATHS},
        {"Mix_Music* m = Mix_LoadMUS(p);", OWN_PATHS},
        {"mpg123_open(handle, p);", OWN_PATHS},
        {"SNDFILE* s = sf_open(p, SFM_READ, &info);", OWN_PATHS},
        {"GifFileType* g = DGifOpenFileName(p, &error);", OWN_PATHS},
        {"png_image_begin_read_from_file(&image, p);", OWN_PATHS},
        {"TTF_Font* font = TTF_OpenFont(p, 12);", OWN_PATHS},
        {"FcConfigAppFontAddFile(config, p);", OWN_PATHS},
        // The platform's functions that take a host path, called or taken by name.
        {"audio_encode_file(p, spec, samples, frames);", HOST_PATH},
        {"avi_write_file(p, spec, &error);", HOST_PATH},
        {"capture_device_open(source, p);", HOST_PATH},
        {"os_process_spawn(p, argv, &error);", HOST_PATH},
        {"spawn = os_process_spawn;", HOST_PATH},
        {"run(&capture_device_open);", HOST_PATH},
        // A call split over two lines, after its name or around "::".
        {"int fd = open\n        (p, 0);", OWN_PATHS},
        {"FILE* f = std::\n        fopen(p, \"rb\");", OWN_PATHS},
        {"FILE* f = std\n        ::fopen(p, \"rb\");", OWN_PATHS},
        {"std::remove(\n        p);", OWN_PATHS},
        {"return stat\n        (p, &st) == 0;", OWN_PATHS},
    };
    for (const auto& c : cases) {
        TempFolder tmp;
        write_file("src/modules/m.h", "#pragma once\n");
        write_file("src/modules/m.cpp", module_file(c.line));
        const test::RunResult r = test::run_program(check_layers(), {tmp.path() + "/src"});
        EXPECT_EQ(r.code, 1) << c.line << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, std::string("check-layers: modules/m.cpp:4: ") + c.told))
            << c.line << "\n"
            << r.out;
    }
}

TEST(CheckLayers, WhatOnlyLooksLikeAPathCallPasses) {
    TempFolder tmp;
    write_file("src/modules/m.h",
               "#pragma once\n"
               "namespace tv {\n"
               "// Host-path functions declared, as a header of the file layer's own does.\n"
               "int tga_load_path(const char* path, Picture* picture);\n"
               "tv::GifFile* gif_open_path(const char* path);\n"
               "bool capture_device_open(CaptureSource* s, const char* path);\n"
               "int os_process_spawn(const char* path, const std::vector<std::string>& argv,\n"
               "                     std::string* error = nullptr);\n"
               "struct Player {\n"
               "    bool open(const char* path);\n"
               "};\n"
               "} // namespace tv\n");
    write_file("src/modules/m.cpp", "#include \"modules/m.h\"\n"
                                    "namespace tv {\n"
                                    "void unlink(Event* e) {\n"
                                    "    e->next = nullptr;\n"
                                    "}\n"
                                    "void f(Event* e) {\n"
                                    "    unlink(e); // the file's own\n"
                                    "    player.open(p);\n"
                                    "    player->open(p);\n"
                                    "    file_open(name);\n"
                                    "    tv::open(p);\n"
                                    "    Media::open(p);\n"
                                    "    int r = fstat(fd, &st);\n"
                                    "    out.erase(std::remove(out.begin(), out.end(), ','), out.end());\n"
                                    "    out.erase(std::remove(\n"
                                    "                  out.begin(), out.end(), ','),\n"
                                    "              out.end());\n"
                                    "    solar_system(p);\n"
                                    "    world.system(p);\n"
                                    "    Door::open(1);\n"
                                    "    log(\"cannot open(%s) or stat(%s)\", p, q);\n"
                                    "    const char c = '(';\n"
                                    "    const char* s = R\"(open(p))\";\n"
                                    "    /* a block comment\n"
                                    "       with stat(p) in it */\n"
                                    "}\n"
                                    "} // namespace tv\n");
    // A file of HOST_FILES may take a host path, and name a host call.
    write_file("src/engine/replay.cpp", "namespace tv {\nvoid g() { script_load_path(p); }\n}\n");
    write_file("src/gui/setup/setup_main.cpp",
               "namespace tv {\nSetupSpawn SETUP_SPAWN = os_process_spawn;\n}\n");
    const test::RunResult r = test::run_program(check_layers(), {tmp.path() + "/src"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "paths go through the file layer")) << r.out;
}

// The places a check tells in its output ("modules/m.cpp:4"), in order.
std::vector<std::string> told_at(const std::string& out) {
    std::vector<std::string> at;
    std::istringstream lines(out);
    const std::string lead = "check-layers: ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(lead, 0) != 0) continue;
        const size_t colon = line.find(':', lead.size());
        size_t end = colon + 1;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        if (colon == std::string::npos || end == colon + 1 || end >= line.size() || line[end] != ':')
            continue;
        at.push_back(line.substr(lead.size(), end - lead.size()));
    }
    return at;
}

// Whose a plain call is: a free function the file declares at namespace scope, or one that a header of
// its own folder declares, is the file's own; a member only inside its class and its members' bodies;
// a declaration inside a function body or under extern "C" names the system's own function. Each
// source includes the header.
TEST(CheckLayers, TheScopesTellWhoseACallIs) {
    const struct {
        const char* what;
        const char* header_path;
        const char* header;
        const char* source;
        std::vector<std::string> told;
    } cases[] = {
        {"a class's member makes no free call its own",
         "modules/m.h",
         "",
         "namespace tv {\n"
         "struct Reader {\n"
         "    int open(const char* path);\n"
         "};\n"
         "int f(const char* path) {\n"
         "    return open(path, O_RDONLY);\n"
         "}\n"
         "}\n",
         {"modules/m.cpp:7"}},
        {"a member is its own in the class body and in its members' bodies",
         "modules/m.h",
         "",
         "namespace tv {\n"
         "struct Door {\n"
         "    bool open(int n);\n"
         "    void shut() { open(0); }\n"
         "    bool reset();\n"
         "};\n"
         "bool Door::open(int n) { return n > 0; }\n"
         "bool Door::reset() {\n"
         "    return open(1);\n"
         "}\n"
         "void g(const char* p) { open(p, 0); }\n"
         "}\n",
         {"modules/m.cpp:12"}},
        {"a member declared in the header is its own in the members' bodies",
         "modules/m.h",
         "namespace tv {\nstruct Door {\n    bool open(int n);\n};\n}\n",
         "namespace tv {\n"
         "bool Door::reset() { return open(1); }\n"
         "int g(const char* p) { return open(p, 0); }\n"
         "}\n",
         {"modules/m.cpp:4"}},
        {"a member is its own in a constructor's body after braced members",
         "modules/m.h",
         "",
         "namespace tv {\n"
         "struct Door {\n"
         "    int a, b;\n"
         "    bool open(int n);\n"
         "    Door();\n"
         "};\n"
         "Door::Door() : a{1}, b{2} {\n"
         "    open(1);\n"
         "}\n"
         "int g(const char* p) { return open(p, 0); }\n"
         "}\n",
         {"modules/m.cpp:11"}},
        {"a nested class's member is not the outer class's",
         "modules/m.h",
         "",
         "namespace tv {\n"
         "struct Outer {\n"
         "    struct Inner {\n"
         "        int open(int n);\n"
         "    };\n"
         "    void f(const char* p) { open(p, 0); }\n"
         "};\n"
         "}\n",
         {"modules/m.cpp:7"}},
        {"free functions declared in the header of the folder",
         "modules/m.h",
         "namespace tv {\nvoid remove(Thing* t);\nvoid link(Thing* a, Thing* b);\n}\n",
         "namespace tv {\nvoid f(Thing* a, Thing* b) {\n    remove(a);\n    link(a, b);\n}\n}\n",
         {}},
        {"a header of another folder makes nothing its own",
         "gfx/thing.h",
         "namespace tv {\nvoid remove(Thing* t);\n}\n",
         "namespace tv {\nvoid f(Thing* a) { remove(a); }\n}\n",
         {"modules/m.cpp:3"}},
        {"a return type on a line of its own",
         "modules/m.h",
         "",
         "namespace tv {\nvoid\nunlink(Event* e) {\n    e->next = nullptr;\n}\nvoid f(Event* e) { unlink(e); "
         "}\n}\n",
         {}},
        {"a declaration inside a function body",
         "modules/m.h",
         "",
         "namespace tv {\nvoid f(const char* p) {\n    int open(const char*, int, ...);\n    open(p, "
         "0);\n}\n}\n",
         {"modules/m.cpp:5"}},
        {"a declaration under extern \"C\"",
         "modules/m.h",
         "",
         "extern \"C\" int open(const char*, int, ...);\nextern \"C\" {\nint unlink(const char*);\n}\n"
         "namespace tv {\nvoid f(const char* p) {\n    open(p, 0);\n    unlink(p);\n}\n}\n",
         {"modules/m.cpp:8", "modules/m.cpp:9"}},
        {"a plain file stream after using namespace std",
         "modules/m.h",
         "",
         "using namespace std;\nnamespace tv {\nvoid f(const char* p) {\n    ifstream in(p);\n}\n}\n",
         {"modules/m.cpp:5"}},
        {"an alias of std::filesystem and its use",
         "modules/m.h",
         "",
         "namespace fs = std::filesystem;\nnamespace tv {\nbool f(const char* p) {\n    return "
         "fs::exists(p);\n}\n}\n",
         {"modules/m.cpp:2", "modules/m.cpp:5"}},
    };
    for (const auto& c : cases) {
        TempFolder tmp;
        write_file(std::string("src/") + c.header_path, c.header);
        write_file("src/modules/m.cpp", std::string("#include \"") + c.header_path + "\"\n" + c.source);
        const test::RunResult r = test::run_program(check_layers(), {tmp.path() + "/src"});
        EXPECT_EQ(r.code, c.told.empty() ? 0 : 1) << c.what << "\n" << r.out;
        EXPECT_EQ(told_at(r.out), c.told) << c.what << "\n" << r.out;
    }
}

// Every kind of source and header is read, by the include check and the path check alike.
TEST(CheckLayers, EverySourceAndHeaderKindIsRead) {
    for (const char* kind : {".hpp", ".inl", ".cc", ".cxx", ".hh"}) {
        {
            TempFolder tmp;
            write_file(std::string("src/modules/m") + kind,
                       "namespace tv {\nint f() { return open(p, 0); }\n}\n");
            const test::RunResult r = test::run_program(check_layers(), {tmp.path() + "/src"});
            EXPECT_EQ(r.code, 1) << kind << "\n" << r.out;
            EXPECT_TRUE(contains(r.out, std::string("check-layers: modules/m") + kind + ":2: " + OWN_PATHS))
                << kind << "\n"
                << r.out;
        }
        TempFolder tmp;
        write_file(std::string("src/gfx/a") + kind, "#include \"modules/m.h\"\n");
        write_file("src/modules/m.h", "#pragma once\n");
        const test::RunResult r = test::run_program(check_layers(), {tmp.path() + "/src"});
        EXPECT_EQ(r.code, 1) << kind << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, std::string("gfx/a") + kind + ":1 includes \"modules/m.h\""))
            << kind << "\n"
            << r.out;
    }
}

// The include check reads the same tree: an include of a higher layer fails too.
TEST(CheckLayers, AnUpwardIncludeFails) {
    TempFolder tmp;
    write_file("src/gfx/a.cpp", "#include \"modules/m.h\"\n");
    write_file("src/modules/m.h", "#pragma once\n");
    const test::RunResult r = test::run_program(check_layers(), {tmp.path() + "/src"});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "gfx/a.cpp:1 includes \"modules/m.h\": modules/ lies above gfx/")) << r.out;
}

} // namespace
} // namespace tv
