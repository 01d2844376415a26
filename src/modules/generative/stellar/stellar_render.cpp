// A row's view of the catalogue: every star through the row's camera, then the constellation lines and
// the neighbour links between the stars it sees.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/numeric.h"
#include "gfx/blend.h"
#include "gfx/dots.h"
#include "gfx/line2d.h"
#include "gfx/shapes.h"
#include "modules/generative/stellar/stellar.h"

namespace tv {

namespace {

// The screen point where a star with sx and sy of 0 lands.
constexpr int32_t CENTRE_X = 640, CENTRE_Y = 360;

// Places the picture's middle at x, y, with halves rounded down; a picture without pixels is
// skipped.
void blit_centred(uint32_t* frame, const Picture& p, int32_t x, int32_t y, uint32_t tint, int32_t level) {
    if (!p.pixels) return;
    gfx_blit_alpha(frame, x - p.width / 2, y - p.height / 2, p.width, p.height, &p, 0, 0, 1, tint,
                   static_cast<uint8_t>(level));
}

// The orange of a label at the level: the tinted blend goes by the label's alpha alone, so the level
// darkens the tint.
uint32_t orange_at(int32_t level) {
    // Red equals the level and green is about half of it: level 255 gives 0xFF8000, level 100
    // gives red 100 and green 50.
    return uint32_t(255 * level / 255) << 16 | uint32_t(128 * level / 255) << 8;
}

} // namespace

void stellar_render(const StellarState* st, uint32_t* frame, int32_t row) {
    std::vector<StellarView>& views = STELLAR_VIEWS[row];
    // The smaller of the two sizes keeps the loops inside both the table and this row's views,
    // should one have been resized without the other.
    const size_t n = std::min(size_t(STELLAR_COUNT), views.size());
    const float ca = std::cos(st->angle_y), sa = std::sin(st->angle_y);
    const float cb = std::cos(st->angle_x), sb = std::sin(st->angle_x);
    const float cg = std::cos(st->angle_z), sg = std::sin(st->angle_z);
    for (size_t i = 0; i < n; ++i) {
        const StellarStar& s = STELLAR_STARS[i];
        StellarView& v = views[i];
        // Turns about y, then x, then z. The offsets are added after the turns, so they shift the
        // picture along the screen's axes whatever the angles are.
        const float x1 = s.x * ca - s.z * sa, z1 = s.z * ca + s.x * sa;
        const float y1 = s.y * cb + z1 * sb;
        v.depth = z1 * cb - s.y * sb - st->depth_offset;
        v.sx = st->offset_x + x1 * cg + y1 * sg;
        v.sy = st->offset_y + y1 * cg - x1 * sg;
        // Must come before the divisions by depth below. A star that fails keeps x and y from an
        // earlier render, so the line passes have to check this flag before using them.
        v.visible = v.depth > 0 && v.depth <= 128;
        if (!v.visible) continue;
        // Perspective: with zoom 640, an sx of 10 at depth 64 lands at 640 * 10 / 64 + 640 = 740.
        // The y term is subtracted because screen rows count downwards.
        v.x = util_float_to_int(st->zoom_f * v.sx / v.depth + CENTRE_X);
        v.y = util_float_to_int(CENTRE_Y - st->zoom_f * v.sy / v.depth);
        // Nearness adds up to 32 sizes and falls to nothing at depth 64; zoom adds one per 512.
        // Depth 10 with zoom 640 gives 27 + 1 = 28, before the cap at the largest dot.
        const int32_t size = std::min(
            (v.depth <= 64 ? static_cast<int32_t>(32 - v.depth / 2) : 0) + st->zoom / 512, DOT_SIZES - 1);
        // A brightness of 0.5 gives 64, and 2 or more gives 255; the floor of 1 keeps the faintest
        // stars from level 0.
        const int32_t level = std::clamp(util_float_to_int(128 * s.brightness), 1, 255);
        // The first record gets a ring, a dot from the bank's second set of sizes and full level,
        // whatever its brightness.
        if (i == 0) {
            const Rgb ring{0, 128, 255};
            gfx_circle_alpha(frame, v.x, v.y, 32, &ring, 255);
            blit_centred(frame, DOT_BANK[DOT_SIZES + std::max(size, 0)], v.x, v.y, 0, 255);
        } else {
            blit_centred(frame, DOT_BANK[std::max(size, 0)], v.x, v.y, 0, level);
        }
        const Picture& label = s.label;
        if (!label.pixels) continue;
        const int32_t lx = v.x - label.width / 2;
        // These labels fade with depth, not brightness: 55 at depth 100, nothing from 127.5.
        // Further down, other names use half the dot's level, and names of the catalogue kind get
        // no label.
        if (i == 0 || s.group >= 0) {
            const int32_t l = std::max(0, static_cast<int32_t>(255 - 2 * v.depth));
            if (l > 0)
                gfx_blit_alpha(frame, lx, v.y, label.width, label.height, &label, 0, 0, 1, orange_at(l), 255);
        } else if (s.group == STELLAR_OTHER_NAME) {
            gfx_blit_alpha(frame, lx, v.y, label.width, label.height, &label, 0, 0, 1, 0,
                           static_cast<uint8_t>(level / 2));
        }
    }
    // The constellations, each through its visible members in index order.
    const Rgb yellow{255, 255, 0}, white{255, 255, 255};
    std::vector<std::pair<int32_t, int32_t>> members; // (constellation, star) of the visible members
    for (size_t i = 0; i < n; ++i)
        if (STELLAR_STARS[i].group >= 0 && views[i].visible)
            members.emplace_back(STELLAR_STARS[i].group, int32_t(i));
    // The sort brings a constellation's members together; being stable, it keeps them in index
    // order, which fixes the path of the line.
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Joins neighbouring entries of the same constellation. A hidden member is bridged by a line
    // between those around it, and a lone visible member draws none.
    for (size_t m = 1; m < members.size(); ++m) {
        if (members[m].first != members[m - 1].first) continue;
        const StellarView &a = views[size_t(members[m - 1].second)], &b = views[size_t(members[m].second)];
        // The level is the sum of the two depths, so lines strengthen with distance: depths 30 and
        // 40 give 70.
        const int32_t level = std::min(255, static_cast<int32_t>(static_cast<int32_t>(a.depth) + b.depth));
        gfx_line_aa(frame, a.x, a.y, b.x, b.y, &yellow, static_cast<uint8_t>(level), 0);
    }
    for (size_t i = 0; i < n; ++i) {
        const int32_t j = STELLAR_STARS[i].nearest;
        if (!views[i].visible || j < 0 || size_t(j) >= n || !views[size_t(j)].visible) continue;
        const StellarView &a = views[i], &b = views[size_t(j)];
        // Fades with the mean depth, the opposite way to the constellation lines: depths 20 and 40
        // give 98, and 128 gives 0. Two stars that are each other's nearest get the link twice,
        // once from each end.
        const int32_t level = 128 - std::min(128, static_cast<int32_t>((a.depth + b.depth) / 2));
        gfx_line_aa_dotted(frame, a.x, a.y, b.x, b.y, 2, &white, static_cast<uint8_t>(level), 0);
    }
}

} // namespace tv
