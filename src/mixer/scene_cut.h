// Scene cuts: a timed transition of the whole output from the picture shown when the cut started to
// the live output, chosen by name from six kinds.
#pragma once

#include <cstdint>

#include "base/line_fault.h"

namespace tv {

using CutRender = void (*)(uint32_t* work, const uint32_t* old_picture, const uint32_t* new_picture,
                           int32_t elapsed, int32_t duration, int32_t param);

struct SceneCut {
    const char* name; // null ends the table
    void (*start)(uint32_t* old_picture);
    int32_t takes_snapshot;
    CutRender render;
    int32_t (*parse)(const char* text, LineFault* fault);
};

enum SceneCutState : uint8_t { CUT_IDLE = 0, CUT_START = 1, CUT_RUN = 2, CUT_START_PAD = 3 };

constexpr int SCENE_CUT_COUNT = 6;
extern const SceneCut SCENE_CUTS[SCENE_CUT_COUNT + 1];
extern uint8_t SCENECUT_STATE;
extern uint8_t SCENECUT_INDEX;
extern int32_t SCENECUT_PARAM;
extern int32_t SCENECUT_DURATION;
extern int32_t SCENECUT_START_TIME;

// Row of the cut with exactly this name, or -1.
int32_t mixer_cut_find(const char* name);
// A request from the script: false when the name is unknown. A running cut is replaced. The fault record,
// when one is given, gets what the parameter's reader answers (as field 0: the parameter text).
bool mixer_cut_request(const char* name, int32_t duration, const char* param_text,
                       LineFault* fault = nullptr);
// A request from the launch pad (parameter 100).
void mixer_cut_request_pad(int32_t index, int32_t duration);
// Allocates the motion store of the frame size (from the mixer's set-up), and releases it with no cut
// running.
void mixer_cut_mesh_init();
void mixer_cut_mesh_release();
// The compose's steps: the snapshot at the start of the frame, and the cut over OUTPUT_FRAME.
void mixer_stage_cut_snapshot();
void mixer_stage_scene_cut();

void mixer_cut_blow_start(uint32_t* old_picture);
void mixer_cut_blow(uint32_t* work, const uint32_t* old_picture, const uint32_t* new_picture, int32_t elapsed,
                    int32_t duration, int32_t param);
void mixer_cut_stripe_shift_start(uint32_t* old_picture);
void mixer_cut_stripe_shift(uint32_t* work, const uint32_t* old_picture, const uint32_t* new_picture,
                            int32_t elapsed, int32_t duration, int32_t param);
// "ver" 1, any other text 0; a text other than "hor" and the empty one is noted as naming nothing.
int32_t mixer_cut_stripe_shift_parse(const char* text, LineFault* fault = nullptr);
void mixer_cut_block_move_start(uint32_t* old_picture);
void mixer_cut_block_move(uint32_t* work, const uint32_t* old_picture, const uint32_t* new_picture,
                          int32_t elapsed, int32_t duration, int32_t param);
void mixer_cut_motion_start(uint32_t* old_picture);
void mixer_cut_motion(uint32_t* work, const uint32_t* old_picture, const uint32_t* new_picture,
                      int32_t elapsed, int32_t duration, int32_t param);

} // namespace tv
