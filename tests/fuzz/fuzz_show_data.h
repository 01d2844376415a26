// The default show's files for the harnesses that run modules: the content folder as tvcontent writes
// it (its pack/ and dat/ folders merged) laid out under dat/ of the current folder, every folder made
// anew and every file a link to the show's own, so that an input written over one of them replaces
// the link and never the show's file.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_target.h"

namespace tv::fuzz {

// The content folder: TV_FUZZ_CONTENT when set, else the one the build made beside the program.
inline std::filesystem::path fuzz_content_dir() {
    if (const char* dir = std::getenv("TV_FUZZ_CONTENT")) return dir;
#if defined(TV_BUILD_DIR)
    return std::filesystem::path(TV_BUILD_DIR) / "content";
#elif defined(TV_FUZZ_BUILD_DIR)
    return std::filesystem::path(TV_FUZZ_BUILD_DIR) / "content";
#else
    return "content";
#endif
}

inline void fuzz_link_tree(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::create_directories(to, ec);
    for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
        const std::filesystem::path target = to / entry.path().filename();
        if (entry.is_directory())
            fuzz_link_tree(entry.path(), target);
        else if (!std::filesystem::exists(std::filesystem::symlink_status(target)))
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), target, ec);
    }
}

// Lays the show's files out under dat/; false when the content folder is missing (the harness then
// runs without them).
inline bool fuzz_show_data() {
    const std::filesystem::path content = fuzz_content_dir();
    if (!std::filesystem::is_directory(content / "pack")) return false;
    fuzz_link_tree(content / "pack", "dat");
    fuzz_link_tree(content / "dat", "dat");
    return true;
}

} // namespace tv::fuzz
