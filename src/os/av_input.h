// A container opened for libav on a descriptor of a checked regular file rather than by its name:
// libav's own open of the name would wait for good on a FIFO put in the file's place after a check.
// The name reaches libav only as the hint its format probe reads (the extension). libav reads that
// one descriptor and nothing else: a format that names further files or addresses (a playlist, a join
// list, a reference inside a container) finds every such open refused.
#pragma once

struct AVFormatContext;
struct AVIOContext;

namespace tv {

struct AvInput {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    int fd = -1;
    AvInput() = default;
    AvInput(const AvInput&) = delete;
    AvInput& operator=(const AvInput&) = delete;
    ~AvInput();
};

enum class AvInputResult { OPENED, REFUSED, FAILED };

// Opens the file at path into in->format as one of the formats named: libav's names of its demuxers,
// separated by commas ("mp3,wav"). The contents and the name tell which one; a single name is taken
// as it is, without that guess. REFUSED (logged) when the path names no regular file, FAILED when it
// does not open, libav cannot read it, or it is of a format not named.
AvInputResult av_input_open(AvInput* in, const char* path, const char* formats);

} // namespace tv
