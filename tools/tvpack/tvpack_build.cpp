// Packing a folder: every regular file below it, named by its relative path in lower case with '\'
// separators, in name order. Files that the program reads in place are stored plain.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/fields.h"
#include "base/pack_write.h"
#include "tvpack.h"

namespace tv {

namespace {

// JPEG pictures and TrueType fonts are read straight from the pack file, combos through file_open.
bool stored_plain(const std::string& name) {
    size_t dot = name.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    for (const char* e : {".jpg", ".jpeg", ".ttf", ".otf", ".ttc", ".cmb"})
        if (ext == e) return true;
    return false;
}

std::string pack_name(const std::filesystem::path& relative) {
    std::string name = relative.generic_string();
    for (char& c : name) c = c == '/' ? '\\' : util_tolower(c);
    return name;
}

} // namespace

int tvpack_build(const std::string& folder, const std::string& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "tvpack: %s is not a folder\n", folder.c_str());
        return 1;
    }
    std::vector<PackWriteEntry> entries;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code file_ec;
        if (!it->is_regular_file(file_ec)) continue;
        // A pack written into the folder earlier is not packed again.
        if (fs::equivalent(it->path(), out, file_ec)) continue;
        PackWriteEntry e{pack_name(fs::relative(it->path(), folder)), "", false};
        if (!tvpack_read_file(it->path().string(), &e.data)) {
            std::fprintf(stderr, "tvpack: cannot read %s\n", it->path().c_str());
            return 1;
        }
        e.plain = stored_plain(e.name);
        entries.push_back(std::move(e));
    }
    if (ec) {
        std::fprintf(stderr, "tvpack: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(entries.begin(), entries.end(),
              [](const PackWriteEntry& a, const PackWriteEntry& b) { return a.name < b.name; });
    for (size_t j = 1; j < entries.size(); ++j) {
        if (entries[j].name == entries[j - 1].name) {
            std::fprintf(stderr, "tvpack: two files share the name %s\n", entries[j].name.c_str());
            return 1;
        }
    }
    std::string image, error;
    if (!pack_build_image(entries, &image, &error)) {
        std::fprintf(stderr, "tvpack: %s\n", error.c_str());
        return 1;
    }
    if (!tvpack_write_file(out, image)) return 1;
    std::printf("tvpack: %zu entries, %zu bytes -> %s\n", entries.size(), image.size(), out.c_str());
    return 0;
}

} // namespace tv
