/*
 * Exercises sound from file to output and from recording to spectrum: files are decoded to
 * interleaved 16-bit stereo at 44100 Hz, streams play and mix them, and recorded buffers go to a
 * callback and a 1024-point spectrum. The tests write short sine files into a temporary folder, so
 * lengths, peaks and mixed samples can be worked out beforehand. Most playback tests call
 * audio_init(0) and pull blocks with audio_render themselves, which makes positions exact. The two
 * that run against a device poll for progress instead. An output must be opened before a stream is
 * created, and positions and lengths count bytes, four to a frame.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "os/audio.h"
#include "os/audio_decode.h"
#include "os/media_fixtures.h"
#include "os/spectrum.h"

namespace tv {
namespace {

using test::TempDir;
using test::write_tone_file;

// Polls until the condition holds or about ten seconds have gone by.
template <class F> bool wait_for(F condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look after the final sleep, so a condition that came true during it still counts.
    return condition();
}

// The folder is a member, so it outlives TearDown: recording and playback are shut down before it
// is destroyed. Tests that opened neither go through the same two calls.
struct AudioTest : ::testing::Test {
    TempDir dir;
    void TearDown() override {
        audio_record_free();
        audio_free();
    }
};

// Each file lasts one second, so 44100 frames are expected whatever its own rate: the 22050 Hz
// file doubles its frames and the 48000 Hz one loses some.
TEST_F(AudioTest, DecodesWavAndMp3IntoStereo44100) {
    struct Case {
        const char* name;
        const char* encoder;
        int32_t rate, channels;
        int64_t frames, slack;
    };
    // A 44.1 kHz WAV decodes exactly; resampled and MP3 files within their codec's delay.
    const Case cases[] = {
        {"a.wav", "pcm_s16le", 44100, 2, 44100, 0},
        {"b.wav", "pcm_s16le", 22050, 1, 44100, 64},
        {"c.mp3", "libmp3lame", 44100, 2, 44100, 2304},
        {"d.mp3", "libmp3lame", 48000, 1, 44100, 2304},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file(c.name);
        ASSERT_TRUE(write_tone_file(path, c.encoder, 1.0, c.rate, c.channels, 441.0, 0.5));
        std::vector<int16_t> pcm;
        std::string error;
        ASSERT_TRUE(audio_decode_file(path.c_str(), &pcm, &error)) << error;
        // The samples are interleaved left and right, so half their number is the frame count.
        EXPECT_NEAR(int64_t(pcm.size() / 2), c.frames, c.slack);
        // Both channels carry the tone: a peak near half of full scale.
        int16_t peak = 0;
        for (size_t i = 0; i < pcm.size(); ++i) peak = std::max<int16_t>(peak, int16_t(std::abs(pcm[i])));
        EXPECT_NEAR(peak, 16384, 1500);
        // Dividing by 4 before multiplying by 2 keeps the index even, on a left sample: 88200
        // samples give 44100, and the one after it is the right sample of the same frame. Equal
        // values show that a mono source fills both channels alike.
        size_t mid = pcm.size() / 4 * 2;
        EXPECT_EQ(pcm[mid], pcm[mid + 1]);
    }
}

TEST_F(AudioTest, RefusesMissingAndNonSoundFiles) {
    std::vector<int16_t> pcm;
    std::string error;
    EXPECT_FALSE(audio_decode_file(dir.file("none.mp3").c_str(), &pcm, &error));
    std::string text = dir.file("text.mp3");
    FILE* f = std::fopen(text.c_str(), "wb");
    std::fputs("not a sound file at all\n", f);
    std::fclose(f);
    EXPECT_FALSE(audio_decode_file(text.c_str(), &pcm, &error));
    // Without an output a stream is refused for any file, so it is opened first to make the 0
    // below speak for the file's content.
    ASSERT_TRUE(audio_init(0));
    EXPECT_EQ(audio_stream_create_file(text.c_str(), 0), 0u);
}

TEST_F(AudioTest, CutFileKeepsWhatDecodes) {
    std::string path = dir.file("cut.mp3");
    ASSERT_TRUE(write_tone_file(path, "libmp3lame", 2.0, 44100, 2, 441.0, 0.5));
    // Half of a two-second file leaves about one second, hence some 44100 frames; the broken end
    // must not turn the whole decode into a failure.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    std::vector<int16_t> pcm;
    std::string error;
    ASSERT_TRUE(audio_decode_file(path.c_str(), &pcm, &error)) << error;
    EXPECT_NEAR(int64_t(pcm.size() / 2), 44100, 4000);
}

TEST_F(AudioTest, StreamPositionsLengthAndEnd) {
    std::string path = dir.file("t.wav");
    ASSERT_TRUE(write_tone_file(path, "pcm_s16le", 0.5, 44100, 2, 441.0, 0.5));
    EXPECT_EQ(audio_stream_create_file(path.c_str(), 0), 0u); // no output yet
    ASSERT_TRUE(audio_init(0));
    AudioHandle s = audio_stream_create_file(path.c_str(), 0);
    ASSERT_NE(s, 0u);
    // Half a second is 22050 frames of 4 bytes, 88200 in all.
    EXPECT_EQ(audio_channel_get_length(s), 22050 * 4);
    EXPECT_TRUE(audio_channel_set_position(s, 4003)); // rounded down to a frame
    EXPECT_EQ(audio_channel_get_position(s), 4000);
    // The end itself is not a position that can be set, though playing reaches it; the refused
    // call leaves the old position.
    EXPECT_FALSE(audio_channel_set_position(s, 22050 * 4));
    EXPECT_EQ(audio_channel_get_position(s), 4000);

    std::vector<int16_t> out(2 * 1000);
    audio_render(out.data(), 1000); // not playing: silence, no movement
    EXPECT_EQ(audio_channel_get_position(s), 4000);
    ASSERT_TRUE(audio_channel_play(s, false)); // without restart: from where it is
    audio_render(out.data(), 1000);
    // 1000 frames of 4 bytes move it from 4000 to 8000.
    EXPECT_EQ(audio_channel_get_position(s), 8000);
    ASSERT_TRUE(audio_channel_play(s, true));
    EXPECT_EQ(audio_channel_get_position(s), 0);
    // 30000 frames are asked of a stream that has 22050, so it runs out during the 23rd block and
    // the later blocks must not move it past its end.
    for (int i = 0; i < 30; ++i) audio_render(out.data(), 1000);
    EXPECT_FALSE(audio_channel_is_playing(s)); // played once to its end
    EXPECT_EQ(audio_channel_get_position(s), 22050 * 4);
    EXPECT_TRUE(audio_stream_free(s));
    // A freed handle is answered with -1 or false, so a late caller can tell it from position 0.
    EXPECT_EQ(audio_channel_get_position(s), -1);
    EXPECT_FALSE(audio_channel_play(s, true));
}

TEST_F(AudioTest, AFileDecodedOnceServesItsLaterStreamsUntilItChanges) {
    std::string path = dir.file("m.wav");
    ASSERT_TRUE(write_tone_file(path, "pcm_s16le", 0.5, 44100, 2, 441.0, 0.5));
    ASSERT_TRUE(audio_init(0));
    AudioHandle first = audio_stream_create_file(path.c_str(), 0);
    ASSERT_NE(first, 0u);
    // Freed before the file is opened again, so the second stream cannot depend on the first one
    // being alive.
    ASSERT_TRUE(audio_stream_free(first));
    AudioHandle again = audio_stream_create_file(path.c_str(), 0);
    ASSERT_NE(again, 0u);
    EXPECT_EQ(audio_channel_get_length(again), 22050 * 4);
    // The file written anew (another length) is decoded anew; the stream made before keeps its samples.
    ASSERT_TRUE(write_tone_file(path, "pcm_s16le", 0.25, 44100, 2, 441.0, 0.5));
    AudioHandle changed = audio_stream_create_file(path.c_str(), 0);
    ASSERT_NE(changed, 0u);
    EXPECT_EQ(audio_channel_get_length(changed), 11025 * 4);
    EXPECT_EQ(audio_channel_get_length(again), 22050 * 4);
    std::vector<int16_t> out(2 * 30000);
    ASSERT_TRUE(audio_channel_play(again, true));
    // More frames than the old file held: reaching byte 88200 shows that the stream still plays
    // its own half second, not the new quarter.
    audio_render(out.data(), 30000);
    EXPECT_EQ(audio_channel_get_position(again), 22050 * 4);
    // A removed file is not played from what was kept.
    std::filesystem::remove(path);
    EXPECT_EQ(audio_stream_create_file(path.c_str(), 0), 0u);
}

TEST_F(AudioTest, LoopingStreamWrapsAtItsEnd) {
    std::string path = dir.file("t.wav");
    ASSERT_TRUE(write_tone_file(path, "pcm_s16le", 0.1, 44100, 2, 441.0, 0.5)); // 4410 frames
    ASSERT_TRUE(audio_init(0));
    AudioHandle s = audio_stream_create_file(path.c_str(), 0);
    ASSERT_TRUE(audio_channel_play(s, true));
    // The second argument holds the new bits and the third the mask of bits to change; the result
    // is the flags afterwards. The loop is set here on a stream already playing.
    EXPECT_EQ(audio_channel_flags(s, AUDIO_SAMPLE_LOOP, AUDIO_SAMPLE_LOOP), int64_t(AUDIO_SAMPLE_LOOP));
    std::vector<int16_t> out(2 * 4000);
    audio_render(out.data(), 4000);
    audio_render(out.data(), 4000); // 8000 frames = one turn and 3590 frames
    EXPECT_TRUE(audio_channel_is_playing(s));
    EXPECT_EQ(audio_channel_get_position(s), (8000 - 4410) * 4);
    // The wrapped part continues the tone from its beginning.
    std::vector<int16_t> pcm;
    std::string error;
    ASSERT_TRUE(audio_decode_file(path.c_str(), &pcm, &error));
    // The second block begins at frame 4000, so the wrap falls 410 frames into it, at sample 820.
    // The next check, 21 samples on, is the right channel of frame 10.
    EXPECT_EQ(out[2 * (4410 - 4000)], pcm[0]);
    EXPECT_EQ(out[2 * (4410 - 4000) + 21], pcm[21]);
    EXPECT_EQ(audio_channel_flags(s, 0, AUDIO_SAMPLE_LOOP), 0);
}

TEST_F(AudioTest, StreamsMixWithVolumePanAndMasterVolume) {
    std::string path = dir.file("t.wav");
    // At 0.4 of full scale two streams add up to 0.8, so the sum below is not clipped.
    ASSERT_TRUE(write_tone_file(path, "pcm_s16le", 0.1, 44100, 2, 441.0, 0.4));
    std::vector<int16_t> pcm;
    std::string error;
    ASSERT_TRUE(audio_decode_file(path.c_str(), &pcm, &error));
    ASSERT_TRUE(audio_init(0));
    AudioHandle a = audio_stream_create_file(path.c_str(), 0);
    AudioHandle b = audio_stream_create_file(path.c_str(), 0);
    ASSERT_TRUE(a && b && a != b);
    audio_channel_play(a, true);
    audio_channel_play(b, true);
    // 441 Hz at 44100 Hz takes 100 frames a period, so the first crest lies at frame 25.
    const int i = 25; // a frame near the tone's crest
    std::vector<int16_t> out(2 * 100);
    audio_render(out.data(), 100);
    EXPECT_NEAR(out[2 * i], 2 * pcm[2 * i], 1);
    // Volume 50 on a, a pan hard right on b, master 50.
    EXPECT_TRUE(audio_channel_set_attributes(a, AUDIO_KEEP_FREQ, 50, AUDIO_KEEP_PAN));
    EXPECT_TRUE(audio_channel_set_attributes(b, AUDIO_KEEP_FREQ, AUDIO_KEEP_VOLUME, 100));
    int32_t volume = 0, pan = 0;
    EXPECT_TRUE(audio_channel_get_attributes(a, &volume, &pan));
    EXPECT_EQ(volume, 50);
    EXPECT_EQ(pan, 0);
    // Another frequency and a volume above 100 are refused, and the mix below still expects a at
    // volume 50.
    EXPECT_FALSE(audio_channel_set_attributes(a, 22050, AUDIO_KEEP_VOLUME, AUDIO_KEEP_PAN));
    EXPECT_FALSE(audio_channel_set_attributes(a, AUDIO_KEEP_FREQ, 101, AUDIO_KEEP_PAN));
    EXPECT_TRUE(audio_set_volume(50));
    audio_render(out.data(), 100);
    // The first block used up 100 frames, so frame 25 of this block is frame 125 of the file,
    // again a crest.
    int k = 100 + i;
    // Stream a is scaled by 0.5 for its volume and 0.5 for the master, giving 0.25. Stream b,
    // panned right, adds nothing on the left and keeps its full level on the right, where only the
    // master's 0.5 applies.
    EXPECT_NEAR(out[2 * i], pcm[2 * k] * 0.25f, 2);                                 // left: a only
    EXPECT_NEAR(out[2 * i + 1], pcm[2 * k + 1] * 0.25f + pcm[2 * k + 1] * 0.5f, 2); // right: both
}

TEST_F(AudioTest, MusicPlaysThroughTheDummyDriverFromAnOffset) {
    std::string path = dir.file("m.mp3");
    ASSERT_TRUE(write_tone_file(path, "libmp3lame", 3.0, 44100, 2, 441.0, 0.5));
    ASSERT_TRUE(audio_init(1));
    AudioHandle s = audio_stream_create_file(path.c_str(), 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(audio_channel_play(s, true));
    ASSERT_TRUE(audio_channel_set_position(s, 176400)); // one second in
    // Nothing here calls audio_render, so the position moves only if the device pulls samples. The
    // goal is 2048 frames beyond the one-second mark, well inside the three-second file.
    EXPECT_TRUE(wait_for([&] { return audio_channel_get_position(s) > 176400 + 8192; }));
    audio_channel_stop(s);
    int64_t stopped = audio_channel_get_position(s);
    EXPECT_FALSE(audio_channel_is_playing(s));
    EXPECT_EQ(audio_channel_get_position(s), stopped);
}

// Records a sine of a given frequency through the recording path and reads its spectrum.
std::atomic<int> record_count{0};
// The count is atomic because a capture device may call this from another thread while the test
// polls it.
int count_buffers(AudioHandle, const void*, uint32_t, void*) {
    ++record_count;
    return 1;
}

TEST_F(AudioTest, SpectrumOfTheRecordingPeaksInTheToneBin) {
    float bins[SPECTRUM_BINS];
    EXPECT_FALSE(audio_channel_get_fft1024(0, bins)); // nothing records
    ASSERT_TRUE(audio_record_init(-1));
    AudioHandle rec = audio_record_start(44100, 1, count_buffers, nullptr);
    ASSERT_NE(rec, 0u);
    // A bin is 44100 / 1024 Hz wide, about 43.07, so bin 100 is a tone near 4307 Hz. 240.3 lies
    // between two bins and must peak in 240; its energy is spread over neighbours, so the height
    // is checked for whole bins only.
    for (double bin : {100.0, 37.0, 240.3}) {
        SCOPED_TRACE(bin);
        std::vector<int16_t> tone(2048);
        for (size_t n = 0; n < tone.size(); ++n)
            tone[n] = int16_t(std::lround(16384 * std::sin(2 * M_PI * bin * 44100 / 1024 * n / 44100.0)));
        record_count = 0;
        // The length is in bytes: 2048 mono samples make 4096. One feed must lead to exactly one
        // callback.
        audio_record_feed(rec, tone.data(), uint32_t(tone.size() * 2));
        EXPECT_EQ(record_count, 1);
        ASSERT_TRUE(audio_channel_get_fft1024(rec, bins));
        int top = int(std::max_element(bins, bins + SPECTRUM_BINS) - bins);
        EXPECT_EQ(top, int(std::lround(bin)));
        if (bin == std::floor(bin)) {
            EXPECT_NEAR(bins[top], 0.5f, 0.01f); // amplitude 16384 / 32768
        }
    }
    audio_channel_stop(rec);
    EXPECT_FALSE(audio_channel_get_fft1024(rec, bins));
}

TEST_F(AudioTest, SpectrumScaleAndWindow) {
    std::vector<float> samples(SPECTRUM_SAMPLES, 0.0f);
    float bins[SPECTRUM_BINS];
    spectrum_1024(samples.data(), bins);
    for (float v : bins) EXPECT_EQ(v, 0.0f);
    // Exactly 64 periods fit the window, so apart from the two neighbours the Hann window adds at
    // half height, the other bins stay near zero. A cosine of amplitude 1 reads 1.0.
    for (int n = 0; n < SPECTRUM_SAMPLES; ++n)
        samples[n] = float(std::cos(2 * M_PI * 64 * n / SPECTRUM_SAMPLES));
    spectrum_1024(samples.data(), bins);
    EXPECT_NEAR(bins[64], 1.0f, 1e-4f);
    EXPECT_NEAR(bins[63], 0.5f, 1e-4f); // the Hann window's neighbours
    EXPECT_NEAR(bins[65], 0.5f, 1e-4f);
    EXPECT_NEAR(bins[10], 0.0f, 1e-4f);
}

TEST_F(AudioTest, DummyCaptureDeviceDeliversBuffersUntilStopped) {
    ASSERT_TRUE(audio_record_init(0));
    record_count = 0;
    AudioHandle rec = audio_record_start(44100, 1, count_buffers, nullptr);
    ASSERT_NE(rec, 0u);
    // Two buffers rather than one, to show that delivery goes on after the first callback returns.
    EXPECT_TRUE(wait_for([] { return record_count >= 2; }));
    audio_record_free(); // the callback has ended when this returns
    // Read only after the recording is freed, so no callback can still raise the count between
    // this line and the comparison.
    int seen = record_count;
    // A buffer for the stopped recording reaches no callback.
    std::vector<int16_t> late(512, 3);
    audio_record_feed(rec, late.data(), 1024);
    EXPECT_EQ(record_count, seen);
}

} // namespace
} // namespace tv
