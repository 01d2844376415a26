// Reading a GIF file into its object model.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/file_check.h"
#include "base/files.h"
#include "base/log.h"
#include "gfx/gif.h"

namespace tv {

// Reading 0 at the end of the file is what stops the loops here: 0 is a sub-block terminator to
// the skipping and extension loops, and no known introducer to gif_read.
uint8_t gif_read_byte(FILE* file) {
    int c = std::fgetc(file);
    return c == EOF ? 0 : static_cast<uint8_t>(c);
}

int32_t gif_read_u16(FILE* file) {
    uint8_t b[2];
    if (std::fread(b, 1, 2, file) != 2) return 0;
    // The low byte comes first: 0x40, 0x01 gives 320.
    return b[0] | (b[1] << 8);
}

int32_t gif_read_block(FILE* file, uint8_t* dest, int32_t size) {
    if (size <= 0) return 0;
    size_t got = std::fread(dest, 1, static_cast<size_t>(size), file);
    if (got < static_cast<size_t>(size)) std::memset(dest + got, 0, static_cast<size_t>(size) - got);
    // The LZW decoder needs the true count to tell zeros that were in the file from the zeros
    // filled in here.
    return static_cast<int32_t>(got);
}

namespace {

// Zeroed memory matters: pointers start null and counts 0, so the gif_free functions can release
// an object that was only partly built.
template <class T> T* gif_new() {
    return static_cast<T*>(std::calloc(1, sizeof(T)));
}

// A colour table of 1 << (bits) entries of red, green, blue, stored as {255, red, green, blue}.
bool gif_read_palette(FILE* file, GifPalette* palette, int32_t bits) {
    // Both callers pass bits from 1 to 8, so a table has 2 to 256 entries.
    int32_t count = 1 << bits;
    palette->entries = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(count), 4));
    if (!palette->entries) return false;
    // Set only once the entries exist, because a length above 0 is what tells the composer to read
    // them.
    palette->length = count;
    for (int32_t i = 0; i < count; i++) {
        uint8_t rgb[3];
        gif_read_block(file, rgb, 3);
        uint8_t* e = palette->entries + i * 4;
        e[0] = 255;
        e[1] = rgb[0];
        e[2] = rgb[1];
        e[3] = rgb[2];
    }
    return true;
}

void gif_free_palette(GifPalette* palette) {
    if (!palette) return;
    std::free(palette->entries);
    std::free(palette);
}

// Skips data sub-blocks up to the zero-size terminator (or the end of the file).
void gif_skip_sub_blocks(FILE* file) {
    for (;;) {
        uint8_t size = gif_read_byte(file);
        if (size == 0) return;
        // A seek beyond the end of the file can succeed; the next size byte then reads as 0 and
        // ends the loop.
        if (std::fseek(file, size, SEEK_CUR) != 0) return;
    }
}

void gif_free_image(GifImage* image) {
    if (!image) return;
    gif_free_palette(image->table);
    // The row pointers all lead into row_block, so the rows are never freed one by one.
    std::free(image->rows);
    std::free(image->row_block);
    std::free(image);
}

void gif_free_extension(GifExtension* ext) {
    if (!ext) return;
    for (int32_t i = 0; i < ext->data_count; i++) {
        if (ext->data[i]) std::free(ext->data[i]->bytes);
        std::free(ext->data[i]);
    }
    std::free(ext->data);
    std::free(ext);
}

void gif_free_block(GifBlock* block) {
    if (!block) return;
    gif_free_image(block->image);
    gif_free_extension(block->extension);
    std::free(block);
}

// Appends a pointer to a growing array of count entries.
template <class T> bool gif_append(T*** array, int32_t* count, T* item) {
    // A count of 0 or a power of two means the array is full. At n = 4 it grows to 8 entries, 5 to
    // 7 need no call, and at n = 8 it grows to 16. On failure the old array and count stand, and
    // the item still belongs to the caller.
    int32_t n = *count;
    // Grow by doubling: capacity is the next power of two at or above n + 1.
    if ((n & (n - 1)) == 0) {
        size_t capacity = n == 0 ? 1 : static_cast<size_t>(n) * 2;
        T** grown = static_cast<T**>(std::realloc(*array, capacity * sizeof(T*)));
        if (!grown) return false;
        *array = grown;
    }
    (*array)[n] = item;
    *count = n + 1;
    return true;
}

// Image descriptor, optional local table and the decoded rows. Null when refused or out of memory;
// the image's data is then skipped.
GifImage* gif_read_image(FILE* file, GifFile* gif) {
    GifImage* image = gif_new<GifImage>();
    if (image) image->table = gif_new<GifPalette>();
    if (!image || !image->table) {
        log("gif alloc error");
        gif_free_image(image);
        return nullptr;
    }
    image->left = gif_read_u16(file);
    image->top = gif_read_u16(file);
    image->width = gif_read_u16(file);
    image->height = gif_read_u16(file);
    // For example 0x87 means a local table of 8 bits, so 256 entries, and rows that are not
    // interlaced.
    uint8_t packed = gif_read_byte(file);
    image->has_table = (packed >> 7) & 1;
    image->interlaced = (packed >> 6) & 1;
    image->sorted = (packed >> 5) & 1;
    image->reserved = (packed >> 3) & 3;
    if (image->has_table) {
        image->table_bits = static_cast<uint8_t>((packed & 7) + 1);
        if (!gif_read_palette(file, image->table, image->table_bits)) {
            log("gif alloc error");
            gif_free_image(image);
            return nullptr;
        }
    }

    // Needs 64 bits: two sides of 65,535 give 4,294,836,225.
    int64_t area = int64_t{image->width} * image->height;
    if (area > GIF_MAX_AREA || gif->index_total + area > GIF_MAX_INDEX_TOTAL) {
        log("gif: image %d x %d refused (too large)", image->width, image->height);
        // Even a refused image must be read past, code size byte and sub-blocks both, or gif_read
        // would take its data for the next introducer.
        gif_read_byte(file); // minimum code size
        gif_skip_sub_blocks(file);
        gif_free_image(image);
        return nullptr;
    }
    image->rows =
        static_cast<uint8_t**>(std::calloc(static_cast<size_t>(image->height) + 1, sizeof(uint8_t*)));
    // As with the row array, the one extra element keeps an image of no area from looking like a
    // failed allocation.
    image->row_block = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(area) + 1, 1));
    GifDecoder* decoder = gif_new<GifDecoder>();
    if (!image->rows || !image->row_block || !decoder) {
        log("gif alloc error");
        std::free(decoder);
        gif_read_byte(file);
        gif_skip_sub_blocks(file);
        gif_free_image(image);
        return nullptr;
    }
    // Counted only after the allocations succeed, so refused images do not use up the file's
    // total.
    gif->index_total += area;
    for (int32_t y = 0; y < image->height; y++) image->rows[y] = image->row_block + int64_t{y} * image->width;

    // One decoder serves the whole image, and its rows must be asked for in file order: a string
    // that runs past the end of one row stays on the decoder's stack and begins the next.
    gif_lzw_init(decoder, gif_read_byte(file));
    if (image->interlaced) {
        // The file holds every 8th row first, then the gaps. With 10 rows the order is 0, 8, then
        // 4, then 2, 6, then 1, 3, 5, 7, 9; each goes straight to its final place.
        static const int32_t START[4] = {0, 4, 2, 1}, STEP[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; pass++)
            for (int32_t y = START[pass]; y < image->height; y += STEP[pass])
                gif_lzw_decode(file, decoder, image->rows[y], image->width);
    } else {
        for (int32_t y = 0; y < image->height; y++)
            gif_lzw_decode(file, decoder, image->rows[y], image->width);
    }
    // The decoder takes whole sub-blocks, so the file stands at a size byte here. If it has
    // already met the terminator, skipping again would swallow the blocks that follow.
    if (!decoder->end_of_data) gif_skip_sub_blocks(file);
    image->damaged = decoder->damaged;
    std::free(decoder);
    return image;
}

// Label byte, then data sub-blocks until one of size 0.
GifExtension* gif_read_extension(FILE* file) {
    GifExtension* ext = gif_new<GifExtension>();
    if (!ext) {
        log("gif alloc error");
        return nullptr;
    }
    ext->code = gif_read_byte(file);
    for (;;) {
        uint8_t size = gif_read_byte(file);
        if (size == 0) break;
        GifData* data = gif_new<GifData>();
        if (data) data->bytes = static_cast<uint8_t*>(std::malloc(size));
        if (!data || !data->bytes || !gif_append(&ext->data, &ext->data_count, data)) {
            log("gif alloc error");
            if (data) std::free(data->bytes);
            std::free(data);
            gif_skip_sub_blocks(file);
            break;
        }
        data->size = size;
        // Bytes the file does not hold become 0, so all of the stated size can be read later.
        gif_read_block(file, data->bytes, size);
    }
    return ext;
}

} // namespace

// The caller supplies the screen and its table already allocated. Once the screen is accepted the
// result is 0, however few blocks follow, and on -1 the caller still owns the object.
int gif_read(FILE* file, GifFile* gif) {
    gif_read_block(file, reinterpret_cast<uint8_t*>(gif->header), 6);
    // The header has 8 bytes, which leaves room to end the 6 read with a zero. Only the first
    // three are compared, so the version does not matter.
    gif->header[6] = 0;
    if (std::memcmp(gif->header, "GIF", 3) != 0) return -1;

    GifScreen* screen = gif->screen;
    screen->width = gif_read_u16(file);
    screen->height = gif_read_u16(file);
    uint8_t packed = gif_read_byte(file);
    screen->background = gif_read_byte(file);
    screen->aspect = gif_read_byte(file);
    screen->has_table = (packed >> 7) & 1;
    screen->colour_resolution = static_cast<uint8_t>(((packed >> 4) & 7) + 1);
    screen->sorted = (packed >> 3) & 1;
    screen->table_bits = static_cast<uint8_t>((packed & 7) + 1);
    // The limit itself is allowed: 4096 x 4096 is exactly 1 << 24, while 5000 x 4000 is refused.
    // An empty screen passes here and is turned away only by gif_gives_frames.
    if (int64_t{screen->width} * screen->height > GIF_MAX_AREA) {
        log("gif: screen %d x %d refused (too large)", screen->width, screen->height);
        return -1;
    }
    if (screen->has_table && !gif_read_palette(file, screen->table, screen->table_bits)) {
        log("gif alloc error");
        return -1;
    }

    for (;;) {
        uint8_t introducer = gif_read_byte(file);
        // The closing ';', the 0 read at the end of the file and any unknown byte all end the list
        // without an error.
        if (introducer != ',' && introducer != '!') break;
        GifImage* image = nullptr;
        GifExtension* ext = nullptr;
        if (introducer == ',') {
            image = gif_read_image(file, gif);
            // A refused image leaves no block behind, and reading goes on after its data.
            if (!image) continue;
        } else {
            ext = gif_read_extension(file);
            if (!ext) break;
        }
        GifBlock* block = gif_new<GifBlock>();
        if (block) {
            block->introducer = introducer;
            block->image = image;
            block->extension = ext;
        }
        if (!block || !gif_append(&gif->blocks, &gif->block_count, block)) {
            log("gif alloc error");
            // The image and the extension are freed through the local pointers, and the block as a
            // bare record; gif_free_block would free them a second time.
            gif_free_image(image);
            gif_free_extension(ext);
            std::free(block);
            break;
        }
    }
    return 0;
}

GifFile* gif_from_stream(FILE* file) {
    GifFile* gif = gif_new<GifFile>();
    if (gif) {
        std::memcpy(gif->header, "GIF87a", 7);
        gif->screen = gif_new<GifScreen>();
        if (gif->screen) gif->screen->table = gif_new<GifPalette>();
    }
    if (!gif || !gif->screen || !gif->screen->table) {
        log("gif alloc error");
        // Copes with whichever of the three allocations is missing. The stream stays open, as it
        // is the caller's.
        gif_free(gif);
        return nullptr;
    }
    if (gif_read(file, gif) != 0) {
        gif_free(gif);
        return nullptr;
    }
    return gif;
}

GifFile* gif_open_path(const char* path) {
    if (!file_path_regular(path)) return nullptr;
    FILE* file = file_host_stream(path);
    if (!file) return nullptr;
    GifFile* gif = gif_from_stream(file);
    // Closed whether or not the read succeeded; the object holds its own copy of everything it
    // needs.
    std::fclose(file);
    return gif;
}

GifFile* gif_open(const DatName& name) {
    return name.ok() ? gif_open_path(file_dat_path(name).c_str()) : nullptr;
}

namespace {

// True when the show can play the GIF read from the path: its screen, the size of every frame, is not
// empty, it has an image, and its first image decodes whole and has a colour table, so that it gives a
// first frame; else false, with what is wrong. Of the later images the first that does not decode
// whole is told, kept as it decoded, and the first without a colour table, where the frames end.
bool gif_gives_frames(const GifFile* gif, const char* path) {
    if (gif->screen->width <= 0 || gif->screen->height <= 0) {
        log("> gfxlib < gif %s: its screen is empty (%d x %d)", path, gif->screen->width,
            gif->screen->height);
        return false;
    }
    // Both damaged and no_table hold the number of the first such image, counted from 1, with 0
    // for none. Extension blocks are not counted, nor are refused images, which have no block.
    int32_t images = 0, damaged = 0, no_table = 0;
    const GifImage* first = nullptr;
    const bool screen_table = gif->screen->table->length > 0;
    for (int32_t i = 0; i < gif->block_count; i++) {
        const GifImage* image = gif->blocks[i]->image;
        if (!image) continue;
        ++images;
        if (!first) first = image;
        if (image->damaged && !damaged) damaged = images;
        // The same choice of table as in gif_frame_to_picture, so this names the image at which
        // composing will stop.
        if (image->table->length == 0 && !screen_table && !no_table) no_table = images;
    }
    if (!first) {
        log("> gfxlib < gif %s: no image", path);
        return false;
    }
    // A first image at fault means no usable first frame, so the file is refused; from the second
    // on, the log lines below are enough.
    if (damaged == 1) {
        log("> gfxlib < gif %s: its first image does not decode", path);
        return false;
    }
    if (no_table == 1) {
        log("> gfxlib < gif %s: its first image has no colour table", path);
        return false;
    }
    if (damaged > 0)
        log("> gfxlib < gif %s: image %d of %d does not decode whole; it is kept as it decoded", path,
            damaged, images);
    if (no_table > 0)
        log("> gfxlib < gif %s: image %d of %d has no colour table; the frames end before it", path, no_table,
            images);
    return true;
}

} // namespace

GifFile* gif_load(const DatName& name) {
    GifFile* gif = gif_open(name);
    // Nothing is composed for this test; it looks only at the object and the damage marks left by
    // decoding.
    if (gif && !gif_gives_frames(gif, file_dat_path(name).c_str())) {
        gif_free(gif);
        gif = nullptr;
    }
    // As a picture that does not load is told; a name the gate refused has its own line.
    if (!gif && name.ok()) logf("FILEREAD ERROR: %s", name.c_str());
    return gif;
}

// Takes null and partly built objects. Children go before the records that point to them, so the
// screen's table is freed before the screen.
void gif_free(GifFile* gif) {
    if (!gif) return;
    for (int32_t i = 0; i < gif->block_count; i++) gif_free_block(gif->blocks[i]);
    std::free(gif->blocks);
    if (gif->screen) gif_free_palette(gif->screen->table);
    std::free(gif->screen);
    std::free(gif);
}

} // namespace tv
