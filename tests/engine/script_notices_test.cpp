// Script lines the engine cannot use: the log names each line and what was wrong, once, and the show
// plays on as the line leaves it.
#include "control/script_notices.h"

#include <gtest/gtest.h>

#include <string>

#include "base/show_time.h"
#include "engine/interpreter_fixture.h"
#include "mixer/mixer_state.h"
#include "posteffects/pfx_dispatch.h"

namespace tv::test {
namespace {

int module_index(const char* name) {
    for (int i = 0; MODULE_TABLE[i].dispatch; ++i)
        if (std::string(MODULE_TABLE[i].name) == name) return i;
    return -1;
}

class ScriptNotices : public InterpreterTest {
  protected:
    void SetUp() override {
        InterpreterTest::SetUp();
        // A test module as grass, and the picture bank and barok themselves (the bank with no list:
        // it holds no picture).
        configure({"source_grass", "source_vq-3d", "source_picblur", "source_barok"});
        install(0, "grass");
        install(1, "vq-3d"); // configured, but its initialisation fails
        FAKES[1].init_error = 1;
        ::testing::internal::CaptureStderr();
        module_load_all();
        ::testing::internal::GetCapturedStderr();
        MODULE_PFX_DISPATCH = pfx_dispatch; // the posteffects' own command language
        module_pfx_init();
        mixer_reset();
        LOOP_JUMP = LoopJump{1, 0, 0, 0};
        script_notices_clear();
        write_file("dat/bad.tvs", "+later,log,inserted\n");
    }
    void TearDown() override {
        ModuleCall call{};
        pfx_dispatch(PFXCMD_RELEASE, &call);
        script_notices_clear();
        InterpreterTest::TearDown();
    }
    // Row 0 shows the test module, row 2 the picture bank and row 3 barok; row 1 is empty.
    static void place_modules() {
        for (int row = 0; row < 4; ++row) module_detach(row);
        place(0, module_index("grass"));
        place(2, module_index("picblur"));
        place(3, module_index("barok"));
    }
    // The script text read as the replayed script "show.ctl" and played to its end; what it logged.
    static std::string play(const std::string& text) {
        ::testing::internal::CaptureStderr();
        script_load_text(text.data(), static_cast<int32_t>(text.size()), "show.ctl");
        frame(100000000);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(ScriptNotices, EachUnusableLineIsNamedOnceAndTheShowPlaysOn) {
    const struct {
        const char* line;
        const char* logged; // the whole log line
    } cases[] = {
        {"00:00:01.000,nosuchkey,1",
         "script > at 00:00:01.000: \"nosuchkey,1\": unknown event key \"nosuchkey\""},
        {"00:00:01.000,source,down,nosuchmodule",
         "script > at 00:00:01.000: \"source,down,nosuchmodule\": unknown module \"nosuchmodule\""},
        {"source,down,earth",
         "script > at 00:00:00.000: \"source,down,earth\": module \"earth\" is not loaded: the "
         "configuration line source_earth loads it"},
        {"source,right,vq-3d",
         "\"source,right,vq-3d\": module \"vq-3d\" did not load (its loading lines in the log "
         "say why)"},
        {"source,master,morvax", "\"source,master,morvax\": module \"morvax\" is the logo show, which the "
                                 "\"morvax\" event plays over the picture"},
        {"source,tool,grass", "\"source,tool,grass\": unknown row \"tool\""},
        {"source", "\"source\": unknown row \"\""},
        {"posteffect,all,zoom,1", "\"posteffect,all,zoom,1\": unknown row \"all\""},
        {"posteffect,down", "\"posteffect,down\": no line after the row"},
        {"combo,sideways,select,1", "\"combo,sideways,select,1\": unknown row \"sideways\""},
        {"state,downup,value,3", "\"state,downup,value,3\": unknown row \"downup\""},
        {"state,up", "\"state,up\": no line after the row"},
        {"posteffect,down,notaneffect,3", "\"posteffect,down,notaneffect,3\": unknown posteffect keyword "
                                          "\"notaneffect\""},
        {"mixer,nosuchvariable,1", "\"mixer,nosuchvariable,1\": unknown mixer variable \"nosuchvariable\""},
        {"fader2,nosuchfade", "\"fader2,nosuchfade\": unknown fader transition \"nosuchfade\""},
        // Times: where the line came from is known when it is read.
        {"00:00:xx.000,log,x",
         "script > show.ctl: \"00:00:xx.000,log,x\": unreadable time, read as 00:13:12.000"},
        {"00:00:01.0000,log,x",
         "script > show.ctl: \"00:00:01.0000,log,x\": unreadable time: the line does nothing"},
        {"+abc,log,x", "script > show.ctl: \"+abc,log,x\": unreadable time offset \"abc\" (not a number or a "
                       "define), read as 0"},
        {"+$nosuch,log,x",
         "\"+$nosuch,log,x\": unreadable time offset \"$nosuch\" (not a number or a define), read as 0"},
        {"+500", "script > show.ctl: \"+500\": no event after the time"},
        {"cmd,log,x;+1x,log,y",
         "script > cmd: \"+1x,log,y\": unreadable time offset \"1x\" (not a number or a define), read as 1"},
        {"insert,bad.tvs", "script > bad.tvs: \"+later,log,inserted\": unreadable time offset \"later\" (not "
                           "a number or a define), read as 0"},
        // What a row's module answers about a "state" line.
        {"state,right,pic,mne.tga",
         "\"state,right,pic,mne.tga\": no \"mne.tga\" for state word \"pic\" of module \"picblur\""},
        {"state,right,pics,aurora.tga",
         "\"state,right,pics,aurora.tga\": module \"picblur\" has no state word \"pics\""},
        {"state,right,scale,abc", "\"state,right,scale,abc\": \"abc\" for state word \"scale\" of module "
                                  "\"picblur\" is no number, read as 0"},
        {"state,mst,scale_pause,on", "\"state,mst,scale_pause,on\": \"on\" for state word \"scale_pause\" of "
                                     "module \"barok\" is no number, read as 0"},
        {"state,all,nosuchword", "\"state,all,nosuchword\": no module of the rows has the state word "
                                 "\"nosuchword\""},
        // What the posteffects and the combos answer.
        {"posteffect,down,kaleido,abc,v1",
         "\"posteffect,down,kaleido,abc,v1\": \"abc\" for posteffect keyword "
         "\"kaleido\" is no number, read as 0"},
        {"posteffect,down,kaleido,5,v9",
         "\"posteffect,down,kaleido,5,v9\": no \"v9\" for posteffect keyword \"kaleido\""},
        {"combo,up,selekt,1", "\"combo,up,selekt,1\": unknown combo word \"selekt\""},
        {"combo,up,select,7", "\"combo,up,select,7\": no \"7\" for combo word \"select\""},
        {"combo,up,autochange_mode,sideways",
         "\"combo,up,autochange_mode,sideways\": no \"sideways\" for combo word \"autochange_mode\""},
        // The mixer's variables, faders, blur modes, scene cuts and overlay effects.
        {"mixer,cross_fade,abc",
         "\"mixer,cross_fade,abc\": \"abc\" for mixer variable \"cross_fade\" is no number, read as 0"},
        {"mixer,cross_fade",
         "\"mixer,cross_fade\": \"\" for mixer variable \"cross_fade\" is no number, read as 0"},
        {"value,fader_map_3rd,yes",
         "\"value,fader_map_3rd,yes\": no \"yes\" for mixer variable \"fader_map_3rd\""},
        {"blur,motoin", "\"blur,motoin\": unknown blur mode \"motoin\""},
        {"blur_seq,2,lumma", "\"blur_seq,2,lumma\": unknown blur mode \"lumma\""},
        {"fader_seq,x,cross", "\"fader_seq,x,cross\": \"x\" for \"fader_seq\" is no number, read as 0"},
        {"fader2_seq,3,nosuchfade", "\"fader2_seq,3,nosuchfade\": unknown fader transition \"nosuchfade\""},
        {"fx_overlay,0-100-600,0-70,flsh,0",
         "\"fx_overlay,0-100-600,0-70,flsh,0\": unknown overlay effect \"flsh\""},
        {"fx_overlay,end,flsh", "\"fx_overlay,end,flsh\": unknown overlay effect \"flsh\""},
        {"fx_overlay,0-x-600,0-70,flash,0",
         "\"fx_overlay,0-x-600,0-70,flash,0\": \"0-x-600\" for \"fx_overlay\" is no number, read as 0"},
        {"fx_overlay,0-100-600,0-high,flash,0",
         "\"fx_overlay,0-100-600,0-high,flash,0\": \"0-high\" for \"fx_overlay\" is no number, read as 0"},
        {"fx_scene_fade,1000,crss,0", "\"fx_scene_fade,1000,crss,0\": unknown scene cut \"crss\""},
        {"fx_scene_fade,long,cross,0",
         "\"fx_scene_fade,long,cross,0\": \"long\" for \"fx_scene_fade\" is no number, read as 0"},
    };
    EVENT_COMBO_COMMAND = combo_command; // the combos' own words (no combo is loaded)
    for (const auto& c : cases) {
        script_notices_clear();
        event_list_clear();
        trigger_list_clear();
        script_defines_clear();
        place_modules();
        // The line twice, as a show that repeats it has it, then a line that shows the show plays on.
        const std::string log = play(std::string(c.line) + "\n" + c.line + "\nlog,plays on\n");
        EXPECT_EQ(count_of(log, std::string(c.logged) + "\n"), 1) << c.line << "\n" << log;
        EXPECT_EQ(count_of(log, "script > "), 1) << c.line << "\n" << log;
        EXPECT_EQ(count_of(log, "plays on\n"), 1) << c.line << "\n" << log;
    }
}

TEST_F(ScriptNotices, AValueMacroOverAnUnknownNameSaysItOnce) {
    place_modules();
    const std::string log = play("mixer,no_fade,{for,0,255,5,100}\nposteffect,up,zooom,{for,1,9,1,100}\n"
                                 "posteffect,up,kaleido,{for,1,9,1,100},v9\nblur_seq,{for,0,7,1,100},lumma\n"
                                 "state,right,{for,1,9,1,100}\n");
    EXPECT_EQ(count_of(log, "unknown mixer variable \"no_fade\""), 1) << log;
    EXPECT_EQ(count_of(log, "unknown posteffect keyword \"zooom\""), 1) << log;
    EXPECT_EQ(count_of(log, "no \"v9\" for posteffect keyword \"kaleido\""), 1) << log;
    EXPECT_EQ(count_of(log, "unknown blur mode \"lumma\""), 1) << log;
    // Each step is a word of its own.
    EXPECT_EQ(count_of(log, "module \"picblur\" has no state word"), 9) << log;
    EXPECT_EQ(count_of(log, "script > "), 13) << log;
}

TEST_F(ScriptNotices, UsableLinesAndLinesFromElsewhereSayNothing) {
    const std::string log = play("$define,beat,500\n"
                                 "00:00:00.000,start\n"
                                 "source,down,grass\n"
                                 "source,down,<none>\n"
                                 "+500,posteffect,s1,zoom,2\n"
                                 "+$beat,combo,up,select,0\n"
                                 "state,all,value,3\n"
                                 "mixer,cross_fade,{for,0,255,51,100}\n"
                                 "fader,cross\n"
                                 "key_down,nosuchrow,a\n"
                                 "restart\n"
                                 "midi,176,7,100\n"
                                 "cmd,+100,log,a;00:00:09.000,log,b\n");
    EXPECT_EQ(count_of(log, "script > "), 0) << log;
    // A posteffect line from a combo file or the GUI reaches the posteffects directly: its unknown
    // keyword is answered, not logged.
    ModuleCall call{};
    call.line = "notaneffect,1";
    ::testing::internal::CaptureStderr();
    module_send_pfx(0, MODCMD_PARSE, &call);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(call.unknown, 1);
}

TEST_F(ScriptNotices, PastItsBoundTheMemoryNamesNoFurtherLines) {
    for (int i = 0; i < SCRIPT_NOTICES_MAX + 50; ++i)
        event_post(i, ("bad" + std::to_string(i)).c_str(), "1", 0);
    ::testing::internal::CaptureStderr();
    frame(SCRIPT_NOTICES_MAX + 50);
    frame(SCRIPT_NOTICES_MAX + 60);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(log, "unknown event key"), SCRIPT_NOTICES_MAX);
    EXPECT_EQ(count_of(log, "further ones are no longer named\n"), 1);
    EXPECT_EQ(script_notices_count(), SCRIPT_NOTICES_MAX);
    // Forgetting them starts the count again.
    script_notices_clear();
    event_post(0, "bad0", "1", 0);
    ::testing::internal::CaptureStderr();
    frame(SCRIPT_NOTICES_MAX + 70);
    EXPECT_EQ(count_of(::testing::internal::GetCapturedStderr(), "unknown event key \"bad0\""), 1);
}

} // namespace
} // namespace tv::test
