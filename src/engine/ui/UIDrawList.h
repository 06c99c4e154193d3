// The interface's draw list: what the toolkit produces each frame and the
// renderer draws over the 3D scene. Positions are pixels, y down from the
// top-left corner; the renderer converts to its own clip space.
#pragma once

#include <cstdint>
#include <vector>

namespace td {

struct UIVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

struct UIDrawCmd {
    uint32_t texture;  // 0 = white
    uint32_t indexStart, indexCount;
    int clipX, clipY, clipW, clipH;  // pixels, w<=0 = no clip
};

struct UITexture {
    uint32_t id;
    int width, height;
    int channels;  // 1 = alpha, 4 = rgba
    std::vector<uint8_t> pixels;
    uint32_t version;
};

struct UIDrawList {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawCmd> commands;
    std::vector<const UITexture*> textures;

    // Keeps the capacity so a steady interface allocates nothing per frame.
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        textures.clear();
    }
};

}  // namespace td
