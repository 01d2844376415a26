// What a module's gallery script (content/gallery/<module>.ctl) gives tvframe besides itself, read as
// scripts/gallery reads it: the "source_" line of the module and each "# config <line>" line.
#pragma once

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace tv::test {

// The script's path; a relative source path (as a compiler cache may give it) is relative to the
// build folder, so the path holds in the test's own folder too.
inline std::string gallery_script_path(const std::string& module) {
    const std::filesystem::path here =
        std::filesystem::path(TV_BUILD_DIR) / std::filesystem::path(__FILE__).parent_path();
    return (here.parent_path().parent_path() / "content" / "gallery" / (module + ".ctl"))
        .lexically_normal()
        .string();
}

// "-c" and its line for the module's "source_" line and each configuration line of the script text.
inline std::vector<std::string> gallery_config_args(const std::string& module, const std::string& text) {
    std::vector<std::string> args = {"-c", "source_" + module};
    const std::regex config("# config ([^\\n]*[^ \\n])");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), config); m != std::sregex_iterator(); ++m)
        args.insert(args.end(), {"-c", (*m)[1]});
    return args;
}

} // namespace tv::test
