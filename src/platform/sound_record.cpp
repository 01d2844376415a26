#include "platform/sound_record.h"

#include <unistd.h>

#include "base/config.h"
#include "base/files.h"
#include "base/log.h"

namespace tv {

std::atomic<AudioHandle> RECORD_CHANNEL{0};
std::atomic<uint8_t> SOUND_RECORD_FILE_ON{0};
std::atomic<int32_t> SOUND_RECORD_HANDLE{-1};
std::atomic<SoundWaveSink> SOUND_WAVE_SINK{nullptr};

namespace {

// Writes the whole buffer; false when the file takes no more.
bool sound_record_append(int fd, const uint8_t* bytes, uint32_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, bytes, length);
        if (n <= 0) return false;
        bytes += n;
        length -= uint32_t(n);
    }
    return true;
}

} // namespace

int sound_record_callback(AudioHandle, const void* buffer, uint32_t length, void*) {
    if (SoundWaveSink sink = SOUND_WAVE_SINK.load()) sink(buffer, static_cast<int32_t>(length));
    if (!SOUND_RECORD_FILE_ON) return 1;
    if (SOUND_RECORD_HANDLE == -1) {
        const char* name = config_text("sound_record");
        int fd = file_create(name, 0);
        if (fd < 0) {
            SOUND_RECORD_FILE_ON = 0;
            log("sound record: can't create dat\\%s file", name);
            return 0;
        }
        SOUND_RECORD_HANDLE = fd;
        log("sound recording into %s file", name);
    }
    static std::atomic<bool> write_failed{false};
    if (!sound_record_append(SOUND_RECORD_HANDLE, static_cast<const uint8_t*>(buffer), length) &&
        !write_failed.exchange(true))
        log("sound record: can't write the raw sound file");
    return 1;
}

bool sound_record_start(int32_t device) {
    if (!audio_record_init(device)) return false;
    AudioHandle h = audio_record_start(44100, 1, sound_record_callback, nullptr);
    if (!h) {
        audio_record_free();
        return false;
    }
    RECORD_CHANNEL = h;
    return true;
}

void sound_record_shutdown() {
    // The capture stops first, so no callback writes to a closed or reused descriptor.
    if (RECORD_CHANNEL) audio_channel_stop(RECORD_CHANNEL);
    audio_record_free();
    RECORD_CHANNEL = 0;
    int fd = SOUND_RECORD_HANDLE.exchange(-1);
    if (fd >= 0) ::close(fd);
}

} // namespace tv
