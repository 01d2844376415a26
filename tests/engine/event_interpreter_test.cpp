/*
 * Runs script lines through the event interpreter and checks what they leave behind in the
 * program's shared state: the event list, the show clock, the mixer, the input sets, triggers,
 * music and snapshot requests. A script is loaded, or one line is run at a given time, then a
 * frame fires what is due and the checks read the globals directly. Since that state outlives a
 * test body, values must be put back before the next script is loaded. The later tests drive many
 * frames on a faked clock, play a real sound file, and save a recorded show to replay it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/util.h"
#include "control/script_save.h"
#include "engine/interpreter_fixture.h"
#include "mixer/mixer_vars.h"
#include "mixer/overlay_fx.h"
#include "os/audio.h"
#include "os/media_fixtures.h"

namespace tv::test {
namespace {

using EventInterpreter = InterpreterTest;

// One row of the table below: a script, the single frame that fires it, and the checks on what it
// changed. The check takes no arguments and captures nothing, so it has to run before the next row
// resets the globals it reads.
struct Case {
    const char* name;
    const char* script; // loaded in file order, every line pending
    int32_t now;        // the frame that fires it
    std::function<void()> check;
};

// The expected dumps list events in time order as "time key=value", with a trailing " d" on those
// that are done. An entry without the "d" is still pending after the frame, which is how a row
// tells a fired line from one left for later.
TEST_F(EventInterpreter, EventLinesAndTheirEffects) {
    const std::vector<Case> cases = {
        {"goto ahead skips the stretch before the new time",
         "00:00:10.000,goto,+5000\n00:00:12.000,log,skipped\n00:00:15.000,log,kept\n", 10000,
         [] {
             // The target is 10000 + 5000 = 15000. The line at 12000 is marked done without being
             // played, while the one lying exactly on the target stays pending for a later frame.
             EXPECT_EQ(event_dump(), (std::vector<std::string>{"10000 goto=+5000 d", "12000 log=skipped d",
                                                               "15000 log=kept"}));
             EXPECT_EQ(SHOW_TIME_MS.load(), 15000);
             // The jump anchors the clock anew: the offset holds the target, and the base holds
             // 777, the faked clock reading set before the load. Both must change together, or the
             // next clock update would not go on from the target.
             EXPECT_EQ(SHOW_TIME_OFFSET, 15000);
             EXPECT_EQ(CLOCK_BASE, 777);
         }},
        {"goto back plays the stretch again, itself included",
         "00:00:01.000,log,before\n00:00:02.000,log,again\n00:00:10.000,goto,2000\n", 10000,
         [] {
             // Jumping from 10000 to 2000 makes the events from 2000 on pending again, the goto
             // among them, so the stretch loops. The one at 1000 lies before the target and stays
             // done.
             EXPECT_EQ(event_dump(),
                       (std::vector<std::string>{"1000 log=before d", "2000 log=again", "10000 goto=2000"}));
             EXPECT_EQ(SHOW_TIME_MS.load(), 2000);
         }},
        {"goto to a clock time", "00:00:10.000,goto,00:01:04.500\n", 10000,
         [] { EXPECT_EQ(SHOW_TIME_MS.load(), 64500); }},
        {"goto back by a define", "$define,back,3000\n00:00:10.000,goto,-$back\n", 10000,
         [] { EXPECT_EQ(SHOW_TIME_MS.load(), 7000); }},
        {"goto to a plain number", "00:00:10.000,goto,123\n", 10000,
         [] { EXPECT_EQ(SHOW_TIME_MS.load(), 123); }},
        {"goto to the time of day", "00:00:10.000,goto,<realtime>\n", 10000,
         [] { EXPECT_NEAR(SHOW_TIME_MS.load(), util_time_of_day_ms(), 1000); }},
        {"cmd with two pieces: one now, in this pass, one later", "00:00:05.000,cmd,log,a;+100,log,b\n", 5000,
         [] {
             // The pieces become events of their own, timed from the cmd line: "log,a" lands on
             // 5000 and still fires in this frame, "+100" gives 5000 + 100 = 5100 and waits.
             EXPECT_EQ(event_dump(), (std::vector<std::string>{"5000 cmd=log,a;+100,log,b d", "5000 log=a d",
                                                               "5100 log=b"}));
         }},
        {"cmd pieces stop at the first empty one", "00:00:05.000,cmd,log,a;;log,b\n", 5000,
         [] { EXPECT_EQ(event_count(), 2); }},
        {"timeline_delete_up cuts after its own time",
         "00:00:01.000,timeline_delete_up\n00:00:01.000,log,same\n00:00:02.000,log,later\n", 1000,
         [] {
             // The cut is strictly after 1000: the log line with the same time survives and still
             // fires, the one at 2000 is gone from the list.
             EXPECT_EQ(event_dump(),
                       (std::vector<std::string>{"1000 timeline_delete_up d", "1000 log=same d"}));
         }},
        {"timeline_delete_up with a time",
         "00:00:01.000,timeline_delete_up,+500\n00:00:01.400,log,a\n00:00:01.600,log,b\n", 1000,
         [] {
             // The cut lies at 1000 + 500 = 1500, so 1400 is kept, still pending, and 1600 is
             // removed.
             EXPECT_EQ(event_dump(),
                       (std::vector<std::string>{"1000 timeline_delete_up=+500 d", "1400 log=a"}));
         }},
        {"timeline_delete_up before itself empties the list from there",
         "00:00:03.000,timeline_delete_up,1000\n", 3000, [] { EXPECT_EQ(event_count(), 0); }},
        {"posteffect lines reach a channel's posteffects",
         "posteffect,s2,strobo,on\nposteffect,master,zoom,3\nposteffect,tool,x\nposteffect,all,x\nposteffect,"
         "up\n",
         0,
         [] {
             // Of the five lines two arrive: s2 as index 1 and master as index 3. The targets
             // "tool" and "all" and the line that has nothing after "up" must leave no entry.
             EXPECT_EQ(PFX_LINES, (std::vector<TargetLine>{{MODCMD_PARSE, 1, "strobo,on"},
                                                           {MODCMD_PARSE, 3, "zoom,3"}}));
         }},
        {"combo lines reach the combo command",
         "combo,down,select,3\ncombo,mst,autochange,on\ncombo,downup,rnd\n", 0,
         [] {
             // "down" is index 0 and "mst" index 3; the unknown target "downup" is dropped rather
             // than matched by its beginning.
             EXPECT_EQ(COMBO_LINES, (std::vector<TargetLine>{{-1, 0, "select,3"}, {-1, 3, "autochange,on"}}));
         }},
        {"mixer variables", "mixer,cross_fade,200\nvalue,blur,500\n", 0,
         [] {
             EXPECT_EQ(FADER_POS[0], 200);
             // 500 is held to the variable's upper limit of 127, while the 200 above is within
             // range and passes unchanged.
             EXPECT_EQ(MIXER.blur, 127);
         }},
        {"pointer events", "mouse_position,100,50\nmouse_buttons,1,2\nmouse_wheel,-3\nmouse_wheel_button,1\n",
         0,
         [] {
             // The current layout's set (the master view's at the start) holds them, so the key routing
             // hands them on to the rows; the channels' posteffects then see their own view's set.
             EXPECT_EQ(INPUT_SETS.x[0], 100);
             EXPECT_EQ(INPUT_SETS.y[0], 50);
             EXPECT_EQ(INPUT_SETS.button[0], 1);
             EXPECT_EQ(INPUT_SETS.button2[0], 2);
             EXPECT_EQ(INPUT_SETS.wheel[0], -3);
             EXPECT_EQ(INPUT_SETS.wheel_button[0], 1);
             EXPECT_EQ(INPUT_EVENT.type, INPUT_POINTER);
             const int32_t set = mixer_layout_context();
             EXPECT_EQ(INPUT_SETS.x[set], 100);
             EXPECT_EQ(INPUT_SETS.y[set], 50);
             EXPECT_EQ(INPUT_SETS.button[set], 1);
             EXPECT_EQ(INPUT_SETS.wheel[set], -3);
         }},
        {"tracker words",
         "module_position,3,12\nmodule_instrument,5,on\nmodule_instrument,5,note,60\n"
         "module_instrument,5,volume,40\nmodule_instrument,64,on\nmodule_instrument,-1,on\n",
         0,
         [] {
             EXPECT_EQ(MODULE_ORDER, 3);
             EXPECT_EQ(MODULE_ROW, 12);
             const TrackerInstrument& in = TRACKER_INSTRUMENTS[5];
             // Three separate lines build up this record, so setting the note or the volume must
             // not clear what "on" set before.
             EXPECT_EQ(in.on, 1);
             EXPECT_EQ(in.fired, 1);
             EXPECT_EQ(in.note, 60);
             EXPECT_EQ(in.volume, 40);
         }},
        {"snapshot requests", "screen_snap\nstate_snap\n", 0,
         [] {
             EXPECT_EQ(SNAP_REQUEST, 1);
             EXPECT_EQ(STATE_SNAP_REQUEST, 1);
         }},
        {"screenshot takes the PrintScreen request", "screenshot\n", 0,
         [] {
             // The request is raised and used up within the one frame: it reads 0 again, and the
             // snapshot request stands in its place.
             EXPECT_EQ(PRINTSCREEN_REQUEST.load(), 0);
             EXPECT_EQ(SNAP_REQUEST, 1);
             EXPECT_EQ(GUI_SNAP_REQUEST, 0); // no GUI shown
         }},
        {"record starts frame saving from 0", "record\n", 0,
         [] {
             EXPECT_EQ(SAVING_FRAMES, 1);
             EXPECT_EQ(SAVED_FRAME_COUNT, 0);
             EXPECT_EQ(PRINTSCREEN_REQUEST.load(), 0);
         }},
        {"a define made by an event serves a later line", "00:00:01.000,cmd,$define,speed,7;goto,+$speed\n",
         1000, [] { EXPECT_EQ(SHOW_TIME_MS.load(), 1007); }},
        {"set makes a string variable; without its text it does nothing",
         "set,str,greeting,hello, world\nset,str,alone\nset,other,x,y\nlog,{str,greeting}!\n", 0,
         [] {
             // The text runs to the end of the line, so its comma belongs to the value and does
             // not start another field.
             EXPECT_STREQ(script_string_find("greeting"), "hello, world");
             EXPECT_EQ(script_string_find("alone"), nullptr);
             EXPECT_EQ(script_string_find("x"), nullptr);
             // All four lines share time 0 and fire in file order, so the variable exists by the
             // time the log line is expanded.
             EXPECT_EQ(event_dump().back(), "0 log=hello, world! d");
         }},
        {"fx_overlay end on an inactive effect does nothing", "fx_overlay,end,flash\n", 0,
         [] {
             // The count must stay at 0: an end that lowered it without looking at the effect's
             // active flag would leave -1.
             EXPECT_EQ(OVERLAY_COUNT, 0);
             EXPECT_EQ(OVERLAY_FX[mixer_fx_find("flash")].active, 0);
         }},
        {"fx_overlay start then end", "fx_overlay,0-100-0,0-100,flash,0\nfx_overlay,end,flash\n", 0,
         [] {
             // Start and end fire in the same frame, so this sees the balance: the end takes back
             // the one the start added.
             EXPECT_EQ(OVERLAY_COUNT, 0);
             EXPECT_EQ(OVERLAY_FX[mixer_fx_find("flash")].active, 0);
         }},
        {"end", "00:00:02.000,end\n", 2000, [] { EXPECT_EQ(QUIT_STATE.load(), 2); }},
        {"unknown keys and markers do nothing", "start\nnop\neof\nno_such_key,1,2\n", 0,
         [] {
             EXPECT_EQ(QUIT_STATE.load(), 0);
             // Fired events stay in the list as done, so all four lines are still counted.
             EXPECT_EQ(event_count(), 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share the program's globals, so one row's fade of 200 or blur of 127 would
        // otherwise still be there for the next and could hide a line that did nothing.
        reset();
        FADER_POS[0] = 0;
        MIXER.blur = 0;
        // The effect table ends at the entry whose name is null.
        for (int i = 0; OVERLAY_FX[i].name; ++i) OVERLAY_FX[i].active = 0;
        OVERLAY_COUNT = 0;
        // Set before the load and the frame, so that a jump takes this reading as its clock base.
        FAKE_NOW = 777;
        load(c.script);
        frame(c.now);
        c.check();
    }
    reset();
}

TEST_F(EventInterpreter, TheDateIsLogged) {
    for (const char* key : {"date", "time"}) {
        testing::internal::CaptureStderr();
        run(0, key);
        const std::string err = testing::internal::GetCapturedStderr();
        // Comparing just the first seven characters keeps the test steady when the clock moves on
        // between the logging and this call.
        EXPECT_NE(err.find(util_timestamp_text().substr(0, 7)), std::string::npos) << key << ": " << err;
    }
}

TEST_F(EventInterpreter, AGotoLoopRunsForEverAndTheShowStillAnswers) {
    load("00:00:00.000,start\n00:00:01.000,log,round\n00:00:02.000,goto,00:00:01.000\n");
    // The count before looping; a jump back must revive these events, not post copies of them.
    const int32_t events = event_count();
    testing::internal::CaptureStderr();
    // Frames of 20 ms on the clock, as the frame loop runs them.
    int32_t lowest = INT32_MAX, highest = INT32_MIN, frames = 0;
    for (; frames < 500; ++frames) {
        // The clock moves first, then its step is taken, then the frame fires at the new show
        // time. A jump made inside a frame therefore shows up in the next round's frame delta.
        FAKE_NOW += 20;
        clock_update();
        clock_step_rate();
        EXPECT_GE(FRAME_DELTA_MS, 0) << frames; // the jump is no negative frame time
        frame(SHOW_TIME_MS);
        // 100 frames of 20 ms are 2000 ms, the time of the goto; before that the show time is
        // still below the loop's start and would spoil the lowest value.
        if (frames < 100) continue; // the first pass up to the loop
        lowest = std::min(lowest, SHOW_TIME_MS.load());
        highest = std::max(highest, SHOW_TIME_MS.load());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Ten seconds of frames play the one-second stretch about ten times, and the list does not grow.
    EXPECT_GE(count_of(err, "round"), 9);
    // The first "round" waits for 1000 ms of show time and each jump falls on a frame boundary,
    // hence one pass of slack on either side of ten.
    EXPECT_LE(count_of(err, "round"), 11);
    EXPECT_EQ(event_count(), events);
    EXPECT_GE(lowest, 1000);
    // The goto at 2000 fires at the latest one 20 ms frame after its time, so 2020 is the furthest
    // the clock may get.
    EXPECT_LE(highest, 2020);
    // "end" still acts, here posted by a key trigger.
    run(SHOW_TIME_MS, "trigger,key_down,q,end");
    // The trigger was written with a small "q"; the key arrives as the capital letter and has to
    // match it.
    INPUT_EVENT.key = 'Q';
    trigger_fire(TRIG_KEY_DOWN, trigger_check);
    // Firing the trigger posts "end" as an event, so one more frame must run before the quit state
    // can be read.
    FAKE_NOW += 20;
    clock_update();
    frame(SHOW_TIME_MS);
    EXPECT_EQ(QUIT_STATE.load(), 2);
}

TEST_F(EventInterpreter, MusicEventsPlayRewindAndStop) {
    ASSERT_TRUE(audio_init(0));
    ASSERT_TRUE(write_tone_file("tone.wav", "pcm_s16le", 1.0, 44100, 2, 441.0, 0.5));
    SHOW_TIME_OFFSET = 0;
    run(0, "music,tone.wav");
    EXPECT_EQ(MUSIC_KIND, MUSIC_FILE_STREAM);
    ASSERT_NE(MUSIC_STREAM, 0u);
    // Moves the stream away from its start, so that a position of 0 after the replay event proves
    // a rewind.
    audio_channel_set_position(MUSIC_STREAM, 4000);
    run(10, "music_replay");
    EXPECT_EQ(audio_channel_get_position(MUSIC_STREAM), 0);
    run(20, "music_stop");
    EXPECT_EQ(MUSIC_KIND, MUSIC_NONE);
    run(30, "music_play,tone.wav");
    EXPECT_EQ(MUSIC_KIND, MUSIC_FILE_STREAM);
    // The stream is stopped while the audio system is still up, before it is freed.
    sound_music_stop();
    audio_free();
}

TEST_F(EventInterpreter, RecordedMixerAndPointerEventsReplayToTheSameEffects) {
    // Live changes as the frame step records them: the mixer's variables (the starting state first),
    // and the pointer as the mixer's pointer generator posts it.
    event_post_mixer_changes();
    struct Step {
        int32_t at;
        int32_t fade, blur;
        int32_t x, y;
    };
    const Step steps[] = {{1000, 40, 3, 10, 20}, {1500, 200, 90, 30, 40}, {2200, 255, 0, 159, 119}};
    for (const Step& s : steps) {
        // The mixer recording takes no time argument, so the show time must be set before the call
        // for the changes to be stamped with this step.
        SHOW_TIME_MS = s.at;
        FADER_POS[0] = s.fade;
        MIXER.blur = s.blur;
        event_post_mixer_changes();
        event_post(s.at, "mouse_position", (std::to_string(s.x) + "," + std::to_string(s.y)).c_str(), 1,
                   POST_DIRECT);
    }
    std::filesystem::create_directories("dat");
    script_save(test::dat("take.ctl"));
    // The replay from the saved file reaches each state at its time, and records nothing new.
    reset();
    // The last step left the fade at 255; clearing both values makes sure that what the checks
    // find comes from the replay.
    FADER_POS[0] = 0;
    MIXER.blur = 0;
    event_post_mixer_changes(); // the replay's own changes, which the load clears
    ASSERT_EQ(script_load(test::dat("take.ctl")), 1);
    // Taken after the load, as the baseline for the check that the replay adds no events.
    const int32_t loaded = event_count();
    for (const Step& s : steps) {
        frame(s.at);
        EXPECT_EQ(FADER_POS[0], s.fade) << s.at;
        EXPECT_EQ(MIXER.blur, s.blur) << s.at;
        EXPECT_EQ(INPUT_SETS.x[0], s.x) << s.at;
        EXPECT_EQ(INPUT_SETS.y[0], s.y) << s.at;
        // Called after every replayed frame as in a live show: values that a replayed event has
        // just set must not count as new changes, or the recording would double itself on each
        // replay.
        event_post_mixer_changes();
    }
    EXPECT_EQ(event_count(), loaded);
}

} // namespace
} // namespace tv::test
