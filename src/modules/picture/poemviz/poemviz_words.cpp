// A poem's words: split from its 16-bit text, rendered one by one, and placed in the cloud.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/random.h"
#include "gfx/picture_ops.h"
#include "gfx/text_ttf.h"
#include "modules/picture/poemviz/poemviz.h"

namespace tv {

namespace {

constexpr float REACH = 512;

bool separator(uint16_t c) {
    return c == 19 || c == ' ' || c == ',' || c == '.';
}

float walk_step(float v) {
    return std::clamp(v + static_cast<float>(rand_next() % 128 - 64), -REACH, REACH);
}

float anywhere() {
    return static_cast<float>(rand_next() % 1024 - 512);
}

} // namespace

std::vector<std::vector<uint16_t>> poemviz_split(const uint16_t* text, int32_t count) {
    std::vector<std::vector<uint16_t>> words;
    std::vector<uint16_t> word;
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t c = text[i];
        if (!separator(c)) {
            if (word.size() < POEM_WORD_CHARS) word.push_back(c);
            continue;
        }
        // A run of separators ends one word.
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
    }
    return words; // what follows the last separator forms no word
}

void poemviz_scatter(PoemEntry* poem, bool walk) {
    float x = anywhere(), y = anywhere(), z = anywhere();
    for (int32_t i = 0; i < poem->word_count; ++i) {
        PoemWord& w = poem->words[i];
        if (walk) {
            x = walk_step(x);
            y = walk_step(y);
            z = walk_step(z);
        } else {
            x = anywhere();
            y = anywhere();
            z = anywhere();
        }
        w.x = x;
        w.y = y;
        w.z = z;
    }
}

// 16-bit characters; an odd last byte is left out.
void poemviz_words_make(PoemEntry* poem) {
    poemviz_words_free(poem);
    const TextEntry& e = poem->text;
    const int32_t skip = e.unicode ? 2 : 0;
    const int32_t count = e.text_length > 0 ? e.text_length / 2 : 0;
    std::vector<uint16_t> text(static_cast<size_t>(count));
    if (count > 0) std::memcpy(text.data(), e.text + skip, static_cast<size_t>(count) * 2);
    const std::vector<std::vector<uint16_t>> split = poemviz_split(text.data(), count);
    if (split.empty()) return;
    poem->words = static_cast<PoemWord*>(std::calloc(split.size(), sizeof(PoemWord)));
    if (!poem->words) return;
    float x = 0, y = 0, z = 0;
    // A font that does not open fails every word alike: the first failure is logged, and the later
    // words, which would fail the same way, are not rendered (their pictures stay empty either way).
    bool no_font = false;
    for (const std::vector<uint16_t>& chars : split) {
        PoemWord& w = poem->words[poem->word_count];
        w.text = static_cast<uint16_t*>(std::calloc(chars.size() + 1, 2));
        if (!w.text) break;
        std::memcpy(w.text, chars.data(), chars.size() * 2);
        w.length = static_cast<int32_t>(chars.size());
        if (!no_font &&
            text_render(reinterpret_cast<const char*>(w.text), 1, w.length * 2, e.font,
                        static_cast<uint8_t>(e.size), e.spacing, e.shift, &w.picture, 0, 0, 0) != 0)
            no_font = !text_face_open(e.font);
        x = walk_step(x);
        y = walk_step(y);
        z = walk_step(z);
        w.x = x;
        w.y = y;
        w.z = z;
        ++poem->word_count;
    }
}

void poemviz_words_free(PoemEntry* poem) {
    for (int32_t i = 0; i < poem->word_count; ++i) {
        std::free(poem->words[i].text);
        gfx_pic_free(&poem->words[i].picture);
    }
    std::free(poem->words);
    poem->words = nullptr;
    poem->word_count = 0;
}

} // namespace tv
