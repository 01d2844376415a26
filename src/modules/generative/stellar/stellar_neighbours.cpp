// The nearest other star of every star: the smallest distance below the limit, the first star on ties.
// The grid search visits the cells in rings about the star's own cell and stops once no star further
// out can come as near as the best one found.
#include <algorithm>
#include <cmath>

#include "modules/generative/stellar/stellar.h"

namespace tv {

namespace {

constexpr double LIMIT = 100000000.0;
constexpr int32_t GRID_SIDE_MAX = 64;

double distance(const StellarStar& a, const StellarStar& b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool placeable(const StellarStar& s) {
    return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z);
}

// Keeps candidate j when it is nearer than the best so far, or as near with a lower index.
void consider(std::span<const StellarStar> s, int32_t i, int32_t j, double* best, int32_t* best_j) {
    if (j == i) return;
    const double d = distance(s[size_t(i)], s[size_t(j)]);
    if (!(d < LIMIT)) return;
    if (d < *best || (d == *best && j < *best_j)) {
        *best = d;
        *best_j = j;
    }
}

struct Grid {
    double lo[3], cell;
    int32_t side[3];
    std::vector<int32_t> start; // first entry of each cell in order, and one past the last
    std::vector<int32_t> order;

    int32_t coord(double v, int axis) const {
        return std::clamp(static_cast<int32_t>((v - lo[axis]) / cell), 0, side[axis] - 1);
    }
    int64_t index(int32_t x, int32_t y, int32_t z) const { return (int64_t{z} * side[1] + y) * side[0] + x; }
};

Grid grid_build(std::span<const StellarStar> s) {
    Grid g{};
    double hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    g.lo[0] = g.lo[1] = g.lo[2] = HUGE_VAL;
    int32_t n = 0;
    for (const StellarStar& p : s) {
        if (!placeable(p)) continue;
        const double v[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) {
            g.lo[a] = std::min(g.lo[a], v[a]);
            hi[a] = std::max(hi[a], v[a]);
        }
        ++n;
    }
    if (n == 0) return g;
    // About two stars a cell on average.
    const double extent = std::max({hi[0] - g.lo[0], hi[1] - g.lo[1], hi[2] - g.lo[2], 1e-6});
    const double volume = std::max(hi[0] - g.lo[0], extent * 1e-3) *
                          std::max(hi[1] - g.lo[1], extent * 1e-3) * std::max(hi[2] - g.lo[2], extent * 1e-3);
    g.cell = std::max(std::cbrt(volume * 2 / n), extent / GRID_SIDE_MAX);
    for (int a = 0; a < 3; ++a)
        g.side[a] = std::clamp(static_cast<int32_t>((hi[a] - g.lo[a]) / g.cell) + 1, 1, GRID_SIDE_MAX);
    const int64_t cells = int64_t{g.side[0]} * g.side[1] * g.side[2];
    std::vector<int64_t> cell_of(s.size(), -1);
    g.start.assign(size_t(cells) + 1, 0);
    for (size_t i = 0; i < s.size(); ++i) {
        if (!placeable(s[i])) continue;
        cell_of[i] = g.index(g.coord(s[i].x, 0), g.coord(s[i].y, 1), g.coord(s[i].z, 2));
        ++g.start[size_t(cell_of[i]) + 1];
    }
    for (int64_t c = 0; c < cells; ++c) g.start[size_t(c) + 1] += g.start[size_t(c)];
    g.order.assign(size_t(n), 0);
    std::vector<int32_t> fill(g.start.begin(), g.start.end() - 1);
    for (size_t i = 0; i < s.size(); ++i)
        if (cell_of[i] >= 0) g.order[size_t(fill[size_t(cell_of[i])]++)] = int32_t(i);
    return g;
}

} // namespace

void stellar_link_neighbours_plain(std::span<StellarStar> stars) {
    const std::span<const StellarStar> s = stars;
    for (int32_t i = 0; i < int32_t(s.size()); ++i) {
        double best = HUGE_VAL;
        int32_t best_j = -1;
        for (int32_t j = 0; j < int32_t(s.size()); ++j) consider(s, i, j, &best, &best_j);
        stars[size_t(i)].nearest = best_j;
    }
}

void stellar_link_neighbours(std::span<StellarStar> stars) {
    const std::span<const StellarStar> s = stars;
    const Grid g = grid_build(s);
    const int32_t rings = std::max({g.side[0], g.side[1], g.side[2]});
    for (int32_t i = 0; i < int32_t(s.size()); ++i) {
        double best = HUGE_VAL;
        int32_t best_j = -1;
        if (placeable(s[size_t(i)])) {
            const int32_t c[3] = {g.coord(s[size_t(i)].x, 0), g.coord(s[size_t(i)].y, 1),
                                  g.coord(s[size_t(i)].z, 2)};
            for (int32_t r = 0; r < rings; ++r) {
                // The cells whose largest axis distance from the star's cell is r.
                for (int32_t z = std::max(c[2] - r, 0); z <= std::min(c[2] + r, g.side[2] - 1); ++z)
                    for (int32_t y = std::max(c[1] - r, 0); y <= std::min(c[1] + r, g.side[1] - 1); ++y) {
                        const bool face = std::abs(z - c[2]) == r || std::abs(y - c[1]) == r;
                        auto visit = [&](int32_t x) {
                            const int64_t k = g.index(x, y, z);
                            for (int32_t e = g.start[size_t(k)]; e < g.start[size_t(k) + 1]; ++e)
                                consider(s, i, g.order[size_t(e)], &best, &best_j);
                        };
                        if (face || r == 0) {
                            for (int32_t x = std::max(c[0] - r, 0); x <= std::min(c[0] + r, g.side[0] - 1);
                                 ++x)
                                visit(x);
                        } else {
                            if (c[0] - r >= 0) visit(c[0] - r);
                            if (c[0] + r < g.side[0]) visit(c[0] + r);
                        }
                    }
                // Stars in the next ring lie at least r cells away: none of them can come nearer, nor
                // as near (which could win on its index).
                if (best < r * g.cell) break;
            }
        }
        stars[size_t(i)].nearest = best_j;
    }
}

} // namespace tv
