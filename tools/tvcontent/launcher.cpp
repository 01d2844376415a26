// The Launchpad's launcher list with its row scripts, samples and recorded scripts, and a controller
// map for a MIDI controller with faders, knobs and two banks of relative encoders.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "os/audio_encode.h"
#include "tvcontent.h"

namespace tv {

namespace {

struct Script {
    const char* name;
    const char* text;
};

// Scripts a source pad runs: each drives the mixer for a couple of bars.
const Script SOURCES[] = {
    {"wipe_radial.ctl", "+0,fader,map\n+0,mixer,fader_map,3\n+0,mixer,cross_fade,{for,0,255,15,1000}\n"},
    {"wipe_spiral.ctl", "+0,fader,map\n+0,mixer,fader_map,6\n+0,mixer,cross_fade,{for,255,0,15,1000}\n"},
    {"luma_key.ctl", "+0,fader,lumakey\n+0,fader_param,luma\n+0,mixer,cross_fade,{for,0,255,5,2000}\n"},
    {"blur_swell.ctl",
     "+0,blur,motion\n+0,mixer,blur,{for,0,96,4,2000}\n+2000,mixer,blur,{for,96,0,4,2000}\n"},
    {"cut_blow.ctl", "+0,fx_scene_fade,1500,blow,0\n"},
    {"cut_stripes.ctl", "+0,fx_scene_fade,1000,stripe_shift,hor\n"},
};

// Recorded scripts the record pads (and the launchpad tool's random launches) run.
const Script RECORDS[] = {
    {"rings.tvs", "+0,fx_overlay,500-4000-500,0-100,fft_osci,640-360-tarv\n"},
    {"lines.tvs", "+0,fx_overlay,500-4000-500,0-80,fft_lines,640-360\n"},
    {"hexagons.tvs", "+0,fx_overlay,500-4000-500,0-100,fft_hex,640-360\n"},
    {"split.tvs", "+0,fx_overlay,200-3000-1000,0-100,rgb_split,rnd\n"},
    {"flashes.tvs", "+0,fx_overlay,0-100-600,0-70,flash,0\n+500,fx_overlay,0-100-600,0-40,flash,0\n"},
};

struct Sample {
    const char* name;
    double hz;
    double seconds;
};
const Sample SAMPLES[] = {{"low.wav", 110.0, 0.8}, {"mid.wav", 220.0, 0.5}, {"high.wav", 440.0, 0.3}};

constexpr const char* LAUNCHER = "tarvelin/launcher/";

// A plucked tone: a sine with its octave, falling away exponentially.
std::vector<int16_t> pluck(double hz, double seconds) {
    const int64_t frames = int64_t(seconds * MUSIC_RATE);
    std::vector<int16_t> out(size_t(frames) * 2);
    const double pi = 3.14159265358979323846;
    for (int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / MUSIC_RATE;
        const double v = 0.4 * std::exp(-6.0 * t / seconds) *
                         (std::sin(2 * pi * hz * t) + 0.3 * std::sin(4 * pi * hz * t));
        out[size_t(2 * i)] = out[size_t(2 * i + 1)] = int16_t(std::lround(v * 32767));
    }
    return out;
}

std::string list_text() {
    std::string text = "# The Launchpad's launcher: the pads of each mode, eight to a row.\n";
    text += "$scene,sources\n";
    for (const Script& s : SOURCES) text += "_src " + std::string(s.name) + "\n";
    text += "$scene,samples\n";
    for (const Sample& s : SAMPLES) text += "_smp " + std::string(LAUNCHER) + "samples/" + s.name + "\n";
    text += "$scene,records\n";
    for (const Script& s : RECORDS) text += "_rec " + std::string(s.name) + "\n";
    return text;
}

// Faders 1..3 on controllers 1..3, mixer knobs on 4..9, the rows' relative encoders from 16 and 24,
// the snapshot buttons on 64 and 65.
const char* const CONTROLLER_MAP =
    "# A controller map: configuration lines that name the controller of each control.\n"
    "midi_mixer_xfade=1\nmidi_mixer_xfade2=2\nmidi_mixer_xfade3=3\n"
    "midi_mixer_blur=4\nmidi_mixer_brightness=5\nmidi_mixer_contrast=6\n"
    "midi_mixer_colorize=7\nmidi_mixer_colorize_color=8\nmidi_mixer_tdistort=9\n"
    "midi_relative_source1=16\nmidi_relative_source2=24\n"
    "midi_snap_screen=64\nmidi_snap_state=65\n";

} // namespace

bool content_launcher(const std::string& pack, const std::string& dat) {
    bool ok = content_write(pack, std::string(LAUNCHER) + "list.txt", list_text()) &&
              content_write(pack, "tarvelin/midi/map.txt", CONTROLLER_MAP);
    for (const Script& s : SOURCES)
        ok = ok && content_write(pack, std::string(LAUNCHER) + "sources/" + s.name, s.text);
    for (const Script& s : RECORDS)
        ok = ok && content_write(pack, std::string(LAUNCHER) + "records/" + s.name, s.text);
    // The samples play from loose files under dat/.
    std::error_code ec;
    std::filesystem::create_directories(dat + "/" + LAUNCHER + "samples", ec);
    for (const Sample& s : SAMPLES) {
        if (!ok) break;
        const std::vector<int16_t> sound = pluck(s.hz, s.seconds);
        const std::string path = dat + "/" + LAUNCHER + "samples/" + s.name;
        std::string error;
        AudioEncodeSpec spec{"pcm_s16le", MUSIC_RATE, 2, 0, -1};
        ok = audio_encode_file(path.c_str(), spec, sound.data(), int64_t(sound.size() / 2), &error);
        if (!ok) std::fprintf(stderr, "tvcontent: cannot write %s: %s\n", path.c_str(), error.c_str());
    }
    return ok;
}

} // namespace tv
