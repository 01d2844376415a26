// The PC emulator's files: our BIOS (decode tables from the opcode description, services assembled
// from our own 16-bit code), the boot floppy with our test program, a small hard-disk image, and the
// test show that plays them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// Flag columns of a table row.
enum PcemuRowFlags : uint8_t {
    PCEMU_ROW_SZP = 1,   // SF, ZF and PF from the result
    PCEMU_ROW_ARITH = 2, // AF and OF by the add/subtract rule
    PCEMU_ROW_LOGIC = 4, // CF and OF cleared
};

// What a row's translated id must look like: the INC/DEC case picks its row by bit 2 of the id.
enum PcemuIdBit2 : uint8_t { PCEMU_BIT2_ANY, PCEMU_BIT2_CLEAR, PCEMU_BIT2_SET };

// The first of the twelve tables of each decimal adjust (new AL, CF, AF for the four AF and CF cases).
constexpr uint8_t PCEMU_DAA_TABLE = 27;
constexpr uint8_t PCEMU_DAS_TABLE = 39;

struct PcemuOpRow {
    const char* what;
    int16_t first, last; // the opcodes translated to this row; -1: reached only through a case
    uint8_t kase, extra, flags;
    uint8_t base, imm, disp; // length: base bytes, immediate bytes per width, the ModRM displacement
    int16_t id;              // a translated id the core's cases name, or -1 for any free one
    uint8_t id_bit2;
};
extern const PcemuOpRow PCEMU_OP_ROWS[];
extern const int32_t PCEMU_OP_ROW_COUNT;

constexpr int32_t PCEMU_TABLES = 52;
// The 52 decode tables (at most 256 bytes each; unused numbers empty); false with a message on stderr
// when the description maps an opcode twice or not at all, or runs out of ids.
bool pcemu_tables_build(std::vector<std::string>* tables);

// The decimal adjusts by the processor manuals: new AL, CF and AF for AL with AF and CF.
struct PcemuAdjust {
    uint8_t al, cf, af;
};
PcemuAdjust pcemu_daa(uint8_t al, uint8_t af, uint8_t cf);
PcemuAdjust pcemu_das(uint8_t al, uint8_t af, uint8_t cf);

// Where the BIOS's code is linked in segment F000, and where its private variables start.
constexpr uint32_t PCEMU_BIOS_CODE = 0x4000;
constexpr uint32_t PCEMU_BIOS_VARS = 0xFF00;

// The BIOS file: the entry jump, the table list, the tables and the code.
bool pcemu_bios_image(const std::string& code, std::string* image);

constexpr int32_t PCEMU_FLOPPY_SECTORS = 2880;
constexpr int32_t PCEMU_HD_SECTORS = 1008; // one cylinder of 16 heads and 63 sectors
constexpr int32_t PCEMU_TEST_SECTOR = 16;  // four sectors, each filled with its own number
constexpr int32_t PCEMU_WRITE_SECTOR = 1000;
constexpr uint8_t PCEMU_WRITE_BEFORE = 0xF6; // the write sector's bytes until the guest writes it

// A disk image of the sectors with the boot program at sector 0; false when the program has no boot
// signature or does not fit before the test sectors.
bool pcemu_disk_image(const std::string& boot, int32_t sectors, std::string* image);

// The test show below out: pack/ with its script, and "bios", "Dos6.22.img" and "hd.img" beside it,
// from the assembled code in code_dir.
bool content_pcemu(const std::string& code_dir, const std::string& out);

} // namespace tv
