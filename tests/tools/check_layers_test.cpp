// scripts/check-layers on small source trees made by the test: an include of a higher layer fails,
// naming its file and line, in every kind of source and header. (That paths are the file layer's is
// checked in the compiled objects: check_paths_test.cpp.)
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

// Every kind of source and header is read.
TEST(CheckLayers, EverySourceAndHeaderKindIsRead) {
    for (const char* kind : {".hpp", ".inl", ".cc", ".cxx", ".hh"}) {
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

// An include of a higher layer fails, naming the layers.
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
