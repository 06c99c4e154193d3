/*
 * Picks a decoder from the leading bytes, reads the header, checks both sides against maxSide, and
 * only then sizes the pixel buffer and decodes into it as four bytes per pixel. PNG goes through
 * libpng's simplified API, which reports failure by return value, while JPEG goes through libjpeg,
 * whose errors come back by longjmp. EncodePng takes the same pixel layout the other way. No state
 * is kept between calls, and failure shows only as an empty optional or an empty vector.
 */
#include "platform/ImageDecode.h"

#ifndef __EMSCRIPTEN__
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#endif

#include "engine/core/Log.h"

namespace td {

#ifndef __EMSCRIPTEN__

namespace {

bool IsPng(std::string_view b) { return b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8); }
bool IsJpeg(std::string_view b) { return b.size() >= 3 && b.substr(0, 3) == std::string_view("\xff\xd8\xff", 3); }

std::optional<DecodedImage> DecodePng(std::string_view bytes, int maxSide) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return std::nullopt;
    // The refusal has to free img itself, because begin_read has left reader state in it and
    // finish_read, which would release it, is not reached.
    if (img.width == 0 || img.height == 0 || img.width > static_cast<png_uint_32>(maxSide) ||
        img.height > static_cast<png_uint_32>(maxSide)) {
        TD_LOG_INFO("image", "picture of %ux%u refused", img.width, img.height);
        png_image_free(&img);
        return std::nullopt;
    }
    // Set after begin_read, which fills in the file's own format, and before PNG_IMAGE_SIZE, which
    // depends on it. libpng then converts palette, grey or 16-bit pictures to 8-bit RGBA, so
    // 100x50 needs 20000 bytes.
    img.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        return std::nullopt;
    }
    return out;
}

// mgr must stay the first member: libjpeg hands back only a pointer to it, and JpegFail casts that
// to the whole struct to find jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default ends the process, so this
// jumps back into DecodeJpegInto instead.
void JpegFail(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(err->jump, 1);
}

void JpegQuiet(j_common_ptr /*info*/) {}

// No C++ object with a destructor lives across the setjmp below.
bool DecodeJpegInto(std::string_view bytes, int maxSide, DecodedImage* out) {
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.output_message = JpegQuiet;
    // Armed before jpeg_create_decompress, so an error in any later libjpeg call lands here. info
    // starts zeroed, which lets the destroy call cope with a decoder that was never fully created.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<JDIMENSION>(maxSide) || info.image_height > static_cast<JDIMENSION>(maxSide)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Must come after jpeg_read_header, which sets the default colour space, and before
    // jpeg_start_decompress, which fixes it.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->rgba.assign(static_cast<size_t>(out->width) * static_cast<size_t>(out->height) * 4, 0);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, which both ends the loop and picks the
        // next row's offset.
        JSAMPROW row = out->rgba.data() + static_cast<size_t>(info.output_scanline) * out->width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::optional<DecodedImage> DecodeImage(std::string_view bytes, int maxSide) {
    if (IsPng(bytes)) return DecodePng(bytes, maxSide);
    if (IsJpeg(bytes)) {
        auto out = std::make_optional<DecodedImage>();
        if (DecodeJpegInto(bytes, maxSide, &*out)) return out;
        return std::nullopt;
    }
    return std::nullopt;
}

// Runs the writer twice: with no buffer it only reports the size needed, then it fills a buffer of
// that size. libpng reads as many bytes as width and height call for, so rgba must hold width *
// height * 4.
std::vector<uint8_t> EncodePng(const DecodedImage& image) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

#else

std::optional<DecodedImage> DecodeImage(std::string_view, int) { return std::nullopt; }
std::vector<uint8_t> EncodePng(const DecodedImage&) { return {}; }

#endif

}  // namespace td
