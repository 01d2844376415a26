// The model list and its sequences, the parameter lines with their clamps and save order, and the
// picture table of the after-load command.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "vq3d_fixture.h"

namespace tv::test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(Vq3dTest, TheListLoadsModelsAndBuildsItsSequences) {
    write_model("a.3d", triangle_mesh());
    const std::string list = "; a comment takes no slot\n"
                             "if.3d,if,700\n"      // before any sequence: a plain model
                             "a.3d\n"              // plain
                             "a.3d,is,500\n"       // sequence 0 begins
                             "a.3d,if\n"           // no duration: 1000
                             "a.3d,if,0\n"         // duration 0: 1000
                             "a.3d,is,250,once\n"  // sequence 1, played once
                             "a.3d,xx\n"           // an unknown word: keeps entry 0
                             "missing.3d,if,300\n" // a file that does not load still takes its slot
                             "\n";                 // an empty line too: "3dview\" alone
    ASSERT_TRUE(open(list));
    EXPECT_EQ(VQ3D_MODEL_COUNT, 9);
    EXPECT_EQ(VQ3D_SEQUENCE_LAST, 1);
    const int32_t seq[9] = {-1, -1, 0, 0, 0, 1, 0, 1, -1};
    for (int m = 0; m < 9; ++m) EXPECT_EQ(VQ3D_MODEL_SEQ[m], seq[m]) << m;
    const Vq3dSequence& s0 = VQ3D_SEQUENCES[0];
    EXPECT_EQ(s0.count, 3);
    EXPECT_EQ(s0.loop, 1);
    EXPECT_EQ(s0.start.load(), -1);
    EXPECT_EQ((std::vector<int32_t>(s0.model, s0.model + 3)), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ((std::vector<int32_t>(s0.duration, s0.duration + 3)), (std::vector<int32_t>{500, 1000, 1000}));
    const Vq3dSequence& s1 = VQ3D_SEQUENCES[1];
    EXPECT_EQ(s1.count, 2);
    EXPECT_EQ(s1.loop, 0);
    EXPECT_EQ(s1.model[1], 7);
    EXPECT_EQ(s1.duration[1], 300);
    EXPECT_STREQ(VQ3D_MODEL_SETS[VQ3D_SOURCE1][0][1].name, "3dview\\a.3d");
    EXPECT_STREQ(VQ3D_MODEL_SETS[VQ3D_WORKING][3][8].name, "3dview\\");
    // Every model is in all three sets on all four channels; the missing file in none.
    for (int set = 0; set < VQ3D_SETS; ++set)
        for (int c = 0; c < 4; ++c) {
            EXPECT_NE(vq3d_object(set, c, 1), nullptr);
            EXPECT_EQ(vq3d_object(set, c, 7), nullptr);
        }
}

// A mesh of the counts, its faces cycling over its vertices.
Mesh3D counted_mesh(int32_t vertices, int32_t faces) {
    Mesh3D m;
    for (int32_t i = 0; i < vertices; ++i) m.vertices.push_back({float(i % 256), float(i / 256), 0, 0, 0});
    for (int32_t j = 0; j < faces; ++j) {
        const int32_t a = j % (vertices - 2);
        m.faces.push_back({uint16_t(a), uint16_t(a + 1), uint16_t(a + 2)});
    }
    return m;
}

// A model whose twelve copies would take the model store past its memory budget is refused at init,
// with a log line, and keeps its slot empty: alone (65535 vertices and 200,000 faces, 284 MB of
// copies), and after a model that took more than half of the budget; the models around them load.
TEST_F(Vq3dTest, AModelPastTheMemoryBudgetIsRefused) {
    write_model("small.3d", triangle_mesh());
    write_model("heavy.3d", counted_mesh(65535, 200000));
    write_model("half.3d", counted_mesh(30000, 100000)); // 145 MB of copies
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open("small.3d\nheavy.3d\nhalf.3d\nhalf.3d\nsmall.3d\n"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(VQ3D_MODEL_COUNT, 5);
    for (int c = 0; c < VQ3D_CHANNELS; ++c)
        for (int set = 0; set < VQ3D_SETS; ++set) {
            for (int m : {0, 2, 4}) EXPECT_NE(vq3d_object(set, c, m), nullptr) << set << " " << c << " " << m;
            for (int m : {1, 3}) EXPECT_EQ(vq3d_object(set, c, m), nullptr) << set << " " << c << " " << m;
        }
    EXPECT_STREQ(VQ3D_MODEL_SETS[VQ3D_SOURCE1][0][1].name, "3dview\\heavy.3d");
    EXPECT_TRUE(contains(log, "3dview\\heavy.3d refused: its 12 copies would take 284 MB, past the 256 MB"))
        << log;
    EXPECT_TRUE(contains(log, "3dview\\half.3d refused")) << log;
}

// 101 model lines: a plain line, 22 "is" lines (21 sequences at most) and 21 "if" lines (20 entries a
// sequence at most), then plain lines; the 101st line is not read.
TEST_F(Vq3dTest, TheListKeepsToItsLimits) {
    write_model("t.3d", triangle_mesh());
    std::string list = "t.3d\n";
    for (int i = 0; i < 22; ++i) list += "t.3d,is,10\n";
    for (int i = 0; i < 21; ++i) list += "t.3d,if,20\n";
    while (std::count(list.begin(), list.end(), '\n') < 101) list += "t.3d\n";
    ASSERT_TRUE(open(list));
    EXPECT_EQ(VQ3D_MODEL_COUNT, 100);
    EXPECT_EQ(VQ3D_SEQUENCE_LAST, 20);
    EXPECT_EQ(VQ3D_MODEL_SEQ[21], 20); // the 21st "is" line
    EXPECT_EQ(VQ3D_MODEL_SEQ[22], 0);  // the 22nd starts none and keeps entry 0
    // The last sequence holds its "is" entry and 19 "if" entries; the 20th and 21st "if" lines are left.
    EXPECT_EQ(VQ3D_SEQUENCES[20].count, 20);
    EXPECT_EQ(VQ3D_SEQUENCES[20].model[19], 41);
    EXPECT_EQ(VQ3D_MODEL_SEQ[41], 20);
    EXPECT_EQ(VQ3D_MODEL_SEQ[42], 0);
    EXPECT_EQ(VQ3D_MODEL_SEQ[43], 0);
    EXPECT_EQ(VQ3D_MODEL_SEQ[44], -1);
}

// A comment longer than a list line takes no slot, however long: none of its pieces is read as a
// model, and the lines after it keep their numbers. A long model line is read in pieces as before.
TEST_F(Vq3dTest, ALongCommentIsOneCommentAndALongModelLineGoesOnAsTheNext) {
    write_model("a.3d", triangle_mesh());
    const std::string list = "a.3d\n"
                             "; " +
                             std::string(600, 'x') + "\n" + ";" + std::string(70000, 'y') +
                             "\r\n"
                             "a.3d\n"
                             "../outside.3d\n";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open(list));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(VQ3D_MODEL_COUNT, 2);
    EXPECT_FALSE(contains(log, "FILEREAD ERROR")) << log.substr(0, 2000);
    EXPECT_TRUE(
        contains(log, "> files < 3dview\\list.txt line 5 refused, the name leaves dat/: ../outside.3d"))
        << log.substr(0, 2000);
    harness_close(&h);

    // 600 characters of a model's name: its first 511 and its rest, each a model that does not load.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open(std::string(600, 'm') + "\na.3d\n"));
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(VQ3D_MODEL_COUNT, 3);
    size_t told = 0;
    for (size_t at = log.find("FILEREAD ERROR: 3dview\\mmm"); at != std::string::npos;
         at = log.find("FILEREAD ERROR: 3dview\\mmm", at + 1))
        ++told;
    EXPECT_EQ(told, 2u) << log;
    EXPECT_NE(vq3d_object(VQ3D_SOURCE1, 0, 2), nullptr);
}

TEST_F(Vq3dTest, AMissingListLeavesNoModelsAndTheRestWorking) {
    ASSERT_TRUE(harness_open(&h, "vq-3d", width, height, {"source_vq-3d"}));
    harness_attach(&h, 0);
    EXPECT_EQ(VQ3D_MODEL_COUNT, 0);
    for (const Vq3dSpriteList& l : VQ3D_SPRITE_LIST) EXPECT_NE(l.sprites, nullptr);
    parse_all({"model,0", "model_tmap,1", "model_dots,1", "merge_on,1", "model2_on,1", "new_interpol"});
    harness_render(&h, 0);
    EXPECT_EQ(pixel(5, 5), 0u);
    EXPECT_EQ(harness_save(&h, 0).size(), 152u);
}

// Parsing a table of lines, saving, parsing the saved lines into a fresh row and saving again gives
// the same lines; the clamps and the kept low byte show in the values.
TEST_F(Vq3dTest, SaveParseSaveGivesTheSameLines) {
    write_model("cube.3d", sys3d_mesh_cube(40));
    write_model("torus.3d", sys3d_mesh_torus(30, 10, 8, 6));
    Picture pics[3] = {{PIC_32, 4, 4, nullptr, nullptr, nullptr, 0},
                       {PIC_8, 4, 4, nullptr, nullptr, nullptr, 0},
                       {PIC_32, 4, 4, nullptr, nullptr, nullptr, 0}};
    picreg_add(&pics[0], "pics\\one.tga", "test");
    picreg_add(&pics[1], "pics\\grey.tga", "test");
    picreg_add(&pics[2], "pics\\two.tga", "test");
    ASSERT_TRUE(open("cube.3d\ntorus.3d\n"));
    harness_attach(&h, 1);
    ASSERT_EQ(VQ3D_PICTURE_COUNT, 2);
    const struct {
        const char* line;
        const char* saved; // the saved line of the key afterwards
    } cases[] = {
        {"model,3dview\\torus.3d", "model,3dview\\torus.3d"}, // by stored path
        {"model2,1", "model2,3dview\\torus.3d"},              // by number
        {"model2,2", "model2,3dview\\torus.3d"},              // no such model: unchanged
        {"model2,nothing", "model2,3dview\\torus.3d"},
        {"model_txt,-2", "model_txt,-2"},                          // a channel: the number
        {"model2_txt,pics\\two.tga", "model2_txt,pics\\two.tga"},  // by registry name
        {"model2_txt,pics\\grey.tga", "model2_txt,pics\\two.tga"}, // 8-bit: not in the table
        {"col1_r,300", "col1_r,44"},                               // the low eight bits of the clamped value
        {"col2_g,-5", "col2_g,0"},
        {"levels,999", "levels,255"},
        {"keep_bg,7", "keep_bg,1"},
        {"model_flat_level,300", "model_flat_level,255"},
        {"model2_flat_level,300", "model2_flat_level,300"},
        {"model_on,-200000", "model_on,96"},    // -100000 as a byte
        {"model2_on,-200000", "model2_on,192"}, // -200000 as a byte
        {"pos_x,123456", "pos_x,100000"},
        {"rot_zadd2,-42", "rot_zadd2,-42"},
        {"obj_morph_speed,0", "obj_morph_speed,1"},
        {"obj2_morph_type,300", "obj2_morph_type,255"},
        {"obj2_morph,5", "obj2_morph,1"},
        {"distort2_component,3", "distort2_component,3"},
        {"dot3_size_mul,20000", "dot3_size_mul,10000"},
        {"dot1_size_wrap,1", "dot1_size_wrap,1"},
        {"render2_effect_level,-7", "render2_effect_level,-7"},
        {"merge_skip,4", "merge_skip,4"},
        {"no_such_key,5", nullptr},
    };
    for (const auto& c : cases) parse(c.line);
    const Lines saved = harness_save(&h, 0);
    ASSERT_EQ(saved.size(), 152u);
    for (const auto& c : cases) {
        if (!c.saved) continue;
        const std::string key = std::string(c.saved).substr(0, std::string(c.saved).find(','));
        bool found = false;
        for (const std::string& l : saved)
            if (l.substr(0, l.find(',')) == key) {
                EXPECT_EQ(l, c.saved) << c.line;
                found = true;
            }
        EXPECT_TRUE(found) << key;
    }
    for (const std::string& l : saved) parse(l, 1);
    EXPECT_EQ(harness_save(&h, 1), saved);

    // The order: the switches, object 1's lines, object 2's, merge, colours, dot styles, deformers,
    // face effects; nothing of the master, the drifts, the build-ups or the sequence restart.
    const Lines expected_start = {"keep_bg,1",
                                  "clear_bg,1",
                                  "levels,255",
                                  "overlay,0",
                                  "model,3dview\\torus.3d",
                                  "model_line,1",
                                  "model_on,96",
                                  "model_flat,0",
                                  "model_flat_level,255",
                                  "model_tmap,0",
                                  "model_txt,-2",
                                  "model_alfa,255",
                                  "model_dots,0",
                                  "model_dots_alfa,16",
                                  "pos_x,100000",
                                  "pos_xs,1",
                                  "pos_xa,0"};
    EXPECT_EQ(Lines(saved.begin(), saved.begin() + expected_start.size()), expected_start);
    auto at = [&](const std::string& key) {
        for (size_t i = 0; i < saved.size(); ++i)
            if (saved[i].substr(0, saved[i].find(',')) == key) return int(i);
        return -1;
    };
    const char* const order[] = {"rot_zadd",
                                 "hor_s",
                                 "hor_e",
                                 "scale",
                                 "scale_time",
                                 "scale_amp",
                                 "model2",
                                 "scale_amp2",
                                 "merge_on",
                                 "merge_line",
                                 "merge_dir",
                                 "merge_alfa",
                                 "merge_skip",
                                 "merge_dots",
                                 "merge_dots_alfa",
                                 "col1_r",
                                 "col5_b",
                                 "dot1_col",
                                 "dot1_size",
                                 "dot1_size_wrap",
                                 "dot3_size_mul",
                                 "fft_distort",
                                 "distort_dir",
                                 "obj_morph",
                                 "obj_morph_speed",
                                 "fft2_distort",
                                 "obj2_morph_speed",
                                 "render_effect",
                                 "render2_effect",
                                 "render_effect_level",
                                 "render2_effect_level"};
    for (size_t i = 0; i + 1 < std::size(order); ++i) EXPECT_LT(at(order[i]), at(order[i + 1])) << order[i];
    EXPECT_EQ(at("render2_effect_level"), 151);
    for (const std::string& l : saved)
        for (const char* never : {"master", "pos_x_add", "pos_y_add", "show_effect", "new_interpol"})
            EXPECT_NE(l.rfind(never, 0), 0u) << l;
    // The dot styles are the module's, so every row saves the same dot lines.
    harness_attach(&h, 2);
    const Lines other = harness_save(&h, 2);
    EXPECT_EQ(other[at("dot3_size_mul")], "dot3_size_mul,10000");
}

// A value is a model's or a picture's number only when it is wholly one. Every stored path begins
// with the "3" of "3dview", so a misspelt path leaves the model as it was and is answered as a name
// of nothing (not read as model 3), and so is a texture name that begins with digits; a number with
// trailing text where a number goes is read as its leading part and answered so.
TEST_F(Vq3dTest, AMisspeltNameLeavesTheModelAsItWasAndIsAnswered) {
    for (const char* name : {"cube.3d", "b.3d", "c.3d", "d.3d"}) write_model(name, triangle_mesh());
    Picture pics[2] = {{PIC_32, 4, 4, nullptr, nullptr, nullptr, 0},
                       {PIC_32, 4, 4, nullptr, nullptr, nullptr, 0}};
    picreg_add(&pics[0], "pics\\one.tga", "test");
    picreg_add(&pics[1], "1pic.tga", "test");
    ASSERT_TRUE(open("cube.3d\nb.3d\nc.3d\nd.3d\n"));
    ASSERT_EQ(VQ3D_MODEL_COUNT, 4);
    ASSERT_EQ(VQ3D_PICTURE_COUNT, 2);
    const struct {
        const char* line;
        int32_t model, model2, texture;
        uint8_t fault;
    } cases[] = {
        {"model,2", 2, 0, 0, LINE_FAULT_NONE},
        {"model,3dview\\cubee.3d", 2, 0, 0, LINE_FAULT_NAME},
        {"model,3dview\\cube.3d", 0, 0, 0, LINE_FAULT_NONE},
        {"model,3", 3, 0, 0, LINE_FAULT_NONE},
        {"model,1x", 3, 0, 0, LINE_FAULT_NAME},
        {"model, +1 ", 1, 0, 0, LINE_FAULT_NONE},
        {"model2,2", 1, 2, 0, LINE_FAULT_NONE},
        {"model2,3dview\\dd.3d", 1, 2, 0, LINE_FAULT_NAME},
        {"model2,3dview\\d.3d", 1, 3, 0, LINE_FAULT_NONE},
        {"model_txt,1", 1, 3, 1, LINE_FAULT_NONE},
        {"model_txt,0pics.tga", 1, 3, 1, LINE_FAULT_NAME},
        {"model_txt,pics\\one.tga", 1, 3, 0, LINE_FAULT_NONE},
        {"model_txt,1pics.tga", 1, 3, 0, LINE_FAULT_NAME},
        {"model_txt,1pic.tga", 1, 3, 1, LINE_FAULT_NONE},
        {"model_txt,-2", 1, 3, -2, LINE_FAULT_NONE},
        {"model_txt,-3x", 1, 3, -2, LINE_FAULT_NAME},
        // Below the four channels: kept, it shows no texture, and is answered as naming nothing.
        {"model_txt,-5", 1, 3, -5, LINE_FAULT_NAME},
        {"model_txt,-4", 1, 3, -4, LINE_FAULT_NONE},
    };
    for (const auto& c : cases) {
        ModuleCall call{};
        call.line = c.line;
        harness_send(&h, 0, MODCMD_PARSE, &call);
        EXPECT_EQ(st()->obj[0].model, c.model) << c.line;
        EXPECT_EQ(st()->obj[1].model, c.model2) << c.line;
        EXPECT_EQ(st()->obj[0].model_txt, c.texture) << c.line;
        EXPECT_EQ(call.fault.kind, c.fault) << c.line;
    }
    // A number with a unit is read as its number, and answered with what was read.
    ModuleCall call{};
    call.line = "rot_yadd,4000ms";
    harness_send(&h, 0, MODCMD_PARSE, &call);
    EXPECT_EQ(st()->obj[0].anim.rot[1].spin, 4000);
    EXPECT_EQ(call.fault.kind, LINE_FAULT_READ_AS);
    EXPECT_EQ(call.fault.field, 1);
    EXPECT_STREQ(call.fault.read, "4000");
    harness_close(&h);
    picreg_clear();
}

TEST_F(Vq3dTest, KeysThatAreNeverSavedStoreTheirFieldsAndTimes) {
    write_model("a.3d", triangle_mesh());
    ASSERT_TRUE(open("a.3d,is,100\na.3d,if,100\n"));
    harness_set_time(4321);
    parse_all({"pos_y_add,-950000", "show_effect_obj2,258", "show_effect_obj2_time,200000", "master_rot_z,-5",
               "master_obj2_on,2", "master_morph,77", "master_morph_time,-1", "obj_morph,1", "pos_z,33",
               "master_morph_store", "pos_z,44"});
    const Vq3dState* s = st();
    EXPECT_EQ(s->pos_add[1], -900000);
    EXPECT_EQ(s->pos_add_time[1], 4321);
    EXPECT_EQ(s->show_effect[1], 2); // the low eight bits of 258
    EXPECT_EQ(s->show_effect_start[1], 4321);
    EXPECT_EQ(s->show_effect_time[1], 100000);
    EXPECT_EQ(s->master_rot[2], -5);
    EXPECT_EQ(s->master_obj_on[1], 1);
    EXPECT_EQ(s->master_morph_start, 4321);
    EXPECT_EQ(s->master_morph_time, 0);
    EXPECT_EQ(s->deform[0].obj_morph_time, 4321);
    EXPECT_EQ(VQ3D_MORPH_STORE[0][0].pos[2].pos, 33);
    EXPECT_EQ(s->obj[0].anim.pos[2].pos, 44);
    // new_interpol starts object 1's sequence again.
    VQ3D_SEQUENCES[0].start.store(100);
    parse("new_interpol");
    EXPECT_EQ(VQ3D_SEQUENCES[0].start.load(), -1);
}

// Command 13 takes every 32-bit picture of the registry, in order, at most 256.
TEST_F(Vq3dTest, ThePictureTableHoldsTheFirst256ColourPictures) {
    std::vector<Picture> pics(300);
    for (size_t i = 0; i < pics.size(); ++i) {
        pics[i] = Picture{uint8_t(i % 3 == 0 ? PIC_8 : PIC_32), 2, 2, nullptr, nullptr, nullptr, int32_t(i)};
        ASSERT_EQ(picreg_add(&pics[i], ("p" + std::to_string(i)).c_str(), i % 2 ? "a" : "b"), 1);
    }
    ASSERT_TRUE(open(""));
    ASSERT_EQ(VQ3D_PICTURE_COUNT, 200); // the 300 hold 200 colour pictures
    for (int32_t i = 0; i < VQ3D_PICTURE_COUNT; ++i) EXPECT_EQ(VQ3D_PICTURES[i]->extra, i + i / 2 + 1) << i;
    std::vector<Picture> more(150, Picture{PIC_32, 2, 2, nullptr, nullptr, nullptr, -1});
    for (size_t i = 0; i < more.size(); ++i) picreg_add(&more[i], ("q" + std::to_string(i)).c_str(), "c");
    ModuleCall call{};
    harness_send(&h, 0, MODCMD_COLLECT_PICTURES, &call);
    EXPECT_EQ(VQ3D_PICTURE_COUNT, 256);
    EXPECT_EQ(VQ3D_PICTURES[255], &more[55]);
}

} // namespace
} // namespace tv::test
