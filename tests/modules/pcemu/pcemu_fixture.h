// The PC emulator's test helpers: our BIOS's tables in a clear machine, small programs placed in
// memory, and a booted machine in a temporary folder on copies of the built files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "gfx/test_frame.h"
#include "modules/pcemu/pcemu_core.h"
#include "modules/pcemu/pcemu_module.h"
#include "modules/pcemu/pcemu_text.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv::test {

// The test show that the build makes: "bios", "Dos6.22.img", "hd.img" and its pack.
inline const std::string PCEMU_SHOW = std::string(TV_BUILD_DIR) + "/pcemu_show";
inline const std::string PCEMU_CODE = std::string(TV_BUILD_DIR) + "/pcemu_code";

// What the boot program leaves in memory.
constexpr uint32_t PCEMU_PASS_BYTES = 0x500; // ten self-check results, 'P' each when all passed
constexpr int32_t PCEMU_CHECKS = 10;
constexpr uint32_t PCEMU_PHASE = 0x50E;      // 1: scroll lines on screen; 2: waiting for keys
constexpr int32_t PCEMU_WRITE_SECTOR = 1000; // the sector the boot program writes
constexpr int32_t PCEMU_FLOPPY_BYTES = 2880 * 512;

// A clear machine with our BIOS at F000:0100 and its table bases cached.
inline void pcemu_load_bios() {
    pcemu_core_clear();
    // A fresh machine has no key waiting, whatever an earlier test's module was offered.
    KEY_PENDING.store(0);
    KEY_CODE.store(0);
    std::string bios = read_file(PCEMU_SHOW + "/bios");
    ASSERT_GT(bios.size(), 0x4000u) << "no BIOS in " << PCEMU_SHOW;
    std::memcpy(PCEMU.mem + PCEMU_BIOS_AT, bios.data(), std::min<size_t>(bios.size(), PCEMU_BIOS_SIZE));
    ASSERT_TRUE(pcemu_core_cache_tables());
}

// The bytes at segment:0000, with CS:IP there and the stack at 0000:8000.
inline void pcemu_place(const std::vector<uint8_t>& code, uint16_t segment = 0x1000) {
    std::memcpy(PCEMU.mem + pcemu_linear(segment, 0), code.data(), code.size());
    pcemu_set_reg(PC_CS, segment);
    PCEMU.ip = 0;
    pcemu_set_reg(PC_SS, 0);
    pcemu_set_reg(PC_SP, 0x8000);
}

// Steps until CS:IP reaches segment:offset, at most `limit` instructions; false when it never did.
inline bool pcemu_step_to(uint16_t segment, uint16_t offset, int32_t limit = 1000) {
    for (int32_t i = 0; i < limit; ++i) {
        if (pcemu_reg(PC_CS) == segment && PCEMU.ip == offset) return true;
        pcemu_step();
    }
    return pcemu_reg(PC_CS) == segment && PCEMU.ip == offset;
}

// Row r of the host text buffer, trailing blanks cut.
inline std::string pcemu_text_row(int32_t r) {
    std::string row(reinterpret_cast<const char*>(PCEMU_TEXT.cells + r * PCEMU_TEXT_COLUMNS),
                    PCEMU_TEXT_COLUMNS);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

inline std::string pcemu_screen() {
    std::string all;
    for (int32_t r = 0; r < PCEMU_TEXT_ROWS; ++r) all += pcemu_text_row(r) + "\n";
    return all;
}

inline InputEvent pcemu_key(int32_t type, uint8_t key, uint8_t shift = 0, uint8_t ctrl = 0) {
    InputEvent e{};
    e.type = type;
    e.key = key;
    e.shift = shift;
    e.ctrl = ctrl;
    return e;
}

// The module booted through its dispatch in a temporary folder holding copies of the three files, and a
// 640 x 480 frame (the whole memory fits) to render into.
class PcemuMachine : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"bios", "Dos6.22.img", "hd.img"})
            std::filesystem::copy_file(PCEMU_SHOW + "/" + name, name);
        frame_slot = frame.pixels;
        ModuleCall call{};
        call.name = "ms-dos";
        pcemu_dispatch(MODCMD_INIT, &call);
        ASSERT_EQ(call.init_error, 0);
        ASSERT_EQ(PCEMU.refused, 0);
    }
    void TearDown() override { pcemu_boot(nullptr, nullptr, nullptr); }

    void render(int32_t row = 0) {
        ModuleCall call{};
        call.layer = uint8_t(row);
        call.frame = &frame_slot;
        pcemu_dispatch(MODCMD_RENDER, &call);
    }
    void input(const InputEvent& event) {
        ModuleCall call{};
        call.arg = const_cast<InputEvent*>(&event);
        pcemu_dispatch(MODCMD_INPUT, &call);
    }
    // Renders until the condition holds, at most `frames` frames; the frames rendered, or -1.
    int32_t render_until(const std::function<bool()>& done, int32_t frames = 300) {
        for (int32_t n = 0; n < frames; ++n) {
            if (done()) return n;
            render();
        }
        return done() ? frames : -1;
    }
    bool phase(uint8_t p) const { return PCEMU.mem[PCEMU_PHASE] == p; }

    TempFolder folder;
    TestFrame frame{640, 480};
    FrameSlot frame_slot = nullptr;
};

} // namespace tv::test
