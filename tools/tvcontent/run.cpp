// The whole content folder, step by step.
#include <cstdio>
#include <filesystem>
#include <functional>

#include "pcemu.h"
#include "tvcontent.h"

#ifndef TVCONTENT_PCEMU_CODE
// Used unless the build defines its own value; content_pcemu gets it as it stands, without source
// or out in front.
#define TVCONTENT_PCEMU_CODE "pcemu_code"
#endif

namespace tv {

// Returns 0 on success and 1 on the first failure, leaving what was written so far in place.
// Source and out must be different folders, because out/pack is deleted before source/pack is
// copied.
int tvcontent_run(const std::string& source, const std::string& out) {
    std::string pack = out + "/pack", dat = out + "/dat", pcemu = out + "/pcemu";
    // Passing ec makes the filesystem calls report errors here instead of throwing; for remove_all
    // a missing folder is no error, so a first run gets through.
    std::error_code ec;
    // A fresh folder, so nothing of an earlier run stays behind.
    std::filesystem::remove_all(pack, ec);
    std::filesystem::remove_all(dat, ec);
    std::filesystem::remove_all(pcemu, ec);
    // This also makes out itself if needed, before content_music puts its mp3 directly there.
    std::filesystem::create_directories(dat, ec);
    if (ec) {
        std::fprintf(stderr, "tvcontent: cannot make %s\n", dat.c_str());
        return 1;
    }
    // One step a line, in the order the files depend on each other; the first that fails ends the run.
    const std::function<bool()> steps[] = {
        [&] { return content_copy_tree(source + "/pack", pack); },
        [&] { return content_tables(pack); },
        [&] { return content_splash(pack); },
        [&] { return content_fader_maps(pack); },
        [&] { return content_module_pictures(pack); },
        [&] { return content_presentation_pictures(pack); },
        [&] { return content_picture_sources(pack); },
        [&] { return content_text_sources(pack); },
        [&] { return content_state_scripts(pack); },
        [&] { return content_picture_bank(pack, dat); },
        [&] { return content_gui(pack); },
        [&] { return content_live_gui(pack); },
        [&] { return content_picture_panels(pack); },
        [&] { return content_combos(pack, dat); },
        [&] { return content_launcher(pack, dat); },
        [&] { return content_offset_maps(pack); },
        [&] { return content_posteffects(pack); },
        [&] { return content_picture_modules(pack); },
        [&] { return content_models(pack); },
        [&] { return content_world_map(pack); },
        [&] { return content_globe(pack); },
        [&] { return content_sky(pack); },
        [&] { return content_network_dots(pack); },
        [&] { return content_logo_show(pack); },
        [&] { return content_clips(pack, dat); },
        [&] { return content_music(pack, out); },
        [&] { return content_pcemu(TVCONTENT_PCEMU_CODE, pcemu); },
    };
    bool ok = true;
    // Once ok is false, && skips the call, so the remaining steps are passed over without running.
    for (const auto& step : steps) ok = ok && step();
    // The source's dat folder is optional: without it is_directory gives false and ok stays true.
    // Its copy comes after all the steps that are handed dat.
    if (ok && std::filesystem::is_directory(source + "/dat", ec))
        ok = content_copy_tree(source + "/dat", dat);
    return ok ? 0 : 1;
}

} // namespace tv
