// scripts/check-layers on small source trees made by the test: every spelling of a path call that a
// developer would write outside the file layer fails the check, naming its file and line, and the
// spellings that only look like one (members, longer names, the file's own functions, comments and
// texts, declarations in a header) pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
                                    "    log(\"cannot open(%s) or stat(%s)\", p, q);\n"
                                    "    const char c = '(';\n"
                                    "    const char* s = R\"(open(p))\";\n"
                                    "    /* a block comment\n"
                                    "       with stat(p) in it */\n"
                                    "}\n"
                                    "} // namespace tv\n");
    // A file of HOST_FILES may take a host path.
    write_file("src/engine/replay.cpp", "namespace tv {\nvoid g() { script_load_path(p); }\n}\n");
    const test::RunResult r = test::run_program(check_layers(), {tmp.path() + "/src"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "paths go through the file layer")) << r.out;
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
