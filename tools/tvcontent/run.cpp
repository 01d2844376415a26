// The whole content folder, step by step.
#include <cstdio>
#include <filesystem>

#include "pcemu.h"
#include "tvcontent.h"

#ifndef TVCONTENT_PCEMU_CODE
#define TVCONTENT_PCEMU_CODE "pcemu_code"
#endif

namespace tv {

int tvcontent_run(const std::string& source, const std::string& out) {
    std::string pack = out + "/pack", dat = out + "/dat", pcemu = out + "/pcemu";
    std::error_code ec;
    // A fresh folder, so nothing of an earlier run stays behind.
    std::filesystem::remove_all(pack, ec);
    std::filesystem::remove_all(dat, ec);
    std::filesystem::remove_all(pcemu, ec);
    std::filesystem::create_directories(dat, ec);
    if (ec) {
        std::fprintf(stderr, "tvcontent: cannot make %s\n", dat.c_str());
        return 1;
    }
    bool ok = content_copy_tree(source + "/pack", pack) && content_tables(pack) && content_splash(pack) &&
              content_fader_maps(pack) && content_module_pictures(pack) && content_state_scripts(pack) &&
              content_picture_bank(pack, dat) && content_gui(pack) && content_launcher(pack, dat) &&
              content_clips(pack, dat) && content_music(pack, out) &&
              content_pcemu(TVCONTENT_PCEMU_CODE, pcemu);
    if (ok && std::filesystem::is_directory(source + "/dat", ec))
        ok = content_copy_tree(source + "/dat", dat);
    return ok ? 0 : 1;
}

} // namespace tv
