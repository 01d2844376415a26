/*
 * Loads a keyframed view path, polylines, cities, dated events and two pictures into one shared
 * table, and moves a row's view over time. Init reads the text files through one line walker, with
 * a small parser for each format that stops at its table's limit. Reset puts the starting values
 * into the template, while tick, parse and save work on the row's own state. The tick blends
 * between keyframes by the time since the reset, adds optional sine sways and leaves the resulting
 * view coordinates in the row's state for the render.
 */
#include "modules/generative/vecwrl/vecwrl.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/fields.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "base/mem.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "modules/module_text.h"

namespace tv {

// Shared by the rows: init fills it, release empties it, and the tick just reads it.
VecWorldData VECWRL_DATA;

namespace {

constexpr double PI = 3.141592653589793;
constexpr int32_t ROW_BUFFERS = 4;

VecWorldState TEMPLATE{};
// One frame-sized buffer a row, cleared at the row's reset.
std::vector<uint32_t> ROW_BUFFER[ROW_BUFFERS];

float field_float(const std::string& line, int n, char separator) {
    return module_line_float(field_nth(line, n, separator, 1));
}

int32_t field_int(const std::string& line, int n, char separator) {
    return util_atoi(field_nth(line, n, separator, 1));
}

// Every line of the text in turn, at most capacity - 1 characters each.
template <class F> void each_line(const char* text, int32_t length, const char* what, int32_t capacity, F f) {
    // A null or empty text calls f for no line. When f returns false the walk ends, which is how
    // the readers stop once their table is full.
    if (!text || length <= 0) return;
    TextReader r;
    text_reader_init(&r, text, length, what);
    std::vector<char> buffer(static_cast<size_t>(capacity));
    while (text_reader_line(&r, buffer.data(), capacity))
        if (!f(std::string(buffer.data()))) break;
}

// The file's text through the reader; a missing file leaves the table empty.
template <class F> void read_file(const char* name, F reader) {
    // The buffer is freed here after the reader returns, so a reader has to copy whatever it
    // keeps.
    uint8_t* data = nullptr;
    const int32_t length = file_read_all(file_dat_name(FileOrigin{"vecwrl"}, name), &data);
    if (length > 0 && data) reader(reinterpret_cast<const char*>(data), length);
    std::free(data);
}

void init() {
    VecWorldData& d = VECWRL_DATA;
    // The tables are emptied up front because read_file skips the reader when a file gives no
    // data; without this, a second init could keep old records.
    d.key_count = d.key_total = 0;
    d.points.clear();
    d.cities.clear();
    d.events.clear();
    read_file("vectorworld\\int.txt", [&](const char* t, int32_t n) { vecwrl_read_keys(t, n, &d); });
    read_file("vectorworld\\vvv2.txt",
              [&](const char* t, int32_t n) { vecwrl_read_points(t, n, &d.points); });
    read_file("vectorworld\\seismic.txt",
              [&](const char* t, int32_t n) { vecwrl_read_events(t, n, &d.events); });
    read_file("vectorworld\\cities.txt",
              [&](const char* t, int32_t n) { vecwrl_read_cities(t, n, &d.cities); });
    file_load_picture(file_dat_name(FileOrigin{"vecwrl"}, "vectorworld\\heightmap_.tga"), &d.map);
    file_load_picture(file_dat_name(FileOrigin{"vecwrl"}, "vectorworld\\deepness_.tga"), &d.depth);
    // A picture of another pixel kind is dropped, so code that uses these two can rely on 32-bit
    // pixels in map and 8-bit ones in depth.
    if (d.map.kind != PIC_32) gfx_pic_free(&d.map);
    if (d.depth.kind != PIC_8) gfx_pic_free(&d.depth);
    for (auto& b : ROW_BUFFER) b.assign(size_t(FRAME_WIDTH) * FRAME_HEIGHT, 0);
}

// The swaps give the vectors' memory back. The keyframe counts go to 0 as well, which makes the
// tick fall back to the row's own values.
void release() {
    VecWorldData& d = VECWRL_DATA;
    d.key_count = d.key_total = 0;
    std::vector<VecPoint>().swap(d.points);
    std::vector<VecCity>().swap(d.cities);
    std::vector<VecEvent>().swap(d.events);
    gfx_pic_free(&d.map);
    gfx_pic_free(&d.depth);
    for (auto& b : ROW_BUFFER) std::vector<uint32_t>().swap(b);
}

// Starts from a zeroed state, so v5, v7 and v9, the sizes of the sways, are 0: the periods of
// 20000 set below have no effect until a size is given.
void reset(int32_t layer) {
    VecWorldState& s = TEMPLATE;
    s = VecWorldState{};
    // The path's clock starts here; the tick measures keyframe time from this moment.
    s.reset_time = SHOW_TIME_MS.load(std::memory_order_relaxed);
    s.v1 = 220;
    s.v2 = 214;
    s.v3 = 91;
    s.v4 = s.v6 = s.v8 = 20000;
    s.zed = 320;
    s.keep_bg = 1;
    s.path_on = 1;
    s.levels = 255;
    s.alfa = 255;
    const uint8_t white[3] = {255, 255, 255}, yellow[3] = {255, 255, 0};
    std::memcpy(s.colour1, white, 3);
    std::memcpy(s.colour2, yellow, 3);
    std::memcpy(s.colour3, white, 3);
    // A layer outside the range has no buffer of its own, so nothing is cleared for it.
    if (layer >= 0 && layer < ROW_BUFFERS) std::fill(ROW_BUFFER[layer].begin(), ROW_BUFFER[layer].end(), 0u);
}

struct ParseKey {
    const char* name;
    int32_t VecWorldState::*field;
};
// Parse and save both walk this table, so a key added here is read and written alike, under the
// same name.
constexpr ParseKey VALUE_KEYS[] = {
    {"v1", &VecWorldState::v1},     {"v2", &VecWorldState::v2},         {"v3", &VecWorldState::v3},
    {"v4", &VecWorldState::v4},     {"v5", &VecWorldState::v5},         {"v6", &VecWorldState::v6},
    {"v7", &VecWorldState::v7},     {"v8", &VecWorldState::v8},         {"v9", &VecWorldState::v9},
    {"alfa", &VecWorldState::alfa}, {"levels", &VecWorldState::levels},
};
// The order matches the three bytes of colour1.
constexpr const char* COLOUR_KEYS[3] = {"col_r", "col_g", "col_b"};

void parse(VecWorldState* st, ModuleCall* call) {
    const ModuleLine l = module_line_split(call);
    for (const ParseKey& k : VALUE_KEYS)
        if (l.name == k.name) {
            // The lower limit of 0 still lets a period of 0 through, which sway handles.
            st->*k.field = module_line_clamped(call, l.value, 0, 100000);
            return;
        }
    if (l.name == "keep_bg") {
        st->keep_bg = static_cast<uint8_t>(module_line_clamped(call, l.value, 0, 1));
        return;
    }
    for (int c = 0; c < 3; ++c)
        if (l.name == COLOUR_KEYS[c]) {
            st->colour1[c] = static_cast<uint8_t>(module_line_clamped(call, l.value, 0, 255));
            return;
        }
    module_line_unknown(call);
}

// Writes the "name,value" lines that parse takes back. While a path is running, the tick
// overwrites v3, so the value saved is the path's current one.
void save(const VecWorldState* st, ModuleCall* call) {
    for (const ParseKey& k : VALUE_KEYS) module_writef(call, "%s,%d", k.name, st->*k.field);
    module_writef(call, "keep_bg,%d", st->keep_bg);
    for (int c = 0; c < 3; ++c) module_writef(call, "%s,%d", COLOUR_KEYS[c], st->colour1[c]);
}

double sway(int32_t now, int32_t period) {
    if (period == 0) return 0.0; // a period of 0 has no sway
    // Goes from -1 to 1 once a period: at time 25000 with period 20000 the remainder is 5000, a
    // quarter turn, giving 1. Taking the remainder first keeps the sine's argument small however
    // long the show runs.
    return std::sin(2 * PI * static_cast<double>(util_mod0(now, period)) / period);
}

} // namespace

void vecwrl_read_keys(const char* text, int32_t length, VecWorldData* d) {
    d->key_count = d->key_total = 0;
    each_line(text, length, "vectorworld\\int.txt", 1024, [&](const std::string& line) {
        if (line.find_first_not_of(" \t") == std::string::npos) return true;
        // The slot is in range because the walk stops as soon as the count reaches
        // VECWRL_KEYFRAMES.
        VecKeyframe& k = d->keys[d->key_count++];
        // The column order of the file: tilt_y comes before tilt_x.
        int32_t* v[7] = {&k.duration, &k.v1, &k.v2, &k.v3, &k.tilt_y, &k.tilt_x, &k.zed};
        for (int i = 0; i < 7; ++i) *v[i] = field_int(line, i, ',');
        // With no negative durations, a key_total above 0 proves that at least one keyframe lasts,
        // which the tick's backward search depends on.
        if (k.duration < 0) k.duration = 0;
        d->key_total += k.duration;
        return d->key_count < VECWRL_KEYFRAMES;
    });
}

void vecwrl_read_points(const char* text, int32_t length, std::vector<VecPoint>* points) {
    points->clear();
    // The flag marks the next point as the start of a polyline. The lines "1,2", "3,4", "----",
    // "5,6" give points flagged 1, 0, 1; repeated separators have no further effect.
    uint8_t next_new = 1; // the first point starts a polyline
    each_line(text, length, "vectorworld\\vvv2.txt", 256, [&](std::string line) {
        field_trim_lower(line);
        if (line.empty()) return true;
        if (line == "----") {
            next_new = 1;
            return true;
        }
        VecPoint p{next_new, 0, field_float(line, 0, ','), field_float(line, 1, ',')};
        // True when the third field starts with '!'; searching backwards from position 0 tests the
        // first character alone.
        p.skip = field_nth(line, 2, ',', 1).rfind('!', 0) == 0;
        next_new = 0;
        points->push_back(p);
        return int32_t(points->size()) < VECWRL_POINTS_MAX;
    });
}

// Unlike the events, the first line is taken as a record too, and blank lines are not filtered
// out.
void vecwrl_read_cities(const char* text, int32_t length, std::vector<VecCity>* cities) {
    cities->clear();
    each_line(text, length, "vectorworld\\cities.txt", 1024, [&](const std::string& line) {
        VecCity c{};
        module_copy_text(c.name, sizeof c.name, field_nth(line, 2, ',', 0));
        c.population = field_int(line, 4, ',');
        c.lat = field_float(line, 5, ',');
        c.lon = field_float(line, 6, ',');
        cities->push_back(c);
        return int32_t(cities->size()) < VECWRL_CITIES_MAX;
    });
}

// Tab-separated, with the first line dropped as a header. Columns count from 0: 2 to 7 fill
// when[], and the rest are picked out singly, with gaps between them.
void vecwrl_read_events(const char* text, int32_t length, std::vector<VecEvent>* events) {
    events->clear();
    bool header = true;
    each_line(text, length, "vectorworld\\seismic.txt", 1024, [&](const std::string& line) {
        if (header) {
            header = false;
            return true;
        }
        VecEvent e{};
        for (int i = 0; i < 6; ++i) e.when[i] = field_int(line, 2 + i, '\t');
        e.magnitude = field_float(line, 8, '\t');
        e.size = field_float(line, 10, '\t');
        module_copy_text(e.text, sizeof e.text, field_nth(line, 16, '\t', 0));
        module_copy_text(e.label, sizeof e.label, field_nth(line, 18, '\t', 0));
        e.lat = field_float(line, 19, '\t');
        e.lon = field_float(line, 20, '\t');
        events->push_back(e);
        return int32_t(events->size()) < VECWRL_EVENTS;
    });
}

void vecwrl_tick(VecWorldState* st, int32_t now) {
    const VecWorldData& d = VECWRL_DATA;
    double b = st->v1, dd = st->v2, c = st->v3;
    // Without keyframes (or with only empty ones) the row's own values hold.
    if (st->path_on && d.key_total > 0) {
        // The path repeats after key_total. The correction below brings a negative remainder, from
        // a time before the reset, back into range.
        int32_t t = util_mod0(now - st->reset_time, d.key_total);
        if (t < 0) t += d.key_total;
        int32_t f = 0;
        for (; f < d.key_count; ++f) {
            // A keyframe of no length has to be passed over, as t = 0 would otherwise stop on it
            // and the blend would divide by 0.
            if (d.keys[f].duration == 0) continue;
            // With durations 1000 and 2000, t = 1500 passes the first and stops in the second at t
            // = 500, a quarter of the way. At exactly 1000 it stays in the first with g = 1, which
            // gives the second's values.
            if (t <= d.keys[f].duration) break;
            t -= d.keys[f].duration;
        }
        if (f >= d.key_count) f = d.key_count - 1;
        while (d.keys[f].duration == 0) --f; // the last keyframe that lasts
        // The last keyframe blends back to the first. The target may be a keyframe of no length:
        // the view moves towards it, then jumps to the one that follows.
        const VecKeyframe &a = d.keys[f], &n = d.keys[(f + 1) % d.key_count];
        const double g = static_cast<double>(t) / a.duration;
        b = a.v1 + g * (n.v1 - a.v1);
        dd = a.v2 + g * (n.v2 - a.v2);
        c = a.v3 + g * (n.v3 - a.v3);
        // 64 bits keep the products of time and difference from overflowing. The division drops
        // the fraction: going from 10 to 0, a quarter of the way gives 10 - 2 = 8.
        const int64_t tt = t;
        st->tilt_y = static_cast<int32_t>(a.tilt_y + tt * (n.tilt_y - a.tilt_y) / a.duration);
        st->tilt_x = static_cast<int32_t>(a.tilt_x + tt * (n.tilt_x - a.tilt_x) / a.duration);
        st->zed = static_cast<int32_t>(a.zed + tt * (n.zed - a.zed) / a.duration);
        // Stored before the sway is added, so the sway does not build up in v3 from tick to tick.
        st->v3 = util_float_to_int(c);
    }
    c += st->v9 * sway(now, st->v8);
    st->z = static_cast<float>(c);
    // With the reset values and no path, v1 = 220, v2 = 214 and v3 = 91 give x0 = -185.5, x1 =
    // -140, y0 = 56.75 and y1 = 34. The parts taken from c cancel in x1 and y1, so a change of z
    // moves x0 and y0 alone.
    st->x0 = static_cast<float>(b - 360 + st->v5 * sway(now, st->v4) - 0.5 * c);
    st->x1 = static_cast<float>(st->x0 + 0.5 * c);
    st->y0 = static_cast<float>(dd - 180 + st->v7 * sway(now, st->v6) + 0.25 * c);
    st->y1 = static_cast<float>(st->y0 - 0.25 * c);
    // Steps once per tick and wraps at the table's capacity, not at the number of events read, so
    // it can point past the end of the loaded list.
    st->event_index = (st->event_index + 1) % VECWRL_EVENTS;
}

// The row may be null: commands that need its state then do nothing, while init, reset, release
// and the panel work on shared data.
void vecwrl_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<VecWorldState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: reset(call->layer); break;
    case MODCMD_TICK:
        if (row) vecwrl_tick(row, SHOW_TIME_MS.load(std::memory_order_relaxed));
        break;
    case MODCMD_RENDER:
        if (row && call->frame && *call->frame) vecwrl_render(row, *call->frame, call->layer);
        break;
    case MODCMD_SAVE:
        if (row) save(row, call);
        break;
    case MODCMD_PARSE:
        if (row) parse(row, call);
        break;
    case MODCMD_RELEASE: release(); break;
    case MODCMD_BUILD_PANEL: vecwrl_panel(&TEMPLATE, call); break;
    default: break;
    }
    // The template is handed back after whichever command ran, unknown ones included.
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
