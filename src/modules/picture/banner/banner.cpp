#include "modules/picture/banner/banner.h"

#include <cstring>
#include <mutex>
#include <string>

#include "base/log.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/picture_ops.h"
#include "gfx/text_ttf.h"
#include "modules/module_lines.h"

namespace tv {

TextEntry BANNER_TEXTS[TEXT_ENTRIES];
int32_t BANNER_TEXT_COUNT = 0;

namespace {

BannerState TEMPLATE{};
// Each render types its text into the entry's picture and draws it: rows showing one text take turns.
std::mutex TYPING_GUARD;

// The size of the whole text's picture, which the typed part keeps.
struct FullSize {
    int32_t width, height;
};
FullSize FULL[TEXT_ENTRIES];

const char* text_start(const TextEntry& e) {
    return reinterpret_cast<const char*>(e.text) + (e.unicode ? 2 : 0);
}

bool add_text(const std::string& line, const char* where, int32_t number) {
    if (BANNER_TEXT_COUNT >= TEXT_ENTRIES) return true;
    TextEntry& e = BANNER_TEXTS[BANNER_TEXT_COUNT];
    if (!text_list_line(line, where, number, "banner\\", "banner\\", &e)) return false;
    FULL[BANNER_TEXT_COUNT] = {0, 0};
    ++BANNER_TEXT_COUNT; // a text that does not load still takes its entry
    if (!text_entry_load(&e)) return false;
    if (text_render(text_start(e), e.unicode, e.text_length, e.font, static_cast<uint8_t>(e.size), e.spacing,
                    e.shift, &e.picture, 0, 0, 0) != 0)
        return true; // the font's failure is told by the renderer
    FULL[BANNER_TEXT_COUNT - 1] = {e.picture.width, e.picture.height};
    e.ready = 1;
    return true;
}

void release() {
    std::lock_guard<std::mutex> guard(TYPING_GUARD);
    for (int32_t i = 0; i < BANNER_TEXT_COUNT; ++i) text_entry_free(&BANNER_TEXTS[i]);
    BANNER_TEXT_COUNT = 0;
}

void init(ModuleCall* call) {
    release();
    if (!text_list_read("banner\\list.txt", add_text)) {
        log("Banner: error load dat\\banner\\list.txt");
        call->init_error = 1;
    }
}

TextEntry* text_at(int32_t i) {
    return &BANNER_TEXTS[i];
}
int32_t text_count() {
    return BANNER_TEXT_COUNT;
}
constexpr TextTable TEXTS{text_at, text_count, add_text, "banner load"};

void unplace(BannerState* st) {
    st->entry = st->pos_x = st->pos_y = -1;
}

// Renders the first n bytes into the entry's picture, laid out on the whole text's picture size.
bool type_into(TextEntry& e, const FullSize& full, int32_t n) {
    Picture& p = e.picture;
    p.width = full.width;
    p.height = full.height;
    std::memset(p.pixels, 0, static_cast<size_t>(full.width) * full.height);
    if (text_render(text_start(e), e.unicode, n, e.font, static_cast<uint8_t>(e.size), e.spacing, e.shift, &p,
                    0, 0, 1) != 0) {
        p.width = full.width;
        p.height = full.height;
        return false;
    }
    // The renderer lays the typed part out at its own, smaller width: spread its rows out to the whole
    // width, from the last row up (a row never moves onto one not moved yet).
    const int32_t w = p.width, h = p.height;
    p.width = full.width;
    p.height = full.height;
    if (w > full.width || h > full.height) {
        std::memset(p.pixels, 0, static_cast<size_t>(full.width) * full.height);
        return false;
    }
    for (int32_t y = h - 1; y >= 0 && w != full.width; --y) {
        uint8_t* row = p.pixels + static_cast<size_t>(y) * full.width;
        std::memmove(row, p.pixels + static_cast<size_t>(y) * w, static_cast<size_t>(w));
        std::memset(row + w, 0, static_cast<size_t>(full.width - w));
    }
    return true;
}

void render(const ModuleCall* call, const BannerState* st) {
    if (!call->frame || !*call->frame) return;
    uint32_t* frame = *call->frame;
    gfx_clear(frame);
    if (!st->shown || st->entry < 0 || st->entry >= BANNER_TEXT_COUNT) return;
    TextEntry& e = BANNER_TEXTS[st->entry];
    const FullSize full = FULL[st->entry];
    // The typing writes the entry's picture record: read it under the same guard.
    std::lock_guard<std::mutex> guard(TYPING_GUARD);
    if (!e.ready || !e.picture.pixels) return;
    const int32_t n =
        banner_bytes_shown(int64_t{SHOW_TIME_MS.load(std::memory_order_relaxed)} - st->start_time,
                           e.text_length, st->time_show, e.unicode);
    if (!type_into(e, full, n)) return;
    const int32_t x = st->pos_x == -1 ? (FRAME_WIDTH - full.width) / 2 : st->pos_x;
    const int32_t y = st->pos_x == -1 ? FRAME_HEIGHT - full.height - 1 : st->pos_y;
    gfx_blit_gray8(frame, x, y, -1, -1, &e.picture, 0, 0, 255);
}

} // namespace

int32_t banner_bytes_shown(int64_t e, int32_t length, int32_t time_show, uint8_t wide) {
    if (length <= 0) return 0;
    // After a clock restart the start lies ahead: nothing is typed yet.
    if (e < 0) e = 0;
    int64_t n = e < time_show ? e * (length - 1) / time_show + 1 : length;
    if (n > length) n = length;
    if (wide) n &= ~int64_t{1}; // whole 16-bit characters
    return static_cast<int32_t>(n);
}

void banner_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<BannerState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(call); break;
    case MODCMD_RESET:
        TEMPLATE = BannerState{};
        unplace(&TEMPLATE);
        break;
    case MODCMD_DETACH:
        if (row) unplace(row);
        break;
    case MODCMD_INPUT:
        if (row) text_show_input(row, call, TEXTS, 5000);
        break;
    case MODCMD_RENDER:
        if (row) render(call, row);
        break;
    case MODCMD_SAVE:
        if (row) {
            text_show_save(row, call, TEXTS);
            module_writef(call, "show");
        }
        break;
    case MODCMD_PARSE:
        if (row) text_show_parse(row, call, TEXTS);
        break;
    case MODCMD_RELEASE: release(); break;
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
