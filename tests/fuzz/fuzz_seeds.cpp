// fuzz_seeds CONTENT OUT: writes the starting inputs of every fuzz target into OUT/<target>/, cut from
// the default show's files in CONTENT (as tvcontent writes them), the module gallery's scripts and the
// lines the modules write of themselves and, for the file kinds the show does not use yet, made here in
// the same shape.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/log.h"
#include "base/pack_write.h"
#include "fuzz_show_data.h"
#include "gfx/picture_ops.h"
#include "gfx/scene3d_writer.h"
#include "gfx/tga.h"
#include "jpeg_fixture.h"
#include "modules/module_harness.h"
#include "modules/module_table.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

fs::path OUT;
fs::path CONTENT;
const fs::path GALLERY = TV_FUZZ_GALLERY;
bool FAILED = false;

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", path.c_str());
        FAILED = true;
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A show file below the content folder's pack/.
std::string show_file(const std::string& relative) {
    return read(CONTENT / "pack" / relative);
}

void save(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(OUT / target);
    std::ofstream(OUT / target / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The same bytes behind a mode byte.
void save_mode(const std::string& target, const std::string& name, uint8_t mode, const std::string& bytes) {
    save(target, name + "_m" + std::to_string(mode), std::string(1, char(mode)) + bytes);
}

void put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF), s += char(v >> 8 & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF), put16(s, v >> 16);
}

// --- Pictures ---------------------------------------------------------------------------------

// A show picture as the engine reads it.
tv::Picture show_picture(const std::string& relative) {
    tv::Picture p{};
    std::string path = (CONTENT / "pack" / relative).string();
    if (tv::tga_load_path(path.c_str(), &p) != 0) {
        std::fprintf(stderr, "fuzz_seeds: cannot read the picture %s\n", path.c_str());
        FAILED = true;
    }
    return p;
}

// An uncompressed TGA of a w x h corner of the picture: grey (type 3), 32-bit colour (type 2), or with
// mapped set, the grey values as indices into a colour map (type 1).
std::string tga_crop(const tv::Picture& p, int32_t w, int32_t h, bool mapped) {
    w = std::min(w, p.width), h = std::min(h, p.height);
    bool grey = p.kind == tv::PIC_8;
    std::string s;
    s += char(0), s += char(mapped ? 1 : 0), s += char(mapped ? 1 : grey ? 3 : 2);
    put16(s, 0), put16(s, mapped ? 256 : 0), s += char(mapped ? 24 : 0);
    put16(s, 0), put16(s, 0), put16(s, uint32_t(w)), put16(s, uint32_t(h));
    s += char(grey || mapped ? 8 : 32), s += char(0);
    if (mapped)
        for (int i = 0; i < 256; ++i) s += char(i), s += char(255 - i), s += char(i * 3);
    for (int32_t y = h - 1; y >= 0; --y)
        for (int32_t x = 0; x < w; ++x) {
            if (grey) {
                s += char(p.pixels[size_t(y) * p.width + x]);
                continue;
            }
            uint32_t v = p.pixels32()[size_t(y) * p.width + x];
            for (int b = 0; b < 4; ++b) s += char(v >> (8 * b));
        }
    return s;
}

std::vector<std::pair<std::string, std::string>> tga_seeds() {
    std::vector<std::pair<std::string, std::string>> out;
    out.push_back({"dotcol", show_file("tarvelin/dotcol.tga")});
    tv::Picture splash = show_picture("tarvelin/splash.tga");
    tv::Picture mask = show_picture("tarvelin/splash_mask.tga");
    tv::Picture map = show_picture("tarvelin/fadermaps/radial.tga");
    if (splash.pixels) out.push_back({"splash_crop", tga_crop(splash, 12, 8, false)});
    if (mask.pixels) out.push_back({"mask_crop", tga_crop(mask, 16, 6, false)});
    if (map.pixels) {
        out.push_back({"map_crop", tga_crop(map, 20, 12, false)});
        out.push_back({"map_mapped", tga_crop(map, 8, 8, true)});
    }
    for (tv::Picture* p : {&splash, &mask, &map}) tv::gfx_pic_free(p);
    return out;
}

Bytes jpeg_seed(int components, bool progressive) {
    Bytes pixels(16 * 16 * components);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = uint8_t(i * 13 + (i / 16) * 7);
    return tv_fixture::jpeg_compress(16, 16, components, pixels, 75, progressive, false);
}

std::string text_of(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// --- Files of the other targets ----------------------------------------------------------------

// A 4 x 2 GIF89a with a two-colour table, a transparent-index extension and two images, the second one
// interlaced and partial. The LZW data uses minimum code size 2 with 3-bit literal codes only:
// clear (4), the indices, end (5).
Bytes gif_seed() {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    Bytes ext = {'!', 249, 4, 1, 10, 0, 1, 0};
    b.insert(b.end(), ext.begin(), ext.end());
    auto image = [&](int left, int w, int h, uint8_t packed, const std::vector<int>& codes) {
        Bytes d = {',', uint8_t(left), 0, 0, 0, uint8_t(w), 0, uint8_t(h), 0, packed, 2};
        Bytes data;
        uint32_t acc = 0;
        int bits = 0;
        for (int c : codes) {
            acc |= uint32_t(c) << bits;
            bits += 3;
            while (bits >= 8) {
                data.push_back(uint8_t(acc));
                acc >>= 8;
                bits -= 8;
            }
        }
        if (bits) data.push_back(uint8_t(acc));
        d.push_back(uint8_t(data.size()));
        d.insert(d.end(), data.begin(), data.end());
        d.push_back(0);
        b.insert(b.end(), d.begin(), d.end());
    };
    image(0, 4, 2, 0, {4, 0, 1, 0, 1, 1, 0, 1, 0, 5});
    image(1, 2, 2, 0x40, {4, 1, 1, 0, 0, 5});
    b.push_back(';');
    return b;
}

// A RIFF chunk: four characters, the length, the body and its pad byte.
std::string chunk(const char* id, const std::string& body) {
    std::string s(id, 4);
    put32(s, uint32_t(body.size()));
    s += body;
    if (body.size() & 1) s += char(0);
    return s;
}
std::string list(const char* kind, const std::string& body) {
    return chunk("LIST", std::string(kind, 4) + body);
}

// An AVI file of two 4 x 4 frames of uncompressed 24-bit pixels, with its index.
std::string avi_seed() {
    const uint32_t w = 4, h = 4, frame_bytes = w * h * 3;
    std::string avih;
    for (uint32_t v : {40000u, frame_bytes * 25, 0u, 0x10u, 2u, 0u, 1u, frame_bytes, w, h, 0u, 0u, 0u, 0u})
        put32(avih, v);
    std::string strh = "vids";
    for (uint32_t v : {0u, 0u, 0u, 0u, 1u, 25u, 0u, 2u, frame_bytes, 0xFFFFFFFFu, 0u}) put32(strh, v);
    put16(strh, 0), put16(strh, 0), put16(strh, w), put16(strh, h);
    std::string strf;
    for (uint32_t v : {40u, w, h}) put32(strf, v);
    put16(strf, 1), put16(strf, 24);
    for (uint32_t v : {0u, frame_bytes, 0u, 0u, 0u, 0u}) put32(strf, v);
    std::string hdrl =
        list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    std::string movi, idx;
    for (uint32_t k = 0; k < 2; ++k) {
        std::string pixels;
        for (uint32_t i = 0; i < frame_bytes; ++i) pixels += char(i * 17 + k * 90);
        idx += "00db";
        put32(idx, 0x10), put32(idx, uint32_t(4 + movi.size())), put32(idx, frame_bytes);
        movi += chunk("00db", pixels);
    }
    std::string body = "AVI " + hdrl + list("movi", movi) + chunk("idx1", idx);
    return chunk("RIFF", body);
}

// The first frames of the show's sound-analysis track, with the count cut to match.
std::string fft_seed(const std::string& track, uint32_t frames) {
    if (track.size() < 4) return {};
    std::string s;
    put32(s, frames);
    uint32_t count = uint8_t(track[0]) | uint8_t(track[1]) << 8 | uint8_t(track[2]) << 16 |
                     uint32_t(uint8_t(track[3])) << 24;
    if (count < frames) return {};
    s += track.substr(4, size_t(frames) * 4);
    s += track.substr(4 + size_t(count) * 4, size_t(frames) * 1024);
    return s;
}

// The built-in configuration's lines, as the store holds them.
std::string config_lines() {
    tv::config_clear();
    tv::config_load();
    std::string text;
    for (int32_t i = 0; i < tv::CONFIG_COUNT; ++i) {
        text += tv::CONFIG_TABLE[i].key;
        if (tv::CONFIG_TABLE[i].value[0]) text += std::string("=") + tv::CONFIG_TABLE[i].value;
        text += '\n';
    }
    tv::config_clear();
    return text;
}

// The values of a script's lines that hold a macro, and its defines.
std::string macro_lines(const std::string& script) {
    std::string out;
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(start, end - start);
        start = end + 1;
        if (line.rfind("$define,", 0) == 0) out += "d," + line.substr(8) + "\n";
        size_t open = line.find('{');
        if (open == std::string::npos) continue;
        size_t comma = line.rfind(',', open);
        out += line.substr(comma == std::string::npos ? 0 : comma + 1) + "\n";
    }
    return out;
}

// The lines of a text, without their line ends.
std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The text after the first `commas` commas of a line, or nothing when it has fewer.
std::string after_fields(const std::string& line, int commas) {
    size_t at = 0;
    for (int i = 0; i < commas; ++i) {
        at = line.find(',', at);
        if (at == std::string::npos) return {};
        ++at;
    }
    return line.substr(at);
}

int32_t module_index(const std::string& name) {
    for (int32_t i = 0; tv::MODULE_TABLE[i].dispatch; ++i)
        if (name == tv::MODULE_TABLE[i].name) return i;
    return -1;
}

// Combo files: each with its own command lines and the combo commands; the posteffect lines of the
// gallery's scripts.
void pfx_seeds() {
    const std::string commands = "select,1\nautochange,on\nautochange_mode,pingpong\nautochange_time,3\n"
                                 "autochange_fade,on\napply,1,on\n";
    int n = 0;
    std::error_code ec;
    std::vector<fs::path> combos;
    for (const auto& e : fs::directory_iterator(CONTENT / "dat" / "tarvelin" / "combos", ec))
        if (e.path().extension() == ".cmb") combos.push_back(e.path());
    std::sort(combos.begin(), combos.end());
    for (const fs::path& path : combos) {
        const std::string combo = read(path);
        std::string lines;
        for (const std::string& line : text_lines(combo))
            if (!line.empty() && line[0] != '$') lines += line + "\n";
        save("pfx", path.stem().string(),
             std::string(1, char(n++ % 4)) + combo + '\0' + lines + '\0' + commands);
    }
    for (const auto& e : fs::directory_iterator(GALLERY, ec)) {
        std::string lines;
        for (const std::string& line : text_lines(read(e.path())))
            if (line.rfind("posteffect,", 0) == 0) lines += after_fields(line, 2) + "\n";
        if (!lines.empty())
            save("pfx", "gallery_" + e.path().stem().string(), std::string(1, '\0') + '\0' + lines);
    }
}

// The configuration lines a user's file might hold, with the show's controller map.
void schema_seeds(const std::string& builtin) {
    save("schema", "builtin", builtin);
    save("schema", "midi_map", show_file("tarvelin/midi/map.txt"));
    save("schema", "sample",
         "log\nfastquit\nfps_max=50\nreplay=dalmor.ctl\ndisplay_primary=gui\ndisplay_secondary=<none>\n"
         "gui_windowed\nsource_black\nsource_typer\ntyper_font=fonts/big.txt\ncapture_device=2\n"
         "midi_mixer_blur=20\nmidi_mixer_xfade=blurctl\nblurctl=21\nosc_port=9000\nrecord=timeline.ctl\n");
}

// Each built module's parameter lines: those the gallery's script gives it and those it writes of its
// own defaults, opened on the module harness with the show's files.
void module_seeds() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(GALLERY, ec)) {
        const int32_t index = module_index(e.path().stem().string());
        if (index < 0) continue;
        std::string lines;
        for (const std::string& line : text_lines(read(e.path())))
            if (line.rfind("state,down,", 0) == 0) lines += after_fields(line, 2) + "\n";
        save("modules", "gallery_" + e.path().stem().string(), std::string(1, char(index)) + lines);
    }
    const fs::path back = fs::current_path();
    const fs::path work = OUT / "module_work";
    fs::create_directories(work);
    fs::current_path(work);
    tv::fuzz::fuzz_link_tree(CONTENT / "pack", "dat");
    tv::fuzz::fuzz_link_tree(CONTENT / "dat", "dat");
    for (int32_t i = 0; tv::MODULE_TABLE[i].dispatch; ++i) {
        const std::string name = tv::MODULE_TABLE[i].name;
        if (name == "ms-dos") continue;
        tv::ModuleHarness h;
        if (!tv::harness_open(&h, name.c_str(), 160, 120, {"source_" + name, "capture_device=pattern"}))
            continue;
        tv::harness_attach(&h, 0);
        std::string lines;
        for (const std::string& line : tv::harness_save(&h, 0)) lines += line + "\n";
        tv::harness_close(&h);
        if (!lines.empty()) save("modules", "saved_" + name, std::string(1, char(i)) + lines);
    }
    fs::current_path(back);
    fs::remove_all(work, ec);
}

// The lists of the modules, by the list harness's cases (the first byte), as the show holds them.
void module_list_seeds() {
    const char* const lists[] = {"pictures/dalmor/list.txt", "pictures/dalmor/night/list.txt",
                                 "aviplay/list.txt",         "slider/list.txt",
                                 "slider/coast/list.txt",    "rotozoom/list.txt",
                                 "alfapic/list.txt",         "twister/list.txt",
                                 "noise/list.txt",           "picliner/list.txt",
                                 "banner/list.txt",          "poemviz/list.txt",
                                 "3dview/list.txt"};
    for (uint8_t i = 0; i < std::size(lists); ++i) save_mode("module_lists", "list", i, show_file(lists[i]));
}

// The posteffects' font and offset lists with the files they name, as the list harness takes them: the
// two lists, then each file behind its two-byte length. The show's fonts stand as "f0.fnt" to "f2.fnt";
// its offset maps, cut to the harness's 64 x 48 frame, as "m0.tga" to "m3.tga".
void pfx_list_seeds() {
    auto body = [](const std::string& bytes) {
        std::string s;
        put16(s, uint32_t(bytes.size()));
        return s + bytes;
    };
    const char* const fonts[] = {"letters8.fnt", "dots16.fnt", "letters8x16.fnt"};
    const char* const sizes[] = {"8x8", "16x16", "8x16"};
    std::string font_list, font_files;
    for (size_t i = 0; i < std::size(fonts); ++i) {
        font_list += "f" + std::to_string(i) + ".fnt " + sizes[i] + "\n";
        font_files += body(show_file(std::string("tarvelin/posteffects/font/") + fonts[i]));
    }
    const char* const maps[] = {"ripple_x.tga", "ripple_y.tga", "swirl_x.tga", "swirl_y.tga"};
    std::string map_files;
    for (const char* name : maps) {
        tv::Picture p = show_picture(std::string("tarvelin/posteffects/offset/") + name);
        map_files += body(p.pixels ? tga_crop(p, 64, 48, false) : std::string());
        tv::gfx_pic_free(&p);
    }
    const std::string map_list = "m0.tga m1.tga\nm2.tga m3.tga\n";
    save("pfx_lists", "show", font_list + '\0' + map_list + '\0' + font_files + map_files);
    // Blank and cut lines, a size of another kind, a pair crossed over and a map named twice.
    save("pfx_lists", "odd_lines",
         "\nf1.fnt\nf0.fnt 8X8\nf2.fnt 16x16 extra\n# end\nf1.fnt 16x16\n" + std::string(1, '\0') +
             "m1.tga m0.tga\nm0.tga\n\nm2.tga m2.tga\n;m3.tga m3.tga\n" + '\0' + font_files + map_files);
}

// The controller map with the touch pad and the relative banks, the show's launcher list, and
// controller changes and pad presses of both ports.
void midi_seeds() {
    const std::string config = show_file("tarvelin/midi/map.txt") +
                               "midi_touchpad_on\nmidi_relative_source1=40\nmidi_relative_master=60\n";
    const std::string launcher = show_file("tarvelin/launcher/list.txt");
    std::string knobs, pads;
    for (uint8_t c : {1, 2, 3, 4, 40, 41, 60, 76, 77})
        knobs += char(0xB0), knobs += char(c), knobs += char(c * 13 % 128);
    for (uint8_t row = 0; row < 8; ++row) {
        pads += char(0x91), pads += char(row * 16), pads += char(127); // a pad down
        pads += char(0x91), pads += char(row * 16), pads += char(0);   // and up
    }
    pads += char(0xB1), pads += char(104), pads += char(127); // the first mode button
    pads += char(0x91), pads += char(8), pads += char(127);   // a scene button
    save("midi", "knobs", config + '\0' + launcher + '\0' + knobs);
    save("midi", "pads", config + '\0' + launcher + '\0' + pads + knobs);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds CONTENT OUT   (CONTENT as tvcontent writes it)\n");
        return 2;
    }
    tv::LOG_STOPPED.store(1);
    CONTENT = argv[1];
    OUT = argv[2];
    const std::string script = show_file("dalmor.ctl");
    const std::string state = show_file("states/beat_flashes.tvs");
    const std::string fader_list = show_file("tarvelin/fadermaps/list.txt");

    // Decoders.
    save("gif", "two_frames.gif", text_of(gif_seed()));
    save("jpeg", "grey.jpg", text_of(jpeg_seed(1, false)));
    save("jpeg", "colour.jpg", text_of(jpeg_seed(3, false)));
    save("jpeg", "progressive.jpg", text_of(jpeg_seed(3, true)));
    // Text inputs: a mode byte, 8 setting bytes (size, flags, advance and line factors in 1/16,
    // margins, reuse block width and height), then the text.
    const Bytes texts[] = {
        {0, 20, 0, 16, 24, 2, 1, 0, 0, 'H', 'e', 'l', 'l', 'o', '\n', 'w', 'o', 'r', 'l', 'd'},
        {2, 12, 1, 16, 16, 0, 0, 0, 0, 'A', 0, '\n', 0, 'B', 0, 0, 0},
        {0, 20, 2, 16, 16, 0, 0, 64, 64, 'a', 'b'},
    };
    int n = 0;
    for (const Bytes& t : texts) save("text_ttf", "text" + std::to_string(n++), text_of(t));
    // Font inputs: mode 1 with patches (offset, byte) of a real font, and mode 5 cutting it short.
    save("text_ttf", "font_patched",
         text_of({1, 16, 0, 16, 16, 1, 1, 0, 0, 0x0c, 0, 0, 0x41, 0x00, 0x10, 0, 0}));
    save("text_ttf", "font_cut", text_of({5, 16, 0, 16, 16, 1, 1, 0, 0, 0x00, 0x40, 0, 0}));
    // OSC argument parts: type tags with their data (an int, a float, a string, a 64-bit value), and
    // words without tags.
    save("osc", "tagged", text_of({',', 'i', 'f', 's', 'h', 0, 0, 0, 0, 0, 0, 5, 0x3f, 0x80,
                                   0,   0,   'a', 'b', 'c', 0, 1, 2, 3, 4, 5, 6, 7,    8}));
    save("osc", "flags", text_of({',', 'T', 'F', 'N', 'I', 'b', 0, 0}));
    save("osc", "guessed",
         text_of({0, 0, 3, 0xe8, 0x3f, 0x80, 0, 0, 'x', 'y', 0, 0, 0x7f, 0x7f, 0xff, 0xff}));

    // Pictures, loose and packed.
    std::vector<std::pair<std::string, std::string>> tgas = tga_seeds();
    for (const auto& [name, bytes] : tgas) {
        save_mode("tga", name, 0, bytes);
        save_mode("tga", name, 1, bytes);
    }

    // A pack of the show's small files: compressed entries and, read in place, a picture.
    std::vector<tv::PackWriteEntry> entries = {
        {"dalmor.ctl", script, false},
        {"states\\beat_flashes.tvs", state, false},
        {"tarvelin\\fadermaps\\list.txt", fader_list, false},
        {"tarvelin\\dotcol.tga", show_file("tarvelin/dotcol.tga"), false},
        {"pictures\\grey.jpg", text_of(jpeg_seed(1, false)), true},
    };
    if (tgas.size() > 1) entries.push_back({"tarvelin\\crop.tga", tgas[1].second, false});
    std::string image, error;
    if (!tv::pack_build_image(entries, &image, &error)) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
        FAILED = true;
    }
    for (uint8_t mode = 0; mode < 4; ++mode) save_mode("pack", "show", mode, image);
    std::string empty;
    if (tv::pack_build_image({}, &empty, &error)) save_mode("pack", "empty", 0, empty);

    // Scenes.
    auto scene = [](const std::vector<tv::Mesh3D>& meshes) {
        return text_of(tv::sys3d_scene_encode(meshes));
    };
    save("scene3d", "cube.3d", scene({tv::sys3d_mesh_cube(200)}));
    save("scene3d", "torus_grid.3d",
         scene({tv::sys3d_mesh_torus(100, 30, 6, 4), tv::sys3d_mesh_grid(2, 2, 50)}));

    // Scripts: the show's control script with its state script, and small ones of the other ways in.
    const std::string zero(1, '\0');
    save("script", "show", script + zero + state + zero + "log,a;+100,log,b\n");
    save("script", "insert_rand", "00:00:00.100,insert_rand,states\n+200,goto,0\n" + zero + state);
    save("script", "triggers",
         "$define,t,300\n00:00:00.000,trigger,time,00:00:00.500,cmd,log,x;+$t,end\n"
         "trigger_remove,time,00:00:09.000\n+100,set,str,who,me\n+100,log,{str,who}\n" +
             zero + zero + "mouse_position,10,20\nmodule_instrument,3,on\n");
    save("macros", "show", macro_lines(script) + "s,who,me\n{str,who}\n{rnd,1,5}\nv,-$beat\n");
    save("macros", "state", macro_lines(state));

    // Lists: the fader maps' list and typed lists of each layout.
    save_mode("lists", "fader_maps", 0, fader_list + "k map.tga\n");
    save_mode("lists", "typed_a", 1, "Font.TGA 8X8 40 q \"My Font\" extra\na.tga 4x4 0 z\n# end\nb.tga\n");
    save_mode("lists", "typed_b", 2, "\"a title\" file.tga 12 -9\nplain x.tga 300 301\n");
    save_mode("lists", "typed_c", 3, "k . ab 7\nz  9\n");

    // Configuration: the command line, the built-in lines and a list file they name.
    const std::string builtin = config_lines();
    save("config", "builtin", "0\n" + builtin + "fuzz_list=other.txt\n" + zero + "a.tga 5 \"a title\"\n");
    save("config", "frame_size", "\"1\" x\nres_x=320\nres_y=240\n=novalue\n#comment\n" + zero);

    pfx_seeds();
    schema_seeds(builtin);
    module_list_seeds();
    pfx_list_seeds();
    midi_seeds();
    module_seeds();

    save("avi", "two_frames.avi", avi_seed());
    std::string track = show_file("fft_25.data");
    save("fft_track", "show_start", fft_seed(track, 3));
    save("fft_track", "one_frame", fft_seed(track, 1));
    return FAILED ? 1 : 0;
}
