// The band transitions: random bands of B over A, by rows or by columns, with an optional border.
#include <algorithm>
#include <cstdio>

#include "base/startup_state.h"
#include "mixer/trans_param.h"
#include "mixer/trans_region.h"

namespace tv {

namespace {
void stripe_keys(TransCtx* ctx) {
    const MixerInput* e = ctx->event;
    if (!e || e->type != INPUT_KEY_DOWN || !e->lctrl) return;
    const char* text = nullptr;
    switch (e->key) {
    case 'Z': text = "1"; break;
    case 'X': text = "2"; break;
    case 'C': text = "4"; break;
    case 'V': text = "8"; break;
    case 'B': text = "16"; break;
    case 'N': text = "32"; break;
    case 'M': text = "48"; break;
    case 'L':
        std::snprintf(ctx->param, sizeof ctx->param, "%d",
                      std::min(trans_stripe_height(ctx->param) + 1, FRAME_HEIGHT - 1));
        return;
    default: return;
    }
    std::snprintf(ctx->param, sizeof ctx->param, "%s", text);
}

// Bands of height h from the top; each shows B when a draw of 0..255 is at most v.
void bands(uint32_t* a, const uint32_t* b, int32_t v, int32_t h, bool border) {
    bool above = false;
    for (int32_t y = 0; y < FRAME_HEIGHT; y += h) {
        const bool chosen = region_rand(256) <= v;
        if (chosen) {
            region_copy_rows(a, b, y, h);
            if (border) {
                if (!above) region_row_line(a, y - 1);
                region_row_line(a, y + h);
            }
        }
        above = chosen;
    }
}

// One band of n rows (or columns) of B at a random place, with its border lines.
void place_band(uint32_t* a, const uint32_t* b, int32_t n, bool rows) {
    const int32_t at = region_rand((rows ? FRAME_HEIGHT : FRAME_WIDTH) - n - 1);
    if (rows)
        region_copy_rows(a, b, at, n);
    else
        region_copy_columns(a, b, at, n);
    if (!region_border_on()) return;
    if (rows) {
        region_row_line(a, at - 1);
        region_row_line(a, at + n);
    } else {
        region_column_line(a, at - 1);
        region_column_line(a, at + n);
    }
}

// One band of (extent - 1) v / 255 rows (or columns); extent is H (or W).
void one_band(uint32_t* a, const uint32_t* b, int32_t v, bool rows) {
    place_band(a, b, ((rows ? FRAME_HEIGHT : FRAME_WIDTH) - 1) * v / 255, rows);
}

// Random bands within a budget of (extent - 1) v / 255 rows (or columns); bands may overlap.
void many_bands(uint32_t* a, const uint32_t* b, int32_t v, bool rows) {
    for (int32_t t = ((rows ? FRAME_HEIGHT : FRAME_WIDTH) - 1) * v / 255; t > 0;) {
        const int32_t n = region_rand(t) + 1;
        t -= n;
        place_band(a, b, n, rows);
    }
}

// The common frame of these handlers: empty parameter on activation, the protocol's ends.
template <class Draw> void band_transition(uint8_t command, TransCtx* ctx, Draw draw) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command != TRANSCMD_RENDER) return;
    uint32_t *a, *b;
    if (trans_fetch(ctx, &a, &b)) draw(a, b, ctx->value);
}
} // namespace

void trans_stripe(uint8_t command, TransCtx* ctx) {
    if (command == TRANSCMD_KEY) stripe_keys(ctx);
    band_transition(command, ctx, [ctx](uint32_t* a, const uint32_t* b, int32_t v) {
        const int32_t h = trans_stripe_height(ctx->param);
        bands(a, b, v, h, region_border_on() && h > 1);
    });
}

void trans_fatstripe(uint8_t command, TransCtx* ctx) {
    band_transition(command, ctx,
                    [](uint32_t* a, const uint32_t* b, int32_t v) { bands(a, b, v, 8, false); });
}

void trans_1hstripe(uint8_t command, TransCtx* ctx) {
    band_transition(command, ctx, [](uint32_t* a, const uint32_t* b, int32_t v) { one_band(a, b, v, true); });
}

void trans_1vstripe(uint8_t command, TransCtx* ctx) {
    band_transition(command, ctx,
                    [](uint32_t* a, const uint32_t* b, int32_t v) { one_band(a, b, v, false); });
}

void trans_hstripes(uint8_t command, TransCtx* ctx) {
    band_transition(command, ctx,
                    [](uint32_t* a, const uint32_t* b, int32_t v) { many_bands(a, b, v, true); });
}

void trans_vstripes(uint8_t command, TransCtx* ctx) {
    band_transition(command, ctx,
                    [](uint32_t* a, const uint32_t* b, int32_t v) { many_bands(a, b, v, false); });
}

} // namespace tv
