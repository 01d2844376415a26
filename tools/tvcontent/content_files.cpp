// Files of the content folder: writing, reading and copying the hand-written sources.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "tvcontent.h"

namespace tv {

// Replaces the whole file, making missing parent folders first; binary mode keeps line ends
// exactly as the caller built them.
bool content_write(const std::string& root, const std::string& relative, const std::string& bytes) {
    namespace fs = std::filesystem;
    fs::path path = fs::path(root) / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late failure such as a full disk shows in the stream state
    // tested next.
    out.close();
    if (ec || !out) {
        std::fprintf(stderr, "tvcontent: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A file that won't open leaves bytes untouched and prints nothing; callers report it.
bool content_read(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Stops at the first failed file; those already copied stay in out.
bool content_copy_tree(const std::string& source, const std::string& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        std::fprintf(stderr, "tvcontent: no source folder %s\n", source.c_str());
        return false;
    }
    fs::recursive_directory_iterator it(source, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so an entry whose type can't be queried is skipped without ending
        // the walk.
        std::error_code file_ec;
        // Folders are still descended into, but only content_write creates them, so empty ones
        // aren't copied.
        if (!it->is_regular_file(file_ec)) continue;
        std::string bytes;
        if (!content_read(it->path().string(), &bytes)) {
            std::fprintf(stderr, "tvcontent: cannot read %s\n", it->path().c_str());
            return false;
        }
        // With source "src", src/a/b.txt lands at out/a/b.txt.
        if (!content_write(out, fs::relative(it->path(), source).generic_string(), bytes)) return false;
    }
    if (ec) std::fprintf(stderr, "tvcontent: cannot list %s: %s\n", source.c_str(), ec.message().c_str());
    return !ec;
}

} // namespace tv
