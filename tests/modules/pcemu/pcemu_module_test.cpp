// The ms-dos module booted on copies of our BIOS and boot disk in a temporary folder: what the boot
// program shows, the keys, the restart, the disk write and the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/bitmap_font.h"
#include "modules/pcemu/pcemu_fixture.h"

namespace tv {
namespace {

using test::pcemu_key;
using test::pcemu_screen;
using test::pcemu_text_row;
using test::read_file;

class PcemuModule : public test::PcemuMachine {
  protected:
    void boot_to_keys() {
        ASSERT_GE(render_until([&] { return phase(2); }), 0) << pcemu_screen();
    }
    // The first n cells of row r.
    static std::string cells(int32_t r, size_t n) {
        return std::string(reinterpret_cast<const char*>(PCEMU_TEXT.cells) + r * PCEMU_TEXT_COLUMNS, n);
    }
    // The row of the key prompt.
    int32_t prompt_row() const {
        for (int32_t r = 0; r < PCEMU_TEXT_ROWS; ++r)
            if (pcemu_text_row(r).rfind("keys (Esc restarts):", 0) == 0) return r;
        return -1;
    }
};

TEST_F(PcemuModule, BootShowsTheBannerAndPassesTheSelfCheck) {
    boot_to_keys();
    EXPECT_EQ(pcemu_text_row(0), "TARVELIN PC  -  our own 8086 test disk, no operating system");
    EXPECT_EQ(pcemu_text_row(1), "this line went straight into the text page at B800");
    EXPECT_EQ(pcemu_text_row(2), "") << "the cursor moved to row 3";
    EXPECT_EQ(pcemu_text_row(3), "self-check: PPPPPPPPPP");
    EXPECT_EQ(pcemu_text_row(4), "track read: ok");
    EXPECT_EQ(pcemu_text_row(5), "sector write: ok");
    EXPECT_EQ(pcemu_text_row(6).substr(0, 6), "time: ");
    EXPECT_EQ(pcemu_text_row(7), "hard disk: 1008 sectors");
    EXPECT_EQ(pcemu_text_row(8), "boot drive: 00");
    EXPECT_EQ(prompt_row(), 9);
    for (int32_t i = 0; i < test::PCEMU_CHECKS; ++i)
        EXPECT_EQ(PCEMU.mem[test::PCEMU_PASS_BYTES + i], 'P') << "check " << i;
}

// Every host cell that holds a printable character is framed in black, and the host rows from 53 on lie
// over the characters drawn from row 320 down. The boot program fills the rows below the page with
// zeros, so every pixel of the banner's glyphs reaches the frame.
TEST_F(PcemuModule, TheRowsBelowThePageHoldNothingSoTheCharactersDrawWhole) {
    boot_to_keys();
    for (int32_t i = 26 * PCEMU_TEXT_COLUMNS; i < PCEMU_TEXT_CELLS; ++i)
        ASSERT_EQ(PCEMU_TEXT.cells[i], 0) << "cell " << i;
    render();
    std::vector<uint32_t> rendered(frame.pixels, frame.pixels + 640 * 480);
    TestFrame glyphs(640, 480);
    for (int32_t c = 0; c < PCEMU_TEXT_COLUMNS; ++c)
        font_printf(glyphs.pixels, PCEMU_CELL_PIXELS * c, PCEMU_GLYPHS_TOP, PCEMU_TEXT_FONT, "%c",
                    PCEMU_TEXT.cells[c]);
    int32_t ink = 0, lost = 0;
    for (int32_t y = PCEMU_GLYPHS_TOP; y < PCEMU_GLYPHS_TOP + PCEMU_CELL_PIXELS; ++y)
        for (int32_t x = 0; x < PCEMU_CELL_PIXELS * PCEMU_TEXT_COLUMNS; ++x)
            if (glyphs.at(x, y) == FONT_INK) {
                ++ink;
                lost += rendered[size_t(y) * 640 + x] != FONT_INK;
            }
    EXPECT_GT(ink, 300);
    EXPECT_EQ(lost, 0);
}

TEST_F(PcemuModule, TheBootLogsTheDriveAndTheHandles) {
    testing::internal::CaptureStderr();
    pcemu_boot("bios", "Dos6.22.img", "hd.img");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("DL: 0 - hd.img"), std::string::npos) << log;
    char handles[96];
    std::snprintf(handles, sizeof handles, "bios: %d floppy: %d disk: %d (hd.img)", PCEMU_DISKS[2],
                  PCEMU_DISKS[1], PCEMU_DISKS[0]);
    EXPECT_NE(log.find(handles), std::string::npos) << log;
    for (int32_t fd : PCEMU_DISKS) EXPECT_GE(fd, 0);
    EXPECT_EQ(pcemu_reg(PC_AX), 1008);
    EXPECT_EQ(pcemu_reg(PC_CX), 0);
    EXPECT_EQ(pcemu_reg(PC_CS), 0xF000);
    EXPECT_EQ(PCEMU.ip, 0x100);
}

// The hard disk as the BIOS sees it, and the '@' that boots from it.
TEST_F(PcemuModule, TheHardDiskNameDecidesItsSizeAndTheBootDrive) {
    struct Case {
        const char* name;
        const char* log; // a line the boot logs
        uint16_t ax, cx;
        const char* size_row;
        const char* drive_row;
    };
    const Case cases[] = {
        {"hd.img", "DL: 0 - hd.img", 1008, 0, "hard disk: 1008 sectors", "boot drive: 00"},
        {"@hd.img", "DL: 80 - hd.img", 1008, 0, "hard disk: 1008 sectors", "boot drive: 80"},
        {nullptr, "disk: -1 ()", 0, 0, "hard disk: none", "boot drive: 00"},
        {"missing.img", "disk: -1 (missing.img)", 0xFFFF, 0xFFFF, "hard disk: none", "boot drive: 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "no name");
        testing::internal::CaptureStderr();
        pcemu_boot("bios", "Dos6.22.img", c.name);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
        EXPECT_EQ(pcemu_reg(PC_AX), c.ax);
        EXPECT_EQ(pcemu_reg(PC_CX), c.cx);
        boot_to_keys();
        EXPECT_EQ(pcemu_text_row(7), c.size_row);
        EXPECT_EQ(pcemu_text_row(8), c.drive_row);
        EXPECT_EQ(pcemu_text_row(3), "self-check: PPPPPPPPPP");
    }
}

// More than 25 lines scroll the page; a cursor on row 255 writes nowhere.
TEST_F(PcemuModule, LinesScrollAndACursorFarBelowWritesNothing) {
    ASSERT_GE(render_until([&] { return phase(1); }), 0);
    EXPECT_EQ(pcemu_text_row(0), "scroll line 06");
    EXPECT_EQ(pcemu_text_row(23), "scroll line 29");
    EXPECT_EQ(pcemu_text_row(24), "");
    boot_to_keys();
    std::string all(reinterpret_cast<const char*>(PCEMU_TEXT.cells), PCEMU_TEXT_CELLS);
    EXPECT_EQ(all.find("below the screen"), std::string::npos);
}

TEST_F(PcemuModule, KeysReachTheGuestLowerCasedUnlessShifted) {
    boot_to_keys();
    const int32_t row = prompt_row();
    ASSERT_GE(row, 0);
    struct Case {
        const char* what;
        uint8_t key, shift, ctrl;
        int32_t code; // what reaches 0x4A6 and the echo, -1 nothing
    };
    const Case cases[] = {
        {"A", 'A', 0, 0, 0x61},    {"Shift+A", 'A', 1, 0, 0x41},    {"Ctrl+A", 'A', 0, 1, -1},
        {"digit", '7', 0, 0, '7'}, {"Shift+digit", '7', 1, 0, '7'}, {"space", ' ', 0, 0, ' '},
    };
    std::string echoed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PCEMU.mem[PCEMU_KEY_BYTE] = 0;
        input(pcemu_key(INPUT_KEY_DOWN, c.key, c.shift, c.ctrl));
        EXPECT_EQ(KEY_PENDING.load(), c.code >= 0 ? 1 : 0);
        render();
        EXPECT_EQ(KEY_PENDING.load(), 0) << "a key is offered to one run";
        input(pcemu_key(INPUT_KEY_UP, c.key, c.shift, c.ctrl));
        render();
        EXPECT_EQ(PCEMU.mem[PCEMU_KEY_BYTE], c.code >= 0 ? c.code : 0);
        if (c.code >= 0) echoed += char(c.code);
        EXPECT_EQ(cells(row, 22 + echoed.size()), "keys (Esc restarts): " + echoed + " ");
    }
    // Released before the render: not delivered.
    input(pcemu_key(INPUT_KEY_DOWN, 'B'));
    input(pcemu_key(INPUT_KEY_UP, 'B'));
    render();
    EXPECT_EQ(cells(row, 22 + echoed.size()), "keys (Esc restarts): " + echoed + " ");
}

// Esc makes the program jump to 0000:0000: the run stops, the next one restarts the BIOS, which boots
// again with the drive and disk size it kept from the first start.
TEST_F(PcemuModule, EscRestartsTheMachine) {
    boot_to_keys();
    input(pcemu_key(INPUT_KEY_DOWN, 0x1B));
    render();
    EXPECT_EQ(PCEMU.stopped, 1);
    pcemu_set_reg(PC_AX, 0x1234); // what the host set at power-on is not set again
    render();
    EXPECT_EQ(PCEMU.stopped, 0);
    EXPECT_LT(PCEMU.mem[test::PCEMU_PHASE], 2);
    boot_to_keys();
    EXPECT_EQ(pcemu_text_row(0), "TARVELIN PC  -  our own 8086 test disk, no operating system");
    EXPECT_EQ(pcemu_text_row(7), "hard disk: 1008 sectors");
}

TEST_F(PcemuModule, ASectorWriteChangesTheImageAtItsOffsetOnly) {
    const std::string before = read_file("Dos6.22.img");
    ASSERT_EQ(before.size(), size_t(test::PCEMU_FLOPPY_BYTES));
    boot_to_keys();
    const std::string after = read_file("Dos6.22.img");
    ASSERT_EQ(after.size(), before.size());
    const size_t at = size_t(test::PCEMU_WRITE_SECTOR) * 512;
    EXPECT_TRUE(before.compare(0, at, after, 0, at) == 0);
    EXPECT_TRUE(before.compare(at + 512, std::string::npos, after, at + 512, std::string::npos) == 0);
    for (size_t i = 0; i < 512; ++i) ASSERT_EQ(uint8_t(after[at + i]), uint8_t(i ^ 0x5A)) << i;
    EXPECT_EQ(read_file("bios"), read_file(test::PCEMU_SHOW + "/bios"));
}

// Frame pixel i is memory bytes 4i to 4i + 3 wherever the text grid leaves it; past the memory the
// frame is clear; with a 320 x 240 frame only its 307,200 bytes of memory show.
TEST_F(PcemuModule, FramePixelsAreMemoryBytes) {
    boot_to_keys();
    auto check = [&](TestFrame& f) {
        SCOPED_TRACE(f.width);
        FrameSlot slot = f.pixels;
        ModuleCall call{};
        call.frame = &slot;
        pcemu_dispatch(MODCMD_RENDER, &call);
        int32_t checked = 0, bad = 0;
        for (int32_t y = 0; y < f.height; ++y)
            for (int32_t x = 0; x < f.width; ++x) {
                bool grid = x < 480 && (x % 6 == 0 || x % 6 == 5 || y % 6 == 0 || y % 6 == 5 || y >= 320);
                if (grid) continue;
                uint32_t i = uint32_t(y * f.width + x), want = 0;
                if (4 * i + 3 < PCEMU_MEM_SIZE) std::memcpy(&want, PCEMU.mem + 4 * i, 4);
                bad += f.at(x, y) != want;
                ++checked;
            }
        EXPECT_EQ(bad, 0);
        EXPECT_GT(checked, f.width * f.height / 3);
        EXPECT_TRUE(f.guards_intact());
    };
    check(frame);
    TestFrame small(320, 240);
    check(small);
}

TEST_F(PcemuModule, AGraphicsModeLogsMemUpdateAndOtherCommandsDoNothing) {
    boot_to_keys();
    const uint16_t count = PCEMU.count;
    for (uint8_t command = 0; command < MODULE_COMMAND_COUNT; ++command) {
        if (command == MODCMD_INIT || command == MODCMD_INPUT || command == MODCMD_RENDER) continue;
        ModuleCall call{};
        call.frame = &frame_slot;
        pcemu_dispatch(command, &call);
        EXPECT_EQ(call.state_size, 1);
        EXPECT_NE(call.state, nullptr);
    }
    EXPECT_EQ(PCEMU.count, count);
    testing::internal::CaptureStderr();
    render();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("mem update"), std::string::npos);
    PCEMU.ports[0x3D8] |= 2;
    testing::internal::CaptureStderr();
    render();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("mem update"), std::string::npos);
}

} // namespace
} // namespace tv
