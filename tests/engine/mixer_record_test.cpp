// A recording replays from the mixer state the show started in: a short run is recorded, then its
// recording is replayed in a fresh engine whose mixer starts elsewhere, and after the first frame both
// mixers hold the same values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/config.h"
#include "base/file_fixture.h"
#include "engine/engine_loop.h"
#include "engine/render_workers.h"
#include "engine/small_engine.h"
#include "mixer/mixer_state.h"
#include "mixer/mixer_vars.h"

namespace tv {
namespace {

std::vector<int32_t> mixer_values() {
    std::vector<int32_t> out;
    for (const MixerVar* v = MIXER_VARS; v->name; ++v) out.push_back(*v->value);
    return out;
}

// Starts the small engine on the lines, runs the frames (calling before_first ahead of the first one)
// and shuts it down as the show does, which saves a recording; the mixer's values after the first
// frame.
template <class Before>
std::vector<int32_t> run(const std::vector<const char*>& lines, int frames, Before before_first) {
    EXPECT_TRUE(test::small_engine_start(lines));
    EXPECT_TRUE(render_workers_start(0));
    before_first();
    std::vector<int32_t> first;
    for (int frame = 0; frame < frames; ++frame) {
        core_frame();
        if (frame == 0) first = mixer_values();
    }
    core_shutdown();
    render_workers_stop();
    config_clear();
    return first;
}

TEST(MixerRecord, ARecordingReplaysFromTheStartingState) {
    test::TempFolder folder;
    // The script sets some variables at its start, as shows do, and more later.
    test::write_file("dat/show.ctl", "00:00:01.000,start\nmixer,cross_fade,100\nmixer,contrast,20\n"
                                     "00:00:01.100,mixer,blur,30\n00:00:01.500,end\nEOF");
    const std::vector<int32_t> recorded = run({"replay=show.ctl", "record=take.ctl"}, 6, [] {});
    ASSERT_TRUE(test::contains(test::read_file("dat/take.ctl"), ",mixer,gray,0\r\n"));

    // The replay starts from another mixer state, as a show that was reset or played live would.
    const std::vector<int32_t> replayed = run({"replay=take.ctl"}, 1, [] {
        MIXER.gray = 1;
        MIXER.brightness = 10;
        MIXER.contrast = 90;
        FADER_POS[1] = 77;
        MIXER.fader[0].rotate_dir = -1;
        MIXER.time_distort = 200;
    });
    ASSERT_EQ(replayed.size(), recorded.size());
    int32_t i = 0;
    for (const MixerVar* v = MIXER_VARS; v->name; ++v, ++i) EXPECT_EQ(replayed[i], recorded[i]) << v->name;
    EXPECT_EQ(recorded[0], 100); // cross_fade as the script's start set it
}

} // namespace
} // namespace tv
