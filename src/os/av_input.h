// A container opened for libav on a descriptor of a checked regular file rather than by its name:
// libav's own open of the name would wait for good on a FIFO put in the file's place after a check.
// The name reaches libav only as the hint its format probe reads (the extension).
#pragma once

struct AVFormatContext;
struct AVIOContext;
struct AVInputFormat;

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

// Opens the file at path into in->format, of the format given or, when null, the one its contents
// and name tell. REFUSED (logged) when the path names no regular file, FAILED when it does not open
// or libav cannot read it.
AvInputResult av_input_open(AvInput* in, const char* path, const AVInputFormat* format);

} // namespace tv
