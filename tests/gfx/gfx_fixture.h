// Small frames with guard bands and an in-memory blend table for the graphics tests.
#pragma once

#include <cstdint>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/content_tables.h"
#include "gfx/picture.h"
#include "gfx/picture_ops.h"

namespace tv {

constexpr uint32_t GUARD = 0xDEADBEEFu;
constexpr int GUARD_PIXELS = 4096;

// A frame of the current frame size with guard pixels before and after it.
struct GuardedFrame {
    std::vector<uint32_t> store;
    explicit GuardedFrame(uint32_t fill = 0)
        : store(size_t(FRAME_WIDTH) * FRAME_HEIGHT + 2 * GUARD_PIXELS, GUARD) {
        for (size_t i = 0; i < size_t(FRAME_WIDTH) * FRAME_HEIGHT; ++i) store[GUARD_PIXELS + i] = fill;
    }
    uint32_t* px() { return store.data() + GUARD_PIXELS; }
    uint32_t at(int x, int y) { return px()[y * FRAME_WIDTH + x]; }
    bool guards_intact() const {
        for (int i = 0; i < GUARD_PIXELS; ++i)
            if (store[i] != GUARD || store[store.size() - 1 - i] != GUARD) return false;
        return true;
    }
};

// A fresh temporary folder that is the current folder while the object lives.
struct TempFolder {
    std::filesystem::path path, old;
    TempFolder() {
        char name[] = "/tmp/tv_gfx_XXXXXX";
        path = mkdtemp(name);
        old = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~TempFolder() {
        std::filesystem::current_path(old);
        std::filesystem::remove_all(path);
    }
};

inline void write_bytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::path p(name);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> read_bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void set_frame_size(int w, int h) {
    FRAME_WIDTH = w;
    FRAME_HEIGHT = h;
}

// Installs the generated blend table (rows 0..255 and the mirrored rows) through its owner.
inline void install_coltab() {
    std::vector<uint8_t> rows(COLTAB_FILE_BYTES);
    gfx_make_coltab(rows.data());
    gfx_coltab_install(rows.data(), COLTAB_FILE_BYTES);
}

// A 32-bit picture whose pixel (x, y) is f(x, y).
template <class F> Picture make_pic32(int w, int h, F f) {
    Picture p{};
    gfx_pic_alloc(&p, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.pixels32()[y * w + x] = f(x, y);
    return p;
}

template <class F> Picture make_pic8(int w, int h, F f) {
    Picture p{};
    gfx_pic_alloc8(&p, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.pixels[y * w + x] = static_cast<uint8_t>(f(x, y));
    return p;
}

} // namespace tv
