// What the parts of aviplay share: the clip bank's lists, thumbnails, readers and buffers, the clip
// selection and its sound, the clock, the render and the input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/file_names.h"
#include "base/line_fault.h"
#include "modules/picture/aviplay/aviplay.h"

namespace tv {

// Lists (engine thread, at init and for "load" lines).
void aviplay_bank_clear();
void aviplay_read_lists();
// What one clip line of a list did: placed its clip, named no clip file it may read (its name refused
// or the file missing), or placed nothing for another reason (no room, no place, too few fields).
// With a record (a script's "load" line), a bank or option number that is not wholly one and a midi
// note that is none are noted in it; the values are read as without.
enum class ClipLine { PLACED, NO_FILE, NOT_PLACED };
ClipLine aviplay_clip_line(const std::string& line, const FileOrigin& at, LineFault* fault = nullptr);
// The list path the thumbnail cache is named after.
DatName aviplay_main_list();

// Thumbnails, only while a display shows the GUI.
void aviplay_thumbnails();
void aviplay_cache_write();

// Readers and buffers.
// Opens the clip into a reader; 1 when playable (0 and the clip marked failed otherwise).
int32_t clip_open(ClipEntry* clip, AviClip* reader);
// (Re)allocates / frees the clip's stretch table and field buffer, under the bank's lock.
void clip_buffers(ClipEntry* clip);
void clip_free_buffers(ClipEntry* clip);
// Builds the stretch table of a clip of width x height for the frame size (no lock); the rows it
// fills go to *first and *rows. Null when the clip is shown unscaled.
int32_t* clip_stretch_table(const ClipEntry* clip, int32_t* first, int32_t* rows);
// Under the bank's lock: the pixels (bottom-up rows of the clip's width) of frame index of the reader's
// clip, or null. The index counts from the file's first frame.
const uint32_t* frame_fetch(AviClip* reader, int32_t index);

// Selection, release and sound (engine thread).
int32_t aviplay_find_clip(std::string_view path_or_name, int32_t except);
// Selects clip index for the row; with keep the new clip starts at the file frame the row last fetched.
void aviplay_select(AviplayState* st, int32_t row, int32_t index, bool keep);
void aviplay_release_clip(AviplayState* st, int32_t row);
// The loop range as positions (doubled for a deinterlaced clip).
int32_t aviplay_lo(const AviplayState* st);
int32_t aviplay_hi(const AviplayState* st);
bool aviplay_sound_owner(const AviplayState* st);
void aviplay_sound_open(AviplayState* st, const ClipEntry* clip);
void aviplay_sound_free();
// The stream of the clip sound that plays, 0 none.
uint32_t aviplay_sound_stream();
void aviplay_sound_restart(const AviplayState* st);
void aviplay_sound_volume(const AviplayState* st, int32_t row);
// Re-bases the clock at the current position (the offset stays apart from the origin).
void aviplay_rebase(AviplayState* st);
void aviplay_random_seek(AviplayState* st);
// The position moves to position now (the sound restarted there).
void aviplay_seek(AviplayState* st, int32_t position);
// The row lets its clip go as at the end of a clip that does not loop; group cycling picks the next.
void aviplay_clip_end(AviplayState* st, int32_t row);
void aviplay_set_paused(AviplayState* st, bool paused);

void aviplay_tick(AviplayState* st, int32_t row, int32_t elapsed);
void aviplay_render(ModuleCall* call, AviplayState* st);
void aviplay_input(ModuleCall* call, AviplayState* st);
// Forgets the buttons the rows saw last.
void aviplay_input_reset();
void aviplay_save(ModuleCall* call, const AviplayState* st);
void aviplay_parse(ModuleCall* call, AviplayState* st);
// Command 11: the panel over the state template; the release of its pictures.
void aviplay_panel(ModuleCall* call, AviplayState* st);
void aviplay_panel_release();

} // namespace tv
