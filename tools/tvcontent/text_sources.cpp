// The texts of the text sources, in our own words: banner's list with an 8-bit text and a 16-bit
// ("unicode") one, poemviz's list with a poem in 16-bit characters, and the font both use (DejaVu Sans
// from Debian's fonts-dejavu-core).
#include <cstdio>
#include <string>

#include "tvcontent.h"

namespace tv {

namespace {

const char* const FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// UTF-16LE with its 2-byte mark, from text of ASCII characters.
std::string utf16(const std::string& text) {
    std::string out("\xFF\xFE", 2);
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

constexpr const char* BANNER_LIST = "; banner texts: key, file, name, font, size\n"
                                    "a greeting.txt name=greeting font=dejavusans.ttf size=28\n"
                                    "b farewell.txt name=farewell font=dejavusans.ttf size=24 unicode\n";
constexpr const char* GREETING = "four channels, one light\nwelcome to the night";
constexpr const char* FAREWELL = "thank you for staying\nsee you at dawn";

constexpr const char* POEM_LIST = "# the word cloud's poems\n"
                                  "p poem.txt name=dunes font=dejavusans.ttf size=22 unicode\n";
// One line: words end at blanks, commas and full stops, so the poem ends with one.
constexpr const char* POEM =
    "Light falls on the dunes, the wires hum, a beat rolls under the sand. We build the night from "
    "numbers, we fold the colours into sound, and every frame is gone before you see it. Stay a while, "
    "the picture listens.";

} // namespace

bool content_text_sources(const std::string& pack) {
    std::string font;
    if (!content_read(FONT, &font)) {
        std::fprintf(stderr, "tvcontent: cannot read the font %s\n", FONT);
        return false;
    }
    return content_write(pack, "banner/list.txt", BANNER_LIST) &&
           content_write(pack, "banner/greeting.txt", GREETING) &&
           content_write(pack, "banner/farewell.txt", utf16(FAREWELL)) &&
           content_write(pack, "banner/dejavusans.ttf", font) &&
           content_write(pack, "poemviz/list.txt", POEM_LIST) &&
           content_write(pack, "poemviz/poem.txt", utf16(POEM)) &&
           content_write(pack, "fonts/dejavusans.ttf", font);
}

} // namespace tv
