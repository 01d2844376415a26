// aviplay: video clips on a channel. At init a module-wide clip bank is read from one or two clip
// lists: up to 2600 AVI clips under dat\aviplay\, each on a letter key of one of 100 banks, with its
// options (loop, ping-pong, part of the file, next and previous clip, group, sound, deinterlacing,
// scaling) and, while a display shows the GUI, a 36 x 27 thumbnail (from a picture beside the clip,
// the list's thumbnail cache, or the clip's middle frame).
//
// Each row plays one clip of the bank: its position runs from the show clock at an adjustable speed
// and direction, loops, turns or chains to the next clip; the decoded frame is scaled into the row's
// frame, cross-faded from the previous clip on a switch and blended between frames at slow speeds.
// One clip sound plays for the module, its volume set by fader 1. Rows 0 and 1 form a pair: a frame
// row 0 decoded is handed to row 1 when both show it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>

#include "base/file_names.h"
#include "base/module_call.h"
#include "gfx/picture.h"
#include "platform/avi_reader.h"

namespace tv {

constexpr int32_t AVIPLAY_MAX_CLIPS = 2600;
constexpr int32_t AVIPLAY_BANKS = 100;
constexpr int32_t AVIPLAY_KEYS = 26;
constexpr int32_t AVIPLAY_ROWS = 4;
constexpr int32_t AVIPLAY_PATH = 128; // paths: at most 127 characters
constexpr int32_t AVIPLAY_NAME = 32;  // names: at most 31 characters
constexpr int32_t AVIPLAY_THUMB_W = 36, AVIPLAY_THUMB_H = 27;
constexpr int32_t AVIPLAY_PREVIEW_W = 80, AVIPLAY_PREVIEW_H = 60;
// The thumbnail cache is one picture 36 wide and 27 rows a clip (and a header row) high, at most
// 65535 rows: larger banks keep no cache.
constexpr int32_t AVIPLAY_CACHE_MAX_CLIPS = (65535 - 1) / AVIPLAY_THUMB_H;

// The order in which free keys are handed out; also the layout of the panel's key grid.
extern const char KEY_ORDER[AVIPLAY_KEYS + 1];

// One clip of the bank; text fields end with a zero byte. The names of the files it reads passed the
// file layer's gate when its line was read.
struct ClipEntry {
    char path[AVIPLAY_PATH]; // "dat\aviplay\<file>"
    DatName file;            // "aviplay\<file>": the clip under dat/
    uint8_t opened;          // width, height, fps and frame_count are valid
    uint8_t failed;          // never opened again; letter keys skip it
    int32_t width, height;
    double fps; // doubled when deinterlaced (positions then count fields)
    int32_t frame_count;
    int32_t shown; // position last handed to the frame fetch (atomic access)
    uint8_t bank;
    uint8_t key; // a letter of KEY_ORDER
    int32_t midi;
    int32_t users; // rows playing the clip (atomic access)
    uint8_t preload;
    uint8_t loop;
    uint8_t pingpong;
    int32_t start_frame, end_frame; // -1: the first / last frame of the file
    int32_t loop_in, loop_out;      // -1: the whole clip
    char name[AVIPLAY_NAME];
    char group[AVIPLAY_NAME];
    char next[AVIPLAY_NAME], prev[AVIPLAY_NAME];
    uint8_t has_sound;
    char sound_path[AVIPLAY_PATH]; // "dat\aviplay\<file>"
    DatName sound;                 // "aviplay\<file>": the sound under dat/
    uint8_t direct_stream;
    uint8_t deinterlace;
    uint8_t even_field;
    uint8_t zoom_all;
    uint8_t nostretch;
    // Per frame pixel the byte offset of its source pixel, for the rows stretch_first ..
    // stretch_first + stretch_rows - 1 (the rows outside are black); null when the clip is not scaled.
    int32_t* stretch_table;
    int32_t stretch_first, stretch_rows;
    uint32_t* field_buffer; // width x height: the line-doubled field of a deinterlaced clip
    DatName thumb_name;     // "aviplay\<file>.tga", under dat/ beside the clip
    Picture thumb;          // 36 x 27, or no pixels
};

struct ClipBank {
    int32_t bank_count[AVIPLAY_BANKS]; // clips placed on each bank
    int32_t clip_count;
    std::mutex lock; // guards buffer (re)allocation and every frame fetch
    ClipEntry clips[AVIPLAY_MAX_CLIPS];
};

// The row state; the host copies the template into a row at attach. Positions count frames, or fields
// of a deinterlaced clip.
struct AviplayState {
    int32_t bank;
    int32_t clip; // index into the bank, -1 none
    AviClip reader;
    int32_t start_offset; // file frame of position 0
    int32_t length;       // frames of the clip's part of the file
    int32_t origin;       // position at base_time
    int32_t base_time;    // show time (ms) the position runs from
    int32_t position;
    int32_t last_shown; // position of the previous render, -1 after a switch
    float position_f;
    int32_t held_position; // while paused
    int32_t direction;     // 0 forward, 1 backward
    int32_t loop_start, loop_end;
    int32_t speed_active;
    int32_t speed;                           // -128..128: rate = fps x (speed + 128) / 128
    int32_t speed_pending;                   // waits for its re-base at the next tick, -1 none
    const uint32_t* frame;                   // last fetched frame
    int32_t rewind_forward, rewind_backward; // ms of clip time added per tick
    uint8_t rand_frame;
    uint8_t mouse_pos;
    uint8_t paused;
    uint8_t keep_position;
    int32_t step;        // pending step of the held position
    int32_t offset;      // constant position offset
    int32_t group_timer; // ms to the next random clip of the group; 0 = off
    int32_t group_interval;
    char group_name[AVIPLAY_NAME];
    uint32_t sound_owner; // the number of the clip sound this row started, 0 none
    uint8_t direct_stream;
    uint8_t crossfade;
    int32_t switch_time; // show time of the last switch while its fade runs, -1 none
    int32_t fade_ms;
    float prev_position_f;
    uint8_t chain_told; // a missing next or previous clip was logged for this clip
};

void aviplay_dispatch(uint8_t command, ModuleCall* call);

// The module-wide parts, shared by every row.
namespace aviplay {
extern ClipBank bank;
extern uint32_t list_hash;
extern int32_t forced_bank;     // -1 none
extern int32_t free_bank_start; // first bank automatic placement searches
// The frame row 0 hands to row 1, under its lock.
struct FrameShare {
    std::mutex lock;
    uint32_t* buffer; // FRAME_WIDTH x FRAME_HEIGHT
    uint8_t requested;
    int32_t clip, frame; // the clip and position row 1 asks for
    uint8_t ready;
    int32_t ready_clip, ready_frame; // what the buffer holds once ready
};
extern FrameShare share;
extern uint32_t* preview[AVIPLAY_ROWS]; // 80 x 60, made while the GUI shows the row
extern uint8_t preview_made[AVIPLAY_ROWS];
// The panel's transport buttons that light for a few frames (the steps, the loop points): frames left.
constexpr int32_t AVIPLAY_BUTTONS = 10;
constexpr int32_t AVIPLAY_STEP_BACK = 5, AVIPLAY_STEP_FORWARD = 6;
extern uint8_t button_lit[AVIPLAY_BUTTONS];
} // namespace aviplay

// The list hash over one more line.
uint32_t aviplay_hash_line(uint32_t hash, std::string_view line);

} // namespace tv
