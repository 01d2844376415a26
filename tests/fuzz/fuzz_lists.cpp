// Fuzz target: the list files. The first byte chooses the list: 0 the fader maps' list, read through
// the file layer with one real map beside it; 1 to 3 a typed list of one of three column layouts,
// read line by line as the modules read their lists. The rest is the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/list_reader.h"
#include "base/startup_state.h"
#include "fuzz_target.h"
#include "gfx/picture_ops.h"
#include "mixer/fader_block.h"

namespace {

// Runs list text through one of two paths. The first writes it to disk and lets fader_maps_load
// fill the global FADERS; the second reads it from memory into the global ROW, whose columns the
// LAYOUTS tables point at, and checks the guard bytes after each line read. lists_init has to come
// first: it sets the frame size that loaded maps are checked against and writes the map beside the
// list.
constexpr int32_t W = 160, H = 120;

// A text column with guard bytes after it: a write past its end shows in the guards.
template <size_t N> struct Text {
    char text[N];
    char guard[8];
};

// All members are made of single bytes, so no padding separates a text from its guard.
struct Row {
    Text<16> file;
    Text<8> size;
    Text<16> title;
    Text<1> empty;
    Text<2> one;
    uint8_t count, level, wide;
    char letter;
    char guard[8];
};

Row ROW;

bool guards_intact() {
    for (const char* g :
         {ROW.file.guard, ROW.size.guard, ROW.title.guard, ROW.empty.guard, ROW.one.guard, ROW.guard})
        for (int i = 0; i < 8; ++i)
            if (g[i] != 'G') return false;
    return true;
}

// Looks for the zero within the N bytes only; with Text<1> the single byte must itself be zero.
template <size_t N> bool ends_inside(const Text<N>& t) {
    return std::memchr(t.text, 0, N) != nullptr;
}

// The pointers aim into ROW, so one row is reused for each line. The third layout holds the tight
// cases: texts of one and two bytes, and a quoted column of size 0 that shares ROW.one with the
// column before it.
const tv::ListField LAYOUTS[3][7] = {
    {{tv::LIST_TEXT, "file", ROW.file.text, 0, 0, sizeof ROW.file.text},
     {tv::LIST_TEXT, "size", ROW.size.text, 0, 0, sizeof ROW.size.text},
     {tv::LIST_NUMBER, "count", &ROW.count, 1, 16, 0},
     {tv::LIST_LETTER, "key", &ROW.letter, 0, 0, 0},
     {tv::LIST_QUOTED, "title", ROW.title.text, 0, 0, sizeof ROW.title.text},
     {tv::LIST_END, nullptr, nullptr, 0, 0, 0}},
    {{tv::LIST_QUOTED, "title", ROW.title.text, 0, 0, sizeof ROW.title.text},
     {tv::LIST_QUOTED, "file", ROW.file.text, 0, 0, sizeof ROW.file.text},
     {tv::LIST_NUMBER, "level", &ROW.level, 0, 0, 0},
     {tv::LIST_NUMBER, "wide", &ROW.wide, -5, 300, 0},
     {tv::LIST_END, nullptr, nullptr, 0, 0, 0}},
    {{tv::LIST_LETTER, "key", &ROW.letter, 0, 0, 0},
     {tv::LIST_TEXT, "empty", ROW.empty.text, 0, 0, sizeof ROW.empty.text},
     {tv::LIST_TEXT, "one", ROW.one.text, 0, 0, sizeof ROW.one.text},
     {tv::LIST_QUOTED, "none", ROW.one.text, 0, 0, 0},
     {tv::LIST_NUMBER, "count", &ROW.count, 7, 7, 0},
     {tv::LIST_END, nullptr, nullptr, 0, 0, 0}},
};

void fader_list(const std::string& text) {
    tv::fuzz::fuzz_write_file("dat/tarvelin/fadermaps/list.txt", text);
    tv::FADERS.map_count = 0;
    tv::fader_maps_load();
    // Checked before the loop, which uses the count to index maps.
    tv::fuzz::fuzz_check(tv::FADERS.map_count >= 0 && tv::FADERS.map_count <= tv::FADER_MAP_MAX,
                         "fader map count within its capacity");
    for (int32_t i = 0; i < tv::FADERS.map_count; ++i) {
        tv::FaderMap& m = tv::FADERS.maps[i];
        tv::fuzz::fuzz_check(m.map.kind == tv::PIC_8 && m.map.width == W && m.map.height == H,
                             "a fader map is an 8-bit map of the frame size");
        tv::gfx_pic_free(&m.map);
        tv::gfx_pic_free(&m.thumb);
    }
    // The maps just freed must no longer be counted.
    tv::FADERS.map_count = 0;
}

void typed_list(const tv::ListField* columns, const std::string& text) {
    std::memset(&ROW, 'G', sizeof ROW);
    // A layout may leave columns unfilled, as the first never sets empty or one; without these
    // zeros ends_inside would fail on them.
    ROW.file.text[0] = ROW.size.text[0] = ROW.title.text[0] = ROW.empty.text[0] = ROW.one.text[0] = 0;
    // The extra byte keeps the request above zero when the text is empty; the list itself is
    // text.size() bytes, with no terminator added.
    char* block = static_cast<char*>(std::malloc(text.size() + 1));
    if (!block) return;
    std::memcpy(block, text.data(), text.size());
    tv::ListReader reader{"FUZZ", "lists", "list.txt", nullptr, 64, 0, block, int32_t(text.size()), {}, {}, {}};
    tv::file_reader_init(&reader.reader, &reader.data, reader.size);
    while (tv::config_file_next(&reader, columns)) {
        tv::fuzz::fuzz_check(guards_intact(), "a list line stays inside its columns");
        tv::fuzz::fuzz_check(ends_inside(ROW.file) && ends_inside(ROW.size) && ends_inside(ROW.title) &&
                                 ends_inside(ROW.empty) && ends_inside(ROW.one),
                             "every text column ends inside its field");
    }
    tv::fuzz::fuzz_check(reader.line_count <= reader.line_limit, "no more lines than the limit");
    tv::config_file_close(&reader);
}

void lists_init() {
    tv::fuzz::fuzz_work_dir();
    tv::FRAME_WIDTH = W;
    tv::FRAME_HEIGHT = H;
    // One map the list can name: an 8-bit TGA of the frame size.
    std::string tga(18, '\0');
    tga[2] = 3;
    // 160 and 120 each fit the low byte of their size field, so bytes 13 and 15 stay zero.
    tga[12] = char(W), tga[14] = char(H), tga[16] = 8;
    for (int32_t i = 0; i < W * H; ++i) tga += char(i % 251);
    tv::fuzz::fuzz_write_file("dat/tarvelin/fadermaps/map.tga", tga);
}

void lists_one(const uint8_t* data, size_t size) {
    if (size < 1) return;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A first byte of 6 gives mode 2 and so LAYOUTS[1].
    uint8_t mode = data[0] % 4;
    if (mode == 0)
        fader_list(text);
    else
        typed_list(LAYOUTS[mode - 1], text);
}

} // namespace

TV_FUZZ_TARGET(lists, lists_init, lists_one);
