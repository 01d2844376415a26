// A frame of each picture module's gallery script (content/gallery/<module>.ctl), rendered by tvframe
// with the module's "source_" line at 640 x 360 over the default show's content, matches the
// reference beside this file (checked by eye once; TV_UPDATE_REFERENCE=1 writes them anew).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/file_fixture.h"
#include "reference_picture.h"
#include "run_program.h"

namespace tv {
namespace {

class GalleryFrame : public ::testing::TestWithParam<const char*> {};

TEST_P(GalleryFrame, MatchesItsReference) {
    const std::string module = GetParam();
    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
    const std::filesystem::path script =
        here.parent_path().parent_path() / "content" / "gallery" / (module + ".ctl");
    test::TempFolder folder;
    test::RunResult r = test::run_program(
        test::BUILT_TVFRAME, {"-c", "res_x=640", "-c", "res_y=360", "-c", "source_" + module, "-s",
                              script.string(), std::string(TV_BUILD_DIR) + "/show", "2000", "frame.png"});
    ASSERT_EQ(r.code, 0) << r.out;
    test::expect_frame_matches_reference("frame.png", "gallery_" + module, 4, 10);
}

INSTANTIATE_TEST_SUITE_P(PictureModules, GalleryFrame,
                         ::testing::Values("alfapic", "rotozoom", "picliner", "picblock", "picslicer",
                                           "slider"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
} // namespace tv
