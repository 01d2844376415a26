#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "base/file_fixture.h"
#include "os/process.h"

namespace tv {
namespace {

// The arguments reach the program as they are: no shell reads them.
TEST(Process, StartsTheProgramWithItsArgumentsUnread) {
    test::TempFolder folder;
    std::filesystem::create_directory("keep");
    const std::string name = "a b; rm -rf keep $(touch x) `touch y` > z";
    std::string error;
    const int pid = os_process_spawn("/usr/bin/touch", {"touch", name}, &error);
    ASSERT_GT(pid, 0) << error;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_TRUE(std::filesystem::exists("keep"));
    for (const char* made : {"x", "y", "z"}) EXPECT_FALSE(std::filesystem::exists(made)) << made;
}

TEST(Process, AProgramThatCannotStartIsReported) {
    std::string error;
    EXPECT_EQ(os_process_spawn("/no/such/program", {"program"}, &error), -1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(os_process_spawn("", {"x"}, &error), -1);
    EXPECT_EQ(os_process_spawn("/usr/bin/touch", {}, &error), -1);
}

} // namespace
} // namespace tv
