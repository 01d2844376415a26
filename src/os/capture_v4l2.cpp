// The camera half of the capture layer: a V4L2 device streaming YUYV frames through memory-mapped
// buffers, read on a thread of its own.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/log.h"
#include "os/capture_source.h"

namespace tv {

namespace {

// Opens a camera in steps, then copies its frames out on a thread. Opening checks the device,
// agrees a size, then maps and queues the driver's buffers; a failure after the open releases
// everything through fail_device. Once started, the thread waits for a filled buffer, converts it
// into the source's frame, calls deliver and gives the buffer back. Only the stop flag is
// synchronised, so deliver and user must be set before the start, and the buffers may be unmapped
// only after the join.
constexpr int32_t WANT_WIDTH = 640, WANT_HEIGHT = 480;
constexpr uint32_t BUFFER_COUNT = 4;
constexpr int POLL_MS = 100; // how often the thread looks at its stop flag

// Repeats a request that a signal interrupted, so callers see a negative result only for a real
// failure, with errno still set.
int xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do {
        r = ::ioctl(fd, request, arg);
    } while (r < 0 && errno == EINTR);
    return r;
}

void unmap_all(CaptureSource* s) {
    for (CaptureMapping& m : s->mappings)
        if (m.start && m.start != MAP_FAILED) ::munmap(m.start, m.length);
    s->mappings.clear();
}

// Releases whatever was acquired so far; a second call finds no mappings and fd at -1. The
// constant false lets callers return it directly.
bool fail_device(CaptureSource* s) {
    unmap_all(s);
    if (s->fd >= 0) ::close(s->fd);
    s->fd = -1;
    return false;
}

// The size and row length the device settled on for YUYV, or false.
bool set_format(CaptureSource* s) {
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = WANT_WIDTH;
    fmt.fmt.pix.height = WANT_HEIGHT;
    fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    fmt.fmt.pix.field = V4L2_FIELD_ANY;
    // The driver may accept the request yet put another format or size in its place, so the answer
    // is what counts.
    if (xioctl(s->fd, VIDIOC_S_FMT, &fmt) < 0 || fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV) return false;
    const uint32_t w = fmt.fmt.pix.width, h = fmt.fmt.pix.height;
    if (w < 2 || h < 2 || w > CAPTURE_SIZE_MAX || h > CAPTURE_SIZE_MAX) return false;
    uint32_t stride = fmt.fmt.pix.bytesperline;
    // Two pixels share four bytes, so an odd width rounds up: 641 gives 642 / 2 * 4 = 1284.
    const uint32_t least = (w + 1) / 2 * 4;
    if (stride < least) stride = least;
    s->format = {static_cast<int32_t>(w), static_cast<int32_t>(h), 32};
    s->stride = static_cast<int32_t>(stride);
    return true;
}

bool map_buffers(CaptureSource* s) {
    v4l2_requestbuffers req{};
    req.count = BUFFER_COUNT;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The driver may grant a different count from the one asked; the loop follows the granted one.
    if (xioctl(s->fd, VIDIOC_REQBUFS, &req) < 0 || req.count < 2) return false;
    for (uint32_t i = 0; i < req.count; ++i) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = i;
        if (xioctl(s->fd, VIDIOC_QUERYBUF, &buf) < 0) return false;
        CaptureMapping m;
        m.length = buf.length;
        m.start = ::mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, s->fd, buf.m.offset);
        if (m.start == MAP_FAILED) return false;
        // Recorded before it is queued, so that a failed queue still gets it unmapped. Index order
        // lets stream_main look mappings up by buf.index.
        s->mappings.push_back(m);
        if (xioctl(s->fd, VIDIOC_QBUF, &buf) < 0) return false;
    }
    return true;
}

void stream_main(CaptureSource* s) {
    const size_t need = static_cast<size_t>(s->stride) * static_cast<size_t>(s->format.height);
    while (!s->stop.load()) {
        pollfd p{s->fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, POLL_MS);
        // A timeout or an interrupted wait goes back to the stop flag.
        if (ready <= 0) continue;
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        if (xioctl(s->fd, VIDIOC_DQBUF, &buf) < 0) {
            if (errno == EAGAIN) continue;
            log("> capture < the camera stopped delivering (%s)", std::strerror(errno));
            break;
        }
        // A short or damaged buffer is handed back unread.
        if (buf.index < s->mappings.size() && buf.bytesused >= need &&
            s->mappings[buf.index].length >= need && !(buf.flags & V4L2_BUF_FLAG_ERROR)) {
            capture_yuyv_to_bgra(static_cast<const uint8_t*>(s->mappings[buf.index].start), s->format.width,
                                 s->format.height, s->stride, s->frame.data());
            // The next conversion overwrites this same vector, so a callback must copy what it
            // wants to keep.
            s->deliver(s->user, s->frame.data());
        }
        // Requeued only after the conversion, as the driver may refill the buffer from here on.
        if (xioctl(s->fd, VIDIOC_QBUF, &buf) < 0) break;
    }
}

} // namespace

bool capture_device_open(CaptureSource* s, const char* path) {
    // Only a character device is opened; the open's own descriptor is checked again.
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    s->fd = ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (s->fd < 0) return false;
    if (::fstat(s->fd, &st) != 0 || !S_ISCHR(st.st_mode)) return fail_device(s);
    v4l2_capability cap{};
    if (xioctl(s->fd, VIDIOC_QUERYCAP, &cap) < 0) return fail_device(s);
    // One camera can have several device nodes: device_caps describes this node, capabilities the
    // whole device.
    const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return fail_device(s);
    if (!set_format(s) || !map_buffers(s)) return fail_device(s);
    s->frame.assign(static_cast<size_t>(s->format.width) * static_cast<size_t>(s->format.height), 0);
    log("> capture < %s: %d x %d", path, static_cast<int>(s->format.width),
        static_cast<int>(s->format.height));
    return true;
}

bool capture_device_start(CaptureSource* s) {
    if (s->fd < 0 || s->streaming) return s->streaming;
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(s->fd, VIDIOC_STREAMON, &type) < 0) {
        log("> capture < the camera does not start streaming");
        return false;
    }
    s->streaming = true;
    // Cleared before the thread exists, or its loop could end at once.
    s->stop.store(false);
    try {
        s->thread = std::thread(stream_main, s);
    } catch (...) {
        xioctl(s->fd, VIDIOC_STREAMOFF, &type);
        s->streaming = false;
        return false;
    }
    return true;
}

void capture_device_close(CaptureSource* s) {
    s->stop.store(true);
    // The thread reads the mappings, so it must end before they go. It must not be the caller, as
    // a thread cannot join itself.
    if (s->thread.joinable()) s->thread.join();
    if (s->streaming) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        xioctl(s->fd, VIDIOC_STREAMOFF, &type);
        s->streaming = false;
    }
    fail_device(s);
}

} // namespace tv
