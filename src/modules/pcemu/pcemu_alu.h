// The 8086 core's arithmetic: the ALU operations, the shifts and rotates, multiplication and division,
// on 8-bit (w = 0) or 16-bit (w = 1) operands. Pure functions: the core moves the operands and flags.
#pragma once

#include <cstdint>

namespace tv {

// ALU operations in the order of the reg field of the r/m-immediate group.
enum PcemuAluOp : uint32_t {
    PCEMU_ALU_ADD,
    PCEMU_ALU_OR,
    PCEMU_ALU_ADC,
    PCEMU_ALU_SBB,
    PCEMU_ALU_AND,
    PCEMU_ALU_SUB,
    PCEMU_ALU_XOR,
    PCEMU_ALU_CMP,
    PCEMU_ALU_MOV,
};

// The result (masked to the width) of d op s; *cf carries the carry in and receives the carry out of
// the adds and subtracts (the logic operations leave it for the flag rules to clear).
uint32_t pcemu_alu(uint32_t op, uint32_t d, uint32_t s, uint32_t w, uint8_t* cf);

// Shift or rotate by the reg field (0 ROL, 1 ROR, 2 RCL, 3 RCR, 4 SHL, 5 SHR, 6 SHL, 7 SAR) of v by
// n (1..31) places; *cf carries the carry in for RCL/RCR; both flags receive their new values.
uint32_t pcemu_shift(uint32_t op, uint32_t v, uint32_t n, uint32_t w, uint8_t* cf, uint8_t* of);

struct PcemuMul {
    uint16_t low, high; // AL and AH, or AX and DX
    uint8_t overflow;   // the high half is not the zero (MUL) or sign (IMUL) extension of the low
};
PcemuMul pcemu_multiply(bool sign, uint32_t w, uint16_t ax, uint32_t v);

struct PcemuDiv {
    uint8_t ok; // 0: divide by zero, or a quotient that does not fit (interrupt 0)
    uint16_t quotient, remainder;
};
// AX (w = 0) or DX:AX divided by v.
PcemuDiv pcemu_divide(bool sign, uint32_t w, uint16_t ax, uint16_t dx, uint32_t v);

} // namespace tv
