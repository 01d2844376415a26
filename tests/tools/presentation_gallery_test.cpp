// A frame of each presentation module's gallery script (content/gallery/<module>.ctl), rendered by
// tvframe with the module's "source_" line at the frame size the modules are laid out for, at the
// script's "# frame at" time, over the default show's content: it matches the reference beside this
// file, reduced to 160 x 90.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include "base/file_fixture.h"
#include "frame_reference.h"
#include "run_program.h"

namespace tv {
namespace {

class PresentationGallery : public ::testing::TestWithParam<const char*> {};

TEST_P(PresentationGallery, TheFrameMatchesItsReference) {
    const std::string module = GetParam();
    const std::filesystem::path script =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "gallery" /
        (module + ".ctl");
    const std::string text = test::read_file(script.string());
    std::smatch at;
    ASSERT_TRUE(std::regex_search(text, at, std::regex("# frame at (\\d+)"))) << script;
    test::TempFolder folder;
    test::RunResult r = test::run_program(test::BUILT_TVFRAME,
                                          {"-c", "source_" + module, "-s", script.string(),
                                           std::string(TV_BUILD_DIR) + "/show", at[1].str(), "frame.png"});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_FALSE(test::contains(r.out, "FILEREAD ERROR")) << r.out;
    std::string name = module;
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    test::expect_frame_matches_reference("frame.png", "gallery_" + name, 8, 4);
}

INSTANTIATE_TEST_SUITE_P(PresentationModules, PresentationGallery,
                         ::testing::Values("v_backgrshow", "v_claimshow", "v_prodshow", "v_slideshow",
                                           "v_themeshow", "v_bmove", "v_packf", "v_qr", "-krond-", "pemrin"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
} // namespace tv
