// earth: loads an elevation map, a surface colour map and a table of volcanoes, and draws each frame
// on light grey a stack of rings whose radius follows one row of the elevation map, each ring in the
// colours of the surface map's row, fainter inside and more opaque outward.
#pragma once

#include <cstdint>
#include <vector>

#include "base/module_call.h"
#include "gfx/picture.h"
#include "modules/generative/earth/earth_lines.h"

namespace tv {

constexpr int32_t EARTH_VOLCANOES_MAX = 650001;
constexpr int32_t EARTH_BANDS = 1280;
constexpr int32_t EARTH_BAND_ROOM = 16;
constexpr double EARTH_BAND_DEGREES = 0.140625;
constexpr int32_t EARTH_SAMPLES = 2560; // elevation samples a row
constexpr int32_t EARTH_TEXT = 63;      // characters of a name kept
constexpr int32_t EARTH_ROWS = 4;

struct EarthVolcano {
    char name[EARTH_TEXT + 1];
    char text[EARTH_TEXT + 1];
    float second;
    float latitude;
    int32_t key;
};

struct EarthBand {
    int32_t count;
    int32_t volcano[EARTH_BAND_ROOM];
};

struct EarthState {
    int32_t radius, sphere, phases, emul, step;
    int32_t centre_x, centre_y;
    int32_t sway[4]; // panel values nothing reads
    // Derived by the tick.
    float radius_f, sphere_f, emul_f, step_f;
    int32_t phase_count;
    float cx, cy;
};

struct EarthData {
    Picture elevation; // 8-bit
    Picture surface;   // 32-bit
    std::vector<EarthVolcano> volcanoes;
    EarthBand bands[EARTH_BANDS];
};

extern EarthData EARTH_DATA;

void earth_dispatch(uint8_t command, ModuleCall* call);
// Builds the panel over the template state into the call record.
void earth_panel(EarthState* st, ModuleCall* call);
// The volcano table from the file's text (a header line, then tab-separated records), sorted by key,
// and the latitude bands built from it.
void earth_read_volcanoes(const char* text, int32_t length, EarthData* d);
// Band of the latitude: (90 - 0.140625 (i + 1), 90 - 0.140625 i] is band i; -1 outside every band.
int32_t earth_band_of(double latitude);
void earth_tick(EarthState* st);
// The ring points of show time now into the row's point buffer, each ring joined round and, from the
// second on, joined to the ring before at every odd sample, drawn into the frame (when not null) as
// antialiased lines at the ring's opacity; the number of rings computed.
int32_t earth_rings(const EarthState* st, int32_t now, int32_t row, uint32_t* frame);

} // namespace tv
