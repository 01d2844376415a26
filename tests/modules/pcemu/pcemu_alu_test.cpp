// The emulator's arithmetic against the host's own x86-64 processor: every operation runs once in the
// emulator (through our BIOS's decode tables) and once on the host, on edge values with the carry in,
// and the results and the flags the 8086 defines must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "modules/pcemu/pcemu_fixture.h"

namespace tv {
namespace {

// Runs single 8086 instructions and checks the registers and flags they leave. For most groups a
// test walks edge operands, hands the instruction bytes to emulate(), gets the reference from the
// matching host_ helper, and lets expect_same() compare the two Outcome values under a mask of
// defined flags. Both sides must start from the same flags, with just the carry varying, or flags
// an operation leaves alone would differ. Division is checked against a table of expected values
// instead, and DAA and DAS against small models written out in C++. Throughout, w = 0 selects the
// byte form and w = 1 the word form.
constexpr uint32_t CF = 0x001, PF = 0x004, AF = 0x010, ZF = 0x040, SF = 0x080, OF = 0x800;
// The six arithmetic flags. The flags word holds other bits too, such as the interrupt flag and
// the reserved bit 1, so raw words from host and emulator must not be compared without a mask.
constexpr uint32_t ALL = CF | PF | AF | ZF | SF | OF;

// Values on both sides of each carry boundary: 0F + 1 carries out of the low digit (AF), 7F + 1 =
// 80 overflows the signed range (OF, SF), and FF + 1 = 00 wraps (CF, ZF).
const std::vector<uint32_t> EDGES8 = {0x00, 0x01, 0x0F, 0x10, 0x7F, 0x80, 0x81, 0xFE, 0xFF};
// 00FF + 1 = 0100 carries from the low byte to the high one. That result also separates two flags:
// PF looks at the low byte alone, 00, while ZF must see all 16 bits and stay clear.
const std::vector<uint32_t> EDGES16 = {0x0000, 0x0001, 0x00FF, 0x0100, 0x0F0F,
                                       0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF};
// Counts around 8 and 16 reach the points where a byte or word has been shifted out or turned full
// circle. 31 is the ceiling: the host uses only the low five bits of CL and the 8086 uses them
// all, so from 32 on the two would no longer agree.
const std::vector<uint32_t> COUNTS = {0, 1, 2, 7, 8, 9, 15, 16, 17, 31};

// For byte operations the host helpers other than host_multiply put just the 8-bit result in ax.
// dx is filled with a product's high word by the word multiply and is 0 from the other host
// helpers. flags is the unmasked flags word.
struct Outcome {
    uint32_t ax, dx, flags;
};

// The flags are set to fin, the operation runs, and the flags are read back, below the red zone.
#define HOST_ASM(text, ...)                                                                                  \
    asm volatile("lea -128(%%rsp), %%rsp\n\t"                                                                \
                 "pushq %[fin]\n\t"                                                                          \
                 "popfq\n\t" text "\n\t"                                                                     \
                 "pushfq\n\t"                                                                                \
                 "popq %[fout]\n\t"                                                                          \
                 "lea 128(%%rsp), %%rsp" __VA_ARGS__)

// AT&T order puts the source first, so "subw s, r" computes r = r - s. The macros built on
// HOST_ASM use fin and fout from the enclosing function. All operands are registers, because a
// stack operand addressed through RSP would be off after the pointer moves. LEA and POP to a
// register leave the flags alone, so nothing disturbs them between popfq and pushfq except the
// operation.
#define HOST_BINARY(mnemonic, r, s)                                                                          \
    HOST_ASM(mnemonic " %[s], %[r]", : [r] "+q"(r), [fout] "=&r"(fout) : [s] "q"(s), [fin] "r"(fin) : "cc")

// a op b on the host with CF = cin: ALU operation 0..7 in the 8086's order.
Outcome host_alu(uint32_t op, uint32_t w, uint32_t a, uint32_t b, uint32_t cin) {
    // Bit 1 of the flags register is fixed at one, hence the 2. ADC and SBB are the two operations
    // that read the carry. The others overwrite or clear it, so running them with cin = 1 as well
    // shows a stale carry leaking through.
    uint64_t fin = 2 | cin, fout = 0;
    if (w) {
        uint16_t r = uint16_t(a), s = uint16_t(b);
        switch (op) {
        case 0: HOST_BINARY("addw", r, s); break;
        case 1: HOST_BINARY("orw", r, s); break;
        case 2: HOST_BINARY("adcw", r, s); break;
        case 3: HOST_BINARY("sbbw", r, s); break;
        case 4: HOST_BINARY("andw", r, s); break;
        case 5: HOST_BINARY("subw", r, s); break;
        case 6: HOST_BINARY("xorw", r, s); break;
        // CMP sets flags as SUB does but writes nothing back, so r still equals a. Comparing ax
        // then also proves that the emulator left the operand alone.
        default: HOST_BINARY("cmpw", r, s); break;
        }
        return {r, 0, uint32_t(fout)};
    }
    uint8_t r = uint8_t(a), s = uint8_t(b);
    switch (op) {
    case 0: HOST_BINARY("addb", r, s); break;
    case 1: HOST_BINARY("orb", r, s); break;
    case 2: HOST_BINARY("adcb", r, s); break;
    case 3: HOST_BINARY("sbbb", r, s); break;
    case 4: HOST_BINARY("andb", r, s); break;
    case 5: HOST_BINARY("subb", r, s); break;
    case 6: HOST_BINARY("xorb", r, s); break;
    default: HOST_BINARY("cmpb", r, s); break;
    }
    return {r, 0, uint32_t(fout)};
}

#define HOST_UNARY(mnemonic, r)                                                                              \
    HOST_ASM(mnemonic " %[r]", : [r] "+q"(r), [fout] "=&r"(fout) : [fin] "r"(fin) : "cc")

// INC, DEC, NOT, NEG (0..3) of a.
Outcome host_unary(uint32_t op, uint32_t w, uint32_t a, uint32_t cin) {
    // The incoming carry matters even though none of the four reads it: INC, DEC and NOT must hand
    // it back unchanged, while NEG replaces it with a != 0.
    uint64_t fin = 2 | cin, fout = 0;
    if (w) {
        uint16_t r = uint16_t(a);
        switch (op) {
        case 0: HOST_UNARY("incw", r); break;
        case 1: HOST_UNARY("decw", r); break;
        case 2: HOST_UNARY("notw", r); break;
        default: HOST_UNARY("negw", r); break;
        }
        return {r, 0, uint32_t(fout)};
    }
    uint8_t r = uint8_t(a);
    switch (op) {
    case 0: HOST_UNARY("incb", r); break;
    case 1: HOST_UNARY("decb", r); break;
    case 2: HOST_UNARY("notb", r); break;
    default: HOST_UNARY("negb", r); break;
    }
    return {r, 0, uint32_t(fout)};
}

// Also takes n from the enclosing function. The count goes through CL even when it is 1; the
// result and defined flags are the same as for the separate shift-by-one encoding, so one
// reference serves both.
#define HOST_SHIFT(mnemonic, r)                                                                              \
    HOST_ASM(mnemonic " %%cl, %[r]", : [r] "+q"(r), [fout] "=&r"(fout) : "c"(n), [fin] "r"(fin) : "cc")

// Shift or rotate 0..7 (ROL, ROR, RCL, RCR, SHL, SHR, SAL, SAR) of a by n.
Outcome host_shift(uint32_t op, uint32_t w, uint32_t a, uint8_t n, uint32_t cin) {
    // RCL and RCR rotate through the carry, so cin is part of their operand: a byte turns through
    // 9 bits and a word through 17. RCL of a byte by 9 therefore gives back both the byte and the
    // carry.
    uint64_t fin = 2 | cin, fout = 0;
    if (w) {
        uint16_t r = uint16_t(a);
        switch (op) {
        case 0: HOST_SHIFT("rolw", r); break;
        case 1: HOST_SHIFT("rorw", r); break;
        case 2: HOST_SHIFT("rclw", r); break;
        case 3: HOST_SHIFT("rcrw", r); break;
        case 5: HOST_SHIFT("shrw", r); break;
        case 7: HOST_SHIFT("sarw", r); break;
        // Takes both 4 and 6, since SHL and SAL are the same operation.
        default: HOST_SHIFT("shlw", r); break;
        }
        return {r, 0, uint32_t(fout)};
    }
    uint8_t r = uint8_t(a);
    switch (op) {
    case 0: HOST_SHIFT("rolb", r); break;
    case 1: HOST_SHIFT("rorb", r); break;
    case 2: HOST_SHIFT("rclb", r); break;
    case 3: HOST_SHIFT("rcrb", r); break;
    case 5: HOST_SHIFT("shrb", r); break;
    case 7: HOST_SHIFT("sarb", r); break;
    default: HOST_SHIFT("shlb", r); break;
    }
    return {r, 0, uint32_t(fout)};
}

// MUL or IMUL of AL/AX by b.
Outcome host_multiply(bool sign, uint32_t w, uint32_t a, uint32_t b) {
    // No carry parameter is needed: multiplication does not read CF and overwrites both CF and OF.
    uint64_t fin = 2, fout = 0;
    // AX is both the first factor and the low part of the product. The byte forms read AL and
    // write all of AX, leaving dx at 0; the word forms put the high half in DX.
    uint16_t ax = uint16_t(a), dx = 0;
    if (w) {
        uint16_t s = uint16_t(b);
        if (sign)
            HOST_ASM("imulw %[s]",
                     : "+a"(ax), "=d"(dx), [fout] "=&r"(fout)
                     : [s] "c"(s), [fin] "r"(fin)
                     : "cc");
        else
            HOST_ASM("mulw %[s]",
                     : "+a"(ax), "=d"(dx), [fout] "=&r"(fout)
                     : [s] "c"(s), [fin] "r"(fin)
                     : "cc");
    } else {
        uint8_t s = uint8_t(b);
        if (sign)
            HOST_ASM("imulb %[s]", : "+a"(ax), [fout] "=&r"(fout) : [s] "c"(s), [fin] "r"(fin) : "cc");
        else
            HOST_ASM("mulb %[s]", : "+a"(ax), [fout] "=&r"(fout) : [s] "c"(s), [fin] "r"(fin) : "cc");
    }
    return {ax, dx, uint32_t(fout)};
}

// One instruction in the emulator with AX = a, CX = b, DX = d and only CF = cin set; the instruction
// must end where its bytes end.
Outcome emulate(const std::vector<uint8_t>& code, uint32_t a, uint32_t b, uint32_t cin, uint32_t d = 0) {
    // IP is expected to count from 0 at the first placed byte, which is why it can be compared
    // with the code size below. An instruction that decodes too few or too many bytes is caught
    // there even if its result happens to be right.
    test::pcemu_place(code);
    pcemu_set_reg(PC_AX, uint16_t(a));
    pcemu_set_reg(PC_CX, uint16_t(b));
    pcemu_set_reg(PC_DX, uint16_t(d));
    // Every other flag starts clear, matching fin on the host, so a flag that an instruction
    // leaves alone reads back as 0 on both sides.
    pcemu_set_flags_word(uint16_t(cin));
    pcemu_step();
    // EXPECT does not stop the function, so a wrong length is reported and the result is still
    // compared.
    EXPECT_EQ(PCEMU.ip, code.size()) << "instruction length";
    return {pcemu_reg(PC_AX), pcemu_reg(PC_DX), pcemu_flags_word()};
}

// GoogleTest builds a new fixture object for each test, so the BIOS is loaded again and the count
// of differences starts at zero every time.
class PcemuAlu : public ::testing::Test {
  protected:
    void SetUp() override { test::pcemu_load_bios(); }

    // Compares one case; reports only the first few differences.
    void expect_same(const std::string& what, Outcome emu, Outcome host, uint32_t mask, uint32_t w,
                     bool check_dx = false) {
        // A byte operation is judged on AL alone; the byte multiply passes w = 1 to have its full
        // 16-bit product checked.
        uint32_t width = w ? 0xFFFF : 0xFF;
        bool same = (emu.ax & width) == (host.ax & width) && (emu.flags & mask) == (host.flags & mask) &&
                    (!check_dx || emu.dx == host.dx);
        // The count rises only on a mismatch, because && stops early when the results agree. After
        // 20 reports the rest are counted silently; the test has failed by then anyway.
        if (!same && ++differences <= 20)
            ADD_FAILURE() << what << ": emulator " << std::hex << emu.ax << " flags " << (emu.flags & mask)
                          << ", host " << host.ax << " flags " << (host.flags & mask);
    }
    int differences = 0;
};

std::string describe(const char* form, uint32_t op, uint32_t w, uint32_t a, uint32_t b, uint32_t cin) {
    char text[96];
    // op, w and cf are printed in decimal, a and b in hex. For shifts b carries the count, so 1f
    // there means 31.
    std::snprintf(text, sizeof text, "%s op %u w %u a %x b %x cf %u", form, op, w, a, b, cin);
    return text;
}

// One host result serves all the encodings of an operation. The 83 form can express only words
// equal to their own sign-extended low byte: of EDGES16 that admits 0000, 0001, FFFE and FFFF,
// while 00FF would be widened to FFFF and is left out. The immediate forms run with CX = 0, so an
// emulator that fetched CX instead of the immediate would show up for nonzero b.
TEST_F(PcemuAlu, ArithmeticAndLogicInEveryFormMatchTheHost) {
    for (uint32_t op = 0; op < 8; ++op) {
        // AND, OR and XOR leave AF undefined.
        const uint32_t mask = (op == 1 || op == 4 || op == 6) ? ALL & ~AF : ALL;
        for (uint32_t w = 0; w < 2; ++w) {
            const auto& edges = w ? EDGES16 : EDGES8;
            // The operation number sits in bits 3 to 5 of the opcode. ADC on words is 2 * 8 + 1 =
            // 11 hex, and adding 4 gives its accumulator-immediate form, 15.
            const uint8_t o = uint8_t(op * 8 + w);
            // In the 80, 81 and 83 groups the middle field of this byte selects the operation
            // instead of a register: SUB gives C0 | 28 = E8.
            const uint8_t modrm_ax = uint8_t(0xC0 | (op << 3)); // r/m = AL/AX
            for (uint32_t a : edges)
                for (uint32_t b : edges)
                    for (uint32_t cin = 0; cin < 2; ++cin) {
                        Outcome host = host_alu(op, w, a, b, cin);
                        // Takes the opcode bytes by value and appends b low byte first, with the
                        // second byte only for words.
                        auto imm = [&](std::vector<uint8_t> code) {
                            code.push_back(uint8_t(b));
                            if (w) code.push_back(uint8_t(b >> 8));
                            return code;
                        };
                        // op AL/AX, CL/CX
                        expect_same(describe("reg", op, w, a, b, cin), emulate({o, uint8_t(0xC8)}, a, b, cin),
                                    host, mask, w);
                        // op AL/AX, imm
                        expect_same(describe("acc imm", op, w, a, b, cin),
                                    emulate(imm({uint8_t(o + 4)}), a, 0, cin), host, mask, w);
                        // op r/m, imm (80/81)
                        expect_same(describe("r/m imm", op, w, a, b, cin),
                                    emulate(imm({uint8_t(0x80 + w), modrm_ax}), a, 0, cin), host, mask, w);
                        // op r/m16, sign-extended imm8 (83)
                        if (w && (b < 0x80 || b >= 0xFF80))
                            expect_same(describe("r/m imm8", op, w, a, b, cin),
                                        emulate({0x83, modrm_ax, uint8_t(b)}, a, 0, cin), host, mask, w);
                    }
        }
    }
}

// All six flags are compared, which covers two easy mistakes: INC and DEC must keep the carry, and
// NOT must touch no flag at all. NEG of 80 is a useful edge: the result is 80 again, with CF and
// OF set.
TEST_F(PcemuAlu, IncDecNotNegMatchTheHost) {
    for (uint32_t w = 0; w < 2; ++w)
        for (uint32_t a : w ? EDGES16 : EDGES8)
            for (uint32_t cin = 0; cin < 2; ++cin) {
                const uint8_t group5 = uint8_t(0xFE + w), group3 = uint8_t(0xF6 + w);
                // INC and DEC of r/m (FE/FF) and, for words, of the register (40/48).
                for (uint32_t op = 0; op < 2; ++op) {
                    Outcome host = host_unary(op, w, a, cin);
                    expect_same(describe("inc/dec r/m", op, w, a, 0, cin),
                                emulate({group5, uint8_t(0xC0 | (op << 3))}, a, 0, cin), host, ALL, w);
                    // There is no byte form of these one-byte opcodes.
                    if (w)
                        expect_same(describe("inc/dec reg", op, w, a, 0, cin),
                                    emulate({uint8_t(0x40 + 8 * op)}, a, 0, cin), host, ALL, w);
                }
                expect_same(describe("not", 2, w, a, 0, cin), emulate({group3, 0xD0}, a, 0, cin),
                            host_unary(2, w, a, cin), ALL, w);
                expect_same(describe("neg", 3, w, a, 0, cin), emulate({group3, 0xD8}, a, 0, cin),
                            host_unary(3, w, a, cin), ALL, w);
            }
}

TEST_F(PcemuAlu, ShiftsAndRotatesMatchTheHost) {
    for (uint32_t op = 0; op < 8; ++op)
        for (uint32_t w = 0; w < 2; ++w) {
            const uint32_t bits = w ? 16 : 8;
            for (uint32_t a : w ? EDGES16 : EDGES8)
                for (uint32_t n : COUNTS)
                    for (uint32_t cin = 0; cin < 2; ++cin) {
                        // Defined by the 8086: OF after one place only, AF never for a shift that
                        // moved, CF of SHL/SHR/SAL/SAR only while places remain.
                        uint32_t mask = ALL;
                        // This also drops OF for a count of 0. The other flags stay in the
                        // comparison there except where a later line removes them, so a zero count
                        // must leave them as they were.
                        if (n != 1) mask &= ~OF;
                        // At count 0 AF must still be clear, as it was at the start.
                        if (n != 0) mask &= ~AF;
                        // The rotates (0..3) keep CF under test at any count, since their bits
                        // come round again: ROL of 01 by 8 gives 01 with CF = 1.
                        if (op >= 4 && n >= bits) mask &= ~CF;
                        Outcome host = host_shift(op, w, a, uint8_t(n), cin);
                        const uint8_t modrm = uint8_t(0xC0 | (op << 3));
                        expect_same(describe("by CL", op, w, a, n, cin),
                                    emulate({uint8_t(0xD2 + w), modrm}, a, n, cin), host, mask, w);
                        // D0 and D1 hold the count in the opcode, so CX is set to 0 to show that
                        // it is not consulted.
                        if (n == 1)
                            expect_same(describe("by 1", op, w, a, n, cin),
                                        emulate({uint8_t(0xD0 + w), modrm}, a, 0, cin), host, mask, w);
                    }
        }
}

// CF and OF tell whether the upper half of the product carries information. FF * FF unsigned is
// FE01, so both are set; signed it is -1 * -1 = 0001, and both are clear.
TEST_F(PcemuAlu, MultiplyMatchesTheHostInCarryAndOverflow) {
    for (int sign = 0; sign < 2; ++sign)
        for (uint32_t w = 0; w < 2; ++w)
            for (uint32_t a : w ? EDGES16 : EDGES8)
                for (uint32_t b : w ? EDGES16 : EDGES8) {
                    // F6/F7 /4 or /5 with CL/CX as the operand; SF, ZF, AF and PF are undefined.
                    Outcome emu = emulate({uint8_t(0xF6 + w), uint8_t(0xE1 | (sign << 3))}, a, b, 0);
                    // The width argument is 1 even for bytes, because the byte product fills AX.
                    // DX is compared for the word form only.
                    expect_same(describe("mul", uint32_t(sign), w, a, b, 0), emu,
                                host_multiply(sign, w, a, b), CF | OF, 1, w != 0);
                }
}

// The quotient and remainder, or the fault: interrupt 0 entered with AX and DX as they were and the
// address of the next instruction on the stack.
TEST_F(PcemuAlu, DivisionFaultsExactlyWhenTheQuotientDoesNotFit) {
    // The expected values are written by hand because the host cannot supply them: a faulting
    // division would raise a processor exception in the test itself, and later x86 processors
    // accept a quotient of -128 or -32768, which must fault here.
    struct Case {
        const char* what;
        uint8_t opcode, modrm; // F6/F7, /6 DIV or /7 IDIV with CL/CX
        // The dividend is AX for the byte forms and DX:AX for the word forms, so 0001:86A0 is
        // 100000 and FFFE:7960 is -100000.
        uint16_t ax, dx, divisor;
        bool fault;
        // Not read when fault is set. Signed division truncates toward zero and the remainder
        // takes the dividend's sign: -100 / 7 gives -14 and -2.
        uint16_t quotient, remainder; // AL, AH or AX, DX
    };
    const Case cases[] = {
        {"byte by zero", 0xF6, 0xF1, 0x1234, 0, 0, true, 0, 0},
        {"byte, quotient 256", 0xF6, 0xF1, 0x0200, 0, 2, true, 0, 0},
        {"byte, quotient 255", 0xF6, 0xF1, 0x01FE, 0, 2, false, 0xFF, 0},
        {"byte 100 / 7", 0xF6, 0xF1, 100, 0, 7, false, 14, 2},
        {"word by zero", 0xF7, 0xF1, 0x1234, 0x0001, 0, true, 0, 0},
        {"word, quotient 65536", 0xF7, 0xF1, 0x0000, 0x0001, 1, true, 0, 0},
        {"word 100000 / 7", 0xF7, 0xF1, 0x86A0, 0x0001, 7, false, 14285, 5},
        {"signed byte -100 / 7", 0xF6, 0xF9, 0xFF9C, 0, 7, false, uint8_t(-14), uint8_t(-2)},
        {"signed byte, quotient 127", 0xF6, 0xF9, 254, 0, 2, false, 127, 0},
        {"signed byte, quotient 128", 0xF6, 0xF9, 256, 0, 2, true, 0, 0},
        {"signed byte, quotient -128", 0xF6, 0xF9, 0xFF00, 0, 2, true, 0, 0},
        {"signed word -100000 / 7", 0xF7, 0xF9, 0x7960, 0xFFFE, 7, false, uint16_t(-14285), uint16_t(-5)},
        {"signed word, quotient -32768", 0xF7, 0xF9, 0x0000, 0xFFFF, 2, true, 0, 0},
        {"signed word by zero", 0xF7, 0xF9, 5, 0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::pcemu_place({c.opcode, c.modrm});
        // An interrupt vector is two words, the offset first and then the segment, and vector 0
        // starts at address 0.
        pcemu_set_word(0, 0x0500); // interrupt 0 at 0000:0500
        pcemu_set_word(2, 0x0000);
        pcemu_set_reg(PC_AX, c.ax);
        pcemu_set_reg(PC_DX, c.dx);
        pcemu_set_reg(PC_CX, c.divisor);
        // One step covers both the division and, if it faults, the entry into the interrupt.
        pcemu_step();
        if (c.fault) {
            EXPECT_EQ(pcemu_reg(PC_CS), 0);
            EXPECT_EQ(PCEMU.ip, 0x500);
            // IP is pushed last, after the flags and CS, so it lies at the top of the stack. The
            // value 2 is the length of the division; processors from the 80286 on push the address
            // of the faulting instruction instead.
            EXPECT_EQ(pcemu_word(pcemu_reg(PC_SP)), 2) << "the pushed IP follows the instruction";
            EXPECT_EQ(pcemu_reg(PC_AX), c.ax);
            EXPECT_EQ(pcemu_reg(PC_DX), c.dx);
        } else if (c.opcode == 0xF6) {
            EXPECT_EQ(PCEMU.ip, 2);
            // AL takes the quotient and AH the remainder: for -100 / 7 these are F2 and FE, so AX
            // is FEF2.
            EXPECT_EQ(pcemu_reg(PC_AX), uint16_t((c.quotient & 0xFF) | (c.remainder & 0xFF) << 8));
        } else {
            EXPECT_EQ(PCEMU.ip, 2);
            EXPECT_EQ(pcemu_reg(PC_AX), c.quotient);
            EXPECT_EQ(pcemu_reg(PC_DX), c.remainder);
        }
    }
}

// DAA and DAS as the processor manuals describe them (64-bit mode has neither, so the host cannot
// serve as the oracle).
struct Adjusted {
    uint8_t al, cf, af;
};
Adjusted manual_daa(uint8_t al, uint8_t af, uint8_t cf) {
    // Both digit tests must look at the original AL, since adding 6 can wrap it. FA becomes 00,
    // yet still needs the 60 and ends as 60 with the carry set.
    uint8_t old_al = al, new_cf = 0, new_af = 0;
    if ((al & 0x0F) > 9 || af) {
        // A carry out of this addition needs no tracking: it takes an AL of FA or more, and those
        // values pass the test against 99 below, which sets the carry.
        al = uint8_t(al + 6);
        new_af = 1;
    }
    if (old_al > 0x99 || cf) {
        al = uint8_t(al + 0x60);
        new_cf = 1;
    }
    return {al, new_cf, new_af};
}
Adjusted manual_das(uint8_t al, uint8_t af, uint8_t cf) {
    uint8_t old_al = al, new_cf = 0, new_af = 0;
    if ((al & 0x0F) > 9 || af) {
        // Here the borrow can be the only source of the carry. With AL = 03, AF = 1 and CF = 0, AL
        // becomes FD and the carry is set although 60 is not subtracted. The test must come before
        // AL changes.
        new_cf = cf || al < 6; // the borrow out of AL - 6
        al = uint8_t(al - 6);
        new_af = 1;
    }
    if (old_al > 0x99 || cf) {
        al = uint8_t(al - 0x60);
        new_cf = 1;
    }
    return {al, new_cf, new_af};
}

// Covers 256 values of AL with the four combinations of AF and CF, 1024 cases for each
// instruction. OF is not compared, because both instructions leave it undefined.
TEST_F(PcemuAlu, DecimalAdjustsFollowTheManualsForEveryInput) {
    for (int das = 0; das < 2; ++das)
        for (uint32_t al = 0; al < 256; ++al)
            for (uint8_t af = 0; af < 2; ++af)
                for (uint8_t cf = 0; cf < 2; ++cf) {
                    test::pcemu_place({uint8_t(das ? 0x2F : 0x27)});
                    // AB in AH is a marker: the adjustment must not carry into or otherwise alter
                    // AH.
                    pcemu_set_reg(PC_AX, uint16_t(0xAB00 | al));
                    pcemu_set_flags_word(uint16_t(cf * CF | af * AF));
                    pcemu_step();
                    Adjusted want = das ? manual_das(uint8_t(al), af, cf) : manual_daa(uint8_t(al), af, cf);
                    uint16_t flags = pcemu_flags_word();
                    uint8_t got = uint8_t(pcemu_reg(PC_AX));
                    // PF is set when the result byte has an even number of one bits, so 00 counts
                    // as even. ZF, SF and PF are derived from the model's AL, as the models return
                    // only CF and AF.
                    bool parity_even = __builtin_popcount(want.al) % 2 == 0;
                    bool same = got == want.al && (pcemu_reg(PC_AX) >> 8) == 0xAB && PCEMU.ip == 1 &&
                                bool(flags & CF) == bool(want.cf) && bool(flags & AF) == bool(want.af) &&
                                bool(flags & ZF) == (want.al == 0) &&
                                bool(flags & SF) == bool(want.al & 0x80) && bool(flags & PF) == parity_even;
                    if (!same && ++differences <= 20)
                        ADD_FAILURE() << (das ? "DAS" : "DAA") << " al " << al << " af " << int(af) << " cf "
                                      << int(cf) << ": got " << int(got) << " flags " << flags;
                }
}

} // namespace
} // namespace tv
