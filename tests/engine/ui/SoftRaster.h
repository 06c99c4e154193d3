// A tiny CPU rasterizer of the interface draw list, for pictures of text
// and pixel checks without a GPU: textured triangles, alpha blending, clip
// rects, one-channel textures as coverage.
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace td::test {

// Draws interface triangles into a float RGB image in plain C++. The caller makes a SoftImage with
// a background colour, passes it to Rasterize with a draw list, then reads pixels through At or
// saves them with WritePng. Rasterize blends over what the image already holds, so the order of
// commands and of repeated calls shows in the result. For each covered pixel it asks SampleTexture
// for the texel and multiplies that by the interpolated vertex colour.
struct SoftImage {
    int width = 0, height = 0;
    std::vector<float> rgb;  // 3 floats per pixel

    SoftImage(int w, int h, float r, float g, float b) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {
        for (size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = r;
            rgb[i + 1] = g;
            rgb[i + 2] = b;
        }
    }
    // Points at the red float, with green and blue after it; x and y must lie inside the image. In
    // a picture 10 wide, pixel (3, 2) starts at float (2 * 10 + 3) * 3 = 69.
    const float* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }

    bool WritePng(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error by jumping back here, so this has to be set before the first
        // call that writes. The branch then frees both structs, closes the file and returns false.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            std::fclose(f);
            return false;
        }
        png_init_io(png, f);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(width) * 3);
        for (int y = 0; y < height; ++y) {
            // Clamped before scaling, so a value outside 0 to 1 cannot wrap around in the byte;
            // 0.5 becomes 127.5 and rounds to 128.
            for (int x = 0; x < width * 3; ++x)
                row[x] = static_cast<png_byte>(
                    std::lround(std::clamp(rgb[static_cast<size_t>(y) * width * 3 + x], 0.0f, 1.0f) * 255));
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return true;
    }
};

// Fills rgba and also returns its alpha. A null or empty texture counts as opaque white, which
// leaves the vertex colour as it is.
inline float SampleTexture(const UITexture* t, float u, float v, float rgba[4]) {
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 1;
    if (!t || t->width <= 0 || t->height <= 0) return 1;
    // Bilinear, clamped.
    float x = u * t->width - 0.5f, y = v * t->height - 0.5f;
    // Floor, not a plain cast, because the left edge is negative: u = 0 gives x = -0.5, so x0 = -1
    // and fx = 0.5. A cast would give 0 and a negative weight.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    float acc[4] = {0, 0, 0, 0};
    // Bit 0 of k picks the column and bit 1 the row of the four neighbours. Their weights add up
    // to 1, and the clamp repeats the edge texels outwards.
    for (int k = 0; k < 4; ++k) {
        int xi = std::clamp(x0 + (k & 1), 0, t->width - 1), yi = std::clamp(y0 + (k >> 1), 0, t->height - 1);
        float w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        const uint8_t* p = &t->pixels[(static_cast<size_t>(yi) * t->width + xi) * t->channels];
        if (t->channels == 1) {
            acc[3] += w * p[0] / 255.0f;
        } else {
            // Reads four bytes, so a texture that is not one-channel must have four channels.
            for (int c = 0; c < 4; ++c) acc[c] += w * p[c] / 255.0f;
        }
    }
    // Coverage goes to alpha alone; the colour stays the white set at the start, so glyphs take
    // the vertex colour.
    if (t->channels == 1) {
        rgba[3] = acc[3];
    } else {
        for (int c = 0; c < 4; ++c) rgba[c] = acc[c];
    }
    return rgba[3];
}

inline void Rasterize(const UIDrawList& dl, SoftImage& img) {
    for (const UIDrawCmd& cmd : dl.commands) {
        const UITexture* tex = nullptr;
        // An id that matches no texture leaves tex null, which draws plain vertex colour.
        for (const UITexture* t : dl.textures)
            if (t->id == cmd.texture) tex = t;
        int cx0 = 0, cy0 = 0, cx1 = img.width, cy1 = img.height;
        // A clip width of 0 or less means no clipping, whatever the clip height says.
        if (cmd.clipW > 0) {
            cx0 = std::max(0, cmd.clipX);
            cy0 = std::max(0, cmd.clipY);
            cx1 = std::min(img.width, cmd.clipX + cmd.clipW);
            cy1 = std::min(img.height, cmd.clipY + cmd.clipH);
        }
        // The i + 2 bound drops one or two indices left over after the last whole triangle.
        for (uint32_t i = cmd.indexStart; i + 2 < cmd.indexStart + cmd.indexCount; i += 3) {
            const UIVertex* v[3] = {&dl.vertices[dl.indices[i]], &dl.vertices[dl.indices[i + 1]],
                                    &dl.vertices[dl.indices[i + 2]]};
            // Twice the signed area. Dividing by it below cancels the sign, so both windings are
            // drawn; near-zero triangles are skipped before that division.
            float area = (v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y);
            if (std::fabs(area) < 1e-6f) continue;
            int minX = std::max(cx0, static_cast<int>(std::floor(std::min({v[0]->x, v[1]->x, v[2]->x}))));
            int maxX = std::min(cx1 - 1, static_cast<int>(std::ceil(std::max({v[0]->x, v[1]->x, v[2]->x}))));
            int minY = std::max(cy0, static_cast<int>(std::floor(std::min({v[0]->y, v[1]->y, v[2]->y}))));
            int maxY = std::min(cy1 - 1, static_cast<int>(std::ceil(std::max({v[0]->y, v[1]->y, v[2]->y}))));
            for (int y = minY; y <= maxY; ++y)
                for (int x = minX; x <= maxX; ++x) {
                    // Pixels are tested at their centre. For (0,0), (4,0), (0,4) and pixel (1, 1)
                    // the area is 16 and the weights are 0.25, 0.375 and 0.375, so it is inside.
                    float px = x + 0.5f, py = y + 0.5f;
                    float w0 = ((v[1]->x - px) * (v[2]->y - py) - (v[2]->x - px) * (v[1]->y - py)) / area;
                    float w1 = ((v[2]->x - px) * (v[0]->y - py) - (v[0]->x - px) * (v[2]->y - py)) / area;
                    float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    float u = w0 * v[0]->u + w1 * v[1]->u + w2 * v[2]->u;
                    float vv = w0 * v[0]->v + w1 * v[1]->v + w2 * v[2]->v;
                    float col[4];
                    for (int c = 0; c < 4; ++c) {
                        // Indexes from r to reach all four colour bytes, so UIVertex has to keep
                        // r, g, b and a next to each other in that order.
                        const uint8_t* b0 = &v[0]->r;
                        const uint8_t* b1 = &v[1]->r;
                        const uint8_t* b2 = &v[2]->r;
                        col[c] = (w0 * b0[c] + w1 * b1[c] + w2 * b2[c]) / 255.0f;
                    }
                    float t[4];
                    SampleTexture(tex, u, vv, t);
                    float a = col[3] * t[3];
                    float* dst = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
                    // Colours are not premultiplied, so alpha is applied here: black at 0.25 over
                    // white leaves 0.75.
                    for (int c = 0; c < 3; ++c) dst[c] = dst[c] * (1 - a) + col[c] * t[c] * a;
                }
        }
    }
}

}  // namespace td::test
