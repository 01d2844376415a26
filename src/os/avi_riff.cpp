/*
 * Walks the RIFF chunks of an AVI file to collect one AviStreamHeader per stream list.
 * avi_riff_read checks the file's form, finds the header list, loads it whole and hands it to
 * avi_riff_parse_hdrl, which passes each stream list on to avi_parse_strl. Both parsers compare a
 * chunk's declared length with the bytes left before they read its body, and one chunk that does
 * not fit fails the whole parse.
 */
#include "os/avi_riff.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "os/file_kind.h"

namespace tv {

namespace {

constexpr uint32_t RIFF = avi_fourcc('R', 'I', 'F', 'F');
constexpr uint32_t AVI_ = avi_fourcc('A', 'V', 'I', ' ');
constexpr uint32_t LIST = avi_fourcc('L', 'I', 'S', 'T');
constexpr uint32_t HDRL = avi_fourcc('h', 'd', 'r', 'l');
constexpr uint32_t STRL = avi_fourcc('s', 't', 'r', 'l');
constexpr uint32_t STRH = avi_fourcc('s', 't', 'r', 'h');
constexpr uint32_t STRF = avi_fourcc('s', 't', 'r', 'f');
constexpr uint32_t HDRL_MAX = 1u << 20; // a header list larger than this is not an honest one

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int16_t le16s(const uint8_t* p) {
    return int16_t(uint16_t(p[0] | p[1] << 8));
}

// One "strl" list: its header and, for video, the bitmap format.
bool avi_parse_strl(const uint8_t* data, size_t size, AviStreamHeader* h) {
    bool have_header = false;
    for (size_t at = 0; at + 8 <= size;) {
        uint32_t id = le32(data + at), len = le32(data + at + 4);
        const uint8_t* body = data + at + 8;
        // The loop condition holds at + 8 <= size, so this subtraction cannot wrap.
        if (len > size - at - 8) return false;
        if (id == STRH) {
            // The fields below end at byte 36 and the rectangle takes bytes 48 to 55, so a 48-byte
            // header passes and its rectangle stays zero.
            if (len < 48) return false;
            h->type = le32(body);
            h->handler = le32(body + 4);
            h->scale = le32(body + 20);
            h->rate = le32(body + 24);
            h->start = le32(body + 28);
            h->length = le32(body + 32);
            if (len >= 56) {
                h->left = le16s(body + 48);
                h->top = le16s(body + 50);
                h->right = le16s(body + 52);
                h->bottom = le16s(body + 54);
            }
            have_header = true;
        } else if (id == STRF && have_header && h->type == AVI_STREAM_VIDEO && len >= 12) {
            int32_t w = int32_t(le32(body + 4)), ht = int32_t(le32(body + 8));
            h->format_width = w;
            // INT32_MIN has no positive counterpart, so it counts as no height; -240 becomes 240.
            h->format_height = ht == INT32_MIN ? 0 : (ht < 0 ? -ht : ht);
        }
        // Chunks start at even offsets: a 5-byte body advances 8 + 5 + 1 = 14.
        at += 8 + size_t(len) + (len & 1);
    }
    return have_header;
}

} // namespace

// On false, streams may still hold the headers parsed before the damaged chunk.
bool avi_riff_parse_hdrl(const uint8_t* data, size_t size, std::vector<AviStreamHeader>* streams) {
    streams->clear();
    for (size_t at = 0; at + 8 <= size;) {
        uint32_t id = le32(data + at), len = le32(data + at + 4);
        if (len > size - at - 8) return false;
        if (id == LIST && len >= 4 && le32(data + at + 8) == STRL) {
            AviStreamHeader h{};
            if (!avi_parse_strl(data + at + 12, len - 4, &h)) return false;
            streams->push_back(h);
        }
        at += 8 + size_t(len) + (len & 1);
    }
    return true;
}

bool avi_riff_read(const char* path, std::vector<AviStreamHeader>* streams) {
    // Read through a checked open: a FIFO in the file's place would hold a plain open for good.
    bool refused = false;
    const int fd = os_open_regular(path, &refused);
    std::unique_ptr<FILE, int (*)(FILE*)> f(fd >= 0 ? ::fdopen(fd, "rb") : nullptr, std::fclose);
    if (!f) {
        // When fdopen fails, the descriptor has no FILE to close it.
        if (fd >= 0) ::close(fd);
        return false;
    }
    uint8_t head[12];
    if (std::fread(head, 1, 12, f.get()) != 12 || le32(head) != RIFF || le32(head + 8) != AVI_) return false;
    // The header list comes first in an AVI file; other chunks before it (padding) are skipped.
    for (int chunks = 0; chunks < 16; ++chunks) {
        uint8_t chunk[12];
        if (std::fread(chunk, 1, 8, f.get()) != 8) return false;
        uint32_t id = le32(chunk), len = le32(chunk + 4);
        if (id == LIST) {
            if (len < 4 || std::fread(chunk + 8, 1, 4, f.get()) != 4) return false;
            if (le32(chunk + 8) == HDRL) {
                // len is at least 4 here, so len - 4 cannot wrap; the cap must come before the
                // allocation.
                if (len - 4 > HDRL_MAX) return false;
                std::vector<uint8_t> body(len - 4);
                if (std::fread(body.data(), 1, body.size(), f.get()) != body.size()) return false;
                return avi_riff_parse_hdrl(body.data(), body.size(), streams);
            }
            // The list type is already read. Taking off 4 keeps the parity, so the pad byte below
            // stays right.
            len -= 4;
        }
        // A seek past the end still succeeds; the next fread then fails and ends the search.
        if (std::fseek(f.get(), long(len) + (len & 1), SEEK_CUR) != 0) return false;
    }
    return false;
}

} // namespace tv
