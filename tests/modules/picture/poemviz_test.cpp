// poemviz: the word split, the still cloud seen straight ahead (a centred word), the depth range and
// the chain of lines, the random walk's bounds, the keys, an odd last byte, and two rows drawing the
// cloud at once on the render workers (run under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/random.h"
#include "gui/panel.h"
#include "gui/widgets.h"
#include "modules/picture/poemviz/poemviz.h"
#include "source_fixture.h"

namespace tv::test {
namespace {

constexpr int32_t W = 320, H = 240;

std::vector<uint16_t> chars(const std::string& text) {
    return std::vector<uint16_t>(text.begin(), text.end());
}

std::string utf16(const std::string& text, bool mark = true) {
    std::string out = mark ? std::string("\xFF\xFE", 2) : std::string();
    for (char c : text) out += std::string{c, '\0'};
    return out;
}

TEST(PoemSplit, WordsEndAtBlanksCommasFullStopsAndCode19) {
    const struct {
        std::string text;
        std::vector<std::string> words;
    } cases[] = {
        {"light falls.", {"light", "falls"}},
        {"light falls", {"light"}}, // no separator after the last word
        {"a, b.  c..d\x13"
         "e ",
         {"a", "b", "c", "d", "e"}},
        {",.. \x13", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const std::vector<uint16_t> text = chars(c.text);
        std::vector<std::string> got;
        for (const std::vector<uint16_t>& w : poemviz_split(text.data(), int32_t(text.size())))
            got.emplace_back(w.begin(), w.end());
        EXPECT_EQ(got, c.words) << c.text;
    }
    const std::vector<uint16_t> long_word = chars(std::string(1500, 'x') + " ");
    const auto words = poemviz_split(long_word.data(), int32_t(long_word.size()));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].size(), size_t(POEM_WORD_CHARS));
}

class Poemviz : public SourceTest {
  protected:
    void SetUp() override {
        text_init();
        write_file("dat/fonts/sans.ttf", read_file(DEJAVU_SANS));
        write_file("dat/poemviz/three.txt", utf16("near far behind."));
        write_file("dat/poemviz/odd.txt", utf16("one two.") + "x"); // an odd last byte
        write_file("dat/poemviz/list.txt", "n three.txt name=three font=sans.ttf size=16 unicode\n"
                                           "o odd.txt name=odd font=sans.ttf size=16 unicode\n");
        ASSERT_TRUE(open("poemviz", W, H));
        harness_attach(&h, 0);
    }
    PoemvizState* state(int32_t row = 0) { return st<PoemvizState>(row); }
    PoemWord* words(int32_t poem = 0) { return POEMS[poem].words; }
    int32_t word_count(int32_t poem = 0) { return POEMS[poem].word_count; }
    void show(int32_t row = 0) {
        parse(row, "banner,three");
        parse(row, "show");
    }
};

// A poem whose font does not open, from the list or from a "load" line, has its words placed as with a
// font that opens (the same draws), without pictures; the font is logged once per poem, not once per
// word, and the "load" line is answered.
TEST_F(Poemviz, AFontThatDoesNotOpenIsLoggedOncePerPoem) {
    const auto count_of = [](const std::string& text, const std::string& part) {
        int32_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    const std::string missing = "!! freetype: can't load fonts\\nosuch.ttf font !!\n";
    LineFault fault{};
    rand_seed(7);
    EXPECT_EQ(answer_logged(&h, 0, "load,p three.txt name=fine font=sans.ttf unicode", &fault), "");
    EXPECT_EQ(fault.kind, LINE_FAULT_NONE);
    rand_seed(7);
    const std::string log =
        answer_logged(&h, 0, "load,q three.txt name=lost font=nosuch.ttf unicode", &fault);
    EXPECT_EQ(log, missing);
    EXPECT_EQ(fault.kind, LINE_FAULT_NAME);
    ASSERT_EQ(POEM_COUNT, 4);
    ASSERT_EQ(word_count(3), 3);
    ASSERT_EQ(word_count(2), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(words(3)[i].picture.pixels, nullptr) << i;
        EXPECT_NE(words(2)[i].picture.pixels, nullptr) << i;
        EXPECT_EQ(words(3)[i].x, words(2)[i].x) << i;
        EXPECT_EQ(words(3)[i].y, words(2)[i].y) << i;
        EXPECT_EQ(words(3)[i].z, words(2)[i].z) << i;
    }
    // From the list: one line per poem, each of two poems of many words.
    write_file("dat/poemviz/many.txt", utf16("one two three four five six seven eight nine ten."));
    write_file("dat/poemviz/list.txt",
               "r many.txt font=nosuch.ttf unicode\ns three.txt font=nosuch.ttf unicode\n");
    harness_close(&h);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open("poemviz", W, H));
    const std::string opened = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(opened, missing), 2) << opened;
    EXPECT_EQ(word_count(0), 10);
    EXPECT_EQ(word_count(1), 3);
}

// A "load" line is answered when its poem does not load, not when it does.
TEST_F(Poemviz, ALoadLineWithoutItsPoemIsAnswered) {
    expect_answer(&h, 0, "load,m missing.txt name=lost unicode", LINE_FAULT_NAME);
    expect_answer(&h, 0, "load,p three.txt name=again font=sans.ttf size=16 unicode", LINE_FAULT_NONE);
    EXPECT_EQ(POEM_COUNT, 4); // a poem that does not load still takes its entry
    EXPECT_TRUE(POEMS[3].text.ready);
}

TEST_F(Poemviz, TheStillCloudSeenStraightAheadPutsAWordAtTheOriginOfTheFrame) {
    ASSERT_EQ(POEM_COUNT, 2);
    ASSERT_EQ(word_count(), 3);
    EXPECT_EQ(word_count(1), 2); // "one", "two": the odd byte is left out
    poemviz_motion(state(), 12345);
    EXPECT_FLOAT_EQ(state()->angle1, 0);
    EXPECT_FLOAT_EQ(state()->cam_z, 0);
    EXPECT_FLOAT_EQ(state()->zoom, 512);
    const PoemPlace p = poemviz_place(state(), 0, 0, 300);
    EXPECT_EQ(p.sx, W / 2);
    EXPECT_EQ(p.sy, H / 2);
    EXPECT_FLOAT_EQ(p.tz, 300);
    const PoemPlace q = poemviz_place(state(), 30, -30, 300); // 2 x 30 x 512 / 300 = 102.4
    EXPECT_EQ(q.sx, W / 2 + 102);
    EXPECT_EQ(q.sy, H / 2 + 102);
    // Only the first word, centred: its picture's corner at the middle of the frame.
    words()[0].x = words()[0].y = 0;
    words()[0].z = 300;
    words()[1].z = words()[2].z = -50;
    show();
    harness_render(&h, 0);
    int32_t left = W, top = H;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            if (pixel(0, x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    EXPECT_GE(left, W / 2);
    EXPECT_GE(top, H / 2);
    EXPECT_LT(left, W / 2 + 10);
    EXPECT_GT(lit(0), 0);
}

// Words outside the depth range are skipped and break the chain: no line joins the words around
// them; words at or behind the eye never draw, also with a near depth below 0.
TEST_F(Poemviz, TheDepthRangeSkipsWordsAndBreaksTheChain) {
    show();
    const auto place = [&](float z1) {
        words()[0].x = -40;
        words()[0].y = 0;
        words()[0].z = 400;
        words()[1].x = 0;
        words()[1].y = 0;
        words()[1].z = z1;
        words()[2].x = 40;
        words()[2].y = 0;
        words()[2].z = 400;
    };
    // Without the middle word the outer two stand alone, with no line between them.
    place(-50);
    harness_render(&h, 0);
    const int64_t without = lit(0);
    EXPECT_GT(without, 0);
    place(600); // beyond far: skipped as well
    harness_render(&h, 0);
    EXPECT_EQ(lit(0), without);
    state()->near_depth = -1000;
    place(0);
    harness_render(&h, 0);
    EXPECT_EQ(lit(0), without);
    place(-0.001f);
    harness_render(&h, 0);
    EXPECT_EQ(lit(0), without);
    state()->near_depth = 0;
    place(450); // drawn: lines join all three
    harness_render(&h, 0);
    EXPECT_GT(lit(0), without);
    state()->level = 0; // no words, the lines stay
    harness_render(&h, 0);
    EXPECT_GT(lit(0), 0);
}

TEST_F(Poemviz, KeysChooseShowAndScatterTheWordsWithinTheCloud) {
    press(0, 'O');
    EXPECT_EQ(state()->entry, 1);
    EXPECT_EQ(state()->time_show, 100000);
    EXPECT_EQ(state()->shown, 0);
    press(0, 'N', true); // not with Ctrl
    EXPECT_EQ(state()->entry, 1);
    harness_set_time(444);
    press(0, 'S', true);
    EXPECT_EQ(state()->shown, 1);
    EXPECT_EQ(state()->start_time, 444);
    EXPECT_EQ(harness_save(&h, 0), (std::vector<std::string>{"banner,odd", "time_show,100000"}));
    press(0, 'N');
    for (uint8_t key : {'1', '2', '1', '2', '1'}) {
        const PoemWord* w = words();
        const float before = w[0].x + w[1].y + w[2].z;
        press(0, key);
        for (int32_t i = 0; i < word_count(); ++i) {
            const PoemWord& word = w[i];
            for (float v : {word.x, word.y, word.z}) {
                EXPECT_GE(v, -512) << key;
                EXPECT_LE(v, 512) << key;
            }
        }
        EXPECT_NE(before, w[0].x + w[1].y + w[2].z) << key;
    }
    // A random walk moves each word at most 64 from the one before it.
    press(0, '1');
    for (int32_t i = 1; i < word_count(); ++i) EXPECT_LE(std::abs(words()[i].x - words()[i - 1].x), 64);
}

// Two rows draw the cloud at once: each frame is what the row draws alone.
TEST_F(Poemviz, TwoRowsDrawTheCloudAtOnceOnTheWorkers) {
    for (int32_t i = 0; i < 3; ++i) {
        words()[i].x = float(i * 40 - 40);
        words()[i].y = float(i * 10);
        words()[i].z = float(200 + i * 100);
    }
    show(0);
    harness_render(&h, 0);
    const std::vector<uint32_t> alone = frame_copy(0);
    EXPECT_GT(lit(0), 0);
    harness_attach(&h, 1);
    show(1);
    for (int32_t n = 0; n < 4; ++n) {
        harness_render_rows(&h, 3u, 3);
        EXPECT_EQ(frame_copy(0), alone) << n;
        EXPECT_EQ(frame_copy(1), alone) << n;
    }
}

// The panel's two buttons act on the state it edits: the first brings the motion back to its reset
// values and forgets the position, keeping the spins; the second stops the spins alone.
TEST_F(Poemviz, ThePanelButtonsResetTheMotionAndStopTheSpins) {
    ModuleCall call{};
    harness_send(&h, 0, MODCMD_BUILD_PANEL, &call);
    ASSERT_NE(call.panel, nullptr);
    auto* edited = static_cast<PoemvizState*>(call.state);
    std::vector<ButtonWidget*> buttons;
    for (const WidgetNode* n = call.panel->first; n; n = n->next)
        if (n->kind == WK_BUTTON) buttons.push_back(static_cast<ButtonWidget*>(n->record));
    ASSERT_EQ(buttons.size(), 2u);
    edited->zoom_base = 900;
    edited->zoom_amp = 77;
    edited->x_period = 5000;
    edited->a2_const = 300;
    edited->a3_amp = 12;
    edited->a1_spin = 4000;
    edited->a3_spin = 9000;
    edited->pos_x = edited->pos_y = 20;
    edited->level = 100; // not a motion field
    buttons[0]->on_click();
    EXPECT_EQ(edited->zoom_base, 512);
    EXPECT_EQ(edited->zoom_amp, 0);
    EXPECT_EQ(edited->x_period, 1);
    EXPECT_EQ(edited->a2_const, 0);
    EXPECT_EQ(edited->a3_amp, 0);
    EXPECT_EQ(edited->pos_x, -1);
    EXPECT_EQ(edited->pos_y, -1);
    EXPECT_EQ(edited->a1_spin, 4000);
    EXPECT_EQ(edited->a3_spin, 9000);
    EXPECT_EQ(edited->level, 100);
    buttons[1]->on_click();
    EXPECT_EQ(edited->a1_spin, 0);
    EXPECT_EQ(edited->a3_spin, 0);
    panel_release(call.panel);
}

} // namespace
} // namespace tv::test
