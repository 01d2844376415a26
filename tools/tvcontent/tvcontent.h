// tvcontent: makes the default show's files. The output folder holds pack/ (what the data pack
// carries, named as the program asks for it), dat/ (loose files), the music file, and pcemu/: the PC
// emulator's test show (pcemu.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// The built-in frame size, which the fader maps and the mask are made for.
constexpr int32_t CONTENT_WIDTH = 1280;
constexpr int32_t CONTENT_HEIGHT = 720;
constexpr int32_t SPLASH_WIDTH = 384;
constexpr int32_t SPLASH_HEIGHT = 256;

// Writes the bytes to root/relative, making the folders on the way; false with a message on stderr.
bool content_write(const std::string& root, const std::string& relative, const std::string& bytes);
// Copies every file below the hand-written source folder into the same place below out.
bool content_copy_tree(const std::string& source, const std::string& out);
bool content_read(const std::string& path, std::string* bytes);

// Uncompressed TGA files (rows stored bottom-up): 8-bit grey (type 3), 32-bit colour with alpha and
// 24-bit colour.
std::string tga_encode_grey(const uint8_t* pixels, int32_t width, int32_t height);
std::string tga_encode_rgba(const uint32_t* pixels, int32_t width, int32_t height);
std::string tga_encode_rgb(const uint32_t* pixels, int32_t width, int32_t height);
// Baseline JPEG files through libjpeg: 0x00RRGGBB pixels in colour, or grey levels.
std::string jpeg_encode_rgb(const uint32_t* pixels, int32_t width, int32_t height, int32_t quality);
std::string jpeg_encode_grey(const uint8_t* pixels, int32_t width, int32_t height, int32_t quality);
// An animated GIF that loops: frames of palette indices 0..15 over a 16-colour table (0x00RRGGBB),
// delay in hundredths of a second.
std::string gif_encode(int32_t width, int32_t height, const uint32_t palette[16],
                       const std::vector<std::vector<uint8_t>>& frames, int32_t delay);

// Each step writes its files below pack (and out for the music); false after a message on stderr.
bool content_tables(const std::string& pack);
bool content_splash(const std::string& pack);
bool content_fader_maps(const std::string& pack);
// The picture bank "dalmor": its lists and pictures in the pack, its GIF and browse folder under dat.
bool content_picture_bank(const std::string& pack, const std::string& dat);
// The picture modules' folders: alfapic, rotozoom and picliner lists and pictures, picblock's round
// mask and the slide show's banks.
bool content_picture_modules(const std::string& pack);
// The show's combos, loose files of dat's combo folder, and the no-icon picture in the pack.
bool content_combos(const std::string& pack, const std::string& dat);
// The GUI's cell font and the setup screen's pictures.
bool content_gui(const std::string& pack);
// The cell font's 2048 bytes.
std::string gui_font_build();
// A strip of tabs, each caption centred in the cell font: the selected look (paper and ink 0) in
// look_height rows from row band, the normal look (1) below it.
struct GuiTab {
    int x0, x1;
    const char* caption;
};
void gui_tab_strip(const std::string& font, const GuiTab* tabs, int count, int width, int look_height,
                   int band, std::vector<uint32_t>* strip, const uint32_t (&paper)[2],
                   const uint32_t (&ink)[2]);
// The live control screen's pictures under "tarvelin\gui\live\".
bool content_live_gui(const std::string& pack);
// The picture modules' panel pictures (tarvelin/gui/aviplay/).
bool content_picture_panels(const std::string& pack);
// The sources' pictures: "grass\credits.tga", "screw\1\dot1.tga" .. "dot3.tga", "shifter\twirl_x.tga",
// "twirl_y.tga" and "shift.tga".
bool content_module_pictures(const std::string& pack);
// The presentation sources' pictures: "vokt\..." (the timed shows, block move, the code banner),
// "krond\lava\...", "krond\china\..." and "pemrin\credits.tga".
bool content_presentation_pictures(const std::string& pack);
// The picture sources' files: "noise\list.txt" and its grain textures, the schemes' pictures under
// "pictures\" and "tembrik\substr02.tga", "twister\list.txt" with its textures and "twister\d.tga".
bool content_picture_sources(const std::string& pack);
// The text sources' files: "banner\list.txt" with its texts and font, "poemviz\list.txt" with its
// poem, and "fonts\dejavusans.ttf".
bool content_text_sources(const std::string& pack);
// The OFFSET posteffect's list and its pairs of 8-bit maps at the frame size.
bool content_offset_maps(const std::string& pack);
// The posteffects' font list with its three fonts, and the emboss light picture.
bool content_posteffects(const std::string& pack);

// The world map's folder (vectorworld/): keyframes, coastlines, cities, seismic events, the map
// texture and the sea depths of an invented world.
bool content_world_map(const std::string& pack);
// The globe's elevation and surface maps and its volcano table (earth/), of the same world.
bool content_globe(const std::string& pack);

// The star map's catalogue (stellarmap/) and the solar system's bodies (solarsystem/).
bool content_sky(const std::string& pack);

// The network diagrams' dots: "dot.tga", "dot_red.tga" and vokt/network/.
bool content_network_dots(const std::string& pack);

// The model viewer's list and models (3dview/) and the wire grid's grid (gridconnect/).
bool content_models(const std::string& pack);
// The logo show's strip picture, mesh, strip font and logo (morvax/).
bool content_logo_show(const std::string& pack);

// One fader map by its file name ("radial.tga"), width x height values; false for an unknown name.
bool fader_map_make(const std::string& file, uint8_t* out, int32_t width, int32_t height);
// The file names of every map the tool can make.
std::vector<std::string> fader_map_names();

// The show's music: 44100 Hz stereo, interleaved 16-bit samples.
constexpr int32_t MUSIC_RATE = 44100;
constexpr int32_t MUSIC_BPM = 120;
constexpr int32_t MUSIC_BARS = 44;      // four beats each
constexpr int32_t MUSIC_TAIL_MS = 2000; // the last chord rings out after the last bar
int64_t music_frames();
void music_render(std::vector<int16_t>* stereo);

// The sound-analysis track of the samples: one spectrum frame every 40 ms over the whole music and
// spare silent frames after it, in the file layout the engine reads.
constexpr int32_t TRACK_STEP_MS = 40;
constexpr int32_t TRACK_SPARE_FRAMES = 8;
std::string fft_track_build(const std::vector<int16_t>& stereo);

bool content_music(const std::string& pack, const std::string& out);

// The state scripts that the control script inserts ("states/beat_flashes.tvs").
std::string beat_flashes_script();
bool content_state_scripts(const std::string& pack);

// The clip player's list "aviplay/list.txt" in the pack, its three clips and their sound under
// dat/aviplay/.
bool content_clips(const std::string& pack, const std::string& dat);

// The Launchpad's launcher list, its scripts and samples (samples loose under dat), and a controller
// map ("tarvelin/midi/map.txt").
bool content_launcher(const std::string& pack, const std::string& dat);

// All of it into out (pack/, dat/, quelb.mp3, pcemu/), from the hand-written sources in source.
int tvcontent_run(const std::string& source, const std::string& out);

} // namespace tv
