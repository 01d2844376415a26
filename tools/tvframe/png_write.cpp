/*
 * Encodes a frame as PNG in memory, then writes it to disk in one go. Rows of RGB bytes are
 * gathered, zlib packs them into one stream, and three chunks follow the signature. The file is
 * opened only once encoding has succeeded, so a refused size or failed compression leaves an
 * existing one untouched.
 */
#include "png_write.h"

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tv {

namespace {

// High byte first, as PNG wants: 1280 comes out as 00 00 05 00.
void put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts the data alone, but the CRC covers type and data.
void chunk(std::string& file, const char* type, const std::string& data) {
    put32(file, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    file += body;
    put32(file, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

} // namespace

bool png_write(const char* path, const uint32_t* pixels, int32_t width, int32_t height) {
    if (!pixels || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw;
    raw.reserve(size_t(height) * (1 + size_t(width) * 3));
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (int32_t x = 0; x < width; ++x) {
            uint32_t p = pixels[size_t(y) * width + x];
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
        }
    }
    // compress2 takes the capacity in packed_size and leaves the real length there, hence the
    // resize.
    uLongf packed_size = compressBound(raw.size());
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, raw.data(), raw.size(), 9) != Z_OK)
        return false;
    packed.resize(packed_size);
    std::string header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    std::string file("\x89PNG\r\n\x1a\n", 8);
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", "");
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // Buffered bytes may fail only at the close, so its result counts too.
    return std::fclose(f) == 0 && ok;
}

} // namespace tv
