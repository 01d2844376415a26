// Display devices and the display list: device 0 is the primary display, device 1 the secondary.
// Each device opens one full-screen screen with one back buffer, locked and flipped once per present.
#pragma once

#include <atomic>
#include <cstdint>

#include "os/display.h"
#include "os/window.h"

namespace tv {

// Fills the locked back buffer: pixels, pitch in bytes, and the buffer's width and height.
using DisplayDraw = void (*)(uint32_t* pixels, int32_t pitch, int32_t width, int32_t height);

struct DisplayDevice {
    uint8_t guid[16];
    uint8_t* guid_ptr; // &guid, or null for the all-zero guid (the default display)
    OsWindow* window;  // the window given at open
    OsScreen* ddraw;   // the opened screen, null until opened
    uint8_t primary;   // the flipping surface exists
    uint8_t back;      // its back buffer exists
    int32_t width, height, bits;
    void (*pre_present)();
    DisplayDraw draw;
    DisplayDevice* next;
};

struct DisplayList {
    DisplayDevice* first;
    int32_t count;
    uint8_t placeholder_guid[16];
};

extern DisplayList DISPLAY_LIST;
extern std::atomic<uint8_t> DISPLAYS_UP;
extern int32_t DISPLAY_SCREEN_COUNT;
extern int32_t DISPLAY_SCREEN_RECT[4];

void display_list_init(DisplayList* list);
void display_list_static_init();
int32_t display_list_enumerate(DisplayList* list);
// Returns 1 to ask for the next device, 0 to stop.
int32_t display_enum_callback(const uint8_t* guid, const char* description, const char* driver,
                              DisplayList* list, void* monitor);
int32_t display_list_add(DisplayList* list, const uint8_t* guid);
DisplayDevice* display_list_get(DisplayList* list, int32_t index);
void display_list_set_mode(DisplayList* list, int32_t index, int32_t width, int32_t height, int32_t bits);
void display_list_set_callback(DisplayList* list, int32_t index, DisplayDraw draw);
void display_list_release(DisplayList* list);
void display_list_destroy(DisplayList* list);
void display_list_atexit();

void display_device_init(DisplayDevice* device);
void display_device_set_guid(DisplayDevice* device, const uint8_t* guid);
int32_t display_device_open(DisplayDevice* device, OsWindow* window, uint8_t primary);
int32_t display_device_create_surfaces(DisplayDevice* device);
int32_t display_device_present(DisplayDevice* device);
void display_device_release(DisplayDevice* device);
void display_device_delete(DisplayDevice* device, uint8_t flag);

void display_list_defaults();
int32_t display_init_all();
void display_recreate_output();
void display_release();
void display_recreate();
void display_release_all();

// The guid our enumeration reports for display `index` (never all zero), and the display a device is on.
void display_guid_for(int32_t index, uint8_t guid[16]);
int32_t display_device_index(const DisplayDevice* device);
// Clears the list and the enumeration counter (tests).
void display_list_reset_for_tests();

} // namespace tv
