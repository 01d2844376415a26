#include "posteffects/pfx_combos.h"

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/fields.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "base/mem.h"
#include "gfx/bitmap_font.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "posteffects/pfx_dispatch.h"

namespace tv {

const char* const COMBO_FOLDER = "tarvelin\\combos\\";
const char* const COMBO_NOICON = "tarvelin\\gui\\wpe_combo_noicon.tga";

ComboSlot COMBO_SLOTS[COMBO_SLOT_COUNT];
int32_t COMBO_COUNT = 0;

namespace {

constexpr int32_t POS_FREE = -1;

void slot_free(ComboSlot& slot) {
    gfx_pic_free(&slot.label);
    gfx_pic_free(&slot.icon);
    mem_release(&slot.settings);
    slot = ComboSlot{};
}

// One line of at most COMBO_LINE_MAX characters; the rest of a longer line is read and dropped, so it
// never counts as a line of its own. False at the end of the file.
bool read_line(int fd, char (&line)[COMBO_LINE_MAX + 1]) {
    if (!file_read_line(fd, line, sizeof line, 0)) return false;
    if (std::strlen(line) < size_t(COMBO_LINE_MAX)) return true;
    char rest[COMBO_LINE_MAX + 1];
    while (file_read_line(fd, rest, sizeof rest, 0) && std::strlen(rest) == size_t(COMBO_LINE_MAX)) {
    }
    return true;
}

// A 64 x 24 picture of the combo folder (8-bit ones are made 32-bit); false when the file is missing,
// unreadable or of another size.
bool load_icon(const DatName& name, Picture* icon) {
    // A missing icon is no fault: the no-icon picture stands in without a message.
    if (!file_exists(name)) return false;
    Picture p{};
    const bool loaded = file_load_picture(name, &p) == 0;
    if (loaded) gfx_pic_to32(&p);
    if (!loaded || p.kind != PIC_32 || !p.pixels || p.width != COMBO_ICON_WIDTH ||
        p.height != COMBO_ICON_HEIGHT) {
        gfx_pic_free(&p);
        return false;
    }
    gfx_pic_free(icon);
    *icon = p;
    return true;
}

// The icon a file names (in the combo folder, at the file's line), or the no-icon picture.
void slot_icon(ComboSlot& slot, const std::string& icon, const FileOrigin& at) {
    if (!icon.empty() && load_icon(file_dat_name(at, COMBO_FOLDER, icon), &slot.icon)) return;
    if (!load_icon(file_dat_name(FileOrigin{"combo_load"}, COMBO_NOICON), &slot.icon))
        gfx_pic_free(&slot.icon);
}

int32_t first_free_slot() {
    for (int32_t i = 0; i < PFX_COMBO_SLOTS; ++i)
        if (!COMBO_SLOTS[i].used) return i;
    return -1;
}

// True when the line's keyword is one of the command language.
bool parse_on_channel0(const char* line) {
    ModuleCall call{};
    call.layer = 0;
    call.layer_state = PFX_CHANNEL[0];
    call.line = line;
    pfx_dispatch(PFXCMD_PARSE, &call);
    return !call.unknown;
}

} // namespace

void combo_set_text(char (&dest)[COMBO_TEXT_MAX + 1], std::string_view text, bool upper) {
    const size_t n = text.size() < size_t(COMBO_TEXT_MAX) ? text.size() : size_t(COMBO_TEXT_MAX);
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        dest[i] = upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    dest[n] = 0;
}

void combo_clear_all() {
    for (ComboSlot& slot : COMBO_SLOTS) slot_free(slot);
    COMBO_COUNT = 0;
}

void combo_label_render(int32_t slot) {
    if (slot < 0 || slot >= COMBO_SLOT_COUNT) return;
    ComboSlot& s = COMBO_SLOTS[slot];
    int32_t width = 0, height = 0;
    font_measure(&width, &height, 0, "%s", s.name);
    if (gfx_pic_alloc8(&s.label, width, COMBO_LABEL_HEIGHT))
        font_printf_pic(&s.label, 255, 0, 0, 0, "%s", s.name);
}

void combo_load_file(const char* file) {
    const std::string path = std::string(COMBO_FOLDER) + file;
    const int fd = file_open(file_dat_name(FileOrigin{"combo_load"}, COMBO_FOLDER, file));
    if (fd < 0) {
        log("> error loading %s combo", path.c_str());
        return;
    }
    std::string name, desc, icon;
    int32_t pos = POS_FREE, number = 0, icon_line = 0;
    bool commands = false; // a line of the command language: the file holds settings
    char line[COMBO_LINE_MAX + 1];
    while (read_line(fd, line)) {
        ++number;
        if (!line[0] || line[0] == '#' || line[0] == ';') continue;
        if (line[0] != '$') {
            commands = parse_on_channel0(line) || commands;
            continue;
        }
        std::string key = field_first(line);
        field_trim_lower(key);
        const std::string value = field_second(line);
        if (key == "$combo_name")
            name = value;
        else if (key == "$combo_desc")
            desc = value;
        else if (key == "$combo_pos")
            pos = value == "<free>" ? POS_FREE : util_atoi(value);
        else if (key == "$combo_icon") {
            icon = value;
            icon_line = number;
        }
    }
    ::close(fd);
    // An empty file, or one without a single posteffect command (not a combo file, or a broken one),
    // takes no slot: it would hold no settings of its own and could push out a combo that asks for
    // the slot after it.
    if (!commands) {
        log("WARNING (combo_load) >> %s refused: no posteffect command in it", path.c_str());
        return;
    }

    const int32_t slot = pos == POS_FREE ? first_free_slot() : pos;
    if (slot < 0 || slot >= PFX_COMBO_SLOTS) {
        if (pos == POS_FREE)
            log("WARNING (combo_load) >> %s dropped: no free slot", path.c_str());
        else
            log("WARNING (combo_load) >> %s dropped: slot %d outside 0..%d", path.c_str(), pos,
                PFX_COMBO_SLOTS - 1);
        return;
    }
    ComboSlot& s = COMBO_SLOTS[slot];
    if (s.used) {
        log("WARNING (combo_load) >> %s dropped: slot %d is taken", path.c_str(), slot);
        return;
    }
    s.used = 1;
    combo_set_text(s.name, name, true);
    combo_set_text(s.desc, desc, false);
    combo_label_render(slot);
    slot_icon(s, icon, FileOrigin{path.c_str(), icon_line});
    mem_alloc(&s.settings, sizeof(PfxSettings));
    if (s.settings && PFX_CHANNEL[0]) std::memcpy(s.settings, PFX_CHANNEL[0], sizeof(PfxSettings));
}

void combo_load_all() {
    // The files' lines run through channel 0, and a lens or twirl line would set the shared levels for
    // every channel: they are kept as they were.
    const int32_t lens = PFX_LENS_LEVEL, twirl = PFX_TWIRL_LEVEL;
    const DatName pattern = file_dat_name(FileOrigin{"combo_load"}, "tarvelin\\combos\\*.cmb");
    std::vector<std::string> files;
    const int32_t count = file_count_matches(pattern);
    for (int32_t i = 0; i < count; ++i)
        if (const char* name = file_match_name(pattern, i)) files.emplace_back(name);
    if (!PFX_CHANNEL[0] && !files.empty()) {
        log("ERROR (combo_load) >> no channel record to load the combos through");
        files.clear();
    }
    for (const std::string& file : files) combo_load_file(file.c_str());
    PFX_LENS_LEVEL = lens;
    PFX_TWIRL_LEVEL = twirl;

    ModuleCall call{};
    call.layer = 0;
    call.layer_state = PFX_CHANNEL[0];
    pfx_dispatch(PFXCMD_RESET, &call);
    if (PFX_CHANNEL[0]) std::memcpy(PFX_CHANNEL[0], &PFX_EDIT, sizeof(PfxSettings));
    ComboSlot& def = COMBO_SLOTS[COMBO_DEFAULT];
    mem_alloc(&def.settings, sizeof(PfxSettings));
    if (def.settings) std::memcpy(def.settings, &PFX_EDIT, sizeof(PfxSettings));
    COMBO_COUNT = combo_stored_count();
}

void combo_copy_to_channel(int32_t channel, int32_t slot) {
    if (channel < 0 || channel >= PFX_CHANNELS || slot < 0 || slot >= COMBO_SLOT_COUNT) return;
    PfxSettings* s = PFX_CHANNEL[channel];
    const PfxSettings* from = COMBO_SLOTS[slot].settings;
    if (!s || !from) return;
    std::memcpy(s, from, sizeof *s);
    // The tables the caches describe are those of the record's first channel.
    pfx_settings_clear_caches(s);
    PFX_PIPELINE_CHANGED = 1;
}

int32_t combo_stored_count() {
    int32_t n = 0;
    for (int32_t i = 0; i < PFX_COMBO_SLOTS; ++i) n += COMBO_SLOTS[i].used ? 1 : 0;
    return n;
}

int32_t combo_stored_slot(int32_t n) {
    if (n < 1) return -1;
    for (int32_t i = 0; i < PFX_COMBO_SLOTS; ++i)
        if (COMBO_SLOTS[i].used && --n == 0) return i;
    return -1;
}

} // namespace tv
