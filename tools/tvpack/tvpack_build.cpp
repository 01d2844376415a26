// Packing a folder: every file below it (tvpack_folder.cpp), named by its path inside the folder in
// lower case with '\' separators, in name order. Files that the program reads in place are stored plain.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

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

// A name that is also the folder of another entry, which could not be unpacked (a file cannot be a
// folder too); empty when there is none.
std::string file_and_folder(const std::vector<PackWriteEntry>& entries) {
    std::set<std::string> names;
    for (const PackWriteEntry& e : entries) names.insert(e.name);
    for (const PackWriteEntry& e : entries)
        for (size_t sep = e.name.find('\\'); sep != std::string::npos; sep = e.name.find('\\', sep + 1))
            if (names.count(e.name.substr(0, sep))) return e.name.substr(0, sep);
    return "";
}

} // namespace

int tvpack_build(const std::string& folder, const std::string& out) {
    std::vector<TvpackFile> files;
    if (!tvpack_folder_files(folder, out, &files)) return 1;
    std::vector<PackWriteEntry> entries;
    for (const TvpackFile& f : files) {
        PackWriteEntry e{f.name, "", stored_plain(f.name)};
        if (!tvpack_read_file(f.path, &e.data)) {
            std::fprintf(stderr, "tvpack: cannot read %s\n", f.path.c_str());
            return 1;
        }
        entries.push_back(std::move(e));
    }
    std::sort(entries.begin(), entries.end(),
              [](const PackWriteEntry& a, const PackWriteEntry& b) { return a.name < b.name; });
    for (size_t j = 1; j < entries.size(); ++j) {
        if (entries[j].name == entries[j - 1].name) {
            std::fprintf(stderr, "tvpack: two files share the name %s\n", entries[j].name.c_str());
            return 1;
        }
    }
    if (const std::string both = file_and_folder(entries); !both.empty()) {
        std::fprintf(stderr, "tvpack: %s is the name of a file and of a folder\n", both.c_str());
        return 1;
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
