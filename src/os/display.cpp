#include "os/display.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "os/sdl_events.h"
#include "os/video_thread.h"
#include "os/window_registry.h"

namespace tv {

struct OsScreen {
    bool null_backend = false;
    int32_t w = 0, h = 0, pitch = 0;
    // The null back end's buffers: pitch / 4 x h. An SDL screen draws straight into its locked texture
    // and keeps a copy in `front` only when asked for one (os_screen_front).
    std::vector<uint32_t> back;
    std::vector<uint32_t> front;
    bool lost = false;
    bool locked = false; // video thread only for an SDL screen
    // The last flip an SDL screen ran failed (flips run on the video thread without the caller waiting).
    std::atomic<bool> flip_failed{false};
    SDL_Window* sdl = nullptr;
    uint32_t sdl_id = 0;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int32_t generation = 0;
};

namespace {

bool USE_NULL = false;
OsNullDisplays NULL_DISPLAYS;

std::mutex& screens_lock() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::set<OsScreen*>& screens() {
    static std::set<OsScreen*>* s = new std::set<OsScreen*>;
    return *s;
}

// Rows padded to 256 bytes, as display memory often is; callers must honour the pitch.
int32_t padded_pitch(int32_t w) {
    return ((w * 4 + 255) / 256) * 256;
}

bool make_texture(OsScreen* s) {
    s->locked = false;
    if (s->texture) SDL_DestroyTexture(s->texture);
    s->texture =
        SDL_CreateTexture(s->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    if (!s->texture) return false;
    SDL_SetTextureBlendMode(s->texture, SDL_BLENDMODE_NONE);
    SDL_RenderSetLogicalSize(s->renderer, s->w, s->h);
    return true;
}

bool make_renderer(OsScreen* s) {
    if (s->renderer) SDL_DestroyRenderer(s->renderer);
    s->texture = nullptr;
    s->renderer = SDL_CreateRenderer(s->sdl, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!s->renderer) s->renderer = SDL_CreateRenderer(s->sdl, -1, SDL_RENDERER_SOFTWARE);
    return s->renderer && make_texture(s);
}

} // namespace

void os_display_use_null(bool on) {
    USE_NULL = on;
    if (on) NULL_DISPLAYS = OsNullDisplays{};
}

OsNullDisplays& os_display_null() {
    return NULL_DISPLAYS;
}

void os_display_dispatch_event(const SDL_Event& event) {
    if (event.type != SDL_RENDER_TARGETS_RESET && event.type != SDL_RENDER_DEVICE_RESET) return;
    std::lock_guard<std::mutex> guard(screens_lock());
    for (OsScreen* s : screens()) s->lost = true;
}

int32_t os_display_count() {
    if (USE_NULL) return NULL_DISPLAYS.count;
    int32_t n = 0;
    os_video_call([&] { n = SDL_GetNumVideoDisplays(); });
    return n > 0 ? n : 0;
}

OsScreen* os_screen_open(int32_t index, int32_t w, int32_t h, OsWindow* owner, int32_t* error) {
    *error = -1;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
    OsScreen* s = new OsScreen;
    s->w = w;
    s->h = h;
    s->pitch = padded_pitch(w);
    if (USE_NULL) {
        s->back.assign(static_cast<size_t>(s->pitch / 4) * h, 0);
        s->front = s->back;
        NULL_DISPLAYS.opens++;
        if (index >= NULL_DISPLAYS.count || NULL_DISPLAYS.fail_opens > 0) {
            if (NULL_DISPLAYS.fail_opens > 0) NULL_DISPLAYS.fail_opens--;
            delete s;
            *error = -2;
            return nullptr;
        }
        s->null_backend = true;
        NULL_DISPLAYS.last_w = w;
        NULL_DISPLAYS.last_h = h;
    } else {
        bool ok = false;
        os_video_call([&] {
            if (index >= SDL_GetNumVideoDisplays()) return;
            int pos = static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(index));
            s->sdl = SDL_CreateWindow("", pos, pos, w, h, SDL_WINDOW_FULLSCREEN_DESKTOP);
            if (!s->sdl) {
                std::fprintf(stderr, "> display < SDL_CreateWindow failed: %s\n", SDL_GetError());
                return;
            }
            s->sdl_id = SDL_GetWindowID(s->sdl);
            s->generation = os_video_generation();
            if (owner) os_window_route(s->sdl_id, owner);
            ok = make_renderer(s);
        });
        if (!ok) {
            os_screen_close(s);
            *error = -3;
            return nullptr;
        }
    }
    std::lock_guard<std::mutex> guard(screens_lock());
    screens().insert(s);
    *error = 0;
    return s;
}

void os_screen_close(OsScreen* s) {
    if (!s) return;
    {
        std::lock_guard<std::mutex> guard(screens_lock());
        screens().erase(s);
    }
    if (s->sdl && s->generation == os_video_generation()) { // else SDL went down with its windows
        os_window_unroute(s->sdl_id);
        os_video_call([&] {
            if (s->texture) SDL_DestroyTexture(s->texture);
            if (s->renderer) SDL_DestroyRenderer(s->renderer);
            SDL_DestroyWindow(s->sdl);
        });
    }
    delete s;
}

bool os_screen_lost(OsScreen* s) {
    if (!s) return true;
    if (s->null_backend && NULL_DISPLAYS.lose_next > 0) {
        NULL_DISPLAYS.lose_next--;
        s->lost = true;
    }
    std::lock_guard<std::mutex> guard(screens_lock());
    return s->lost;
}

int32_t os_screen_restore(OsScreen* s) {
    if (!s) return -1;
    bool ok = true;
    if (s->null_backend) {
        if (NULL_DISPLAYS.restore_fails > 0) {
            NULL_DISPLAYS.restore_fails--;
            ok = false;
        }
    } else {
        os_video_call([&] { ok = make_renderer(s); });
    }
    std::lock_guard<std::mutex> guard(screens_lock());
    if (ok) s->lost = false;
    return ok ? 0 : -1;
}

int32_t os_screen_lock(OsScreen* s, uint32_t** pixels, int32_t* pitch) {
    *pixels = nullptr;
    *pitch = 0;
    if (!s) return -1;
    if (s->null_backend) {
        if (NULL_DISPLAYS.fail_locks > 0) {
            NULL_DISPLAYS.fail_locks--;
            return -2;
        }
        *pixels = s->back.data();
        *pitch = s->pitch;
        return 0;
    }
    // The texture's own memory: the frame is written into it once, and the unlock hands it to the
    // renderer.
    os_video_call([&] {
        void* p = nullptr;
        int texture_pitch = 0;
        if (!s->texture || s->locked || SDL_LockTexture(s->texture, nullptr, &p, &texture_pitch) != 0) return;
        s->locked = true;
        *pixels = static_cast<uint32_t*>(p);
        *pitch = texture_pitch;
    });
    return *pixels ? 0 : -2;
}

void os_screen_unlock(OsScreen* s) {
    if (!s || s->null_backend) return;
    // Queued: the flip after it and the next lock run after it on the video thread, in order.
    os_video_post([s] {
        if (!s->locked) return;
        if (s->texture) SDL_UnlockTexture(s->texture);
        s->locked = false;
    });
}

int32_t os_screen_flip(OsScreen* s) {
    if (!s) return -1;
    if (s->null_backend) {
        s->front = s->back;
        NULL_DISPLAYS.flips++;
        return 0;
    }
    // Queued, so that the next frame renders while the video thread presents this one (and waits for
    // the vertical blank on a vsync renderer); the next lock waits for it. A failed flip is reported by
    // the flip after it.
    const int32_t result = s->flip_failed.load(std::memory_order_acquire) ? -1 : 0;
    os_video_post([s] {
        const bool ok = s->renderer && s->texture && !s->locked;
        if (ok) {
            SDL_RenderClear(s->renderer);
            SDL_RenderCopy(s->renderer, s->texture, nullptr, nullptr);
            SDL_RenderPresent(s->renderer);
        }
        s->flip_failed.store(!ok, std::memory_order_release);
    });
    return result;
}

const uint32_t* os_screen_front(OsScreen* s, int32_t* w, int32_t* h, int32_t* pitch) {
    if (!s) return nullptr;
    *w = s->w;
    *h = s->h;
    *pitch = s->pitch;
    if (s->null_backend) return s->front.data();
    // A check's copy of what the texture holds: its memory keeps the last frame between locks.
    s->front.assign(static_cast<size_t>(s->pitch / 4) * s->h, 0);
    os_video_call([&] {
        void* p = nullptr;
        int texture_pitch = 0;
        if (!s->texture || s->locked || SDL_LockTexture(s->texture, nullptr, &p, &texture_pitch) != 0) return;
        const int32_t row_bytes = std::min(texture_pitch, s->pitch);
        for (int32_t y = 0; y < s->h; ++y)
            std::memcpy(reinterpret_cast<uint8_t*>(s->front.data()) + static_cast<size_t>(y) * s->pitch,
                        static_cast<const uint8_t*>(p) + static_cast<size_t>(y) * texture_pitch, row_bytes);
        SDL_UnlockTexture(s->texture);
    });
    return s->front.data();
}

} // namespace tv
