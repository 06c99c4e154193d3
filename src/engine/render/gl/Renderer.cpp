/*
 * Draws a world through its cameras, and interface draw lists over the whole screen, with OpenGL
 * ES. Init builds the programs and shared buffers, and BeginFrame sets the size and frame number
 * the later calls use. RenderWorld hands each camera to RenderCamera, which culls, fills the
 * member lists and draws opaque meshes, blob shadows, transparent meshes and sprites in that
 * order. Meshes and textures are uploaded on first use, cached by id and sent again when their
 * version changes; Evict drops mesh and material texture copies left unused. The GL context must
 * be current throughout, also in Shutdown.
 */
#include "engine/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/ParticleSprites.h"
#include "engine/render/gl/Shaders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIDrawList.h"

namespace td {

namespace {

// Clamps first, so 1.2 gives 255 rather than wrapping round; 0.5 becomes 127.5 and rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Objects the renderer may draw: alive, of this world, not a template.
bool Drawable(const GameObject* o, const World& world) {
    // The null test must stay first, as the others dereference o.
    return o && !o->IsDestroyed() && &o->world() == &world && !o->IsPrefab();
}

// Needs the target vertex array and its GL_ARRAY_BUFFER bound beforehand: each attribute pointer
// records the buffer bound at that moment. SpriteVertex has to keep this exact layout, three
// floats, three floats, two floats and four bytes.
void SetVertexLayout() {
    // position, normal, uv, colour: 36 bytes, the same for meshes and sprites.
    constexpr GLsizei stride = 36;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    // Normalised, so the shader reads a byte of 255 as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(32));
}

void Uniform(GLint loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
void Uniform3(GLint loc, Color c, float s = 1) { glUniform3f(loc, c.r * s, c.g * s, c.b * s); }

}  // namespace

// sprites_ only borrows the default source that defaultSprites_ owns. Members are initialised in
// declaration order, so defaultSprites_ has to be declared before sprites_.
Renderer::Renderer() : defaultSprites_(std::make_unique<ParticleSprites>()), sprites_(defaultSprites_.get()) {}

Renderer::~Renderer() { Shutdown(); }

void Renderer::LoadMeshProgram(MeshProgram& p, bool lit, bool instanced) {
    std::string defines = lit ? "#define TD_LIT 1\n" : "";
    if (instanced) defines += "#define TD_INSTANCED 1\n";
    const char* name = instanced ? (lit ? "lit instanced" : "unlit instanced") : (lit ? "lit" : "unlit");
    p.id = gl::BuildProgram(name, gl::kMeshVertex, gl::kMeshFragment, defines);
    if (!p.id) return;
    // A uniform that a variant does not use gets location -1, and GL ignores writes to -1. That
    // lets DrawItems set the same list on each variant without asking which it is.
    auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.modelView = u("u_modelView");
    p.proj = u("u_proj");
    p.normalMatrix = u("u_normalMatrix");
    p.bend = u("u_bend");
    p.color = u("u_color");
    p.tex = u("u_tex");
    p.lightDir = u("u_lightDir");
    p.lightColor = u("u_lightColor");
    p.ambient = u("u_ambient");
    p.mode = u("u_mode");
    p.fog = u("u_fog");
    p.fogColor = u("u_fogColor");
}

// Safe to call again once it has succeeded. A failed build goes through Shutdown, so nothing half
// made is left and Init may be tried again.
bool Renderer::Init() {
    if (ready_) return true;
    // GL returns null here when no context is current, which makes this a cheap test before any
    // object is created.
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        TD_LOG_ERROR("render", "no GL context is current");
        return false;
    }
    TD_LOG_INFO("render", "%s on %s", reinterpret_cast<const char*>(version),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    LoadMeshProgram(lit_, true, false);
    LoadMeshProgram(unlit_, false, false);
    LoadMeshProgram(litInstanced_, true, true);
    LoadMeshProgram(unlitInstanced_, false, true);
    spriteProgram_ = gl::BuildProgram("sprite", gl::kSpriteVertex, gl::kSpriteFragment);
    skyProgram_ = gl::BuildProgram("sky", gl::kSkyVertex, gl::kSkyFragment);
    uiProgram_ = gl::BuildProgram("ui", gl::kUIVertex, gl::kUIFragment);
    if (!lit_.id || !unlit_.id || !litInstanced_.id || !unlitInstanced_.id || !spriteProgram_ || !skyProgram_ ||
        !uiProgram_) {
        Shutdown();
        return false;
    }
    spriteView_ = glGetUniformLocation(spriteProgram_, "u_view");
    spriteProj_ = glGetUniformLocation(spriteProgram_, "u_proj");
    spriteBend_ = glGetUniformLocation(spriteProgram_, "u_bend");
    spriteSoft_ = glGetUniformLocation(spriteProgram_, "u_soft");
    spriteFog_ = glGetUniformLocation(spriteProgram_, "u_fog");
    spriteFogColor_ = glGetUniformLocation(spriteProgram_, "u_fogColor");
    skyRotation_ = glGetUniformLocation(skyProgram_, "u_cameraRotation");
    skyTan_ = glGetUniformLocation(skyProgram_, "u_tanHalfFov");
    skyTop_ = glGetUniformLocation(skyProgram_, "u_top");
    skyHorizon_ = glGetUniformLocation(skyProgram_, "u_horizon");
    uiScreen_ = glGetUniformLocation(uiProgram_, "u_screen");
    uiTex_ = glGetUniformLocation(uiProgram_, "u_tex");
    uiAlphaOnly_ = glGetUniformLocation(uiProgram_, "u_alphaOnly");

    // Rows are packed tightly. With GL's default alignment of 4, a one-channel picture 5 pixels
    // wide would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    // One white texel stands in wherever there is no texture, so the shaders can sample without a
    // special case.
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this the texture would be incomplete
    // and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The sky is drawn without vertex attributes, but a vertex array is still bound for it.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glGenBuffers(1, &spriteIbo_);
    // The vertex array must be bound first: it records the attribute pointers and the index buffer
    // binding. The GL_ARRAY_BUFFER binding itself is not recorded, so DrawSprites binds that again
    // before it uploads.
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    SetVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    constexpr GLsizei uiStride = sizeof(UIVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UIVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UIVertex, u)));
    glEnableVertexAttribArray(2);
    // The colour is read as four bytes starting at r, so r and the three channels after it must
    // stay next to each other in UIVertex.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride, reinterpret_cast<void*>(offsetof(UIVertex, r)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    // Unbound so that a later index buffer binding cannot change the interface's vertex array by
    // accident.
    glBindVertexArray(0);

    ready_ = true;
    return true;
}

// Deletes the GL objects and zeroes their names and recorded sizes, so a later Init starts from
// nothing and the buffers are allocated afresh.
void Renderer::Shutdown() {
    // With no program and no cached mesh there is nothing to delete, and no GL call is made. This
    // lets a renderer that was never initialised be destroyed without a context.
    if (!lit_.id && !unlit_.id && !litInstanced_.id && !unlitInstanced_.id && !spriteProgram_ && !skyProgram_ &&
        !uiProgram_ && meshes_.empty()) {
        ready_ = false;
        return;
    }
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    textures_.clear();
    for (auto& [id, t] : uiTextures_) glDeleteTextures(1, &t.id);
    uiTextures_.clear();
    for (GLuint p : {lit_.id, unlit_.id, litInstanced_.id, unlitInstanced_.id, spriteProgram_, skyProgram_, uiProgram_})
        if (p) glDeleteProgram(p);
    lit_ = {};
    unlit_ = {};
    litInstanced_ = {};
    unlitInstanced_ = {};
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    instanceVbo_ = 0;
    spriteProgram_ = skyProgram_ = uiProgram_ = 0;
    // After a failed Init these names are still 0, which the GL delete calls ignore.
    GLuint vaos[] = {emptyVao_, spriteVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint buffers[] = {spriteVbo_, spriteIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(4, buffers);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    emptyVao_ = spriteVao_ = uiVao_ = spriteVbo_ = spriteIbo_ = uiVbo_ = uiIbo_ = whiteTexture_ = 0;
    // Must go back to 0 along with the buffers: a stale capacity would make DrawSprites skip
    // filling the new index buffer.
    spriteQuadCapacity_ = 0;
    spriteVboBytes_ = uiVboBytes_ = uiIboBytes_ = 0;
    ready_ = false;
}

// Call once per frame before RenderWorld and RenderUI. The counters then add up over all cameras
// and the interface until the next call.
void Renderer::BeginFrame(int width, int height) {
    // At least one pixel each way, so a minimised window cannot cause a division by zero in the
    // aspect ratio.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    ++frame_;
    stats_ = {};
    // The sweep walks whole caches, so it runs on every 120th frame only.
    if (frame_ % 120 == 0) Evict();
}

// Frees copies not used for more than kEvictAfterFrames frames; an evicted mesh or texture is
// simply uploaded again when next drawn. Interface textures are not aged out here, as UITextureFor
// may still need one whose pixels the draw list no longer carries.
void Renderer::Evict() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.lastFrame + kEvictAfterFrames < frame_) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry, so the iterator is advanced in just one of the two
            // branches.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto* cache : {&textures_}) {
        for (auto it = cache->begin(); it != cache->end();) {
            if (it->second.lastFrame + kEvictAfterFrames < frame_) {
                glDeleteTextures(1, &it->second.id);
                it = cache->erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Returns the GPU copy of a mesh, uploading it first when it is new or its version has moved on.
// Changing the arrays without MarkChanged therefore leaves the old shape on screen. May leave the
// mesh's vertex array bound.
Renderer::GpuMesh* Renderer::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id()];
    // Stamped before the early return, so a mesh that is drawn without changing is not evicted.
    g.lastFrame = frame_;
    if (g.vao && g.version == mesh.version()) return &g;
    if (!mesh.IsValid()) {
        TD_LOG_WARN("render", "mesh %llu has mismatched arrays or bad indices; not drawn",
                    static_cast<unsigned long long>(mesh.id()));
        g.version = mesh.version();
        // DrawItems skips a mesh with no indices, which is how a bad one stays off the screen.
        g.indexCount = 0;
        return &g;
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        SetVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        // The vertex array already holds the index buffer binding, so binding it is enough for the
        // index upload below; only the vertex buffer needs binding by hand.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const size_t n = mesh.positions.size();
    // Meshes share the 36-byte sprite vertex, so one layout serves both. staging_ is reused
    // between uploads to save allocating, which works because GL copies the data before the call
    // returns.
    staging_.resize(n * sizeof(SpriteVertex));
    auto* out = reinterpret_cast<SpriteVertex*>(staging_.data());
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = mesh.positions[i], nn = mesh.normals[i];
        // uvs and colours may be missing or shorter than the positions; the rest get defaults.
        // Positions and normals are read unchecked, which relies on the IsValid test above.
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
        out[i] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    }
    const auto vboBytes = static_cast<GLsizeiptr>(staging_.size());
    const auto iboBytes = static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t));
    // The same byte size overwrites in place, any other size reallocates. 24 vertices take 864
    // bytes; growing to 30 needs 1080 and so a new store.
    if (vboBytes != g.vboBytes) {
        glBufferData(GL_ARRAY_BUFFER, vboBytes, staging_.data(), GL_STATIC_DRAW);
        g.vboBytes = vboBytes;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, vboBytes, staging_.data());
    }
    if (iboBytes != g.iboBytes) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, iboBytes, mesh.indices.data(), GL_STATIC_DRAW);
        g.iboBytes = iboBytes;
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, iboBytes, mesh.indices.data());
    }
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    g.version = mesh.version();
    ++stats_.uploads;
    return &g;
}

// Sends tightly packed pixels in the row order given and leaves the texture bound. The caller
// picks the row order and records the version.
void Renderer::UploadPixels(GpuTexture& t, int width, int height, int channels, const uint8_t* pixels, bool linear,
                            bool repeat) {
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // One channel lands in red only, so the callers report such textures as alphaOnly and the
    // shader is told through a uniform.
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    const GLenum internal = channels == 1 ? GL_R8 : GL_RGBA8;
    // A texture's storage fits one size and format; when neither has changed the pixels are
    // replaced in place.
    if (t.width != width || t.height != height || t.channels != channels) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format, GL_UNSIGNED_BYTE,
                     pixels);
        t.width = width;
        t.height = height;
        t.channels = channels;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
    }
    // No mipmaps are made, so the minifying filter must be one of the two plain ones.
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    ++stats_.uploads;
}

// Gives the GL texture for a material, uploading it if it is new or changed, and reports whether
// it has a single channel. No texture gives the white texel.
GLuint Renderer::TextureFor(const Texture* texture, bool& alphaOnly) {
    alphaOnly = false;
    if (!texture) return whiteTexture_;
    GpuTexture& t = textures_[texture->id()];
    // Keeps a texture in use from being evicted, even when no upload is needed.
    t.lastFrame = frame_;
    if (t.id && t.version == texture->version()) {
        alphaOnly = t.channels == 1;
        return t.id;
    }
    t.version = texture->version();
    if (!texture->IsValid()) {
        TD_LOG_WARN("render", "texture %llu: size %dx%dx%d does not match its pixels; not uploaded",
                    static_cast<unsigned long long>(texture->id()), texture->width, texture->height, texture->channels);
        return t.id ? t.id : whiteTexture_;
    }
    // Material textures are stored top row first; GL wants the bottom row
    // first so that uv (0, 0) is the picture's bottom-left corner.
    const size_t row = static_cast<size_t>(texture->width) * texture->channels;
    staging_.resize(texture->pixels.size());
    // In a picture 4 rows high, row 0 is copied to row 3 and row 3 to row 0.
    for (int y = 0; y < texture->height; ++y)
        std::memcpy(staging_.data() + static_cast<size_t>(texture->height - 1 - y) * row,
                    texture->pixels.data() + static_cast<size_t>(y) * row, row);
    UploadPixels(t, texture->width, texture->height, texture->channels, staging_.data(), texture->linearFilter,
                 texture->repeat);
    alphaOnly = t.channels == 1;
    return t.id;
}

// Like TextureFor, but the pixels come from the draw list by id, and rows are not flipped. Id 0
// means plain white, for untextured shapes.
GLuint Renderer::UITextureFor(const UIDrawList& list, uint32_t id, bool& alphaOnly) {
    alphaOnly = false;
    if (id == 0) return whiteTexture_;
    const UITexture* src = nullptr;
    // The loop runs to the end, so the last texture with this id wins if the list holds several.
    for (const UITexture* t : list.textures)
        if (t && t->id == id) src = t;
    auto it = uiTextures_.find(id);
    // A texture uploaded from an earlier list stays usable when this one no longer includes it.
    if (!src) {
        if (it != uiTextures_.end()) {
            alphaOnly = it->second.channels == 1;
            return it->second.id;
        }
        TD_LOG_WARN("render", "interface texture %u is not in the draw list; drawn white", id);
        return whiteTexture_;
    }
    GpuTexture& t = it != uiTextures_.end() ? it->second : uiTextures_[id];
    if (!t.id || t.version != src->version) {
        t.version = src->version;
        // The pixel count must match exactly, or GL would read past the array: 64 x 64 with 4
        // channels needs 16384 bytes.
        const bool valid = src->width > 0 && src->height > 0 && (src->channels == 1 || src->channels == 4) &&
                           src->pixels.size() == static_cast<size_t>(src->width) * src->height * src->channels;
        if (!valid) {
            TD_LOG_WARN("render", "interface texture %u: size does not match its pixels; drawn white", id);
            return t.id ? t.id : whiteTexture_;
        }
        // Interface pictures stay top row first: their v runs down the screen.
        UploadPixels(t, src->width, src->height, src->channels, src->pixels.data(), true, false);
    }
    alphaOnly = t.channels == 1;
    return t.id;
}

// Draws the world through each of its cameras, lowest depth first, so a later camera paints over
// an earlier one. BeginFrame must have set the size.
void Renderer::RenderWorld(World& world) {
    cameras_.clear();
    for (Camera* c : Camera::All())
        if (Drawable(c->gameObject(), world)) cameras_.push_back(c);
    // Few cameras: an insertion sort keeps equal depths in list order and
    // allocates nothing.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    // Without a camera the screen is still cleared, so the previous frame's contents do not
    // linger.
    if (cameras_.empty()) {
        const Color c = RenderSettings::Current().skyHorizonColor;
        glViewport(0, 0, width_, height_);
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    for (const Camera* c : cameras_) RenderCamera(world, *c);
}

// Fills the camera's viewport with one triangle. RenderCamera must have set viewWidth_ and
// viewHeight_ for this camera first.
void Renderer::DrawSky(const Camera& camera) {
    const RenderSettings& rs = RenderSettings::Current();
    // With the depth test off nothing is written to depth either, so the sky can never hide what
    // is drawn after it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_);
    const Mat4 rot = Mat4::TRS({}, camera.transform().rotation(), Vec3::One());
    // The upper 3 x 3 of a column-major 4 x 4 matrix: entries 3 and 7 belong to the bottom row and
    // are left out.
    const float m3[9] = {rot.m[0], rot.m[1], rot.m[2], rot.m[4], rot.m[5], rot.m[6], rot.m[8], rot.m[9], rot.m[10]};
    glUniformMatrix3fv(skyRotation_, 1, GL_FALSE, m3);
    const float tanV = std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
    // Turns the vertical field of view into half extents at distance 1. With 60 degrees on a 540 x
    // 960 view, tanV is 0.577 and the horizontal one 0.577 * 0.5625 = 0.325.
    glUniform2f(skyTan_, tanV * static_cast<float>(viewWidth_) / static_cast<float>(viewHeight_), tanV);
    Uniform3(skyTop_, rs.skyTopColor);
    Uniform3(skyHorizon_, rs.skyHorizonColor);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

// Draws one camera in full. Culling and item building finish before the first mesh is drawn, since
// the sorting needs the whole list. view_, proj_ and the light are left in members for DrawItems
// and DrawSprites.
void Renderer::RenderCamera(World& world, const Camera& camera) {
    if (!ready_) return;
    ++stats_.cameras;
    const RenderSettings& rs = RenderSettings::Current();
    // The camera's part of the screen, in whole pixels; clears stay inside it.
    const int vx = static_cast<int>(std::lround(std::clamp(camera.rect.x, 0.0f, 1.0f) * width_));
    const int vy = static_cast<int>(std::lround(std::clamp(camera.rect.y, 0.0f, 1.0f) * height_));
    // Cut off at the screen's edge: on a screen 540 wide, a rect starting at 0.5 with width 0.75
    // asks for 405 pixels from 270 and gets 270.
    const int vw = std::min(static_cast<int>(std::lround(std::max(camera.rect.z, 0.0f) * width_)), width_ - vx);
    const int vh = std::min(static_cast<int>(std::lround(std::max(camera.rect.w, 0.0f) * height_)), height_ - vy);
    if (vw <= 0 || vh <= 0) return;
    const bool part = vx != 0 || vy != 0 || vw != width_ || vh != height_;
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport and obeys only the scissor box, so without it a partial camera
    // would wipe the whole screen.
    if (part) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    viewWidth_ = vw;
    viewHeight_ = vh;
    // glClear respects the depth mask; with writes off, the depth clears below would do nothing.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClear::Sky:
            // Colour needs no clear, because the sky triangle covers it.
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(camera);
            break;
        case CameraClear::SolidColor: {
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }

    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    view_ = camera.ViewMatrix();
    proj_ = camera.ProjectionMatrix(aspect);
    const float tanV = std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
    const float tanH = tanV * aspect;
    const WorldBend bend = rs.bend;

    // The sun of this world, or a default from behind the right shoulder.
    Vec3 lightDir = Vec3{-0.35f, -0.8f, 0.5f}.Normalized();
    Color lightColor = Color::Hex(0xfff1dc);
    // The first drawable light in the list is used and the rest are ignored.
    for (const Light* l : Light::All())
        if (Drawable(l->gameObject(), world)) {
            lightDir = l->direction().Normalized();
            lightColor = l->color * l->intensity;
            break;
        }
    // Turned into camera space, where the model-view and normal matrices also put the geometry.
    // MultiplyVector is for directions, so the camera's position plays no part.
    lightDirView_ = view_.MultiplyVector(lightDir).Normalized();
    lightColor_ = lightColor;

    // These lists are members so that they keep their capacity between cameras and frames; they
    // must be emptied for each camera.
    opaque_.clear();
    transparent_.clear();
    spriteVertices_.clear();
    const float nearZ = camera.nearClipPlane, farZ = camera.farClipPlane;
    const Vec3 eye = camera.transform().position();
    // Adds a flat, upward-facing black quad in world space, four vertices in the corner order that
    // DrawSprites' index pattern expects.
    auto pushShadow = [&](Vec3 centre, float diameter, float alpha) {
        // An alpha this small is under one step of an 8-bit channel (1/255 is about 0.0039), so
        // the quad would not be seen.
        if (alpha <= 0.003f || diameter <= 0) return;
        const float h = diameter * 0.5f;
        const uint8_t a = ToByte(alpha);
        // Lifted slightly so it does not lie in the same plane as the ground.
        const Vec3 c{centre.x, centre.y + 0.03f, centre.z};
        spriteVertices_.push_back({c.x - h, c.y, c.z - h, 0, 1, 0, 0, 0, 0, 0, 0, a});
        spriteVertices_.push_back({c.x - h, c.y, c.z + h, 0, 1, 0, 0, 1, 0, 0, 0, a});
        spriteVertices_.push_back({c.x + h, c.y, c.z + h, 0, 1, 0, 1, 1, 0, 0, 0, a});
        spriteVertices_.push_back({c.x + h, c.y, c.z - h, 0, 1, 0, 1, 0, 0, 0, 0, a});
    };

    for (const MeshRenderer* r : MeshRenderer::All()) {
        const GameObject* o = r->gameObject();
        if (!r->mesh || r->mesh->indices.empty() || !Drawable(o, world) || !camera.DrawsLayer(o->layer())) continue;
        const Mat4& model = o->transform().localToWorldMatrix();
        const Mat4 modelView = view_ * model;
        // The box is fitted around the mesh in camera space, with z running away from the camera,
        // so it can be larger than a rotated mesh. That may keep something just off screen but
        // does not cull what shows.
        const Bounds vb = r->mesh->bounds().Transformed(modelView);
        Vec3 lo = vb.min(), hi = vb.max();
        bool visible = hi.z >= nearZ && lo.z <= farZ;
        if (visible) {
            // The bend moves geometry with depth: widen the box by it so a
            // bent object is not culled where the flat one would be.
            const Vec3 a = bend.Apply({0, 0, std::max(lo.z, 0.0f)}), b = bend.Apply({0, 0, hi.z});
            // Near and far ends move by different amounts, so the box takes the whole span. With
            // xBend 1 and no bias, depths 10 and 100 shift by 0.1 and 10: lo.x grows by 0.1 and
            // hi.x by 10.
            lo.x += std::min(a.x, b.x);
            hi.x += std::max(a.x, b.x);
            lo.y += std::min(a.y, b.y);
            hi.y += std::max(a.y, b.y);
            // The view is widest at the box's far side, so testing there errs towards drawing.
            // With tanH 0.5 and hi.z 10 the half width is 5, and a box starting at x = 6 is
            // culled.
            const float x = tanH * hi.z, y = tanV * hi.z;
            visible = !(lo.x > x || hi.x < -x || lo.y > y || hi.y < -y);
        }
        if (!visible) {
            ++stats_.culled;
            continue;
        }
        const Material* mat = r->material.get();
        const Mesh* mesh = r->mesh.get();
        float distance = 0;  // to the nearest point, before the bend
        // For other materials, or with fog off, distance stays 0: such items skip the fog culling,
        // and with a positive fog range they never reach the far mesh.
        if (rs.fog && (!mat || (mat->fog && mat->blend != BlendMode::Alpha))) {
            // Fog goes by the true distance, before the bend: the nearest
            // point of the box is the least fog anything in it gets.
            const Vec3 vlo = vb.min(), vhi = vb.max();
            // The camera sits at the origin of this space, so clamping 0 into the box gives its
            // nearest point; inside the box the distance is 0.
            const Vec3 nearest{std::clamp(0.0f, vlo.x, vhi.x), std::clamp(0.0f, vlo.y, vhi.y),
                               std::clamp(0.0f, vlo.z, vhi.z)};
            distance = nearest.Length();
            // A glow wholly in the fog adds nothing. (A solid thing there
            // still shows as the fog's colour against what lies behind.)
            if (mat && mat->blend == BlendMode::Additive && distance >= rs.fogEndDistance) {
                ++stats_.culled;
                // Fogged items are counted as culled too, so this is a share of that number and
                // not an addition to it.
                ++stats_.fogged;
                continue;
            }
        }
        if ((r->aheadMesh || r->farMesh) && o->transform().InverseTransformPoint(eye).z < mesh->bounds().min().z) {
            // Halfway into the fog, for example from 100 on with fog from 70 to 130, lost detail
            // is hard to see. Without a far mesh the ahead mesh is used there too.
            const bool far = rs.fog && distance >= (rs.fogStartDistance + rs.fogEndDistance) * 0.5f;
            if (far && r->farMesh)
                mesh = r->farMesh.get();
            else if (r->aheadMesh)
                mesh = r->aheadMesh.get();
        }
        // Depth is that of the box's centre and serves only for sorting. The item borrows its
        // pointers, so the scene must not change before this camera is done. Without a material
        // the queue is 0.
        DrawItem item{r, mat, mesh, modelView, vb.center.z, mat ? mat->renderQueue : 0};
        if (mat && mat->IsTransparent()) {
            transparent_.push_back(item);
        } else {
            opaque_.push_back(item);
        }
        if (r->castsBlobShadow) {
            const Bounds wb = r->mesh->bounds().Transformed(model);
            const float height = wb.min().y - rs.shadowPlaneY;
            // A caster sunk half a unit or more below the shadow plane drops no blob.
            if (height > -0.5f) {
                // With a fade height of 8 and a caster 4 up, fade is 0.5: the blob shrinks to 0.85
                // of its full width and an opacity of 0.45 drops to 0.225. The lower limit avoids
                // dividing by zero.
                const float fade = 1.0f - Clamp01(height / std::max(rs.shadowFadeHeight, 1e-3f));
                const float diameter = 2.6f * std::max(wb.extents.x, wb.extents.z) * (0.7f + 0.3f * fade);
                pushShadow({wb.center.x, rs.shadowPlaneY, wb.center.z}, diameter, rs.shadowOpacity * fade);
            }
        }
    }
    for (const BlobShadow* s : BlobShadow::All()) {
        const GameObject* o = s->gameObject();
        if (!Drawable(o, world) || !camera.DrawsLayer(o->layer())) continue;
        const Vec3 scale = o->transform().lossyScale();
        // Absolute values, so a mirrored object does not get a negative diameter, which pushShadow
        // would throw away.
        pushShadow(o->transform().position(), s->size * std::max(std::fabs(scale.x), std::fabs(scale.z)),
                   Clamp01(s->opacity));
    }

    // Front to back within a queue, so the depth test can reject hidden pixels before they are
    // shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.depth < b.depth;
    });
    if (instancing) GroupOpaqueCopies();
    // Back to front within a queue, because blending gives the right result only over what lies
    // behind.
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth;
    });

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a later surface lying exactly on an earlier one is still drawn.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawItems(opaque_, false);

    // Blob shadows: darken what is already drawn, never hide it.
    if (!spriteVertices_.empty()) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the blobs towards the camera in the depth test, on top of their
        // small lift, so they do not flicker against the ground far away.
        glPolygonOffset(-1, -2);
        DrawSprites(0.25f, false);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    DrawItems(transparent_, true);

    // Particles last, back to front among themselves.
    spriteQuads_.clear();
    if (sprites_) sprites_->CollectSprites(world, camera, spriteQuads_);
    if (!spriteQuads_.empty()) {
        // Sorted by distance along the view direction rather than straight-line distance, which
        // matches how depth grows.
        const Vec3 camPos = camera.transform().position(), fwd = camera.transform().forward();
        std::sort(spriteQuads_.begin(), spriteQuads_.end(), [&](const SpriteQuad& a, const SpriteQuad& b) {
            return Dot(a.position - camPos, fwd) > Dot(b.position - camPos, fwd);
        });
        const Vec3 right = camera.transform().right(), up = camera.transform().up();
        // The blob shadows have been drawn by now, so their vertex list can be reused for the
        // particles.
        spriteVertices_.clear();
        for (const SpriteQuad& q : spriteQuads_) {
            // Half the size each way along the camera's own axes, so the quad faces the screen
            // however the camera is turned.
            const Vec3 rx = right * (q.size * 0.5f), uy = up * (q.size * 0.5f);
            const uint8_t r = ToByte(q.color.r), g = ToByte(q.color.g), b = ToByte(q.color.b), a = ToByte(q.color.a);
            const Vec3 p0 = q.position - rx - uy, p1 = q.position - rx + uy, p2 = q.position + rx + uy,
                       p3 = q.position + rx - uy;
            spriteVertices_.push_back({p0.x, p0.y, p0.z, 0, 0, -1, 0, 0, r, g, b, a});
            spriteVertices_.push_back({p1.x, p1.y, p1.z, 0, 0, -1, 0, 1, r, g, b, a});
            spriteVertices_.push_back({p2.x, p2.y, p2.z, 0, 0, -1, 1, 1, r, g, b, a});
            spriteVertices_.push_back({p3.x, p3.y, p3.z, 0, 0, -1, 1, 0, r, g, b, a});
        }
        DrawSprites(0.0f, false);
    }

    // Leaves a neutral state for the next camera or the interface; a scissor box left on would
    // also cut the next full-screen clear.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Sorts twice: first by kind to find the copies, then by batch to restore the depth order. Front
// to back items A, B, A get orders 0, 1, 2; sorting by kind joins the two A's, which take batch 0
// while B takes 1, so the result is A, A, B. Needs opaque_ already sorted by queue and depth.
void Renderer::GroupOpaqueCopies() {
    // From front to back order to batches: copies of one mesh with one
    // material come together, each batch where its nearest copy was, and
    // front to back within it. The result depends on depths alone, never on
    // addresses, so coplanar faces always settle the same way.
    for (size_t i = 0; i < opaque_.size(); ++i) opaque_[i].order = static_cast<int>(i);
    auto sameKind = [](const DrawItem& a, const DrawItem& b) {
        return a.queue == b.queue && a.mesh == b.mesh && a.material == b.material;
    };
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        // Addresses serve only to bring equal kinds together here; the last sort does not look at
        // them. std::less gives unrelated pointers a defined order, which a plain comparison does
        // not promise.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.mesh != b.mesh) return std::less<const Mesh*>{}(a.mesh, b.mesh);
        if (a.material != b.material) return std::less<const Material*>{}(a.material, b.material);
        return a.order < b.order;
    });
    for (size_t i = 0; i < opaque_.size();) {
        size_t j = i + 1;
        while (j < opaque_.size() && sameKind(opaque_[i], opaque_[j])) ++j;
        // The first item of a run has the lowest order, as the sort above ends on it, so the batch
        // takes its nearest copy's place.
        for (size_t k = i; k < j; ++k) opaque_[k].batch = opaque_[i].order;
        i = j;
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.batch != b.batch ? a.batch < b.batch : a.order < b.order;
    });
}

// Draws the items in the order given, turning runs of neighbouring copies into one instanced call.
// It never reorders, so transparent copies are joined only when they are already next to each
// other in depth order. Works in two passes, one to upload the instance data and one to draw.
void Renderer::DrawItems(std::span<const DrawItem> items, bool transparent) {
    if (items.empty()) return;
    const RenderSettings& rs = RenderSettings::Current();
    auto sameCopy = [&](const DrawItem& a, const DrawItem& b) {
        return instancing && a.mesh == b.mesh && a.material == b.material;
    };
    auto normalMatrix = [](const Mat4& modelView, float* nm) {
        // Inverse transpose, so scaled objects keep unit normals' directions.
        const Mat4 inv = modelView.Inverse();
        // The rows of the inverse are written one after another and GL reads them as columns,
        // which makes the transpose.
        const float v[9] = {inv.at(0, 0), inv.at(0, 1), inv.at(0, 2), inv.at(1, 0), inv.at(1, 1),
                            inv.at(1, 2), inv.at(2, 0), inv.at(2, 1), inv.at(2, 2)};
        std::memcpy(nm, v, sizeof v);
    };
    // Per instance: the model-view matrix, then the normal matrix.
    constexpr size_t kInstanceFloats = 16 + 9;
    // 25 floats, so 100 bytes from one instance to the next.
    constexpr GLsizei kInstanceStride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));

    // Every run of two or more copies goes to the GPU in one upload.
    instanceData_.clear();
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && sameCopy(items[i], items[j])) ++j;
        if (j - i >= 2) {
            // Unlit and flat materials leave the normal matrix as zeros, which saves an inverse
            // per copy while the stride stays the same.
            const bool needsNormals = items[i].material && !items[i].material->unlit && !items[i].material->flat;
            for (size_t k = i; k < j; ++k) {
                const size_t at = instanceData_.size();
                instanceData_.resize(at + kInstanceFloats, 0.0f);
                std::memcpy(&instanceData_[at], items[k].modelView.m, 16 * sizeof(float));
                if (needsNormals || !items[i].material) normalMatrix(items[k].modelView, &instanceData_[at + 16]);
            }
        }
        i = j;
    }
    if (!instanceData_.empty()) {
        // One upload before any draw, instead of one for each run.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                     instanceData_.data(), GL_STREAM_DRAW);
    }

    const MeshProgram* bound = nullptr;
    // Uniforms stay with their program, so the values shared by all items are set once per program
    // in this call. They are set again in the next call because the camera may differ.
    bool setUp[4] = {};
    // -1 matches no real state, so the first item always sets GL's state whatever was left there
    // before.
    int cullState = -1, blendState = -1;
    // Transparent items are tested against depth but do not write it, or a near pane would block
    // things drawn after it.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    static const Material kDefault;
    size_t instanceBase = 0;  // first instance of the next run, in instanceData_
    for (size_t i = 0; i < items.size();) {
        const DrawItem& it = items[i];
        // Must find the same runs as the first pass, or the instance offsets would point at
        // another run's matrices.
        size_t end = i + 1;
        while (end < items.size() && sameCopy(it, items[end])) ++end;
        const size_t copies = end - i;
        const bool instanced = copies >= 2;
        const size_t first = instanceBase;
        // Moved on before the item can be skipped, so a mesh that fails to upload does not shift
        // the later runs. With runs of 3, 1 and 2 the last starts at instance 3, as the single one
        // stores nothing.
        if (instanced) instanceBase += copies;
        i = end;

        const Material& mat = it.material ? *it.material : kDefault;
        // Numbers the four programs for setUp: 0 lit, 1 unlit, and 2 more for the instanced form
        // of each.
        const int which = (mat.unlit ? 1 : 0) + (instanced ? 2 : 0);
        const MeshProgram& p = instanced ? (mat.unlit ? unlitInstanced_ : litInstanced_) : (mat.unlit ? unlit_ : lit_);
        if (&p != bound) {
            glUseProgram(p.id);
            bound = &p;
            if (!setUp[which]) {
                setUp[which] = true;
                glUniformMatrix4fv(p.proj, 1, GL_FALSE, proj_.m);
                // The scale is multiplied in here, so the first two values are what
                // WorldBend::Apply multiplies by the squared distance.
                glUniform4f(p.bend, rs.bend.xBend * WorldBend::kScale, rs.bend.yBend * WorldBend::kScale, rs.bend.xBias,
                            rs.bend.yBias);
                glUniform4f(p.fog, rs.fogStartDistance, rs.fogEndDistance, rs.fog ? 1.0f : 0.0f, 0);
                Uniform3(p.fogColor, rs.fogColor);
                glUniform3f(p.lightDir, lightDirView_.x, lightDirView_.y, lightDirView_.z);
                Uniform3(p.lightColor, lightColor_);
                Uniform3(p.ambient, rs.ambientLight);
                glUniform1i(p.tex, 0);
            }
        }
        const int cull = mat.cullBack ? 1 : 0;
        if (cull != cullState) {
            cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            cullState = cull;
        }
        if (transparent) {
            const int blend = mat.blend == BlendMode::Additive ? 2 : 1;
            if (blend != blendState) {
                glEnable(GL_BLEND);
                if (blend == 2) {
                    // Additive light is weighted by its alpha and leaves what lies behind it in
                    // place.
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                } else {
                    // Alpha has its own factors so that the framebuffer's alpha builds up as
                    // coverage. Drawing at 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where
                    // the colour factors would give 0.75.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                }
                blendState = blend;
            }
        }
        // May bind another vertex array and buffer while uploading, so the item's own are bound
        // again further down, just before the draw.
        GpuMesh* g = Upload(*it.mesh);
        if (!g || g->indexCount == 0) continue;
        bool alphaOnly = false;
        glBindTexture(GL_TEXTURE_2D, TextureFor(mat.texture.get(), alphaOnly));
        if (!instanced) {
            glUniformMatrix4fv(p.modelView, 1, GL_FALSE, it.modelView.m);
            if (!mat.unlit && !mat.flat) {
                float nm[9];
                normalMatrix(it.modelView, nm);
                glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, nm);
            }
        }
        Uniform(p.color, mat.color);
        glUniform4f(p.mode, mat.flat ? 1.0f : 0.0f, mat.GetFloat(kMaterialGlow, 0),
                    mat.blend == BlendMode::Additive ? 1.0f : 0.0f, alphaOnly ? 1.0f : 0.0f);
        // The fog switch is shared by all items of the program, so it is turned off for this item
        // and put back after the draw.
        if (!mat.fog) glUniform4f(p.fog, rs.fogStartDistance, rs.fogEndDistance, 0, 0);
        glBindVertexArray(g->vao);
        if (instanced) {
            // The mesh's own vertex array takes the instance columns for this call only.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            // ES 3.0 has no first-instance argument for its draw calls, so the run's start goes
            // into the attribute pointers. A run starting at instance 3 begins at byte 300.
            const size_t base = first * kInstanceStride;
            // A matrix attribute takes one location per column: 4 to 7 hold the model-view matrix,
            // 8 to 10 the normal matrix. A divisor of 1 moves on once per copy instead of once per
            // vertex.
            for (GLuint c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(4 + c);
                glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                      reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
                glVertexAttribDivisor(4 + c, 1);
            }
            for (GLuint c = 0; c < 3; ++c) {
                glEnableVertexAttribArray(8 + c);
                glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                                      reinterpret_cast<void*>(base + (16 + c * 3) * sizeof(float)));
                glVertexAttribDivisor(8 + c, 1);
            }
            glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(copies));
            // The vertex array remembers enabled attributes, so left on they would still be
            // fetched from the instance buffer when this mesh is drawn singly.
            for (GLuint a = 4; a <= 10; ++a) glDisableVertexAttribArray(a);
        } else {
            glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        }
        if (!mat.fog) glUniform4f(p.fog, rs.fogStartDistance, rs.fogEndDistance, rs.fog ? 1.0f : 0.0f, 0);
        ++stats_.drawCalls;
        // 36 indices drawn as 10 copies count as 120 triangles in one draw call.
        stats_.triangles += g->indexCount / 3 * static_cast<int>(copies);
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Draws the quads in spriteVertices_, given in world space, in one call and in list order, so the
// caller has to sort them. They are tested against depth but do not write it.
void Renderer::DrawSprites(float soft, bool additive) {
    const RenderSettings& rs = RenderSettings::Current();
    const size_t quads = spriteVertices_.size() / 4;
    if (quads == 0) return;
    // Bound first, because the index buffer binding below is stored in whichever vertex array is
    // current.
    glBindVertexArray(spriteVao_);
    if (quads > spriteQuadCapacity_) {
        // Doubles from 256 until it fits: 300 quads give room for 512, which is 3072 indices.
        size_t cap = std::max<size_t>(256, spriteQuadCapacity_);
        while (cap < quads) cap *= 2;
        quadIndices_.resize(cap * 6);
        for (size_t q = 0; q < cap; ++q) {
            const auto b = static_cast<uint32_t>(q * 4);
            // Two triangles sharing the diagonal from corner 0 to corner 2. The pattern depends
            // only on the quad's number, so the index buffer is rewritten only when it has to
            // grow.
            const uint32_t idx[6] = {b, b + 2, b + 1, b, b + 3, b + 2};
            std::copy(idx, idx + 6, quadIndices_.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices_.size() * sizeof(uint32_t)),
                     quadIndices_.data(), GL_STATIC_DRAW);
        spriteQuadCapacity_ = cap;
    }
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    const auto bytes = static_cast<GLsizeiptr>(spriteVertices_.size() * sizeof(SpriteVertex));
    if (bytes > spriteVboBytes_) {
        // At least doubled, so a slowly growing number of sprites does not reallocate every frame.
        spriteVboBytes_ = std::max<GLsizeiptr>(bytes, spriteVboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, spriteVboBytes_, nullptr, GL_STREAM_DRAW);
    }
    // Only the used front part is filled; the draw below reads no further than that.
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, spriteVertices_.data());

    glUseProgram(spriteProgram_);
    glUniformMatrix4fv(spriteView_, 1, GL_FALSE, view_.m);
    glUniformMatrix4fv(spriteProj_, 1, GL_FALSE, proj_.m);
    glUniform4f(spriteBend_, rs.bend.xBend * WorldBend::kScale, rs.bend.yBend * WorldBend::kScale, rs.bend.xBias,
                rs.bend.yBias);
    glUniform1f(spriteSoft_, soft);
    glUniform4f(spriteFog_, rs.fogStartDistance, rs.fogEndDistance, rs.fog ? 1.0f : 0.0f, 0);
    Uniform3(spriteFogColor_, rs.fogColor);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (additive) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(quads * 2);
    // Depth writes go back on, as a depth clear would otherwise have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws an interface list over the whole screen, whatever part the cameras used. All commands
// share one vertex and one index buffer and run in list order, later ones on top, with no depth
// test.
void Renderer::RenderUI(const UIDrawList& list) {
    if (!ready_ || list.commands.empty() || list.indices.empty() || list.vertices.empty()) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    glUniform2f(uiScreen_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(uiTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const auto vbytes = static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UIVertex));
    // Grows like the sprite buffer: with room for 1000 bytes, a need of 1100 gives 2000. It is not
    // shrunk again until Shutdown.
    if (vbytes > uiVboBytes_) {
        uiVboBytes_ = std::max<GLsizeiptr>(vbytes, uiVboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, uiVboBytes_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, list.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    const auto ibytes = static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t));
    if (ibytes > uiIboBytes_) {
        uiIboBytes_ = std::max<GLsizeiptr>(ibytes, uiIboBytes_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, uiIboBytes_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, list.indices.data());

    const size_t indexCount = list.indices.size();
    bool scissor = false;
    for (const UIDrawCmd& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        // The first test makes the subtraction safe from wrapping below zero, and comparing this
        // way avoids an overflowing sum. With 12 indices, a start of 6 and a count of 9 is
        // skipped, as only 6 are left.
        if (cmd.indexStart >= indexCount || cmd.indexCount > indexCount - cmd.indexStart) {
            TD_LOG_WARN("render", "interface command past the end of its indices; skipped");
            continue;
        }
        // A width of zero or less means no clipping at all, whereas a positive width with no
        // height clips everything away.
        const bool clip = cmd.clipW > 0;
        if (clip) {
            // On a screen 960 high, a clip box at y 100 with height 200 starts at 960 - 100 - 200
            // = 660 from the bottom.
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            // Pixels from the top-left to GL's bottom-left origin.
            glScissor(cmd.clipX, height_ - cmd.clipY - std::max(cmd.clipH, 0), cmd.clipW, std::max(cmd.clipH, 0));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        bool alphaOnly = false;
        glBindTexture(GL_TEXTURE_2D, UITextureFor(list, cmd.texture, alphaOnly));
        glUniform1f(uiAlphaOnly_, alphaOnly ? 1.0f : 0.0f);
        // With an index buffer bound, the pointer argument is a byte offset: a start of 6 becomes
        // 24. Indices count from the start of the whole vertex list, not from the command's own
        // part.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.indexStart) * sizeof(uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(cmd.indexCount / 3);
    }
    // Left on, the last command's box would also limit the next frame's clears.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace td
