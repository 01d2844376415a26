// alfapic: two pictures of the module's picture table drawn into a row's frame, each at a position
// that can swing on sine paths, either alpha-blitted (panned inside a picture larger than the
// frame) or turned and scaled about a point; with the blend mode on, each goes into its own frame
// and the two are blended by one of the ten blend kernels.
//
// The table holds the pictures of alfapic\list.txt (registered under "alfapic") and, after every
// module is loaded, the other modules' 32-bit pictures, 64 at most.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "modules/picture/pic_table.h"

namespace tv {

constexpr int32_t ALFAPIC_MAX_PICTURES = 64;

// The fields of one of the two pictures (keys "x1", "x2" and so on).
struct AlfapicPicture {
    int32_t pic;             // table index ("pic1" and "pic2" lines name the registered picture)
    int32_t x, y;            // pan, 0..1024 of the overhang; rotation-centre offset when turned
    int32_t xx, yy;          // position
    int32_t xadd, yadd;      // sine amplitudes of the position
    int32_t xaddt, yaddt;    // sine periods in ms, 0 no swing
    int32_t alfa;            // level of the plain blit, 0 not drawn
    int32_t roto;            // turned and scaled (a byte)
    int32_t roto_time;       // period of the angle swing, ms
    int32_t roto_angle;      // fixed angle, 1024 a turn
    int32_t roto_angle_add;  // period of a full turn, ms, 0 no spin
    int32_t roto_time_angle; // amplitude of the angle swing, 1024 a turn
    int32_t roto_scale;      // 1024 is ten times the picture's size
};

struct AlfapicState {
    int32_t clear_bg;    // 0..1
    int32_t level;       // blend level of the two pictures
    int32_t blend;       // blend kernel 0..9
    int32_t blend_mode;  // each picture into its own frame, then blended
    int32_t overlay;     // 0..255, kept and saved
    AlfapicPicture p[2]; // pictures 1 and 2
};

void alfapic_dispatch(uint8_t command, ModuleCall* call);
// Command 11: the panel over the state template.
void alfapic_panel(ModuleCall* call, AlfapicState* st);

namespace alfapic {
extern PicTable table;
} // namespace alfapic

} // namespace tv
