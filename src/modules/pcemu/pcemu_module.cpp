#include "modules/pcemu/pcemu_module.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "base/files.h"
#include "base/log.h"
#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "modules/pcemu/pcemu_core.h"
#include "modules/pcemu/pcemu_text.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

uint8_t STATE[1];        // nothing of the machine belongs to a row
std::mutex MACHINE_LOCK; // over boot, run and draw: one machine, possibly two rendering rows
int32_t LAST_ROW = -1;   // the row that rendered last

// The emulator's files lie in the working folder under the names the module was given.
int open_file(const std::string& name, int flags, bool given) {
    return given ? file_host_open(name.c_str(), flags) : -1;
}

void close_disks() {
    for (int32_t& fd : PCEMU_DISKS) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

// Reads the BIOS image to F000:0100, at most 65280 bytes.
void read_bios(int fd) {
    if (fd < 0) return;
    int64_t done = 0;
    while (done < PCEMU_BIOS_SIZE) {
        ssize_t n = ::pread(fd, PCEMU.mem + PCEMU_BIOS_AT + done, size_t(PCEMU_BIOS_SIZE - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
}

} // namespace

void pcemu_boot(const char* bios, const char* floppy, const char* hard_disk) {
    std::lock_guard<std::mutex> lock(MACHINE_LOCK);
    close_disks();
    pcemu_core_clear();
    KEY_PENDING.store(0);
    LAST_ROW = -1;
    pcemu_set_reg(PC_CS, 0xF000);

    std::string hd = hard_disk ? hard_disk : "";
    uint8_t dl = 0;
    if (!hd.empty() && hd[0] == '@') {
        dl = 0x80;
        hd.erase(0, 1);
    }
    PCEMU.mem[PCEMU_REGS + 4] = dl;
    log("DL: %x - %s", dl, hd.c_str());

    const bool have_hd = !hd.empty(), have_floppy = floppy && *floppy, have_bios = bios && *bios;
    if (!have_hd || !have_floppy || !have_bios)
        pcemu_note(PCEMU_NOTE_NO_NAME, "> ms-dos < a file name not given leaves its disk closed");
    // The images take the guest's writes; the BIOS file is only read.
    PCEMU_DISKS[0] = open_file(hd, O_RDWR, have_hd);
    PCEMU_DISKS[1] = open_file(have_floppy ? floppy : "", O_RDWR, have_floppy);
    PCEMU_DISKS[2] = open_file(have_bios ? bios : "", O_RDONLY, have_bios);
    log("bios: %d floppy: %d disk: %d (%s)", PCEMU_DISKS[2], PCEMU_DISKS[1], PCEMU_DISKS[0], hd.c_str());

    // The hard disk's sector count over AX (low word) and CX; 0 without a disk, all ones when its
    // length cannot be had.
    uint32_t sectors = 0;
    if (have_hd) {
        off_t end = ::lseek(PCEMU_DISKS[0], 0, SEEK_END);
        sectors = end < 0 ? 0xFFFFFFFFu : uint32_t(uint64_t(end) >> 9);
    }
    pcemu_set_reg(PC_AX, uint16_t(sectors));
    pcemu_set_reg(PC_CX, uint16_t(sectors >> 16));

    PCEMU.ip = 0x100;
    read_bios(PCEMU_DISKS[2]);
    pcemu_core_cache_tables();
    pcemu_text_clear();
}

void pcemu_input(const InputEvent* event) {
    if (event->ctrl) return;
    if (event->type == INPUT_KEY_DOWN) {
        uint8_t key = event->key;
        if (key >= 'A' && key <= 'Z' && !event->shift) key = uint8_t(key + 32);
        KEY_CODE.store(key, std::memory_order_relaxed);
        KEY_PENDING.store(1, std::memory_order_release);
    } else if (event->type == INPUT_KEY_UP) {
        KEY_PENDING.store(0, std::memory_order_release);
    }
}

void pcemu_render(uint32_t* frame, int32_t row) {
    std::lock_guard<std::mutex> lock(MACHINE_LOCK);
    if (LAST_ROW >= 0 && row != LAST_ROW)
        pcemu_note(PCEMU_NOTE_TWO_ROWS, "> ms-dos < two rows share the one machine: each runs it in turn");
    LAST_ROW = row;

    pcemu_run();
    KEY_PENDING.store(0, std::memory_order_release); // a key is offered to one run only

    gfx_clear(frame);
    const uint64_t room = uint64_t(FRAME_WIDTH) * uint64_t(FRAME_HEIGHT) * 4;
    std::memcpy(frame, PCEMU.mem, size_t(std::min<uint64_t>(PCEMU_MEM_SIZE, room)));
    pcemu_text_merge(PCEMU.mem + PCEMU_TEXT_PAGE);
    pcemu_text_draw(frame);
    if (PCEMU.ports[0x3D8] & 2) log("mem update");
}

void pcemu_dispatch(uint8_t command, ModuleCall* call) {
    switch (command) {
    case MODCMD_INIT: pcemu_boot("bios", "Dos6.22.img", "hd.img"); break;
    case MODCMD_INPUT:
        if (call->arg) pcemu_input(static_cast<const InputEvent*>(call->arg));
        break;
    case MODCMD_RENDER:
        if (call->frame && *call->frame) pcemu_render(*call->frame, call->layer);
        break;
    case MODCMD_PARSE: module_line_unknown(call); break; // the machine reads no lines
    default: break;
    }
    call->state = STATE;
    call->state_size = sizeof STATE;
}

} // namespace tv
