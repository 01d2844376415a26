// The files of a folder to pack. Links are followed: a linked file or folder is packed under the
// name it has in the folder, with the content it leads to. A folder reached again below itself (a
// loop of links) refuses the build; what is neither a file nor a folder is skipped with a word.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "base/file_names.h"
#include "base/pack.h"
#include "tvpack.h"

namespace tv {

namespace {

using FileId = std::pair<dev_t, ino_t>;

// The longest name of an entry: the name field ends in a zero byte. No longer than the longest name
// of a file, so a name that fits the field fits the file system in each of its parts.
constexpr int PACK_NAME_MAX = PACK_NAME_LEN - 1;
static_assert(PACK_NAME_MAX <= NAME_MAX);

struct Walk {
    bool skip_out = false;
    FileId out{};                // the pack being written, when it exists already
    std::vector<FileId> folders; // the folders on the way down, the top one first
    std::vector<TvpackFile>* files = nullptr;
};

const char* skipped_kind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "neither a file nor a folder";
}

bool walk(Walk& w, const std::filesystem::path& folder, const std::string& relative) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        const std::string name = path.filename().string();
        // The program's names use '\' between folders, and one with ':' is taken for a path outside
        // the pack: a name holding either could not be found, or unpacked, as it stands.
        if (name.find_first_of("\\:") != std::string::npos) {
            std::fprintf(stderr, "tvpack: %s: a name in a pack cannot hold '\\' or ':'\n", path.c_str());
            return false;
        }
        const std::string inside = relative.empty() ? name : relative + "/" + name;
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) {
            if (errno != ENOENT && errno != ELOOP) {
                std::fprintf(stderr, "tvpack: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
                return false;
            }
            std::fprintf(stderr, "tvpack: skipped %s (a link that leads nowhere)\n", path.c_str());
            continue;
        }
        const FileId id{st.st_dev, st.st_ino};
        if (S_ISDIR(st.st_mode)) {
            for (const FileId& above : w.folders) {
                if (above == id) {
                    std::fprintf(stderr,
                                 "tvpack: %s leads back to a folder it is in: a pack cannot hold a loop\n",
                                 path.c_str());
                    return false;
                }
            }
            w.folders.push_back(id);
            if (!walk(w, path, inside)) return false;
            w.folders.pop_back();
        } else if (!S_ISREG(st.st_mode)) {
            std::fprintf(stderr, "tvpack: skipped %s (%s)\n", path.c_str(), skipped_kind(st.st_mode));
        } else if (!(w.skip_out && id == w.out)) { // a pack written into the folder earlier stays out
            // The pack's name field holds the whole name below the folder: a longer one could not be
            // stored, and is refused before anything is written.
            if (inside.size() > PACK_NAME_MAX) {
                std::fprintf(stderr, "tvpack: %s: a name in a pack holds at most %d bytes (this one %zu)\n",
                             path.c_str(), PACK_NAME_MAX, inside.size());
                return false;
            }
            w.files->push_back({file_pack_name(inside.c_str()), path.string()});
        }
    }
    if (ec) {
        std::fprintf(stderr, "tvpack: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

} // namespace

bool tvpack_folder_files(const std::string& folder, const std::string& out, std::vector<TvpackFile>* files) {
    Walk w;
    w.files = files;
    struct stat st;
    if (::stat(out.c_str(), &st) == 0) {
        w.skip_out = true;
        w.out = {st.st_dev, st.st_ino};
    }
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "tvpack: %s is not a folder\n", folder.c_str());
        return false;
    }
    w.folders.push_back({st.st_dev, st.st_ino});
    return walk(w, folder, "");
}

} // namespace tv
