// The host call: the BIOS's way to the console, the clock and the disk images. Every guest address and
// length is checked against the emulated memory before anything is transferred.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "base/log.h"
#include "modules/pcemu/pcemu_core.h"

namespace tv {

namespace {

constexpr int32_t CONSOLE_LINE_MAX = 100; // escaped characters in one log line

void console_flush() {
    PcemuCore& c = PCEMU;
    c.console[c.console_length] = 0;
    log("ms-dos > %s", c.console);
    c.console_length = 0;
}

// Guest bytes gather into log lines: CR, LF or CR LF ends a line; other control bytes and bytes above
// 126 are written as \xNN, so guest output never reaches the terminal raw.
void console_put(uint8_t ch) {
    PcemuCore& c = PCEMU;
    pcemu_note(PCEMU_NOTE_CONSOLE, "> ms-dos < guest console output goes to the log, control bytes escaped");
    const bool after_cr = c.console_cr;
    c.console_cr = ch == '\r';
    if (ch == '\r' || (ch == '\n' && !after_cr)) {
        console_flush();
        return;
    }
    if (ch == '\n') return;
    char piece[5];
    if (ch == '\\')
        std::snprintf(piece, sizeof piece, "\\\\");
    else if (ch < 32 || ch > 126)
        std::snprintf(piece, sizeof piece, "\\x%02x", ch);
    else
        std::snprintf(piece, sizeof piece, "%c", ch);
    for (const char* p = piece; *p; ++p) c.console[c.console_length++] = *p;
    if (c.console_length >= CONSOLE_LINE_MAX) console_flush();
}

// The guest buffer at ES:BX, cut to the end of memory; its usable length.
uint32_t guest_buffer(uint32_t* at, uint32_t wanted) {
    *at = pcemu_linear(pcemu_reg(PC_ES), pcemu_reg(PC_BX));
    uint32_t room = PCEMU_MEM_SIZE - *at;
    if (wanted <= room) return wanted;
    pcemu_note(PCEMU_NOTE_MEMORY_END, "> ms-dos < a host transfer past the end of memory is cut there");
    return room;
}

void local_time() {
    uint32_t at;
    constexpr uint32_t BYTES = 9 * 4;
    if (guest_buffer(&at, BYTES) < BYTES) return;
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    const int32_t fields[9] = {t.tm_sec,  t.tm_min,  t.tm_hour, t.tm_mday, t.tm_mon,
                               t.tm_year, t.tm_wday, t.tm_yday, t.tm_isdst};
    for (int32_t i = 0; i < 9; ++i)
        for (int32_t b = 0; b < 4; ++b) PCEMU.mem[at + 4 * i + b] = uint8_t(uint32_t(fields[i]) >> (8 * b));
}

// Reads or writes AX bytes between ES:BX and the image chosen by DL at sector BP + 65536 x SI; AX
// becomes the number of bytes moved (0 on failure).
void disk_transfer(bool write) {
    const uint32_t dl = PCEMU.mem[PCEMU_REGS + 4];
    const uint32_t wanted = pcemu_reg(PC_AX);
    pcemu_set_reg(PC_AX, 0);
    if (dl >= uint32_t(PCEMU_DISK_COUNT)) {
        pcemu_note(PCEMU_NOTE_DISK_INDEX, "> ms-dos < disk calls with DL outside 0 to 2 are refused");
        return;
    }
    if (write && dl == 2) {
        pcemu_note(PCEMU_NOTE_BIOS_WRITE, "> ms-dos < the BIOS file is never written");
        return;
    }
    const int fd = PCEMU_DISKS[dl];
    if (fd < 0) return;
    uint32_t at;
    const uint32_t length = guest_buffer(&at, wanted);
    const int64_t offset = (int64_t(pcemu_reg(PC_BP)) + 65536 * int64_t(pcemu_reg(PC_SI))) * 512;
    uint32_t done = 0;
    while (done < length) {
        ssize_t n = write ? ::pwrite(fd, PCEMU.mem + at + done, length - done, offset + done)
                          : ::pread(fd, PCEMU.mem + at + done, length - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += uint32_t(n);
    }
    pcemu_note(PCEMU_NOTE_DISK_COUNT, "> ms-dos < disk calls answer with the whole byte count in AX");
    pcemu_set_reg(PC_AX, uint16_t(done));
}

} // namespace

void pcemu_host_call(uint8_t function) {
    switch (function) {
    case 0: console_put(PCEMU.mem[PCEMU_REGS]); break;
    case 1: local_time(); break;
    case 2:
    case 3: disk_transfer(function == 3); break;
    default: break;
    }
}

} // namespace tv
