// GLSL ES 3.00 sources of the renderer's programs, and a small program wrapper.
#pragma once

#include <string>

#include "engine/render/gl/GL.h"

namespace td::gl {

// Mesh program: vertex colours times the material, the world bend, linear
// fog. Compiled with TD_LIT (sun + ambient, flat or smooth normals) and
// without (unlit), each also with TD_INSTANCED: the model-view and normal
// matrices then come per instance from attributes 4-7 and 8-10.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Camera-facing particles and blob shadows: soft discs from a uv radius.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
// The sky gradient behind the scene, from a full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The interface: pixel positions, textured, alpha-only textures for glyphs.
extern const char* const kUIVertex;
extern const char* const kUIFragment;

// Compiles and links; logs the compiler's message and returns 0 on failure.
GLuint BuildProgram(const char* name, const char* vertex, const char* fragment, const std::string& defines = {});

}  // namespace td::gl
