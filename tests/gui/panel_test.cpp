#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/module_fakes.h"
#include "gui/widgets.h"
#include "gui_fixture.h"

namespace tv {
namespace {

using test::gui_pointer_at;

// A widget that notes every input it gets: its name, the origin and the pointer relative to it;
// it takes the pointer on a press when it is told to, and lets it go when the button is up.
struct Recorder {
    CustomWidget custom;
    const char* name;
    bool captures;
};
std::vector<std::string> SEEN;

void record_input(int32_t px, int32_t py, CustomWidget* c) {
    auto* r = reinterpret_cast<Recorder*>(c);
    SEEN.push_back(std::string(r->name) + "@" + std::to_string(px) + "," + std::to_string(py) + ":" +
                   std::to_string(GUI_MOUSE.x) + "," + std::to_string(GUI_MOUSE.y));
    if (r->captures && GUI_MOUSE.left) GUI_CAPTURE.held = 1;
    if (!GUI_MOUSE.left) GUI_CAPTURE.held = 0;
}

Recorder recorder(const char* name, bool captures = false) {
    return Recorder{CustomWidget{0, nullptr, nullptr, record_input, 0}, name, captures};
}

class PanelRouting : public test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        SEEN.clear();
    }
};

TEST_F(PanelRouting, HitTestingCaptureAndKeyHooks) {
    Panel a{}, b{}, keys_only{};
    Recorder a1 = recorder("a1", true), a2 = recorder("a2"), b1 = recorder("b1");
    static std::vector<std::string> KEYS;
    KEYS.clear();
    // Key hooks hear the pointer too; they note only keys.
    KeyHookWidget hook{[](uint8_t, KeyHookWidget*) {
                           if (GUI_MOUSE.mode == GUI_IN_KEY)
                               KEYS.push_back("hook" + std::to_string(GUI_MOUSE.key));
                       },
                       0};
    KeyHookWidget hook2{[](uint8_t, KeyHookWidget*) {
                            if (GUI_MOUSE.mode == GUI_IN_KEY)
                                KEYS.push_back("zero" + std::to_string(GUI_MOUSE.key));
                        },
                        0};
    panel_init(&a, "A", 2, 2, 10, 4);  // pixels 16..95 x 16..47
    panel_init(&b, "B", 0, 0, 20, 10); // overlaps A, registered after it
    panel_init(&keys_only, "K", 0, 0, 0, 0);
    panel_add_widget(&a, 1, 1, &a1, WK_CUSTOM);
    panel_add_widget(&a, 1, 1, &a2, WK_CUSTOM); // at the same place
    panel_add_widget(&a, 0, 0, &hook, WK_KEY_HOOK);
    panel_add_widget(&b, 3, 0, &b1, WK_CUSTOM);
    panel_add_widget(&keys_only, 0, 0, &hook2, WK_KEY_HOOK);
    for (Panel* p : {&a, &b, &keys_only}) {
        panel_register(p);
        panel_open(p);
    }
    struct Step {
        int32_t x, y;
        bool left;
        std::vector<std::string> seen;
    } steps[] = {
        // Both panels are hit; without a capture every widget of both hears the pointer.
        {30, 30, false, {"a1@24,24:6,6", "a2@24,24:6,6", "b1@24,0:6,30"}},
        // A press: a1 captures, so a2 and panel B hear nothing.
        {30, 30, true, {"a1@24,24:6,6"}},
        // Captured: only a1, far outside its panel, with negative and large relative positions.
        {3, 1, true, {"a1@24,24:-21,-23"}},
        {1000, 700, true, {"a1@24,24:976,676"}},
        // Released (a1 lets go): the hit test again; outside both panels nothing hears it.
        {1000, 700, false, {"a1@24,24:976,676"}},
        {1000, 700, false, {}},
        // Inside B only.
        {100, 60, false, {"b1@24,0:76,60"}},
    };
    for (const Step& s : steps) {
        SEEN.clear();
        gui_pointer_at(s.x, s.y, s.left, s.left);
        EXPECT_EQ(SEEN, s.seen) << "pointer " << s.x << "," << s.y << (s.left ? " held" : "");
        EXPECT_EQ(GUI_ORIGIN.x, 0);
        EXPECT_EQ(GUI_ORIGIN.w, 128);
    }
    // Keys go only to the key hooks of the visible panels, also of the one that is never hit.
    SEEN.clear();
    gui_key(1, 'x', 45, 0, 0, 0);
    EXPECT_EQ(KEYS, (std::vector<std::string>{"hook120", "zero120"}));
    EXPECT_TRUE(SEEN.empty());
    gui_key(0, 'y', 21, 0, 0, 0); // a release only updates the modifiers
    EXPECT_EQ(KEYS.size(), 2u);
    // A closed panel is neither hit nor given keys; a hidden widget gets nothing.
    panel_close(&keys_only);
    widget_hide(&a, &a1);
    gui_key(1, 'z', 44, 0, 0, 0);
    EXPECT_EQ(KEYS.size(), 3u);
    gui_pointer_at(30, 30, false, false);
    EXPECT_EQ(SEEN, (std::vector<std::string>{"a2@24,24:6,6", "b1@24,0:6,30"}));
    widget_show(&a, &a1);
    EXPECT_EQ(a.first->visible, 1);
    panel_release_all();
}

TEST_F(PanelRouting, SubPanelsDispatchRelativeAndRestoreTheOrigin) {
    Panel top{}, mid{}, inner{};
    Recorder deep = recorder("deep", true), after = recorder("after");
    SubpanelWidget to_mid{&mid}, to_inner{&inner};
    panel_init(&top, "TOP", 4, 4, 40, 20);
    panel_init(&mid, "MID", 0, 0, 0, 0);
    panel_init(&inner, "INNER", 0, 0, 0, 0);
    panel_add_widget(&top, 2, 3, &to_mid, WK_SUBPANEL); // mid at cell 6, 7
    panel_add_widget(&top, 1, 1, &after, WK_CUSTOM);
    panel_add_widget(&mid, 5, 1, &to_inner, WK_SUBPANEL); // inner at cell 11, 8
    panel_add_widget(&inner, 1, 2, &deep, WK_CUSTOM);     // deep at cell 12, 10 = pixels 96, 80
    panel_register(&top);
    panel_open(&top);
    EXPECT_EQ(mid.visible, 1);
    EXPECT_EQ(inner.visible, 1);
    EXPECT_EQ(inner.x, 11);
    EXPECT_EQ(inner.y, 8);
    gui_pointer_at(100, 83, false, false);
    EXPECT_EQ(SEEN, (std::vector<std::string>{"deep@96,80:4,3", "after@40,40:60,43"}));
    // A press: the widget two panels down takes the pointer and is recorded at its own place.
    SEEN.clear();
    gui_pointer_at(100, 83, true, true);
    EXPECT_EQ(SEEN, (std::vector<std::string>{"deep@96,80:4,3"}));
    EXPECT_EQ(GUI_CAPTURE.node.x, 96);
    EXPECT_EQ(GUI_CAPTURE.node.y, 80);
    EXPECT_EQ(GUI_CAPTURE.node.record, &deep);
    SEEN.clear();
    gui_pointer_at(90, 70, true, false);
    EXPECT_EQ(SEEN, (std::vector<std::string>{"deep@96,80:-6,-10"}));
    EXPECT_EQ(GUI_ORIGIN.x, 0);
    EXPECT_EQ(GUI_MOUSE.x, 90);
    gui_pointer_at(90, 70, false, false);
    // Hiding the sub-panel's widget closes the sub-panel.
    widget_hide(&top, &to_mid);
    EXPECT_EQ(mid.visible, 0);
    panel_release_all();
    panel_release(&mid);
    panel_release(&inner);
}

// The GUI edits the edited row's copy of a module's state and the edited channel's posteffect
// settings, through the module host's own copies.
class PanelEditCopies : public test::ModuleHostTest {
  protected:
    void SetUp() override {
        ModuleHostTest::SetUp();
        test::write_file("dat/tarvelin/gui/guidev4.fnt", test::gui_test_font());
        gui_init(0);
        panel_release_all();
    }
    void TearDown() override {
        gui_shutdown();
        GUI_EDIT_ROW = GUI_EDIT_CHANNEL = 0;
        ModuleHostTest::TearDown();
    }
    test::TempFolder folder;
};

TEST_F(PanelEditCopies, WidgetsEditTheSelectedRowAndChannelOnly) {
    configure({"source_grass"});
    const int grass = install(0, "grass");
    module_load_all();
    module_pfx_init();
    for (int row = 0; row < 3; ++row) {
        place(row, grass);
        reinterpret_cast<test::FakeState*>(LAYER_SLOTS[row].state_buf)->value = 10 + row;
    }
    test::FAKES[0].state.value = -1;
    // A slider on the module's template value and one on the posteffects' working copy.
    SliderWidget on_module{SLIDER_HORIZONTAL,           "", 8,  1, 0,       63,
                           &test::FAKES[0].state.value, -1, "", 0, nullptr, {}};
    SliderWidget on_pfx{SLIDER_HORIZONTAL, "", 8, 1, 0, 63, &test::PFX.edit[1], -1, "", 0, nullptr, {}};
    Panel p{};
    panel_init(&p, "EDIT", 0, 0, 20, 4);
    panel_add_widget(&p, 0, 0, &on_module, WK_SLIDER);
    panel_add_widget(&p, 0, 2, &on_pfx, WK_SLIDER);
    panel_register(&p);
    panel_open(&p);
    GUI_EDIT_ROW = 1;
    GUI_EDIT_CHANNEL = 2;
    auto pfx = [](int c) { return reinterpret_cast<int32_t*>(PFX_CHANNEL[c])[1]; };
    const int32_t before[4] = {pfx(0), pfx(1), pfx(2), pfx(3)};
    // A wheel notch over the module slider: the row's value, loaded into the template, plus one.
    INPUT_EVENT.lalt = 1;
    gui_pointer_at(8, 3, false, false, 1);
    EXPECT_EQ(reinterpret_cast<test::FakeState*>(LAYER_SLOTS[1].state_buf)->value, 12);
    EXPECT_EQ(reinterpret_cast<test::FakeState*>(LAYER_SLOTS[0].state_buf)->value, 10);
    EXPECT_EQ(reinterpret_cast<test::FakeState*>(LAYER_SLOTS[2].state_buf)->value, 12);
    gui_pointer_at(40, 19, true, true);
    EXPECT_EQ(pfx(2), 40);
    EXPECT_EQ(pfx(0), before[0]);
    EXPECT_EQ(pfx(1), before[1]);
    EXPECT_EQ(pfx(3), before[3]);
    gui_pointer_at(40, 19, false, false);
    // Another row: its own value.
    GUI_EDIT_ROW = 2;
    gui_pointer_at(8, 3, false, false, -2);
    EXPECT_EQ(reinterpret_cast<test::FakeState*>(LAYER_SLOTS[2].state_buf)->value, 10);
    EXPECT_EQ(reinterpret_cast<test::FakeState*>(LAYER_SLOTS[1].state_buf)->value, 12);
    INPUT_EVENT.lalt = 0;
    panel_release_all();
}

} // namespace
} // namespace tv
