// Script lines the engine cannot use: the log names each line and what was wrong, once, and the show
// plays on as the line leaves it.
#include "control/script_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/show_time.h"
#include "control/script_defines.h"
#include "engine/interpreter_fixture.h"
#include "gfx/tga.h"
#include "mixer/mixer_state.h"
#include "mixer/scene_cut.h"
#include "modules/generative/barok/barok.h"
#include "modules/picture/picblur/picblur.h"
#include "os/audio.h"
#include "os/media_fixtures.h"
#include "platform/music.h"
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
    // The script text read as the replayed script "show.ctl" and played to its end, with one frame more
    // in which the time triggers it armed are checked; what it logged.
    static std::string play(const std::string& text) {
        ::testing::internal::CaptureStderr();
        script_load_text(text.data(), static_cast<int32_t>(text.size()), "show.ctl");
        frame(100000000);
        frame(100000020);
        return ::testing::internal::GetCapturedStderr();
    }
    // One case of a table: from a clean list, notices and defines, the modules placed, the line played
    // twice, as a show that repeats it has it, then a line that shows the show plays on.
    static std::string play_case(const std::string& line) {
        script_notices_clear();
        event_list_clear();
        trigger_list_clear();
        script_defines_clear();
        place_modules();
        return play(line + "\n" + line + "\nlog,plays on\n");
    }
    // One case of a table of lines and their notices: the line, played twice, is told once with the
    // notice after its quoted text, or (logged null) told nothing; the show plays on.
    static void expect_told(const char* line, const char* logged) {
        const std::string log = play_case(line);
        const int told = count_of(log, "script > ") - count_of(log, "script > can't insert ");
        if (logged) {
            EXPECT_EQ(count_of(log, "\"" + std::string(line) + "\": " + logged + "\n"), 1) << line << "\n"
                                                                                           << log;
            EXPECT_EQ(told, 1) << line << "\n" << log;
        } else {
            EXPECT_EQ(told, 0) << line << "\n" << log;
        }
        EXPECT_EQ(count_of(log, "plays on\n"), 1) << line << "\n" << log;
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
         "script > show.ctl: \"00:00:xx.000,log,x\": unreadable time \"00:00:xx.000\", read "
         "as the running time 00:00:00.000"},
        {"00:00:0l.000,log,x",
         "script > show.ctl: \"00:00:0l.000,log,x\": unreadable time \"00:00:0l.000\", read "
         "as the running time 00:00:00.000"},
        {"00:00:01.0000,log,x",
         "script > show.ctl: \"00:00:01.0000,log,x\": unreadable time \"00:00:01.0000\", "
         "read as the running time 00:00:00.000"},
        {"00:00:01.000", "script > show.ctl: \"00:00:01.000\": no event after the time"},
        {"+abc,log,x", "script > show.ctl: \"+abc,log,x\": unreadable time offset \"abc\" (not a number or a "
                       "define), read as 0"},
        {"+$nosuch,log,x",
         "\"+$nosuch,log,x\": unreadable time offset \"$nosuch\" (not a number or a define), read as 0"},
        {"+500", "script > show.ctl: \"+500\": no event after the time"},
        {"+500ms,log,x",
         "script > show.ctl: \"+500ms,log,x\": unreadable time offset \"500ms\" (not a number or "
         "a define), read as 0"},
        {"cmd,log,x;+1x,log,y",
         "script > cmd: \"+1x,log,y\": unreadable time offset \"1x\" (not a number or a define), read as 0"},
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
         "\"fx_overlay,0-x-600,0-70,flash,0\": \"0-x-600\" for \"fx_overlay\" is read as 0-0-600"},
        {"fx_overlay,0-100-600,0-high,flash,0",
         "\"fx_overlay,0-100-600,0-high,flash,0\": \"0-high\" for \"fx_overlay\" is read as 0-0"},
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
        // A trigger's condition is checked when the trigger is: its unreadable time or missing field
        // comes after the list's own "bad trigger data" and names the arming line.
        {"trigger,time,xx:yy,log,x",
         "\"trigger,time,xx:yy,log,x\": unreadable trigger time \"xx:yy\": the trigger never fires"},
        {"trigger,time,00:00:1x.000,log,x", "\"trigger,time,00:00:1x.000,log,x\": unreadable trigger time "
                                            "\"00:00:1x.000\": the trigger never fires"},
        {"trigger,time,00:00:9x,log,y",
         "\"trigger,time,00:00:9x,log,y\": unreadable trigger time \"00:00:9x\": the trigger never fires"},
        {"trigger,time,00:00:02.5oo,log,y", "\"trigger,time,00:00:02.5oo,log,y\": unreadable trigger time "
                                            "\"00:00:02.5oo\": the trigger never fires"},
        {"trigger,time,,log,x",
         "script > at 00:00:00.000: \"trigger,time,,log,x\": no trigger time: the trigger "
         "never fires"},
        {"cmd,trigger,module_instrument,99,log,x;module_instrument,1,on",
         "\"trigger,module_instrument,99,log,x\": no instrument slot \"99\": the trigger never fires"},
        {"cmd,trigger,module_position,,1,log,x;module_position,1,1",
         "\"trigger,module_position,,1,log,x\": no song order and row: the trigger never fires"},
        {"trigger,module_position,a,1,log,x", "\"trigger,module_position,a,1,log,x\": \"a\" for trigger "
                                              "\"module_position\" is no number, read as 0"},
        {"trigger,module_position,1,2x,log,x", "\"trigger,module_position,1,2x,log,x\": \"2x\" for trigger "
                                               "\"module_position\" is read as 2"},
        {"trigger,module_instrument,12x,log,x",
         "\"trigger,module_instrument,12x,log,x\": \"12x\" for trigger "
         "\"module_instrument\" is read as 12"},
        {"trigger,joy_button_down,3x,log,x",
         "\"trigger,joy_button_down,3x,log,x\": \"3x\" for trigger \"joy_button_down\" is read as 3"},
        {"trigger,banana,1,log,x",
         "\"trigger,banana,1,log,x\": unknown trigger type \"banana\": nothing is armed"},
        {"trigger,time", "\"trigger,time\": no condition for trigger \"time\": nothing is armed"},
        {"trigger", "\"trigger\": no trigger type: nothing is armed"},
        {"trigger_remove,key_down",
         "\"trigger_remove,key_down\": no condition for trigger \"key_down\": nothing "
         "is removed"},
        {"trigger_remove", "\"trigger_remove\": no trigger type: nothing is removed"},
        // A jump or a cut whose time does not read does nothing.
        {"goto,soon", "\"goto,soon\": unreadable time \"soon\": no jump"},
        {"goto,+beat", "\"goto,+beat\": unreadable time \"+beat\": no jump"},
        {"goto,2000ms", "\"goto,2000ms\": unreadable time \"2000ms\": no jump"},
        {"goto,00:00:0l.000", "\"goto,00:00:0l.000\": unreadable time \"00:00:0l.000\": no jump"},
        {"goto", "\"goto\": unreadable time \"\": no jump"},
        {"timeline_delete_up,soon", "\"timeline_delete_up,soon\": unreadable time \"soon\": nothing is cut"},
        {"timeline_delete_up,+5x", "\"timeline_delete_up,+5x\": unreadable time \"+5x\": nothing is cut"},
        {"key_down,down,escape", "\"key_down,down,escape\": \"escape\" names no key"},
        {"mouse_position,abc,5",
         "\"mouse_position,abc,5\": \"abc\" for \"mouse_position\" is no number, read as 0"},
        {"module_instrument,99,on", "\"module_instrument,99,on\": no instrument slot \"99\""},
        {"module_instrument,1,loud", "\"module_instrument,1,loud\": unknown instrument word \"loud\""},
        {"music", "\"music\": no music file named"},
        {"music,nosuch.mp3",
         "script > at 00:00:00.000: \"music,nosuch.mp3\": music \"nosuch.mp3\" does not exist"},
        {"music_play,nosuch.mp3", "\"music_play,nosuch.mp3\": music \"nosuch.mp3\" does not exist"},
        // Scripts to insert that are not there.
        {"insert,nosuch.tvs",
         "script > at 00:00:00.000: \"insert,nosuch.tvs\": script \"nosuch.tvs\" cannot be "
         "read: nothing is inserted"},
        {"insert_rand,empty", "\"insert_rand,empty\": no *.tvs files in \"empty\": nothing is inserted"},
        // Names the gate refuses: its own line, then the notice.
        {"insert,..\\x.tvs", "\"insert,..\\x.tvs\": script \"..\\x.tvs\" leaves dat/: nothing is inserted"},
        {"insert_rand,..", "\"insert_rand,..\": folder \"..\" leaves dat/: nothing is inserted"},
        {"music,c:\\x.mp3", "\"music,c:\\x.mp3\": music \"c:\\x.mp3\" leaves the show's folder"},
        {"cmd", "\"cmd\": no line to run"},
        // Numbers that only begin as numbers: read as their leading part, and told so.
        {"mixer,cross_fade,128x",
         "\"mixer,cross_fade,128x\": \"128x\" for mixer variable \"cross_fade\" is read as 128"},
        {"mixer,blur,.5", "\"mixer,blur,.5\": \".5\" for mixer variable \"blur\" is read as 0"},
        {"mixer,fader_map_3rd,1x", "\"1x\" for mixer variable \"fader_map_3rd\" is read as 1"},
        {"mixer,fader_rotate_dir,-1.0", "\"-1.0\" for mixer variable \"fader_rotate_dir\" is read as -1"},
        {"fader_seq,2.5,cross", "\"fader_seq,2.5,cross\": \"2.5\" for \"fader_seq\" is read as 2"},
        {"fader_param_seq,1x,abc", "\"1x\" for \"fader_param_seq\" is read as 1"},
        {"blur_seq,3x,luma", "\"3x\" for \"blur_seq\" is read as 3"},
        {"state,right,scale,100x", "\"state,right,scale,100x\": \"100x\" for state word \"scale\" of module "
                                   "\"picblur\" is read as 100"},
        {"state,right,pos_x,0.5x", "\"0.5x\" for state word \"pos_x\" of module \"picblur\" is read as 0.5"},
        {"state,right,pos_y,1e3px",
         "\"1e3px\" for state word \"pos_y\" of module \"picblur\" is read as 1000"},
        {"state,mst,fft_scale,12.5",
         "\"12.5\" for state word \"fft_scale\" of module \"barok\" is read as 12"},
        {"posteffect,down,kaleido_rot,20x",
         "\"posteffect,down,kaleido_rot,20x\": \"20x\" for posteffect keyword "
         "\"kaleido_rot\" is read as 20"},
        {"posteffect,down,gen,1,sin,50x", "\"50x\" for posteffect keyword \"gen\" is read as 50"},
        {"posteffect,down,zoom2x_mouse,1x", "\"1x\" for posteffect keyword \"zoom2x_mouse\" is read as 1"},
        {"posteffect,down,kaleido_size_gen,2x",
         "\"2x\" for posteffect keyword \"kaleido_size_gen\" is read as 2"},
        {"combo,up,autochange_time,10s", "\"10s\" for combo word \"autochange_time\" is read as 10"},
        {"combo,up,autochange,1x", "\"1x\" for combo word \"autochange\" is read as 1"},
        {"fx_overlay,0-100-600,0-70x,flash,0", "\"0-70x\" for \"fx_overlay\" is read as 0-70"},
        {"fx_overlay,0-100-600,0.5-70,flash,0", "\"0.5-70\" for \"fx_overlay\" is read as 0-70"},
        {"fx_overlay,0-100-600,0-70,flash,5x", "\"5x\" for \"fx_overlay\" is read as 5"},
        {"fx_scene_fade,1000,cross,3x",
         "\"fx_scene_fade,1000,cross,3x\": \"3x\" for \"fx_scene_fade\" is read as 3"},
        {"fx_overlay,0-100ms-600,0-70,flash,0", "\"0-100ms-600\" for \"fx_overlay\" is read as 0-100-600"},
        {"fx_scene_fade,1500ms,cross,0",
         "\"fx_scene_fade,1500ms,cross,0\": \"1500ms\" for \"fx_scene_fade\" is read as 1500"},
        {"$define,beat,500ms",
         "script > show.ctl: \"$define,beat,500ms\": \"500ms\" for \"$beat\" is read as 500"},
        {"mixer,cross_fade,{for,0,255x,5,100}",
         "\"mixer,cross_fade,{for,0,255x,5,100}\": \"255x\" for the macro \"for\" is read as 255"},
        {"nop,{rnd,1,5.5}", "\"nop,{rnd,1,5.5}\": \"5.5\" for the macro \"rnd\" is read as 5"},
        {"mouse_position,10px,5", "\"mouse_position,10px,5\": \"10px\" for \"mouse_position\" is read as 10"},
        {"mouse_wheel,2.5", "\"2.5\" for \"mouse_wheel\" is read as 2"},
        {"module_position,1x,2", "\"1x\" for \"module_position\" is read as 1"},
        {"module_instrument,3,volume,100%", "\"100%\" for \"module_instrument\" is read as 100"},
        // On/off switches of the posteffects, an unknown type to remove, decimals that are not decimal.
        {"posteffect,down,gray,of", "\"posteffect,down,gray,of\": no \"of\" for posteffect keyword \"gray\""},
        {"posteffect,down,gray,offf", "no \"offf\" for posteffect keyword \"gray\""},
        {"posteffect,down,gray,0.0", "no \"0.0\" for posteffect keyword \"gray\""},
        {"posteffect,down,gray,2x", "no \"2x\" for posteffect keyword \"gray\""},
        {"posteffect,down,zoom2x,nope", "no \"nope\" for posteffect keyword \"zoom2x\""},
        {"posteffect,down,merge_swap,1x", "no \"1x\" for posteffect keyword \"merge_swap\""},
        {"trigger_remove,banana,1",
         "\"trigger_remove,banana,1\": unknown trigger type \"banana\": nothing is removed"},
        {"state,right,pos_x,0x10", "\"0x10\" for state word \"pos_x\" of module \"picblur\" is read as 0"},
        {"state,right,pos_y,inf",
         "\"inf\" for state word \"pos_y\" of module \"picblur\" is no number, read as 0"},
        {"state,right,rot_pos,nan",
         "\"nan\" for state word \"rot_pos\" of module \"picblur\" is no number, read as 0"},
        {"state,right,pos_x,1e400",
         "\"1e400\" for state word \"pos_x\" of module \"picblur\" is no number, read as 0"},
        // A picture bank "load" or "pic" that names no picture.
        {"state,right,pic,", "\"state,right,pic,\": no \"\" for state word \"pic\" of module \"picblur\""},
        {"state,right,load,", "\"state,right,load,\": no \"\" for state word \"load\" of module \"picblur\""},
        {"state,right,load", "\"state,right,load\": no \"\" for state word \"load\" of module \"picblur\""},
        {"state,right,load,banka",
         "\"state,right,load,banka\": no \"banka\" for state word \"load\" of module \"picblur\""},
        // Fader parameters the transition cannot use, overlay and cut parameters, dashed fields with too
        // few or too many parts, and map rows that hold no map.
        {"cmd,fader,lumakey;fader_param,lumma", "\"fader_param,lumma\": no \"lumma\" for \"fader_param\""},
        {"cmd,fader2,lumashade;fader2_param,rgbb", "\"fader2_param,rgbb\": no \"rgbb\" for \"fader2_param\""},
        {"cmd,fader3,lumacutinv;fader3_param,lumacut",
         "\"fader3_param,lumacut\": no \"lumacut\" for \"fader3_param\""},
        {"cmd,fader_seq,4,lumacut;fader_param_seq,4,lumma",
         "\"fader_param_seq,4,lumma\": no \"lumma\" for \"fader_param_seq\""},
        {"cmd,fader,stripe;fader_param,8x", "\"fader_param,8x\": \"8x\" for \"fader_param\" is read as 8"},
        {"cmd,fader,stripe;fader_param,abc",
         "\"fader_param,abc\": \"abc\" for \"fader_param\" is no number, read as 1"},
        {"fx_overlay,0-100-600,0-70,pic,nosuch.tga",
         "\"fx_overlay,0-100-600,0-70,pic,nosuch.tga\": no \"nosuch.tga\" for \"fx_overlay\""},
        {"fx_overlay,0-100-600,0-70,pic,x.tga+col:zz", "no \"x.tga+col:zz\" for \"fx_overlay\""},
        {"fx_overlay,0-100-600,0-70,rgb_split,2x", "\"2x\" for \"fx_overlay\" is read as 2"},
        {"fx_overlay,0-100-600,0-70,rgb_split,rand", "\"rand\" for \"fx_overlay\" is no number, read as 0"},
        {"fx_overlay,0-100-600,0-70,rgb_split,3", "no \"3\" for \"fx_overlay\""},
        {"fx_overlay,0-100-600,0-70,fft_hex,640x-360", "\"640x-360\" for \"fx_overlay\" is read as 640-360"},
        {"fx_overlay,0-100-600,0-70,fft_lines,abc-360", "\"abc-360\" for \"fx_overlay\" is read as 0-360"},
        {"fx_overlay,0-100-600,0-70,fft_hex,640-360-5",
         "\"640-360-5\" for \"fx_overlay\" is read as 640-360"},
        {"fx_overlay,0-100-600,0-70,fft_osci,640-360-tarvv", "no \"640-360-tarvv\" for \"fx_overlay\""},
        {"fx_scene_fade,1000,stripe_shift,verr",
         "\"fx_scene_fade,1000,stripe_shift,verr\": no \"verr\" for \"fx_scene_fade\""},
        {"fx_overlay,100,0-70,fade,0",
         "\"fx_overlay,100,0-70,fade,0\": \"100\" for \"fx_overlay\" is read as 100-0-0"},
        {"fx_overlay,0-100-600,70,fade,0", "\"70\" for \"fx_overlay\" is read as 70-0"},
        {"fx_overlay,0-100-,0-70,fade,0", "\"0-100-\" for \"fx_overlay\" is read as 0-100-0"},
        {"fx_overlay,0-100-600-900,0-70,fade,0", "\"0-100-600-900\" for \"fx_overlay\" is read as 0-100-600"},
        {"fx_overlay,0-100-600,0-70-80,fade,0", "\"0-70-80\" for \"fx_overlay\" is read as 0-70"},
        {"mixer,fader_map,12", "\"mixer,fader_map,12\": no \"12\" for mixer variable \"fader_map\""},
        {"mixer,fader2_map,99", "no \"99\" for mixer variable \"fader2_map\""},
        {"mixer,fader3_map,300", "no \"300\" for mixer variable \"fader3_map\""},
        {"mixer,time_distort_map,10", "no \"10\" for mixer variable \"time_distort_map\""},
    };
    EVENT_COMBO_COMMAND = combo_command; // the combos' own words (no combo is loaded)
    for (const auto& c : cases) {
        const std::string log = play_case(c.line);
        EXPECT_EQ(count_of(log, std::string(c.logged) + "\n"), 1) << c.line << "\n" << log;
        // (The insert's own "script > can't insert" line is no notice.)
        EXPECT_EQ(count_of(log, "script > ") - count_of(log, "script > can't insert "), 1) << c.line << "\n"
                                                                                           << log;
        EXPECT_EQ(count_of(log, "plays on\n"), 1) << c.line << "\n" << log;
    }
}

// A field that nothing reads is told, naming the line, and so is a value given empty where one is
// read; fields that a word reads, or the rest that it takes as it stands, are not.
TEST_F(ScriptNotices, FieldsThatNothingReadsAndEmptyValuesAreTold) {
    const struct {
        const char* line;
        const char* logged; // the notice after the quoted line; null: the line is told nothing
    } cases[] = {
        {"state,right,pos_x,0,5",
         "extra field \"5\" for state word \"pos_x\" of module \"picblur\" is not read"},
        {"state,mst,fft_scale,12,8",
         "extra field \"8\" for state word \"fft_scale\" of module \"barok\" is not read"},
        // A word that takes no value: the value given it is the field nothing reads.
        {"state,mst,stop,x", "extra field \"x\" for state word \"stop\" of module \"barok\" is not read: "
                             "\"stop\" takes no value and is read alone"},
        {"state,right,fire,1,2", "extra field \"1\" for state word \"fire\" of module \"picblur\" is not "
                                 "read: \"fire\" takes no value and is read alone"},
        {"state,right,fire,0", "extra field \"0\" for state word \"fire\" of module \"picblur\" is not "
                               "read: \"fire\" takes no value and is read alone"},
        {"state,right,red_off,1", "extra field \"1\" for state word \"red_off\" of module \"picblur\" is "
                                  "not read: \"red_off\" takes no value and is read alone"},
        {"state,right,fire,,on", "extra field \"on\" for state word \"fire\" of module \"picblur\" is not "
                                 "read: \"fire\" takes no value and is read alone"},
        {"state,mst,flash,x", "extra field \"x\" for state word \"flash\" of module \"barok\" is not read: "
                              "\"flash\" takes no value and is read alone"},
        {"state,mst,zoom,x,y", "extra field \"x\" for state word \"zoom\" of module \"barok\" is not read: "
                               "\"zoom\" takes no value and is read alone"},
        {"date,,now", "extra field \"now\" for \"date\" is not read"},
        {"end,now", "extra field \"now\" for \"end\" is not read"},
        {"$define,bar,2000,5", "extra field \"5\" for \"$define\" is not read"},
        {"blur,motion,x", "unknown blur mode \"motion,x\""},
        {"nop,anything", nullptr},        // a line that does nothing may carry any text
        {"state,all,value,3,4", nullptr}, // a module that does not say what it reads is told nothing
        {"mixer,cross_fade,12,8", "extra field \"8\" for mixer variable \"cross_fade\" is not read"},
        {"mixer,fader_invert,on,off", "extra field \"off\" for mixer variable \"fader_invert\" is not read"},
        {"mixer,cross_fade,12,,8", "extra field \"8\" for mixer variable \"cross_fade\" is not read"},
        {"mixer,cross_fade,12x,8", "\"12x\" for mixer variable \"cross_fade\" is read as 12"}, // the first
        {"fader,cross,8", "extra field \"8\" for \"fader\" is not read"},
        {"fader2_seq,3,lumakey,x", "extra field \"x\" for \"fader2_seq\" is not read"},
        {"goto,+0,x", "extra field \"x\" for \"goto\" is not read"},
        {"timeline_delete_up,99:00:00.000,x", "extra field \"x\" for \"timeline_delete_up\" is not read"},
        {"posteffect,down,kaleido_rot,20,5",
         "extra field \"5\" for posteffect keyword \"kaleido_rot\" is not read"},
        {"posteffect,down,kaleido,5,v2,x",
         "extra field \"x\" for posteffect keyword \"kaleido\" is not read"},
        {"posteffect,down,mosaic,,x", "extra field \"x\" for posteffect keyword \"mosaic\" is not read"},
        {"posteffect,down,high_color,1,2,3,4",
         "extra field \"4\" for posteffect keyword \"high_color\" is not read"},
        {"combo,up,autochange_time,10,20",
         "extra field \"20\" for combo word \"autochange_time\" is not read"},
        {"source,down,grass,x", "extra field \"x\" for \"source\" is not read"},
        {"key_down,down,a,b", "extra field \"b\" for \"key_down\" is not read"},
        {"mouse_position,1,2,3", "extra field \"3\" for \"mouse_position\" is not read"},
        {"mouse_wheel,2,3", "extra field \"3\" for \"mouse_wheel\" is not read"},
        {"module_instrument,3,on,5", "extra field \"5\" for \"module_instrument\" is not read"},
        {"module_instrument,3,note,60,1", "extra field \"1\" for \"module_instrument\" is not read"},
        {"fx_scene_fade,1000,cross,0,x", "extra field \"x\" for \"fx_scene_fade\" is not read"},
        {"fx_overlay,0-100-600,0-70,flash,0,x", "extra field \"x\" for \"fx_overlay\" is not read"},
        {"fx_overlay,end,flash,x", "extra field \"x\" for \"fx_overlay\" is not read"},
        {"morvax,on", "extra field \"on\" for \"morvax\" is not read"},
        {"start,x", "extra field \"x\" for \"start\" is not read"},
        {"restart,0", "extra field \"0\" for \"restart\" is not read"},
        // A preset and the reset take no value: the value given them is the field nothing reads.
        {"posteffect,down,red_on,0", "extra field \"0\" for posteffect keyword \"red_on\" is not read: "
                                     "\"red_on\" takes no value and is read alone"},
        {"posteffect,down,allfx_on,off", "extra field \"off\" for posteffect keyword \"allfx_on\" is not "
                                         "read: \"allfx_on\" takes no value and is read alone"},
        {"posteffect,down,init,x", "extra field \"x\" for posteffect keyword \"init\" is not read: "
                                   "\"init\" takes no value and is read alone"},
        // Empty values: a modifier with no key, a posteffect value given empty.
        {"key_down,down,lctrl-", "\"lctrl-\" names no key"},
        {"key_up,up,lctrlshift-", "\"lctrlshift-\" names no key"},
        {"posteffect,down,blur,", "empty value for posteffect keyword \"blur\" is read as \"blur\" alone"},
        {"posteffect,down,gray,,", "empty value for posteffect keyword \"gray\" is read as \"gray\" alone"},
        {"posteffect,down,kaleido_type,", "empty value for posteffect keyword \"kaleido_type\" is read as "
                                          "\"kaleido_type\" alone"},
        {"posteffect,down,kaleido_rot,",
         "\"\" for posteffect keyword \"kaleido_rot\" is no number, read as 0"},
        // A mixer switch or direction given no value: the switch keeps its value, the direction reads 1.
        {"mixer,fader_invert,", "no \"\" for mixer variable \"fader_invert\""},
        {"value,gray", "no \"\" for mixer variable \"gray\""},
        {"mixer,fader_rotate_dir,", "no \"\" for mixer variable \"fader_rotate_dir\""},
        // What a word reads, or takes as it stands, is not extra; nor is an empty field after the last.
        {"state,down,caption,5,hello, world", nullptr},
        {"state,right,fire", nullptr},
        {"state,right,fire,", nullptr},
        {"state,mst,scale_pause,1", nullptr},
        {"state,right,scale,{for,0,100,50,100}", nullptr},
        {"posteffect,down,kaleido,{for,5,9,4,100},v2", nullptr},
        {"posteffect,down,kaleido,,v2", nullptr},
        {"posteffect,down,kaleido,on,v2", nullptr}, // the variant is a field of the keyword's, "on" or not
        {"posteffect,down,red_on,", nullptr},
        {"posteffect,down,reset", nullptr},
        {"posteffect,down,blur", nullptr},
        {"posteffect,down,gen,1,sin,50", nullptr},
        {"mixer,cross_fade,12,", nullptr},
        {"blur,luma", nullptr},
        {"fader_param_seq,1,abc,def", nullptr},
        {"cmd,fader,cross;fader_param,a,b", nullptr},
        {"key_down,down,lctrl--", nullptr},
        {"key_down,down,-", nullptr},
        {"module_instrument,3,volume,100", nullptr},
        {"set,str,name,hello, world", nullptr},
        {"log,a,b,c", nullptr},
        {"cmd,log,a,b;log,c", nullptr},
        {"trigger,time,00:00:00.000,log,x,y", nullptr},
        {"fx_overlay,0-100-600,0-70,fft_osci,640-360-line-tarv", nullptr},
        {"fx_overlay,0-100-600,0-70,flash,0,", nullptr},
        {"fx_scene_fade,1000,cross", nullptr},
        {"morvax", nullptr},
        {"start", nullptr},
        {"start,", nullptr},
        {"insert,nothing.tvs,x", "script \"nothing.tvs,x\" cannot be read: nothing is inserted"},
    };
    EVENT_COMBO_COMMAND = combo_command; // the combos' own words (no combo is loaded)
    for (const auto& c : cases) expect_told(c.line, c.logged);
}

// A key text is told when a word before its key is no modifier, with what it plays: its flags come from
// the modifier words found anywhere in it, so "lshift-a" plays shift-A and the jumble "shlctrlift-a"
// lctrl-A. Modifier words written one after another or between '-'s say nothing.
TEST_F(ScriptNotices, AKeyTextSaysWhichWordIsNoModifier) {
    const char* const modifiers = " is no modifier (the modifiers are lctrl, rctrl, lalt, ralt and shift), "
                                  "played as ";
    const struct {
        const char* line;
        std::string logged; // the notice after the quoted line; empty: the line is told nothing
    } cases[] = {
        {"key_down,down,lshift-a", std::string("\"lshift\" in \"lshift-a\"") + modifiers + "\"shift-a\""},
        {"key_down,down,shlctrlift-a",
         std::string("\"shlctrlift\" in \"shlctrlift-a\"") + modifiers + "\"lctrl-a\""},
        {"key_up,up,lctrl-x-enter",
         std::string("\"x\" in \"lctrl-x-enter\"") + modifiers + "\"lctrl-enter\""},
        {"key_down,down,a-b", std::string("\"a\" in \"a-b\"") + modifiers + "\"b\""},
        {"key_down,right,ctrl--", std::string("\"ctrl\" in \"ctrl--\"") + modifiers + "\"-\""},
        {"key_down,down,lctrlshiftx-a",
         std::string("\"lctrlshiftx\" in \"lctrlshiftx-a\"") + modifiers + "\"lctrlshift-a\""},
        // Without a '-' before the key, a text of other words names no key.
        {"key_down,down,shlctrlifta", "\"shlctrlifta\" names no key"},
        {"key_down,down,f1", "\"f1\" names no key"},
        {"key_down,down,lctrl-shift-a", ""},
        {"key_down,down,lctrlshift-a", ""},
        {"key_down,down,ralt-lalt-rctrl-1", ""},
        {"key_down,down,shiftenter", ""},
        {"key_down,down,--", ""},
        {"key_down,down,-a", ""},
        {"key_up,up,space", ""},
        {"key_down,down,LCTRL-A", ""}, // a script is read in lower case
    };
    for (const auto& c : cases) expect_told(c.line, c.logged.empty() ? nullptr : c.logged.c_str());
}

// A line whose value a macro expanded is told as it was written, beside the step it expanded to; a
// notice of the macro itself, given before it expands, quotes the line as written alone.
TEST_F(ScriptNotices, AMacroLineIsQuotedAsWrittenBesideItsStep) {
    place_modules();
    const std::string log =
        play("mixer,cross_fade,{for,0,255,5,1000}x\nmixer,blur,{rnd,7,7}x\n"
             "posteffect,down,gray,{for,2,9,1,100}x\nmixer,cross_fade2,{for,0,x,5,100}\n");
    for (const char* told : {
             "script > at 00:00:00.000: \"mixer,cross_fade,{for,0,255,5,1000}x\" expanded to "
             "\"mixer,cross_fade,0x\": \"0x\" for mixer variable \"cross_fade\" is read as 0\n",
             "script > at 00:00:00.000: \"mixer,blur,{rnd,7,7}x\" expanded to \"mixer,blur,7x\": \"7x\" for "
             "mixer variable \"blur\" is read as 7\n",
             "script > at 00:00:00.000: \"posteffect,down,gray,{for,2,9,1,100}x\" expanded to "
             "\"posteffect,down,gray,2x\": no \"2x\" for posteffect keyword \"gray\"\n",
             "script > at 00:00:00.000: \"mixer,cross_fade2,{for,0,x,5,100}\": \"x\" for the macro \"for\" "
             "is "
             "no number, read as 0\n",
         })
        EXPECT_EQ(count_of(log, told), 1) << told << "\n" << log;
    EXPECT_EQ(count_of(log, "script > "), 4) << log;
}

// A line with a field that nothing reads plays as it did before it was told; so does one whose key
// text has no key after its modifiers, whose posteffect value is empty, whose word or posteffect preset
// takes no value but is given one, or whose picture name is empty.
TEST_F(ScriptNotices, AnExtraFieldOrEmptyValueLeavesTheValueRead) {
    place_modules();
    FAKES[0].calls.clear();
    MIXER.fader[0].invert = 1;
    const auto* bank = reinterpret_cast<const PicblurState*>(LAYER_SLOTS[2].state_buf);
    const auto* barok = reinterpret_cast<const BarokState*>(LAYER_SLOTS[3].state_buf);
    const int32_t shown = bank->pic;
    const std::string log = play("state,right,pos_x,0,5\nmixer,cross_fade,12,8\nposteffect,down,blur,\n"
                                 "posteffect,down,kaleido_rot,20,5\nkey_down,down,lctrl-\n"
                                 "state,down,caption,7,a,b\nmixer,fader_invert,\nmixer,fader_rotate_dir,\n"
                                 "state,right,fire,0\nstate,right,red_off,1\nstate,mst,flash,x\n"
                                 "state,right,pic,\nposteffect,down,red_25%,0\nfx_scene_fade,1000,cross,0,x\n"
                                 "goto,+100,x\n");
    EXPECT_FLOAT_EQ(bank->pos_x, 0.0f);
    EXPECT_EQ(bank->fire, 1); // a word that takes no value does what it does alone
    EXPECT_EQ(bank->red, 0);
    EXPECT_NE(barok->flash_time, 0); // the flash runs
    EXPECT_EQ(bank->pic, shown);
    EXPECT_EQ(MIXER.fader_pos[0], 12);
    EXPECT_EQ(PFX_CHANNEL[0]->blur, 1);
    EXPECT_EQ(PFX_CHANNEL[0]->kaleido_rot, 20);
    EXPECT_EQ(reinterpret_cast<const FakeState*>(LAYER_SLOTS[0].state_buf)->value, 7);
    bool played = false;
    for (const FakeCall& call : FAKES[0].calls)
        played = played || (call.command == MODCMD_INPUT && call.key == '-' && call.lctrl == 1);
    EXPECT_TRUE(played);
    EXPECT_EQ(MIXER.fader[0].invert, 1);
    EXPECT_EQ(MIXER.fader[0].rotate_dir, 1);
    EXPECT_EQ(SCENECUT_STATE, 1); // the cut is started
    EXPECT_EQ(SCENECUT_DURATION, 1000);
    EXPECT_GE(SHOW_TIME_OFFSET, 100);         // the jump is made
    EXPECT_EQ(PFX_CHANNEL[0]->red_level, 63); // a preset sets its level whatever its value
    EXPECT_EQ(count_of(log, "script > "), 14) << log;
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
    // The steps' words differ only in their numbers: one mistake of the line, told once.
    EXPECT_EQ(count_of(log, "module \"picblur\" has no state word"), 1) << log;
    EXPECT_EQ(count_of(log, "script > "), 5) << log;
}

// A value macro whose steps all read in part is told once, by its first step, and each step is read
// as before; another line's mistake of the same kind is its own.
TEST_F(ScriptNotices, AMacroOfValuesReadInPartSaysItOnce) {
    place_modules();
    const std::string log = play("mixer,cross_fade,{for,0,255,5,1000}x\nmixer,cross_fade2,{for,-9,9,1,100}x\n"
                                 "posteffect,down,gray,{for,2,9,1,100}x\nmixer,blur,5x\nmixer,blur,7x\n");
    EXPECT_EQ(
        count_of(log, "\"mixer,cross_fade,0x\": \"0x\" for mixer variable \"cross_fade\" is read as 0\n"), 1)
        << log;
    EXPECT_EQ(count_of(log,
                       "\"mixer,cross_fade2,-9x\": \"-9x\" for mixer variable \"cross_fade2\" is read as "
                       "-9\n"),
              1)
        << log;
    EXPECT_EQ(count_of(log, "\"posteffect,down,gray,2x\": no \"2x\" for posteffect keyword \"gray\"\n"), 1)
        << log;
    // Two lines of the same mistake are each told.
    EXPECT_EQ(count_of(log, "\"mixer,blur,5x\": \"5x\" for mixer variable \"blur\" is read as 5\n"), 1)
        << log;
    EXPECT_EQ(count_of(log, "\"mixer,blur,7x\": \"7x\" for mixer variable \"blur\" is read as 7\n"), 1)
        << log;
    EXPECT_EQ(count_of(log, "script > "), 5) << log;
    EXPECT_EQ(MIXER.fader_pos[0], 255);
    EXPECT_EQ(MIXER.fader_pos[1], 9);
    EXPECT_EQ(PFX_CHANNEL[0]->gray, 1);
}

// Correct lines of the kinds above say nothing: switch words and whole numbers, a removal that
// matches no armed trigger, decimals in their notation.
TEST_F(ScriptNotices, SwitchesRemovalsAndDecimalsWrittenWholeSayNothing) {
    place_modules();
    const std::string log =
        play("posteffect,down,gray,on\nposteffect,down,gray,off\nposteffect,down,gray\n"
             "posteffect,down,gray,00\nposteffect,down,3dplane,-0\n"
             "posteffect,down,zoom2x,1\nposteffect,down,merge_swap,0\n"
             "trigger_remove,module_position,9,9\ntrigger_remove,key_down,z\n"
             "trigger_remove,time,00:00:01.000\n"
             "state,right,pos_x,1e-3\nstate,right,pos_y,-.5\nstate,right,rot_pos,+2.5E+1\n");
    EXPECT_EQ(count_of(log, "script > "), 0) << log;
}

// A line that cannot be used as it is written plays as it did before it was told: a value that is no
// number is read as 0, one that only begins with a number as that number, and a name of nothing
// changes nothing. A trigger time that does not read is no time: the trigger is spent unfired (it
// fired at once when the time was read as its digits).
TEST_F(ScriptNotices, TheValueReadStaysAsBefore) {
    place_modules();
    const auto* bank = reinterpret_cast<const PicblurState*>(LAYER_SLOTS[2].state_buf);
    const int32_t shown = bank->pic;
    const std::string log =
        play("mixer,cross_fade,100\nmixer,cross_fade,abc\n"
             "mixer,fader_map_3rd,on\nmixer,fader_map_3rd,yes\n"
             "mixer,fader_rotate_dir,down\nmixer,fader_rotate_dir,sideways\n"
             "state,right,scale,100\nstate,right,scale,abc\nstate,right,pic,mne.tga\n"
             "posteffect,down,kaleido_rot,20\nposteffect,down,kaleido_rot,abc\n"
             "trigger,time,xx:yy,log,fired at once\n"
             "mixer,cross_fade2,128x\nmixer,blur,100.9\nmixer,fader_invert,1x\n"
             "fader_seq,2.5,lumakey\n"
             "state,right,rot_size,12.5\nstate,right,pos_x,0.25x\n"
             "posteffect,down,kaleido_size_gen,2x\n"
             "$define,beat,500ms\nmixer,colorize,{rnd,7x,7}\nmixer,key_color,{for,9x,9,1,0}\n"
             "module_position,4th,2\n");
    EXPECT_EQ(MIXER.fader_pos[0], 0);
    EXPECT_EQ(MIXER.fader_map_3rd, 1);
    EXPECT_EQ(MIXER.fader[0].rotate_dir, 1);
    EXPECT_EQ(bank->scale, 0);
    EXPECT_EQ(bank->pic, shown);
    EXPECT_EQ(PFX_CHANNEL[0]->kaleido_rot, 0);
    EXPECT_EQ(MIXER.fader_pos[1], 128);
    EXPECT_EQ(MIXER.blur, 100);
    EXPECT_EQ(MIXER.fader[0].invert, 1);
    EXPECT_STREQ(MIXER.fader[0].names[2], "lumakey");
    EXPECT_EQ(bank->rot_size, 12);
    EXPECT_FLOAT_EQ(bank->pos_x, 0.25f);
    EXPECT_EQ(PFX_CHANNEL[0]->kaleido_size_gen, 2);
    EXPECT_EQ(script_define_value("$beat"), 500);
    EXPECT_EQ(MIXER.colorize, 7);
    EXPECT_EQ(MIXER.key_color, 9);
    EXPECT_EQ(MODULE_ORDER, 4);
    EXPECT_EQ(count_of(log, "fired at once\n"), 0) << log;
    EXPECT_EQ(count_of(log, "bad trigger data\n"), 1) << log;
    EXPECT_EQ(TRIGGER_FIRST->done, 1);
    EXPECT_EQ(count_of(log, "script > "), 18) << log;
}

TEST_F(ScriptNotices, UsableLinesAndLinesFromElsewhereSayNothing) {
    write_file("dat/good.tvs", "log,inserted\n+100,nop\n00:00:03.000,nop\n");
    write_file("dat/set/one.tvs", "+$beat,nop\n");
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
                                 "trigger,module_instrument,5,log,i\n"
                                 "trigger,module_position,+1,02,log,p\n"
                                 "trigger,joy_button_down,3,log,j\n"
                                 "trigger,time,-5,log,w\n"
                                 "trigger_remove,key_down,a\n"
                                 "trigger_remove,module_instrument,5\n"
                                 "module_instrument,5,on\n"
                                 "00:00:00.500,log,at half a second\n"
                                 "+ 250 ,nop\n"
                                 "insert,good.tvs\n"
                                 "insert_rand,set\n"
                                 "timeline_delete_up,99:00:00.000\n"

                                 "key_down,down,lctrl-a\n"
                                 "key_down,up,lctrlshift-enter\n"
                                 "key_up,right,-\n"
                                 "mouse_position,10,-20\n"
                                 "module_instrument,3,volume,100\n"
                                 // Numbers written wholly as numbers, beside the rows above that are not.
                                 "mixer,cross_fade,+128\n"
                                 "mixer,fader_map_3rd,1\n"
                                 "fader_seq,2,cross\n"
                                 "fader_param_seq,1,abc\n"
                                 "state,right,scale,100\n"
                                 "state,right,pos_x,-1.5e2\n"
                                 "state,right,pos_y,0.5\n"
                                 "posteffect,down,gen,1,sin,50\n"
                                 "posteffect,down,zoom2x_mouse,on\n"
                                 "posteffect,down,zoom2x_mouse,1\n"
                                 "posteffect,down,kaleido_size_gen,2\n"
                                 "combo,up,autochange_time,10\n"
                                 "combo,up,autochange,off\n"
                                 "fx_overlay,0-100-600,0-70,flash,5\n"
                                 "fx_scene_fade,1000,cross,3\n"
                                 "$define,bar,-500\n"
                                 "nop,{rnd,-5,5}\n"
                                 "mixer,blur,{for,-$bar,+510,5,100}\n"
                                 "mouse_wheel,-2\n"
                                 "module_position,1,2\n"
                                 "module_instrument,3,note,60\n"
                                 // Parameters the transition, the effect or the cut takes, and signed
                                 // switches.
                                 "fader,lumakey\nfader_param,rgb\nfader_param,luma\nfader_param\n"
                                 "fader3,lumacut\nfader3_param,lumacut\nfader2_param_seq,3,rgb\n"
                                 "fader,stripe\nfader_param,8\nfader_param,+16\nfader_param,0\n"
                                 "fader,cross\nfader_param,anything\n"
                                 "fx_overlay,0-100-600,0-70,rgb_split,rnd\n"
                                 "fx_overlay,end,rgb_split\nfx_overlay,0-100-600,0-70,rgb_split,34\n"
                                 "fx_overlay,0-100-600,0-70,fft_hex,640-360\n"
                                 "fx_overlay,0-100-600,0-70,fft_lines,0\n"
                                 "fx_overlay,0-100-600,0-70,fft_osci,640-360-LINE-tarv\n"
                                 "fx_overlay,end,fft_osci\nfx_overlay,0-100-600,0-70,fft_osci,\n"
                                 "fx_overlay,0-100-600,0-70,pic,\n"
                                 "fx_scene_fade,1000,stripe_shift,hor\n"
                                 "fx_scene_fade,1000,stripe_shift,ver\n"
                                 "fx_scene_fade,1000,stripe_shift\n"
                                 "mixer,fader_map_3rd,+1\nmixer,fader_rotate_dir,+0\nmixer,fader_invert,-0\n"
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

// A script saved with a byte-order mark plays as it does without one: its first-line comment is no
// event and its first-line define serves the lines after it.
TEST_F(ScriptNotices, AByteOrderMarkIsNoPartOfTheFirstLine) {
    for (const char* first : {"# my show", "$define,bar,250"}) {
        event_list_clear();
        script_defines_clear();
        const std::string log = play("\xEF\xBB\xBF" + std::string(first) + "\n+$bar,log,after the bar\n");
        EXPECT_EQ(count_of(log, "script > "), first[0] == '#' ? 1 : 0) << log; // "+$bar" is no define there
        EXPECT_EQ(count_of(log, "after the bar\n"), 1) << log;
        EXPECT_EQ(EVENT_HEAD->next->time_ms, first[0] == '#' ? 0 : 250) << first;
    }
}

// A trigger time that does not read whole is told once, with the arming line, and the trigger never
// fires; a clean time fires once, at its time, as before.
TEST_F(ScriptNotices, AnUnreadableTriggerTimeNeverFires) {
    ::testing::internal::CaptureStderr();
    for (const char* line :
         {"trigger,time,00:00:02.5oo,log,never", "trigger,time,00:00:02.500,log,at the time",
          "trigger,time,2600,log,at the number"})
        post_line(0, line);
    for (int32_t t = 0; t <= 3000; t += 20) frame(t);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(log, "never\n"), 0) << log;
    EXPECT_EQ(count_of(log, "at the time\n"), 1) << log;
    EXPECT_EQ(count_of(log, "at the number\n"), 1) << log;
    EXPECT_EQ(count_of(log, "bad trigger data\n"), 1) << log;
    EXPECT_EQ(count_of(log, "script > at 00:00:00.000: \"trigger,time,00:00:02.5oo,log,never\": unreadable "
                            "trigger time \"00:00:02.5oo\": the trigger never fires\n"),
              1)
        << log;
    EXPECT_EQ(count_of(log, "script > "), 1) << log;
    for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev) {
        if (std::string(e->key) == "log") {
            EXPECT_EQ(e->time_ms, std::string(e->value) == "at the time" ? 2500 : 2600);
        }
    }
}

// Music that plays says nothing; music that does not is told after its log line, a missing file as
// missing whether the sound output runs or not. Without a sound output a file that is there is not
// the line's fault: only the log line says it.
TEST_F(ScriptNotices, MusicIsToldByItsRealCause) {
    ASSERT_TRUE(write_tone_file("tone.wav", "pcm_s16le", 0.5, 44100, 2, 441.0, 0.5));
    SHOW_TIME_OFFSET = 0;
    for (const bool output : {true, false}) {
        SCOPED_TRACE(output);
        script_notices_clear();
        event_list_clear();
        if (output) {
            ASSERT_TRUE(audio_init(0));
        }
        const std::string log = play("music,tone.wav\nmusic,nosuch.mp3\n");
        sound_music_stop();
        audio_free();
        EXPECT_EQ(count_of(log,
                           "> MUSIC < nosuch.mp3 does not exist; the show goes on without music\nscript > at "
                           "00:00:00.000: \"music,nosuch.mp3\": music \"nosuch.mp3\" does not exist\n"),
                  1)
            << log;
        EXPECT_EQ(count_of(log, "> MUSIC < tone.wav cannot be played (the sound output is not started)"),
                  output ? 0 : 1)
            << log;
        EXPECT_EQ(count_of(log, "script > "), 1) << log;
    }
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
