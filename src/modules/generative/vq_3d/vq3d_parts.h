// What the parts of vq-3d share: the model store, the parameter lines, the render, the deformers, the
// face callbacks with their sprite list, and the keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modules/generative/vq_3d/vq3d.h"

namespace tv {

// The object of a model in one set and channel; null for a model that did not load.
Object3D* vq3d_object(int32_t set, int32_t channel, int32_t model);

// Init: reads 3dview\list.txt into the model store and the sequences (what an earlier init left is
// released first); the release.
void vq3d_models_read();
void vq3d_models_free();

// The defaults of a row, with the show time as the attach time.
void vq3d_defaults(Vq3dState* st);

void vq3d_parse(ModuleCall* call, Vq3dState* st, int32_t row);
void vq3d_save(const Vq3dState* st, void (*write_line)(const char* line));
// The words of the parameter table that a save does not write (the master and show words), in table
// order.
std::vector<std::string> vq3d_unsaved_words();
void vq3d_input(Vq3dState* st, const ModuleCall* call);
// Command 11: the panel over the template, handed back in the call record.
void vq3d_panel(Vq3dState* st, ModuleCall* call);

// Commands 4 and 12 for a channel 0..3.
void vq3d_render(Vq3dState* st, int32_t channel, FrameSlot* slot);
void vq3d_bands(int32_t channel, uint32_t* frame);

// n values of the analysis track from its current frame on; zeros past the track's end.
void vq3d_spectrum_read(float* out, int32_t n);
// sin(2 pi (t mod period) / period); 0 for a period of 0.
double vq3d_wave(int64_t t, int32_t period);

// Sequence playback into the working copy of the model on the channel: false when the sequence does
// not exist (nothing written).
bool vq3d_sequence_play(int32_t sequence, int32_t channel, int32_t model, int32_t now);
// The morph deformers and the spectrum distortion, from src into dst (which may be src): only the
// model vertices, up to the smaller of the two counts.
void vq3d_pulse(const Object3D* src, Object3D* dst, int32_t period, int32_t start, int32_t now);
void vq3d_twist(const Object3D* src, Object3D* dst, int32_t level, int32_t period, int32_t start,
                int32_t now);
void vq3d_spectrum(const Object3D* src, Object3D* dst, const Vq3dDeform& d, int32_t now);
// Copies the model vertices of src into dst, up to the smaller count.
void vq3d_copy_vertices(const Object3D* src, Object3D* dst);

// The face callbacks (user: the frame; slot: the channel).
void vq3d_face_wire(void* user, int32_t slot, Face3D* face);
void vq3d_face_flat(void* user, int32_t slot, Face3D* face);
void vq3d_face_flat_add(void* user, int32_t slot, Face3D* face);
void vq3d_face_textured(void* user, int32_t slot, Face3D* face);
void vq3d_face_dots(void* user, int32_t slot, Face3D* face);

// The face effects on a face's projected points.
void vq3d_fold(Face3D* face, int32_t level);
void vq3d_shear(Face3D* face, int32_t level);
bool vq3d_skipped(int32_t face_index);
// The shaded colour of a face for a flat level.
Rgb vq3d_shade(const Face3D* face, const uint8_t* colour, int32_t flat_level);

// A dot style's colour 0..31 and size 0..39 for phase n at depth tz.
int32_t vq3d_dot_colour(const Vq3dDotStyle& d, int32_t n, int32_t now);
int32_t vq3d_dot_size(const Vq3dDotStyle& d, int32_t n, float tz, int32_t now);
// A dot of the bank centred on (x, y), alpha-blended at the level, where it fits the frame.
void vq3d_dot_draw(uint32_t* frame, int32_t x, int32_t y, int32_t colour, int32_t size, int32_t level);
// Draws the channel's sprite list in order and empties it.
void vq3d_sprites_draw(uint32_t* frame, int32_t channel);
void vq3d_sprites_clear(int32_t channel);

} // namespace tv
