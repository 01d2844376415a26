/*
 * Turns the settings being edited into a stored combo and a pair of files. combo_save takes the
 * pending texts, finds a free slot, fills it with a copy of PFX_EDIT and an icon, and hands it to
 * combo_write, which builds the file from the slot alone. The slot must therefore be complete
 * before it is written. The grid's selection, countdown and redraw flags are shared with the
 * screen code, and both saving and changing the page set them.
 */
#include "gui_live/combo_save.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/module_call.h"
#include "base/startup_state.h"
#include "base/util.h"
#include "engine/module_host.h"
#include "gfx/picture_ops.h"
#include "gfx/tga.h"
#include "gui/gui_draw.h"
#include "gui/panel.h"
#include "platform/input_devices.h"
#include "posteffects/pfx_combos.h"
#include "posteffects/pfx_settings.h"

namespace tv {

// One byte more than the input length, for the terminator. combo_save empties both texts after
// storing them.
char COMBO_PENDING_NAME[COMBO_NAME_INPUT + 1] = {};
char COMBO_PENDING_DESC[COMBO_DESC_INPUT + 1] = {};
int32_t COMBO_SELECTED = COMBO_NONE_SELECTED;
int32_t COMBO_GRID_COUNTDOWN = 0;
uint8_t COMBO_GRID_REDRAW[2] = {};
int32_t COMBO_GRID_ORIGIN_X = 0, COMBO_GRID_ORIGIN_Y = 0;

namespace {

const uint8_t GRID_COLOUR[3] = {24, 24, 32};

// The text of the combo file being made: the settings writer's lines go here.
std::string WRITE_TEXT;

void write_text(const std::string& line) {
    WRITE_TEXT += line + "\r\n";
}
// The settings writer's callback receives a line and nothing else, so the lines gather in
// WRITE_TEXT. Only one combo file can therefore be built at a time.
void write_settings_line(const char* line) {
    write_text(line);
}

// Null when the edited channel is out of range; callers must test for it.
PfxRuntime* edit_runtime() {
    return GUI_EDIT_CHANNEL >= 0 && GUI_EDIT_CHANNEL < PFX_CHANNELS ? &PFX_RUNTIME[GUI_EDIT_CHANNEL]
                                                                    : nullptr;
}

// A typed text without its commas: a comma would end the value of its file line.
std::string without_commas(const char* text) {
    // "a,b" becomes "ab". A name made of commas alone ends up empty, and combo_save then stores
    // nothing.
    std::string out(text);
    out.erase(std::remove(out.begin(), out.end(), ','), out.end());
    return out;
}

// The icon: the 64 x 24 pixels of the mix frame whose top-left is the pointer, kept inside the frame.
void grab_icon(Picture* icon) {
    gfx_pic_free(icon);
    if (!gfx_pic_alloc(icon, COMBO_ICON_WIDTH, COMBO_ICON_HEIGHT)) return;
    uint32_t* out = icon->pixels32();
    // Zeroed first because a missing frame, or one smaller than the icon, leaves part of it
    // unwritten.
    std::memset(out, 0, size_t(COMBO_ICON_WIDTH) * COMBO_ICON_HEIGHT * 4);
    if (!MIX_FRAME) return;
    // In a frame 640 wide, a pointer at x = 620 gives x0 = 576, so the whole icon still fits.
    const int32_t x0 = std::clamp(POINTER_X, 0, std::max(FRAME_WIDTH - COMBO_ICON_WIDTH, 0));
    const int32_t y0 = std::clamp(POINTER_Y, 0, std::max(FRAME_HEIGHT - COMBO_ICON_HEIGHT, 0));
    const int32_t w = std::min(COMBO_ICON_WIDTH, FRAME_WIDTH - x0),
                  h = std::min(COMBO_ICON_HEIGHT, FRAME_HEIGHT - y0);
    // Copied row by row, since a frame row is FRAME_WIDTH pixels long and an icon row
    // COMBO_ICON_WIDTH.
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(out + y * COMBO_ICON_WIDTH, MIX_FRAME + size_t(y0 + y) * FRAME_WIDTH + x0, size_t(w) * 4);
}

} // namespace

int32_t combo_write(int32_t slot) {
    if (slot < 0 || slot >= PFX_COMBO_SLOTS || !COMBO_SLOTS[slot].used) return -1;
    const ComboSlot& s = COMBO_SLOTS[slot];
    // The slot in the name: two combos saved within one second get two files.
    char stem[48];
    std::snprintf(stem, sizeof stem, "tarv-%s-%03d", util_timestamp_text().c_str(), slot);
    const std::string file = std::string(COMBO_FOLDER) + stem + ".cmb";
    const std::string icon = std::string(COMBO_FOLDER) + stem + ".tga";
    WRITE_TEXT.clear();
    write_text(std::string("$combo_name,") + s.name);
    write_text(std::string("$combo_desc,") + s.desc);
    write_text("$combo_pos," + std::to_string(slot));
    write_text(std::string("$combo_icon,") + stem + ".tga");
    if (s.settings) {
        // The slot's own record, so that the file loads back to what the slot holds.
        ModuleCall call{};
        call.layer = static_cast<uint8_t>(std::clamp(GUI_EDIT_CHANNEL, 0, PFX_CHANNELS - 1));
        call.layer_state = s.settings;
        call.write_line = write_settings_line;
        MODULE_PFX_DISPATCH(MODCMD_SAVE, &call);
    }
    // Written whole: a failed save leaves no partial combo file behind.
    const FileOrigin own{"combo_save"};
    // An empty result from file_save means failure. The mode 0600 lets only the owner read and
    // write the file.
    const bool written = !file_save(file_dat_name(own, file), 1, WRITE_TEXT, 0600).empty();
    WRITE_TEXT.clear();
    if (!written) {
        log("ERROR (combo_save) >> can't create %s file", file.c_str());
        return -1;
    }
    // The icon follows only after the combo file was written, and a slot without a picture gets no
    // icon file.
    if (s.icon.pixels) tga_save(file_dat_name(own, icon), s.icon.pixels32(), s.icon.width, s.icon.height);
    log("> COMBO SAVE < %s", icon.c_str());
    return 0;
}

int32_t combo_save() {
    const std::string name = without_commas(COMBO_PENDING_NAME);
    if (name.empty()) return 0;
    int32_t slot = 0;
    while (slot < PFX_COMBO_SLOTS && COMBO_SLOTS[slot].used) ++slot;
    if (slot == PFX_COMBO_SLOTS) {
        log("ERROR (combo_save) >> maximum %d combos", PFX_COMBO_SLOTS);
        return 0;
    }
    ComboSlot& s = COMBO_SLOTS[slot];
    // Must be set before combo_write, which refuses an unused slot.
    s.used = 1;
    combo_set_text(s.name, name, true);
    combo_set_text(s.desc, without_commas(COMBO_PENDING_DESC), true);
    combo_label_render(slot);

    PfxRuntime* r = edit_runtime();
    // With 50 combos to a bank, slot 57 is on page 1 at cell 7. COMBO_SELECTED counts within the
    // shown page, so the new combo is selected only if its page is already showing; otherwise the
    // page changes and the selection is dropped.
    const int32_t page = slot / COMBO_BANK;
    if (r && r->combo_page == page) {
        COMBO_SELECTED = slot % COMBO_BANK;
    } else {
        COMBO_SELECTED = COMBO_NONE_SELECTED;
        if (r) r->combo_page = static_cast<uint8_t>(page);
    }
    COMBO_GRID_COUNTDOWN = GUI_REDRAW_FRAMES;

    mem_release(&s.settings);
    mem_alloc(&s.settings, sizeof(PfxSettings));
    // A copy, so later edits of PFX_EDIT leave the stored combo as it was.
    if (s.settings) std::memcpy(s.settings, &PFX_EDIT, sizeof(PfxSettings));
    grab_icon(&s.icon);

    combo_write(slot);
    COMBO_PENDING_NAME[0] = COMBO_PENDING_DESC[0] = 0;
    COMBO_GRID_REDRAW[0] = COMBO_GRID_REDRAW[1] = 1;
    COMBO_COUNT = combo_stored_count();
    return 1;
}

int32_t combo_page_get() {
    const PfxRuntime* r = edit_runtime();
    return r ? r->combo_page : 0;
}

void combo_page_set(int32_t page) {
    PfxRuntime* r = edit_runtime();
    COMBO_SELECTED = COMBO_NONE_SELECTED;
    if (r) r->combo_page = static_cast<uint8_t>(std::clamp(page, 0, PFX_COMBO_SLOTS / COMBO_BANK - 1));
    COMBO_GRID_COUNTDOWN = GUI_REDRAW_FRAMES;
    COMBO_GRID_REDRAW[0] = COMBO_GRID_REDRAW[1] = 1;
    // The origin is in cells and the fill in pixels, hence the factor 8. The added cell matches
    // the grid's place at 1, 1 on its page.
    gui_fill_rect((COMBO_GRID_ORIGIN_X + 1) * 8, (COMBO_GRID_ORIGIN_Y + 1) * 8, COMBO_GRID_WIDTH,
                  COMBO_GRID_HEIGHT, GRID_COLOUR);
}

} // namespace tv
