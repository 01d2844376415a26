// The host call: disk transfers on a temporary image, the guest console in the log, the local time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "modules/pcemu/pcemu_fixture.h"

namespace tv {
namespace {

using test::read_file;

// Drives pcemu_host_call directly, with no BIOS loaded and no instruction stepped: each test puts
// arguments in the guest's registers or memory, makes the call, then checks AX, guest memory, the
// files or captured stderr. The function number selects the service: 0 logs a console byte, 1
// stores the local time, 2 reads sectors and 3 writes them. SetUp opens the images behind the
// shared PCEMU_DISKS table and marks the slack behind guest memory, so a test can detect a store
// past the end.
constexpr int32_t SECTORS = 8;

// Sector s of the image: every byte s * 16 + its offset's low nibble.
std::string image_bytes() {
    std::string bytes(SECTORS * 512, '\0');
    // Byte 5 of sector 3 is 0x35, so a read from the wrong sector shows in the high nibble. The
    // largest value is 0x7F, which fits a signed char.
    for (int32_t i = 0; i < SECTORS * 512; ++i) bytes[size_t(i)] = char((i / 512) * 16 + (i & 15));
    return bytes;
}

class PcemuHostCall : public ::testing::Test {
  protected:
    void SetUp() override {
        pcemu_core_clear();
        test::write_file("disk.img", image_bytes());
        test::write_file("bios.img", std::string(1024, 'B'));
        // DL indexes this table. Slot 0 stays at -1 to act as a drive without a file.
        PCEMU_DISKS[0] = -1;
        PCEMU_DISKS[1] = ::open("disk.img", O_RDWR);
        PCEMU_DISKS[2] = ::open("bios.img", O_RDONLY);
        ASSERT_GE(PCEMU_DISKS[1], 0);
        std::memset(PCEMU.mem + PCEMU_MEM_SIZE, 0xEE, PCEMU_MEM_SLACK);
    }
    void TearDown() override {
        for (int32_t& fd : PCEMU_DISKS) {
            if (fd >= 0) ::close(fd);
            // The table is global, so a closed descriptor must not stay in it for a later test.
            fd = -1;
        }
    }
    // The disk call with its registers; AX after it.
    uint16_t transfer(uint8_t function, uint8_t dl, uint32_t sector, uint16_t bytes, uint16_t es,
                      uint16_t bx) {
        // DL is the low byte of the third register word. The sector number is split, low half in
        // BP and high half in SI: 65537 becomes 1 in each.
        PCEMU.mem[PCEMU_REGS + 4] = dl;
        pcemu_set_reg(PC_BP, uint16_t(sector));
        pcemu_set_reg(PC_SI, uint16_t(sector >> 16));
        pcemu_set_reg(PC_AX, bytes);
        pcemu_set_reg(PC_ES, es);
        pcemu_set_reg(PC_BX, bx);
        pcemu_host_call(function);
        return pcemu_reg(PC_AX);
    }
    bool slack_intact() const {
        for (uint32_t i = 0; i < PCEMU_MEM_SLACK; ++i)
            if (PCEMU.mem[PCEMU_MEM_SIZE + i] != 0xEE) return false;
        return true;
    }
    test::TempFolder folder;
};

TEST_F(PcemuHostCall, ReadsAnswerWithTheWholeCountOrZero) {
    const std::string image = image_bytes();
    struct Case {
        const char* what;
        uint8_t dl;
        uint32_t sector;
        uint16_t bytes, es, bx;
        uint16_t answer;
    };
    // Sector 65537 would turn into the existing sector 1 if SI were ignored. Sector 6 has only two
    // sectors from there to the image's end, hence 1024 of 4096 bytes. FFFF:FF00 is linear
    // 0x10FEF0, 256 bytes before the end of memory.
    const Case cases[] = {
        {"one whole sector", 1, 3, 512, 0x2000, 0x0010, 512},
        {"three sectors", 1, 2, 1536, 0x2000, 0x0000, 1536},
        {"to the image's end", 1, 6, 4096, 0x2000, 0x0000, 1024},
        {"past the image", 1, 65536 + 1, 512, 0x2000, 0x0000, 0},
        {"a drive without a file", 0, 0, 512, 0x2000, 0x0000, 0},
        {"DL 3 does not exist", 3, 0, 512, 0x2000, 0x0000, 0},
        {"DL 255 does not exist", 255, 0, 512, 0x2000, 0x0000, 0},
        {"cut at the end of memory", 1, 4, 1024, 0xFFFF, 0xFF00, 256},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier case read, so stale bytes cannot pass the comparison.
        std::memset(PCEMU.mem + 0x20000, 0, 0x2000);
        uint16_t answer = transfer(2, c.dl, c.sector, c.bytes, c.es, c.bx);
        EXPECT_EQ(answer, c.answer);
        const uint32_t at = pcemu_linear(c.es, c.bx);
        // With an answer of 0 there is nothing to compare, and substr would throw for the sector
        // past the image.
        if (answer) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(PCEMU.mem + at), answer),
                      image.substr(size_t(c.sector) * 512, answer));
        }
        EXPECT_TRUE(slack_intact());
    }
    std::string log = testing::internal::GetCapturedStderr();
    size_t refused = log.find("DL outside 0 to 2");
    EXPECT_NE(refused, std::string::npos);
    // Both DL 3 and DL 255 were refused, yet a second search must find no further line.
    EXPECT_EQ(log.find("DL outside 0 to 2", refused + 1), std::string::npos) << "logged once";
    EXPECT_NE(log.find("past the end of memory is cut"), std::string::npos);
}

TEST_F(PcemuHostCall, AWriteChangesItsSectorsOnlyAndTheBiosFileNever) {
    std::string image = image_bytes();
    std::memset(PCEMU.mem + 0x30000, 'w', 1024);
    EXPECT_EQ(transfer(3, 1, 5, 1024, 0x3000, 0x0000), 1024);
    image.replace(5 * 512, 1024, 1024, 'w');
    EXPECT_TRUE(read_file("disk.img") == image);

    testing::internal::CaptureStderr();
    EXPECT_EQ(transfer(3, 2, 0, 512, 0x3000, 0x0000), 0);
    // The descriptor is read-only, so a write would fail anyway; the message shows that the call
    // itself refused it.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the BIOS file is never written"),
              std::string::npos);
    EXPECT_EQ(read_file("bios.img"), std::string(1024, 'B'));
    EXPECT_EQ(transfer(2, 2, 0, 512, 0x3000, 0x0000), 512) << "the BIOS file can be read";
}

// Guest console bytes become log lines with every control byte escaped.
TEST_F(PcemuHostCall, ConsoleBytesBecomeEscapedLogLines) {
    const std::string guest = "ab\x1b[2Jc\\\r\nnext\x07\xff\r";
    testing::internal::CaptureStderr();
    for (char ch : guest) {
        PCEMU.mem[PCEMU_REGS] = uint8_t(ch);
        pcemu_host_call(0);
    }
    std::string log = testing::internal::GetCapturedStderr();
    // The guest's single backslash comes out doubled, which keeps typed text such as \x1b distinct
    // from an escaped control byte.
    EXPECT_NE(log.find("ms-dos > ab\\x1b[2Jc\\\\\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ms-dos > next\\x07\\xff\n"), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    EXPECT_EQ(log.find("ms-dos > \n"), std::string::npos) << "CR LF ends one line";
}

TEST_F(PcemuHostCall, LocalTimeFillsNineFieldsInsideMemoryOnly) {
    pcemu_set_reg(PC_ES, 0x4000);
    pcemu_set_reg(PC_BX, 0x0010);
    pcemu_host_call(1);
    const uint8_t* t = PCEMU.mem + 0x40010;
    // Joins four bytes, lowest first, into one 32-bit field of the C library's tm order: 0
    // seconds, 2 hours, 3 day from 1, 4 month from 0, 5 year.
    auto field = [&](int i) {
        return int32_t(uint32_t(t[4 * i]) | uint32_t(t[4 * i + 1]) << 8 | uint32_t(t[4 * i + 2]) << 16 |
                       uint32_t(t[4 * i + 3]) << 24);
    };
    EXPECT_LE(field(0), 60);
    EXPECT_LE(field(2), 23);
    EXPECT_GE(field(3), 1);
    EXPECT_LE(field(4), 11);
    EXPECT_GE(field(5), 100) << "years since 1900";
    // 36 bytes would reach past the end: nothing is written.
    pcemu_set_reg(PC_ES, 0xFFFF);
    pcemu_set_reg(PC_BX, 0xFFE0); // 32 bytes before the end
    std::memset(PCEMU.mem + PCEMU_MEM_SIZE - 32, 0x77, 32);
    pcemu_host_call(1);
    // Unlike a disk read, which is cut to fit, the time is stored whole or not at all, so even the
    // 32 bytes that would fit keep their marker.
    for (uint32_t i = PCEMU_MEM_SIZE - 32; i < PCEMU_MEM_SIZE; ++i) EXPECT_EQ(PCEMU.mem[i], 0x77);
    EXPECT_TRUE(slack_intact());
}

} // namespace
} // namespace tv
