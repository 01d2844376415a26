// The fuzz targets: each harness registers a name, a set-up run once per process and a function that
// takes one input. libFuzzer runs one target per program (fuzz_main.cpp); the plain test run replays
// the inputs kept under tests/fuzz/regressions/<name>/ through every target (fuzz_replay_test.cpp).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace tv::fuzz {

using FuzzInit = void (*)();
using FuzzOne = void (*)(const uint8_t* data, size_t size);

struct FuzzTarget {
    const char* name;
    FuzzInit init; // may be null
    FuzzOne one;
    FuzzInit done; // may be null: releases what init made, after the replay test's inputs
};

inline std::vector<FuzzTarget>& fuzz_targets() {
    static std::vector<FuzzTarget> targets;
    return targets;
}

struct FuzzRegister {
    FuzzRegister(const char* name, FuzzInit init, FuzzOne one, FuzzInit done = nullptr) {
        fuzz_targets().push_back({name, init, one, done});
    }
};

#define TV_FUZZ_TARGET(name, init, one)                                                                      \
    static const tv::fuzz::FuzzRegister FUZZ_REGISTER_##name(#name, init, one)
#define TV_FUZZ_TARGET_DONE(name, init, one, done)                                                           \
    static const tv::fuzz::FuzzRegister FUZZ_REGISTER_##name(#name, init, one, done)

// Stops the harness at once when an invariant of the code under test does not hold; libFuzzer and
// the replay test both see it as a crash.
inline void fuzz_check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: invariant broken: %s\n", what);
    std::abort();
}

// Where fuzz_touch leaves its sum, so that the reads are not left out.
inline volatile uint8_t FUZZ_SINK = 0;

// Reads every byte of a block, so that a block shorter than its callers say shows as a fault.
inline void fuzz_touch(const void* block, size_t size) {
    const auto* p = static_cast<const volatile uint8_t*>(block);
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum = static_cast<uint8_t>(sum + p[i]);
    FUZZ_SINK = sum;
}

// A working folder of the process, made on the first call and removed at exit, and entered on every
// call; the harnesses that read or write files by name work inside it.
inline const char* fuzz_work_dir() {
    static char dir[] = "/tmp/tvfuzz-XXXXXX";
    static const bool made = [] {
        if (!::mkdtemp(dir)) return false;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
        return true;
    }();
    fuzz_check(made, "a working folder under /tmp");
    std::filesystem::current_path(dir);
    return dir;
}

// Writes the bytes to the path below the current folder, making its folders. What stood there before
// is removed first: a link to a show file (see fuzz_show_data.h) is replaced, never written through.
inline void fuzz_write_file(const std::string& path, std::string_view bytes) {
    std::filesystem::path p(path);
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::filesystem::remove(p, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes as a file of its own in memory, reachable by a path: open the path while the object lives.
class MemFile {
  public:
    MemFile(const uint8_t* data, size_t size) {
        fd_ = ::memfd_create("fuzz-input", MFD_CLOEXEC);
        size_t done = 0;
        while (fd_ >= 0 && done < size) {
            ssize_t n = ::write(fd_, data + done, size - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        if (fd_ >= 0) path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;
    bool ok() const { return fd_ >= 0; }
    const char* path() const { return path_.c_str(); }

  private:
    int fd_ = -1;
    std::string path_;
};

// The input cut at each zero byte into at most `parts` pieces (the last keeps the rest).
inline std::vector<std::string> fuzz_split(const uint8_t* data, size_t size, size_t parts) {
    std::vector<std::string> out;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (out.size() + 1 < parts) {
        size_t zero = text.find('\0');
        if (zero == std::string_view::npos) break;
        out.emplace_back(text.substr(0, zero));
        text.remove_prefix(zero + 1);
    }
    out.emplace_back(text);
    out.resize(parts);
    return out;
}

// The text cut at line ends into at most `most` lines.
inline std::vector<std::string> fuzz_lines(const std::string& text, size_t most) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size() && lines.size() < most) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace tv::fuzz
