// The gallery scripts of the clip player and the live capture, played by tvframe on the built show
// with the modules' "source_" lines (and the capture's test pattern, so that no camera is opened).
// Each frame (rendered at 640 x 360 to keep the tests short), reduced to 160 x 90, matches its
// reference beside this file, which was checked by eye once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "reference_picture.h"
#include "run_program.h"

namespace tv {
namespace {

const std::filesystem::path HERE = std::filesystem::path(__FILE__).parent_path();

void expect_gallery_frame(const char* module, const std::vector<std::string>& config, const char* at_ms) {
    test::TempFolder folder;
    std::vector<std::string> args = {"-c",        "res_x=640", "-c",
                                     "res_y=360", "-c",        std::string("source_") + module};
    for (const std::string& line : config) args.insert(args.end(), {"-c", line});
    const std::string script =
        (HERE / ".." / ".." / "content" / "gallery" / (std::string(module) + ".ctl")).string();
    args.insert(args.end(), {"-s", script, std::string(TV_BUILD_DIR) + "/show", at_ms, "frame.png"});
    test::RunResult r = test::run_program(test::BUILT_TVFRAME, args);
    ASSERT_EQ(r.code, 0) << r.out;
    int64_t mean = 0;
    const std::string small = test::reduce_frame(test::read_file("frame.png"), &mean);
    ASSERT_FALSE(small.empty());
    EXPECT_GT(mean, 30) << "the frame is nearly black";
    const std::string name = std::string("gallery_") + module;
    test::expect_like_reference(small, HERE / "data" / (name + ".ppm"),
                                std::string(TV_BUILD_DIR) + "/" + name + "_actual.ppm", 24);
}

// At 2.6 s the tide (with its boat) fades out over the lanterns it switched to at 2 s.
TEST(GalleryFrames, TheClipPlayerFadesFromTheTideToTheLanterns) {
    expect_gallery_frame("aviplay", {}, "2600");
}

// The test pattern's colour bars and its counter, three frames behind the newest.
TEST(GalleryFrames, TheCaptureShowsTheTestPattern) {
    expect_gallery_frame("capture", {"capture_device=pattern"}, "2000");
}

} // namespace
} // namespace tv
