// stellar: a star catalogue seen through a turning, moving camera: each star a dot sized by its
// nearness, yellow lines through the stars of each constellation, dotted links from every star to its
// nearest neighbour, and the names. It draws over the channel's previous picture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t STELLAR_STARS_MAX = 21000;
constexpr int32_t STELLAR_NAME = 128; // characters of a name
constexpr int32_t STELLAR_CONSTELLATIONS = 88;
constexpr int32_t STELLAR_ROWS = 4;
constexpr int32_t STELLAR_CATALOGUE_NAME = -1; // a "HR" or "HIP" number
constexpr int32_t STELLAR_OTHER_NAME = -2;

extern const char* const STELLAR_CONSTELLATION_NAMES[STELLAR_CONSTELLATIONS];

struct StellarStar {
    float x, y, z;
    char name[STELLAR_NAME + 1];
    Picture label; // the name in the 6x6 proportional font, white on transparent
    int32_t group; // constellation index, or one of the two kinds above
    float brightness;
    int32_t nearest; // index of the nearest other star, -1 for none
};

// Where a row's camera put a star in its last render.
struct StellarView {
    float sx, sy, depth;
    int32_t x, y;
    uint8_t visible;
};

// The panel's values and the camera the tick derives from them.
struct StellarState {
    int32_t pos_x, pos_y, pos_z;
    int32_t ang_x, ang_y, ang_z;
    int32_t zoom;
    uint8_t keep_bg;
    int32_t alfa, levels;
    float offset_x, offset_y, depth_offset;
    float angle_x, angle_y, angle_z;
    float zoom_f;
};

// The table: the first STELLAR_COUNT records hold the catalogue.
extern StellarStar STELLAR_STARS[STELLAR_STARS_MAX];
extern int32_t STELLAR_COUNT;
extern std::vector<StellarView> STELLAR_VIEWS[STELLAR_ROWS];

void stellar_dispatch(uint8_t command, ModuleCall* call);
// Command 11: the panel over the template, handed back in the call record.
void stellar_panel(StellarState* st, ModuleCall* call);

// The catalogue's text into the table (names, groups, labels and neighbour links); the table is
// emptied first.
void stellar_read_catalogue(const char* text, int32_t length);
void stellar_release_table();
// Groups of the names: a catalogue prefix, a constellation (the last in the list that the name holds)
// or another name.
void stellar_assign_groups(std::span<StellarStar> stars);
// Nearest other star of each, through a spatial grid, and by comparing every pair: the same links.
void stellar_link_neighbours(std::span<StellarStar> stars);
void stellar_link_neighbours_plain(std::span<StellarStar> stars);

void stellar_tick(StellarState* st);
void stellar_render(const StellarState* st, uint32_t* frame, int32_t row);

} // namespace tv
