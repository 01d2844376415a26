// The world map: the view window of the tick, the coastline and keyframe readers, the city labels,
// the saved lines, and the map without its files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "gui/panel.h"
#include "gui/widgets.h"
#include "modules/generative/colors/colors.h"
#include "modules/generative/vecwrl/vecwrl.h"
#include "modules/harness_fixture.h"

namespace tv::test {
namespace {

// Tests the world map from its text files to its pixels. A tick turns either the keyframe path or
// the row's own values into a window of longitudes x0 to x1 and latitudes y0 to y1; vecwrl_project
// maps that window onto the frame, and rendering draws through it. Window holds what one tick
// should leave in the row's state. The other tests call the readers directly, send parameter lines
// through the harness and back out again, or click the panel's buttons. Files are written before
// the module is made, and path_on starts at 1, so tests that need a fixed view clear it.
struct Window {
    float x0, x1, y0, y1, z;
    int32_t v3, tilt_y, tilt_x, zed;
};

TEST(Vecwrl, TickFollowsTheKeyframesOrTheRowsValues) {
    TempFolder folder;
    // The first keyframe lasts 0 ms and is passed over.
    write_file("dat/vectorworld/int.txt",
               "0,220,214,91,0,0,320\n1000,100,100,100,0,0,0\n2000,200,200,300,64,-64,100\n");
    struct Case {
        const char* name;
        std::vector<std::string> lines; // parameter lines after the reset
        uint8_t path_on;
        int32_t now;
        Window want;
    };
    // With b, d and c the first three values of a view, x1 = b - 360, x0 = x1 - c / 2, y1 = d -
    // 180 and y0 = y1 + c / 4. At 500 ms the path is half way between the second and third
    // keyframes: b 150, d 150, c 200, so x runs from -310 to -210 and y from 20 to -30. The path
    // lasts 3000 ms, so 5000 ms is 2000 ms into it, half way from the third keyframe back to the
    // first: c = (300 + 91) / 2 = 195.5, and v3 keeps 195.
    const Case cases[] = {
        {"path, second keyframe half way", {}, 1, 500, {-310, -210, 20, -30, 200, 200, 32, -32, 50}},
        {"path, third keyframe towards the first",
         {},
         1,
         5000,
         {-247.75f, -150, 75.875f, 27, 195.5f, 195, 32, -32, 210}},
        {"row values", {}, 0, 500, {-185.5f, -140, 56.75f, 34, 91, 91, 0, 0, 320}},
        {"sway a quarter turn",
         {"v4,1000", "v5,10", "v6,2000", "v7,4", "v8,4000", "v9,8"},
         0,
         250,
         // c = 91 + 8 sin(pi / 8); x0 = -140 + 10 - c / 2; y0 = 34 + 4 sin(pi / 4) + c / 4
         {-177.03073f, -130, 60.34379f, 36.82843f, 94.06147f, 91, 0, 0, 320}},
        {"sway periods of 0",
         {"v4,0", "v5,10", "v6,0", "v7,4", "v8,0", "v9,8"},
         0,
         250,
         {-185.5f, -140, 56.75f, 34, 91, 91, 0, 0, 320}},
    };
    HarnessModule m("vecwrl", 1280, 720);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness_set_time(0);
        // Attaching resets the row, so the parameter lines and path_on have to follow it; the
        // defaults are 220, 214 and 91.
        harness_attach(&m.h, 0);
        for (const std::string& l : c.lines) harness_parse(&m.h, 0, l.c_str());
        auto* st = m.state<VecWorldState>(0);
        st->path_on = c.path_on;
        harness_set_time(c.now);
        harness_tick(&m.h, 0, 20);
        EXPECT_NEAR(st->x0, c.want.x0, 1e-3);
        EXPECT_NEAR(st->x1, c.want.x1, 1e-3);
        EXPECT_NEAR(st->y0, c.want.y0, 1e-3);
        EXPECT_NEAR(st->y1, c.want.y1, 1e-3);
        EXPECT_NEAR(st->z, c.want.z, 1e-3);
        EXPECT_EQ(st->v3, c.want.v3);
        EXPECT_EQ(st->tilt_y, c.want.tilt_y);
        EXPECT_EQ(st->tilt_x, c.want.tilt_x);
        EXPECT_EQ(st->zed, c.want.zed);
        // One tick after a reset moves the event index on by exactly one.
        EXPECT_EQ(st->event_index, 1);
        // Without tilt the window's corners must land on the frame's corners. The larger latitude
        // y0 is at the top, since screen y grows downwards.
        if (st->tilt_y == 0 && st->tilt_x == 0) {
            double x, y;
            vecwrl_project(st, st->x0, st->y0, &x, &y);
            EXPECT_NEAR(x, 0, 1e-3);
            EXPECT_NEAR(y, 0, 1e-3);
            vecwrl_project(st, st->x1, st->y1, &x, &y);
            EXPECT_NEAR(x, 1280, 1e-3);
            EXPECT_NEAR(y, 720, 1e-3);
        }
        harness_detach(&m.h, 0);
    }
    harness_set_time(0);
}

TEST(Vecwrl, PathWithoutKeyframesFollowsTheRowsValuesAndTheEventIndexWraps) {
    TempFolder folder;
    HarnessModule m("vecwrl", 256, 256);
    harness_attach(&m.h, 0);
    auto* st = m.state<VecWorldState>(0);
    // The path is on by default, but with no keyframe file the tick must fall back to the row's
    // values.
    ASSERT_EQ(st->path_on, 1);
    // 4095 is the last index before the wrap.
    st->event_index = 4095;
    harness_tick(&m.h, 0, 20);
    EXPECT_FLOAT_EQ(st->x0, -185.5f);
    EXPECT_EQ(st->event_index, 0);
}

TEST(Vecwrl, CoastlineReaderMarksPolylinesAndSkips) {
    // A dashed line makes the next point start a polyline, and two in a row count as one. Blank
    // lines do not break a polyline. A third field starting with "!" sets skip; "x" does not.
    const std::string text = "----\n10,20\n\n 11.5 , 21\n----\n----\n12,22,!gap\n13,-23,x\n\n----\n14,24,!\n";
    std::vector<VecPoint> p;
    vecwrl_read_points(text.data(), int32_t(text.size()), &p);
    const VecPoint want[] = {
        {1, 0, 10, 20}, {0, 0, 11.5f, 21}, {1, 1, 12, 22}, {0, 0, 13, -23}, {1, 1, 14, 24}};
    ASSERT_EQ(p.size(), std::size(want));
    for (size_t i = 0; i < p.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].new_line, want[i].new_line);
        EXPECT_EQ(p[i].skip, want[i].skip);
        EXPECT_FLOAT_EQ(p[i].lon, want[i].lon);
        EXPECT_FLOAT_EQ(p[i].lat, want[i].lat);
    }
}

TEST(Vecwrl, ReadersKeepTheirLimitsAndCutLongNames) {
    VecWorldData d{};
    // The blank line takes no slot, and the fourth keyframe is dropped together with its duration:
    // 100 + 200 + 300 = 600.
    const std::string keys = "100,1,2,3,4,5,6\n\n200,1,2,3,4,5,6\n300,1,2,3,4,5,6\n400,1,2,3,4,5,6\n";
    vecwrl_read_keys(keys.data(), int32_t(keys.size()), &d);
    EXPECT_EQ(d.key_count, 3);
    EXPECT_EQ(d.key_total, 600);
    const std::string name(100, 'n');
    // City lines give latitude before longitude, the reverse of the coastline lines.
    const std::string cities = "a,b," + name + ",x,1200000,10.5,-20.25\n";
    std::vector<VecCity> c;
    vecwrl_read_cities(cities.data(), int32_t(cities.size()), &c);
    ASSERT_EQ(c.size(), 1u);
    // The cut name has VECWRL_TEXT characters before its terminator, so its array needs one more
    // than that.
    EXPECT_EQ(std::strlen(c[0].name), size_t(VECWRL_TEXT));
    EXPECT_EQ(c[0].population, 1200000);
    EXPECT_FLOAT_EQ(c[0].lat, 10.5f);
    EXPECT_FLOAT_EQ(c[0].lon, -20.25f);
    std::string seismic = "header\n";
    // Event lines are split at tabs, not commas, and their first line is a header. The filled
    // columns are the ones the reader picks out; the rest hold "0".
    std::vector<std::string> f(21, "0");
    f[2] = "2020", f[10] = "2.5", f[16] = "deep", f[18] = name, f[19] = "-5", f[20] = "33";
    for (size_t i = 0; i < f.size(); ++i) seismic += f[i] + (i + 1 < f.size() ? "\t" : "\n");
    std::vector<VecEvent> e;
    vecwrl_read_events(seismic.data(), int32_t(seismic.size()), &e);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].when[0], 2020);
    EXPECT_FLOAT_EQ(e[0].size, 2.5f);
    EXPECT_STREQ(e[0].text, "deep");
    EXPECT_EQ(std::strlen(e[0].label), size_t(VECWRL_TEXT));
    EXPECT_FLOAT_EQ(e[0].lat, -5);
    EXPECT_FLOAT_EQ(e[0].lon, 33);
}

// White label pixels in the box below the city's point.
int32_t label_pixels(HarnessModule& m) {
    int32_t n = 0;
    // The box starts 8 rows below the point, and only pure white counts, so the yellow ring is not
    // taken for a label.
    for (int32_t y = 360 + 8; y < 360 + 20; ++y)
        for (int32_t x = 640; x < 700; ++x) n += (m.pixel(0, x, y) & 0xFFFFFF) == 0xFFFFFF;
    return n;
}

TEST(Vecwrl, CityIsLabelledOnlyAboveFourThousandTimesTheZoom) {
    TempFolder folder;
    // The window's middle is at (b - 360 - 0.25 c, d - 180 + 0.125 c): with v1 = 400, v2 = 190 and
    // zoom 80, longitude 20 and latitude 20.
    struct Case {
        int32_t population;
        bool labelled;
    };
    // At zoom 80 the limit is 4000 x 80 = 320000, and the population must exceed it: one more
    // person brings the label.
    for (const Case c : {Case{320000, false}, Case{320001, true}}) {
        SCOPED_TRACE(c.population);
        write_file("dat/vectorworld/cities.txt", "0,0,HAVEN,0," + std::to_string(c.population) + ",20,20\n");
        HarnessModule m("vecwrl", 1280, 720);
        harness_attach(&m.h, 0);
        for (const char* l : {"v1,400", "v2,190", "v3,80"}) harness_parse(&m.h, 0, l);
        m.state<VecWorldState>(0)->path_on = 0;
        harness_tick(&m.h, 0, 20);
        double x, y;
        vecwrl_project(m.state<VecWorldState>(0), 20, 20, &x, &y);
        ASSERT_NEAR(x, 640, 1e-3);
        ASSERT_NEAR(y, 360, 1e-3);
        harness_render(&m.h, 0);
        // The ring is expected in both cases; only the label depends on the population.
        EXPECT_EQ(m.pixel(0, 640 + 2, 360) & 0xFFFFFF, 0xFFFF00u) << "the ring in colour 2";
        EXPECT_EQ(label_pixels(m) > 0, c.labelled);
    }
}

TEST(Vecwrl, SavedLinesParseBackAndValuesAreClamped) {
    TempFolder folder;
    HarnessModule m("vecwrl", 256, 256);
    harness_attach(&m.h, 0);
    // Out-of-range values go to the nearest limit: 200000 to 100000, -5 to 0, 7 to 1, 300 to 255.
    // Lines not sent here are saved with their defaults.
    for (const char* l : {"v1,300", "v4,200000", "v9,-5", "alfa,128", "keep_bg,7", "col_g,300", "col_b,12"})
        harness_parse(&m.h, 0, l);
    const std::vector<std::string> want = {"v1,300",     "v2,214",    "v3,91",     "v4,100000", "v5,0",
                                           "v6,20000",   "v7,0",      "v8,20000",  "v9,0",      "alfa,128",
                                           "levels,255", "keep_bg,1", "col_r,255", "col_g,255", "col_b,12"};
    const std::vector<std::string> saved = harness_save(&m.h, 0);
    EXPECT_EQ(saved, want);
    // A second row fed the saved lines must save the same text, so saving and parsing have to
    // agree on every name and range.
    harness_attach(&m.h, 1);
    for (const std::string& l : saved) harness_parse(&m.h, 1, l.c_str());
    EXPECT_EQ(harness_save(&m.h, 1), want);
}

// The parser lets alfa run to 100000; above 255 the coastlines are drawn as at 255, not wrapped.
TEST(Vecwrl, CoastlineAlphaAboveTheByteIsOpaque) {
    TempFolder folder;
    write_file("dat/vectorworld/vvv2.txt", "-10,0\n10,5\n20,-5\n");
    std::vector<uint32_t> frames[2];
    int32_t k = 0;
    for (const char* alfa : {"alfa,255", "alfa,256"}) {
        HarnessModule m("vecwrl", 320, 240);
        harness_attach(&m.h, 0);
        m.state<VecWorldState>(0)->path_on = 0;
        // These values show the whole world: x1 = 540 - 360 = 180, x0 = 180 - 360 = -180, y1 = -90
        // and y0 = 90.
        for (const char* l : {"v1,540", "v2,90", "v3,720", alfa}) harness_parse(&m.h, 0, l);
        harness_tick(&m.h, 0, 20);
        harness_render(&m.h, 0);
        // The pixels are copied because the module, and its frame with it, ends with each pass.
        frames[k++].assign(m.frame(0), m.frame(0) + 320 * 240);
    }
    EXPECT_EQ(frames[0], frames[1]);
}

TEST(Vecwrl, WithoutFilesOrWindowItDrawsOnlyTheGraticuleOrNothing) {
    TempFolder folder;
    HarnessModule m("vecwrl", 256, 256);
    harness_attach(&m.h, 0);
    auto* st = m.state<VecWorldState>(0);
    st->path_on = 0;
    harness_parse(&m.h, 0, "v1,360");
    harness_parse(&m.h, 0, "v2,180");
    harness_parse(&m.h, 0, "v3,200");
    for (int32_t i = 0; i < 3; ++i) {
        harness_tick(&m.h, 0, 20);
        harness_render(&m.h, 0);
    }
    EXPECT_GT(m.count_lit(0), 0) << "the graticule and the empty event's ring";
    // With c at 0, x0 equals x1 and y0 equals y1, so there is no scale to project with; the frame
    // must come out black, without the earlier drawing.
    harness_parse(&m.h, 0, "v3,0"); // a window of no width
    harness_tick(&m.h, 0, 20);
    harness_render(&m.h, 0);
    EXPECT_EQ(m.count_lit(0), 0);
}

// The panel's two buttons: "save pos" logs the view as the fields of a keyframe line, "col" takes
// the palette's first colour, stored blue first, as colour 1, stored red first.
TEST(Vecwrl, PanelButtonsLogTheViewAndTakeThePalettesFirstColour) {
    ModuleCall call{};
    vecwrl_dispatch(MODCMD_BUILD_PANEL, &call);
    ASSERT_NE(call.panel, nullptr);
    auto* t = static_cast<VecWorldState*>(call.state);
    // Buttons are found by kind and place in the panel's linked list, so moving one in the layout
    // means changing the coordinates below.
    auto button = [&](int32_t x, int32_t y) -> ButtonWidget* {
        for (WidgetNode* n = call.panel->first; n; n = n->next)
            if (n->kind == WK_BUTTON && n->x == x && n->y == y) return static_cast<ButtonWidget*>(n->record);
        return nullptr;
    };
    ButtonWidget* save_pos = button(1, 20);
    ButtonWidget* col = button(43, 21);
    ASSERT_TRUE(save_pos && save_pos->on_click && col && col->on_click);
    // The clicks work on the state the dispatcher hands out, so it is copied here and put back at
    // the end.
    const VecWorldState before = *t;
    // Six different values make a swapped pair of fields show up in the logged text.
    t->v1 = 300;
    t->v2 = 150;
    t->v3 = 64;
    t->tilt_y = -12;
    t->tilt_x = 7;
    t->zed = 99;
    testing::internal::CaptureStderr();
    save_pos->on_click();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("300,150,64,-12,7,99"), std::string::npos);
    // The palette is shared, so its first entry is put back right after the click. The three
    // components differ so that the reversal shows: 30, 20, 10 becomes 10, 20, 30.
    const PaletteEntry white = TOOL_PALETTE[0];
    TOOL_PALETTE[0] = PaletteEntry{30, 20, 10, 0};
    col->on_click();
    TOOL_PALETTE[0] = white;
    EXPECT_EQ(t->colour1[0], 10);
    EXPECT_EQ(t->colour1[1], 20);
    EXPECT_EQ(t->colour1[2], 30);
    EXPECT_EQ(t->colour2[2], before.colour2[2]);
    *t = before;
    panel_release(call.panel);
}

} // namespace
} // namespace tv::test
