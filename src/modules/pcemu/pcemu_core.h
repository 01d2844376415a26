// The 8086 core of the PC emulator: one machine per process. The core does not know the opcode map:
// every opcode byte goes through decode tables that the BIOS image carries, and the core carries out 49
// numbered operation groups (cases), the flag rules, the interrupt entry and the host call through which
// the BIOS reaches the console, the clock and the disk images. Registers and flags live in the emulated
// memory itself, so every operand is a memory address.
#pragma once

#include <atomic>
#include <cstdint>

namespace tv {

// Every segment:offset pair without the 20-bit wrap: 1 MB plus 65520 bytes.
constexpr uint32_t PCEMU_MEM_SIZE = 0x10FFF0;
// Bytes behind the memory that a word or a far pointer at the very top reaches; never shown.
constexpr uint32_t PCEMU_MEM_SLACK = 16;
constexpr uint32_t PCEMU_REGS = 0xF0000;    // the register file
constexpr uint32_t PCEMU_BIOS_AT = 0xF0100; // F000:0100, where the BIOS image starts
constexpr int32_t PCEMU_BIOS_SIZE = 65280;
constexpr uint32_t PCEMU_TABLE_LIST = 0xF0103; // the BIOS's u32 table addresses
constexpr int32_t PCEMU_TABLE_COUNT = 52;
constexpr int32_t PCEMU_TABLE_SIZE = 256;
constexpr uint32_t PCEMU_TEXT_PAGE = 0xB8000;
constexpr uint32_t PCEMU_CURSOR_COLUMN = 0x49D;
constexpr uint32_t PCEMU_CURSOR_ROW = 0x49E;
constexpr uint32_t PCEMU_KEY_BYTE = 0x4A6;
constexpr int32_t PCEMU_RUN_LENGTH = 65536; // instructions between two timer interrupts

// Word registers of the register file (byte register r is at ((2r + r / 4) & 7): AL 0, AH 1, CL 2 ...).
enum PcemuReg : uint8_t {
    PC_AX,
    PC_CX,
    PC_DX,
    PC_BX,
    PC_SP,
    PC_BP,
    PC_SI,
    PC_DI,
    PC_ES,
    PC_CS,
    PC_SS,
    PC_DS,
    PC_ZERO,    // always 0: the segment of LEA
    PC_SCRATCH, // the immediate operand of the r/m-immediate group
};

// Register-file byte offsets of the flags, one byte each, 0 or 1.
enum PcemuFlag : uint8_t {
    PC_CF = 40,
    PC_PF,
    PC_AF,
    PC_ZF,
    PC_SF,
    PC_TF,
    PC_IF,
    PC_DF,
    PC_OF,
};

// Numbers of the decode tables in the BIOS's table list.
enum PcemuTable : uint8_t {
    PT_EA_SECOND = 0, // r/m rows for mod 1 and 2: second index register, first index register,
    PT_EA_FIRST = 1,  // displacement multiplier, default segment; 4 to 7 the same for mod 0
    PT_EA_SCALE = 2,
    PT_EA_SEGMENT = 3,
    PT_EA_MOD0 = 4,
    PT_CASE = 8,      // by translated id: the case
    PT_EXTRA = 14,    // a parameter of the case
    PT_SZP = 15,      // set SF, ZF and PF from the result
    PT_ARITH = 16,    // set AF and OF by the add/subtract rule
    PT_LOGIC = 17,    // clear CF and OF
    PT_BASE_LEN = 18, // instruction length in bytes
    PT_IMM_LEN = 19,  // immediate bytes per operand width
    PT_DISP_LEN = 20, // the length includes the ModRM displacement
    PT_JUMP_A = 21,   // 21 to 24 by (opcode >> 1) & 7: flag bytes of the conditional jump
    PT_FLAG_BITS = 25,
    PT_DAA = 27, // decimal adjusts: new AL, CF, AF in tables b - 1, b, b + 1, for b + 3 AF + 6 CF
    PT_DAS = 39,
    PT_PARITY = 50,
    PT_OPCODE = 51, // opcode byte to translated id
};

// Translated ids that the cases put in place of the opcode's own.
enum PcemuId : uint8_t {
    PID_ALU = 17, // 17 + ALU operation: the r/m-immediate group
    PID_ADC = 19, // also INC/DEC r/m, MUL/IMUL and the shifts
    PID_SUB = 22, // also NEG
    PID_INC_REG = 57,
    PID_JUMP = 67,
    PID_INTERRUPT = 76,
    PID_COMPARE = 92,
};

struct PcemuCore {
    uint8_t mem[PCEMU_MEM_SIZE + PCEMU_MEM_SLACK];
    uint8_t ports[65536];
    uint16_t ip;
    uint16_t count;        // instructions executed, wrapping: a run ends when it reaches 0
    uint8_t timer_pending; // set at the end of a run, taken by the next run's first allowed boundary
    uint8_t trap_latch;    // TF as it was before the last instruction
    uint8_t seg_count;     // segment-override prefix: 2 when set, counted down before each instruction
    uint8_t seg_reg;
    uint8_t rep_count;                 // repeat prefix, counted the same way
    uint8_t rep_mode;                  // repeat while ZF equals it
    uint8_t stopped;                   // the last run reached 0000:0000; the next starts at F000:0100
    uint8_t refused;                   // the BIOS's tables do not fit in memory: nothing runs
    uint32_t table[PCEMU_TABLE_COUNT]; // table bases, cached when the BIOS is loaded
    uint32_t op_to, op_from;           // operand addresses of the current instruction
    uint32_t op_source, op_dest, op_result;
    char console[128]; // guest console bytes waiting for their line end
    int32_t console_length;
    uint8_t console_cr; // the last console byte was CR: an LF after it ends no further line
    uint32_t told;      // bits of PcemuNote already logged
};
extern PcemuCore PCEMU;

// Host file handles of the disk call by DL: 0 the hard-disk image, 1 the floppy image, 2 the BIOS.
constexpr int32_t PCEMU_DISK_COUNT = 3;
extern int32_t PCEMU_DISKS[PCEMU_DISK_COUNT];

// The key offered to the guest: set by the input command, stored at 0x4A6 with interrupt 7 at the
// next timer interrupt.
extern std::atomic<uint8_t> KEY_PENDING;
extern std::atomic<uint8_t> KEY_CODE;

// Conditions logged once each, the first time the core or the module meets them.
enum PcemuNote : uint32_t {
    PCEMU_NOTE_DISK_INDEX = 1,    // a disk call with DL outside 0..2
    PCEMU_NOTE_BIOS_WRITE = 2,    // a write to the BIOS file
    PCEMU_NOTE_MEMORY_END = 4,    // a host transfer cut at the end of memory
    PCEMU_NOTE_CONSOLE = 8,       // guest console output goes to the log
    PCEMU_NOTE_TEXT_BOUNDS = 16,  // a text position past the host buffer
    PCEMU_NOTE_TABLE_NUMBER = 32, // a decimal adjust with a table number outside the list
    PCEMU_NOTE_CASE = 64,         // a translated id whose case does not exist
    PCEMU_NOTE_TWO_ROWS = 128,    // two rows render the one machine
    PCEMU_NOTE_DISK_COUNT = 256,  // disk calls answer with the whole byte count in AX
    PCEMU_NOTE_NO_NAME = 512,     // a file name not given
};
void pcemu_note(uint32_t note, const char* text);

inline uint16_t pcemu_word(uint32_t at) {
    return uint16_t(PCEMU.mem[at] | (PCEMU.mem[at + 1] << 8));
}
inline void pcemu_set_word(uint32_t at, uint16_t v) {
    PCEMU.mem[at] = uint8_t(v);
    PCEMU.mem[at + 1] = uint8_t(v >> 8);
}
inline uint16_t pcemu_reg(uint32_t r) {
    return pcemu_word(PCEMU_REGS + 2 * r);
}
inline void pcemu_set_reg(uint32_t r, uint16_t v) {
    pcemu_set_word(PCEMU_REGS + 2 * r, v);
}
inline uint8_t& pcemu_flag(uint32_t f) {
    return PCEMU.mem[PCEMU_REGS + f];
}
inline uint32_t pcemu_linear(uint16_t segment, uint16_t offset) {
    return 16u * segment + offset;
}

// Clears the whole machine: memory, registers, ports, counters, prefixes and notes.
void pcemu_core_clear();
// Caches the table bases of the BIOS loaded at F000:0100; false (and nothing will run) when a table
// would reach past the end of memory.
bool pcemu_core_cache_tables();
// One run: instructions until the counter wraps (then the timer interrupt is armed) or until execution
// reaches 0000:0000.
void pcemu_run();
// One instruction at CS:IP with its flags, trap and timer handling; 1 when it was the last of a run.
int32_t pcemu_step();
void pcemu_interrupt(uint8_t n);
uint16_t pcemu_flags_word();
void pcemu_set_flags_word(uint16_t flags);

// The host call of the BIOS (function 0 console, 1 local time, 2 disk read, 3 disk write).
void pcemu_host_call(uint8_t function);

} // namespace tv
