// tvpack: writes, lists and unpacks data packs, and appends a pack to the program file.
#pragma once

#include <string>
#include <vector>

namespace tv {

// Each command returns the process exit code: 0 done, 1 failed (after a message on stderr).
int tvpack_build(const std::string& folder, const std::string& out);
int tvpack_list(const std::string& pack);
int tvpack_extract(const std::string& pack, const std::string& folder);
int tvpack_append(const std::string& program, const std::string& pack);

// A file to pack: its name in the pack and the path it is read from.
struct TvpackFile {
    std::string name; // lower case, '\' between folders
    std::string path;
};
// Every file below the folder, links followed, but not the pack out itself; what is skipped is said
// on stderr. False after a message when the folder cannot be read, a name cannot be stored or links
// make a loop.
bool tvpack_folder_files(const std::string& folder, const std::string& out, std::vector<TvpackFile>* files);

// Reads a whole file; false when it cannot be read.
bool tvpack_read_file(const std::string& path, std::string* bytes);
// Writes the bytes to path through a temporary file beside it; false with a message on stderr.
bool tvpack_write_file(const std::string& path, const std::string& bytes);

} // namespace tv
