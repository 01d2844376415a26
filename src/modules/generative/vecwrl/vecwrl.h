// vecwrl: a flying view over a world map in longitude and latitude: the map texture, relief lines, a
// 10-degree graticule, coastlines with their extruded copies, cities with labels and one seismic event
// a frame. The view window follows the keyframe path of "int.txt" or the row's own values, each axis
// swaying on a sine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t VECWRL_KEYFRAMES = 3;
constexpr int32_t VECWRL_POINTS_MAX = 410000;
constexpr int32_t VECWRL_CITIES_MAX = 4096;
constexpr int32_t VECWRL_EVENTS = 4096;
constexpr int32_t VECWRL_TEXT = 64; // characters of a name or label

struct VecWorldState {
    int32_t reset_time;
    int32_t event_index;
    int32_t v1, v2, v3;      // start longitude + 180, start latitude + 180, zoom
    int32_t v4, v5, v6, v7;  // longitude and latitude sway: period (ms) and amplitude
    int32_t v8, v9;          // zoom sway
    int32_t tilt_y, tilt_x;  // pi / 1024 units
    int32_t zed;             // extrusion depth of the copies
    float x0, x1, y0, y1, z; // the view window the tick computes
    uint8_t keep_bg, path_on;
    int32_t levels, alfa;
    uint8_t colour1[3], colour2[3], colour3[3];
};

// One coastline point: new_line starts a polyline, skip leaves out the segment that ends here.
struct VecPoint {
    uint8_t new_line, skip;
    float lon, lat;
};
static_assert(sizeof(VecPoint) == 12);

struct VecKeyframe {
    int32_t duration, v1, v2, v3, tilt_y, tilt_x, zed;
};

struct VecCity {
    char name[VECWRL_TEXT + 1];
    int32_t population;
    float lat, lon;
};

struct VecEvent {
    int32_t when[6];
    float magnitude, size;
    char text[VECWRL_TEXT + 1];
    char label[VECWRL_TEXT + 1];
    float lat, lon;
};

// The tables loaded at init, read-only afterwards.
struct VecWorldData {
    VecKeyframe keys[VECWRL_KEYFRAMES];
    int32_t key_count, key_total;
    std::vector<VecPoint> points;
    std::vector<VecCity> cities;
    std::vector<VecEvent> events;
    Picture map;   // heightmap_.tga, 32-bit
    Picture depth; // deepness_.tga, 8-bit
};

extern VecWorldData VECWRL_DATA;

void vecwrl_dispatch(uint8_t command, ModuleCall* call);
// Builds the panel over the template state into the call record.
void vecwrl_panel(VecWorldState* st, ModuleCall* call);

// The text readers of the data files (the text need not end in a zero byte).
void vecwrl_read_keys(const char* text, int32_t length, VecWorldData* d);
void vecwrl_read_points(const char* text, int32_t length, std::vector<VecPoint>* points);
void vecwrl_read_cities(const char* text, int32_t length, std::vector<VecCity>* cities);
void vecwrl_read_events(const char* text, int32_t length, std::vector<VecEvent>* events);

// The view window of show time now.
void vecwrl_tick(VecWorldState* st, int32_t now);
// The screen point of (lon, lat): the window's corners (x0, y0) and (x1, y1) go to (0, 0) and the
// frame size at 1280 x 720.
void vecwrl_project(const VecWorldState* st, double lon, double lat, double* sx, double* sy);
void vecwrl_render(const VecWorldState* st, uint32_t* frame, int32_t slot);

} // namespace tv
