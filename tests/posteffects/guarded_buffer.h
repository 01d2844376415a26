// A zeroed buffer with guard bytes before and after it, set to a known pattern, so that a write past
// either end shows in any build when the guards are checked; under AddressSanitizer the guards are
// poisoned as well, so a read there is caught as it happens.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace tv::test {

// Marks the bytes as not to be touched, or as usable again (under AddressSanitizer; elsewhere it
// does nothing).
inline void guard_mark(const void* p, size_t n, bool untouchable) {
#if defined(__SANITIZE_ADDRESS__)
    if (untouchable)
        __asan_poison_memory_region(p, n);
    else
        __asan_unpoison_memory_region(p, n);
#else
    (void)p, (void)n, (void)untouchable;
#endif
}

class GuardedBuffer {
  public:
    GuardedBuffer() = default;
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    ~GuardedBuffer() { release(); }

    // A new zeroed buffer of the bytes between two guards of at least guard bytes (rounded up to 64,
    // so the buffer keeps the alignment of the allocator's frames).
    void assign(const std::string& name, size_t bytes, size_t guard) {
        release();
        name_ = name;
        bytes_ = bytes;
        guard_ = (guard + 63) / 64 * 64;
        total_ = (2 * guard_ + bytes_ + 63) / 64 * 64;
        block_ = static_cast<uint8_t*>(std::aligned_alloc(64, total_));
        std::memset(block_, 0, total_);
        for (size_t i = 0; i < guard_; ++i) before()[i] = after()[i] = pattern(i);
        poison();
    }
    void assign_pixels(const std::string& name, size_t pixels, size_t guard) {
        assign(name, pixels * 4, guard);
    }

    uint8_t* bytes() const { return block_ ? block_ + guard_ : nullptr; }
    uint32_t* data() const { return reinterpret_cast<uint32_t*>(bytes()); }

    // What a write past the buffer left in its guards: empty while they hold their pattern.
    std::string damage() const {
        if (!block_) return {};
        guard_mark(before(), guard_, false);
        guard_mark(after(), total_ - guard_ - bytes_, false);
        size_t first_before = guard_, last_after = 0;
        for (size_t i = 0; i < guard_; ++i) {
            if (before()[i] != pattern(i) && first_before == guard_) first_before = i;
            if (after()[i] != pattern(i)) last_after = i + 1;
        }
        poison();
        std::string out;
        if (first_before < guard_)
            out += name_ + ": written " + std::to_string(guard_ - first_before) + " bytes before it";
        if (last_after > 0)
            out += (out.empty() ? name_ + ": " : ", ") + "written " + std::to_string(last_after) +
                   " bytes after it";
        return out;
    }

  private:
    uint8_t* block_ = nullptr;
    size_t bytes_ = 0, guard_ = 0, total_ = 0;
    std::string name_;

    uint8_t* before() const { return block_; }
    uint8_t* after() const { return block_ + guard_ + bytes_; }
    static uint8_t pattern(size_t i) { return static_cast<uint8_t>(0xA5 ^ (i * 0x3B)); }
    void poison() const {
        guard_mark(before(), guard_, true);
        guard_mark(after(), total_ - guard_ - bytes_, true);
    }
    void release() {
        if (!block_) return;
        guard_mark(block_, total_, false);
        std::free(block_);
        block_ = nullptr;
    }
};

} // namespace tv::test
