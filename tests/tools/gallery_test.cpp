// A frame of each picture module's gallery script (content/gallery/<module>.ctl), rendered by tvframe
// with the module's "source_" line and the script's "# config" lines at 640 x 360 over the default
// show's content, matches the reference beside this file (checked by eye once;
// TV_UPDATE_REFERENCE=1 writes them anew).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "gallery_script.h"
#include "reference_picture.h"
#include "run_program.h"

namespace tv {
namespace {

// A module and the least mean of its frame's reduced bytes: text on black lights a few per cent.
struct GalleryCase {
    const char* module;
    int32_t min_mean;
};

void PrintTo(const GalleryCase& c, std::ostream* os) {
    *os << c.module;
}

// The module's name as a test and file name: '-' becomes '_'.
std::string plain_name(const char* module) {
    std::string name = module;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class GalleryFrame : public ::testing::TestWithParam<GalleryCase> {};

TEST_P(GalleryFrame, MatchesItsReference) {
    const std::string module = GetParam().module;
    const std::string script = test::gallery_script_path(module);
    std::vector<std::string> args = {"-c", "res_x=640", "-c", "res_y=360"};
    for (const std::string& a : test::gallery_config_args(module, test::read_file(script))) args.push_back(a);
    args.insert(args.end(), {"-s", script, std::string(TV_BUILD_DIR) + "/show", "2000", "frame.png"});
    test::TempFolder folder;
    test::RunResult r = test::run_program(test::BUILT_TVFRAME, args);
    ASSERT_EQ(r.code, 0) << r.out;
    test::expect_frame_matches_reference("frame.png", "gallery_" + plain_name(module.c_str()), 4,
                                         GetParam().min_mean);
}

const auto NAME = [](const ::testing::TestParamInfo<GalleryCase>& info) {
    return plain_name(info.param.module);
};

INSTANTIATE_TEST_SUITE_P(PictureModules, GalleryFrame,
                         ::testing::Values(GalleryCase{"alfapic", 10}, GalleryCase{"rotozoom", 10},
                                           GalleryCase{"picliner", 10}, GalleryCase{"picblock", 10},
                                           GalleryCase{"picslicer", 10}, GalleryCase{"slider", 10},
                                           GalleryCase{"vecwrl", 10}, GalleryCase{"stellar", 10},
                                           GalleryCase{"solar", 10}, GalleryCase{"v_net", 10}),
                         NAME);

// The picture and text sources; banner draws text over black. poemviz places its words by the
// random generator, whose draws before it change with the modules loaded, so its frame has no
// reference.
INSTANTIATE_TEST_SUITE_P(PictureSources, GalleryFrame,
                         ::testing::Values(GalleryCase{"render", 10}, GalleryCase{"tembrik", 10},
                                           GalleryCase{"vq-schm", 10}, GalleryCase{"twister", 10},
                                           GalleryCase{"banner", 1}, GalleryCase{"mapping", 10},
                                           GalleryCase{"noise", 10}, GalleryCase{"mtadist", 10}),
                         NAME);

} // namespace
} // namespace tv
