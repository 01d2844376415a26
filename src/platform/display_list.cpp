/*
 * Keeps a linked list of display devices and takes them through enumeration, opening, presenting
 * and release. display_init_all drives the start: it enumerates, gives the first two nodes a size
 * and draw callback by PRIMARY_MODE and SECONDARY_MODE, then opens them, retrying with other
 * output sizes. Nodes are addressed by their position in the list, so the order of enumeration
 * decides which display is primary. A release closes the screen but keeps the node with its size
 * and callback, which is what lets the recreate functions open it again.
 */
#include "platform/display_list.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/log.h"
#include "platform/display_settings.h"
#include "platform/input_devices.h"
#include "platform/present.h"
#include "platform/windows.h"

namespace tv {

DisplayList DISPLAY_LIST{nullptr, 0, {}};
std::atomic<uint8_t> DISPLAYS_UP{0};
int32_t DISPLAY_SCREEN_COUNT = 1;
int32_t DISPLAY_SCREEN_RECT[4] = {0, 0, 1024, 768};

namespace {

constexpr int32_t DISPLAY_FAIL = -1;

// Successful additions over the whole run; the first enumeration stops after three.
int32_t ENUM_ADDED = 0;

bool guid_is_zero(const uint8_t* guid) {
    for (int i = 0; i < 16; ++i)
        if (guid[i]) return false;
    return true;
}

// Release, open and create surfaces, up to four attempts in all.
void display_reopen(int32_t index, uint8_t primary) {
    DisplayDevice* device = display_list_get(&DISPLAY_LIST, index);
    if (!device) return;
    display_device_release(device);
    // An open that fails uses up one attempt. After four failures the node simply stays without a
    // screen; nothing is reported here, and display_device_present then returns -1 for it.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (display_device_open(device, RENDER_WINDOW, primary) != 0) continue;
        if (display_device_create_surfaces(device) == 0) return;
    }
}

// Mode and draw callback of one display by its mode (step 3 of the start).
void display_prepare(int32_t index, int32_t mode, const char* name) {
    // The size has to be in the node before display_device_open, which passes it on. A display
    // that is off, or a GUI display while the GUI is windowed, matches neither branch; a fresh
    // node then keeps 640 x 480 and no callback.
    if (mode == DISPLAY_OUTPUT) {
        display_list_set_mode(&DISPLAY_LIST, index, OUTPUT_WIDTH, OUTPUT_HEIGHT, 32);
        display_list_set_callback(&DISPLAY_LIST, index, display_draw_output);
        log("> %s < output: %d %d", name, OUTPUT_WIDTH, OUTPUT_HEIGHT);
    } else if (mode == DISPLAY_GUI && !GUI_WINDOWED) {
        log("> %s < gui: %d %d", name, GUI_SURFACE_WIDTH, GUI_SURFACE_HEIGHT);
        display_list_set_mode(&DISPLAY_LIST, index, GUI_SURFACE_WIDTH, GUI_SURFACE_HEIGHT, 32);
        display_list_set_callback(&DISPLAY_LIST, index, display_draw_gui);
    }
}

// Opens one display; 0, 1 when the next attempt has to start, or 2 when it was switched off.
int32_t display_start_one(int32_t index, uint8_t primary, int32_t attempt, int32_t* mode, const char* name) {
    DisplayDevice* device = display_list_get(&DISPLAY_LIST, index);
    int32_t failed = 0;
    if (!device || display_device_open(device, RENDER_WINDOW, primary) != 0)
        failed = 1;
    else if (display_device_create_surfaces(device) != 0)
        failed = 2;
    if (!failed) return 0;
    // Attempts 0 and 1 ask the caller for another round. On attempt 2 the mode itself is switched
    // off through the pointer, so one failing display does not stop the start.
    if (attempt < 2) return 1;
    *mode = DISPLAY_OFF;
    log(failed == 1 ? "> %s < can't init" : "> %s < can't init createSurfaces", name);
    return 2;
}

void display_reopen_gui_displays() {
    // The same condition as in display_release, so that the displays closed there are the ones
    // opened again here.
    if (GUI_WINDOWED || GUI_ONLY) return;
    if (SECONDARY_MODE == DISPLAY_GUI) display_reopen(1, 0);
    if (PRIMARY_MODE == DISPLAY_GUI) display_reopen(0, 1);
}

} // namespace

// Stores index + 1 in byte 8, which display_device_index reverses: index 2 is stored as 3 and read
// back as 2. One byte holds this for indexes 0 to 254.
void display_guid_for(int32_t index, uint8_t guid[16]) {
    static const char tag[8] = {'T', 'V', 'D', 'I', 'S', 'P', 'L', 'Y'};
    std::memset(guid, 0, 16);
    std::memcpy(guid, tag, 8);
    guid[8] = static_cast<uint8_t>(index + 1);
}

int32_t display_device_index(const DisplayDevice* device) {
    if (!device || !device->guid_ptr) return 0;
    return static_cast<int32_t>(device->guid[8]) - 1;
}

void display_list_init(DisplayList* list) {
    list->first = nullptr;
    list->count = 0;
    std::memset(list->placeholder_guid, 0, sizeof list->placeholder_guid);
}

// Also registers the destruction of the list for a normal process end; an end through std::_Exit,
// as in the keyboard hook, does not run it.
void display_list_static_init() {
    display_list_init(&DISPLAY_LIST);
    std::atexit(display_list_atexit);
    input_measure_key_chars();
}

int32_t display_list_enumerate(DisplayList* list) {
    int32_t count = os_display_count();
    if (count <= 0) return -1;
    // The default display first (null guid); with several displays each display's own device follows.
    if (!display_enum_callback(nullptr, "Primary Display Driver", "display", list, nullptr)) return 0;
    if (count < 2) return 0;
    // With two displays the calls add the zero guid, then display 0, which replaces that first
    // node, then display 1. The list ends with two nodes, one for each display, and the third
    // success stops the loop.
    for (int32_t i = 0; i < count; ++i) {
        uint8_t guid[16];
        display_guid_for(i, guid);
        if (!display_enum_callback(guid, "Display", "display", list, nullptr)) break;
    }
    return 0;
}

// A refused addition, such as a duplicate guid, is not counted and still asks for the next device.
// The counter is compared before it is raised: successes one and two return 1, the third returns
// 0, and later ones return 1 again.
int32_t display_enum_callback(const uint8_t* guid, const char*, const char*, DisplayList* list, void*) {
    static const uint8_t zero[16] = {};
    if (display_list_add(list, guid ? guid : zero) != 0) return 1;
    return ENUM_ADDED++ != 2 ? 1 : 0;
}

int32_t display_list_add(DisplayList* list, const uint8_t* guid) {
    DisplayDevice* device = new (std::nothrow) DisplayDevice;
    if (!device) return DISPLAY_FAIL;
    display_device_init(device);
    // A first node whose guid equals the placeholder, zero after display_list_init, gives way to
    // the new device. Deleting it frees the nodes behind it too, which is why the count restarts
    // at 0. Callers must therefore not keep node pointers across an addition.
    if (list->first && std::memcmp(list->first->guid, list->placeholder_guid, 16) == 0) {
        display_device_delete(list->first, 1);
        list->first = nullptr;
        list->count = 0;
    }
    display_device_set_guid(device, guid);
    // tail points at the link to fill: list->first for an empty list, otherwise the next field of
    // the last node. Appending then needs no special case, and positions of existing nodes do not
    // shift.
    DisplayDevice** tail = &list->first;
    for (DisplayDevice* d = list->first; d; d = d->next) {
        if (std::memcmp(d->guid, device->guid, 16) == 0) {
            display_device_delete(device, 1);
            return DISPLAY_FAIL;
        }
        tail = &d->next;
    }
    *tail = device;
    list->count++;
    return 0;
}

// Walks the links and gives null for a negative index or one past the end; the setters and the
// reopen code rely on that for a display that does not exist.
DisplayDevice* display_list_get(DisplayList* list, int32_t index) {
    if (index < 0) return nullptr;
    DisplayDevice* d = list->first;
    for (int32_t i = 0; d && i < index; ++i) d = d->next;
    return d;
}

void display_list_set_mode(DisplayList* list, int32_t index, int32_t width, int32_t height, int32_t bits) {
    if (DisplayDevice* d = display_list_get(list, index)) {
        d->width = width;
        d->height = height;
        d->bits = bits;
    }
}

void display_list_set_callback(DisplayList* list, int32_t index, DisplayDraw draw) {
    if (DisplayDevice* d = display_list_get(list, index)) d->draw = draw;
}

void display_list_release(DisplayList* list) {
    for (DisplayDevice* d = list->first; d; d = d->next) display_device_release(d);
}

// Deleting the first node deletes the rest through display_device_delete, so clearing the head and
// the count is enough. A second call finds no node and does nothing more.
void display_list_destroy(DisplayList* list) {
    if (list->first) display_device_delete(list->first, 1);
    list->first = nullptr;
    list->count = 0;
}

void display_list_atexit() {
    display_list_destroy(&DISPLAY_LIST);
}

// Must run right after allocation: new leaves the fields unset, and release and delete read ddraw
// and next, which have to be null until they are filled.
void display_device_init(DisplayDevice* device) {
    std::memset(device, 0, sizeof *device);
    device->width = 640;
    device->height = 480;
    device->bits = 32;
}

// guid_ptr points into the node itself, so a bytewise copy of a device would still point at the
// guid of the old one.
void display_device_set_guid(DisplayDevice* device, const uint8_t* guid) {
    std::memcpy(device->guid, guid, 16);
    device->guid_ptr = guid_is_zero(device->guid) ? nullptr : device->guid;
}

int32_t display_device_open(DisplayDevice* device, OsWindow* window, uint8_t primary) {
    if (!window) return DISPLAY_FAIL;
    device->window = window;
    // The primary display opens on the default display, the secondary on its own device.
    int32_t index = primary ? 0 : display_device_index(device);
    int32_t error = 0;
    device->ddraw = os_screen_open(index, device->width, device->height, window, &error);
    // A missing screen counts as failure even when no error code was given; -1 then stands in for
    // it.
    return device->ddraw ? 0 : (error ? error : DISPLAY_FAIL);
}

// Creates nothing itself: with a screen open it sets the two flags that display_device_present
// demands and display_device_release clears.
int32_t display_device_create_surfaces(DisplayDevice* device) {
    if (!device->ddraw) return DISPLAY_FAIL;
    device->primary = 1;
    device->back = 1;
    return 0;
}

int32_t display_device_present(DisplayDevice* device) {
    if (!device->ddraw || !device->primary || !device->back) return DISPLAY_FAIL;
    // A lost screen gets one restore and a second check. If it is still lost, the frame is given
    // up before the callbacks run.
    if (os_screen_lost(device->ddraw)) {
        os_screen_restore(device->ddraw);
        if (os_screen_lost(device->ddraw)) {
            log("still lost");
            return DISPLAY_FAIL;
        }
    }
    // Runs before the back buffer is locked, and also for a device without a draw callback, which
    // then returns 0 without a flip.
    if (device->pre_present) device->pre_present();
    if (!device->draw) return 0;
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    if (os_screen_lock(device->ddraw, &pixels, &pitch) != 0) return DISPLAY_FAIL;
    // Null pixels skip the drawing but not the unlock and flip that follow. The size handed over
    // is the one stored in the node, so it has to match the size the screen was opened with.
    if (pixels) device->draw(pixels, pitch, device->width, device->height);
    os_screen_unlock(device->ddraw);
    return os_screen_flip(device->ddraw) == 0 ? 0 : DISPLAY_FAIL;
}

// May be repeated, since ddraw is nulled after closing. Guid, size and callbacks stay for a later
// open.
void display_device_release(DisplayDevice* device) {
    device->back = 0;
    device->primary = 0;
    if (device->ddraw) {
        os_screen_close(device->ddraw);
        device->ddraw = nullptr;
    }
}

// Works down the chain recursively, so next must be null if just one node is to go. Bit 0 of the
// flag also frees the node's memory; without it the node stays allocated with its screen closed.
void display_device_delete(DisplayDevice* device, uint8_t flag) {
    display_device_release(device);
    if (device->next) display_device_delete(device->next, 1);
    device->next = nullptr;
    if (flag & 1) delete device;
}

void display_list_defaults() {
    DISPLAY_SCREEN_COUNT = 1;
    DISPLAY_SCREEN_RECT[0] = 0;
    DISPLAY_SCREEN_RECT[1] = 0;
    DISPLAY_SCREEN_RECT[2] = 1024;
    DISPLAY_SCREEN_RECT[3] = 768;
}

// Returns 2 when enumeration finds no display and otherwise 0, even if both displays ended up
// switched off. The attempts use the configured output size, then height 800 at the same width,
// then 1440 x 900.
int32_t display_init_all() {
    log("> display(s) init <");
    if (display_list_enumerate(&DISPLAY_LIST) < 0) return 2;
    for (int32_t attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            // Closes a display that did open as well, because the next round starts both from the
            // beginning.
            display_list_release(&DISPLAY_LIST);
            display_list_enumerate(&DISPLAY_LIST);
            if (attempt == 1) {
                OUTPUT_HEIGHT = 800;
            } else {
                OUTPUT_WIDTH = 1440;
                OUTPUT_HEIGHT = 900;
            }
        }
        // Repeated in each round: the output size may have changed, and with a single display the
        // enumeration has replaced the node, losing its size and callback.
        display_prepare(0, PRIMARY_MODE, "primary");
        display_prepare(1, SECONDARY_MODE, "secondary");
        if (PRIMARY_MODE != DISPLAY_OFF && !GUI_WINDOWED) {
            if (display_start_one(0, 1, attempt, &PRIMARY_MODE, "primary") == 1) continue;
        }
        if (SECONDARY_MODE != DISPLAY_OFF) {
            if (DISPLAY_LIST.count < 2) {
                log("DISPLAY_SECONDARY: no dual-head graphics card");
                SECONDARY_MODE = DISPLAY_OFF;
            } else if (display_start_one(1, 0, attempt, &SECONDARY_MODE, "secondary") == 1) {
                continue;
            }
        }
        break;
    }
    DISPLAYS_UP = 1;
    return 0;
}

void display_recreate_output() {
    log("recreate output");
    if (PRIMARY_MODE == DISPLAY_OUTPUT) display_reopen(0, 1);
    if (SECONDARY_MODE == DISPLAY_OUTPUT) display_reopen(1, 0);
}

void display_release() {
    log("d release");
    if (!GUI_WINDOWED && !GUI_ONLY) {
        if (PRIMARY_MODE == DISPLAY_GUI) {
            if (DisplayDevice* d = display_list_get(&DISPLAY_LIST, 0)) display_device_release(d);
        }
        if (SECONDARY_MODE == DISPLAY_GUI) {
            if (DisplayDevice* d = display_list_get(&DISPLAY_LIST, 1)) display_device_release(d);
        }
    }
    // Runs for a windowed GUI too, where no GUI display was closed above but pointer and cursor
    // still have to be given up.
    input_release();
}

// Counterpart of display_release: the GUI screens come back first, then input is taken again.
void display_recreate() {
    log("d recreate");
    display_reopen_gui_displays();
    input_take();
}

void display_release_all() {
    display_list_release(&DISPLAY_LIST);
}

void display_list_reset_for_tests() {
    display_list_destroy(&DISPLAY_LIST);
    display_list_init(&DISPLAY_LIST);
    // The counter outlives the list. Left at 3 or more, it would no longer stop the next
    // enumeration at its third success.
    ENUM_ADDED = 0;
    DISPLAYS_UP = 0;
    LAST_PRESENT_FAIL = -1;
}

} // namespace tv
