/*
 * Supplies the GLSL text of the mesh, sprite, sky and interface programs and turns a vertex and
 * fragment pair into a linked GL program. The texts carry no version line; BuildProgram puts the
 * version, the precision and the caller's defines in front of both stages, so one source can yield
 * several variants. Mesh and sprite vertices go to camera space, are bent there and then
 * projected, while the unbent position travels on for the fog. A failed compile or link is logged
 * and yields 0, with the GL objects made on the way deleted.
 */
#include "engine/render/gl/Shaders.h"

#include <vector>

#include "engine/core/Log.h"

namespace td::gl {

// Shared by the mesh and sprite programs: the curved world, in camera space.
// u_bend holds (x bend, y bend) already scaled, and (x bias, y bias).
#define TD_BEND_GLSL                                        \
    "uniform vec4 u_bend;\n"                                \
    "vec3 Bend(vec3 p) {\n"                                 \
    "    vec2 d = max(vec2(p.z) - u_bend.zw, vec2(0.0));\n" \
    "    return vec3(p.xy + u_bend.xy * d * d, p.z);\n"     \
    "}\n"

// Linear fog by distance; u_fog = (start, end, on, 0).
#define TD_FOG_GLSL                                                                  \
    "uniform vec4 u_fog;\n"                                                          \
    "uniform vec3 u_fogColor;\n"                                                     \
    "float FogAmount(float dist) {\n"                                                \
    "    if (u_fog.z < 0.5) return 0.0;\n"                                           \
    "    return clamp((dist - u_fog.x) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);\n" \
    "}\n"

// The defines let main() read the same two matrix names whether they are uniforms or attributes.
// Bend moves only points whose z lies beyond the bias, by the square of the excess: with bend
// 0.001, bias 10 and z 30 the shift is 0.001 * 20 * 20 = 0.4. Depth z itself is left as it was.
const char* const kMeshVertex =
    "layout(location = 0) in vec3 a_position;\n"
    "layout(location = 1) in vec3 a_normal;\n"
    "layout(location = 2) in vec2 a_uv;\n"
    "layout(location = 3) in vec4 a_color;\n"
    // Instanced: each copy's matrices come with it, one attribute set per copy.
    "#ifdef TD_INSTANCED\n"
    "layout(location = 4) in mat4 a_modelView;\n"
    "layout(location = 8) in mat3 a_normalMatrix;\n"
    "#define u_modelView a_modelView\n"
    "#define u_normalMatrix a_normalMatrix\n"
    "#else\n"
    "uniform mat4 u_modelView;\n"
    "uniform mat3 u_normalMatrix;\n"
    "#endif\n"
    "uniform mat4 u_proj;\n" TD_BEND_GLSL
    "out vec3 v_viewPos;\n"
    "out vec3 v_normal;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_color;\n"
    "out vec3 v_flatPos;\n"
    "void main() {\n"
    "    vec3 p = (u_modelView * vec4(a_position, 1.0)).xyz;\n"
    "    v_flatPos = p;\n"
    "    p = Bend(p);\n"
    "    v_viewPos = p;\n"
    "    v_normal = u_normalMatrix * a_normal;\n"
    "    v_uv = a_uv;\n"
    "    v_color = a_color;\n"
    "    gl_Position = u_proj * vec4(p, 1.0);\n"
    "}\n";

// Flat normals come from the screen derivatives of the bent position; the order dFdy, dFdx makes
// them face the camera, as z grows away from it, and swapping them would light the far side. Glow
// is added after the lighting, so it shows in shadow too. With fog from 50 to 150, a distance of
// 100 gives f = 0.5.
const char* const kMeshFragment =
    "in vec3 v_viewPos;\n"
    "in vec3 v_normal;\n"
    "in vec2 v_uv;\n"
    "in vec4 v_color;\n"
    "in vec3 v_flatPos;\n"  // before the bend: fog by true distance
    "uniform vec4 u_color;\n"
    "uniform sampler2D u_tex;\n"
    "uniform vec3 u_lightDir;\n"  // camera space, the way the light travels
    "uniform vec3 u_lightColor;\n"
    "uniform vec3 u_ambient;\n"
    "uniform vec4 u_mode;\n"  // flat normals, glow, additive, alpha-only texture
    TD_FOG_GLSL
    "out vec4 o_color;\n"
    "void main() {\n"
    "    vec4 t = texture(u_tex, v_uv);\n"
    "    if (u_mode.w > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);\n"
    "    vec4 base = u_color * v_color * t;\n"
    "    vec3 rgb = base.rgb;\n"
    "#ifdef TD_LIT\n"
    "    vec3 n = u_mode.x > 0.5 ? normalize(cross(dFdy(v_viewPos), dFdx(v_viewPos))) : normalize(v_normal);\n"
    "    float diffuse = max(dot(n, -u_lightDir), 0.0);\n"
    "    rgb = base.rgb * (u_ambient + u_lightColor * diffuse);\n"
    "#endif\n"
    "    rgb += base.rgb * u_mode.y;\n"
    "    float f = FogAmount(length(v_flatPos));\n"
    // Additive glows fade to nothing in the fog rather than to its colour.
    "    rgb = u_mode.z > 0.5 ? rgb * (1.0 - f) : mix(rgb, u_fogColor, f);\n"
    "    o_color = vec4(rgb, base.a);\n"
    "}\n";

// Positions are already in world space, so there is no model matrix. Attribute slots 0, 2 and 3
// match the mesh program's, and slot 1 stays unused as sprites have no normal.
const char* const kSpriteVertex =
    "layout(location = 0) in vec3 a_position;\n"  // world space
    "layout(location = 2) in vec2 a_uv;\n"
    "layout(location = 3) in vec4 a_color;\n"
    "uniform mat4 u_view;\n"
    "uniform mat4 u_proj;\n" TD_BEND_GLSL
    "out vec2 v_uv;\n"
    "out vec4 v_color;\n"
    "out vec3 v_flatPos;\n"
    "void main() {\n"
    "    vec3 p = (u_view * vec4(a_position, 1.0)).xyz;\n"
    "    v_flatPos = p;\n"
    "    v_uv = a_uv;\n"
    "    v_color = a_color;\n"
    "    gl_Position = u_proj * vec4(Bend(p), 1.0);\n"
    "}\n";

const char* const kSpriteFragment =
    "in vec2 v_uv;\n"
    "in vec4 v_color;\n"
    "in vec3 v_flatPos;\n"
    "uniform float u_soft;\n"  // where the edge starts to fade, as a fraction of the radius
    TD_FOG_GLSL
    "out vec4 o_color;\n"
    "void main() {\n"
    "    float r = length(v_uv * 2.0 - 1.0);\n"
    "    float a = v_color.a * (1.0 - smoothstep(u_soft, 1.0, r));\n"
    "    float f = FogAmount(length(v_flatPos));\n"
    "    o_color = vec4(mix(v_color.rgb, u_fogColor, f), a * (1.0 - f * 0.85));\n"
    "}\n";

// Needs no vertex buffer: vertices 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), a triangle that
// covers the whole screen. The draw must start at vertex 0 and use three.
const char* const kSkyVertex =
    "out vec2 v_ndc;\n"
    "void main() {\n"
    "    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
    "    v_ndc = p;\n"
    "    gl_Position = vec4(p, 0.0, 1.0);\n"
    "}\n";

// Rebuilds the view ray of each pixel, with +z as forward, and shades by its height. At or below
// the horizon t is 0, giving the plain horizon colour; from ray.y = 0.55 up it is the top colour.
// The square root speeds up the change near the horizon: ray.y 0.275 gives t = 0.5 and a mix of
// about 0.71.
const char* const kSkyFragment =
    "in vec2 v_ndc;\n"
    "uniform mat3 u_cameraRotation;\n"
    "uniform vec2 u_tanHalfFov;\n"
    "uniform vec3 u_top;\n"
    "uniform vec3 u_horizon;\n"
    "out vec4 o_color;\n"
    "void main() {\n"
    "    vec3 ray = normalize(u_cameraRotation * vec3(v_ndc * u_tanHalfFov, 1.0));\n"
    "    float t = smoothstep(0.0, 0.55, ray.y);\n"
    "    o_color = vec4(mix(u_horizon, u_top, sqrt(t)), 1.0);\n"
    "}\n";

// u_screen must be in the same pixels as the positions. On an 800 by 600 screen, (200, 150)
// becomes (-0.5, 0.5); the y term is subtracted from 1 because clip space points up.
const char* const kUIVertex =
    "layout(location = 0) in vec2 a_position;\n"  // pixels, y down
    "layout(location = 1) in vec2 a_uv;\n"
    "layout(location = 2) in vec4 a_color;\n"
    "uniform vec2 u_screen;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_color;\n"
    "void main() {\n"
    "    v_uv = a_uv;\n"
    "    v_color = a_color;\n"
    "    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);\n"
    "}\n";

// An alpha-only texture keeps its coverage in the red channel, so it is read as white with that
// alpha and the vertex colour tints it.
const char* const kUIFragment =
    "in vec2 v_uv;\n"
    "in vec4 v_color;\n"
    "uniform sampler2D u_tex;\n"
    "uniform float u_alphaOnly;\n"
    "out vec4 o_color;\n"
    "void main() {\n"
    "    vec4 t = texture(u_tex, v_uv);\n"
    "    if (u_alphaOnly > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);\n"
    "    o_color = v_color * t;\n"
    "}\n";

// Returns a shader the caller must delete, or 0 after logging why it failed; name only serves the
// message.
static GLuint Compile(const char* name, GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so the log prints as an empty string even when the driver
        // reports no message.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        TD_LOG_ERROR("render", "%s %s shader: %s", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The defines must each end in a newline, as in "#define TD_LIT\n", because the shader source
// follows directly and would otherwise run into the last one. The caller owns the returned
// program.
GLuint BuildProgram(const char* name, const char* vertex, const char* fragment, const std::string& defines) {
    // GLSL wants #version before anything else, so the defines can only come after it.
    const std::string head = "#version 300 es\nprecision highp float;\n" + defines;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, head + vertex);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, head + fragment);
    // Both stages are compiled before this check, so one call reports the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        TD_LOG_ERROR("render", "%s program link: %s", name, log.data());
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace td::gl
