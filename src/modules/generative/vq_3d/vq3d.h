// vq-3d: the 3D model viewer. Up to two models from the folder 3dview, object 1 and object 2, drawn
// into the channel frame as textured, flat-shaded, wireframe or dotted faces, optionally linked by
// merge lines and dots between their like vertices, each with its own position, rotation and scale
// animation, a master transform over both, mesh deformers (twist, pulse, spectrum distortion) and
// keyframe sequences that interpolate between models of the same vertex count. Textures are the 32-bit
// pictures of the picture registry or the frames of the four channels.
//
// The models are read at init from 3dview\list.txt. Each model is loaded three times per render
// channel: object 1's source copy, object 2's source copy and a working copy that the sequences and
// deformers write, so that channels rendering at once never share a copy. The sequences, dot styles,
// picture table and morph snapshots are module-wide; everything else a row needs is its Vq3dState.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"
#include "gfx/scene3d.h"

namespace tv {

constexpr int32_t VQ3D_MODELS_MAX = 100;
constexpr int32_t VQ3D_SEQUENCES_MAX = 21;
constexpr int32_t VQ3D_SEQUENCE_ENTRIES = 20;
constexpr int32_t VQ3D_PICTURES_MAX = 256;
constexpr int32_t VQ3D_SPRITES_MAX = 16384;
constexpr int32_t VQ3D_CHANNELS = 4;
constexpr int32_t VQ3D_DOT_STYLES = 3;
// The memory that all models' copies together may take: a model whose twelve copies would pass it is
// refused at init (its slot stays, empty).
constexpr int64_t VQ3D_MODEL_BUDGET = int64_t{256} << 20;

// The three model sets: each holds one scene per model and render channel.
enum Vq3dSet : int32_t { VQ3D_SOURCE1 = 0, VQ3D_SOURCE2 = 1, VQ3D_WORKING = 2, VQ3D_SETS = 3 };

struct Vq3dSequence {
    std::atomic<int32_t> start; // show time of the first frame that drew it, -1 not started
    int32_t count;
    int32_t duration[VQ3D_SEQUENCE_ENTRIES]; // ms
    int32_t model[VQ3D_SEQUENCE_ENTRIES];
    int32_t loop; // 1 loop, 0 once
};

struct Vq3dDotStyle {
    int32_t colour;
    int32_t size;
    uint8_t size_wrap;
    int32_t sin; // colour wave period, ms
    int32_t amp;
    int32_t mul;
    int32_t zsub;
    int32_t size_sin; // size wave period, ms
    int32_t size_amp;
    int32_t size_mul;
};

// One axis of an object's position: value (tenths of a unit), sine period (ms) and amplitude.
struct Vq3dPosAxis {
    int32_t pos, period, amp;
};
// One axis of an object's rotation: angle (1024 a turn), sine period (ms) and amplitude, spin period
// (ms, 0 off).
struct Vq3dRotAxis {
    int32_t angle, period, amp, spin;
};

// The animation fields of an object, which the master morph glides and its snapshot stores.
struct Vq3dAnim {
    int32_t scale, scale_time, scale_amp; // 2048 = 1.0, sine period (ms, 0 off), amplitude
    int32_t hor_s, hor_e;                 // near and far clip distances
    Vq3dPosAxis pos[3];                   // x, y, z
    Vq3dRotAxis rot[3];
};

struct Vq3dObject {
    int32_t model;
    int32_t model_txt;  // 0..255 picture index, -1..-4 the frame of channel 0..3
    int32_t model_line; // 1 solid antialiased wire, n > 1 dotted with every n-th step
    uint8_t model_tmap, model_on, model_flat;
    int32_t model_flat_level;
    uint8_t model_dots;
    int32_t model_alfa, model_dots_alfa;
    Vq3dAnim anim;
};

// The spectrum distortion and the morph deformer of one object.
struct Vq3dDeform {
    uint8_t fft_distort;
    int32_t distort_level;
    int32_t distort_type;      // 0..3
    int32_t distort_style;     // 0..3
    uint8_t distort_component; // axes: 4 x, 2 y, 1 z
    uint8_t distort_dir;       // the same bits: set +1, clear -1
    uint8_t obj_morph;
    int32_t obj_morph_type; // 0 twist, 1 pulse
    int32_t obj_morph_level;
    int32_t obj_morph_speed; // period, ms
    int32_t obj_morph_time;  // show time the morph was switched on
};

// The row state: reset writes the defaults into the template, which the host copies into a row.
struct Vq3dState {
    int32_t attach_time;
    Vq3dObject obj[2];
    int32_t pos_add[3];      // object 1's drift: one unit every n ms on x, y, z (0 off)
    int32_t pos_add_time[3]; // show time at which each drift was set
    int32_t render_effect[2];
    int32_t render_effect_level[2];
    uint8_t merge_on, merge_dir;
    int32_t merge_line; // -1 solid antialiased, else dotted with that step
    int32_t merge_skip;
    int32_t merge_alfa;
    uint8_t merge_dots;
    int32_t merge_dots_alfa;
    uint8_t keep_bg, clear_bg;
    int32_t levels;
    // Five colours of red, green, blue: object 1 wire, object 2 wire, merge lines, object 1 flat faces,
    // object 2 flat faces.
    uint8_t colours[15];
    uint8_t overlay; // kept and saved, no effect on the picture
    Vq3dDeform deform[2];
    int32_t master_rot[3]; // 8192 a turn
    int32_t master_pos[3]; // units
    int32_t master_scale;  // added to both scales
    int32_t master_morph_time;
    int32_t master_morph_start; // -1 none
    int32_t master_hor_s;
    uint8_t master_on;
    uint8_t master_obj_on[2];
    uint8_t show_effect[2]; // build-up running
    int32_t show_effect_time[2];
    int32_t show_effect_start[2];
};

// A record of a channel's overlay sprite list.
struct Vq3dSprite {
    int32_t x, y, x2, y2;
    uint8_t kind;   // 0 line, 1 dotted line, 2 dot sprite, 3 disc
    uint8_t colour; // dot-bank colour, or the dotted line's step
    uint8_t level;  // alpha
    uint8_t size;   // dot-bank size or disc radius
    uint8_t line_colour[3];
    uint8_t spare;
};

constexpr int32_t VQ3D_SPRITE_HASH = 2 * VQ3D_SPRITES_MAX; // a power of two

struct Vq3dSpriteList {
    Vq3dSprite* sprites; // VQ3D_SPRITES_MAX records, allocated at init
    int32_t count;
    // An open-addressed index of the listed dot sprites by (x, y, colour, size), so that each dot is
    // listed once: a slot holds a sprite number + 1 while its stamp is the list's current stamp, which
    // a clear advances.
    uint32_t* hash_slot;
    uint32_t* hash_stamp;
    uint32_t stamp;
};

// What the face callbacks of one channel draw with; the render fills it before each pass.
struct Vq3dDrawContext {
    Vq3dDotStyle dot;
    int32_t line_mode;
    const uint8_t* colour;  // red, green, blue in the row's state
    const uint8_t* colour4; // the row's colour 4, for discs
    int32_t alpha;
    int32_t effect;
    int32_t effect_level;
    int32_t flat_level;
    int32_t time; // the show time of the frame
};

extern int32_t VQ3D_MODEL_COUNT;
extern int32_t VQ3D_MODEL_SEQ[VQ3D_MODELS_MAX];
extern Vq3dSequence VQ3D_SEQUENCES[VQ3D_SEQUENCES_MAX];
extern int32_t VQ3D_SEQUENCE_LAST;
extern Scene3D VQ3D_MODEL_SETS[VQ3D_SETS][VQ3D_CHANNELS][VQ3D_MODELS_MAX];
extern Picture* VQ3D_PICTURES[VQ3D_PICTURES_MAX];
extern int32_t VQ3D_PICTURE_COUNT;
extern Vq3dDotStyle VQ3D_DOT_STYLE[VQ3D_DOT_STYLES];
extern Vq3dAnim VQ3D_MORPH_STORE[VQ3D_CHANNELS][2];
extern Vq3dSpriteList VQ3D_SPRITE_LIST[VQ3D_CHANNELS];
extern Vq3dDrawContext VQ3D_DRAW_CONTEXT[VQ3D_CHANNELS];
// The textured faces' rasteriser (the tests put a spy in).
extern void (*VQ3D_TRI_TEXTURED)(uint32_t* frame, int32_t slot, const Face3D* face);

void vq3d_dispatch(uint8_t command, ModuleCall* call);

} // namespace tv
