/*
 * Computes 8086 results for 8-bit and 16-bit operands without touching the machine's state: the
 * caller passes operands and flag bytes in and stores what comes back. Results are worked out in
 * wider integers and masked to the width, and the carry of an add or subtract is found by
 * comparing the masked result with the first operand. Operands of pcemu_alu and pcemu_shift must
 * therefore fit the width already.
 */
#include "modules/pcemu/pcemu_alu.h"

namespace tv {

uint32_t pcemu_alu(uint32_t op, uint32_t d, uint32_t s, uint32_t w, uint8_t* cf) {
    const uint32_t mask = w ? 0xFFFF : 0xFF;
    const uint32_t cin = *cf & 1;
    uint32_t r;
    switch (op) {
    case PCEMU_ALU_ADD:
        // A wrapped sum is below d: 0xFF + 1 in a byte gives 0, so the carry is set.
        r = (d + s) & mask;
        *cf = r < d;
        break;
    case PCEMU_ALU_OR: r = d | s; break;
    case PCEMU_ALU_ADC:
        // With a carry in, equality also means a wrap: 5 + 0xFF + 1 in a byte gives 5 again, with
        // a carry out.
        r = (d + s + cin) & mask;
        *cf = cin ? r <= d : r < d;
        break;
    case PCEMU_ALU_SBB:
        // The mirror case: 5 - 0xFF - 1 in a byte gives 5, and the borrow shows as r equal to d.
        r = (d - s - cin) & mask;
        *cf = cin ? r >= d : r > d;
        break;
    case PCEMU_ALU_AND: r = d & s; break;
    case PCEMU_ALU_SUB:
    case PCEMU_ALU_CMP:
        r = (d - s) & mask;
        *cf = r > d;
        break;
    case PCEMU_ALU_XOR: r = d ^ s; break;
    default: r = s; break; // MOV
    }
    return r & mask;
}

uint32_t pcemu_shift(uint32_t op, uint32_t v, uint32_t n, uint32_t w, uint8_t* cf, uint8_t* of) {
    const uint32_t bits = w ? 16 : 8, mask = (1u << bits) - 1, top = bits - 1;
    uint32_t r;
    switch (op) {
    case 0: { // ROL
        // When k is 0, the right shift is by the full width, at most 16, which is defined for a
        // 32-bit v and yields 0.
        uint32_t k = n % bits;
        r = ((v << k) | (v >> (bits - k))) & mask;
        *cf = r & 1;
        *of = uint8_t((*cf ^ (r >> top)) & 1);
        break;
    }
    case 1: { // ROR
        uint32_t k = n % bits;
        r = ((v >> k) | (v << (bits - k))) & mask;
        *cf = (r >> top) & 1;
        *of = ((r >> top) ^ (r >> (top - 1))) & 1;
        break;
    }
    case 2:
    case 3: { // RCL, RCR: the carry is bit `bits` of a value one bit wider
        uint32_t k = n % (bits + 1), wide = v | uint32_t(*cf & 1) << bits, wmask = (mask << 1) | 1;
        uint32_t t =
            op == 2 ? (wide << k) | (wide >> (bits + 1 - k)) : (wide >> k) | (wide << (bits + 1 - k));
        t &= wmask;
        r = t & mask;
        *cf = (t >> bits) & 1;
        *of = op == 2 ? uint8_t((*cf ^ (r >> top)) & 1) : uint8_t(((r >> top) ^ (r >> (top - 1))) & 1);
        break;
    }
    case 5: // SHR
        // n must be at least 1, because the carry is bit n - 1, the last one shifted out: 5 by 1
        // gives 2 with carry 1.
        r = v >> n;
        *cf = (v >> (n - 1)) & 1;
        *of = (v >> top) & 1;
        break;
    case 7: { // SAR
        // The bits above the operand take its sign: a byte 0x80 by 1 is -128 >> 1 = -64, or 0xC0.
        int32_t sv = (v >> top) ? int32_t(v | ~mask) : int32_t(v);
        r = uint32_t(sv >> n) & mask;
        *cf = uint8_t((sv >> (n - 1)) & 1);
        *of = 0;
        break;
    }
    default: // SHL
        r = uint32_t((uint64_t(v) << n) & mask);
        *cf = n <= bits ? (v >> (bits - n)) & 1 : 0;
        *of = uint8_t((*cf ^ (r >> top)) & 1);
        break;
    }
    return r;
}

PcemuMul pcemu_multiply(bool sign, uint32_t w, uint16_t ax, uint32_t v) {
    PcemuMul m{};
    if (w) {
        uint32_t p =
            sign ? uint32_t(int32_t(int16_t(ax)) * int32_t(int16_t(v))) : uint32_t(ax) * (v & 0xFFFF);
        m.low = uint16_t(p);
        m.high = uint16_t(p >> 16);
        m.overflow = sign ? int32_t(p) != int32_t(int16_t(m.low)) : m.high != 0;
    } else {
        uint32_t p = sign ? uint32_t(int32_t(int8_t(ax)) * int32_t(int8_t(v))) : (ax & 0xFFu) * (v & 0xFF);
        m.low = uint16_t(p & 0xFF);
        m.high = uint16_t((p >> 8) & 0xFF);
        // Signed 0x40 x 2 is 128, but its low byte 0x80 reads as -128, so overflow is set.
        m.overflow = sign ? int16_t(p) != int16_t(int8_t(m.low)) : m.high != 0;
    }
    return m;
}

PcemuDiv pcemu_divide(bool sign, uint32_t w, uint16_t ax, uint16_t dx, uint32_t v) {
    PcemuDiv q{};
    const uint32_t mask = w ? 0xFFFF : 0xFF;
    v &= mask;
    if (v == 0) return q;
    if (sign) {
        // The 8086 takes quotients from -127 to 127 (-32767 to 32767).
        int64_t dividend = w ? int64_t(int32_t(uint32_t(dx) << 16 | ax)) : int64_t(int16_t(ax));
        int64_t divisor = w ? int64_t(int16_t(v)) : int64_t(int8_t(v));
        // 64 bits hold even -2^31 / -1. Division truncates towards zero: -7 / 2 gives -3 with
        // remainder -1, the dividend's sign.
        int64_t quotient = dividend / divisor, limit = w ? 32767 : 127;
        if (quotient > limit || quotient < -limit) return q;
        q.quotient = uint16_t(quotient & mask);
        q.remainder = uint16_t((dividend % divisor) & mask);
    } else {
        uint32_t dividend = w ? uint32_t(dx) << 16 | ax : ax;
        uint32_t quotient = dividend / v;
        if (quotient > mask) return q;
        q.quotient = uint16_t(quotient);
        q.remainder = uint16_t(dividend % v);
    }
    q.ok = 1;
    return q;
}

} // namespace tv
