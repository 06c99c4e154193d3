/*
 * Copies pixels from the bound framebuffer into memory and encodes RGBA pixels as a PNG through
 * libpng. ReadFramebuffer turns GL's bottom-up rows over, so its result can go straight to
 * WritePng, while ReadPixel keeps GL's own origin. The two readers need a current GL context;
 * WritePng touches only its arguments and the file.
 */
#include "engine/render/gl/Screenshot.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/gl/GL.h"

namespace td {

std::vector<uint8_t> ReadFramebuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> out(bottomUp.size());
    // GL returns the bottom row first, so rows are copied in reverse: with height 3, output row 0
    // comes from source row 2 and row 2 from source row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return out;
}

void ReadPixel(int x, int y, uint8_t rgba[4]) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The row pointers below are computed from width and height alone, so the buffer must match
    // exactly: a 2x2 picture needs 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        TD_LOG_WARN("screenshot", "no picture to write (%dx%d, %zu bytes)", width, height, rgba.size());
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        TD_LOG_WARN("screenshot", "cannot open '%s' for writing", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        TD_LOG_WARN("screenshot", "libpng could not start");
        return false;
    }
    // libpng reports an error by jumping back here with a nonzero value, so this must precede the
    // writing calls. The jump skips destructors: create no object that needs one between here and
    // png_write_end.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        TD_LOG_WARN("screenshot", "writing '%s' failed", path.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * row));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a full disk may only show up here.
    const bool ok = std::fclose(f) == 0;
    if (!ok) TD_LOG_WARN("screenshot", "closing '%s' failed", path.c_str());
    return ok;
}

}  // namespace td
