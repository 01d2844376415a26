/*
 * Draws a globe-like stack of rings from two pictures, and reads a table of volcanoes sorted into
 * latitude bands. Init loads the data and fills the sine tables that a render needs; the tick
 * derives the ring count and centre from the layer's state; render fills the background and calls
 * earth_rings, which turns picture rows into points and passes each ring to earth_draw_ring. The
 * pictures and tables are shared by the rows, while each row has its own point buffer.
 */
#include "modules/generative/earth/earth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "modules/module_text.h"

namespace tv {

EarthData EARTH_DATA;

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr int32_t LINE_ROOM = 1023;
constexpr float POINT_LIMIT = 16777216.0f;

EarthState TEMPLATE{};
// Each row's ring points, so that rows rendering at once do not share them.
std::vector<EarthPoint> RING_POINTS[EARTH_ROWS];
float SIN[EARTH_SAMPLES], COS[EARTH_SAMPLES];

std::string number_field(const char* line, int n) {
    std::string f = field_nth(line, n, '\t', 0);
    field_trim_lower(f);
    return f;
}

void init() {
    EarthData& d = EARTH_DATA;
    file_load_picture(file_dat_name(FileOrigin{"earth"}, "earth\\elevation.tga"), &d.elevation);
    file_load_picture(file_dat_name(FileOrigin{"earth"}, "earth\\surface.tga"), &d.surface);
    // earth_rings reads one byte a sample from the elevation and one 32-bit word from the surface,
    // so a picture of another kind is dropped.
    if (d.elevation.kind != PIC_8) gfx_pic_free(&d.elevation);
    if (d.surface.kind != PIC_32) gfx_pic_free(&d.surface);
    uint8_t* data = nullptr;
    const int32_t length = file_read_all(file_dat_name(FileOrigin{"earth"}, "earth\\volcanos.txt"), &data);
    // A file that gave no data passes null, which leaves the table and bands empty.
    earth_read_volcanoes(data ? reinterpret_cast<const char*>(data) : nullptr, length, &d);
    std::free(data);
    // One full turn over a row: sample 640 is a quarter turn, with sine 1 and cosine about 0, and
    // so lies to the right of the centre.
    for (int32_t j = 0; j < EARTH_SAMPLES; ++j) {
        SIN[j] = static_cast<float>(std::sin(TWO_PI * j / EARTH_SAMPLES));
        COS[j] = static_cast<float>(std::cos(TWO_PI * j / EARTH_SAMPLES));
    }
}

void release() {
    EarthData& d = EARTH_DATA;
    gfx_pic_free(&d.elevation);
    gfx_pic_free(&d.surface);
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<EarthVolcano>().swap(d.volcanoes);
    std::memset(d.bands, 0, sizeof d.bands);
    for (auto& p : RING_POINTS) std::vector<EarthPoint>().swap(p);
}

void reset() {
    TEMPLATE = EarthState{};
    TEMPLATE.radius = 420;
    TEMPLATE.sphere = 256;
    TEMPLATE.phases = 64;
    TEMPLATE.emul = 256;
    TEMPLATE.step = 256;
}

// Opacity of ring s: 16 for the innermost, rising to 255 at ring 127.
uint8_t ring_level(int32_t ring) {
    // Ring 64 gets 16 + 120 = 136; from ring 128 the sum passes 255, and without the limit the
    // byte would wrap to 0.
    return static_cast<uint8_t>(std::min(16 + 239 * ring / 127, 255));
}

} // namespace

int32_t earth_band_of(double latitude) {
    const double k = (90.0 - latitude) / EARTH_BAND_DEGREES;
    // Latitude 0 gives k 640, band 640; exactly -90 gives 1280 and is outside. The negated test
    // also turns away a NaN.
    if (!(k >= 0 && k < EARTH_BANDS)) return -1;
    return static_cast<int32_t>(std::floor(k));
}

void earth_read_volcanoes(const char* text, int32_t length, EarthData* d) {
    d->volcanoes.clear();
    std::memset(d->bands, 0, sizeof d->bands);
    if (text && length > 0) {
        TextReader r;
        text_reader_init(&r, text, length, "earth", TEXT_PLAIN);
        char line[LINE_ROOM];
        bool header = true;
        while (int32_t(d->volcanoes.size()) < EARTH_VOLCANOES_MAX &&
               text_reader_line(&r, line, sizeof line)) {
            if (header) {
                header = false;
                continue;
            }
            EarthVolcano v{};
            module_copy_text(v.name, sizeof v.name, field_nth(line, 0, '\t', 0));
            module_copy_text(v.text, sizeof v.text, field_nth(line, 1, '\t', 0));
            v.latitude = module_line_float(number_field(line, 3));
            v.second = module_line_float(number_field(line, 4));
            v.key = util_atoi(number_field(line, 5));
            d->volcanoes.push_back(v);
        }
    }
    // Sorted before the bands are built, because they store indexes into this order; records with
    // equal keys keep the file's order.
    std::stable_sort(d->volcanoes.begin(), d->volcanoes.end(),
                     [](const EarthVolcano& a, const EarthVolcano& b) { return a.key < b.key; });
    for (int32_t i = 0; i < int32_t(d->volcanoes.size()); ++i) {
        const int32_t band = earth_band_of(d->volcanoes[size_t(i)].latitude);
        if (band < 0) continue;
        EarthBand& b = d->bands[band];
        // A full band keeps its first 16 entries in key order; the rest stay in the table alone.
        if (b.count < EARTH_BAND_ROOM) b.volcano[b.count++] = i;
    }
}

void earth_tick(EarthState* st) {
    st->radius_f = static_cast<float>(st->radius);
    st->sphere_f = st->sphere / 128.0f;
    st->emul_f = st->emul / 128.0f;
    st->step_f = st->step / 128.0f;
    // earth_rings takes its loop count from here, so a zeroed state that has not been ticked draws
    // no rings.
    st->phase_count = st->phases;
    st->cx = static_cast<float>(FRAME_WIDTH / 2 + st->centre_x);
    st->cy = static_cast<float>(FRAME_HEIGHT / 2 + st->centre_y);
}

int32_t earth_rings(const EarthState* st, int32_t now, int32_t row, uint32_t* frame) {
    const EarthData& d = EARTH_DATA;
    const Picture &e = d.elevation, &s = d.surface;
    if (row < 0 || row >= EARTH_ROWS || !e.pixels || !s.pixels || e.width < EARTH_SAMPLES ||
        s.width < EARTH_SAMPLES)
        return 0;
    // First picture row: it swings between 0 and 1040 over 20 seconds, reaching 1040 at 5000 ms
    // and 0 at 15000.
    const int32_t first = static_cast<int32_t>(520 + 520 * std::sin(TWO_PI * (now % 20000) / 20000.0));
    // The stack shrinks as the first row leaves row 640: at row 1040 with sphere 256, 400 * 128 /
    // 256 takes 200 pixels off the radius.
    const int32_t u = std::abs(static_cast<int32_t>((first - 640) * 128 / std::max(st->sphere, 1)));
    // This ring's points and the previous ring's, which the spokes join.
    std::vector<EarthPoint>& points = RING_POINTS[row];
    points.resize(size_t(EARTH_SAMPLES) * 2);
    // Taken after the resize, which may move the buffer.
    EarthPoint* now_ring = points.data();
    EarthPoint* before = now_ring + EARTH_SAMPLES;
    int32_t rings = 0;
    // Rings past the pictures' last rows are left out.
    for (int32_t ring = 0; ring < st->phase_count; ++ring, ++rings) {
        const int32_t y = first + ring;
        if (y < 0 || y >= e.height || y >= s.height) break;
        const uint8_t* elevation = e.pixels + int64_t{y} * e.width;
        const uint32_t* surface = s.pixels32() + int64_t{y} * s.width;
        const float r = static_cast<float>(st->radius - u + ring * st->step / 128.0);
        const uint8_t level = ring_level(ring);
        // The ring just computed becomes the previous one, and the half that held its predecessor
        // is overwritten.
        std::swap(now_ring, before);
        // The panel's ranges keep every point within some 100000 pixels of the frame; held within
        // 2^24 pixels, the plain conversion truncates toward zero as the guarded one would, and the
        // loop vectorises.
        const float gain = st->emul / 128.0f, cx = st->cx, cy = st->cy;
        for (int32_t j = 0; j < EARTH_SAMPLES; ++j) {
            // Elevation 127 lies on the ring itself; 187 at a gain of 2 pushes the point 120
            // pixels out.
            const float radius = (elevation[j] - 127) * gain + r;
            now_ring[j].x = static_cast<int32_t>(std::clamp(cx + radius * SIN[j], -POINT_LIMIT, POINT_LIMIT));
            now_ring[j].y = static_cast<int32_t>(std::clamp(cy + radius * COS[j], -POINT_LIMIT, POINT_LIMIT));
        }
        if (frame)
            earth_draw_ring(frame, now_ring, ring > 0 ? before : nullptr, surface, EARTH_SAMPLES, level);
    }
    return rings;
}

void earth_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<EarthState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_TICK:
        if (row) earth_tick(row);
        break;
    case MODCMD_RENDER:
        if (call->frame && *call->frame) {
            gfx_fill(*call->frame, Rgb{192, 192, 192});
            if (row)
                earth_rings(row, SHOW_TIME_MS.load(std::memory_order_relaxed), call->layer, *call->frame);
        }
        break;
    case MODCMD_RELEASE: release(); break;
    case MODCMD_BUILD_PANEL: earth_panel(&TEMPLATE, call); break;
    case MODCMD_PARSE: module_line_unknown(call); break; // it reads no lines and saves none
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
