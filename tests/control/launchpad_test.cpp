/*
 * Plays a Launchpad on a fake MIDI port and checks the grid behind it: the launcher list fills the
 * pads when the device is configured, presses become launch requests, toggles, resets or sample
 * starts, and light messages go back to the port. start() writes the list and configures the
 * device, from_pad() sends one message and polls once, and lights() takes what was sent back. The
 * grid, the mode and the requests are globals that the tests read and write directly, so a test
 * clears a left-over request before it checks that none is made.
 */
#include "control/launchpad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/frames.h"
#include "base/random.h"
#include "control/media_slots.h"
#include "control/midi_fixture.h"
#include "os/audio.h"
#include "os/media_fixtures.h"

namespace tv::test {
namespace {

constexpr int32_t PAD_PORT = 1;

// The status is in the lowest byte, then the number, then the velocity: note(16, 0x0F) is
// 0x0F1090.
uint32_t note(int32_t number, uint8_t velocity) {
    return 0x90u | uint32_t(number) << 8 | uint32_t(velocity) << 16;
}
uint32_t control(int32_t number, uint8_t value) {
    return 0xB0u | uint32_t(number) << 8 | uint32_t(value) << 16;
}

// A launcher list with its scripts under dat/, and the Launchpad on the fake port.
class Launchpad : public MidiTest {
  protected:
    TempFolder folder;
    std::string list;

    void SetUp() override {
        MidiTest::SetUp();
        for (int i = 0; i < 12; ++i)
            write_file("dat/tarvelin/launcher/sources/src_" + std::to_string(i) + ".ctl",
                       "source,down,s" + std::to_string(i) + "\n");
        for (int i = 0; i < 70; ++i)
            write_file("dat/tarvelin/launcher/records/rec_" + std::to_string(i) + ".tvs",
                       "+0,mixer,blur," + std::to_string(i) + "\n");
        list = "# sources on the first page\n$scene,sources\n";
        for (int i = 0; i < 10; ++i) list += "_pad src_" + std::to_string(i) + ".ctl\n";
        list += "$line,3\n_pad src_10.ctl\n_pad missing.ctl\n; the records\n$scene,records\n";
        // Written in capitals while the files have small letters: the loader has to lower the
        // names, or a case-sensitive file system would not find them.
        for (int i = 0; i < 3; ++i) list += "_pad REC_" + std::to_string(i) + ".tvs\n";
        list += "$scene,mixer\n_pad nothing\n";
    }
    // Configuring the device is what reads the list, so the list and the files it names must be on
    // disk first. A failed ASSERT in here ends only start(); the calling test goes on.
    void start(const std::string& text) {
        write_file("dat/tarvelin/launcher/list.txt", text);
        configure({"midi_launch_device=launchpad"});
        ASSERT_EQ(LAUNCHPAD_DEVICE, PAD_PORT);
    }
    // A message from the Launchpad, handled by the next poll.
    static void from_pad(std::vector<uint8_t> bytes) {
        midi_fake_send(PAD_PORT, bytes);
        midi_poll();
    }
    // Taking the output also empties it: a bare lights() call drops what was sent so far, so that
    // the next comparison sees only newer messages.
    static std::vector<uint32_t> lights() { return midi_fake_take_output(PAD_PORT); }
};

// What the grid sends when it starts: every pad off, the mode row (mode 0 lit), the scene column
// (scene 0 lit), then the pads of mode 0 with the filled ones dim.
std::vector<uint32_t> start_lights(const std::vector<int32_t>& filled_notes) {
    std::vector<uint32_t> out;
    // Rows are 16 notes apart, with pads in columns 0 to 7 and the scene button in column 8, so
    // note 48 is row 3, column 0.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) out.push_back(note(r * 16 + c, 0x0C));
    out.push_back(control(104, 0x13 | 0x0C));
    for (int m = 1; m < 8; ++m) out.push_back(control(104 + m, 0x0C));
    for (int r = 0; r < 8; ++r) out.push_back(note(r * 16 + 8, r == 0 ? 0x03 | 0x0C : 0x0C));
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            bool filled =
                std::find(filled_notes.begin(), filled_notes.end(), r * 16 + c) != filled_notes.end();
            out.push_back(note(r * 16 + c, filled ? 0x01 | 0x0C : 0x0C));
        }
    }
    return out;
}

TEST_F(Launchpad, TheListFillsThePadsInOrder) {
    testing::internal::CaptureStderr();
    start(list);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(log, "> midi < launch pad init"));
    EXPECT_TRUE(
        contains(log, "launcher source: error loading target tarvelin\\launcher\\sources\\missing.ctl"));
    // Ten sources fill row 0 and two pads of row 1; "$line,3" puts the next one on row 3.
    for (int pad = 0; pad < 10; ++pad) {
        const LaunchpadPad& p = LP_GRID.pads[0][pad / 8][pad % 8];
        EXPECT_EQ(p.filled, 1) << pad;
        EXPECT_EQ(p.script, "source,down,s" + std::to_string(pad) + "\n");
    }
    EXPECT_EQ(LP_GRID.pads[0][1][2].filled, 0);
    EXPECT_EQ(LP_GRID.pads[0][3][0].script, "source,down,s10\n");
    EXPECT_EQ(LP_GRID.pads[0][3][1].filled, 0); // the missing file took no pad
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(LP_GRID.pads[LP_MODE_RECORDS1][0][c].script, "+0,mixer,blur," + std::to_string(c) + "\n");
        EXPECT_EQ(LP_GRID.names[LP_MODE_RECORDS1][0][c],
                  "tarvelin\\launcher\\records\\rec_" + std::to_string(c) + ".tvs");
    }
    EXPECT_EQ(LP_GRID.record_count, 3);
    EXPECT_EQ(lights(), start_lights({0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 48}));
}

TEST_F(Launchpad, FullSectionsGoOnAndNothingLeavesItsTables) {
    std::string text = "$scene,records\n";
    for (int i = 0; i < 66; ++i) text += "_pad rec_" + std::to_string(i) + ".tvs\n";
    // The last source rows: page 1 ends with row 15; entries past it take no pad.
    text += "$scene,sources\n$line,15\n";
    for (int i = 0; i < 11; ++i) text += "_pad src_" + std::to_string(i) + ".ctl\n";
    text += "$line,16\n_pad src_11.ctl\n$line,-1\n_pad src_11.ctl\n";
    text += "$line,0\n_pad ../../../outside.ctl\n_pad /etc/passwd\n";
    // Three steps up from dat/tarvelin/launcher/sources is dat, so this file does exist, and the
    // pad stays empty because of the name.
    write_file("dat/outside.ctl", "nothing\n");
    start(text);
    for (int pad = 0; pad < 64; ++pad) EXPECT_EQ(LP_GRID.pads[LP_MODE_RECORDS1][pad / 8][pad % 8].filled, 1);
    EXPECT_EQ(LP_GRID.pads[LP_MODE_RECORDS2][0][0].script, "+0,mixer,blur,64\n");
    EXPECT_EQ(LP_GRID.pads[LP_MODE_RECORDS2][0][1].script, "+0,mixer,blur,65\n");
    EXPECT_EQ(LP_GRID.pads[LP_MODE_RECORDS2][0][2].filled, 0);
    EXPECT_EQ(LP_GRID.record_count, 66);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(LP_GRID.pads[1][7][c].script, "source,down,s" + std::to_string(c) + "\n");
    EXPECT_EQ(LP_GRID.pads[0][0][0].filled, 0); // the names that leave dat/ took no pad
}

TEST_F(Launchpad, APadPressLaunchesItsScene) {
    start(list);
    lights();
    from_pad({0x90, 1, 127});
    EXPECT_EQ(LP_SOURCE_REQUEST.pending, 1);
    EXPECT_EQ(LP_SOURCE_REQUEST.row, 0);
    EXPECT_EQ(LP_SOURCE_REQUEST.script, "source,down,s1\n");
    EXPECT_EQ(lights(), (std::vector<uint32_t>{note(1, 0x03 | 0x0C)}));
    // The next press moves the selection: the old pad goes dim, the new one bright.
    from_pad({0x90, 16, 127});
    EXPECT_EQ(LP_SOURCE_REQUEST.script, "source,down,s8\n");
    EXPECT_EQ(lights(), (std::vector<uint32_t>{note(1, 0x01 | 0x0C), note(16, 0x03 | 0x0C)}));
    // Releases, empty pads and the mixer mode do nothing.
    LP_SOURCE_REQUEST = LaunchRequest{};
    // Velocity 0 is how a release arrives. Note 0x22 is row 2, column 2, which the list left
    // empty, and control 111 chooses mode 111 - 104 = 7, the mixer.
    from_pad({0x90, 16, 0});
    from_pad({0x90, 0x22, 127});
    from_pad({0xB0, 111, 127});
    EXPECT_EQ(LP_MODE, LP_MODE_MIXER);
    from_pad({0x90, 0, 127});
    EXPECT_EQ(LP_SOURCE_REQUEST.pending, 0);
    // Scene 2 aims the sources of the first page at row 1.
    from_pad({0xB0, 104, 127});
    // The scene changes the target row alone: note 2 still picks src_2 from the first row of pads.
    from_pad({0x90, 2 * 16 + 8, 127});
    from_pad({0x90, 2, 127});
    EXPECT_EQ(LP_SOURCE_REQUEST.row, 1);
    EXPECT_EQ(LP_SOURCE_REQUEST.script, "source,down,s2\n");
}

TEST_F(Launchpad, TheRecordsSelectionViewTogglesAndSceneZeroLaunches) {
    start(list);
    // White all over, so that a zero in the first pixel later shows that a press in the selection
    // view wrote to the frame.
    std::vector<uint32_t> mix(size_t(FRAME_WIDTH) * (FRAME_HEIGHT + 1), 0xFFFFFF);
    MIX_FRAME = mix.data();
    from_pad({0xB0, 108, 127});
    EXPECT_EQ(LP_MODE, LP_MODE_RECORDS1);
    // The mode press leaves a redraw pending. launchpad_refresh() then sends the mode row, the
    // scene column and the pads, 8 + 8 + 64 messages, without the all-off pass of the start.
    ASSERT_EQ(launchpad_refresh_wanted(), 1);
    lights();
    launchpad_refresh();
    EXPECT_EQ(launchpad_refresh_wanted(), 0);
    std::vector<uint32_t> expected;
    for (int m = 0; m < 8; ++m) expected.push_back(control(104 + m, m == 4 ? 0x03 | 0x0C : 0x0C));
    for (int r = 0; r < 8; ++r) expected.push_back(note(r * 16 + 8, r == 0 ? 0x13 | 0x0C : 0x0C));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            expected.push_back(note(r * 16 + c, r == 0 && c < 3 ? 0x11 | 0x0C : 0x0C));
    EXPECT_EQ(lights(), expected);
    // Scene 1: the selection view. A press toggles its pad and launches nothing.
    from_pad({0x90, 16 + 8, 127});
    from_pad({0x90, 1, 127});
    EXPECT_EQ(LP_GRID.toggles[LP_MODE_RECORDS1][0][1], 1);
    EXPECT_EQ(LP_RECORD_REQUEST.pending, 0);
    EXPECT_EQ(mix[0], 0u);
    from_pad({0x90, 2, 127});
    from_pad({0x90, 2, 127});
    EXPECT_EQ(LP_GRID.toggles[LP_MODE_RECORDS1][0][2], 0);
    // The scene press itself sent no light, and the pad pressed twice is sent twice, toggled and
    // then plain again.
    EXPECT_EQ(lights(),
              (std::vector<uint32_t>{note(1, 0x31 | 0x0C), note(2, 0x31 | 0x0C), note(2, 0x11 | 0x0C)}));
    // Scene 0 launches again.
    from_pad({0x90, 8, 127});
    from_pad({0x90, 2, 127});
    EXPECT_EQ(LP_RECORD_REQUEST.pending, 1);
    EXPECT_EQ(LP_RECORD_REQUEST.script, "+0,mixer,blur,2\n");
    // The frame belongs to this test, so the global must not point at it once mix is gone.
    MIX_FRAME = nullptr;
}

TEST_F(Launchpad, ARandomLaunchPicksEachToggledPadAlike) {
    start(list);
    launchpad_launch_random();
    EXPECT_EQ(LP_RECORD_REQUEST.pending, 0); // nothing toggled
    for (int c = 0; c < 3; ++c) LP_GRID.toggles[LP_MODE_RECORDS1][0][c] = 1;
    LP_GRID.toggles[LP_MODE_RECORDS1][5][5] = 1; // an empty pad does not count
    rand_seed(11);
    std::map<std::string, int> picks;
    for (int i = 0; i < 3000; ++i) {
        // The request of the round before is still pending and has to be overwritten; if it were
        // kept, one script would be counted 3000 times.
        launchpad_launch_random();
        ++picks[LP_RECORD_REQUEST.script];
    }
    ASSERT_EQ(picks.size(), 3u);
    // Even picks have a standard deviation of about 26, the square root of 3000 * 1/3 * 2/3, so
    // the 150 allowed is nearly six of them.
    for (const auto& [script, count] : picks) EXPECT_NEAR(count, 1000, 150) << script;
    LP_GRID.record_count = 0;
    LP_RECORD_REQUEST = LaunchRequest{};
    launchpad_launch_random();
    EXPECT_EQ(LP_RECORD_REQUEST.pending, 0);
}

TEST_F(Launchpad, ComboPadsResetOrChooseTheStoredCombos) {
    start(list);
    SEEN.combos = 2;
    from_pad({0xB0, 105, 127});
    from_pad({0x90, 0, 127});
    EXPECT_EQ(SEEN.pfx_resets, (std::vector<int32_t>{0}));
    // Pad 0 is the reset, so pad 2 is the second of the two stored combos, asked for as 100 + 2,
    // and pad 3 is already past them.
    from_pad({0x90, 2, 127});
    EXPECT_EQ(LP_COMBO_REQUEST.pending, 1);
    EXPECT_EQ(LP_COMBO_REQUEST.combo, 102);
    LP_COMBO_REQUEST = LaunchRequest{};
    from_pad({0x90, 3, 127}); // past the stored combos
    EXPECT_EQ(LP_COMBO_REQUEST.pending, 0);
    // Scene 2 stands for row 1 here as well, so the same pad now resets with 1.
    from_pad({0x90, 2 * 16 + 8, 127});
    from_pad({0x90, 0, 127});
    EXPECT_EQ(SEEN.pfx_resets, (std::vector<int32_t>{0, 1}));
}

TEST_F(Launchpad, SamplePadsStartAndStopTheirSlots) {
    std::filesystem::create_directories("dat/samples");
    ASSERT_TRUE(
        write_tone_file(folder.path() + "/dat/samples/tone.wav", "pcm_s16le", 0.5, 44100, 2, 440, 0.5));
    // A name that fails to load uses up neither a pad nor a media slot, so tone.wav, second in the
    // list, gets pad 0 and slot 4.
    start("$scene,samples\n_s samples/missing.wav\n_s samples/tone.wav\n_s ../tone.wav\n");
    EXPECT_EQ(LP_GRID.sample_count, 1);
    ASSERT_EQ(MEDIA_SLOTS[4].active, 1);
    EXPECT_EQ(MEDIA_SLOTS[5].active, 0);
    ASSERT_TRUE(audio_init(0));
    from_pad({0xB0, 107, 127});
    from_pad({0x90, 0, 127});
    EXPECT_TRUE(media_player_playing(MEDIA_SLOTS[4].player));
    EXPECT_EQ(LP_GRID.samples[0].playing, 1);
    from_pad({0x90, 1, 127}); // no sample there
    from_pad({0x90, 0, 127});
    EXPECT_FALSE(media_player_playing(MEDIA_SLOTS[4].player));
    EXPECT_EQ(LP_GRID.samples[0].playing, 0);
    media_close(4);
    audio_free();
}

TEST_F(Launchpad, OnlyItsOwnMessagesArriveOnePerFrame) {
    start(list);
    midi_fake_send(PAD_PORT, {0x91, 1, 127}); // another channel
    midi_fake_send(PAD_PORT, {0x90, 1});      // too short
    midi_fake_send(PAD_PORT, {0x90, 1, 127});
    midi_fake_send(PAD_PORT, {0x90, 2, 127});
    // One poll passes over the two messages that do not count and still handles a press; the other
    // press waits for the next poll.
    midi_poll();
    EXPECT_EQ(LP_SOURCE_REQUEST.script, "source,down,s1\n");
    midi_poll();
    EXPECT_EQ(LP_SOURCE_REQUEST.script, "source,down,s2\n");
}

TEST_F(Launchpad, ShutdownTurnsEveryLightOff) {
    start(list);
    lights();
    launchpad_shutdown();
    std::vector<uint32_t> expected;
    // The value is 0, not the 0x0C of an empty pad, and column 8 takes in the scene buttons: 72
    // notes, then 8 controls.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c <= 8; ++c) expected.push_back(note(r * 16 + c, 0));
    for (int c = 104; c <= 111; ++c) expected.push_back(control(c, 0));
    EXPECT_EQ(lights(), expected);
    EXPECT_EQ(LAUNCHPAD_DEVICE, -1);
    launchpad_shutdown();
    EXPECT_TRUE(lights().empty());
}

TEST_F(Launchpad, WithoutAListTheGridStaysEmpty) {
    testing::internal::CaptureStderr();
    // No list was written, as start() is not used. The device is named by its port number this
    // time, and it stays open without a list.
    configure({"midi_launch_device=1"});
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "launcher list access error"));
    EXPECT_EQ(LAUNCHPAD_DEVICE, PAD_PORT);
    EXPECT_EQ(LP_GRID.record_count, 0);
    from_pad({0x90, 0, 127});
    EXPECT_EQ(LP_SOURCE_REQUEST.pending, 0);
}

} // namespace
} // namespace tv::test
