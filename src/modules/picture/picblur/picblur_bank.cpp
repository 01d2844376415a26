// The picture bank: list files, loading, the uses of on-use entries and folder browsing.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "base/config.h"
#include "base/fields.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"
#include "modules/picture/picblur/picblur_parts.h"

namespace tv {

namespace picblur {
PicblurEntry entries[PICBLUR_MAX_ENTRIES];
int32_t entry_count = 0;
int32_t kept_width[PICBLUR_ROWS] = {};
int32_t kept_height[PICBLUR_ROWS] = {};
uint32_t* work[PICBLUR_ROWS] = {};
Picture fitted[PICBLUR_ROWS] = {};
int64_t fitted_capacity[PICBLUR_ROWS] = {};
FittedKey fitted_key[PICBLUR_ROWS] = {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};
} // namespace picblur

using namespace picblur;

namespace {

// One guard per entry: taking the first use (and loading) and dropping the last (and unloading)
// are one step each, whichever render threads reach the entry.
std::mutex ENTRY_GUARD[PICBLUR_MAX_ENTRIES];
// The loader's picture, copied into an entry once a file loaded.
Picture load_picture;

std::atomic_ref<int32_t> uses(PicblurEntry& e) {
    return std::atomic_ref<int32_t>(e.use_count);
}

// Says that a text does not fit its field of capacity bytes and is cut; false when it fits.
bool told_cut(std::string_view text, size_t capacity, const char* what) {
    if (text.size() < capacity) return false;
    log("picblur > %s cut to %d characters: %.*s", what, static_cast<int>(capacity - 1),
        static_cast<int>(text.size()), text.data());
    return true;
}

// Copies a text into a field, cutting what does not fit, with a log line.
void copy_text(char* dest, size_t capacity, std::string_view text, const char* what) {
    const size_t n = told_cut(text, capacity, what) ? capacity - 1 : text.size();
    std::memcpy(dest, text.data(), n);
    dest[n] = 0;
}

// A name an entry keeps, as the gate gave it; one too long for the entry's texts is cut as they are
// (with a log line), and the entry reads what it keeps.
DatName kept(const DatName& name, const FileOrigin& at, const char* what) {
    told_cut(name.str(), PICBLUR_TEXT, what);
    return file_dat_name_cut(at, name, PICBLUR_TEXT);
}

// The JPEG files of a browse entry's folder.
DatName browse_pattern(const PicblurEntry& e) {
    return e.folder.ok() ? file_dat_name(FileOrigin{"picblur browse"}, e.folder.str() + "\\", "*.jpg")
                         : DatName();
}

// The index-th file of a browse entry's folder; not ok when there is none.
DatName browse_file(const PicblurEntry& e, int32_t index) {
    const char* file = file_match_name(browse_pattern(e), index);
    return file ? file_dat_name(FileOrigin{"picblur browse"}, e.folder.str() + "\\", file) : DatName();
}

std::string configured_dir() {
    return config_has("picblur_dir") ? std::string(config_text("picblur_dir")) : std::string();
}

// Releases the entry's pixels, except those the registry shows.
void free_pixels(PicblurEntry& e) {
    if (e.picture.pixels != e.registered.pixels) std::free(e.picture.pixels);
    e.picture.pixels = nullptr;
}

void free_gif_frames(PicblurEntry& e) {
    if (!e.gif_frames) return;
    for (int32_t i = 0; i < e.gif_frame_count; ++i)
        if (Picture* p = e.gif_frames[i]) {
            std::free(p->pixels);
            std::free(p);
        }
    std::free(e.gif_frames);
    e.gif_frames = nullptr;
}

// The first JPEG of a browse entry's folder, loaded resident and registered as a picture of its own
// record, so that later browse steps never change what the registry shows.
void browse_load_first(PicblurEntry& e) {
    if (file_count_matches(browse_pattern(e)) <= 0) return;
    const DatName file = browse_file(e, 0);
    if (!file.ok()) return;
    e.path = kept(file, FileOrigin{"picblur browse"}, "path");
    load_picture = Picture{};
    if (file_load_picture(e.path, &load_picture) != 0) return;
    e.picture = load_picture;
    e.registered = load_picture;
    if (!picreg_add(&e.registered, e.path.c_str(), "picblur")) e.registered = Picture{};
}

// The largest size any entry needs of a row's fitted picture: each picture's own size and, for one
// smaller than the frame in either direction, the frame width by its height scaled to that width.
void fitted_size_needed(int64_t* width, int64_t* height) {
    const int64_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    int64_t mw = 32, mh = 32;
    for (int32_t i = 0; i < entry_count; ++i) {
        const int64_t w = entries[i].picture.width, h = entries[i].picture.height;
        mw = std::max(mw, w);
        mh = std::max(mh, h);
        if (w < W || h < H) {
            mw = std::max(mw, W);
            mh = std::max({mh, w > 0 ? h * W / w : 0, H});
        }
    }
    *width = mw;
    *height = mh;
}

void fitted_alloc_row(int32_t r, int64_t width, int64_t height) {
    const bool fits = width * height <= INT32_MAX;
    gfx_pic_alloc(&fitted[r], fits ? static_cast<int32_t>(width) : 0,
                  fits ? static_cast<int32_t>(height) : 0);
    fitted_capacity[r] = fitted[r].pixels ? gfx_pic_bytes(&fitted[r]) : 0;
    fitted_key[r] = {-1, 0};
}

} // namespace

bool picblur_load_entry(const DatName& path, int32_t index, uint8_t on_use) {
    PicblurEntry& e = entries[index];
    if (path.str().find(".gif") != std::string::npos) {
        GifFile* gif = gif_load(path);
        if (!gif) return false;
        e.gif = 1;
        e.on_use = 1;
        e.picture = Picture{};
        e.picture.kind = PIC_32;
        e.picture.width = gif->screen->width;
        e.picture.height = gif->screen->height;
        e.gif_source = gif;
        return true;
    }
    load_picture = Picture{};
    if (file_load_picture(path, &load_picture) != 0) return false;
    e.picture = load_picture;
    if (on_use) {
        MEM_TOTAL -= gfx_pic_bytes(&e.picture);
        std::free(e.picture.pixels);
        e.picture.pixels = nullptr;
        e.on_use = 1;
    } else {
        picreg_add(&e.picture, path.c_str(), "picblur");
    }
    return true;
}

void picblur_read_list(std::string_view prefix, uint8_t group, uint8_t on_use, int32_t depth) {
    // Lists that include each other more than once multiply their reads at every level: one load of
    // the bank reads a bounded number of them.
    static int32_t lists_read = 0;
    if (depth == 0) lists_read = 0;
    if (++lists_read > PICBLUR_LIST_READS) {
        if (lists_read == PICBLUR_LIST_READS + 1)
            log("picblur > more than %d lists, the further includes skipped", PICBLUR_LIST_READS);
        return;
    }
    const bool has_dir = config_has("picblur_dir") != 0;
    const std::string dir = configured_dir();
    // The configured folder is judged once, before the first list is read.
    if (depth == 0 && !file_dat_name(FileOrigin{"picblur_dir"}, dir).ok()) return;
    // The folder of this list's pictures: the configured one, and a bank line's sub-folder.
    const std::string folder =
        has_dir ? "pictures\\" + dir + "\\" + std::string(prefix) : "pictures\\" + std::string(prefix);
    // The folder's parts passed the gate: the configured folder, and an include's sub-folder.
    const DatName list = file_dat_name(FileOrigin{"picblur"}, folder, "list.txt");
    TextReader reader;
    if (!text_reader_open(&reader, list, TEXT_LIST, 1)) {
        log("picblur access error: %s", list.c_str());
        return;
    }
    char line[256];
    while (entry_count < PICBLUR_MAX_ENTRIES && text_reader_line(&reader, line, sizeof line)) {
        const FileOrigin at = text_reader_origin(&reader);
        if (line[0] == 0 || line[0] == '#' || line[0] == ';') continue;
        if (field_nth(line, 0, ',', 1) == "bank") {
            // bank,<group>,<subfolder>[,noload]: the sub-list, relative to the configured folder.
            if (depth >= PICBLUR_LIST_DEPTH) {
                log("picblur > lists nested too deep, include skipped: %s", line);
                continue;
            }
            const std::string sub = field_nth(line, 2, ',', 1);
            if (!file_dat_name(at, sub).ok()) continue;
            const uint8_t sub_group = static_cast<uint8_t>(util_atoi(field_nth(line, 1, ',', 1)));
            const uint8_t noload = field_nth(line, 3, ',', 1) == "noload" ? 1 : 0;
            picblur_read_list(sub + "\\", sub_group, noload, depth + 1);
            continue;
        }
        const std::string word = field_nth(line, 1, ' ', 1);
        const bool browsing = word == "<browse>";
        // What the line turns into a path: its picture, or the folder a browse entry steps through.
        const std::string name = browsing ? field_nth(line, 2, ' ', 1) : word;
        // A browse folder lies in the configured folder whatever list names it.
        const DatName file = file_dat_name(at, browsing ? "pictures\\" + dir + "\\" : folder, name);
        if (!file.ok()) continue;
        PicblurEntry& e = entries[entry_count];
        e = PicblurEntry{};
        // Lists write "bank" and the letter: the fifth character is the bank.
        e.bank = std::strlen(line) >= 5 ? static_cast<char>(std::toupper(static_cast<uint8_t>(line[4]))) : 0;
        e.group = group;
        if (browsing) {
            e.browse = 1;
            e.folder = kept(file, at, "browse folder");
            browse_load_first(e);
            ++entry_count; // counted whether or not a file was found
            continue;
        }
        e.path = kept(file, at, "path");
        copy_text(e.name, sizeof e.name, word, "name");
        if (picblur_load_entry(e.path, entry_count, on_use)) ++entry_count;
    }
    text_reader_close(&reader);
}

bool picblur_load_line(std::string_view value) {
    if (entry_count >= PICBLUR_MAX_ENTRIES) return true;
    PicblurEntry& e = entries[entry_count];
    e = PicblurEntry{};
    const std::string bank = field_nth(value, 0, ' ', 1), name = field_nth(value, 1, ' ', 1);
    if (name.empty()) return false; // no picture named: nothing to ask the file layer for
    const FileOrigin at{"picblur load"};
    const DatName file = file_dat_name(at, name);
    if (!file.ok()) return false;
    e.bank = bank.empty() ? 0 : static_cast<char>(std::toupper(static_cast<uint8_t>(bank[0])));
    copy_text(e.name, sizeof e.name, name, "name");
    e.path = kept(file, at, "path");
    const int32_t words = static_cast<int32_t>(std::count(value.begin(), value.end(), ' ')) + 1;
    for (int32_t k = 2; k < words; ++k) {
        const std::string w = field_nth(value, k, ' ', 1);
        const size_t at = w.find("name=");
        if (at == std::string::npos) continue;
        copy_text(e.alias, sizeof e.alias, std::string_view(w).substr(w.find('=') + 1), "alias");
        break;
    }
    if (!picblur_load_entry(e.path, entry_count, 0)) return false;
    ++entry_count;
    picblur_fitted_ensure();
    return true;
}

void picblur_fitted_alloc() {
    int64_t w, h;
    fitted_size_needed(&w, &h);
    for (int32_t r = 0; r < PICBLUR_ROWS; ++r) fitted_alloc_row(r, w, h);
}

void picblur_fitted_ensure() {
    int64_t w, h;
    fitted_size_needed(&w, &h);
    for (int32_t r = 0; r < PICBLUR_ROWS; ++r)
        if (w * h * 4 > fitted_capacity[r]) fitted_alloc_row(r, w, h);
}

bool picblur_acquire(PicblurState* st) {
    PicblurEntry& e = entries[st->pic];
    if (!e.on_use) return true;
    std::lock_guard<std::mutex> guard(ENTRY_GUARD[st->pic]);
    if (st->holds_use) {
        if (uses(e).load() > 0) return true;
        // A use that came with a copied row state while the entry was unloaded: take a real one.
        st->holds_use = 0;
    }
    if (st->load_failed) return false;
    if (uses(e).load() == 0) {
        bool loaded = false;
        if (e.gif) {
            int count = 0;
            Picture** frames = e.gif_source ? gif_to_pictures(&count, e.gif_source) : nullptr;
            if (frames && count > 0) {
                e.gif_frames = frames;
                e.gif_frame_count = count;
                loaded = true;
            } else {
                std::free(frames);
            }
        } else {
            Picture p{};
            if (file_load_picture(e.path, &p) == 0) {
                std::free(e.picture.palette_planes);
                std::free(e.picture.palette_rgb);
                e.picture = p;
                loaded = true;
            }
        }
        if (!loaded) {
            st->load_failed = 1;
            return false;
        }
    }
    uses(e).fetch_add(1);
    st->holds_use = 1;
    return true;
}

void picblur_release(PicblurState* st) {
    if (!st->holds_use) return;
    st->holds_use = 0;
    if (st->pic < 0 || st->pic >= entry_count) return;
    PicblurEntry& e = entries[st->pic];
    std::lock_guard<std::mutex> guard(ENTRY_GUARD[st->pic]);
    if (uses(e).load() <= 0) return;
    if (uses(e).fetch_sub(1) == 1) picblur_unload_entry(&e);
}

void picblur_unload_entry(PicblurEntry* e) {
    if (e->gif)
        free_gif_frames(*e); // the frame count stays: the tick keeps counting frames with it
    else
        free_pixels(*e);
}

void picblur_browse_step(PicblurState* st, int32_t step) {
    if (st->pic < 0 || st->pic >= entry_count || !entries[st->pic].browse) return;
    PicblurEntry& e = entries[st->pic];
    const int32_t n = file_count_matches(browse_pattern(e));
    if (n <= 0) return;
    if (step > 0)
        e.browse_index = e.browse_index + 1 >= n ? 0 : e.browse_index + 1;
    else
        e.browse_index = e.browse_index - 1 < 0 ? n - 1 : e.browse_index - 1;
    const DatName path = browse_file(e, e.browse_index);
    if (!path.ok()) return;
    {
        std::lock_guard<std::mutex> guard(ENTRY_GUARD[st->pic]);
        Picture p{};
        if (file_load_picture(path, &p) != 0) return; // the entry keeps what it shows
        free_pixels(e);
        std::free(e.picture.palette_planes);
        std::free(e.picture.palette_rgb);
        e.path = kept(path, FileOrigin{"picblur browse"}, "path");
        e.picture = p;
        // From now on the entry is loaded on use. Rows that hold a use show the new file at once;
        // without a use it is only measured, and each row showing it loads it on its next render.
        if (uses(e).load() == 0) {
            MEM_TOTAL -= gfx_pic_bytes(&e.picture);
            std::free(e.picture.pixels);
            e.picture.pixels = nullptr;
        }
        e.on_use = 1;
        ++e.generation;
    }
    picblur_fitted_ensure();
}

int32_t picblur_step_in_group(const PicblurState* st, int32_t direction) {
    for (int32_t i = st->pic + direction; i >= 0 && i < entry_count; i += direction)
        if (entries[i].group == st->group) return i;
    return -1;
}

void picblur_bank_free() {
    picreg_remove_group("picblur");
    for (int32_t i = 0; i < entry_count; ++i) {
        PicblurEntry& e = entries[i];
        free_gif_frames(e);
        gif_free(e.gif_source);
        free_pixels(e);
        std::free(e.registered.pixels);
        std::free(e.picture.palette_planes);
        std::free(e.picture.palette_rgb);
        e = PicblurEntry{};
    }
    entry_count = 0;
    for (int32_t r = 0; r < PICBLUR_ROWS; ++r) {
        std::free(work[r]);
        work[r] = nullptr;
        gfx_pic_free(&fitted[r]);
        fitted_capacity[r] = 0;
        fitted_key[r] = {-1, 0};
        kept_width[r] = kept_height[r] = 0;
    }
}

} // namespace tv
