#include "posteffects/pfx_rotozoom_tiled.h"

#include <climits>
#include <cmath>

#include "base/numeric.h"
#include "base/startup_state.h"

namespace tv {

namespace {

// v reduced into 0 .. period - 1 (computed wide, so that no offset times step can overflow).
inline int64_t wrap(__int128 v, int64_t period) {
    const __int128 r = v % period;
    return static_cast<int64_t>(r < 0 ? r + period : r);
}

// Every frame row from the row start (ru, rv), stepping (su, sv) along a row and (cu, cv) down a
// column; all of them lie inside their periods (pu, pv), so one subtraction wraps each sum.
template <class T>
void tile_rows(uint32_t* pixels, const uint32_t* src, int32_t pw, int64_t ru, int64_t rv, int64_t su,
               int64_t sv, int64_t cu, int64_t cv, int64_t pu, int64_t pv) {
    const T step_u = T(su), step_v = T(sv), period_u = T(pu), period_v = T(pv);
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y) {
        uint32_t* out = pixels + int64_t{y} * FRAME_WIDTH;
        T u = T(ru), v = T(rv);
        for (int32_t x = 0; x < FRAME_WIDTH; ++x) {
            out[x] = src[size_t(v >> 16) * size_t(pw) + size_t(u >> 16)];
            u += step_u;
            if (u >= period_u) u -= period_u;
            v += step_v;
            if (v >= period_v) v -= period_v;
        }
        ru += cu;
        if (ru >= pu) ru -= pu;
        rv += cv;
        if (rv >= pv) rv -= pv;
    }
}

} // namespace

void pfx_rotozoom_tiled(uint32_t* pixels, const Picture* picture, int32_t a, int32_t b, double angle,
                        double zoom) {
    if (!pixels || !picture || picture->kind != PIC_32 || !picture->pixels || picture->width <= 0 ||
        picture->height <= 0)
        return;
    const int32_t pw = picture->width, ph = picture->height;
    const double c = std::cos(angle) * zoom * 65536.0, s = std::sin(angle) * zoom * 65536.0;
    // Steps along a row (x + 1) and down a column (y + 1), in 16.16 picture coordinates.
    const int64_t du_row = util_float_to_int(c), dv_row = util_float_to_int(-s);
    const int64_t du_col = util_float_to_int(s), dv_col = util_float_to_int(c);
    const __int128 u0 = __int128{pw / 2} * 65536 - __int128{a} * (du_row + du_col);
    const __int128 v0 = __int128{ph / 2} * 65536 - __int128{b} * (dv_row + dv_col);
    // Positions are kept inside one picture period (width or height x 65536): reducing the steps and
    // the start into it gives the same pixels as wrapping each position on its own.
    const int64_t pu = int64_t{pw} * 65536, pv = int64_t{ph} * 65536;
    const int64_t su = wrap(du_row, pu), sv = wrap(dv_row, pv);
    const int64_t cu = wrap(du_col, pu), cv = wrap(dv_col, pv);
    const uint32_t* src = picture->pixels32();
    const int64_t ru = wrap(u0, pu), rv = wrap(v0, pv);
    // Pictures below 32768 pixels a side keep their positions in 32 bits, which the loop walks
    // fastest; larger ones take the same walk in 64 bits.
    if (pu <= INT32_MAX && pv <= INT32_MAX)
        tile_rows<uint32_t>(pixels, src, pw, ru, rv, su, sv, cu, cv, pu, pv);
    else
        tile_rows<uint64_t>(pixels, src, pw, ru, rv, su, sv, cu, cv, pu, pv);
}

} // namespace tv
