// Writes small starting inputs for the fuzz harnesses into <dir>/gif, <dir>/jpeg, <dir>/text_ttf and
// <dir>/osc.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jpeg_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

void save(const std::filesystem::path& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

// A 4 x 2 GIF89a with a two-colour table, a transparent-index extension and two images, the second one
// interlaced and partial. The LZW data uses minimum code size 2 with 3-bit literal codes only:
// clear (4), the indices, end (5).
Bytes gif_seed() {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    Bytes ext = {'!', 249, 4, 1, 10, 0, 1, 0};
    b.insert(b.end(), ext.begin(), ext.end());
    // Codes 4,0,1,0,1,1,0,1,0,5 packed 3 bits each, least significant bit first.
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

Bytes jpeg_seed(int components, bool progressive) {
    Bytes pixels(16 * 16 * components);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = uint8_t(i * 13 + (i / 16) * 7);
    return tv_fixture::jpeg_compress(16, 16, components, pixels, 75, progressive, false);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <dir>\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    for (const char* sub : {"gif", "jpeg", "text_ttf", "osc"}) std::filesystem::create_directories(dir / sub);
    save(dir / "gif" / "two_frames.gif", gif_seed());
    save(dir / "jpeg" / "grey.jpg", jpeg_seed(1, false));
    save(dir / "jpeg" / "colour.jpg", jpeg_seed(3, false));
    save(dir / "jpeg" / "progressive.jpg", jpeg_seed(3, true));
    // Text inputs: a mode byte, 8 setting bytes (size, flags, advance and line factors in 1/16,
    // margins, reuse block width and height), then the text.
    const Bytes texts[] = {
        {0, 20, 0, 16, 24, 2, 1, 0, 0, 'H', 'e', 'l', 'l', 'o', '\n', 'w', 'o', 'r', 'l', 'd'},
        {2, 12, 1, 16, 16, 0, 0, 0, 0, 'A', 0, '\n', 0, 'B', 0, 0, 0},
        {0, 20, 2, 16, 16, 0, 0, 64, 64, 'a', 'b'},
    };
    int n = 0;
    for (const Bytes& t : texts) save(dir / "text_ttf" / ("text" + std::to_string(n++)), t);
    // Font inputs: mode 1 with patches (offset, byte) of a real font, and mode 5 cutting it short.
    save(dir / "text_ttf" / "font_patched",
         {1, 16, 0, 16, 16, 1, 1, 0, 0, 0x0c, 0, 0, 0x41, 0x00, 0x10, 0, 0});
    save(dir / "text_ttf" / "font_cut", {5, 16, 0, 16, 16, 1, 1, 0, 0, 0x00, 0x40, 0, 0});
    // OSC argument parts: type tags with their data (an int, a float, a string, a 64-bit value), and
    // words without tags.
    save(dir / "osc" / "tagged", {',', 'i', 'f', 's', 'h', 0, 0, 0, 0, 0, 0, 5, 0x3f, 0x80,
                                  0,   0,   'a', 'b', 'c', 0, 1, 2, 3, 4, 5, 6, 7,    8});
    save(dir / "osc" / "flags", {',', 'T', 'F', 'N', 'I', 'b', 0, 0});
    save(dir / "osc" / "guessed", {0, 0, 3, 0xe8, 0x3f, 0x80, 0, 0, 'x', 'y', 0, 0, 0x7f, 0x7f, 0xff, 0xff});
    return 0;
}
