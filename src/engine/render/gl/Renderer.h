// The GLES 3.0 renderer: draws a world's cameras, then an interface draw list.
//
// Per camera: clear (sky gradient, colour or depth), opaque meshes front to
// back, blob shadows, then alpha and additive meshes and particles back to
// front. Copies of one mesh with one material (coins, props) are drawn
// together in one instanced call: opaque ones in batches ordered by their
// nearest copy, transparent ones where they follow each other back to front. Meshes and textures go to the GPU once and
// again only when their version changes; the per-frame lists keep their capacity, so a steady scene allocates nothing
// per frame.
//
// Needs a current GLES 3.0 (or WebGL 2) context from Init() on; draws into
// whatever framebuffer is bound.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/GL.h"

namespace td {

class World;
class Camera;
class MeshRenderer;
class Mesh;
class Material;
class Texture;
struct UIDrawList;
struct UITexture;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;   // renderers skipped as outside a camera's view
    int fogged = 0;   // of those, glows wholly in the fog
    int uploads = 0;  // meshes and textures sent to the GPU this frame
    int cameras = 0;
};

// A camera-facing soft sprite in world space, for particle effects.
struct SpriteQuad {
    Vec3 position;
    float size;  // diameter in world units
    Color color;
};

// Where particle effects come from; the renderer asks it per camera.
class SpriteSource {
public:
    virtual ~SpriteSource() = default;
    // Appends the sprites of every live effect in `world` whose layer the
    // camera draws, in any order.
    virtual void CollectSprites(World& world, const Camera& camera, std::vector<SpriteQuad>& out) = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the programs; false (and a log line) without a usable context.
    bool Init();
    void Shutdown();
    bool ready() const { return ready_; }

    // Starts a frame into a target of this size in pixels; resets the stats.
    void BeginFrame(int width, int height);
    // Every enabled camera of the world, by depth. Without any camera the
    // frame is cleared to the sky's horizon colour.
    void RenderWorld(World& world);
    void RenderCamera(World& world, const Camera& camera);
    // The interface on top, in pixels of the frame (y down).
    void RenderUI(const UIDrawList& list);

    const RenderStats& stats() const { return stats_; }
    // Off: every mesh in a call of its own (to compare pictures against).
    bool instancing = true;
    // Default: the particles of the world's particle systems. nullptr: back to it.
    void SetSpriteSource(SpriteSource* source) { sprites_ = source ? source : defaultSprites_.get(); }

    // GPU copies not used for this many frames are freed.
    static constexpr uint64_t kEvictAfterFrames = 600;
    size_t cachedMeshCount() const { return meshes_.size(); }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        GLsizeiptr vboBytes = 0, iboBytes = 0;
        uint32_t version = 0;
        uint64_t lastFrame = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint32_t version = 0;
        int width = 0, height = 0, channels = 0;
        uint64_t lastFrame = 0;
    };
    struct DrawItem {
        const MeshRenderer* renderer;
        const Material* material;
        const Mesh* mesh;
        Mat4 modelView;
        float depth;
        int queue;
        int order = 0;  // place front to back
        int batch = 0;  // nearest place among the copies it is drawn with
    };
    struct MeshProgram {
        GLuint id = 0;
        GLint modelView, proj, normalMatrix, bend, color, tex, lightDir, lightColor, ambient, mode, fog, fogColor;
    };
    struct SpriteVertex {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
        uint8_t r, g, b, a;
    };

    void LoadMeshProgram(MeshProgram& p, bool lit, bool instanced);
    void GroupOpaqueCopies();
    GpuMesh* Upload(const Mesh& mesh);
    GLuint TextureFor(const Texture* texture, bool& alphaOnly);
    GLuint UITextureFor(const UIDrawList& list, uint32_t id, bool& alphaOnly);
    void UploadPixels(GpuTexture& t, int width, int height, int channels, const uint8_t* pixels, bool linear,
                      bool repeat);
    void DrawSky(const Camera& camera);
    void DrawItems(std::span<const DrawItem> items, bool transparent);
    void DrawSprites(float soft, bool additive);
    void Evict();

    bool ready_ = false;
    int width_ = 1, height_ = 1;
    int viewWidth_ = 1, viewHeight_ = 1;  // the part of the screen the current camera draws
    uint64_t frame_ = 0;
    RenderStats stats_;
    std::unique_ptr<SpriteSource> defaultSprites_;
    SpriteSource* sprites_ = nullptr;

    MeshProgram lit_, unlit_, litInstanced_, unlitInstanced_;
    GLuint instanceVbo_ = 0;
    GLuint spriteProgram_ = 0, skyProgram_ = 0, uiProgram_ = 0;
    GLint spriteView_ = -1, spriteProj_ = -1, spriteBend_ = -1, spriteSoft_ = -1, spriteFog_ = -1, spriteFogColor_ = -1;
    GLint skyRotation_ = -1, skyTan_ = -1, skyTop_ = -1, skyHorizon_ = -1;
    GLint uiScreen_ = -1, uiTex_ = -1, uiAlphaOnly_ = -1;
    GLuint emptyVao_ = 0, whiteTexture_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
    size_t spriteQuadCapacity_ = 0;
    GLsizeiptr spriteVboBytes_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    GLsizeiptr uiVboBytes_ = 0, uiIboBytes_ = 0;

    // Camera state of the pass being drawn.
    Mat4 view_{}, proj_{};
    Vec3 lightDirView_{};
    Color lightColor_{};

    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<uint32_t, GpuTexture> uiTextures_;
    // Reused every frame.
    std::vector<const Camera*> cameras_;
    std::vector<DrawItem> opaque_, transparent_;
    std::vector<float> instanceData_;
    std::vector<SpriteQuad> spriteQuads_;
    std::vector<SpriteVertex> spriteVertices_;
    std::vector<uint8_t> staging_;
    std::vector<uint32_t> quadIndices_;
};

}  // namespace td
