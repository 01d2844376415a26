// The clips' 36 x 27 thumbnails: from the list's thumbnail cache when it still fits the list, else
// from a picture beside each clip or made from the clip's middle frame, after which the cache is
// written again. The cache is one TGA picture: a header row with the list hash and the clip count in
// its blue bytes, then 27 rows a clip.
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "gfx/picture_ops.h"
#include "gfx/scale.h"
#include "gfx/tga.h"
#include "modules/picture/aviplay/aviplay_parts.h"

namespace tv {

using namespace aviplay;

namespace {

constexpr int32_t TW = AVIPLAY_THUMB_W, TH = AVIPLAY_THUMB_H;

// The cache beside the main list; refused with it.
DatName cache_name() {
    const DatName list = aviplay_main_list();
    return list.ok() ? file_dat_name(FileOrigin{"aviplay"}, list.str() + ".thumbcache") : DatName();
}

bool thumb_fits(const Picture& p) {
    return p.pixels && p.kind == PIC_32 && p.width == TW && p.height == TH;
}

// Every clip's thumbnail from the cache; false when it is missing or does not fit the list read.
bool read_cache() {
    const DatName name = cache_name();
    if (!file_exists(name)) return false;
    Picture cache{};
    // The cache is the file this module wrote under dat/.
    if (tga_load(name, &cache) != 0 || !cache.pixels || cache.kind != PIC_32 || cache.width != TW ||
        cache.height < 1) {
        gfx_pic_free(&cache);
        return false;
    }
    const uint32_t* header = cache.pixels32();
    uint32_t hash = 0;
    for (int32_t i = 0; i < 4; ++i) hash |= (header[i] & 0xFF) << (8 * i);
    const int32_t count = static_cast<int32_t>((header[4] & 0xFF) | (header[5] & 0xFF) << 8);
    // The stored count must match both the picture's height and the clips read.
    const bool valid = (cache.height - 1) / TH == count && hash == list_hash && count == bank.clip_count;
    if (valid) {
        for (int32_t i = 0; i < bank.clip_count; ++i) {
            Picture& t = bank.clips[i].thumb;
            if (!gfx_pic_alloc(&t, TW, TH)) continue;
            std::memcpy(t.pixels, cache.pixels32() + int64_t{1 + TH * i} * TW, TW * TH * 4);
        }
    }
    gfx_pic_free(&cache);
    return valid;
}

void make_thumbnail(ClipEntry* c) {
    Picture& t = c->thumb;
    const DatName& thumb = c->thumb_name;
    if (file_exists(thumb)) {
        tga_load(thumb, &t);
        if (thumb_fits(t)) return;
        gfx_pic_free(&t);
    }
    AviClip reader{};
    const uint32_t* frame = nullptr;
    if (clip_open(c, &reader)) frame = frame_fetch(&reader, c->frame_count / 2);
    if (frame) {
        gfx_preview(frame, c->width, c->height, &t, 1);
        if (t.pixels) tga_save(thumb, t.pixels32(), TW, TH);
    } else {
        log("AVI %s CORRUPTED ? can't create thumbnail..", c->path);
        gfx_pic_free(&t);
    }
    avi_close(&reader);
}

} // namespace

void aviplay_cache_write() {
    const DatName name = cache_name();
    if (bank.clip_count > AVIPLAY_CACHE_MAX_CLIPS) {
        log("AVIPLAY: %d clips are too many for a thumbnail cache", static_cast<int>(bank.clip_count));
        return;
    }
    const int32_t height = bank.clip_count * TH + 1;
    uint32_t* pixels = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(TW) * height, 4));
    if (!pixels) return;
    for (int32_t i = 0; i < 4; ++i) pixels[i] = (list_hash >> (8 * i)) & 0xFF;
    pixels[4] = static_cast<uint32_t>(bank.clip_count) & 0xFF;
    pixels[5] = (static_cast<uint32_t>(bank.clip_count) >> 8) & 0xFF;
    for (int32_t i = 0; i < bank.clip_count; ++i)
        if (thumb_fits(bank.clips[i].thumb))
            std::memcpy(pixels + int64_t{1 + TH * i} * TW, bank.clips[i].thumb.pixels, TW * TH * 4);
    // The save replaces the old cache whole, or leaves it when it fails.
    tga_save(name, pixels, TW, height);
    std::free(pixels);
}

void aviplay_thumbnails() {
    if (read_cache()) return;
    for (int32_t i = 0; i < bank.clip_count; ++i) make_thumbnail(&bank.clips[i]);
    aviplay_cache_write();
}

} // namespace tv
