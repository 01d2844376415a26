// Every input a fuzz target once failed on, kept under tests/fuzz/regressions/<target>/, runs through
// that target again: it must neither crash nor break an invariant, under every sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/log.h"
#include "fuzz_target.h"

namespace tv::fuzz {
namespace {

const std::filesystem::path REGRESSIONS = std::filesystem::path(__FILE__).parent_path() / "regressions";

std::vector<std::string> target_names() {
    std::vector<std::string> names;
    for (const FuzzTarget& t : fuzz_targets()) names.push_back(t.name);
    return names;
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, KeptInputsRunCleanly) {
    const FuzzTarget* target = nullptr;
    for (const FuzzTarget& t : fuzz_targets())
        if (GetParam() == t.name) target = &t;
    ASSERT_NE(target, nullptr);
    std::vector<std::filesystem::path> inputs;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(REGRESSIONS / target->name, ec))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    // The log keeps no list while the inputs run, and a target may work in a folder of its own: the
    // tests after this one find both as this one found them.
    struct BackTo {
        int32_t log_stopped = LOG_STOPPED.load();
        std::filesystem::path folder = std::filesystem::current_path();
        ~BackTo() {
            std::filesystem::current_path(folder);
            LOG_STOPPED.store(log_stopped);
        }
    } back_to;
    LOG_STOPPED.store(1);
    if (target->init) target->init();
    for (const std::filesystem::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(path.filename().string());
        target->one(bytes.data(), bytes.size());
    }
    // The run with an empty input as well, which every target must take.
    target->one(nullptr, 0);
    if (target->done) target->done();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(target_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace tv::fuzz
