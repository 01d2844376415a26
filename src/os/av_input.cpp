#include "os/av_input.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/file_kind.h"

namespace tv {

namespace {

constexpr int BUFFER_SIZE = 32768; // as libav's own file reads

int read_fd(void* opaque, uint8_t* buffer, int size) {
    const int fd = static_cast<AvInput*>(opaque)->fd;
    ssize_t got;
    do got = ::read(fd, buffer, static_cast<size_t>(size));
    while (got < 0 && errno == EINTR);
    if (got < 0) return AVERROR(errno);
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

int64_t seek_fd(void* opaque, int64_t offset, int whence) {
    const int fd = static_cast<AvInput*>(opaque)->fd;
    if (whence & AVSEEK_SIZE) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? int64_t{st.st_size} : AVERROR(errno);
    }
    const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t{at};
}

// Every further open a format asks for (a playlist's part, a join list's file, a URL, a container's
// reference) is refused: only the checked descriptor is read.
int refuse_open(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// A protocol list of no protocol's name (an empty one refuses as well, but reads as "unset"). A
// context libav nests with an opener of its own (for a join list's file) takes this list and the
// format list over, so its opens fail too.
constexpr char NO_PROTOCOL[] = "none";

} // namespace

AvInput::~AvInput() {
    avformat_close_input(&format);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
    if (fd >= 0) ::close(fd);
}

AvInputResult av_input_open(AvInput* in, const char* path, const char* formats) {
    bool refused = false;
    in->fd = os_open_regular(path, &refused);
    if (in->fd < 0) return refused ? AvInputResult::REFUSED : AvInputResult::FAILED;
    auto* buffer = static_cast<uint8_t*>(av_malloc(BUFFER_SIZE));
    if (buffer) in->io = avio_alloc_context(buffer, BUFFER_SIZE, 0, in, read_fd, nullptr, seek_fd);
    if (!in->io) {
        av_free(buffer);
        return AvInputResult::FAILED;
    }
    // A format named alone is read as that format; a list is told apart by the probe.
    const AVInputFormat* format = std::strchr(formats, ',') ? nullptr : av_find_input_format(formats);
    in->format = avformat_alloc_context();
    if (!in->format) return AvInputResult::FAILED;
    // Freed with the context; set before the reads are handed over, which a failed context would close.
    in->format->format_whitelist = av_strdup(formats);
    in->format->protocol_whitelist = av_strdup(NO_PROTOCOL);
    if (!in->format->format_whitelist || !in->format->protocol_whitelist) return AvInputResult::FAILED;
    in->format->io_open = refuse_open; // nothing is opened through it, so the closers stay libav's
    in->format->pb = in->io;
    // A failed open frees the context and leaves in->format null; the reads stay in->io's.
    return avformat_open_input(&in->format, path, format, nullptr) < 0 ? AvInputResult::FAILED
                                                                       : AvInputResult::OPENED;
}

} // namespace tv
