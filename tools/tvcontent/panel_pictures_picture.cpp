// The pictures of the picture modules' panels: the clip player's transport buttons, clip icons,
// bank digits, its "no video" information picture and the stand-in thumbnail of a broken clip.
#include <cstdlib>
#include <string>
#include <vector>

#include "gui_canvas.h"
#include "tvcontent.h"

namespace tv {

namespace {

const std::string DIR = "tarvelin/gui/aviplay/";

using Canvas = GuiCanvas;

// A triangle pointing right (dir 1) or left (-1), its flat side at x, 2 half + 1 rows around cy.
void triangle(Canvas* c, int x, int cy, int half, int dir, uint32_t colour) {
    for (int j = -half; j <= half; ++j)
        for (int i = 0; i <= half - std::abs(j); ++i) c->set(x + dir * i, cy + j, colour);
}

// A raised box.
void bevel(Canvas* c, int x, int y, int bw, int bh, uint32_t face, uint32_t light, uint32_t shade) {
    c->fill(x, y, bw, bh, face);
    c->fill(x, y, bw, 1, light);
    c->fill(x, y, 1, bh, light);
    c->fill(x, y + bh - 1, bw, 1, shade);
    c->fill(x + bw - 1, y, 1, bh, shade);
}

bool write(const std::string& pack, const char* name, const Canvas& c) {
    return content_write(pack, DIR + name, tga_encode_rgba(c.px.data(), c.w, c.h));
}

// Looks from the top: normal, lit, under the pointer, lit under the pointer.
struct Look {
    uint32_t face, light, shade, ink;
};
const Look LOOKS[4] = {{0xFF30303Au, 0xFF5A5A66u, 0xFF121216u, 0xFFC8C8D0u},
                       {0xFFE0A020u, 0xFFFFE080u, 0xFF704808u, 0xFF101010u},
                       {0xFF484858u, 0xFF8080A0u, 0xFF18181Cu, 0xFFFFFFFFu},
                       {0xFFFFC040u, 0xFFFFF0B0u, 0xFF805010u, 0xFF000000u}};

constexpr int BUTTON_W = 15, BUTTON_H = 16, BUTTONS = 10;

// The transport symbol of button b, centred in the button at (x, y).
void transport_symbol(Canvas* c, int b, int x, int y, uint32_t ink) {
    const int cx = x + 7, cy = y + 7;
    switch (b) {
    case 0: // rewind backward
        triangle(c, cx, cy, 4, -1, ink);
        triangle(c, cx + 4, cy, 4, -1, ink);
        break;
    case 1: // rewind forward
        triangle(c, cx - 4, cy, 4, 1, ink);
        triangle(c, cx, cy, 4, 1, ink);
        break;
    case 2: triangle(c, cx + 2, cy, 4, -1, ink); break; // play backward
    case 3: triangle(c, cx - 2, cy, 4, 1, ink); break;  // play forward
    case 4:                                             // pause
        c->fill(cx - 3, cy - 4, 2, 9, ink);
        c->fill(cx + 1, cy - 4, 2, 9, ink);
        break;
    case 5: // step back
        c->fill(cx - 4, cy - 4, 2, 9, ink);
        triangle(c, cx + 3, cy, 4, -1, ink);
        break;
    case 6: // step forward
        triangle(c, cx - 3, cy, 4, 1, ink);
        c->fill(cx + 3, cy - 4, 2, 9, ink);
        break;
    case 7: // eject
        for (int j = 0; j < 4; ++j) c->fill(cx - j, cy - 4 + j, 2 * j + 1, 1, ink);
        c->fill(cx - 4, cy + 2, 9, 2, ink);
        break;
    case 8: // loop in: an opening bracket
        c->fill(cx - 2, cy - 5, 2, 11, ink);
        c->fill(cx - 2, cy - 5, 5, 2, ink);
        c->fill(cx - 2, cy + 4, 5, 2, ink);
        break;
    default: // loop out: a closing bracket
        c->fill(cx + 1, cy - 5, 2, 11, ink);
        c->fill(cx - 2, cy - 5, 5, 2, ink);
        c->fill(cx - 2, cy + 4, 5, 2, ink);
        break;
    }
}

bool buttons(const std::string& pack) {
    Canvas c(BUTTONS * BUTTON_W, 4 * BUTTON_H, 0xFF000000u);
    for (int look = 0; look < 4; ++look)
        for (int b = 0; b < BUTTONS; ++b) {
            const Look& l = LOOKS[look];
            const int x = b * BUTTON_W, y = look * BUTTON_H;
            bevel(&c, x, y, BUTTON_W - 1, BUTTON_H, l.face, l.light, l.shade);
            transport_symbol(&c, b, x, y, l.ink);
        }
    return write(pack, "buttons.tga", c);
}

// The bank's units digits, 12 x 12 each, in the four looks.
bool banks(const std::string& pack, const std::string& font) {
    constexpr int W = 12, H = 12;
    Canvas c(10 * W, 4 * H, 0xFF000000u);
    for (int look = 0; look < 4; ++look)
        for (int d = 0; d < 10; ++d) {
            const Look& l = LOOKS[look];
            const int x = d * W, y = look * H;
            bevel(&c, x, y, W - 1, H, l.face, l.light, l.shade);
            const char digit[2] = {char('0' + d), 0};
            c.text(font, x + 2, y + 2, digit, l.ink);
        }
    return write(pack, "banks.tga", c);
}

// 8 x 8 icons: the clip has a sound, a previous clip, a next clip, a group.
bool icons(const std::string& pack) {
    Canvas c(32, 8, 0xFF000000u);
    const uint32_t sound = 0xFF60D0FFu, chain = 0xFFFFD040u, group = 0xFF80FF80u;
    c.fill(1, 3, 2, 2, sound); // a speaker and its wave
    triangle(&c, 5, 3, 3, -1, sound);
    triangle(&c, 5, 4, 3, -1, sound);
    c.fill(7, 2, 1, 4, sound);
    c.fill(9, 1, 1, 6, chain); // previous: a bar and a triangle to the left
    triangle(&c, 14, 3, 3, -1, chain);
    triangle(&c, 14, 4, 3, -1, chain);
    triangle(&c, 17, 3, 3, 1, chain); // next: a triangle to the right and a bar
    triangle(&c, 17, 4, 3, 1, chain);
    c.fill(22, 1, 1, 6, chain);
    for (int k = 0; k < 3; ++k) c.fill(25 + k * 2, k == 1 ? 2 : 5, 2, 2, group); // three dots
    return write(pack, "icons.tga", c);
}

// In place of the preview while the row plays no clip.
bool info(const std::string& pack, const std::string& font) {
    Canvas c(80, 60, 0xFF101018u);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            if ((x + y) % 8 == 0) c.set(x, y, 0xFF1C1C28u);
    c.frame(0, 0, 80, 60, 0xFF50505Au);
    c.fill(8, 22, 64, 16, 0xFF101018u);
    c.text(font, 8, 26, "no video", 0xFFC8C8D0u);
    return write(pack, "info.tga", c);
}

// The thumbnail of a clip that does not open: a red cross on grey.
bool corrupt(const std::string& pack) {
    Canvas c(36, 27, 0xFF3A3A3Au);
    for (int i = 0; i < 27; ++i) {
        const int x = i * 35 / 26;
        for (int t = -1; t <= 1; ++t) {
            c.set(x + t, i, 0xFFE03020u);
            c.set(35 - x + t, i, 0xFFE03020u);
        }
    }
    return write(pack, "corrupt.tga", c);
}

} // namespace

bool content_picture_panels(const std::string& pack) {
    const std::string font = gui_font_build();
    return buttons(pack) && banks(pack, font) && icons(pack) && info(pack, font) && corrupt(pack);
}

} // namespace tv
