// Script lines the engine cannot use: the log names each line and what was wrong, once, and the show
// plays on as the line leaves it.
#include "control/script_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/show_time.h"
#include "engine/interpreter_fixture.h"
#include "gfx/tga.h"
#include "mixer/mixer_state.h"
#include "modules/picture/picblur/picblur.h"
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
        {"state,right,load,banka mne.tga",
         "\"state,right,load,banka mne.tga\": no \"banka mne.tga\" for state word \"load\" of module "
         "\"picblur\""},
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
        // Defines, string variables and value macros.
        {"$define,beat", "script > show.ctl: \"$define,beat\": no value for \"$beat\", read as 0"},
        {"$define,beat,abc",
         "script > show.ctl: \"$define,beat,abc\": \"abc\" for \"$beat\" is no number, read as 0"},
        {"$define", "script > show.ctl: \"$define\": no name to define"},
        {"cmd,$define,bar", "\"$define,bar\": no value for \"$bar\", read as 0"}, // told as it runs
        {"set,num,a,1", "\"set,num,a,1\": unknown set kind \"num\" (set takes \"str\")"},
        {"set,str,greeting", "\"set,str,greeting\": no text for the string \"greeting\""},
        {"nop,{str,nothing}", "\"nop,{str,nothing}\": no string \"nothing\" is set: read as empty"},
        {"nop,{rand,1,5}", "\"nop,{rand,1,5}\": unknown macro \"rand\": the value is kept"},
        {"mixer,cross_fade,{for,0,x,5,100}",
         "\"mixer,cross_fade,{for,0,x,5,100}\": \"x\" for the macro \"for\" is no number, read as 0"},
        {"nop,{rnd,one,5}", "\"nop,{rnd,one,5}\": \"one\" for the macro \"rnd\" is no number, read as 0"},
        // Triggers, clock jumps, keys, the pointer and the tracker words.
        {"trigger,time,xx:yy,log,x",
         "\"trigger,time,xx:yy,log,x\": unreadable trigger time \"xx:yy\", read as 00:00:00.000"},
        {"trigger,time,00:00:1x.000,log,x", "\"trigger,time,00:00:1x.000,log,x\": unreadable trigger time "
                                            "\"00:00:1x.000\", read as 00:01:22.000"},
        {"trigger,module_position,a,1,log,x", "\"trigger,module_position,a,1,log,x\": \"a\" for trigger "
                                              "\"module_position\" is no number, read as 0"},
        {"goto,soon", "\"goto,soon\": unreadable time \"soon\", read as 00:00:00.000"},
        {"goto,+beat", "\"goto,+beat\": unreadable time \"+beat\", read as 00:00:00.000"},
        {"key_down,down,escape", "\"key_down,down,escape\": \"escape\" names no key"},
        {"mouse_position,abc,5",
         "\"mouse_position,abc,5\": \"abc\" for \"mouse_position\" is no number, read as 0"},
        {"module_instrument,99,on", "\"module_instrument,99,on\": no instrument slot \"99\""},
        {"module_instrument,1,loud", "\"module_instrument,1,loud\": unknown instrument word \"loud\""},
        {"music", "\"music\": no music file named"},
        {"cmd", "\"cmd\": no line to run"},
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

// A line that cannot be used as it is written plays as it did before it was told: a value that is no
// number is read as 0, a name of nothing changes nothing, and an unreadable trigger time fires at 0.
TEST_F(ScriptNotices, TheValueReadStaysAsBefore) {
    place_modules();
    const auto* bank = reinterpret_cast<const PicblurState*>(LAYER_SLOTS[2].state_buf);
    const int32_t shown = bank->pic;
    std::string log = play("mixer,cross_fade,100\nmixer,cross_fade,abc\n"
                           "mixer,fader_map_3rd,on\nmixer,fader_map_3rd,yes\n"
                           "mixer,fader_rotate_dir,down\nmixer,fader_rotate_dir,sideways\n"
                           "state,right,scale,100\nstate,right,scale,abc\nstate,right,pic,mne.tga\n"
                           "posteffect,down,kaleido_rot,20\nposteffect,down,kaleido_rot,abc\n"
                           "trigger,time,xx:yy,log,fired at once\n");
    // The trigger fires in the next frame.
    ::testing::internal::CaptureStderr();
    frame(100000020);
    log += ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(MIXER.fader_pos[0], 0);
    EXPECT_EQ(MIXER.fader_map_3rd, 1);
    EXPECT_EQ(MIXER.fader[0].rotate_dir, 1);
    EXPECT_EQ(bank->scale, 0);
    EXPECT_EQ(bank->pic, shown);
    EXPECT_EQ(PFX_CHANNEL[0]->kaleido_rot, 0);
    EXPECT_EQ(count_of(log, "fired at once\n"), 1) << log;
    EXPECT_EQ(count_of(log, "script > "), 7) << log;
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
                                 "cmd,+100,log,a;00:00:09.000,log,b\n"
                                 // Lines of every kind that the notices look at, as they are meant.
                                 "source,right,picblur\n"
                                 "source,mst,barok\n"
                                 "state,right,blur,100\n"
                                 "state,right,pos_x,.5\n"
                                 "state,right,pic,\n"
                                 "state,mst,scale_pause,1\n"
                                 "state,mst,red_level,100\n"
                                 "posteffect,down,kaleido,on\n"
                                 "posteffect,down,kaleido,5,v2\n"
                                 "posteffect,down,kaleido_rot,-20\n"
                                 "mixer,fader_map_3rd,on\n"
                                 "mixer,fader_rotate_dir,down\n"
                                 "mixer,fader_rotate_dir,-1\n"
                                 "mixer,time_distort_type,fast\n"
                                 "blur,luma\n"
                                 "blur_seq,3,gausian\n"
                                 "fader2_seq,3,lumakey\n"
                                 "fx_overlay,$beat-100-$beat,0-70,flash,0\n"
                                 "fx_overlay,off,flash\n"
                                 "fx_scene_fade,$beat,cross,0\n"
                                 "fx_scene_fade,-$beat,blow\n"
                                 "set,str,name,hello\n"
                                 "log,{str,name}\n"
                                 "log,{chapter one}\n"
                                 "nop,{rnd,5,1}\n"
                                 "mixer,cross_fade,{for,$beat,-$beat,100,1000}\n"
                                 "trigger,time,00:00:01.000,log,x\n"
                                 "trigger,time,+500,log,y\n"
                                 "trigger,module_position,1,2,log,z\n"
                                 "trigger,key_down,a,log,k\n"
                                 "key_down,down,lctrl-a\n"
                                 "key_down,up,lctrlshift-enter\n"
                                 "key_up,right,-\n"
                                 "mouse_position,10,-20\n"
                                 "module_instrument,3,volume,100\n"
                                 "goto,+$beat\n");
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
        event_post(i, ("bad" + std::to_string(i)).c_str(), "1", 0, POST_DIRECT);
    ::testing::internal::CaptureStderr();
    frame(SCRIPT_NOTICES_MAX + 50);
    frame(SCRIPT_NOTICES_MAX + 60);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(log, "unknown event key"), SCRIPT_NOTICES_MAX);
    EXPECT_EQ(count_of(log, "further ones are no longer named\n"), 1);
    EXPECT_EQ(script_notices_count(), SCRIPT_NOTICES_MAX);
    // Forgetting them starts the count again.
    script_notices_clear();
    event_post(0, "bad0", "1", 0, POST_DIRECT);
    ::testing::internal::CaptureStderr();
    frame(SCRIPT_NOTICES_MAX + 70);
    EXPECT_EQ(count_of(::testing::internal::GetCapturedStderr(), "unknown event key \"bad0\""), 1);
}

// A "load" line of the picture bank whose picture is missing is told by the file layer, then named by
// the script; one whose picture loads says nothing and adds the picture, which "pic" then shows.
TEST_F(ScriptNotices, ALoadLineNamesItsMissingPictureAfterTheFileLayer) {
    place_modules();
    const std::vector<uint32_t> pixels(16 * 16, 0x336699u);
    ASSERT_EQ(tga_save(dat("ok.tga"), pixels.data(), 16, 16), 0);
    const std::string log = play("state,right,load,banka ok.tga\nstate,right,pic,ok.tga\n"
                                 "state,right,load,bankb mne.tga\n");
    EXPECT_EQ(count_of(log, "script > "), 1) << log;
    const size_t file = log.find("FILEREAD ERROR: mne.tga\n");
    const size_t named = log.find("\"state,right,load,bankb mne.tga\": no \"bankb mne.tga\" for state word "
                                  "\"load\" of module \"picblur\"\n");
    ASSERT_NE(file, std::string::npos) << log;
    ASSERT_NE(named, std::string::npos) << log;
    EXPECT_LT(file, named) << log;
    const auto* bank = reinterpret_cast<const PicblurState*>(LAYER_SLOTS[2].state_buf);
    ASSERT_GE(bank->pic, 0);
    EXPECT_STREQ(picblur::entries[bank->pic].name, "ok.tga");
}

} // namespace
} // namespace tv::test
