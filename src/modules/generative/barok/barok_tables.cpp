// The shared tables: branches and spirals built once from a fixed seed, and the flash tree, grown anew
// from the show time by each "flash" line into the spare of two buffers.
#include <atomic>
#include <cmath>
#include <mutex>
#include <shared_mutex>

#include "base/random.h"
#include "base/startup_state.h"
#include "modules/generative/barok/barok.h"
#include "modules/generative/barok/barok_tree.h"

namespace tv {

BarokBranch BAROK_BRANCH[BAROK_BRANCHES];
BarokSpiral BAROK_SPIRAL[BAROK_SPIRALS];

namespace {
constexpr double PI = 3.141592653589793;
BarokSegment TREES[2][BAROK_SEGMENTS];
std::atomic<int32_t> TREE_CURRENT{0};
} // namespace

std::shared_mutex BAROK_TREE_LOCK;

void barok_branches_init() {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    rand_seed(BAROK_SEED);
    for (int32_t b = 0; b < BAROK_BRANCHES; ++b) {
        BarokBranch& br = BAROK_BRANCH[b];
        const int32_t e = b % 8, g = b / 8;
        br.angle = -g * PI / 16;
        if (e == 0) {
            br.link = -1;
            br.start = {double(W / 2), double(H - 1)};
        } else {
            br.link = rand_next() % 20 + 8;
            br.start = {0.0, 0.0};
        }
        br.d1.x = rand_next() % (256 - 24 * e) - (128 - 12 * e);
        br.d1.y = -(rand_next() % (128 - 8 * e)) - 64;
        br.d2.x = rand_next() % (1024 - 96 * e) - (512 - 48 * e);
        br.d2.y = rand_next() % (128 - 6 * e) - (64 - 3 * e);
    }
}

void barok_spirals_init() {
    for (BarokSpiral& s : BAROK_SPIRAL) {
        rand_next(); // the first draw of each spiral has no use
        const int32_t r2 = rand_next(), r3 = rand_next(), r4 = rand_next();
        const float step = static_cast<float>(8 + (r2 % 48) / 32);
        const float h0 = static_cast<float>((r3 & 511) / 32 + 5);
        s.rotation = static_cast<float>((r4 & 127) * 2 * PI / 128);
        for (int32_t j = 0; j < BAROK_SPIRAL_POINTS; ++j) {
            const float a = 0.25f * j, r = step * j;
            s.x[j] = r * std::sin(a);
            s.y[j] = j * (h0 + 0.1f * j);
        }
    }
}

int32_t barok_tree_grow(BarokSegment* tree, int32_t i, int32_t n, float x, float y, float a) {
    while (i != BAROK_SEGMENTS && n > 0) {
        const float dx = 16.0f * n * std::sin(a), dy = 16.0f * n * std::cos(a);
        tree[i] = {n, x, y, x + dx, y + (2.0f / 3.0f) * dy};
        const float child = a - static_cast<float>((rand_next() & 255) * PI / 1024);
        i = barok_tree_grow(tree, i + 1, n - 1, x + 0.33f * dx, y + 0.33f * 0.25f * dy, child);
        x += 0.77f * dx;
        y += 0.77f * 0.25f * dy;
        a = child + static_cast<float>(PI + (rand_next() & 255) * PI / 2048);
        n -= 1;
    }
    return i;
}

void barok_tree_build(int32_t seed) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    // Only the engine thread builds; renders read the current buffer under the shared lock, so the
    // spare one is free to be written.
    const int32_t spare = 1 - TREE_CURRENT.load();
    BarokSegment* tree = TREES[spare];
    rand_seed(static_cast<uint32_t>(seed));
    int32_t i = 0;
    while (i != BAROK_SEGMENTS) {
        const int32_t r1 = rand_next(), r2 = rand_next(), r3 = rand_next();
        i = barok_tree_grow(tree, i, 8, static_cast<float>(W / 2 + (r1 & 63) - 32),
                            static_cast<float>(H / 2 + (r2 & 63) - 32),
                            static_cast<float>((r3 & 255) * PI / 128));
    }
    std::unique_lock<std::shared_mutex> lock(BAROK_TREE_LOCK);
    TREE_CURRENT.store(spare);
}

const BarokSegment* barok_tree() {
    return TREES[TREE_CURRENT.load()];
}

} // namespace tv
