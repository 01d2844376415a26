/*
 * Turns SDL window and input events into messages on per-window queues, and carries window
 * requests the other way to the video thread. An event's SDL window id is looked up in the route
 * table, and its translated message waits in that window's queue until os_window_pump takes the
 * batch on the caller's thread. Creation adds the route, and destruction removes it before the
 * record is freed. Blits and bounds changes first check the window's generation, since SDL
 * destroys its windows when video stops. Renderer and texture are made on the first blit and kept
 * for later ones.
 */
#include "os/window.h"

#include <SDL.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "os/keycodes.h"
#include "os/sdl_events.h"
#include "os/video_thread.h"
#include "os/window_registry.h"

namespace tv {

namespace {

// Past this many waiting messages only keys are still queued; motion is merged anyway.
constexpr size_t OS_QUEUE_LIMIT = 8192;

struct Registry {
    std::mutex lock;
    std::unordered_map<uint32_t, OsWindow*> routes;
};

Registry& registry() {
    static Registry* r =
        new Registry; // lives to the end of the process: the video thread may outlive statics
    return *r;
}

OsWindow* route_of(uint32_t sdl_id) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.routes.find(sdl_id);
    return it == r.routes.end() ? nullptr : it->second;
}

bool is_key_message(uint32_t m) {
    return m == OSMSG_KEYDOWN || m == OSMSG_KEYUP || m == OSMSG_SYSKEYDOWN || m == OSMSG_SYSKEYUP;
}

// The two bit layouts differ, so the mask cannot be passed through: SDL's left and right together
// are 1 | 4 = 5, which becomes 0x01 | 0x02 = 3 here.
uint32_t mouse_keys(uint32_t sdl_buttons) {
    uint32_t k = 0;
    if (sdl_buttons & SDL_BUTTON_LMASK) k |= OSMK_LBUTTON;
    if (sdl_buttons & SDL_BUTTON_RMASK) k |= OSMK_RBUTTON;
    if (sdl_buttons & SDL_BUTTON_MMASK) k |= OSMK_MBUTTON;
    return k;
}

// Events for an id without a route, such as one whose window is being destroyed, are dropped.
void enqueue(uint32_t sdl_id, uint32_t message, uint32_t wparam, uint32_t lparam) {
    if (OsWindow* target = route_of(sdl_id))
        os_window_enqueue(target, OsMessage{target, message, wparam, lparam});
}

void dispatch_window_event(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: enqueue(e.windowID, OSMSG_ACTIVATE, 1, 0); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        enqueue(e.windowID, OSMSG_ACTIVATE, 0, 0);
        enqueue(e.windowID, OSMSG_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED: enqueue(e.windowID, OSMSG_SYSCOMMAND, OSCMD_MINIMIZE, 0); break;
    case SDL_WINDOWEVENT_RESTORED: enqueue(e.windowID, OSMSG_SYSCOMMAND, OSCMD_RESTORE, 0); break;
    case SDL_WINDOWEVENT_MOVED: enqueue(e.windowID, OSMSG_MOVE, 0, 0); break;
    case SDL_WINDOWEVENT_EXPOSED: enqueue(e.windowID, OSMSG_ERASEBKGND, 0, 0); break;
    case SDL_WINDOWEVENT_CLOSE: enqueue(e.windowID, OSMSG_SYSCOMMAND, OSCMD_CLOSE, 0); break;
    default: break;
    }
}

void dispatch_key(const SDL_KeyboardEvent& e) {
    OsKeyCode code = os_key_from_scancode(e.keysym.scancode);
    if (code.vk == 0) return;
    bool up = e.type == SDL_KEYUP;
    // The Alt keys are tested by code as well, because the modifier state may already be clear
    // when Alt itself is released; its key-up thus stays a SYSKEYUP.
    bool alt = (e.keysym.mod & KMOD_ALT) != 0 || code.vk == VK_LMENU_KEY || code.vk == VK_RMENU_KEY;
    uint32_t message = alt ? (up ? OSMSG_SYSKEYUP : OSMSG_SYSKEYDOWN) : (up ? OSMSG_KEYUP : OSMSG_KEYDOWN);
    enqueue(e.windowID, message, code.vk, os_key_lparam(code.scan, code.extended, alt, up));
}

uint32_t button_message(uint8_t button, bool down) {
    switch (button) {
    case SDL_BUTTON_LEFT: return down ? OSMSG_LBUTTONDOWN : OSMSG_LBUTTONUP;
    case SDL_BUTTON_RIGHT: return down ? OSMSG_RBUTTONDOWN : OSMSG_RBUTTONUP;
    case SDL_BUTTON_MIDDLE: return down ? OSMSG_MBUTTONDOWN : OSMSG_MBUTTONUP;
    default: return 0;
    }
}

bool ensure_renderer(OsWindow* w) {
    if (w->renderer) return true;
    // Window blits are unscaled copies: the software renderer does them and reads back exactly.
    w->renderer = SDL_CreateRenderer(w->sdl, -1, SDL_RENDERER_SOFTWARE);
    return w->renderer != nullptr;
}

bool ensure_texture(OsWindow* w, int32_t width, int32_t height) {
    // A texture of the same size is reused, so a blit with rects builds on the earlier picture; a
    // change of size discards that picture.
    if (w->texture && w->tex_w == width && w->tex_h == height) return true;
    if (w->texture) SDL_DestroyTexture(w->texture);
    w->texture =
        SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    w->tex_w = w->texture ? width : 0;
    w->tex_h = w->texture ? height : 0;
    // SDL gives a new texture with an alpha format alpha blending. Without this, pixels whose top
    // byte is 0 would come out as the black background.
    if (w->texture) SDL_SetTextureBlendMode(w->texture, SDL_BLENDMODE_NONE);
    return w->texture != nullptr;
}

// Clears to black, then copies the texture unscaled to the top left corner, so a client area
// larger than the picture has black to its right and below.
void draw_texture(OsWindow* w) {
    SDL_SetRenderDrawColor(w->renderer, 0, 0, 0, 255);
    SDL_RenderClear(w->renderer);
    SDL_Rect dst{0, 0, w->tex_w, w->tex_h};
    SDL_RenderCopy(w->renderer, w->texture, nullptr, &dst);
}

} // namespace

uint32_t os_key_lparam(uint32_t scan, bool extended, bool alt, bool up) {
    // Bit 0 is a repeat count of 1. Scan code 0x1E gives 0x001E0001 on key-down and, with bits 30
    // and 31 added, 0xC01E0001 on key-up.
    uint32_t l = 1u | ((scan & 0xFFu) << 16);
    if (extended) l |= 1u << 24;
    if (alt) l |= 1u << 29;
    if (up) l |= (1u << 30) | (1u << 31);
    return l;
}

// Null gives false, so callers use this as their null check too.
bool os_window_live(const OsWindow* window) {
    return window && window->generation == os_video_generation();
}

// Only the routes go: the OsWindow records stay allocated until their owners call
// os_window_destroy.
void os_window_routes_clear() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.routes.clear();
}

void os_window_route(uint32_t sdl_id, OsWindow* target) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.routes[sdl_id] = target;
}

void os_window_unroute(uint32_t sdl_id) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.routes.erase(sdl_id);
}

void os_window_enqueue(OsWindow* target, const OsMessage& message) {
    std::lock_guard<std::mutex> guard(target->lock);
    std::deque<OsMessage>& q = target->queue;
    // Only a motion at the very end is replaced, which keeps order around clicks: move A, move B,
    // button down, move C leaves B, down, C. Coming before the limit check, it also updates the
    // last position in a full queue.
    if (message.message == OSMSG_MOUSEMOVE && !q.empty() && q.back().message == OSMSG_MOUSEMOVE) {
        q.back() = message;
        return;
    }
    // Key messages pass the limit, so the queue can grow beyond it.
    if (q.size() >= OS_QUEUE_LIMIT && !is_key_message(message.message)) return;
    q.push_back(message);
}

std::atomic<OsQuitHandler> OS_QUIT_HANDLER{nullptr};

void os_window_dispatch_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        if (OsQuitHandler quit = OS_QUIT_HANDLER.load()) quit();
        break;
    case SDL_WINDOWEVENT: dispatch_window_event(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: dispatch_key(event.key); break;
    case SDL_MOUSEMOTION:
        enqueue(event.motion.windowID, OSMSG_MOUSEMOVE, mouse_keys(event.motion.state),
                os_mouse_lparam(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        uint32_t m = button_message(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        // The button mask is SDL's current state, as the button event carries only the button that
        // changed. Buttons without a message number gave 0 and are skipped.
        if (m)
            enqueue(event.button.windowID, m, mouse_keys(SDL_GetMouseState(nullptr, nullptr)),
                    os_mouse_lparam(event.button.x, event.button.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        int32_t steps = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        int x = 0, y = 0;
        uint32_t buttons = SDL_GetMouseState(&x, &y);
        // The signed delta is cut to 16 bits before the shift: one step back is -120, or 0xFF88,
        // so with the left button held wparam is 0xFF880001.
        uint32_t delta = static_cast<uint32_t>(static_cast<int16_t>(steps * 120)) & 0xFFFFu;
        enqueue(event.wheel.windowID, OSMSG_MOUSEWHEEL, (delta << 16) | mouse_keys(buttons),
                os_mouse_lparam(x, y));
        break;
    }
    default: break;
    }
}

OsWindow* os_window_create(const char* title, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags,
                           int32_t display) {
    OsWindow* result = nullptr;
    std::string text = title ? title : "";
    os_video_call([&] {
        uint32_t sdl_flags = 0;
        if (flags & OSWIN_HIDDEN) sdl_flags |= SDL_WINDOW_HIDDEN;
        if (flags & OSWIN_BORDERLESS) sdl_flags |= SDL_WINDOW_BORDERLESS;
        if (flags & OSWIN_TOPMOST) sdl_flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        if (flags & OSWIN_FULLSCREEN) sdl_flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        int px = x, py = y;
        // SDL packs the display index into the special centered position, so this value also
        // selects the display for a full-screen window.
        if (flags & (OSWIN_CENTERED | OSWIN_FULLSCREEN)) {
            px = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
            py = px;
        }
        SDL_Window* sdl = SDL_CreateWindow(text.c_str(), px, py, w > 0 ? w : 1, h > 0 ? h : 1, sdl_flags);
        if (!sdl) {
            std::fprintf(stderr, "> window < SDL_CreateWindow failed: %s\n", SDL_GetError());
            return;
        }
        // The record is made only after SDL has succeeded, so both a failed window and missing SDL
        // video return null.
        result = new OsWindow;
        result->sdl = sdl;
        result->id = SDL_GetWindowID(sdl);
        result->generation = os_video_generation();
        // Events are polled after the running task, so the route is in place before the new
        // window's first events are dispatched.
        os_window_route(result->id, result);
    });
    return result;
}

void os_window_destroy(OsWindow* window) {
    if (!window) return;
    if (os_window_live(window)) {
        // The route goes first, then the call waits for the video thread, where dispatching
        // happens. Once it has run, no dispatch there still holds the pointer and the record can
        // be deleted.
        os_window_unroute(window->id);
        os_video_call([&] {
            // The texture goes before the renderer, because destroying a renderer frees its
            // textures as well and would leave this pointer dangling.
            if (window->texture) SDL_DestroyTexture(window->texture);
            if (window->renderer) SDL_DestroyRenderer(window->renderer);
            SDL_DestroyWindow(window->sdl);
        });
    }
    delete window;
}

void os_window_set_title(OsWindow* window, const char* title) {
    if (!window) return;
    uint32_t id = window->id;
    std::string text = title ? title : "";
    // The closure may run after the window is destroyed, so it holds copies of the id and text
    // instead of the pointer, and does nothing once the route is gone.
    os_video_post([id, text] {
        if (route_of(id)) {
            if (SDL_Window* sdl = SDL_GetWindowFromID(id)) SDL_SetWindowTitle(sdl, text.c_str());
        }
    });
}

void os_window_show(OsWindow* window, bool shown) {
    if (!os_window_live(window)) return;
    os_video_call([&] { shown ? SDL_ShowWindow(window->sdl) : SDL_HideWindow(window->sdl); });
}

void os_window_raise(OsWindow* window) {
    if (os_window_live(window)) os_video_call([&] { SDL_RaiseWindow(window->sdl); });
}

void os_window_focus(OsWindow* window) {
    if (os_window_live(window)) os_video_call([&] { SDL_SetWindowInputFocus(window->sdl); });
}

bool os_program_has_focus() {
    bool focused = false;
    os_video_call([&] { focused = SDL_GetKeyboardFocus() != nullptr; });
    return focused;
}

void os_window_set_topmost(OsWindow* window, bool topmost) {
    if (os_window_live(window))
        os_video_call([&] { SDL_SetWindowAlwaysOnTop(window->sdl, topmost ? SDL_TRUE : SDL_FALSE); });
}

void os_window_frame_extra(OsWindow* window, int32_t* dw, int32_t* dh) {
    *dw = 0;
    *dh = 0;
    if (!os_window_live(window)) return;
    os_video_call([&] {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) == 0) {
            *dw = left + right;
            *dh = top + bottom;
        }
    });
}

void os_window_set_bounds(OsWindow* window, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!os_window_live(window)) return;
    os_video_call([&] {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right);
        // SDL sizes the client area, so the frame is taken off. With borders of 30 at the top and
        // 1 on the other sides, bounds (100, 50, 642, 511) give a 640 x 480 client area at (101,
        // 80).
        int cw = w - left - right, ch = h - top - bottom;
        SDL_SetWindowSize(window->sdl, cw > 0 ? cw : 1, ch > 0 ? ch : 1);
        SDL_SetWindowPosition(window->sdl, x + left, y + top);
    });
}

void os_window_client_size(OsWindow* window, int32_t* w, int32_t* h) {
    *w = 0;
    *h = 0;
    if (os_window_live(window)) os_video_call([&] { SDL_GetWindowSize(window->sdl, w, h); });
}

void os_desktop_size(int32_t* w, int32_t* h) {
    *w = 1024;
    *h = 768;
    os_video_call([&] {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            *w = mode.w;
            *h = mode.h;
        }
    });
}

int os_window_blit(OsWindow* window, const uint32_t* pixels, int32_t w, int32_t h, int32_t pitch,
                   const OsRect* rects, int32_t count) {
    if (!os_window_live(window) || !pixels || w <= 0 || h <= 0) return -1;
    int result = -1;
    os_video_call([&] {
        if (!ensure_renderer(window) || !ensure_texture(window, w, h)) return;
        const uint8_t* base = reinterpret_cast<const uint8_t*>(pixels);
        // Null rects replace the whole picture; rects with a count of 0 change nothing but still
        // present the window again.
        if (!rects) {
            SDL_UpdateTexture(window->texture, nullptr, pixels, pitch);
        } else {
            for (int32_t i = 0; i < count; ++i) {
                SDL_Rect r{rects[i].x, rects[i].y, rects[i].w, rects[i].h};
                SDL_Rect all{0, 0, w, h}, part;
                // Clipping keeps the copy inside picture and texture: {-10, 5, 30, 20} becomes {0,
                // 5, 20, 20}. The source address then uses the clipped corner, so with a pitch of
                // 2560 a part at (16, 2) starts at byte 5120 + 64 = 5184.
                if (!SDL_IntersectRect(&r, &all, &part)) continue;
                SDL_UpdateTexture(window->texture, &part,
                                  base + static_cast<size_t>(part.y) * pitch + part.x * 4u, pitch);
            }
        }
        // The whole texture is drawn even for a few rects, because SDL does not promise to keep
        // the back buffer after a present.
        draw_texture(window);
        SDL_RenderPresent(window->renderer);
        result = 0;
    });
    return result;
}

bool os_window_read_pixels(OsWindow* window, uint32_t* out, int32_t w, int32_t h) {
    if (!os_window_live(window) || !out) return false;
    bool ok = false;
    os_video_call([&] {
        if (!window->renderer || !window->texture) return;
        // Drawn again for the same reason as in a blit: after a present the back buffer may hold
        // anything. Before the first blit there is no texture and the result is false.
        draw_texture(window);
        SDL_Rect r{0, 0, w, h};
        ok = SDL_RenderReadPixels(window->renderer, &r, SDL_PIXELFORMAT_ARGB8888, out, w * 4) == 0;
    });
    return ok;
}

void os_cursor_show(bool shown) {
    os_video_call([&] { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); });
}

void os_window_capture_mouse(OsWindow* window, bool captured) {
    // SDL's call takes no window, so the argument counts only as null or not; null releases the
    // capture.
    os_video_call([&] { SDL_CaptureMouse(captured && window ? SDL_TRUE : SDL_FALSE); });
}

int os_window_pump(OsWindow* window, OsMessageHandler handler, void* context) {
    if (!window) return 0;
    std::deque<OsMessage> batch;
    {
        std::lock_guard<std::mutex> guard(window->lock);
        // The batch is taken under the lock but handled outside it, so a handler may post to the
        // same window; such messages wait for the next pump.
        batch.swap(window->queue);
    }
    for (const OsMessage& m : batch) handler(m, context);
    return static_cast<int>(batch.size());
}

void os_window_post(OsWindow* window, uint32_t message, uint32_t wparam, uint32_t lparam) {
    if (window) os_window_enqueue(window, OsMessage{window, message, wparam, lparam});
}

bool os_message_box(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    bool shown = false;
    // The box blocks the video thread until it is closed, so other threads' os_video_call requests
    // wait as well.
    os_video_call(
        [&] { shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) == 0; });
    return shown;
}

} // namespace tv
