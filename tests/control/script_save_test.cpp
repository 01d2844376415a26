#include "control/script_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/file_size_limit.h"
#include "control/event_fixture.h"

namespace tv {
namespace {

// A recording whose save fails part of the way (the disk fills) leaves no cut file beside the earlier
// recordings, and reports the failure.
TEST_F(EventTest, AFailedSaveLeavesNoPartOfTheRecording) {
    test::TempFolder folder;
    test::write_file("dat/rec.ctl", "an earlier recording");
    for (int32_t i = 0; i < 200; ++i) event_post(i * 10, "log", "a line of the recording", 1, POST_DIRECT);
    testing::internal::CaptureStderr();
    {
        test::FileSizeLimit full(1000);
        EXPECT_EQ(script_save(test::dat("rec.ctl")), 0);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(test::contains(err, "error saving records to rec.ctl")) << err;
    EXPECT_EQ(test::files_below("dat"), (std::vector<std::string>{"rec.ctl"}));
    EXPECT_EQ(test::read_file("dat/rec.ctl"), "an earlier recording");
}

} // namespace
} // namespace tv
