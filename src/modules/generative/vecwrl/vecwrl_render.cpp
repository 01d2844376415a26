// The map's layers, drawn in order over the view window of the row's tick.
#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/bitmap_font.h"
#include "gfx/line2d.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "gfx/scene3d.h"
#include "gfx/shapes.h"
#include "gfx/tri_textured.h"
#include "modules/generative/vecwrl/vecwrl.h"

namespace tv {

namespace {

constexpr double PI = 3.141592653589793;
constexpr double CX = 640, CY = 360; // the projection's fixed centre
// This is 1/640, so a copy's scale departs from 1 by zed/640: a zed of 64 gives grow = 0.1, an
// outer copy scaled by 1.1 and an inner one by 0.9. At zed 640 the inner scale reaches 0.
constexpr double EXTRUDE = 0.0015625;

// The window's mapping, and the points it gives: (X, Y) is the point relative to the centre before
// the tilt; its outer (side 1) and inner (side -1) copies are scaled and shifted by the depth.
struct View {
    double x0, y0, sx, sy; // frame pixels per degree
    double cos_y, sin_y, cos_x, sin_x;
    double zed, grow;
};

struct Point {
    double x, y;
};

// Divides by the window's width and height, so neither may be zero; vecwrl_render checks both
// before it calls. y0 is the latitude at the top edge and y1 the one at the bottom, hence y0 - y1.
// A window from -180 to 180 on a 1280-pixel frame gives sx = 3.56 pixels per degree.
View view_of(const VecWorldState* st) {
    View v;
    v.x0 = st->x0;
    v.y0 = st->y0;
    v.sx = FRAME_WIDTH / (static_cast<double>(st->x1) - st->x0);
    v.sy = FRAME_HEIGHT / (static_cast<double>(st->y0) - st->y1);
    // A tilt of 512 is a quarter turn: its cosine is 0, so the flat map shrinks to a line on that
    // axis.
    const double ay = st->tilt_y * PI / 1024, ax = st->tilt_x * PI / 1024;
    v.cos_y = std::cos(ay);
    v.sin_y = std::sin(ay);
    v.cos_x = std::cos(ax);
    v.sin_x = std::sin(ax);
    v.zed = st->zed;
    v.grow = st->zed * EXTRUDE;
    return v;
}

// Latitude is subtracted from y0 because it grows upward while screen y grows downward.
Point relative(const View& v, double lon, double lat) {
    return {v.sx * (lon - v.x0) - CX, v.sy * (v.y0 - lat) - CY};
}

// The tilt is a plain foreshortening by the cosines, without perspective, so straight lines in
// degrees stay straight on screen. Side 0 has scale 1 and no shift; sides 1 and -1 move apart by
// zed times the sine, which is what makes the extrusion visible as depth once the view tilts.
Point on_screen(const View& v, Point r, int side) {
    const double k = 1 + side * v.grow;
    return {CX + r.x * k * v.cos_y + side * v.zed * v.sin_y, CY + r.y * k * v.cos_x - side * v.zed * v.sin_x};
}

// Screen coordinates far off the frame are held within a range whose differences still fit the
// line rasterisers' integers.
constexpr double FAR = 1 << 26;

int32_t px(double v) {
    return util_float_to_int(std::clamp(v, -FAR, FAR));
}

// The alpha is cut to eight bits here, so callers have to pass 0 to 255; draw_coast clamps the
// row's value for this reason.
void line(uint32_t* frame, Point a, Point b, const Rgb& c, int32_t alpha) {
    gfx_line_aa(frame, px(a.x), px(a.y), px(b.x), px(b.y), &c, static_cast<uint8_t>(alpha), 0);
}

void dotted(uint32_t* frame, Point a, Point b, const Rgb& c, int32_t alpha) {
    gfx_line_aa_dotted(frame, px(a.x), px(a.y), px(b.x), px(b.y), 2, &c, static_cast<uint8_t>(alpha), 0);
}

Rgb rgb_of(const uint8_t* c) {
    return Rgb{c[0], c[1], c[2]};
}

// The frame as a picture, for the labels drawn in a colour of their own.
Picture frame_picture(uint32_t* frame) {
    // The picture borrows the frame's memory, so it must not outlive the frame or free the pixels.
    Picture p{};
    p.kind = PIC_32;
    p.width = FRAME_WIDTH;
    p.height = FRAME_HEIGHT;
    p.pixels = reinterpret_cast<uint8_t*>(frame);
    return p;
}

// Draws the world rectangle as two triangles that share the diagonal from corner 0 to corner 2.
// The corners run clockwise from the top left, so u is 1 at corners 1 and 2 and v is 1 at corners
// 2 and 3. Without a loaded texture the layer is skipped and the others still draw.
void draw_map(uint32_t* frame, const View& v, int32_t slot) {
    Picture* map = &VECWRL_DATA.map;
    if (!map->pixels) return;
    Vertex3D c[4] = {};
    const double corner[4][2] = {{-180, 90}, {180, 90}, {180, -90}, {-180, -90}};
    for (int k = 0; k < 4; ++k) {
        const Point p = on_screen(v, relative(v, corner[k][0], corner[k][1]), 0);
        c[k].sx = px(p.x);
        c[k].sy = px(p.y);
        c[k].tz = 1.0f; // flat: the texture runs affine across the map
        c[k].u = k == 1 || k == 2 ? 1.0f : 0.0f;
        c[k].v = k >= 2 ? 1.0f : 0.0f;
    }
    Face3D a{&c[0], &c[1], &c[2], nullptr, 1.0f, map, 1, 0};
    Face3D b{&c[0], &c[2], &c[3], nullptr, 1.0f, map, 1, 0};
    gfx_tri_textured(frame, slot, &a);
    gfx_tri_textured(frame, slot, &b);
}

void draw_relief(uint32_t* frame, const View& v, int32_t zoom) {
    const Picture& d = VECWRL_DATA.depth;
    if (!d.pixels || d.width <= 0 || d.height <= 0) return;
    // Degrees per sample, used for both axes: the picture's width spans the 360 degrees. With 720
    // columns s is 0.5 and the half-step offset puts the first sample at -179.75, 89.75.
    const double s = 360.0 / d.width;
    // The relief flattens as the zoom value rises: at zoom 512 lift is 16 and a sample of 255 is
    // raised 255 * 16 / 64 = 63 pixels; at 1024 lift is 0.
    const int32_t lift = 32 - zoom / 32;
    const Rgb colour{128, 192, 255};
    // Gives the raised screen point of a sample and returns false for a sample of 0, so that a
    // segment is drawn only between two neighbours that both have a value.
    auto point = [&](int32_t x, int32_t y, Point* out) {
        const uint8_t value = d.pixels[int64_t{y} * d.width + x];
        const Point p = on_screen(v, relative(v, -180 + s / 2 + s * x, 90 - s / 2 - s * y), 0);
        *out = {p.x, p.y - (value * lift) / 64};
        return value != 0;
    };
    Point a, b;
    for (int32_t y = 0; y < d.height; ++y)
        for (int32_t x = 0; x + 1 < d.width; ++x)
            if (point(x, y, &a) && point(x + 1, y, &b)) line(frame, a, b, colour, 64);
    for (int32_t x = 0; x < d.width; ++x)
        for (int32_t y = 0; y + 1 < d.height; ++y)
            if (point(x, y, &a) && point(x, y + 1, &b)) line(frame, a, b, colour, 64);
}

// A line and its outer and inner copies.
void with_copies(uint32_t* frame, const View& v, Point ra, Point rb, const Rgb& c, int32_t alpha,
                 const Rgb& copy, int32_t copy_alpha, bool dots) {
    // The line itself goes first, so its two copies blend over it.
    for (int side : {0, 1, -1}) {
        const Point a = on_screen(v, ra, side), b = on_screen(v, rb, side);
        const Rgb& colour = side == 0 ? c : copy;
        const int32_t level = side == 0 ? alpha : copy_alpha;
        if (dots)
            dotted(frame, a, b, colour, level);
        else
            line(frame, a, b, colour, level);
    }
}

void draw_graticule(uint32_t* frame, const View& v) {
    const Rgb main{128, 255, 0}, copy{0, 255, 128};
    // At each crossing of the 10-degree grid a dotted strut joins the outer copy to the inner one;
    // with zed 0 both ends fall on the same point.
    for (int32_t lon = -180; lon <= 180; lon += 10)
        for (int32_t lat = -90; lat <= 90; lat += 10) {
            const Point r = relative(v, lon, lat);
            dotted(frame, on_screen(v, r, 1), on_screen(v, r, -1), main, 128);
        }
    for (int32_t lon = -180; lon <= 180; lon += 10)
        with_copies(frame, v, relative(v, lon, 90), relative(v, lon, -90), main, 255, copy, 96, true);
    for (int32_t lat = -90; lat <= 90; lat += 10)
        with_copies(frame, v, relative(v, -180, lat), relative(v, 180, lat), main, 255, copy, 96, true);
}

void draw_event(uint32_t* frame, const View& v, const VecWorldState* st) {
    const auto& events = VECWRL_DATA.events;
    // An index past the loaded events shows an empty record.
    static const VecEvent EMPTY{};
    const VecEvent& e = st->event_index < int32_t(events.size()) ? events[size_t(st->event_index)] : EMPTY;
    const Point p = on_screen(v, relative(v, e.lon, e.lat), 0);
    const Rgb c = rgb_of(st->colour1);
    // The ring's radius is ten pixels per unit of size. The empty record has size 0 and an empty
    // label and sits at longitude 0, latitude 0.
    gfx_ring(frame, px(p.x), px(p.y), px(10.0 * e.size), &c);
    Picture pic = frame_picture(frame);
    font_printf_pic(&pic, 0xFFFFFFu, px(p.x), px(p.y), 2, "%s", e.label);
}

void draw_coast(uint32_t* frame, const View& v, const VecWorldState* st) {
    const auto& pts = VECWRL_DATA.points;
    const Rgb c1 = rgb_of(st->colour1), c2 = rgb_of(st->colour2);
    const int32_t alfa = std::clamp(st->alfa, 0, 255), half = alfa / 2;
    Point prev{}, tenth{}, hundredth{};
    for (size_t i = 0; i < pts.size(); ++i) {
        const Point r = relative(v, pts[i].lon, pts[i].lat);
        // A point that is skipped still becomes prev below, so the next segment starts from it and
        // only the one ending here is left out.
        if (i > 0 && !pts[i].new_line && !pts[i].skip)
            with_copies(frame, v, prev, r, c1, alfa, c1, half, false);
        // Every tenth point is tied to the tenth before it by a straight chord in the second
        // colour. The count runs over the whole table, so chords also cross from one polyline to
        // the next.
        if (i % 10 == 0) {
            if (i > 0) line(frame, on_screen(v, tenth, 0), on_screen(v, r, 0), c2, alfa);
            tenth = r;
        }
        if (i % 100 == 0) {
            // The long chords alternate between the copies: the one ending at point 100 lies on
            // the outer side, the one ending at 200 on the inner.
            const int side = (i / 100) % 2 ? 1 : -1;
            if (i > 0) line(frame, on_screen(v, hundredth, side), on_screen(v, r, side), c1, half);
            hundredth = r;
        }
        prev = r;
    }
}

void draw_cities(uint32_t* frame, const View& v, const VecWorldState* st) {
    const Rgb c2 = rgb_of(st->colour2);
    // The population's share of the radius fades out by zoom 512, leaving 2 pixels. At zoom 256, k
    // is 16 and a city of 10 million gets 16 * 10000000 / 20000000 + 2 = 10. The product is taken
    // in 64 bits because it can pass the 32-bit range.
    const int32_t k = std::max(0, 32 - st->v3 / 16);
    const int32_t font = st->v3 < 256 ? 2 : 0;
    Picture pic = frame_picture(frame);
    for (const VecCity& city : VECWRL_DATA.cities) {
        const Point p = on_screen(v, relative(v, city.lon, city.lat), 0);
        const int32_t x = px(p.x), y = px(p.y);
        if (x < 0 || x >= FRAME_WIDTH || y < 0 || y >= FRAME_HEIGHT) continue;
        gfx_ring(frame, x, y, static_cast<int32_t>(int64_t{k} * city.population / 20000000 + 2), &c2);
        // The threshold rises with the zoom value: at 256 a name needs more than 1,024,000 people,
        // at 64 more than 256,000.
        if (int64_t{city.population} > int64_t{st->v3} * 4000) {
            // The black text one pixel right and down is a shadow and has to be drawn before the
            // white one.
            font_printf_pic(&pic, 0x000000u, x + 1, y + 9, font, "%s", city.name);
            font_printf_pic(&pic, 0xFFFFFFu, x, y + 8, font, "%s", city.name);
        }
    }
}

} // namespace

// Uses the same steps as the layers at side 0, so the result matches the drawn map, tilt included.
// With tilt_y 256 the window's left edge lands at 640 - 640 * 0.7071 = 187.5 instead of 0.
void vecwrl_project(const VecWorldState* st, double lon, double lat, double* sx, double* sy) {
    const View v = view_of(st);
    const Point p = on_screen(v, relative(v, lon, lat), 0);
    *sx = p.x;
    *sy = p.y;
}

void vecwrl_render(const VecWorldState* st, uint32_t* frame, int32_t slot) {
    // Clearing and dimming come before the window check, so they take effect even when no layer is
    // drawn. The level is repeated in three bytes to dim the channels alike: 128 becomes 0x808080.
    if (st->keep_bg) gfx_clear(frame);
    if (st->levels < 255) mmx_tint(frame, uint32_t(std::max(st->levels, 0)) * 0x010101u);
    // A window without width or height has nothing to show this frame.
    const double w = static_cast<double>(st->x1) - st->x0, h = static_cast<double>(st->y0) - st->y1;
    // The finite checks are needed beside the zero tests because a NaN compares unequal to 0 and
    // would pass them.
    if (!(w != 0 && h != 0 && std::isfinite(w) && std::isfinite(h))) return;
    const View v = view_of(st);
    // Later layers cover or blend over earlier ones, so the map has to come first and the city
    // names last.
    draw_map(frame, v, slot);
    draw_relief(frame, v, st->v3);
    draw_graticule(frame, v);
    draw_event(frame, v, st);
    draw_coast(frame, v, st);
    draw_cities(frame, v, st);
}

} // namespace tv
