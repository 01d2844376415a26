// The orbit, depth and direction tables, built once at init.
#include <cmath>

#include "base/startup_state.h"
#include "base/util.h"
#include "modules/picture/twister/twister.h"

namespace tv {

void twister_tables_build(const uint8_t* depth_bytes) {
    TwisterTables& t = TWISTER;
    // Two turns of a ring of radius 128 around the middle of the frame.
    for (int32_t i = 0; i < TWISTER_TABLE; ++i) {
        // 1024 entries make one turn: entry 0 lies 128 below the middle, entry 256 lies 128 to its
        // right. The second turn lets an orbit position of up to 1023 plus a depth_shift of up to
        // 1023 index the tables without wrapping.
        const double a = i * 6.283185306 / 1024;
        t.orbit_x[i] = FRAME_WIDTH / 2 + static_cast<int32_t>(std::trunc(128 * std::sin(a)));
        t.orbit_y[i] = FRAME_HEIGHT / 2 + static_cast<int32_t>(std::trunc(128 * std::sin(a + 1.5707963265)));
    }
    // Four neighbouring depths share a column, since j / 4 is whole: depth 0 gives 1023, depth
    // 1340 gives 1023 - 585 = 438.
    for (int32_t j = 0; j < TWISTER_TABLE; ++j)
        t.depth_u[j] = 1023 - static_cast<int32_t>(std::trunc(std::sqrt((j / 4) * 1023.0)));
    // Depth 512 gives 128 + 256 = 384, depth 1536 gives -128 + 768 = 640.
    for (int32_t j = 0; j < TWISTER_TABLE; ++j)
        t.depth_shift[j] = static_cast<int32_t>(std::trunc(128 * std::sin(j * 6.283185306 / 2048))) + j / 2;
    if (!t.angle_map || !t.depth_map) return;
    for (int32_t a = 0; a < TWISTER_MAP; ++a)
        for (int32_t b = 0; b < TWISTER_MAP; ++b) {
            const int64_t cell = int64_t{a} * TWISTER_MAP + b;
            t.angle_map[cell] = static_cast<uint16_t>(
                util_direction_1024(TWISTER_MAP_MIDDLE, TWISTER_MAP_MIDDLE, b, a) % 1024);
            // The distance is truncated, then halved: row 300, column 400 gives 500 / 2 = 250, and
            // a byte of 20 makes it 270.
            const int32_t d = depth_bytes ? depth_bytes[cell] : 0;
            t.depth_map[cell] = static_cast<uint16_t>(
                d + static_cast<int32_t>(std::sqrt(static_cast<double>(a * a + b * b))) / 2);
        }
}

} // namespace tv
