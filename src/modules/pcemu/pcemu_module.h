// ms-dos: an emulated 8086 PC on a channel. It boots the BIOS and a disk image from the working folder
// once, runs one stretch of instructions per frame, takes keys from the channel's input and shows the
// machine as a picture: the raw bytes of its memory as pixels, with its text screen drawn over them.
// The machine is one for the whole process; a lock lets two rows share it safely.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

struct InputEvent;

void pcemu_dispatch(uint8_t command, ModuleCall* call);

// Boot with the three file names (BIOS, floppy image, hard-disk image; null or empty: not given). A
// hard-disk name beginning with '@' boots from the hard disk.
void pcemu_boot(const char* bios, const char* floppy, const char* hard_disk);
void pcemu_input(const InputEvent* event);
// Runs the machine once and draws it into the frame (FRAME_WIDTH x FRAME_HEIGHT); row names the
// rendering row.
void pcemu_render(uint32_t* frame, int32_t row);

} // namespace tv
