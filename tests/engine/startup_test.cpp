/*
 * Checks how start-up reads its mode from the command line, takes a frame size from configuration
 * lines and admits one running instance. The two tables set process-wide globals before each call,
 * so an expected value can also show that the call left a global alone. The lock test forks a
 * second process to hold the lock, and two pipes fix the order of the steps.
 */
#include "engine/startup.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

#include "base/config.h"
#include "base/startup_state.h"
#include "os/instance_lock.h"

namespace tv {
namespace {

TEST(Startup, ModeTokenTable) {
    struct Case {
        const char* args;
        uint8_t setup;
        int32_t windowed, secondary;
    };
    // The first token decides, with quotes ignored: "1 2" acts as 1 and clears the secondary flag,
    // while "10" is no known token and selects setup, as an empty line does.
    const Case cases[] = {
        {"", 1, 0, 1},     {"3", 1, 0, 1},     {"x", 1, 0, 1}, {"\"\"", 1, 0, 1}, {"1 2", 0, 0, 0},
        {"   2", 0, 0, 1}, {"\"0\"", 0, 1, 1}, {"0", 0, 1, 1}, {"10", 1, 0, 1},   {"2 0", 0, 0, 1},
    };
    for (const Case& c : cases) {
        START_WINDOWED = 0;
        START_SECONDARY = 1;
        startup_read_mode(c.args);
        EXPECT_EQ(SETUP_MODE, c.setup) << c.args;
        EXPECT_EQ(START_WINDOWED, c.windowed) << c.args;
        EXPECT_EQ(START_SECONDARY, c.secondary) << c.args;
    }
}

TEST(Startup, FrameSizeFromTheConfiguration) {
    struct Case {
        std::initializer_list<const char*> lines;
        bool ok;
        int32_t width, height, cls;
    };
    // The resolution_ keys win over the res_ ones. A refused size leaves the preset 640 x 480 and
    // class 0; 1000 is 62 * 16 + 8.
    const Case cases[] = {
        {{}, true, 640, 480, 0},
        {{"res_x=800", "res_y=600"}, true, 800, 600, 3},
        {{"res_x=1024", "res_y=768"}, true, 1024, 768, 2},
        {{"res_x=320", "resolution_x=1280", "res_y=240", "resolution_y=720"}, true, 1280, 720, 1},
        {{"res_x=1000", "res_y=600"}, false, 640, 480, 0}, // width not a multiple of 16
        {{"res_x=0", "res_y=0"}, false, 640, 480, 0},
        {{"res_x=99999", "res_y=720"}, false, 640, 480, 0},
    };
    for (const Case& c : cases) {
        config_clear();
        for (const char* l : c.lines) config_add_line(l);
        FRAME_WIDTH = 640;
        FRAME_HEIGHT = 480;
        RESOLUTION_CLASS = 0;
        EXPECT_EQ(startup_frame_size(), c.ok);
        EXPECT_EQ(FRAME_WIDTH, c.width);
        EXPECT_EQ(FRAME_HEIGHT, c.height);
        EXPECT_EQ(RESOLUTION_CLASS, c.cls);
    }
    config_clear();
}

TEST(Startup, OneInstanceAtATime) {
    char dir[] = "/tmp/tv_lock_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // Set before the fork, so that both processes inherit the same new directory.
    setenv("XDG_RUNTIME_DIR", dir, 1);
    int ready[2], quit[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(quit), 0);
    // A first instance in another process holds the lock until told to end.
    pid_t child = fork();
    if (child == 0) {
        char c = instance_lock_take("Morvax Tarvelin") == INSTANCE_TAKEN ? 1 : 0;
        // The byte follows the lock attempt, so the parent's blocking read cannot return before
        // it. _exit skips the exit handlers inherited from the test program.
        if (write(ready[1], &c, 1) != 1 || read(quit[0], &c, 1) != 1) _exit(2);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(instance_lock_take("Morvax Tarvelin"), INSTANCE_RUNNING);
    ASSERT_EQ(write(quit[1], &c, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Once it has ended, this process gets the lock.
    EXPECT_EQ(instance_lock_take("Morvax Tarvelin"), INSTANCE_TAKEN);
    instance_lock_release();
}

} // namespace
} // namespace tv
