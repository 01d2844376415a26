// The whole content folder, step by step.
#include <cstdio>
#include <filesystem>

#include "tvcontent.h"

namespace tv {

int tvcontent_run(const std::string& source, const std::string& out) {
    std::string pack = out + "/pack", dat = out + "/dat";
    std::error_code ec;
    // A fresh folder, so nothing of an earlier run stays behind.
    std::filesystem::remove_all(pack, ec);
    std::filesystem::remove_all(dat, ec);
    std::filesystem::create_directories(dat, ec);
    if (ec) {
        std::fprintf(stderr, "tvcontent: cannot make %s\n", dat.c_str());
        return 1;
    }
    bool ok = content_copy_tree(source + "/pack", pack) && content_tables(pack) && content_splash(pack) &&
              content_fader_maps(pack) && content_state_scripts(pack) && content_launcher(pack, dat) &&
              content_music(pack, out);
    if (ok && std::filesystem::is_directory(source + "/dat", ec))
        ok = content_copy_tree(source + "/dat", dat);
    return ok ? 0 : 1;
}

} // namespace tv
