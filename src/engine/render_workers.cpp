#include "engine/render_workers.h"

#include <atomic>
#include <thread>

#include "base/engine_settings.h"
#include "base/spin_wait.h"
#include "base/work_share.h"

namespace tv {

namespace {

constexpr int MAX_WORKERS = 3;

// A one-way signal: post() counts up, take() waits for the next count.
struct Signal {
    std::atomic<uint32_t> posted{0};
    uint32_t taken = 0; // the waiter's own count

    void post() {
        posted.fetch_add(1, std::memory_order_release);
        posted.notify_one();
    }
    void take() {
        spin_wait_change(posted, taken);
        ++taken;
    }
};

struct Worker {
    std::thread thread;
    Signal go;
    Signal done;
};

Worker* WORKERS[MAX_WORKERS] = {};
int32_t WORKER_COUNT = 0;
// Written by the engine thread before it releases the workers; the signals order the accesses.
RenderPlan PHASE_PLAN{};
RenderChannelFn PHASE_RENDER = nullptr;
// A split task instead of a render phase, when set.
void (*PHASE_PART)(int32_t index, int32_t parts, void* context) = nullptr;
void* PHASE_CONTEXT = nullptr;
bool WORKERS_QUIT = false;
// The threads of a render phase still at their own channels; those done take parts of the passes the
// others share until it reaches 0.
std::atomic<int32_t> PHASE_BUSY{0};

void render_own(int8_t thread) {
    // The single worker takes channel 1 before channel 3, as the loop gives them.
    for (int32_t k = 0; k < CHANNEL_COUNT; ++k)
        if (PHASE_PLAN.thread[k] == thread) PHASE_RENDER(k, PHASE_PLAN.target[k]);
}

void worker_main(int8_t number) {
    Worker* w = WORKERS[number - 1];
    for (;;) {
        w->go.take();
        if (WORKERS_QUIT) break;
        if (PHASE_PART)
            PHASE_PART(number, WORKER_COUNT + 1, PHASE_CONTEXT);
        else {
            render_own(number);
            work_share_done(PHASE_BUSY);
            work_share_help(PHASE_BUSY);
        }
        w->done.post();
    }
}

} // namespace

bool render_workers_start(int32_t count) {
    render_workers_stop();
    // The mixer's getters render on demand exactly when no worker runs: the setting follows the
    // workers started, so that no channel waits for a render phase that never comes.
    RENDER_THREADS = 0;
    if (count != 1 && count != MAX_WORKERS) return count == 0;
    WORKERS_QUIT = false;
    for (int32_t i = 0; i < count; ++i) WORKERS[i] = new Worker;
    try {
        for (int32_t i = 0; i < count; ++i) {
            WORKERS[i]->thread = std::thread(worker_main, static_cast<int8_t>(i + 1));
            WORKER_COUNT = i + 1;
        }
    } catch (...) {
        render_workers_stop();
        return false;
    }
    RENDER_THREADS = count == MAX_WORKERS ? 4 : 2;
    return true;
}

int32_t render_workers_count() {
    return WORKER_COUNT;
}

void render_workers_run(const RenderPlan& plan, RenderChannelFn render) {
    PHASE_PLAN = plan;
    PHASE_RENDER = render;
    PHASE_BUSY.store(WORKER_COUNT + 1, std::memory_order_relaxed);
    for (int32_t i = 0; i < WORKER_COUNT; ++i) WORKERS[i]->go.post();
    for (int32_t i = 0; i < CHANNEL_COUNT && plan.engine_order[i] >= 0; ++i)
        render(plan.engine_order[i], plan.target[plan.engine_order[i]]);
    work_share_done(PHASE_BUSY);
    work_share_help(PHASE_BUSY);
    for (int32_t i = 0; i < WORKER_COUNT; ++i) WORKERS[i]->done.take();
}

void render_workers_split(void (*part)(int32_t index, int32_t parts, void* context), void* context) {
    PHASE_PART = part;
    PHASE_CONTEXT = context;
    for (int32_t i = 0; i < WORKER_COUNT; ++i) WORKERS[i]->go.post();
    part(0, WORKER_COUNT + 1, context);
    for (int32_t i = 0; i < WORKER_COUNT; ++i) WORKERS[i]->done.take();
    PHASE_PART = nullptr;
    PHASE_CONTEXT = nullptr;
}

void render_workers_stop() {
    WORKERS_QUIT = true;
    for (int32_t i = 0; i < WORKER_COUNT; ++i) WORKERS[i]->go.post();
    for (int32_t i = 0; i < MAX_WORKERS; ++i) {
        if (!WORKERS[i]) continue;
        if (WORKERS[i]->thread.joinable()) WORKERS[i]->thread.join();
        delete WORKERS[i];
        WORKERS[i] = nullptr;
    }
    WORKER_COUNT = 0;
}

uint8_t render_threads_for(uint8_t setting, int32_t processors) {
    if (setting == 0) return 0;
    if (setting == 2) return processors >= 2 ? 2 : 0;
    if (processors >= 4) return 4;
    return processors >= 2 ? 2 : 0;
}

int32_t render_worker_count_of(uint8_t render_threads) {
    return render_threads == 4 ? 3 : render_threads == 2 ? 1 : 0;
}

} // namespace tv
