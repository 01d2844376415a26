// The one machine shown on two rows, rendered by three workers while keys arrive: each render runs and
// draws the machine in turn.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "modules/pcemu/pcemu_fixture.h"

namespace tv {
namespace {

class PcemuThreads : public test::PcemuMachine {};

TEST_F(PcemuThreads, TwoRowsOnThreeWorkersShareTheMachineSafely) {
    ASSERT_GE(render_until([&] { return phase(2); }), 0);
    testing::internal::CaptureStderr();
    constexpr int32_t WORKERS = 3, RENDERS = 6;
    std::atomic<int32_t> rendered{0};
    std::vector<std::thread> workers;
    for (int32_t w = 0; w < WORKERS; ++w)
        workers.emplace_back([&, w] {
            std::vector<uint32_t> pixels(size_t(FRAME_WIDTH) * (FRAME_HEIGHT + 1));
            FrameSlot slot = pixels.data();
            for (int32_t n = 0; n < RENDERS; ++n) {
                ModuleCall call{};
                call.layer = uint8_t((w + n) % 2);
                call.frame = &slot;
                pcemu_dispatch(MODCMD_RENDER, &call);
                rendered.fetch_add(1);
            }
        });
    // Keys from the engine thread meanwhile: digits, each pressed and released.
    for (uint8_t key = '0'; rendered.load() < WORKERS * RENDERS; key = key == '9' ? '0' : uint8_t(key + 1)) {
        input(test::pcemu_key(INPUT_KEY_DOWN, key));
        std::this_thread::yield();
        input(test::pcemu_key(INPUT_KEY_UP, key));
    }
    for (std::thread& t : workers) t.join();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("two rows share the one machine"), std::string::npos);
    EXPECT_TRUE(phase(2));
    EXPECT_EQ(PCEMU.stopped, 0);
    EXPECT_EQ(test::pcemu_text_row(0), "TARVELIN PC  -  our own 8086 test disk, no operating system");
}

} // namespace
} // namespace tv
