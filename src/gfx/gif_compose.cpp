// Composing the images of a GIF into full-screen 32-bit frames, each drawn over the previous one.
#include <cstdlib>
#include <cstring>

#include "base/log.h"
#include "gfx/gif.h"

namespace tv {

namespace {

// The transparent index of a graphic control extension whose flag is set, else -1.
int32_t gif_transparent_index(const GifExtension* ext) {
    if (!ext || ext->code != 249 || ext->data_count < 1) return -1;
    const GifData* data = ext->data[0];
    // Bit 0 of the first byte says that the index in the fourth byte counts. The -1 returned
    // otherwise equals no colour index, since those are 0 to 255.
    if (data->size != 4 || (data->bytes[0] & 1) == 0) return -1;
    return data->bytes[3];
}

} // namespace

Picture* gif_frame_to_picture(const GifImage* image, const GifExtension* extension, const GifScreen* screen,
                              const Picture* previous) {
    // A local table replaces the screen's as a whole. With neither there are no colours to draw
    // with, and the null returned ends the frames in gif_to_pictures.
    const GifPalette* table = image->table->length > 0 ? image->table : screen->table;
    if (table->length == 0) return nullptr;
    int32_t transparent = gif_transparent_index(extension);

    int32_t sw = screen->width, sh = screen->height;
    size_t bytes = static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4;
    Picture* picture = static_cast<Picture*>(std::calloc(1, sizeof(Picture)));
    // The 4 spare bytes keep the size above zero for an empty screen, so that null can only mean a
    // failed allocation. Pixels that no image ever covers stay 0, alpha included.
    uint8_t* pixels = picture ? static_cast<uint8_t*>(std::calloc(bytes + 4, 1)) : nullptr;
    if (!pixels) {
        log("gif alloc error");
        std::free(picture);
        return nullptr;
    }
    picture->kind = PIC_32;
    picture->width = sw;
    picture->height = sh;
    picture->pixels = pixels;
    // Starting from the previous frame lets a small image change only its own rectangle; skipped
    // pixels show what was there before.
    if (previous && previous->pixels && previous->width == sw && previous->height == sh)
        std::memcpy(pixels, previous->pixels, bytes);

    // Pixels outside the screen are clipped; indices past the table are skipped like transparent ones.
    uint32_t* out = picture->pixels32();
    for (int32_t y = 0; y < image->height; y++) {
        int64_t sy = int64_t{image->top} + y;
        // Left and top are read as unsigned 16-bit values, so an image can only stick out to the
        // right or below, and the first coordinate outside ends the loop.
        if (sy >= sh) break;
        const uint8_t* row = image->rows[y];
        for (int32_t x = 0; x < image->width; x++) {
            int64_t sx = int64_t{image->left} + x;
            if (sx >= sw) break;
            int32_t index = row[x];
            if (index == transparent || index >= table->length) continue;
            const uint8_t* e = table->entries + index * 4;
            out[sy * sw + sx] = 0xFF000000u | (uint32_t{e[1]} << 16) | (uint32_t{e[2]} << 8) | e[3];
        }
    }
    return picture;
}

Picture** gif_to_pictures(int* count, GifFile* gif) {
    *count = 0;
    if (!gif) return nullptr;
    int32_t images = 0;
    for (int32_t i = 0; i < gif->block_count; i++)
        if (gif->blocks[i]->image) images++;
    // One spare entry gives a file without images a valid, empty array with count 0; null is left
    // for a missing object or no memory.
    Picture** pictures =
        static_cast<Picture**>(std::calloc(static_cast<size_t>(images) + 1, sizeof(Picture*)));
    if (!pictures) {
        log("gif alloc error");
        return nullptr;
    }
    *count = images;

    int64_t frame_area = int64_t{gif->screen->width} * gif->screen->height;
    const GifExtension* extension = nullptr;
    int32_t made = 0;
    for (int32_t i = 0; i < gif->block_count; i++) {
        const GifBlock* block = gif->blocks[i];
        if (block->extension) extension = block->extension;
        if (!block->image) continue;
        // Counts the frame about to be made. At 1920 x 1080 a frame has 2,073,600 pixels, so with
        // the limit of 1 << 27 the 65th is refused and the 64 before it are returned.
        if ((made + 1) * frame_area > GIF_MAX_FRAME_TOTAL) {
            log("gif: %d frames of %d x %d refused (too large)", images, gif->screen->width,
                gif->screen->height);
            *count = made;
            break;
        }
        Picture* picture = gif_frame_to_picture(block->image, extension, gif->screen,
                                                made > 0 ? pictures[made - 1] : nullptr);
        if (!picture) {
            *count = made;
            break;
        }
        pictures[made++] = picture;
    }
    return pictures;
}

} // namespace tv
