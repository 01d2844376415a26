// The instance lock in a folder that others may write (the temp folder): whatever someone else put
// at the lock's name (a FIFO, a link, a folder, a file of another user or one that others may write)
// is refused at once with a line naming it, the lock is not taken and nothing behind a link is
// touched; a regular file of our own, made by an earlier run, is locked as before.
#include "os/instance_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/fifo_watchdog.h"
#include "base/file_fixture.h"

namespace tv {
namespace {

using test::contains;

// Sets an environment variable for the test's length and puts back what it was.
class EnvSetting {
  public:
    EnvSetting(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = std::string(old);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvSetting() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

struct ForeignCase {
    const char* what;
    std::function<bool(const std::string& lock, const std::string& outside)> make; // false: cannot here
    const char* why; // the refusal's reason, null for a file that does not open
};

TEST(InstanceLock, WhatAnotherPutsAtTheNameInTheTempFolderIsRefused) {
    test::TempFolder folder;
    const EnvSetting no_runtime("XDG_RUNTIME_DIR", nullptr);
    const EnvSetting temp("TMPDIR", folder.path().c_str());
    const std::string lock = folder.path() + "/Morvax_Tarvelin.lock";
    const std::string outside = folder.path() + "/elsewhere/victim";
    const ForeignCase cases[] = {
        {"a FIFO", [](const std::string& l, const std::string&) { return ::mkfifo(l.c_str(), 0600) == 0; },
         "not a regular file"},
        {"a link to a file elsewhere",
         [](const std::string& l, const std::string& o) {
             test::write_file(o, "keep");
             return ::symlink(o.c_str(), l.c_str()) == 0;
         },
         "a link"},
        {"a link to no file yet",
         [](const std::string& l, const std::string& o) { return ::symlink(o.c_str(), l.c_str()) == 0; },
         "a link"},
        {"a link to /dev/null",
         [](const std::string& l, const std::string&) { return ::symlink("/dev/null", l.c_str()) == 0; },
         "a link"},
        // A folder does not open for writing, as ever; the start says the lock could not be taken.
        {"a folder", [](const std::string& l, const std::string&) { return ::mkdir(l.c_str(), 0700) == 0; },
         nullptr},
        {"a file others may write",
         [](const std::string& l, const std::string&) {
             test::write_file(l, "");
             return ::chmod(l.c_str(), 0622) == 0;
         },
         "writable by others"},
        {"a file of another user",
         [](const std::string& l, const std::string&) {
             test::write_file(l, "");
             return ::chown(l.c_str(), 65534, 65534) == 0; // only where the test may give files away
         },
         "not ours"},
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(lock);
        std::filesystem::remove_all(folder.path() + "/elsewhere");
        std::filesystem::create_directories(folder.path() + "/elsewhere");
        if (!c.make(lock, outside)) {
            std::printf("instance lock: %s cannot be made here, not checked\n", c.what);
            continue;
        }
        const bool had_victim = std::filesystem::exists(outside);
        int result = INSTANCE_TAKEN;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(test::returns_unreleased(lock, [&] { result = instance_lock_take("Morvax Tarvelin"); }))
            << "the take blocked";
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, INSTANCE_ERROR);
        EXPECT_FALSE(instance_lock_held());
        const std::string refusal = "FILEREAD REFUSED: " + lock + (c.why ? std::string(" is ") + c.why : "");
        EXPECT_EQ(contains(err, refusal), c.why != nullptr) << err;
        // Nothing behind a link was made, written or locked.
        EXPECT_EQ(std::filesystem::exists(outside), had_victim);
        if (had_victim) {
            EXPECT_EQ(test::read_file(outside), "keep");
            const int fd = ::open(outside.c_str(), O_RDONLY | O_CLOEXEC);
            EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
            ::close(fd);
        }
        instance_lock_release();
    }

    // A lock file of our own that an earlier run left is taken as ever; one made now is ours alone.
    std::filesystem::remove_all(lock);
    test::write_file(lock, "");
    ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
    EXPECT_EQ(instance_lock_take("Morvax Tarvelin"), INSTANCE_TAKEN);
    instance_lock_release();
    std::filesystem::remove(lock);
    EXPECT_EQ(instance_lock_take("Morvax Tarvelin"), INSTANCE_TAKEN);
    struct stat st {};
    ASSERT_EQ(::lstat(lock.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    instance_lock_release();
}

} // namespace
} // namespace tv
