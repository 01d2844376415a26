// The soak run's own checks: a small show that loops every 200 ms, played for two seconds.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/file_fixture.h"
#include "run_program.h"

namespace tv {
namespace {

using test::contains;

test::RunResult soak(const std::vector<std::string>& limits) {
    std::vector<std::string> args = {"2", "--report-ms", "500"};
    args.insert(args.end(), limits.begin(), limits.end());
    return test::run_program(test::BUILT_TVSOAK, args);
}

class SoakRun : public ::testing::Test {
  protected:
    void SetUp() override {
        test::write_file("src/dalmor.ctl",
                         "00:00:00.000,start\n00:00:00.100,log,round\n00:00:00.200,goto,0\n");
        ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "tarvelin.dat"}).code, 0);
    }
    test::TempFolder folder;
};

TEST_F(SoakRun, ReportsAndHoldsWideLimits) {
    test::RunResult r = soak({"--frame-limit-ms", "100000", "--growth-percent", "1000"});
    EXPECT_EQ(r.code, 0) << r.out;
    // Reports of frames, percentiles, memory and files; the loops counted.
    EXPECT_TRUE(std::regex_search(
        r.out, std::regex("soak: report 1: [0-9]+ frames, frame ms p50 [0-9.]+ p95 [0-9.]+ "
                          "p99 [0-9.]+ longest [0-9.]+, resident [1-9][0-9]* kB \\(anonymous "
                          "[1-9][0-9]*, files [1-9][0-9]*, heap [0-9]+ of [0-9]+ "
                          "held\\), [1-9][0-9]* open files, [0-9]+ loops")))
        << r.out;
    EXPECT_TRUE(contains(r.out, "soak: loop 1 ended")) << r.out;
    EXPECT_FALSE(contains(r.out, "LIMIT")) << r.out;
    EXPECT_TRUE(contains(r.out, "> core < average ftp")) << r.out; // the show shut down in order
}

TEST_F(SoakRun, EndsNonZeroPastEitherLimit) {
    // Every frame takes longer than 0 ms, and any memory at all is more than -100 % over the first loop's.
    test::RunResult r = soak({"--frame-limit-ms", "0", "--growth-percent", "-100"});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "soak: LIMIT: a frame took")) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("soak: LIMIT: loop [0-9]+ ended at"))) << r.out;
}

} // namespace
} // namespace tv
