/*
 * Covers the two effects laid over the finished output: scene cuts from an old picture to the live
 * one, and overlays with an attack, hold and release envelope. Events or direct requests arm them,
 * snapshots are taken before the live picture is drawn, and the cut and overlay stages then work
 * on OUTPUT_FRAME at the current show time. The effects live in global tables and counters, so the
 * fixture returns them to idle before each test. The parameter readers are tested both for their
 * value and for the fault they report.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/fft_track.h"
#include "base/random.h"
#include "engine/event_dispatch.h"
#include "engine/show_clock.h"
#include "gfx/registry.h"
#include "mixer/mixer_events.h"
#include "mixer/mixer_fixture.h"
#include "mixer/overlay_fx.h"
#include "mixer/scene_cut.h"

namespace tv::test {
namespace {

class OverlayCut : public MixerTest {
  protected:
    void SetUp() override {
        MixerTest::SetUp();
        // The table ends at a row without a name. The active flags and OVERLAY_COUNT are cleared
        // together because they describe the same set of effects.
        for (int i = 0; OVERLAY_FX[i].name; ++i) OVERLAY_FX[i].active = 0;
        OVERLAY_COUNT = 0;
        SCENECUT_STATE = CUT_IDLE;
        SHOW_TIME_MS = 0;
        rand_seed(3);
    }
    void TearDown() override {
        fft_track_free();
        MixerTest::TearDown();
    }
    static void event(const char* key, const char* value) { mixer_event_dispatch(key, value); }
    // The name must be one of the table, since the index found is used directly.
    static OverlayFx& fx(const char* name) { return OVERLAY_FX[mixer_fx_find(name)]; }
    // One frame's cut and overlay steps at a show time, with the live output filled.
    static void frame_at(int32_t t, uint32_t live) {
        // Both snapshots come before the fill, while the output still holds the previous frame:
        // that is the old picture a cut starts from. The show time must be set before the last two
        // stages, which measure their progress by it.
        mixer_stage_cut_snapshot();
        mixer_stage_overlay_snapshots();
        SHOW_TIME_MS = t;
        fill(OUTPUT_FRAME, live);
        mixer_stage_scene_cut();
        mixer_stage_overlays();
    }
    static uint32_t grey(uint32_t v) { return v * 0x010101u; }
    static void random_output() {
        for (int64_t i = 0; i < frame_pixels(); ++i) OUTPUT_FRAME[i] = uint32_t(rand_next()) * 2654435761u;
    }
};

// Levels run from 0 to 2047 for 0 to 100 percent, and -1 means the effect is over, which is
// already so when t equals the duration. Start and peak of 50 give 2047 * 50 / 100 = 1023. In the
// release the part gone is rounded down and then taken off: at 1999 that is 2047 - 2044 = 3. With
// times of 9999999 the products pass 32 bits, so they need a wider type.
TEST_F(OverlayCut, EnvelopeOverTime) {
    OverlayFx e{};
    struct Case {
        int32_t attack, hold, release, start, peak;
        int64_t t;
        int32_t level;
    } cases[] = {
        {0, 1000, 0, 0, 100, 0, 2047},
        {0, 1000, 0, 0, 100, 999, 2047},
        {0, 1000, 0, 0, 100, 1000, -1},
        {1000, 0, 1000, 0, 100, 500, 1023},
        {1000, 0, 1000, 0, 100, 1000, 2047},
        {1000, 0, 1000, 0, 100, 1999, 3},
        {1000, 0, 1000, 0, 100, 2000, -1},
        {9999999, 9999999, 9999999, 0, 100, 9999998, 2046},
        {9999999, 9999999, 9999999, 0, 100, 29999996, 1},
        {100, 0, 0, 50, 50, 50, 1023},
    };
    for (const Case& c : cases) {
        e.attack = c.attack;
        e.hold = c.hold;
        e.release = c.release;
        // Filled in by hand because the effect is not started through mixer_fx_activate here.
        e.duration = c.attack + c.hold + c.release;
        e.start_level = c.start;
        e.peak_level = c.peak;
        EXPECT_EQ(mixer_fx_level(e, c.t), c.level) << c.attack << " " << c.t;
    }
}

TEST_F(OverlayCut, OverlayEventsStartHoldAndEnd) {
    event("fx_overlay", "0-1000-0,0-100,fade,");
    EXPECT_EQ(OVERLAY_COUNT, 1);
    EXPECT_TRUE(fx("fade").active);
    // A mark no event sent: if the second start were accepted, it would put the attack back to 0.
    fx("fade").attack = 5; // a second start while active changes nothing
    event("fx_overlay", "0-1000-0,0-100,fade,");
    EXPECT_EQ(OVERLAY_COUNT, 1);
    EXPECT_EQ(fx("fade").attack, 5);
    fx("fade").attack = 0;
    frame_at(100, grey(200));
    // The top level is 2047 and not 2048, so a full fade of 200 comes out one lower, at 199.
    EXPECT_TRUE(all(OUTPUT_FRAME, grey(199)));
    // The envelope counts from the first frame drawn, not from the event, so the 1000 ms end at
    // 1100 and the frame at 1099 is still faded.
    EXPECT_EQ(fx("fade").start_time, 100);
    frame_at(1099, grey(200));
    EXPECT_TRUE(all(OUTPUT_FRAME, grey(199)));
    frame_at(1100, grey(200));
    EXPECT_TRUE(all(OUTPUT_FRAME, grey(200)));
    EXPECT_FALSE(fx("fade").active);
    EXPECT_EQ(OVERLAY_COUNT, 0);

    // Modes act only on an active effect; "end" switches it off at once.
    event("fx_overlay", "end,flash");
    EXPECT_EQ(OVERLAY_COUNT, 0);
    event("fx_overlay", "50-0-0,50-50,flash,");
    event("fx_overlay", "off,flash");
    // After off the effect is still in the list but not started, and the frame at 2000 takes it
    // up. Start and peak are both 50, so the level is 1023 from the first moment of the attack.
    EXPECT_EQ(fx("flash").started, 0);
    frame_at(2000, grey(100));
    EXPECT_TRUE(all(OUTPUT_FRAME, grey(100 + 127))); // level 1023 adds 127
    event("fx_overlay", "end,flash");
    EXPECT_FALSE(fx("flash").active);
    EXPECT_EQ(OVERLAY_COUNT, 0);
    // Unknown names and clamped fields.
    event("fx_overlay", "1-2-3,0-100,nothing,");
    EXPECT_EQ(OVERLAY_COUNT, 0);
    event("fx_overlay", "99999999-0-0,0-300,rgb_split,rnd");
    // Fields out of range are clamped and the start still goes ahead: the attack stops at 9999999
    // and the peak of 300 at 100.
    EXPECT_EQ(fx("rgb_split").attack, 9999999);
    EXPECT_EQ(fx("rgb_split").start_level, 0);
    EXPECT_EQ(fx("rgb_split").peak_level, 100);
    EXPECT_EQ(fx("rgb_split").param, FX_RGB_RANDOM);
}

TEST_F(OverlayCut, RgbSplitMovesChannels) {
    // Blue and red hold the column number; level 17 gives a shift of 2.
    for (int64_t y = 0; y < FRAME_HEIGHT; ++y)
        for (int x = 0; x < FRAME_WIDTH; ++x)
            OUTPUT_FRAME[y * FRAME_WIDTH + x] = uint32_t(x) << 16 | 0x4000 | x;
    // In mode 0 blue is read from 2 columns to the right and red from 2 to the left, so column 10
    // shows 12 and 8 while green stays.
    mixer_fx_rgb_split(OUTPUT_FRAME, nullptr, 17, 0);
    const uint32_t* r = OUTPUT_FRAME + 5 * FRAME_WIDTH;
    const int w = FRAME_WIDTH;
    EXPECT_EQ(r[10] & 0xFF, 12u);
    EXPECT_EQ((r[10] >> 16) & 0xFF, 8u);
    EXPECT_EQ((r[10] >> 8) & 0xFF, 0x40u);
    // The vacated ends are filled in order from pixels already moved there.
    EXPECT_EQ(r[w - 2] & 0xFF, uint32_t(w - 1));
    EXPECT_EQ(r[w - 1] & 0xFF, uint32_t(w - 1));
    EXPECT_EQ((r[1] >> 16) & 0xFF, 0u);
    EXPECT_EQ((r[0] >> 16) & 0xFF, 0u);
    // Run for the range of modes and both ends of the level; they have to stay inside the frame.
    for (int mode : {1, 2, 3, 32, 33})
        for (int level : {0, 1, 2047}) mixer_fx_rgb_split(OUTPUT_FRAME, nullptr, level, mode);
}

TEST_F(OverlayCut, ParsersAndPictures) {
    EXPECT_EQ(mixer_fx_rgb_split_parse("rnd"), 32);
    EXPECT_EQ(mixer_fx_rgb_split_parse("2"), 2);
    // Two numbers share one parameter: the first sits in the low 10 bits and the second starts at
    // bit 10. The osci reader adds its mode flags to the same value.
    EXPECT_EQ(mixer_fx_fft_parse("100-200"), 100 | 200 << 10);
    EXPECT_EQ(mixer_fx_fft_osci_parse("1-2-LINE-tarv"), 1 | 2 << 10 | FX_LINE_MODE | FX_RING_MODE);
    EXPECT_EQ(mixer_fx_fft_osci_parse("1-2-x"), 1 | 2 << 10);
    // The colour after the plus sign is read even when the picture is not found, which leaves
    // OVERLAY_PICTURE null.
    EXPECT_EQ(mixer_fx_pic_parse("nopic+col:ff00"), 0xFF00);
    EXPECT_EQ(OVERLAY_PICTURE, nullptr);
    EXPECT_EQ(mixer_fx_pic_parse(std::string(300, 'a').c_str()), 0);
    fill(OUTPUT_FRAME, grey(9));
    // Without a picture the effect must leave the output alone, even at the full level.
    mixer_fx_pic(OUTPUT_FRAME, nullptr, 2047, 0);
    EXPECT_TRUE(all(OUTPUT_FRAME, grey(9)));
}

// Each parameter reader answers what it cannot read wholly, and reads the value as before.
TEST_F(OverlayCut, ParsersAnswerWhatTheyCannotRead) {
    // The registry keeps a pointer to this local picture, so the group has to be removed before
    // the test returns.
    Picture shown{};
    picreg_add(&shown, "x.tga", "test");
    using Parse = int32_t (*)(const char*, LineFault*);
    // The readers share one signature, so one loop serves them. READ_AS carries the text that
    // would have given the same value: 640x-360 is taken as 640-360. NUMBER and NAME carry no
    // text, for a part that is no number or a word or choice that is not known, though a value is
    // still returned.
    const struct {
        Parse parse;
        const char* text;
        int32_t value;
        uint8_t kind;
        const char* read;
    } cases[] = {
        {mixer_fx_rgb_split_parse, "rnd", FX_RGB_RANDOM, LINE_FAULT_NONE, ""},
        {mixer_fx_rgb_split_parse, "34", 34, LINE_FAULT_NONE, ""},
        {mixer_fx_rgb_split_parse, "", 0, LINE_FAULT_NONE, ""},
        {mixer_fx_rgb_split_parse, "2x", 2, LINE_FAULT_READ_AS, "2"},
        {mixer_fx_rgb_split_parse, "rand", 0, LINE_FAULT_NUMBER, ""},
        {mixer_fx_rgb_split_parse, "3", 3, LINE_FAULT_NAME, ""},
        {mixer_fx_rgb_split_parse, "-1", -1, LINE_FAULT_NAME, ""},
        {mixer_fx_fft_parse, "640-360", 640 | 360 << 10, LINE_FAULT_NONE, ""},
        {mixer_fx_fft_parse, "0", 0, LINE_FAULT_NONE, ""},
        {mixer_fx_fft_parse, "", 0, LINE_FAULT_NONE, ""},
        {mixer_fx_fft_parse, "640x-360", 640 | 360 << 10, LINE_FAULT_READ_AS, "640-360"},
        {mixer_fx_fft_parse, "abc-360", 360 << 10, LINE_FAULT_READ_AS, "0-360"},
        {mixer_fx_fft_parse, "640", 640, LINE_FAULT_READ_AS, "640-0"},
        {mixer_fx_fft_parse, "640-360-5", 640 | 360 << 10, LINE_FAULT_READ_AS, "640-360"},
        {mixer_fx_fft_parse, "abc", 0, LINE_FAULT_NUMBER, ""},
        {mixer_fx_fft_osci_parse, "640-360-tarv-LINE", 640 | 360 << 10 | FX_RING_MODE | FX_LINE_MODE,
         LINE_FAULT_NONE, ""},
        {mixer_fx_fft_osci_parse, "640-360-tarvv", 640 | 360 << 10, LINE_FAULT_NAME, ""},
        {mixer_fx_fft_osci_parse, "640-360-line-ring", 640 | 360 << 10 | FX_LINE_MODE, LINE_FAULT_NAME, ""},
        {mixer_fx_fft_osci_parse, "640-360-line-tarv-x", 640 | 360 << 10 | FX_LINE_MODE | FX_RING_MODE,
         LINE_FAULT_READ_AS, "640-360"},
        {mixer_fx_pic_parse, "x.tga", 0, LINE_FAULT_NONE, ""},
        {mixer_fx_pic_parse, "x.tga+col:ff00", 0xFF00, LINE_FAULT_NONE, ""},
        {mixer_fx_pic_parse, "", 0, LINE_FAULT_NONE, ""},
        {mixer_fx_pic_parse, "nosuch.tga", 0, LINE_FAULT_NAME, ""},
        {mixer_fx_pic_parse, "x.tga+col:zz", 0, LINE_FAULT_NUMBER, ""},
        {mixer_fx_pic_parse, "x.tga+col:ff00zz", 0xFF00, LINE_FAULT_READ_AS, "x.tga+col:ff00"},
        {mixer_cut_stripe_shift_parse, "ver", 1, LINE_FAULT_NONE, ""},
        {mixer_cut_stripe_shift_parse, "hor", 0, LINE_FAULT_NONE, ""},
        {mixer_cut_stripe_shift_parse, "", 0, LINE_FAULT_NONE, ""},
        {mixer_cut_stripe_shift_parse, "verr", 0, LINE_FAULT_NAME, ""},
        {mixer_cut_stripe_shift_parse, "VER", 0, LINE_FAULT_NAME, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh record for each case, so that a fault from the one before cannot be taken for
        // this one's.
        LineFault fault{};
        EXPECT_EQ(c.parse(c.text, &fault), c.value);
        EXPECT_EQ(fault.kind, c.kind);
        // A reader sees its own text and not the event around it, so it leaves the field at 0; the
        // event handling fills that in.
        EXPECT_EQ(fault.field, 0);
        EXPECT_STREQ(fault.read, c.read);
    }
    picreg_remove_group("test");
    OVERLAY_PICTURE = nullptr;
}

// A start that an active effect ignores still answers for its parameter, and leaves the picture shown.
TEST_F(OverlayCut, AnIgnoredStartAnswersAndKeepsThePicture) {
    Picture shown{};
    picreg_add(&shown, "x.tga", "test");
    ASSERT_TRUE(mixer_fx_activate("pic", 0, 100, 0, 0, 100, "x.tga"));
    LineFault fault{};
    // The effect is already active, so the start is refused, yet the parameter is still looked up
    // and reported. That lookup must not replace the picture on show with the null of a missing
    // name.
    EXPECT_FALSE(mixer_fx_activate("pic", 0, 100, 0, 0, 100, "nosuch.tga", &fault));
    EXPECT_EQ(fault.kind, LINE_FAULT_NAME);
    EXPECT_EQ(OVERLAY_PICTURE, &shown);
    picreg_remove_group("test");
    // Cleared because it still points at the local picture.
    OVERLAY_PICTURE = nullptr;
}

// The event tells the field its parameter is in, after the earlier fields, and keeps the values read.
TEST_F(OverlayCut, EventsTellTheFirstFieldThatDoesNotRead) {
    // Fields count from 0: times, levels, name and parameter for an overlay; duration, name and
    // parameter for a cut. The first case is wrong in fields 0 and 3 and must report 0, the
    // earlier one.
    const struct {
        const char* key;
        const char* value;
        uint8_t kind;
        uint8_t field;
    } cases[] = {
        {"fx_overlay", "100,0-70,rgb_split,3", LINE_FAULT_READ_AS, 0},
        {"fx_overlay", "0-100-600,70,rgb_split,3", LINE_FAULT_READ_AS, 1},
        {"fx_overlay", "0-100-600,0-70,rgb_split,3", LINE_FAULT_NAME, 3},
        {"fx_overlay", "0-100-600,0-70,rgb_split,2", LINE_FAULT_NONE, 0},
        {"fx_scene_fade", "1000,stripe_shift,verr", LINE_FAULT_NAME, 2},
        {"fx_scene_fade", "1000,block_move,5x", LINE_FAULT_READ_AS, 2},
        {"fx_scene_fade", "1000,block_move,50", LINE_FAULT_NONE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        for (int i = 0; OVERLAY_FX[i].name; ++i) OVERLAY_FX[i].active = 0;
        LineFault fault{};
        // A value with a fault is still carried out, so the result is DONE in every case and the
        // fault is extra information.
        EXPECT_EQ(mixer_event_dispatch(c.key, c.value, &fault), MIXER_EVENT_DONE);
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.field, c.field);
    }
    // Read as before: the parts given, 0 for those missing, the parts too many ignored.
    for (int i = 0; OVERLAY_FX[i].name; ++i) OVERLAY_FX[i].active = 0;
    event("fx_overlay", "100,70,fade,0");
    EXPECT_EQ(fx("fade").attack, 100);
    EXPECT_EQ(fx("fade").hold, 0);
    EXPECT_EQ(fx("fade").release, 0);
    EXPECT_EQ(fx("fade").start_level, 70);
    EXPECT_EQ(fx("fade").peak_level, 0);
    event("fx_overlay", "1-2-3-4,5-6-7,flash,0");
    // Only the first three times count, 1 + 2 + 3 = 6, and only the first two levels, 5 and 6.
    EXPECT_EQ(fx("flash").duration, 6);
    EXPECT_EQ(fx("flash").peak_level, 6);
    event("fx_scene_fade", "1000,block_move,5x");
    EXPECT_EQ(SCENECUT_PARAM, 5);
}

TEST_F(OverlayCut, SpectrumReadsAcrossFramesAndStaysBounded) {
    float sp[512];
    // The empty track is a case of its own: the reader must give 512 zeros and not touch frames
    // that do not exist.
    fft_track_free();
    mixer_fx_spectrum(sp); // empty track
    for (float v : sp) ASSERT_EQ(v, 0.0f);
    // Three track frames with values 1, 2, 3: from frame 1 on, 512 values of 2 and 3; from frame 2,
    // 256 values of 3 and zeros.
    std::vector<uint8_t> file(4 + 3 * (4 + 1024));
    // The track is laid out by hand: a 4-byte count, then a 4-byte time for each frame, then 256
    // floats for each frame. With three frames the floats begin at 4 + 3 * 4 = 16.
    const int32_t count = 3;
    std::memcpy(file.data(), &count, 4);
    for (int f = 0; f < 3; ++f) {
        const int32_t t = f * 40;
        std::memcpy(file.data() + 4 + 4 * f, &t, 4);
        for (int i = 0; i < 256; ++i) {
            const float v = float(f + 1);
            std::memcpy(file.data() + 16 + (f * 256 + i) * 4, &v, 4);
        }
    }
    ASSERT_TRUE(fft_track_parse(file.data(), int32_t(file.size())));
    // 512 values are two frames' worth, so reading from frame 1 crosses into frame 2. From frame 2
    // the track runs out halfway and the rest must be zero.
    FFT_FRAME_INDEX = 1;
    mixer_fx_spectrum(sp);
    EXPECT_EQ(sp[0], 2.0f);
    EXPECT_EQ(sp[511], 3.0f);
    FFT_FRAME_INDEX = 2;
    mixer_fx_spectrum(sp);
    EXPECT_EQ(sp[255], 3.0f);
    EXPECT_EQ(sp[256], 0.0f);
    // Large values and levels near 0 draw without fault.
    for (int i = 0; i < 256; ++i) FFT_FRAMES[2 * 256 + i] = i % 2 ? 1e9f : -1e9f;
    const int32_t params[] = {0, mixer_fx_fft_osci_parse("10-10-line-tarv"), mixer_fx_fft_parse("2000-2000")};
    for (int32_t p : params)
        for (int32_t level : {0, 1, 2, 1024, 2047}) {
            mixer_fx_fft_osci(OUTPUT_FRAME, nullptr, level, p);
            mixer_fx_fft_hex(OUTPUT_FRAME, nullptr, level, p);
            mixer_fx_fft_lines(OUTPUT_FRAME, nullptr, level, p);
        }
}

TEST_F(OverlayCut, CrossCutRunsAndEnds) {
    fill(OUTPUT_FRAME, grey(0)); // the old picture
    event("fx_scene_fade", "1000,cross,0");
    // The event only arms the cut; the next frame takes the old picture and starts the clock, so
    // 5000 counts as elapsed 0.
    EXPECT_EQ(SCENECUT_STATE, CUT_START);
    frame_at(5000, grey(254));
    EXPECT_EQ(SCENECUT_STATE, CUT_RUN);
    EXPECT_TRUE(all(OUTPUT_FRAME, grey(0)));
    frame_at(5500, grey(254));
    // Half way the live share is just under one half, which makes 126 of 254 and not 127.
    EXPECT_TRUE(all(OUTPUT_FRAME, grey(126)));
    frame_at(6000, grey(254));
    EXPECT_EQ(SCENECUT_STATE, CUT_IDLE);
    EXPECT_TRUE(all(OUTPUT_FRAME, grey(254)));
    // Unknown names do nothing; a duration of 0 ends at once without a render.
    event("fx_scene_fade", "1000,nothing,0");
    EXPECT_EQ(SCENECUT_STATE, CUT_IDLE);
    event("fx_scene_fade", "0,adds,0");
    // With a duration of 0 the first frame is already past the end, so the live picture must come
    // through untouched.
    frame_at(7000, grey(77));
    EXPECT_EQ(SCENECUT_STATE, CUT_IDLE);
    EXPECT_TRUE(all(OUTPUT_FRAME, grey(77)));
}

TEST_F(OverlayCut, CutParametersAndMotion) {
    EXPECT_EQ(mixer_cut_stripe_shift_parse("ver"), 1);
    EXPECT_EQ(mixer_cut_stripe_shift_parse("VER"), 0);
    EXPECT_EQ(mixer_cut_stripe_shift_parse(""), 0);
    ASSERT_TRUE(mixer_cut_request("stripe_shift", 100, "ver"));
    EXPECT_EQ(SCENECUT_PARAM, 1);
    // "motion" from the pad, duration 2: elapsed 0 stores, elapsed 1 shows the stored frame.
    mixer_cut_request_pad(5, 2);
    // The pad's request replaces the stripe_shift that was armed but had not started, and brings
    // its own parameter of 100 in place of 1.
    EXPECT_EQ(SCENECUT_STATE, CUT_START_PAD);
    EXPECT_EQ(SCENECUT_PARAM, 100);
    frame_at(100, grey(40));
    EXPECT_EQ(SCENECUT_STATE, CUT_RUN);
    EXPECT_TRUE(all(OUTPUT_FRAME, grey(40)));
    // The live picture is now 90, so a 40 in the output can only be the frame stored one
    // millisecond earlier.
    frame_at(101, grey(90));
    EXPECT_TRUE(all(OUTPUT_FRAME, grey(40)));
    // "block_move" with parameter 0: the darkened old picture in place, fading.
    fill(OUTPUT_FRAME, grey(200));
    event("fx_scene_fade", "1000,block_move,0");
    frame_at(200, grey(10));
    const uint32_t p = OUTPUT_FRAME[2 * FRAME_WIDTH + 2];
    // At elapsed 0 the output comes from the old 200, darkened to about 175; the live 10 does not
    // show yet.
    EXPECT_NEAR(int(p & 0xFF), 175, 2);
}

TEST_F(OverlayCut, EveryCutSweepsInsideTheFrame) {
    for (int c = 0; SCENE_CUTS[c].name; ++c)
        for (const char* param : {"0", "ver", "100", "-2000000000", "2000000000"}) {
            // Refilled for each pass, so that a cut starts from a varied picture and not from the
            // flat grey the last one ended on.
            random_output();
            ASSERT_TRUE(mixer_cut_request(SCENE_CUTS[c].name, 1000, param));
            // Steps of 37 put the last running frame at 999 and the first one past the duration at
            // 1036, so the cut must be idle after the loop. The parameters near the limits of 32
            // bits test the arithmetic of the positions.
            for (int32_t t = 0; t <= 1100; t += 37) frame_at(10000 + t, grey(uint32_t(t) & 255));
            EXPECT_EQ(SCENECUT_STATE, CUT_IDLE) << SCENE_CUTS[c].name;
        }
}

TEST_F(OverlayCut, BlowScattersTheOldPicture) {
    std::vector<uint32_t> old_picture(size_t(frame_pixels()), grey(50)),
        live(size_t(frame_pixels()), grey(200));
    // This has to come before mixer_cut_blow, which moves on from the state set up here.
    mixer_cut_blow_start(old_picture.data());
    auto count = [](uint32_t v) {
        int64_t n = 0;
        for (int64_t i = 0; i < frame_pixels(); ++i) n += CUT_WORK_FRAME[i] == v;
        return n;
    };
    mixer_cut_blow(CUT_WORK_FRAME, old_picture.data(), live.data(), 0, 1000, 0);
    // At elapsed 0 the old picture is still nearly whole; by half of a long cut it has scattered
    // and the live one fills nine tenths. Shares are compared because single pixels may land
    // anywhere.
    EXPECT_GT(count(grey(50)), frame_pixels() * 9 / 10);
    mixer_cut_blow(CUT_WORK_FRAME, old_picture.data(), live.data(), 5000, 10000, 0);
    EXPECT_GT(count(grey(200)), frame_pixels() * 9 / 10);
    // An elapsed time close to the 32-bit limit, run to show that the positions computed from it
    // stay inside the frame.
    mixer_cut_blow(CUT_WORK_FRAME, old_picture.data(), live.data(), 2000000000, 2000000001, 0);
}

// The event carries no value and flips the flag, so two of them leave LOGO_SHOW at 0 again for the
// tests that follow.
TEST_F(OverlayCut, LogoEventFlips) {
    event("morvax", "");
    EXPECT_EQ(LOGO_SHOW, 1);
    event("morvax", "");
    EXPECT_EQ(LOGO_SHOW, 0);
}

} // namespace
} // namespace tv::test
