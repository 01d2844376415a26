// The show program against a careless set-up: a second start, a log pipe that closes, standard error
// closed, special files in place of its files and a termination request while they are in the way.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "base/file_fixture.h"
#include "os/instance_lock.h"
#include "run_program.h"

namespace tv {
namespace {

using test::contains;

// A show folder with a pack holding a script that ends the show after the given time.
void make_show(const std::string& end_time) {
    test::write_file("src/dalmor.ctl", "00:00:00.000,start\n" + end_time + ",end\n");
    ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "tarvelin.dat"}).code, 0);
}

TEST(ShowFaults, ASecondInstanceSaysAShowIsRunningAndEndsWithZero) {
    test::TempFolder folder;
    make_show("00:00:01.000");
    test::run_environment(); // the runtime folder of the program's lock is this folder
    ASSERT_EQ(instance_lock_take("Morvax Tarvelin"), INSTANCE_TAKEN);
    test::RunResult r = test::run_program(test::BUILT_TARVELIN, {"0"});
    instance_lock_release();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "> core < a show is already running; this one ends\n");
}

// Whoever read the log goes away: the show plays on to its end and ends with 0, not by SIGPIPE.
TEST(ShowFaults, ClosingThePipeThatReadsTheLogDoesNotEndTheShow) {
    test::TempFolder folder;
    make_show("00:00:01.500");
    test::RunResult r =
        test::run_program_pipe_closed_after(test::BUILT_TARVELIN, {"0"}, "> TARVELIN < inner loop start");
    EXPECT_TRUE(contains(r.out, "inner loop start")) << r.out;
    EXPECT_EQ(r.signal, 0) << "ended by signal " << r.signal;
    EXPECT_EQ(r.code, 0);
}

// With standard error closed at the start, the lock file must not take descriptor 2 and receive the
// log; the show still runs to its end.
TEST(ShowFaults, WithStandardErrorClosedNoFileReceivesTheLog) {
    test::TempFolder folder;
    make_show("00:00:01.000");
    test::RunResult r = test::run_program(test::BUILT_TARVELIN, {"0"}, -1, true);
    EXPECT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(std::filesystem::exists("Morvax_Tarvelin.lock"));
    EXPECT_EQ(std::filesystem::file_size("Morvax_Tarvelin.lock"), 0u);
    for (const auto& e : std::filesystem::recursive_directory_iterator("."))
        if (e.is_regular_file())
            EXPECT_FALSE(contains(test::read_file(e.path().string()), "inner loop start")) << e.path();
}

// FIFOs in place of the music and of a table the engine reads while loading: both are refused with a
// word instead of blocking the engine thread, and a termination request ends the process in order.
TEST(ShowFaults, FifosInPlaceOfFilesAreRefusedAndATerminationEndsTheShow) {
    test::TempFolder folder;
    make_show("00:10:00.000");
    std::filesystem::create_directories("dat/tarvelin");
    ASSERT_EQ(::mkfifo("quelb.mp3", 0600), 0);
    ASSERT_EQ(::mkfifo("dat/tarvelin/coltab.dat", 0600), 0);
    test::RunResult r =
        test::run_program(test::BUILT_TARVELIN, {"0"}, -1, false, "quelb.mp3 cannot be played");
    EXPECT_EQ(r.signal, 0) << r.out;
    EXPECT_EQ(r.code, 0) << r.out; // the show was running: it ended in order
    EXPECT_TRUE(contains(r.out, "FILEREAD REFUSED: dat/tarvelin/coltab.dat is not a regular file")) << r.out;
    EXPECT_TRUE(contains(r.out, "FILEREAD REFUSED: quelb.mp3 is not a regular file")) << r.out;
    EXPECT_TRUE(contains(r.out, "> core < average ftp")) << r.out; // the shutdown ran
}

} // namespace
} // namespace tv
