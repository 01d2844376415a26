// Wildcard searches: the names in one folder that match the pattern's last component, sorted.
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "base/file_names.h"
#include "base/files.h"

namespace tv {

thread_local FindRecord FIND_RECORD;

namespace {

struct Search {
    std::string folder;
    std::vector<std::string> names;
};

// The names in the path's folder that match its last component ("*.*" also the names without a dot).
Search search(const std::string& path) {
    Search s;
    size_t sep = path.find_last_of('/');
    s.folder = sep == std::string::npos ? std::string(".") : path.substr(0, sep + 1);
    std::string mask = sep == std::string::npos ? path : path.substr(sep + 1);
    if (mask == "*.*") mask = "*"; // also the names without a dot
    DIR* dir = ::opendir(s.folder.c_str());
    if (!dir) return s;
    while (dirent* e = ::readdir(dir)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        if (::fnmatch(mask.c_str(), e->d_name, FNM_CASEFOLD) == 0) s.names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    std::sort(s.names.begin(), s.names.end());
    return s;
}

// Under dat/ the pattern is lower-cased and '\' becomes '/'; a refused name finds nothing.
Search search(const DatName& pattern) {
    return pattern.ok() ? search(file_dat_path(pattern)) : Search{};
}

// The index-th name of the search in the shared record, or null.
const char* match_name(const Search& s, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= s.names.size()) return nullptr;
    const std::string& name = s.names[static_cast<size_t>(index)];
    FIND_RECORD = FindRecord{};
    struct stat st;
    if (::stat((s.folder + name).c_str(), &st) == 0) {
        FIND_RECORD.directory = S_ISDIR(st.st_mode) ? 1 : 0;
        FIND_RECORD.size = st.st_size;
        FIND_RECORD.write_time = st.st_mtime;
    }
    size_t n = std::min(name.size(), sizeof FIND_RECORD.name - 1);
    std::memcpy(FIND_RECORD.name, name.data(), n);
    FIND_RECORD.name[n] = 0;
    return FIND_RECORD.name;
}

} // namespace

int file_match_exists(const DatName& pattern) {
    return search(pattern).names.empty() ? 0 : 1;
}

int32_t file_count_matches(const DatName& pattern) {
    return static_cast<int32_t>(search(pattern).names.size());
}

const char* file_match_name(const DatName& pattern, int32_t index) {
    return match_name(search(pattern), index);
}

int file_host_match_exists(const char* pattern) {
    return search(std::string(pattern)).names.empty() ? 0 : 1;
}

int32_t file_host_count_matches(const char* pattern) {
    return static_cast<int32_t>(search(std::string(pattern)).names.size());
}

const char* file_host_match_name(const char* pattern, int32_t index) {
    return match_name(search(std::string(pattern)), index);
}

} // namespace tv
