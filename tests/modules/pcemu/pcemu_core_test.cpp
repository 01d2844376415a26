// The emulator's core with our BIOS's tables: instruction lengths, prefixes, repeats, the run and its
// timer interrupt, the restart, the ports and the table check.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "modules/pcemu/pcemu_fixture.h"

namespace tv {
namespace {

using test::pcemu_place;

class PcemuCoreTest : public ::testing::Test {
  protected:
    void SetUp() override { test::pcemu_load_bios(); }
};

// Every entry of the assembled corpus ends where the next begins, after exactly one instruction.
TEST_F(PcemuCoreTest, EveryFormOfTheCorpusAdvancesByItsLength) {
    std::string corpus = test::read_file(test::PCEMU_CODE + "/pcemu_corpus.bin");
    ASSERT_GT(corpus.size(), 100u);
    std::memcpy(PCEMU.mem + pcemu_linear(0x1000, 0), corpus.data(), corpus.size());
    int32_t entries = 0;
    for (uint32_t at = 0; at < corpus.size() && corpus[at] != 0; at += 1 + uint8_t(corpus[at])) {
        const uint32_t length = uint8_t(corpus[at]);
        // The same start for every entry: data (and stack) bytes of 0x01, registers, no flags.
        std::memset(PCEMU.mem + pcemu_linear(0x2000, 0), 0x01, 0x10000);
        const uint16_t regs[8] = {0x0010, 0x0003, 0x0000, 0x0102, 0x8000, 0x0404, 0x0201, 0x0303};
        for (uint32_t r = 0; r < 8; ++r) pcemu_set_reg(r, regs[r]);
        for (uint32_t s : {PC_DS, PC_ES, PC_SS}) pcemu_set_reg(s, 0x2000);
        pcemu_set_reg(PC_CS, 0x1000);
        pcemu_set_flags_word(0);
        PCEMU.seg_count = PCEMU.rep_count = PCEMU.trap_latch = 0;
        PCEMU.ip = uint16_t(at + 1);
        pcemu_step();
        std::string bytes;
        for (uint32_t k = 0; k < length; ++k) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X ", uint8_t(corpus[at + 1 + k]));
            bytes += hex;
        }
        EXPECT_EQ(pcemu_reg(PC_CS), 0x1000) << bytes;
        EXPECT_EQ(PCEMU.ip, at + 1 + length) << bytes;
        ++entries;
    }
    EXPECT_GT(entries, 200);
}

// A segment override or a repeat prefix acts on the next instruction only.
TEST_F(PcemuCoreTest, APrefixActsOnTheNextInstructionOnly) {
    PCEMU.mem[pcemu_linear(0x2000, 0x10)] = 0xD5; // DS:0010
    PCEMU.mem[pcemu_linear(0x3000, 0x10)] = 0xE5; // ES:0010
    // ES: MOV AL,[0010]; MOV AL,[0010]
    pcemu_place({0x26, 0xA0, 0x10, 0x00, 0xA0, 0x10, 0x00});
    pcemu_set_reg(PC_DS, 0x2000);
    pcemu_set_reg(PC_ES, 0x3000);
    pcemu_step();
    pcemu_step();
    EXPECT_EQ(PCEMU.mem[PCEMU_REGS], 0xE5);
    pcemu_step();
    EXPECT_EQ(PCEMU.mem[PCEMU_REGS], 0xD5);
    EXPECT_EQ(PCEMU.ip, 7);

    // REP NOP STOSB: the repeat is spent on the NOP, so STOSB stores once and leaves CX.
    pcemu_place({0xF3, 0x90, 0xAA});
    pcemu_set_reg(PC_CX, 5);
    pcemu_set_reg(PC_DI, 0);
    for (int i = 0; i < 3; ++i) pcemu_step();
    EXPECT_EQ(PCEMU.ip, 3);
    EXPECT_EQ(pcemu_reg(PC_CX), 5);
    EXPECT_EQ(pcemu_reg(PC_DI), 1);
}

TEST_F(PcemuCoreTest, RepMovsbMovesCxElementsAndEndsWithCxZero) {
    struct Case {
        uint16_t cx;
        int32_t moved;
    };
    for (Case c : {Case{0, 0}, Case{3, 3}, Case{1, 1}}) {
        SCOPED_TRACE(c.cx);
        const uint32_t from = pcemu_linear(0x2000, 0x100), to = pcemu_linear(0x3000, 0x200);
        std::memcpy(PCEMU.mem + from, "abcdef", 6);
        std::memset(PCEMU.mem + to, '.', 6);
        pcemu_place({0xF3, 0xA4, 0x90}); // REP MOVSB; NOP
        pcemu_set_reg(PC_DS, 0x2000);
        pcemu_set_reg(PC_ES, 0x3000);
        pcemu_set_reg(PC_SI, 0x100);
        pcemu_set_reg(PC_DI, 0x200);
        pcemu_set_reg(PC_CX, c.cx);
        ASSERT_TRUE(test::pcemu_step_to(0x1000, 2, 20));
        EXPECT_EQ(pcemu_reg(PC_CX), 0);
        EXPECT_EQ(pcemu_reg(PC_SI), 0x100 + c.moved);
        EXPECT_EQ(pcemu_reg(PC_DI), 0x200 + c.moved);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(PCEMU.mem + to), 6),
                  std::string("abcdef").substr(0, size_t(c.moved)) + std::string(size_t(6 - c.moved), '.'));
    }
}

TEST_F(PcemuCoreTest, RepeatedCompareStopsOnTheZeroFlagCondition) {
    const uint32_t from = pcemu_linear(0x2000, 0), to = pcemu_linear(0x3000, 0);
    std::memcpy(PCEMU.mem + from, "abcXe", 5);
    std::memcpy(PCEMU.mem + to, "abcde", 5);
    pcemu_place({0xF3, 0xA6, 0x90}); // REPZ CMPSB
    pcemu_set_reg(PC_DS, 0x2000);
    pcemu_set_reg(PC_ES, 0x3000);
    pcemu_set_reg(PC_CX, 5);
    ASSERT_TRUE(test::pcemu_step_to(0x1000, 2, 20));
    EXPECT_EQ(pcemu_reg(PC_SI), 4); // stopped after the fourth byte
    EXPECT_EQ(pcemu_reg(PC_CX), 1);
    EXPECT_EQ(pcemu_flag(PC_ZF), 0);
}

// The stop at 0000:0000 ends a run; the next one starts again at F000:0100.
TEST_F(PcemuCoreTest, ReachingAddressZeroStopsAndTheNextRunRestartsTheBios) {
    pcemu_place({0x90, 0xEA, 0x00, 0x00, 0x00, 0x00}); // NOP; JMP 0000:0000
    pcemu_run();
    EXPECT_EQ(PCEMU.stopped, 1);
    EXPECT_EQ(PCEMU.count, 2);
    // With a far jump to 0000:0000 at F000:0100 the restarted run stops after one instruction.
    const uint8_t jump[] = {0xEA, 0x00, 0x00, 0x00, 0x00};
    std::memcpy(PCEMU.mem + PCEMU_BIOS_AT, jump, sizeof jump);
    pcemu_run();
    EXPECT_EQ(PCEMU.stopped, 1);
    EXPECT_EQ(PCEMU.count, 3);
}

// A run is 65536 instructions; the timer interrupt is raised at the first boundary of the next run
// where no prefix is pending, IF is 1 and TF is 0.
TEST_F(PcemuCoreTest, TheTimerComesAtTheNextRunsFirstAllowedBoundary) {
    // INC AX; JMP back: 32768 rounds in a run.
    pcemu_place({0x40, 0xEB, 0xFD});
    pcemu_set_flags_word(0x0200);
    pcemu_run();
    EXPECT_EQ(pcemu_reg(PC_AX), 32768);
    EXPECT_EQ(PCEMU.count, 0);
    EXPECT_EQ(PCEMU.timer_pending, 1);

    struct Case {
        const char* what;
        std::vector<uint8_t> code; // the first instruction ends the first run
        uint16_t flags;
        int32_t pushed_ip; // -1: no interrupt within the second run
    };
    const std::vector<uint8_t> nops = {0x90, 0x90, 0xEB, 0xFE};           // NOP; NOP; JMP $
    const std::vector<uint8_t> prefixed = {0x90, 0x2E, 0x90, 0xEB, 0xFE}; // NOP; CS: NOP; JMP $
    const Case cases[] = {
        {"allowed at once", nops, 0x0200, 2},
        {"a prefix first", prefixed, 0x0200, 3},
        {"interrupts off", nops, 0x0000, -1},
        {"single-stepping", nops, 0x0300, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::pcemu_load_bios();
        pcemu_place(c.code);
        pcemu_set_word(8 * 4, 0x0000); // interrupt 8 at 0000:0000, which stops the run
        pcemu_set_word(8 * 4 + 2, 0x0000);
        pcemu_set_word(1 * 4, 0x0600); // interrupt 1 at 0000:0600: IRET
        pcemu_set_word(1 * 4 + 2, 0x0000);
        PCEMU.mem[0x600] = 0xCF;
        pcemu_set_flags_word(c.flags);
        PCEMU.count = 0xFFFF;
        pcemu_run();
        ASSERT_EQ(PCEMU.timer_pending, 1);
        ASSERT_EQ(PCEMU.ip, 1);
        pcemu_run();
        if (c.pushed_ip < 0) {
            EXPECT_EQ(PCEMU.stopped, 0);
            EXPECT_EQ(PCEMU.timer_pending, 1);
        } else {
            EXPECT_EQ(PCEMU.stopped, 1);
            EXPECT_EQ(PCEMU.timer_pending, 0);
            EXPECT_EQ(pcemu_word(pcemu_reg(PC_SP)), c.pushed_ip);
            EXPECT_EQ(pcemu_word(pcemu_reg(PC_SP) + 2), 0x1000);
            EXPECT_EQ(pcemu_word(pcemu_reg(PC_SP) + 4) & 0x0200, 0x0200) << "IF was set";
        }
    }
}

// A pending key is stored at 0x4A6 and interrupt 7 runs before the timer's handler.
TEST_F(PcemuCoreTest, APendingKeyComesWithTheTimerInterrupt) {
    pcemu_place({0x90, 0xEB, 0xFE});
    pcemu_set_word(8 * 4, 0x0700);
    pcemu_set_word(7 * 4, 0x0000); // interrupt 7 at 0000:0000, which stops the run
    pcemu_set_flags_word(0x0200);
    PCEMU.timer_pending = 1;
    KEY_CODE = 'q';
    KEY_PENDING = 1;
    pcemu_run();
    KEY_PENDING = 0;
    EXPECT_EQ(PCEMU.mem[PCEMU_KEY_BYTE], 'q');
    EXPECT_EQ(PCEMU.stopped, 1);
    // Interrupt 7 returns to the first instruction of interrupt 8's handler.
    EXPECT_EQ(pcemu_word(pcemu_reg(PC_SP)), 0x0700);
}

// INT n pushes FLAGS, CS and IP and clears IF and TF; IRET brings them back.
TEST_F(PcemuCoreTest, InterruptEntryAndReturn) {
    pcemu_place({0xCD, 0x21, 0x90}); // INT 21h; NOP
    pcemu_set_word(0x21 * 4, 0x0800);
    pcemu_set_word(0x21 * 4 + 2, 0x0000);
    PCEMU.mem[0x800] = 0xCF;      // IRET
    pcemu_set_flags_word(0x0201); // IF, CF
    pcemu_step();
    EXPECT_EQ(pcemu_reg(PC_CS), 0);
    EXPECT_EQ(PCEMU.ip, 0x800);
    EXPECT_EQ(pcemu_flag(PC_IF), 0);
    EXPECT_EQ(pcemu_word(pcemu_reg(PC_SP)), 2);
    EXPECT_EQ(pcemu_word(pcemu_reg(PC_SP) + 2), 0x1000);
    EXPECT_EQ(pcemu_word(pcemu_reg(PC_SP) + 4), 0xF203);
    pcemu_step();
    EXPECT_EQ(pcemu_reg(PC_CS), 0x1000);
    EXPECT_EQ(PCEMU.ip, 2);
    EXPECT_EQ(pcemu_flags_word(), 0xF203);
    EXPECT_EQ(pcemu_reg(PC_SP), 0x8000);
}

TEST_F(PcemuCoreTest, PortFacts) {
    PCEMU.mem[PCEMU_CURSOR_COLUMN] = 5;
    PCEMU.mem[PCEMU_CURSOR_ROW] = 4; // position 325 = 0x145
    // IN AL,20h; IN AL,40h; MOV DX,3DAh; IN AL,DX; IN AL,DX
    pcemu_place({0xE4, 0x20, 0xE4, 0x40, 0xBA, 0xDA, 0x03, 0xEC, 0xEC});
    PCEMU.ports[0x20] = 0x55;
    pcemu_step();
    EXPECT_EQ(PCEMU.mem[PCEMU_REGS], 0) << "port 20h reads 0";
    PCEMU.ports[0x40] = 10;
    pcemu_step();
    EXPECT_EQ(PCEMU.mem[PCEMU_REGS], 9) << "port 40h counts down with every instruction";
    pcemu_step();
    pcemu_step();
    EXPECT_EQ(PCEMU.mem[PCEMU_REGS], 9) << "each IN flips bits 0 and 3 of 3DAh";
    pcemu_step();
    EXPECT_EQ(PCEMU.mem[PCEMU_REGS], 0);

    // The cursor through the CRT controller: index 14 high byte, 15 low byte.
    // MOV DX,3D4h; MOV AL,0Eh; OUT DX,AL; INC DX; IN AL,DX; DEC DX; MOV AL,0Fh; OUT DX,AL; INC DX; IN AL,DX
    pcemu_place(
        {0xBA, 0xD4, 0x03, 0xB0, 0x0E, 0xEE, 0x42, 0xEC, 0x88, 0xC4, 0x4A, 0xB0, 0x0F, 0xEE, 0x42, 0xEC});
    for (int i = 0; i < 11; ++i) pcemu_step();
    EXPECT_EQ(pcemu_reg(PC_AX), 0x0145);
    // MOV AL,0A0h; OUT DX,AL: the low byte becomes A0h, position 0x1A0 = row 5, column 16.
    pcemu_place({0xB0, 0xA0, 0xEE});
    pcemu_set_reg(PC_DX, 0x3D5);
    pcemu_step();
    pcemu_step();
    EXPECT_EQ(PCEMU.mem[PCEMU_CURSOR_ROW], 5);
    EXPECT_EQ(PCEMU.mem[PCEMU_CURSOR_COLUMN], 16);
}

// A BIOS whose table list points past the memory is refused: nothing runs.
TEST_F(PcemuCoreTest, TablesOutsideMemoryAreRefused) {
    const uint32_t entry = PCEMU_TABLE_LIST + 4 * 8;
    const uint32_t bad[] = {PCEMU_MEM_SIZE - 255, 0xFFFFFFF0u, 0x7FFFFFFFu};
    for (uint32_t base : bad) {
        SCOPED_TRACE(base);
        test::pcemu_load_bios();
        for (int b = 0; b < 4; ++b) PCEMU.mem[entry + b] = uint8_t(base >> (8 * b));
        EXPECT_FALSE(pcemu_core_cache_tables());
        pcemu_place({0x40});
        pcemu_run();
        EXPECT_EQ(pcemu_reg(PC_AX), 0);
        EXPECT_EQ(PCEMU.count, 0);
    }
    test::pcemu_load_bios();
    const uint32_t last = PCEMU_MEM_SIZE - 256;
    for (int b = 0; b < 4; ++b) PCEMU.mem[entry + b] = uint8_t(last >> (8 * b));
    EXPECT_TRUE(pcemu_core_cache_tables()) << "a table ending at the last byte fits";
}

// Words, far pointers and string elements at the very top of memory stay inside the machine.
TEST_F(PcemuCoreTest, AccessesAtTheTopOfMemoryStayInside) {
    // MOV AX,[FFFF]; LES BX,[FFFF]; MOV [FFFF],AX  with DS = FFFF
    pcemu_place({0xA1, 0xFF, 0xFF, 0xC4, 0x1E, 0xFF, 0xFF, 0xA3, 0xFF, 0xFF});
    pcemu_set_reg(PC_DS, 0xFFFF);
    PCEMU.mem[PCEMU_MEM_SIZE - 1] = 0x12;
    for (int i = 0; i < 3; ++i) pcemu_step();
    EXPECT_EQ(PCEMU.ip, 10);
    EXPECT_EQ(PCEMU.mem[PCEMU_MEM_SIZE - 1], 0x12);
}

} // namespace
} // namespace tv
