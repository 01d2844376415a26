// Frames of the default show at fixed times: the same bytes with every pixel kernel in its plain model
// as with the fastest forms this processor runs.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/frames.h"
#include "base/pack.h"
#include "base/startup_state.h"
#include "engine/engine_init.h"
#include "engine/engine_loop.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "engine/show_clock.h"
#include "engine/startup.h"
#include "gfx/pixel_forms.h"

namespace tv {
namespace {

// Show times sampled: the opening fade, the map wipes, the second fader, the blur, the time distortion.
constexpr int32_t TIMES[] = {1000, 9000, 17000, 26000, 42000, 50000, 58000};

// Plays the default show headless at a small frame size in 500 ms steps with the given form and
// returns the output frames at the sampled times, one after the other.
std::vector<uint32_t> play(const std::string& show, PixelForm form) {
    std::vector<uint32_t> frames;
    if (::chdir(show.c_str()) != 0) return frames;
    START_WINDOWED = 1;
    for (const char* line : {"nosound", "noloader", "fps25", "fps_nolimit", "fps_video=2", "resolution_x=320",
                             "resolution_y=180"})
        config_add_line(line);
    if (pack_open("tarvelin.dat") != 0) return frames;
    config_load();
    if (!startup_frame_size() || !engine_init()) return frames;
    pixel_form_use(form); // after the graphics start-up, which takes the best form
    module_load_all();
    module_pfx_init();
    render_workers_start(0);
    for (int32_t t : TIMES) {
        while (SHOW_TIME_MS.load() < t && QUIT_STATE.load() != 2) core_frame();
        frames.insert(frames.end(), OUTPUT_FRAME, OUTPUT_FRAME + int64_t{FRAME_WIDTH} * FRAME_HEIGHT);
    }
    return frames;
}

// One half of the comparison: played only when the test below starts this program again for it, with
// the form in TV_SHOW_FORMS_FORM and the file to write its frames to in TV_SHOW_FORMS_OUT.
TEST(ShowForms, FramesOfOneFormForTheComparison) {
    const char* out = std::getenv("TV_SHOW_FORMS_OUT");
    const char* form = std::getenv("TV_SHOW_FORMS_FORM");
    if (!out || !form) GTEST_SKIP() << "run by ShowForms.DefaultShowFramesAreTheSameInEveryForm";
    const std::vector<uint32_t> frames =
        play(std::string(TV_BUILD_DIR) + "/show", static_cast<PixelForm>(std::atoi(form)));
    ASSERT_FALSE(frames.empty());
    FILE* f = std::fopen(out, "wb");
    ASSERT_NE(f, nullptr);
    const bool ok = std::fwrite(frames.data(), 4, frames.size(), f) == frames.size();
    std::fclose(f);
    ASSERT_TRUE(ok);
    render_workers_stop();
}

// The frames of one form, played by this program again in a process of its own (the engine's state is
// process-wide, and a fresh process plays the show as the program does); empty when it failed.
std::vector<uint32_t> frames_of(PixelForm form) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("tv_show_forms_" + std::to_string(getpid()) + "_" + std::to_string(int(form))))
                                 .string();
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=ShowForms.FramesOfOneFormForTheComparison";
    const std::string out_env = "TV_SHOW_FORMS_OUT=" + file;
    const std::string form_env = "TV_SHOW_FORMS_FORM=" + std::to_string(int(form));
    std::vector<char*> argv{const_cast<char*>(exe.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(const_cast<char*>(out_env.c_str()));
    envp.push_back(const_cast<char*>(form_env.c_str()));
    envp.push_back(nullptr);
    pid_t child = -1;
    int status = 0;
    if (posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    std::vector<uint32_t> frames(std::filesystem::exists(file) ? std::filesystem::file_size(file) / 4 : 0);
    FILE* f = std::fopen(file.c_str(), "rb");
    const size_t got = f ? std::fread(frames.data(), 4, frames.size(), f) : 0;
    if (f) std::fclose(f);
    std::filesystem::remove(file);
    if (got != frames.size()) frames.clear();
    return frames;
}

TEST(ShowForms, DefaultShowFramesAreTheSameInEveryForm) {
    const std::string show = std::string(TV_BUILD_DIR) + "/show";
    if (!std::filesystem::exists(show + "/tarvelin.dat")) GTEST_SKIP() << "the default show is not built";
    if (pixel_form_best() == FORM_SCALAR) GTEST_SKIP() << "no fast form on this processor";
    const std::vector<uint32_t> model = frames_of(FORM_SCALAR);
    const std::vector<uint32_t> fast = frames_of(pixel_form_best());
    ASSERT_FALSE(model.empty());
    ASSERT_EQ(fast.size(), model.size());
    const size_t per_frame = fast.size() / std::size(TIMES);
    for (size_t k = 0; k < std::size(TIMES); ++k) {
        size_t differ = 0;
        for (size_t i = k * per_frame; i < (k + 1) * per_frame; ++i) differ += fast[i] != model[i];
        EXPECT_EQ(differ, 0u) << "frame at " << TIMES[k] << " ms";
    }
}

} // namespace
} // namespace tv
