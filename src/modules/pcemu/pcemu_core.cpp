/*
 * Interprets 8086 code for one machine held in the global PCEMU, whose registers and flags are
 * bytes of its own memory at PCEMU_REGS. pcemu_step splits an instruction into I, looks up an id
 * and from it a case, runs execute, then moves IP and sets flags by the table rows of the id; some
 * cases change I.id to choose other rows. The tables lie in that memory, so
 * pcemu_core_cache_tables must succeed after memory is filled and before pcemu_run. The state is
 * global and unlocked, apart from the two atomic key variables.
 */
#include "modules/pcemu/pcemu_core.h"

#include <cstring>

#include "base/log.h"
#include "modules/pcemu/pcemu_alu.h"
#include "modules/pcemu/pcemu_text.h"

namespace tv {

PcemuCore PCEMU;
int32_t PCEMU_DISKS[PCEMU_DISK_COUNT] = {-1, -1, -1};
std::atomic<uint8_t> KEY_PENDING{0};
std::atomic<uint8_t> KEY_CODE{0};

namespace {

// The decoded fields of the current instruction.
struct Insn {
    // w is bit 0 of the opcode and d is bit 1, taken even where the opcode gives them no such
    // meaning. Several cases then set w, mod or reg to fit a shared path or the flag rules.
    uint8_t o, w, d, reg4, mod, reg, rm;
    uint8_t id, extra;
    uint8_t own_of; // the case set OF itself; the add rule of its row leaves it
    // Words that start after the opcode, after the ModRM byte and after the displacement. data1 is
    // a sign-extended byte when mod is 1, and data2 equals data1 when there is no displacement.
    int32_t data0, data1, data2;
    uint32_t at;       // linear address of the opcode
    uint32_t rm_addr;  // the r/m operand (memory, or the register rm by width)
    uint32_t reg_addr; // the register named by the reg field, by width
};
Insn I;

uint8_t* const MEM = PCEMU.mem;

uint8_t tab(uint32_t t, uint32_t i) {
    return MEM[PCEMU.table[t] + (i & 255)];
}

uint32_t rd(uint32_t at, uint32_t w) {
    return w ? pcemu_word(at) : MEM[at];
}
void wr(uint32_t at, uint32_t w, uint32_t v) {
    if (w)
        pcemu_set_word(at, uint16_t(v));
    else
        MEM[at] = uint8_t(v);
}

uint32_t reg_address(uint32_t r, uint32_t w) {
    // Byte registers alternate low and high halves: 0 (AL) is at offset 0, 4 (AH) at (8 + 1) & 7 =
    // 1, and 7 (BH) at (14 + 1) & 7 = 7.
    return PCEMU_REGS + (w ? 2 * r : ((2 * r + r / 4) & 7));
}

uint16_t reg(uint32_t r) {
    return pcemu_reg(r);
}
void set_reg(uint32_t r, uint32_t v) {
    pcemu_set_reg(r, uint16_t(v));
}
uint8_t& flag(uint32_t f) {
    return pcemu_flag(f);
}

// The segment of a data access: the override while a segment-override prefix is active.
uint16_t data_segment(uint32_t standard) {
    return reg(PCEMU.seg_count ? PCEMU.seg_reg : standard);
}

// 8086 PUSH: SP moves first, so PUSH SP stores the moved value.
void push_from(uint32_t at) {
    uint16_t sp = uint16_t(reg(PC_SP) - 2);
    set_reg(PC_SP, sp);
    pcemu_set_word(pcemu_linear(reg(PC_SS), sp), pcemu_word(at));
}
void push(uint16_t v) {
    uint16_t sp = uint16_t(reg(PC_SP) - 2);
    set_reg(PC_SP, sp);
    pcemu_set_word(pcemu_linear(reg(PC_SS), sp), v);
}
uint16_t pop() {
    uint16_t sp = reg(PC_SP);
    uint16_t v = pcemu_word(pcemu_linear(reg(PC_SS), sp));
    set_reg(PC_SP, uint16_t(sp + 2));
    return v;
}

// Displacement bytes of the ModRM form.
uint32_t disp_bytes() {
    // mod 0, 1, 2 and 3 give 0, 1, 2 and 0 bytes; mod 0 with rm 6 is a direct address and gives 2.
    return I.mod % 3 + 2 * (I.mod == 0 && I.rm == 6);
}

// The effective offset of a memory operand, by the r/m rows of the mod.
uint16_t ea_offset() {
    uint32_t t = I.mod == 0 ? PT_EA_MOD0 : 0;
    uint32_t sum = reg(tab(t + PT_EA_FIRST, I.rm)) + reg(tab(t + PT_EA_SECOND, I.rm)) +
                   uint32_t(I.data1) * tab(t + PT_EA_SCALE, I.rm);
    return uint16_t(sum);
}

void decode_operands() {
    if (I.mod < 3) {
        uint32_t t = I.mod == 0 ? PT_EA_MOD0 : 0;
        I.rm_addr = pcemu_linear(data_segment(tab(t + PT_EA_SEGMENT, I.rm)), ea_offset());
    } else {
        I.rm_addr = reg_address(I.rm, I.w);
    }
    I.reg_addr = reg_address(I.reg, I.w);
    if (I.d) {
        PCEMU.op_to = I.reg_addr;
        PCEMU.op_from = I.rm_addr;
    } else {
        PCEMU.op_to = I.rm_addr;
        PCEMU.op_from = I.reg_addr;
    }
}

// apply_flag_rules reads these after the case has run. They stay in PCEMU between instructions, so
// a case whose id asks for flags must set them.
void set_values(uint32_t source, uint32_t dest, uint32_t result) {
    PCEMU.op_source = source;
    PCEMU.op_dest = dest;
    PCEMU.op_result = result;
}

// A far immediate pointer's segment: the word three bytes after the opcode.
uint16_t far_segment() {
    return pcemu_word(I.at + 3);
}

void case_alu(uint32_t op) {
    uint32_t d = rd(PCEMU.op_to, I.w), s = rd(PCEMU.op_from, I.w);
    uint8_t cf = flag(PC_CF);
    uint32_t r = pcemu_alu(op, d, s, I.w, &cf);
    flag(PC_CF) = cf;
    set_values(s, d, r);
    if (op != PCEMU_ALU_CMP) wr(PCEMU.op_to, I.w, r);
}

// INC, DEC, CALL, JMP and PUSH on the r/m operand.
void case_group5() {
    if (I.reg < 2) {
        uint32_t d = rd(I.rm_addr, I.w);
        uint32_t r = (d + 1 - 2 * I.reg) & (I.w ? 0xFFFF : 0xFF);
        wr(I.rm_addr, I.w, r);
        set_values(1, d, r);
        flag(PC_AF) = ((1 ^ d ^ r) >> 4) & 1;
        // Signed overflow happens at one value: INC of 0x7F or DEC of 0x80 in a byte, and both
        // make the left side 0x80.
        flag(PC_OF) = (d - I.reg + 1) == (I.w ? 0x8000u : 0x80u);
        // INC and DEC leave CF alone, so the general OF formula, which uses CF, would be wrong for
        // them.
        I.own_of = 1;
        I.id = (I.id & 4) ? PID_ADC : PID_INC_REG;
        return;
    }
    if (I.reg >= 6) {
        push_from(I.rm_addr);
        return;
    }
    // Both words are read before the pushes below, which change SP and stack memory that the
    // operand may name.
    uint16_t target = pcemu_word(I.rm_addr), segment = pcemu_word(I.rm_addr + 2);
    PCEMU.ip = uint16_t(PCEMU.ip + 2 + disp_bytes());
    if (I.reg == 3) push(reg(PC_CS));
    if (I.reg == 2 || I.reg == 3) push(PCEMU.ip);
    if (I.reg == 3 || I.reg == 5) set_reg(PC_CS, segment);
    PCEMU.ip = target;
    I.id = PID_JUMP;
}

// Raises interrupt 0 for a division that does not fit, past the instruction as the 8086 does.
void divide_fault() {
    // IP moves on first, because pcemu_interrupt pushes it as the return address. AX and DX keep
    // their old values.
    PCEMU.ip = uint16_t(PCEMU.ip + 2 + disp_bytes());
    pcemu_interrupt(0);
}

// TEST, NOT, NEG, MUL, IMUL, DIV and IDIV on the r/m operand.
void case_group3() {
    uint32_t w = I.w, mask = w ? 0xFFFF : 0xFF;
    uint32_t v = rd(I.rm_addr, w);
    switch (I.reg) {
    case 0:
    case 1: {
        uint32_t r = v & uint32_t(I.data2) & mask;
        set_values(uint32_t(I.data2) & mask, v, r);
        I.id = I.extra;
        PCEMU.ip = uint16_t(PCEMU.ip + w + 1);
        break;
    }
    case 2: wr(I.rm_addr, w, ~v & mask); break;
    case 3: {
        uint32_t r = (0 - v) & mask;
        wr(I.rm_addr, w, r);
        // Recorded as 0 - v so that the flag rules fit: a byte 0x80 negates to itself with CF 1,
        // and OF comes out as 1.
        set_values(v, 0, r);
        flag(PC_CF) = r != 0;
        I.id = PID_SUB;
        break;
    }
    case 4:
    case 5: {
        PcemuMul m = pcemu_multiply(I.reg == 5, w, reg(PC_AX), v);
        if (w) {
            set_reg(PC_AX, m.low);
            set_reg(PC_DX, m.high);
        } else {
            set_reg(PC_AX, uint16_t(m.low | (m.high << 8)));
        }
        flag(PC_CF) = flag(PC_OF) = m.overflow;
        set_values(0, 0, m.low);
        I.own_of = 1;
        I.id = PID_ADC;
        break;
    }
    default: {
        PcemuDiv q = pcemu_divide(I.reg == 7, w, reg(PC_AX), reg(PC_DX), v);
        if (!q.ok) {
            divide_fault();
            break;
        }
        if (w) {
            set_reg(PC_AX, q.quotient);
            set_reg(PC_DX, q.remainder);
        } else {
            set_reg(PC_AX, uint16_t((q.quotient & 0xFF) | ((q.remainder & 0xFF) << 8)));
        }
        break;
    }
    }
}

void case_shift() {
    uint32_t n;
    if (I.extra) {
        n = uint32_t(I.data1) & 0xFF;
        PCEMU.ip = uint16_t(PCEMU.ip + 1);
    } else {
        n = I.d ? (MEM[PCEMU_REGS + 2] & 31u) : 1u; // CL
    }
    if (n == 0) return;
    uint32_t v = rd(I.rm_addr, I.w);
    uint8_t cf = flag(PC_CF), of = flag(PC_OF);
    uint32_t r = pcemu_shift(I.reg, v, n, I.w, &cf, &of);
    wr(I.rm_addr, I.w, r);
    flag(PC_CF) = cf;
    flag(PC_OF) = of;
    set_values(n, v, r);
    I.own_of = 1;
    if (I.reg >= 4) I.id = PID_ADC;
}

// SI and DI step by the element size, down while DF is set.
uint16_t index_step() {
    // A downward step is stored as its 16-bit complement: -2 becomes 0xFFFE, and adding it wraps
    // to two less.
    return uint16_t(flag(PC_DF) ? -(int32_t(I.w) + 1) : int32_t(I.w) + 1);
}

// After one element of a repeated string instruction: the prefixes stay armed and the instruction
// runs again while the count (and for compares the ZF condition) allows.
void string_repeat(bool more) {
    set_reg(PC_CX, uint16_t(reg(PC_CX) - 1));
    if (reg(PC_CX) == 0 || !more) return;
    // pcemu_step lowers the counts before it runs an instruction, so 2 leaves 1 for the next pass.
    // A value above 1 also holds the timer interrupt back until the repeat has ended.
    PCEMU.rep_count = 2;
    if (PCEMU.seg_count) PCEMU.seg_count = 2;
    // One step back cancels the length added after the case, so IP stays on the string opcode.
    PCEMU.ip = uint16_t(PCEMU.ip - 1);
}

void case_string_move() {
    bool rep = PCEMU.rep_count != 0;
    if (rep && reg(PC_CX) == 0) return;
    uint32_t acc = reg_address(0, I.w);
    uint32_t from = pcemu_linear(data_segment(PC_DS), reg(PC_SI));
    uint32_t to = pcemu_linear(reg(PC_ES), reg(PC_DI));
    switch (I.extra) {
    case 0: wr(to, I.w, rd(from, I.w)); break;
    case 1: wr(to, I.w, rd(acc, I.w)); break;
    default: wr(acc, I.w, rd(from, I.w)); break;
    }
    uint16_t step = index_step();
    if (!(I.extra & 1)) set_reg(PC_SI, uint16_t(reg(PC_SI) + step));
    if (!(I.extra & 2)) {
        set_reg(PC_DI, uint16_t(reg(PC_DI) + step));
        if (rep) string_repeat(true);
    }
}

void case_string_compare() {
    bool rep = PCEMU.rep_count != 0;
    if (rep && reg(PC_CX) == 0) return;
    uint32_t mask = I.w ? 0xFFFF : 0xFF;
    uint32_t d =
        (I.extra & 1) ? rd(reg_address(0, I.w), I.w) : rd(pcemu_linear(data_segment(PC_DS), reg(PC_SI)), I.w);
    uint32_t s = rd(pcemu_linear(reg(PC_ES), reg(PC_DI)), I.w);
    uint32_t r = (d - s) & mask;
    set_values(s, d, r);
    flag(PC_CF) = r > d;
    I.id = PID_COMPARE;
    uint16_t step = index_step();
    if (!(I.extra & 1)) set_reg(PC_SI, uint16_t(reg(PC_SI) + step));
    set_reg(PC_DI, uint16_t(reg(PC_DI) + step));
    // rep_mode is bit 0 of the prefix, so 0xF3 goes on while the elements are equal and 0xF2 while
    // they differ.
    if (rep) string_repeat(uint8_t(r == 0) == PCEMU.rep_mode);
}

// The CRT controller's cursor position as row x 80 + column of the BIOS's cursor bytes.
uint16_t cursor_position() {
    return uint16_t(MEM[PCEMU_CURSOR_ROW] * 80 + MEM[PCEMU_CURSOR_COLUMN]);
}

void case_in() {
    uint16_t port = I.extra ? reg(PC_DX) : uint16_t(I.data0 & 0xFF);
    uint8_t* ports = PCEMU.ports;
    // This flips on each IN, whichever port is read, so a guest loop that polls 0x3DA sees bits 0
    // and 3 change.
    ports[0x3DA] ^= 9;
    if (port == 0x3D5 && (ports[0x3D4] == 15 || ports[0x3D4] == 14))
        ports[0x3D5] = uint8_t(ports[0x3D4] == 15 ? cursor_position() : cursor_position() >> 8);
    MEM[PCEMU_REGS] = ports[port];
    if (I.w) MEM[PCEMU_REGS + 1] = ports[uint16_t(port + 1)];
}

void case_out() {
    uint16_t port = I.extra ? reg(PC_DX) : uint16_t(I.data0 & 0xFF);
    uint8_t* ports = PCEMU.ports;
    ports[port] = MEM[PCEMU_REGS];
    if (I.w) ports[uint16_t(port + 1)] = MEM[PCEMU_REGS + 1];
    bool crt_data = port == 0x3D5 || (I.w && port == 0x3D4);
    if (crt_data && (ports[0x3D4] == 15 || ports[0x3D4] == 14)) {
        // Just the half picked by register 14 or 15 is replaced. From 165 (0x00A5, row 2, column
        // 5), a low byte of 0xF5 gives 245: row 3, column 5.
        uint16_t pos = cursor_position();
        pos = ports[0x3D4] == 15 ? uint16_t((pos & 0xFF00) | ports[0x3D5])
                                 : uint16_t((pos & 0x00FF) | (ports[0x3D5] << 8));
        MEM[PCEMU_CURSOR_COLUMN] = uint8_t(pos % 80);
        MEM[PCEMU_CURSOR_ROW] = uint8_t(pos / 80);
    }
}

void case_decimal_adjust() {
    // AF and CF pick one of four groups of three tables, with b at extra + 0, 3, 6 or 9. In a
    // group, b - 1 holds the new AL, b the new CF and b + 1 the new AF. With AF clear and CF set,
    // b is extra + 6.
    uint32_t b = I.extra + 3u * flag(PC_AF) + 6u * flag(PC_CF);
    if (b < 1 || b + 1 >= uint32_t(PCEMU_TABLE_COUNT)) {
        pcemu_note(PCEMU_NOTE_TABLE_NUMBER, "> ms-dos < a decimal adjust names a table outside the list");
        return;
    }
    uint8_t al = MEM[PCEMU_REGS];
    flag(PC_CF) = tab(b, al);
    flag(PC_AF) = tab(b + 1, al);
    MEM[PCEMU_REGS] = tab(b - 1, al);
    I.w = 0;
    set_values(0, 0, MEM[PCEMU_REGS]);
}

void execute(uint32_t kase) {
    uint8_t* const R = MEM + PCEMU_REGS;
    switch (kase) {
    case 0: { // conditional jump
        uint32_t k = (I.o >> 1) & 7;
        uint32_t taken = (R[tab(PT_JUMP_A, k)] | R[tab(PT_JUMP_A + 1, k)] |
                          (R[tab(PT_JUMP_A + 2, k)] ^ R[tab(PT_JUMP_A + 3, k)])) != 0;
        // The low opcode bit inverts the test, so 0x74 jumps when ZF is set and 0x75 when it is
        // clear. The displacement is added here and the length after the case, which makes the
        // target relative to the next instruction.
        if (I.w ^ taken) PCEMU.ip = uint16_t(PCEMU.ip + int8_t(I.data0));
        break;
    }
    case 1: { // MOV register, immediate
        uint32_t w = (I.o >> 3) & 1;
        wr(reg_address(I.reg4, w), w, uint32_t(I.data0));
        break;
    }
    case 2: // INC/DEC of a 16-bit register
        I.w = 1;
        I.reg = I.extra;
        I.rm_addr = reg_address(I.reg4, 1);
        case_group5();
        break;
    case 3: push_from(reg_address(I.reg4, 1)); break;
    case 4: set_reg(I.reg4, pop()); break;
    case 5: case_group5(); break;
    case 6: case_group3(); break;
    case 7: // ALU on AL/AX with an immediate: as the r/m-immediate group on a register
        // There is no ModRM byte: mod 3 rules out a displacement, the immediate is the first data
        // word, and IP goes back by the byte that the shared path counts for ModRM.
        I.mod = 3;
        I.rm_addr = reg_address(0, I.w);
        I.data2 = I.data0;
        I.reg = I.extra;
        PCEMU.ip = uint16_t(PCEMU.ip - 1);
        [[fallthrough]];
    case 8: { // ALU r/m, immediate
        uint32_t imm = uint32_t(I.data2);
        // One-byte immediates are sign-extended, so 0xFF in a word operation becomes 0xFFFF. The
        // value then goes to a scratch register because case_alu works from addresses.
        if (I.d || !I.w) imm = uint32_t(int32_t(int8_t(imm & 0xFF)));
        set_reg(PC_SCRATCH, uint16_t(imm));
        PCEMU.op_to = I.rm_addr;
        PCEMU.op_from = PCEMU_REGS + 2 * PC_SCRATCH;
        PCEMU.ip = uint16_t(PCEMU.ip + ((I.w && !I.d) ? 2 : 1));
        I.id = uint8_t(PID_ALU + I.reg);
        case_alu(I.reg);
        break;
    }
    case 9: case_alu(I.extra); break;
    case 10:
        if (!I.w) { // MOV between r/m and a segment register
            I.w = 1;
            // decode_operands saw w = 0 and chose a byte register: rm 4 would be AH at offset 1
            // and not SP at offset 8.
            if (I.mod == 3) I.rm_addr = reg_address(I.rm, 1);
            uint32_t sreg = reg_address(I.reg + 8u, 1);
            if (I.d)
                wr(sreg, 1, rd(I.rm_addr, 1));
            else
                wr(I.rm_addr, 1, rd(sreg, 1));
        } else if (!I.d) { // LEA: the offset, with the zero register as segment
            set_reg(I.reg, pcemu_linear(reg(PC_ZERO), ea_offset()));
        } else { // POP r/m
            wr(I.rm_addr, 1, pop());
        }
        break;
    case 11: { // MOV between AL/AX and a direct address
        uint32_t at = pcemu_linear(data_segment(PC_DS), uint16_t(I.data0));
        uint32_t acc = reg_address(0, I.w);
        if (I.d)
            wr(at, I.w, rd(acc, I.w));
        else
            wr(acc, I.w, rd(at, I.w));
        break;
    }
    case 12: case_shift(); break;
    case 13: { // LOOPNZ, LOOPZ, LOOP, JCXZ
        bool jump;
        if (I.extra == 3) {
            jump = reg(PC_CX) == 0;
        } else {
            // CX falls before the test, so CX = 1 ends the loop and CX = 0 wraps to 65535. For the
            // two ZF forms, extra is the ZF value that keeps the loop going.
            set_reg(PC_CX, uint16_t(reg(PC_CX) - 1));
            jump = reg(PC_CX) != 0 && (I.extra == 2 || R[PC_ZF] == I.extra);
        }
        if (jump) PCEMU.ip = uint16_t(PCEMU.ip + int8_t(I.data0));
        break;
    }
    case 14: // JMP and CALL direct
        if (I.d && !I.w) {
            set_reg(PC_CS, far_segment());
            PCEMU.ip = uint16_t(I.data0);
        } else {
            int32_t disp = (I.d && I.w) ? int8_t(I.data0) : int16_t(I.data0);
            if (I.extra) push(uint16_t(PCEMU.ip + 3));
            PCEMU.ip = uint16_t(PCEMU.ip + disp);
        }
        break;
    case 15: { // TEST r/m, register
        uint32_t d = rd(PCEMU.op_to, I.w), s = rd(PCEMU.op_from, I.w);
        set_values(s, d, d & s);
        break;
    }
    case 16: // XCHG AX, register
        I.w = 1;
        PCEMU.op_to = reg_address(0, 1);
        PCEMU.op_from = reg_address(I.reg4, 1);
        [[fallthrough]];
    case 24: { // XCHG r/m, register
        uint32_t a = rd(PCEMU.op_to, I.w), b = rd(PCEMU.op_from, I.w);
        wr(PCEMU.op_to, I.w, b);
        wr(PCEMU.op_from, I.w, a);
        break;
    }
    case 17: case_string_move(); break;
    case 18: case_string_compare(); break;
    case 19: // RET, RETF, IRET
        PCEMU.ip = pop();
        if (I.extra) set_reg(PC_CS, pop());
        if (I.extra & 2)
            pcemu_set_flags_word(pop());
        else if (!I.w)
            set_reg(PC_SP, uint16_t(reg(PC_SP) + I.data0));
        break;
    case 20: wr(I.rm_addr, I.w, uint32_t(I.data2)); break;
    case 21: case_in(); break;
    case 22: case_out(); break;
    case 23: // REP, REPNZ
        PCEMU.rep_count = 2;
        PCEMU.rep_mode = I.w;
        if (PCEMU.seg_count) PCEMU.seg_count = 2;
        break;
    case 25: push(reg(I.extra)); break;
    case 26: set_reg(I.extra, pop()); break;
    case 27: // segment override
        PCEMU.seg_count = 2;
        PCEMU.seg_reg = I.extra;
        if (PCEMU.rep_count) PCEMU.rep_count = 2;
        break;
    case 28: case_decimal_adjust(); break;
    case 29: { // AAA, AAS
        uint8_t adjust = (R[0] & 15) > 9 || R[PC_AF];
        R[PC_AF] = R[PC_CF] = adjust;
        // extra 2 adds 0x106 and extra 0 subtracts it. Adding to AX = 0x000B gives 0x0111, and the
        // mask below leaves 0x0101, the digits 1 and 1.
        set_reg(PC_AX, uint16_t(reg(PC_AX) + 0x106 * (int32_t(I.extra) - 1) * adjust));
        R[0] &= 15;
        break;
    }
    case 30: R[1] = (R[0] & 0x80) ? 0xFF : 0; break;
    case 31: set_reg(PC_DX, (reg(PC_AX) & 0x8000) ? 0xFFFF : 0); break;
    case 32: // CALL far immediate
        push(reg(PC_CS));
        push(uint16_t(PCEMU.ip + 5));
        set_reg(PC_CS, far_segment());
        PCEMU.ip = uint16_t(I.data0);
        break;
    case 33: push(pcemu_flags_word()); break;
    case 34: pcemu_set_flags_word(pop()); break;
    case 35: pcemu_set_flags_word(uint16_t((pcemu_flags_word() & 0xFF00) | R[1])); break;
    case 36: R[1] = uint8_t(pcemu_flags_word()); break;
    case 37: // LES, LDS
        set_reg(I.reg, pcemu_word(I.rm_addr));
        set_reg(I.extra, pcemu_word(I.rm_addr + 2));
        break;
    case 38:
        PCEMU.ip = uint16_t(PCEMU.ip + 1);
        pcemu_interrupt(3);
        break;
    case 39:
        PCEMU.ip = uint16_t(PCEMU.ip + 2);
        pcemu_interrupt(uint8_t(I.data0));
        break;
    case 40:
        PCEMU.ip = uint16_t(PCEMU.ip + 1);
        if (R[PC_OF]) pcemu_interrupt(4);
        break;
    case 41: { // AAM
        uint8_t base = uint8_t(I.data0);
        if (base == 0) {
            PCEMU.ip = uint16_t(PCEMU.ip + 2);
            pcemu_interrupt(0);
            break;
        }
        uint8_t al = R[0];
        // With base 10, AL = 63 becomes AH = 6 and AL = 3; case 42 with the same base turns that
        // back into 63.
        R[1] = al / base;
        R[0] = al % base;
        I.w = 0;
        set_values(0, 0, R[0]);
        break;
    }
    case 42: // AAD
        R[0] = uint8_t(R[0] + R[1] * uint8_t(I.data0));
        R[1] = 0;
        I.w = 0;
        set_values(0, 0, R[0]);
        break;
    case 43: R[0] = R[PC_CF] ? 0xFF : 0; break;
    case 44: R[0] = MEM[pcemu_linear(data_segment(PC_DS), uint16_t(reg(PC_BX) + R[0]))]; break;
    case 45: R[PC_CF] ^= 1; break;
    // extra packs two things: its upper bits pick the flag's byte, and bit 0 is the value stored
    // there.
    case 46: R[I.extra >> 1] = I.extra & 1; break;
    case 47: { // TEST AL/AX, immediate
        uint32_t d = rd(reg_address(0, I.w), I.w), s = uint32_t(I.data0) & (I.w ? 0xFFFF : 0xFF);
        set_values(s, d, d & s);
        break;
    }
    case 48: pcemu_host_call(uint8_t(I.data0)); break;
    default:
        pcemu_note(PCEMU_NOTE_CASE, "> ms-dos < an opcode translates to a case that does not exist");
        break;
    }
}

// The flag rules of the translated id's row.
void apply_flag_rules() {
    uint8_t* const R = MEM + PCEMU_REGS;
    uint32_t top = I.w ? 15 : 7;
    uint32_t s = PCEMU.op_source, d = PCEMU.op_dest, r = PCEMU.op_result;
    if (tab(PT_ARITH, I.id)) {
        // s ^ d ^ r shows the carry into each bit, and bit 4 gives AF. OF compares the carry into
        // the top bit with CF: 0x7F + 1 = 0x80 has one going in and none coming out, so OF is 1.
        R[PC_AF] = ((s ^ d ^ r) >> 4) & 1;
        if (!I.own_of) R[PC_OF] = r == d ? 0 : (R[PC_CF] ^ ((s ^ d ^ r) >> top)) & 1;
    } else if (tab(PT_LOGIC, I.id)) {
        R[PC_CF] = R[PC_OF] = 0;
    }
    if (tab(PT_SZP, I.id)) {
        R[PC_SF] = (r >> top) & 1;
        R[PC_ZF] = (r & (I.w ? 0xFFFF : 0xFF)) == 0;
        R[PC_PF] = tab(PT_PARITY, r);
    }
}

} // namespace

void pcemu_note(uint32_t note, const char* text) {
    if (PCEMU.told & note) return;
    PCEMU.told |= note;
    log("%s", text);
}

void pcemu_core_clear() {
    // This wipes guest memory, the cached table addresses and the told bits, so
    // pcemu_core_cache_tables has to follow once memory is filled again.
    std::memset(&PCEMU, 0, sizeof PCEMU);
}

bool pcemu_core_cache_tables() {
    PCEMU.refused = 0;
    for (int32_t t = 0; t < PCEMU_TABLE_COUNT; ++t) {
        uint32_t at = PCEMU_TABLE_LIST + 4u * uint32_t(t);
        uint32_t base = uint32_t(MEM[at]) | uint32_t(MEM[at + 1]) << 8 | uint32_t(MEM[at + 2]) << 16 |
                        uint32_t(MEM[at + 3]) << 24;
        // The limit is found by subtraction, since base plus the table size could wrap past 32
        // bits and pass. A misfit clears the table addresses and sets refused, which makes
        // pcemu_run return at once.
        if (base > PCEMU_MEM_SIZE - PCEMU_TABLE_SIZE) {
            log("> ms-dos < the BIOS's table %d at %X does not fit in memory: the machine does not run", t,
                base);
            PCEMU.refused = 1;
            std::memset(PCEMU.table, 0, sizeof PCEMU.table);
            return false;
        }
        PCEMU.table[t] = base;
    }
    return true;
}

uint16_t pcemu_flags_word() {
    // Bits 1 and 12 to 15 read as 1; the nine flag bytes then go to the positions named in
    // PT_FLAG_BITS.
    uint32_t f = 0xF002;
    for (uint32_t i = 0; i < 9; ++i) f |= uint32_t(flag(PC_CF + i) & 1) << (tab(PT_FLAG_BITS, i) & 15);
    return uint16_t(f);
}

void pcemu_set_flags_word(uint16_t flags) {
    for (uint32_t i = 0; i < 9; ++i) flag(PC_CF + i) = (flags >> (tab(PT_FLAG_BITS, i) & 15)) & 1;
}

void pcemu_interrupt(uint8_t n) {
    if (n == 0x10) {
        const uint8_t* R = MEM + PCEMU_REGS;
        pcemu_text_capture(R[1], R[0], R[4], R[5]);
    }
    I.id = PID_INTERRUPT;
    push(pcemu_flags_word());
    push(reg(PC_CS));
    push(PCEMU.ip);
    // Vector n is an IP and CS word pair at 4n: for 0x10, at 0x40 and 0x42. The flags were pushed
    // before IF and TF are cleared below, so IRET brings them back.
    PCEMU.ip = pcemu_word(4u * n);
    set_reg(PC_CS, pcemu_word(4u * n + 2));
    flag(PC_IF) = 0;
    flag(PC_TF) = 0;
}

int32_t pcemu_step() {
    PcemuCore& c = PCEMU;
    I.at = pcemu_linear(reg(PC_CS), c.ip);
    c.ports[0x20] = 0;
    --c.ports[0x40];

    const uint8_t* p = MEM + I.at;
    I.o = p[0];
    I.w = I.o & 1;
    I.d = (I.o >> 1) & 1;
    I.reg4 = I.o & 7;
    I.mod = p[1] >> 6;
    I.reg = (p[1] >> 3) & 7;
    I.rm = p[1] & 7;
    I.data0 = int16_t(p[1] | (p[2] << 8));
    I.data1 = I.mod == 1 ? int8_t(p[2]) : int16_t(p[2] | (p[3] << 8));
    if (I.mod == 1)
        I.data2 = int16_t(p[3] | (p[4] << 8));
    else if (I.mod == 2 || (I.mod == 0 && I.rm == 6))
        I.data2 = int16_t(p[4] | (p[5] << 8));
    else
        I.data2 = I.data1;

    // The counts are lowered before decoding, because data_segment looks at seg_count: a prefix
    // sets 2, its instruction sees 1 and the one after sees 0.
    if (c.seg_count) --c.seg_count;
    if (c.rep_count) --c.rep_count;
    decode_operands();

    I.id = tab(PT_OPCODE, I.o);
    I.extra = tab(PT_EXTRA, I.id);
    I.own_of = 0;
    execute(tab(PT_CASE, I.id));

    // This uses I.id and I.w as the case left them. With row entries 1, 2 and 1, a word
    // instruction with mod 1 moves on by 1 + 2 + 2 x 1 = 5 bytes.
    c.ip = uint16_t(c.ip + disp_bytes() * tab(PT_DISP_LEN, I.id) + tab(PT_BASE_LEN, I.id) +
                    (I.w + 1u) * tab(PT_IMM_LEN, I.id));
    apply_flag_rules();

    // The wrap to zero ends a slice: pcemu_run returns to its caller, and the timer interrupt
    // waits for a later step.
    if (++c.count == 0) {
        c.timer_pending = 1;
        return 1;
    }
    // The latch holds TF from the end of an earlier step, so the instruction that sets TF is not
    // trapped, but the next one is. The interrupt clears TF before it is latched again.
    if (c.trap_latch) pcemu_interrupt(1);
    c.trap_latch = flag(PC_TF);
    // A prefix still pending for the next instruction holds interrupts back.
    bool prefix = c.seg_count > 1 || c.rep_count > 1;
    if (!prefix && c.timer_pending && flag(PC_IF) && !flag(PC_TF)) {
        pcemu_interrupt(8);
        c.timer_pending = 0;
        // The acquire load comes first, so a key code stored before a release store of the flag is
        // seen. Interrupt 7 is raised on top of 8, so its handler runs first. KEY_PENDING is not
        // cleared here.
        if (KEY_PENDING.load(std::memory_order_acquire)) {
            MEM[PCEMU_KEY_BYTE] = KEY_CODE.load(std::memory_order_relaxed);
            pcemu_interrupt(7);
        }
    }
    return 0;
}

void pcemu_run() {
    PcemuCore& c = PCEMU;
    if (c.refused) return;
    if (c.stopped) {
        c.stopped = 0;
        set_reg(PC_CS, 0xF000);
        c.ip = 0x100;
    }
    for (;;) {
        // Reaching linear address 0 stops the machine; the next pcemu_run then restarts it at
        // F000:0100, linear 0xF0100.
        if (pcemu_linear(reg(PC_CS), c.ip) == 0) {
            c.stopped = 1;
            return;
        }
        if (pcemu_step()) return;
    }
}

} // namespace tv
