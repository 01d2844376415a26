// JPEG writing through libjpeg, for the generated pictures (the library itself only reads JPEG).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "tvcontent.h"

namespace tv {

namespace {

// Compresses 8-bit samples into a JPEG in memory and returns the bytes as a string. Both public
// functions end here: the grey one passes its pixels straight on, the colour one first repacks
// each 32-bit pixel into three bytes, dropping the top byte. Rows must be packed without padding,
// since each row's address is computed from width and components.
std::string jpeg_encode(const uint8_t* rows, int32_t width, int32_t height, int32_t components,
                        int32_t quality) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so it is set before them; the quality comes after, or
    // the defaults would replace its tables.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rows + size_t(c.next_scanline) * width * components);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // libjpeg allocated this buffer with malloc, so it is copied into the string before being
    // freed here.
    std::string bytes(reinterpret_cast<char*>(out), size);
    std::free(out);
    return bytes;
}

} // namespace

std::string jpeg_encode_rgb(const uint32_t* pixels, int32_t width, int32_t height, int32_t quality) {
    std::vector<uint8_t> rows(size_t(width) * height * 3);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        rows[3 * i] = uint8_t(pixels[i] >> 16);
        rows[3 * i + 1] = uint8_t(pixels[i] >> 8);
        rows[3 * i + 2] = uint8_t(pixels[i]);
    }
    return jpeg_encode(rows.data(), width, height, 3, quality);
}

std::string jpeg_encode_grey(const uint8_t* pixels, int32_t width, int32_t height, int32_t quality) {
    return jpeg_encode(pixels, width, height, 1, quality);
}

} // namespace tv
