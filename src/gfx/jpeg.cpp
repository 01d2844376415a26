#include "gfx/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "base/file_check.h"
#include "base/files.h"
#include "base/log.h"
#include "base/startup_state.h"

namespace tv {

std::atomic<JpegBoxSink> JPEG_BOX_SINK{nullptr};

namespace {

// The library's standard error manager, with what a failed decode must release beside its recovery
// point. Kept in plain C records: the long jump back must not skip any destructor.
struct JpegErrorContext {
    jpeg_error_mgr manager; // first, so that the library's error pointer is the context
    jmp_buf recovery;
    uint8_t* pixels;
    uint8_t* row;
};

// Every error, and the first warning of a decode, comes here: the log (and standard error) always,
// the box only while the engine runs.
void jpeg_output_message(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    log("JPEG Error: %s", text);
    if (ENGINE_RUNNING.load() == 0) return;
    if (JpegBoxSink sink = JPEG_BOX_SINK.load()) sink("JPEG Error", text);
}

[[noreturn]] void jpeg_error_exit(j_common_ptr cinfo) {
    cinfo->err->output_message(cinfo);
    std::longjmp(reinterpret_cast<JpegErrorContext*>(cinfo->err)->recovery, 1);
}

} // namespace

int jpeg_load_path(const char* path, uint32_t offset, Picture* picture) {
    // A loose file must be a regular file of a sane size; a pack entry lies in the checked pack.
    if (offset == 0 && !file_path_regular(path)) return -1;
    FILE* file = file_host_stream(path);
    if (!file) return -1;
    if (offset != 0 && std::fseek(file, -static_cast<long>(offset), SEEK_END) != 0) {
        std::fclose(file);
        return -1;
    }

    jpeg_decompress_struct cinfo;
    JpegErrorContext context;
    std::memset(&context, 0, sizeof context);
    cinfo.err = jpeg_std_error(&context.manager);
    context.manager.error_exit = jpeg_error_exit;
    context.manager.output_message = jpeg_output_message;
    if (setjmp(context.recovery)) {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        std::free(context.pixels);
        std::free(context.row);
        return -1;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.quantize_colors = FALSE;

    // Grey and RGB output only (a CMYK file is refused), and no absurd sizes.
    bool grey = cinfo.out_color_space == JCS_GRAYSCALE;
    int64_t area = int64_t{cinfo.image_width} * cinfo.image_height;
    if (area > JPEG_MAX_PIXELS)
        log("jpeg: %s is too large (%u x %u)", path, cinfo.image_width, cinfo.image_height);
    if ((!grey && cinfo.out_color_space != JCS_RGB) || area > JPEG_MAX_PIXELS)
        std::longjmp(context.recovery, 1);

    jpeg_start_decompress(&cinfo);
    int32_t width = static_cast<int32_t>(cinfo.output_width),
            height = static_cast<int32_t>(cinfo.output_height);
    int components = cinfo.output_components;
    if (components != (grey ? 1 : 3)) std::longjmp(context.recovery, 1);
    size_t pixel_bytes = grey ? 1 : 4;
    context.pixels =
        static_cast<uint8_t*>(std::calloc(static_cast<size_t>(width) * height * pixel_bytes + 4, 1));
    context.row = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * components + 4));
    if (!context.pixels || !context.row) std::longjmp(context.recovery, 1);

    while (cinfo.output_scanline < cinfo.output_height) {
        uint8_t* out = context.pixels + static_cast<size_t>(cinfo.output_scanline) * width * pixel_bytes;
        JSAMPROW row = context.row;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        if (grey) {
            std::memcpy(out, context.row, static_cast<size_t>(width));
            continue;
        }
        for (int32_t x = 0; x < width; x++) {
            const uint8_t* rgb = context.row + x * 3;
            out[x * 4 + 0] = rgb[2];
            out[x * 4 + 1] = rgb[1];
            out[x * 4 + 2] = rgb[0];
            out[x * 4 + 3] = 255;
        }
    }

    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    std::free(context.row);
    picture->pixels = context.pixels;
    picture->width = width;
    picture->height = height;
    picture->kind = grey ? PIC_8 : PIC_32;
    return 0;
}

int jpeg_load(const DatName& name, Picture* picture) {
    const FileSpot spot = file_spot(name);
    if (spot.path.empty()) return -1;
    return jpeg_load_path(spot.path.c_str(), spot.offset, picture);
}

} // namespace tv
