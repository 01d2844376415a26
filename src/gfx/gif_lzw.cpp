// The GIF variant of LZW: code widths from the minimum code size + 1 up to 12 bits, at most 4,096 codes.
// Damaged data never stops the image: a row that cannot be finished keeps zeros and the next row goes on.
#include "gfx/gif.h"

namespace tv {

namespace {

// The table back to its roots. Entries are only ever defined below next_code, so a clear code forgets
// just those (a stream that clears every few codes does not wipe the whole table each time); the
// first reset of an image, with first, forgets them all.
void gif_lzw_reset_table(GifDecoder* d, bool first = false) {
    const int32_t defined = first || d->next_code > GIF_CODES ? GIF_CODES : d->next_code;
    for (int32_t code = first ? 0 : d->clear_code + 2; code < defined; ++code) d->prefix[code] = GIF_NO_CODE;
    d->next_code = d->clear_code + 2;
    d->code_width = d->min_code_size + 1;
    d->code_limit = 1 << (d->min_code_size + 1);
    d->previous = GIF_NO_CODE;
}

// Bytes come from the data sub-blocks in turn; after the zero-size terminator every byte reads as 0.
// A byte is only asked for while a row is still unfinished, so one past the data leaves it so.
uint8_t gif_lzw_byte(FILE* file, GifDecoder* d) {
    if (d->end_of_data) {
        d->damaged = 1;
        return 0;
    }
    if (d->block_pos >= d->block_size) {
        uint8_t size = gif_read_byte(file);
        if (size == 0) {
            d->end_of_data = 1;
            d->damaged = 1;
            return 0;
        }
        d->block_got = gif_read_block(file, d->block, size);
        d->block_size = size;
        d->block_pos = 0;
    }
    if (d->block_pos >= d->block_got) d->damaged = 1; // the file ended inside the block
    return d->block[d->block_pos++];
}

int32_t gif_lzw_code(FILE* file, GifDecoder* d) {
    while (d->bit_count < d->code_width) {
        d->bit_buffer |= uint32_t{gif_lzw_byte(file, d)} << d->bit_count;
        d->bit_count += 8;
    }
    int32_t code = static_cast<int32_t>(d->bit_buffer & ((1u << d->code_width) - 1));
    d->bit_buffer >>= d->code_width;
    d->bit_count -= d->code_width;
    // next_code stops two past the table, so that a full table takes no new entries (a deferred clear).
    if (d->next_code < GIF_CODES + 2) d->next_code++;
    if (d->next_code > d->code_limit && d->code_width < 12) {
        d->code_limit <<= 1;
        d->code_width++;
    }
    return code;
}

// The first byte of a code's string.
uint8_t gif_lzw_first_byte(const GifDecoder* d, int32_t code) {
    for (int32_t links = 0; code > d->clear_code && links < GIF_CODES; links++) {
        if (code >= GIF_CODES) return 0;
        code = static_cast<int32_t>(d->prefix[code]);
    }
    return code >= GIF_CODES ? 0 : static_cast<uint8_t>(code);
}

bool gif_lzw_push(GifDecoder* d, uint8_t value) {
    if (d->stack_depth >= GIF_CODES) return false;
    d->stack[d->stack_depth++] = value;
    return true;
}

} // namespace

void gif_lzw_init(GifDecoder* d, int32_t min_code_size) {
    d->broken = min_code_size > 11;
    d->min_code_size = d->broken ? 11 : min_code_size;
    d->clear_code = 1 << d->min_code_size;
    d->end_code = d->clear_code + 1;
    d->stack_depth = 0;
    d->bit_buffer = 0;
    d->bit_count = 0;
    d->block_size = 0;
    d->block_pos = 0;
    d->block_got = 0;
    d->end_of_data = 0;
    d->damaged = 0;
    gif_lzw_reset_table(d, true);
}

void gif_lzw_decode(FILE* file, GifDecoder* d, uint8_t* row, int32_t length) {
    int32_t i = 0;
    while (d->stack_depth > 0 && i < length) row[i++] = d->stack[--d->stack_depth];
    // The rest of a row it cannot finish keeps 0.
    const auto unfinished = [d] {
        d->stack_depth = 0;
        d->damaged = 1;
    };
    if (d->broken) {
        if (i < length) unfinished();
        return;
    }

    while (i < length) {
        int32_t code = gif_lzw_code(file, d);
        if (code == d->end_code) {
            unfinished();
            return;
        }
        if (code == d->clear_code) {
            gif_lzw_reset_table(d);
            continue;
        }
        if (code < d->clear_code) {
            row[i++] = static_cast<uint8_t>(code);
        } else {
            int32_t walk = code;
            if (d->prefix[code] == GIF_NO_CODE) {
                // Only the code being defined right now may be unknown: previous string + its first byte.
                if (code != d->next_code - 2 || d->previous == GIF_NO_CODE) {
                    unfinished();
                    return;
                }
                uint8_t first = gif_lzw_first_byte(d, d->previous);
                gif_lzw_push(d, first);
                d->suffix[code] = first;
                walk = d->previous;
            }
            for (int32_t links = 0; walk > d->clear_code; links++) {
                if (walk >= GIF_CODES || links > GIF_CODES - 2 || !gif_lzw_push(d, d->suffix[walk])) {
                    unfinished();
                    return;
                }
                walk = static_cast<int32_t>(d->prefix[walk]);
            }
            if (!gif_lzw_push(d, static_cast<uint8_t>(walk))) {
                unfinished();
                return;
            }
            while (d->stack_depth > 0 && i < length) row[i++] = d->stack[--d->stack_depth];
        }
        if (d->previous != GIF_NO_CODE) {
            int32_t entry = d->next_code - 2;
            if (entry >= 0 && entry < GIF_CODES) {
                d->prefix[entry] = static_cast<uint32_t>(d->previous);
                d->suffix[entry] = gif_lzw_first_byte(d, code == entry ? d->previous : code);
            }
        }
        d->previous = code;
    }
}

} // namespace tv
