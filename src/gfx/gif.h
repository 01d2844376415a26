// GIF pictures (87a and 89a): an object model that keeps every block of the file, our own LZW decoder,
// and the composition of the images into full-screen 32-bit frames, each drawn over the one before.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/file_names.h"
#include "gfx/picture.h"

namespace tv {

// Sizes past these are refused with a log line: one screen or one image of more than GIF_MAX_AREA
// pixels, more than GIF_MAX_INDEX_TOTAL colour-index bytes in one file, and composed frames of more
// than GIF_MAX_FRAME_TOTAL pixels in all.
#ifdef TV_FUZZING
constexpr int64_t GIF_MAX_AREA = int64_t{1} << 16;
constexpr int64_t GIF_MAX_INDEX_TOTAL = int64_t{1} << 18;
constexpr int64_t GIF_MAX_FRAME_TOTAL = int64_t{1} << 18;
#else
constexpr int64_t GIF_MAX_AREA = int64_t{1} << 24;
constexpr int64_t GIF_MAX_INDEX_TOTAL = int64_t{1} << 27;
constexpr int64_t GIF_MAX_FRAME_TOTAL = int64_t{1} << 27;
#endif

constexpr int32_t GIF_CODES = 4096;
constexpr int32_t GIF_NO_CODE = 4098; // an undefined prefix entry, or no previous code

struct GifPalette {
    int32_t length;   // entries; 0 when the file has no such table
    uint8_t* entries; // length x 4 bytes: 255, red, green, blue
};

struct GifScreen {
    int32_t width, height;
    uint8_t has_table;
    uint8_t colour_resolution;
    uint8_t sorted;
    uint8_t table_bits;
    uint8_t background;
    uint8_t aspect;
    GifPalette* table; // always present
};

struct GifImage {
    int32_t left, top, width, height;
    uint8_t has_table;
    uint8_t interlaced;
    uint8_t sorted;
    uint8_t reserved;
    uint8_t table_bits;
    uint8_t damaged;    // its data did not give every row whole: a row's rest, or a whole row, is 0
    GifPalette* table;  // always present, empty without a local table
    uint8_t** rows;     // height rows of width colour indices
    uint8_t* row_block; // the bytes the rows point into
};

struct GifData {
    int32_t size; // 1..255
    uint8_t* bytes;
};

struct GifExtension {
    uint8_t code; // the label, for example 249 for a graphic control extension
    int32_t data_count;
    GifData** data;
};

struct GifBlock {
    uint8_t introducer; // ',' image, '!' extension
    GifImage* image;
    GifExtension* extension;
};

struct GifFile {
    char header[8];
    GifScreen* screen;
    int32_t block_count;
    GifBlock** blocks;
    int64_t index_total; // colour-index bytes held by the images so far
};

// LZW state of one image.
struct GifDecoder {
    int32_t min_code_size;
    int32_t clear_code, end_code, next_code;
    int32_t code_width, code_limit;
    int32_t previous;
    int32_t stack_depth;
    uint32_t bit_buffer;
    int32_t bit_count;
    uint8_t block[255];
    int32_t block_size, block_pos;
    int32_t block_got; // bytes of the block the file held; the rest, past its end, read as 0
    uint8_t end_of_data;
    uint8_t broken;  // a minimum code size past 11: every row stays 0
    uint8_t damaged; // a row was left unfinished: the data ended, or held a code that names nothing
    uint32_t prefix[GIF_CODES];
    uint8_t suffix[GIF_CODES];
    uint8_t stack[GIF_CODES];
};

// The file of the checked name read into a new object, or null when it cannot be opened, does not begin
// with "GIF" or its screen is refused. GIFs are read only as loose files under dat/, never from the
// pack. gif_load, the loader of the show's pictures, is gif_open that also refuses a file that gives no
// picture: one whose screen is empty, one without an image, or whose first image does not decode whole
// or has no colour table. It logs what is wrong, then "FILEREAD ERROR: <name>", as a picture that does
// not load is logged. A later image that does not decode whole is kept as it decoded, so that an
// animation plays on, and told with the file; so is a later image without a colour table, where the
// frames end.
GifFile* gif_open(const DatName& name);
GifFile* gif_load(const DatName& name);
// The same from a path of the host, used as it is: the decoder's own tests.
GifFile* gif_open_path(const char* path);
// As gif_open, from a stream opened by the caller.
GifFile* gif_from_stream(FILE* file);
// Fills the object from the open file: 0, or -1 when the signature is wrong or the screen refused.
int gif_read(FILE* file, GifFile* gif);
void gif_free(GifFile* gif);

// Sets the decoder up for the minimum code size.
void gif_lzw_init(GifDecoder* decoder, int32_t min_code_size);
// Decodes the next row of colour indices; a row it cannot finish keeps zeros in the rest, and the
// decoder is marked damaged.
void gif_lzw_decode(FILE* file, GifDecoder* decoder, uint8_t* row, int32_t length);

// One new 32-bit picture per image block (records and pixels from plain allocations, released with
// std::free); the count goes to the out argument. The caller owns the array and the pictures.
Picture** gif_to_pictures(int* count, GifFile* gif);
Picture* gif_frame_to_picture(const GifImage* image, const GifExtension* extension, const GifScreen* screen,
                              const Picture* previous);

// Reading primitives: a byte past the end reads 0, a 16-bit value needs both bytes (else 0), a block
// read that gets fewer bytes fills the rest with zeros and says how many it got.
uint8_t gif_read_byte(FILE* file);
int32_t gif_read_u16(FILE* file);
int32_t gif_read_block(FILE* file, uint8_t* dest, int32_t size);

} // namespace tv
