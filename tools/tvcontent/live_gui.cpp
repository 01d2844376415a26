// The live control screen's pictures: the tab strips (views, rows, channels, pages, information),
// the preview's strip and pointer markers, the status bar's buttons in their off and on looks, the
// frame-rate graph's empty look, the pipeline page's markers and the combo grid's marks and overlay.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gui_canvas.h"
#include "tvcontent.h"

namespace tv {

namespace {

using Canvas = GuiCanvas;

// Draws each picture of the live screen in memory from fixed coordinates and colours, and writes
// it as a TGA under this folder of the pack. Tab strips go through tabs(), the buttons start from
// button() and get their symbol on top, and the rest is drawn straight on a canvas or into 8-bit
// arrays. One flag, ok, runs through all the writes: after the first failure the later ones are
// skipped, though their pictures are still drawn, and the function returns false.
const std::string DIR = "tarvelin/gui/live/";

bool write_rgba(const std::string& pack, const std::string& name, const Canvas& c) {
    return content_write(pack, DIR + name, tga_encode_rgba(c.px.data(), c.w, c.h));
}

bool write_grey(const std::string& pack, const std::string& name, const std::vector<uint8_t>& px, int w,
                int h) {
    return content_write(pack, DIR + name, tga_encode_grey(px.data(), w, h));
}

// A button: a bevelled square with a symbol drawn by the caller, lit or dark.
Canvas button(int w, int h, bool on, uint32_t lit) {
    Canvas c(w, h, 0xFF000000u);
    // The face is inset by one pixel, which leaves a black outline. The colour in lit counts only
    // when the button is on.
    c.fill(1, 1, w - 2, h - 2, on ? lit : 0xFF303038u);
    c.fill(1, 1, w - 2, 1, on ? 0xFFFFFFFFu : 0xFF60606Cu);
    c.fill(1, 1, 1, h - 2, on ? 0xFFFFFFFFu : 0xFF60606Cu);
    // The dark bottom and right edges come after the light ones and take over the two corners they
    // share with them, at (1, h - 2) and (w - 2, 1).
    c.fill(1, h - 2, w - 2, 1, 0xFF101014u);
    c.fill(w - 2, 1, 1, h - 2, 0xFF101014u);
    return c;
}

// Stacks the same tabs bands times, each band 2 * look_h rows high and with its own pair of
// colours, so papers must hold bands pairs. With look_h 8, band 2 starts at row 32.
bool tabs(const std::string& pack, const std::string& font, const char* name, const GuiTab* t, int n, int w,
          int look_h, int bands, const uint32_t (*papers)[2]) {
    std::vector<uint32_t> strip(size_t(w) * look_h * 2 * bands, 0xFF000000u);
    for (int b = 0; b < bands; ++b)
        gui_tab_strip(font, t, n, w, look_h, b * 2 * look_h, &strip, papers[b], {0xFF000000u, 0xFFC8C8C8u});
    return content_write(pack, DIR + name, tga_encode_rgba(strip.data(), w, look_h * 2 * bands));
}

} // namespace

bool content_live_gui(const std::string& pack) {
    const std::string font = gui_font_build();
    bool ok = true;

    // Both numbers of a tab are inclusive columns: the last tab ends at 475, and the strip is 476
    // wide. A change to the last tab has to be matched in the width passed to tabs().
    const GuiTab views[8] = {{0, 51, "MASTER"},     {56, 108, "QUAD"},     {113, 159, "FAD 2"},
                             {164, 210, "FAD 1"},   {215, 279, "SOURCE1"}, {284, 348, "SOURCE2"},
                             {353, 417, "SOURCE3"}, {422, 475, "MST CH"}};
    const uint32_t view_paper[1][2] = {{0xFFFFC040u, 0xFF282830u}};
    ok = ok && tabs(pack, font, "view_tabs.tga", views, 8, 476, 9, 1, view_paper);
    const GuiTab rows[5] = {
        {0, 60, "SRC 1"}, {65, 125, "SRC 2"}, {130, 190, "SRC 3"}, {195, 244, "MASTR"}, {255, 283, "TL"}};
    const uint32_t row_paper[1][2] = {{0xFFFFA800u, 0xFF282830u}};
    ok = ok && tabs(pack, font, "row_tabs.tga", rows, 5, 284, 8, 1, row_paper);
    const GuiTab channels[4] = {
        {0, 91, "SOURCE 1"}, {96, 187, "SOURCE 2"}, {192, 283, "SOURCE 3"}, {288, 317, "MST"}};
    const uint32_t channel_paper[1][2] = {{0xFFE0E0E0u, 0xFF282830u}};
    ok = ok && tabs(pack, font, "channel_tabs.tga", channels, 4, 318, 8, 1, channel_paper);
    const GuiTab pages[4] = {{0, 39, "EFX1"}, {44, 83, "EFX2"}, {88, 147, "PIPELNE"}, {152, 195, "COMBO"}};
    // One colour pair per band: the four tabs are drawn four times over, giving a picture of 196 x
    // 64.
    const uint32_t page_papers[4][2] = {{0xFFFFD8D8u, 0xFF401818u},
                                        {0xFFD8FFD8u, 0xFF184018u},
                                        {0xFFD8D8FFu, 0xFF181840u},
                                        {0xFFC8C8C8u, 0xFF303030u}};
    ok = ok && tabs(pack, font, "page_tabs.tga", pages, 4, 196, 8, 4, page_papers);
    // The information panel's tabs: coloured blocks, with the dividers between them.
    {
        Canvas c(152, 14);
        // First and last column of each block, both inclusive, hence the + 1 in the widths below.
        const int x0[5] = {0, 35, 79, 113, 132}, x1[5] = {32, 75, 109, 128, 151};
        const uint32_t colours[5] = {0xFFE2D008u, 0xFF658A00u, 0xFF088DE2u, 0xFFD87A00u, 0xFFB61769u};
        for (int t = 0; t < 5; ++t) {
            c.fill(x0[t], 0, x1[t] - x0[t] + 1, 7, colours[t]);
            c.fill(x0[t], 7, x1[t] - x0[t] + 1, 7, 0xFF303030u);
            // The mask clears the top bit of each colour channel and keeps the alpha: 0xFFE2D008
            // becomes 0xFF625008. Channels below 0x80 stay as they are. The bar keeps two columns
            // free at either side.
            c.fill(x0[t] + 2, 9, x1[t] - x0[t] - 3, 3, colours[t] & 0xFF7F7F7Fu);
        }
        // Drawn after the blocks, because the first divider covers column 32, the last one of the
        // first block; the others fill just the gaps. They stand in the lower half only.
        for (int d : {32, 76, 110, 129}) c.fill(d, 7, 3, 7, 0xFF909090u);
        ok = ok && write_rgba(pack, "info_tabs.tga", c);
    }
    // Under the preview: a dark bar with a thin light edge.
    {
        Canvas c(640, 8, 0xFF18181Cu);
        c.fill(0, 0, 640, 1, 0xFF50505Au);
        for (int x = 0; x < 640; x += 4) c.set(x, 7, 0xFF30303Au);
        ok = ok && write_rgba(pack, "view_strip.tga", c);
    }
    // The pointer markers, one cross in a ring per pointer set.
    {
        Canvas c(77, 11, 0xFF000000u);
        const uint32_t colours[7] = {0xFFFF4040u, 0xFF40FF40u, 0xFF4080FFu, 0xFFFFFFFFu,
                                     0xFFC00000u, 0xFF00C000u, 0xFF0000C0u};
        for (int m = 0; m < 7; ++m) {
            // Each marker has a cell of 11 x 11 with its centre at 5, so the arms of five pixels
            // just reach the cell's edges: marker 2 is centred on column 27 and spans 22 to 32.
            // The square frame, columns 2 to 8 of the cell, shares that centre.
            const int cx = m * 11 + 5;
            for (int k = -5; k <= 5; ++k) {
                c.set(cx + k, 5, colours[m]);
                c.set(cx, 5 + k, colours[m]);
            }
            c.frame(m * 11 + 2, 2, 7, 7, colours[m]);
        }
        ok = ok && write_rgba(pack, "markers.tga", c);
    }
    // The status bar's buttons.
    for (int on = 0; on < 2; ++on) {
        // The look's number becomes the file name's suffix: 0 for off, 1 for on.
        const std::string n = std::to_string(on);
        Canvas fixed = button(16, 16, on, 0xFF40A0FFu);
        fixed.text(font, 4, 4, "F", on ? 0xFF000000u : 0xFFC0C0C0u);
        Canvas mono = button(32, 24, on, 0xFFFFFFFFu);
        const uint32_t bars[6] = {0xFFFFFFFFu, 0xFFFFFF00u, 0xFF00FFFFu,
                                  0xFF00FF00u, 0xFFFF00FFu, 0xFFFF0000u};
        // Six bars of four columns fill columns 3 to 26 without gaps. In the off look the mask
        // turns a channel of 0xFF into 0x5F and leaves 0 at 0, so the bars keep their hues but
        // darken.
        for (int b = 0; b < 6; ++b) mono.fill(3 + b * 4, 4, 4, 10, on ? bars[b] : (bars[b] & 0xFF5F5F5Fu));
        mono.disc(16, 18, 3, on ? 0xFF000000u : 0xFF808080u);
        Canvas saving = button(16, 16, on, 0xFFFF3030u);
        saving.disc(8, 8, 4, on ? 0xFFFFFFFFu : 0xFFA02020u);
        Canvas logo = button(17, 17, on, 0xFFFFC000u);
        logo.text(font, 4, 4, "L", on ? 0xFF000000u : 0xFFC0C0C0u);
        Canvas deco = button(24, 17, on, 0xFF8040C0u);
        deco.fill(5, 7, 14, 3, on ? 0xFFFFFFFFu : 0xFF707070u);
        ok = ok && write_rgba(pack, "fixed_step" + n + ".tga", fixed) &&
             write_rgba(pack, "monoscope" + n + ".tga", mono) &&
             write_rgba(pack, "saving" + n + ".tga", saving) && write_rgba(pack, "logo" + n + ".tga", logo) &&
             write_rgba(pack, "deco" + n + ".tga", deco);
    }
    {
        // The lit colour is 0 because the off look never reads it.
        Canvas snap = button(17, 16, false, 0);
        snap.fill(4, 6, 9, 6, 0xFFC0C0C0u);
        snap.fill(6, 4, 4, 2, 0xFFC0C0C0u);
        // This disc has the colour of the unlit face, so it looks like a hole in the body; it must
        // follow the fills.
        snap.disc(8, 9, 2, 0xFF303038u);
        Canvas state = button(17, 16, false, 0);
        state.text(font, 4, 4, "S", 0xFFC0C0C0u);
        Canvas quit = button(24, 17, true, 0xFFB01010u);
        quit.text(font, 8, 4, "X", 0xFFFFFFFFu);
        Canvas graph(80, 31, 0xFF404040u);
        ok = ok && write_rgba(pack, "snapshot.tga", snap) && write_rgba(pack, "state.tga", state) &&
             write_rgba(pack, "quit.tga", quit) && write_rgba(pack, "fps_graph.tga", graph);
    }
    // The pipeline page's markers (index 0 transparent) and the combo grid's marks.
    {
        std::vector<uint8_t> in(40 * 20, 0), out(40 * 20, 0), mark(32 * 16, 0), marks(9 * 7, 0);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                // Row 0 of the input wedge covers columns 1 to 39 and row 19 only column 20. The
                // output wedge grows by y + 1 instead, which gives the same shape upside down.
                const int half = 20 - y; // a wedge pointing down for the input, up for the output
                if (std::abs(x - 20) < half) in[size_t(y) * 40 + x] = 200;
                if (std::abs(x - 20) < y + 1) out[size_t(y) * 40 + x] = 200;
            }
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 30; ++x)
                if (y == 2 || y == 13 || x == 2 || x == 29 || (x + y) % 4 == 0)
                    mark[size_t(y) * 32 + x] = 160;
        for (int y = 0; y < 7; ++y) {
            // Columns 0 and 5 are the uprights and the top and bottom rows add their inward hooks,
            // which makes a pair of square brackets. Columns 2, 3, 6 and 8 stay 0.
            marks[size_t(y) * 9 + 0] = marks[size_t(y) * 9 + 5] = 255; // the delete brackets
            if (y == 0 || y == 6) marks[size_t(y) * 9 + 1] = marks[size_t(y) * 9 + 4] = 255;
            marks[size_t(y) * 9 + 7] = 90; // not marked
        }
        ok = ok && write_grey(pack, "pipe_in.tga", in, 40, 20) &&
             write_grey(pack, "pipe_out.tga", out, 40, 20) &&
             write_grey(pack, "pipe_mark.tga", mark, 32, 16) &&
             write_grey(pack, "combo_marks.tga", marks, 9, 7);
    }
    {
        Canvas over(64, 24, 0xFF808080u); // the key colour: only the corner badge shows
        over.fill(48, 0, 16, 10, 0xFF00C0FFu);
        // The glyph cell is 8 x 8, so from (52, 1) it lies inside the 16 x 10 badge with a row to
        // spare above and below.
        over.text(font, 52, 1, "A", 0xFF000000u);
        ok = ok && write_rgba(pack, "autochange.tga", over);
    }
    return ok;
}

} // namespace tv
