#include "gfx/tga.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fd_io.h"
#include "base/file_check.h"
#include "base/file_names.h"
#include "base/file_write.h"
#include "base/files.h"
#include "base/log.h"
#include "base/pack.h"

namespace tv {

namespace {

constexpr size_t TGA_HEADER = 18;
constexpr size_t TGA_MAP_BYTES = 768;

uint32_t u16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

// Where an image's parts lie, read from its 18-byte header.
struct TgaLayout {
    uint32_t type, bpp, w, h;
    size_t start;     // the colour map of a type 1 image, else the pixels
    size_t pixels_at; // the first stored pixel
    size_t count;     // pixels: at most 65535 x 65535, well inside size_t
    size_t bytes() const { return pixels_at + count * bpp; }
};

// Checks the header; false (logged) for an image the readers do not take.
bool tga_layout(const uint8_t* header, bool mapped_allowed, const char* what, TgaLayout* l) {
    l->type = header[2];
    uint32_t depth = header[16];
    l->w = u16(header + 12);
    l->h = u16(header + 14);
    // An ID field, and a colour map in a grey or true-colour image, are skipped.
    l->start = TGA_HEADER + header[0];
    if (l->type != 1 && header[1] == 1) l->start += size_t(u16(header + 5)) * ((header[7] + 7u) / 8u);
    if (l->type == 3 && depth == 8)
        l->bpp = 1;
    else if (l->type == 2 && (depth == 24 || depth == 32))
        l->bpp = depth / 8;
    else if (l->type == 1 && mapped_allowed && depth == 8)
        l->bpp = 1;
    else {
        log("> gfxlib < tga %s: image type %u with %u bits is not read", what, l->type, depth);
        return false;
    }
    if (l->w == 0 || l->h == 0) {
        log("> gfxlib < tga %s: empty image", what);
        return false;
    }
    l->pixels_at = l->start + (l->type == 1 ? TGA_MAP_BYTES : 0);
    l->count = size_t(l->w) * l->h;
    return true;
}

void log_truncated(const char* what, const TgaLayout& l) {
    log("> gfxlib < tga %s: %u x %u image truncated", what, l.w, l.h);
}

// Decodes an uncompressed TGA image held in memory; the picture is changed only on success.
int tga_decode(const uint8_t* data, size_t length, Picture* picture, bool mapped_allowed, const char* what) {
    if (length < TGA_HEADER) {
        log("> gfxlib < tga %s: shorter than its header", what);
        return -1;
    }
    TgaLayout l{};
    if (!tga_layout(data, mapped_allowed, what, &l)) return -1;
    const uint32_t type = l.type, bpp = l.bpp, w = l.w, h = l.h;
    const size_t start = l.start, count = l.count;
    if (l.pixels_at > length || (length - l.pixels_at) / bpp < count) {
        log_truncated(what, l);
        return -1;
    }
    const uint8_t* in = data + l.pixels_at;
    if (type == 2) {
        auto* out = static_cast<uint32_t*>(std::malloc(count * 4));
        if (!out) return -1;
        for (uint32_t n = 0; n < h; ++n) {
            const uint8_t* s = in + size_t(n) * w * bpp;
            uint32_t* d = out + size_t(h - 1 - n) * w;
            for (uint32_t x = 0; x < w; ++x, s += bpp)
                d[x] = uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 |
                       (bpp == 4 ? uint32_t(s[3]) << 24 : 0xFF000000u);
        }
        picture->pixels = reinterpret_cast<uint8_t*>(out);
        picture->kind = PIC_32;
    } else {
        auto* out = static_cast<uint8_t*>(std::malloc(count));
        uint8_t *planes = nullptr, *rgb = nullptr;
        if (type == 1) {
            planes = static_cast<uint8_t*>(std::malloc(TGA_MAP_BYTES));
            rgb = static_cast<uint8_t*>(std::malloc(TGA_MAP_BYTES));
        }
        if (!out || (type == 1 && (!planes || !rgb))) {
            std::free(out);
            std::free(planes);
            std::free(rgb);
            return -1;
        }
        for (uint32_t n = 0; n < h; ++n) std::memcpy(out + size_t(h - 1 - n) * w, in + size_t(n) * w, w);
        if (type == 1) {
            // Index i becomes 255 - i; both palettes are indexed by the new value.
            const uint8_t* map = data + start;
            for (int i = 0; i < 256; ++i) {
                int v = 255 - i;
                planes[v] = map[3 * i];
                planes[256 + v] = map[3 * i + 1];
                planes[512 + v] = map[3 * i + 2];
                rgb[3 * v] = map[3 * i + 2];
                rgb[3 * v + 1] = map[3 * i + 1];
                rgb[3 * v + 2] = map[3 * i];
            }
            for (size_t i = 0; i < count; ++i) out[i] = uint8_t(255 - out[i]);
            picture->palette_planes = planes;
            picture->palette_rgb = rgb;
        }
        picture->pixels = out;
        picture->kind = PIC_8;
    }
    picture->width = int32_t(w);
    picture->height = int32_t(h);
    return 0;
}

// Reads the header, checks it against the file's length, then reads the image's bytes; false when the
// file cannot be opened, is refused, is shorter than its header says, or a read comes up short.
bool read_image(const char* path, std::string* out) {
    int64_t size = -1;
    int fd = file_open_regular(path, &size);
    if (fd < 0) return false;
    uint8_t header[TGA_HEADER];
    TgaLayout l{};
    bool ok = size >= int64_t{TGA_HEADER} && fd_read_full(fd, header, sizeof header);
    if (!ok) log("> gfxlib < tga %s: shorter than its header", path);
    ok = ok && tga_layout(header, true, path, &l);
    if (ok && int64_t(l.bytes()) > size) {
        log_truncated(path, l);
        ok = false;
    }
    if (ok) {
        out->assign(reinterpret_cast<const char*>(header), sizeof header);
        out->resize(l.bytes());
        ok = fd_read_full(fd, out->data() + TGA_HEADER, l.bytes() - TGA_HEADER);
        if (!ok) log("> gfxlib < tga %s: a read came up short", path);
    }
    ::close(fd);
    return ok;
}

} // namespace

int tga_load_path(const char* path, Picture* picture) {
    std::string data;
    if (!read_image(path, &data)) return -1;
    return tga_decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), picture, true, path);
}

int tga_load(const DatName& name, Picture* picture) {
    if (!name.ok()) return -1;
    return tga_load_path(file_dat_path(name).c_str(), picture);
}

int tga_load_pack(const DatName& name, Picture* picture) {
    const FileSpot spot = file_spot(name);
    if (!spot.offset) return -1;
    uint8_t* block = nullptr;
    int32_t length = pack_read_entry(spot.path.c_str(), spot.offset, spot.size, &block);
    if (length < 0) return -1;
    int result = tga_decode(block, size_t(length), picture, false, "pack entry");
    std::free(block);
    return result;
}

namespace {

// The picture as a 24-bit TGA file at the path, written whole.
int save_at(const char* name, const std::string& path, const uint32_t* pixels, int32_t width,
            int32_t height) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
        log("> gfxlib < tga_save %s: size %d x %d cannot be written", name, width, height);
        return -1;
    }
    size_t body = size_t(width) * size_t(height) * 3;
    auto* buffer = static_cast<uint8_t*>(std::malloc(TGA_HEADER + body));
    if (!buffer) return -1;
    uint8_t* h = buffer;
    std::memset(h, 0, TGA_HEADER);
    h[2] = 2;
    h[12] = uint8_t(width);
    h[13] = uint8_t(width >> 8);
    h[14] = uint8_t(height);
    h[15] = uint8_t(height >> 8);
    h[16] = 24;
    uint8_t* o = buffer + TGA_HEADER;
    for (int32_t r = height - 1; r >= 0; --r) {
        const uint32_t* row = pixels + size_t(r) * width;
        for (int32_t x = 0; x < width; ++x) {
            *o++ = uint8_t(row[x]);
            *o++ = uint8_t(row[x] >> 8);
            *o++ = uint8_t(row[x] >> 16);
        }
    }
    // Written whole through a temporary name: a failed save leaves the old picture, or none.
    const bool ok = file_write_atomic(path, buffer, TGA_HEADER + body, 0644);
    std::free(buffer);
    if (!ok) {
        log("> gfxlib < tga_save: writing %s failed", path.c_str());
        return -1;
    }
    return 0;
}

} // namespace

int tga_save(const DatName& name, const uint32_t* pixels, int32_t width, int32_t height) {
    if (!name.ok()) return -1;
    // A new picture is written under dat/ even when what it belongs to lies in the pack.
    file_make_folders(name);
    return save_at(name.c_str(), file_dat_path(name), pixels, width, height);
}

int tga_save_path(const char* path, const uint32_t* pixels, int32_t width, int32_t height) {
    if (!file_show_folder_name(FileOrigin{"tga_save"}, path).ok()) return -1;
    std::string host(path);
    for (char& c : host)
        if (c == '\\') c = '/';
    return save_at(path, host, pixels, width, height);
}

} // namespace tv
