// GIF files assembled byte by byte for the tests: an LZW encoder of the GIF variant, sub-blocks,
// headers, palettes, image descriptors and extensions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gif_fixture {

using Bytes = std::vector<uint8_t>;

// LZW encoder of the GIF variant, mirroring the decoder's code-width steps. clear_every > 0 emits a
// clear code after that many data codes; deferred keeps a full table instead of clearing it.
struct LzwOptions {
    int clear_every = 0;
    bool deferred = false;
};

// Codes below clear stand for single indices, those from clear + 2 up for strings. With m = 2, the
// indices 1, 2, 1, 2 give the codes 4 (clear), 1, 2, 6 and 5 (end), where 6 was assigned to "1 2"
// when the 1 was written. The caller keeps each index below 1 << m, or it would read as one of the
// other codes.
inline Bytes lzw_encode(const Bytes& indices, int m, LzwOptions opt = {}) {
    Bytes out;
    uint32_t acc = 0;
    int nbits = 0;
    int clear = 1 << m, end = clear + 1;
    int width = m + 1, limit = 1 << width, running = clear + 2;
    std::map<std::pair<int, int>, int> dict;
    int next_entry = clear + 2;
    auto put = [&](int code) {
        acc |= uint32_t(code) << nbits;
        nbits += width;
        while (nbits >= 8) {
            out.push_back(uint8_t(acc));
            acc >>= 8;
            nbits -= 8;
        }
    };
    auto emit = [&](int code) {
        put(code);
        if (running < 4098) running++;
        // With m = 2, running goes from 6 to 9 over three codes and passes the limit 8, so the
        // fourth code after a clear is 4 bits wide. The decoder has to widen at the same step, or
        // the remaining codes are misread.
        if (running > limit && width < 12) {
            limit <<= 1;
            width++;
        }
    };
    auto emit_clear = [&]() {
        // The clear code goes out in the old width, which the decoder is still reading; the reset
        // comes after it.
        put(clear);
        width = m + 1;
        limit = 1 << width;
        running = clear + 2;
        dict.clear();
        next_entry = clear + 2;
    };
    emit_clear();
    int data_codes = 0;
    int current = -1;
    for (uint8_t c : indices) {
        if (current < 0) {
            current = c;
            continue;
        }
        auto it = dict.find({current, c});
        if (it != dict.end()) {
            current = it->second;
            continue;
        }
        emit(current);
        data_codes++;
        // On a clear the new string is not recorded, since the decoder forgets its table at the
        // same point.
        if (opt.clear_every > 0 && data_codes % opt.clear_every == 0) {
            emit_clear();
        } else if (next_entry < 4096) {
            dict[{current, c}] = next_entry++;
        } else if (!opt.deferred) {
            emit_clear();
        }
        current = c;
    }
    if (current >= 0) emit(current);
    put(end);
    // The last byte is padded with zero bits.
    if (nbits > 0) out.push_back(uint8_t(acc));
    return out;
}

// 600 bytes become blocks of 255, 255 and 90, then the 0 that ends the chain; empty data gives
// that 0 alone.
inline Bytes sub_blocks(const Bytes& data) {
    Bytes out;
    for (size_t pos = 0; pos < data.size(); pos += 255) {
        size_t n = std::min<size_t>(255, data.size() - pos);
        out.push_back(uint8_t(n));
        out.insert(out.end(), data.begin() + pos, data.begin() + pos + n);
    }
    out.push_back(0);
    return out;
}

inline void put16(Bytes& b, int v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// A palette of 1 << bits entries; entry i is (i, 2i, 3i) mod 256.
inline void put_palette(Bytes& b, int bits) {
    for (int i = 0; i < (1 << bits); i++) {
        b.push_back(uint8_t(i));
        b.push_back(uint8_t(2 * i));
        b.push_back(uint8_t(3 * i));
    }
}

inline Bytes gif_header(int w, int h, int table_bits, const char* version = "GIF89a") {
    Bytes b(version, version + 6);
    put16(b, w);
    put16(b, h);
    // 0x80 marks a global table, and the low three bits hold its size less one: table_bits 2 gives
    // 0xF1.
    b.push_back(table_bits > 0 ? uint8_t(0x80 | 0x70 | (table_bits - 1)) : 0x70);
    b.push_back(0);
    b.push_back(0);
    if (table_bits > 0) put_palette(b, table_bits);
    return b;
}

struct ImageSpec {
    int left = 0, top = 0, w = 0, h = 0;
    Bytes indices; // rows in display order
    int m = 8;
    bool interlaced = false;
    int local_bits = 0;
    LzwOptions lzw;
};

// m defaults to 2 here, against 8 in ImageSpec, so the indices run from 0 to 3 unless the caller
// passes another.
inline ImageSpec image_of(int w, int h, Bytes indices, int m = 2, int left = 0, int top = 0) {
    ImageSpec s;
    s.w = w;
    s.h = h;
    s.indices = std::move(indices);
    s.m = m;
    s.left = left;
    s.top = top;
    return s;
}

// The image data is left to the caller, so a test can follow the descriptor with codes of its own.
inline void put_descriptor(Bytes& b, int left, int top, int w, int h, uint8_t packed) {
    b.push_back(',');
    put16(b, left);
    put16(b, top);
    put16(b, w);
    put16(b, h);
    b.push_back(packed);
}

inline void put_image(Bytes& b, const ImageSpec& s) {
    uint8_t packed = s.interlaced ? 0x40 : 0;
    if (s.local_bits > 0) packed |= uint8_t(0x80 | (s.local_bits - 1));
    put_descriptor(b, s.left, s.top, s.w, s.h, packed);
    if (s.local_bits > 0) put_palette(b, s.local_bits);
    Bytes order;
    if (s.interlaced) {
        // Eight rows are written in the order 0, 4, 2, 6, 1, 3, 5, 7.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; p++)
            for (int y = start[p]; y < s.h; y += step[p])
                order.insert(order.end(), s.indices.begin() + y * s.w, s.indices.begin() + (y + 1) * s.w);
    } else {
        order = s.indices;
    }
    b.push_back(uint8_t(s.m));
    Bytes blocks = sub_blocks(lzw_encode(order, s.m, s.lzw));
    b.insert(b.end(), blocks.begin(), blocks.end());
}

inline void put_gce(Bytes& b, bool transparent, int index) {
    const uint8_t ext[] = {'!', 249, 4, uint8_t(transparent ? 1 : 0), 0, 0, uint8_t(index), 0};
    b.insert(b.end(), ext, ext + sizeof ext);
}

inline void put_comment(Bytes& b) {
    const uint8_t ext[] = {'!', 254, 3, 'h', 'i', '!', 0};
    b.insert(b.end(), ext, ext + sizeof ext);
}

} // namespace gif_fixture
