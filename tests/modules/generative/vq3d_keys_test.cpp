// Keys routed to the row: model and texture steps, switches, and the deformer tables of Ctrl and
// Ctrl with left Alt.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/input_context.h"
#include "platform/input_devices.h"
#include "vq3d_fixture.h"

namespace tv::test {
namespace {

// A key event: 'c' left Ctrl, 'r' right Ctrl, 'a' left Alt, 'g' right Alt; 'u' makes it a key-up.
InputEvent key(uint8_t k, const std::string& mods = "") {
    // Zeroed first, so a field the helper does not set reaches the module as 0.
    InputEvent ev{};
    // The letters are searched for, so their order does not matter, and 'u' combines with
    // modifiers: "cu" is a key-up with left Ctrl held.
    ev.type = mods.find('u') != std::string::npos ? INPUT_KEY_UP : INPUT_KEY_DOWN;
    ev.key = k;
    ev.lctrl = mods.find('c') != std::string::npos;
    ev.rctrl = mods.find('r') != std::string::npos;
    ev.lalt = mods.find('a') != std::string::npos;
    ev.ralt = mods.find('g') != std::string::npos;
    // ctrl and alt are true for either side, so "rg" sets both while lalt stays false. The two
    // "rg" cases below depend on that: they expect deform[0] to change and deform[1] to stay as it
    // was.
    ev.ctrl = ev.lctrl || ev.rctrl;
    ev.alt = ev.lalt || ev.ralt;
    return ev;
}

// Three models and three pictures give each step key a first, a middle and a last entry, so that
// wrapping differs from a plain step.
class Vq3dKeys : public Vq3dTest {
  protected:
    // A member and not a local of SetUp, because the registry keeps pointers to the pictures.
    Picture pics[3] = {};
    void SetUp() override {
        // PIC_32 matters here: the module's picture table leaves 8-bit pictures out. The pointers
        // can be null as no test of this class renders.
        for (Picture& p : pics) p = Picture{PIC_32, 2, 2, nullptr, nullptr, nullptr, 0};
        // Registered before open, which is when the module fills its picture table; a picture
        // added later would not be counted.
        for (int i = 0; i < 3; ++i) picreg_add(&pics[i], ("p" + std::to_string(i)).c_str(), "test");
        write_model("a.3d", triangle_mesh());
        // One file in three slots is enough, since the step keys move the slot number. A failure
        // here keeps the test body from running.
        ASSERT_TRUE(open("a.3d\na.3d\na.3d\n"));
    }
};

// Texture steps treat channels and pictures differently: up from channel -2 gives -1, but up from
// the last picture, 2, wraps to 0 and not to a channel, and down from -2 goes to picture 2.
TEST_F(Vq3dKeys, EachTableChangesItsField) {
    using Check = std::function<int32_t(const Vq3dState&)>;
    const Check model = [](const Vq3dState& s) { return s.obj[0].model; };
    const Check model2 = [](const Vq3dState& s) { return s.obj[1].model; };
    const Check txt = [](const Vq3dState& s) { return s.obj[0].model_txt; };
    const Check txt2 = [](const Vq3dState& s) { return s.obj[1].model_txt; };
    const Check level = [](const Vq3dState& s) { return s.deform[0].distort_level; };
    const Check level2 = [](const Vq3dState& s) { return s.deform[1].distort_level; };
    const struct {
        uint8_t k;
        const char* mods;
        std::string before; // a parameter line that sets the start, or ""
        // A function and not a value, because the field has to be read after the key was sent.
        Check field;
        int32_t expected;
    } cases[] = {
        {'Q', "", "model,0", model, 2}, // down from the first wraps to the last
        {'W', "", "model,2", model, 0}, // up from the last wraps to the first
        {'W', "", "model,0", model, 1},
        {'A', "", "model2,0", model2, 2},
        {'S', "", "model2,1", model2, 2},
        {'E', "", "model_txt,-2", txt, 2}, // from a channel: the last picture
        {'R', "", "model_txt,-2", txt, -1},
        {'R', "", "model_txt,2", txt, 0},
        {'E', "", "model_txt,1", txt, 0},
        {'D', "", "model2_txt,0", txt2, 2},
        {'F', "", "model2_txt,2", txt2, 0},
        {'U', "", "", [](const Vq3dState& s) { return int32_t(s.obj[0].model_on); }, 0},
        {'Y', "", "", [](const Vq3dState& s) { return int32_t(s.obj[0].model_flat); }, 1},
        {'T', "", "", [](const Vq3dState& s) { return int32_t(s.obj[0].model_tmap); }, 1},
        {'J', "", "", [](const Vq3dState& s) { return int32_t(s.obj[1].model_on); }, 1},
        {'H', "", "", [](const Vq3dState& s) { return int32_t(s.obj[1].model_flat); }, 1},
        {'G', "", "", [](const Vq3dState& s) { return int32_t(s.obj[1].model_tmap); }, 1},
        {'M', "", "", [](const Vq3dState& s) { return int32_t(s.merge_on); }, 1},
        {'5', "c", "", level, 16},
        {'9', "c", "", level, 255},
        {'0', "ca", "", level2, 0},
        {'3', "rg", "", level, 4}, // Ctrl with right Alt is Ctrl alone
        {'3', "rg", "", level2, 128},
        {'W', "c", "", [](const Vq3dState& s) { return s.deform[0].distort_type; }, 1},
        {'R', "ca", "", [](const Vq3dState& s) { return s.deform[1].distort_type; }, 3},
        {'V', "c", "", [](const Vq3dState& s) { return s.deform[0].distort_style; }, 3},
        {'B', "c", "", [](const Vq3dState& s) { return int32_t(s.deform[0].distort_component); }, 3},
        {'M', "ca", "", [](const Vq3dState& s) { return int32_t(s.deform[1].distort_component); }, 6},
        {'K', "c", "", [](const Vq3dState& s) { return int32_t(s.deform[0].distort_dir); }, 2},
        {'L', "ca", "", [](const Vq3dState& s) { return int32_t(s.deform[1].distort_dir); }, 1},
        {'D', "ca", "", [](const Vq3dState& s) { return int32_t(s.deform[1].fft_distort); }, 1},
        {'Q', "u", "model,0", model, 0}, // a key going up does nothing
        {'Z', "", "model,1", model, 1},  // nor a key outside the table
    };
    for (const auto& c : cases) {
        // Attaching again puts the row back to its defaults, so no case sees the one before. The
        // '0' case sets the level of deform[1] to 0, yet the second '3' case expects 128 there.
        harness_attach(&h, 0);
        if (!c.before.empty()) parse(c.before);
        harness_input(&h, 0, key(c.k, c.mods));
        // k is a uint8_t, which streams as a character, so a failure names the key by its letter.
        EXPECT_EQ(c.field(*st()), c.expected) << c.k << " " << c.mods << " " << c.before;
    }
}

// The row is not attached again between these steps, so state builds up: the fft switch turned on
// by the first key is still on in the last check.
TEST_F(Vq3dKeys, CtrlTogglesAndTheDistortionReset) {
    harness_set_time(777);
    testing::internal::CaptureStderr();
    harness_input(&h, 0, key('D', "c"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("fft distort: 1"), std::string::npos);
    harness_input(&h, 0, key('T', "c"));
    EXPECT_EQ(st()->deform[0].obj_morph, 1);
    EXPECT_EQ(st()->deform[0].obj_morph_time, 777);
    // A clock other than 777 shows that switching off does not stamp the time again.
    harness_set_time(900);
    harness_input(&h, 0, key('T', "c")); // off: the time stays
    EXPECT_EQ(st()->deform[0].obj_morph, 0);
    EXPECT_EQ(st()->deform[0].obj_morph_time, 777);
    // Each value differs from what the reset leaves (7, 0, 0, 0), so a field the reset missed
    // would show.
    parse_all(
        {"distort_component,1", "distort_style,2", "distort_type,3", "distort_dir,5", "distort_level,9"});
    harness_input(&h, 0, key('I', "c"));
    const Vq3dDeform& d = st()->deform[0];
    EXPECT_EQ(d.distort_component, 7);
    EXPECT_EQ(d.distort_style, 0);
    EXPECT_EQ(d.distort_type, 0);
    EXPECT_EQ(d.distort_dir, 0);
    EXPECT_EQ(d.distort_level, 9); // the level and the switch stay
    EXPECT_EQ(d.fft_distort, 1);
}

// Built on the plain fixture, which registers no pictures.
TEST_F(Vq3dTest, StepKeysDoNothingWithoutModelsOrPictures) {
    // The list has no lines at all; a single empty line would already take a model slot.
    ASSERT_TRUE(open(""));
    // With a count of 0 there is nothing to wrap to. A plain step down from 0 would give -1, which
    // is no model, and for a texture would select a channel.
    for (uint8_t k : {'Q', 'W', 'A', 'S', 'E', 'R', 'D', 'F'}) harness_input(&h, 0, key(k));
    EXPECT_EQ(st()->obj[0].model, 0);
    EXPECT_EQ(st()->obj[1].model, 0);
    EXPECT_EQ(st()->obj[0].model_txt, 0);
    EXPECT_EQ(st()->obj[1].model_txt, 0);
}

} // namespace
} // namespace tv::test
