/*
 * Draws a whole frame with OpenGL into framebuffers it owns: a depth map seen from the sun, then
 * each camera's background, instanced opaque meshes and blended lines and particles, and last the
 * UI. Init has to succeed first, with the context current, because DrawFrame uses the programs,
 * buffers and textures it makes. Meshes and pictures are uploaded on first use and again when
 * their library entry's revision changes. The shadow pass leaves its result in m_sunShadow, from
 * which the lit shader's uniforms are set. The finished picture stays in m_output for
 * BlitToDefault and ReadOutput.
 */
#include "engine/render/GlRenderer.h"
#include "engine/render/ShaderSources.h"

#include "engine/assets/AssetReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <tuple>


namespace engine {
namespace {

// Must equal the array sizes and the loop bound written as 4 in kStandardFs; the shader text does
// not read this constant.
constexpr int kMaxLights = 4;
// 16 + 4 floats, 80 bytes per instance. The attribute offsets in MeshFor, the data pushed by both
// batch collectors and the instance counts of both draw loops rely on this layout.
constexpr GLsizei kInstanceFloats = 20; // model matrix + colour
constexpr float kShadowPullBack = 500;  // metres towards the sun that casters outside the map may stand

// Locations 0 to 2 advance per vertex and 3 to 7 per instance; MeshFor wires its buffers to these
// numbers. The text has no #version line because Preamble supplies it.
const char* kStandardVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec2 uUvScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(m) * aNormal;
    vUv = aUv * uUvScale;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

// Ambient light blends from ground to sky by the normal's y, then the sun and the local lights are
// added. A local light fades with the square of the remaining range: range 10 at distance 5 gives
// (1 - 0.5)² = 0.25. uLightDir.w is the cosine of a spot's half angle, and values below -1.5 mark
// a light without a cone. Fog takes the larger of the exponential haze and a ramp that is complete
// at uFogEnd, so meshes have already faded out where the draw distance cuts them.
const char* kStandardFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform int uUnlit;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[4];
uniform vec4 uLightColor[4];
uniform vec4 uLightDir[4];
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogEnd;
uniform int uShadowOn;
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform vec3 uShadowParams; // texel size in uv, normal offset in metres, depth bias
uniform vec4 uShadowFade;   // camera position the map was fitted to, distance where shadows end
// 1 where the sun reaches the surface, 0 in full shadow. The lookup point moves out along the normal
// and the compared depth moves towards the sun so that a surface does not shadow itself; a 3 x 3
// grid of filtered comparisons softens the edge.
float SunShadow(vec3 n) {
    float fade = smoothstep(uShadowFade.w * 0.85, uShadowFade.w, length(vWorld - uShadowFade.xyz));
    if (fade >= 1.0) return 1.0;
    vec3 p = (uShadowMatrix * vec4(vWorld + n * uShadowParams.y, 1.0)).xyz;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float ref = p.z - uShadowParams.z;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowParams.x, ref));
    return mix(sum / 9.0, 1.0, fade);
}
void main() {
    vec4 base = texture(uTex, vUv) * vColor;
    vec3 c = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        float sun = max(dot(n, -uSunDir), 0.0);
        if (uShadowOn != 0 && sun > 0.0) sun *= SunShadow(n);
        light += uSunColor * sun;
        for (int i = 0; i < 4; ++i) {
            if (i >= uLightCount) break;
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            vec3 l = d / max(dist, 0.0001);
            float att = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
            att *= att;
            if (uLightDir[i].w > -1.5) {
                float cd = dot(-l, uLightDir[i].xyz);
                att *= smoothstep(uLightDir[i].w, mix(uLightDir[i].w, 1.0, 0.25), cd);
            }
            light += uLightColor[i].rgb * att * max(dot(n, l), 0.0);
        }
        c = base.rgb * light;
    }
    float dist = length(vWorld - uCamPos);
    float fog = max(1.0 - exp(-uFogDensity * dist), smoothstep(uFogEnd * 0.75, uFogEnd, dist));
    fragColor = vec4(mix(c, uFogColor, clamp(fog, 0.0, 1.0)), base.a);
}
)";

// The sun's shadow pass: depth only, from the same instanced batches' matrices.
const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0));
}
)";

// Empty because the pass writes depth alone, and depth comes from the rasteriser.
const char* kDepthFs = R"(
void main() {
}
)";

// One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole view, built from
// gl_VertexID without a vertex buffer. z equal to w places it on the far plane.
const char* kSkyVs = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes; the difference is the view direction, whatever
// the camera's position. Below the horizon the ground colour is complete once dir.y reaches -1/6.
// The two powers of s make a small bright disc and a wide faint glow around it.
const char* kSkyFs = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
    float s = max(dot(dir, -uSunDir), 0.0);
    c += uSunColor * (pow(s, 400.0) * 2.0 + pow(s, 12.0) * 0.15);
    fragColor = vec4(c, 1.0);
}
)";

// Shared by the simple and shine programs. Location 1 is unused, as these vertices carry no
// normal; the numbers match the attributes Init sets on m_simpleVao.
const char* kSimpleVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// With uAlphaOnly set, the red channel of the one-channel font atlas becomes coverage and the
// colour comes from the vertex alone; otherwise the texture multiplies the vertex colour.
const char* kSimpleFs = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = vColor * (uAlphaOnly == 1 ? vec4(1.0, 1.0, 1.0, t.r) : t);
}
)";

// The shine band runs diagonally across the picture; _TimeController places its centre (0 at the
// lower-left corner, 1 at the upper-right) and _Width is its half width in the same units.
const char* kShineFs = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform float uWidth;
uniform float uTime;
void main() {
    vec4 base = texture(uTex, vUv) * vColor;
    float p = (vUv.x + vUv.y * 0.5) / 1.5;
    float s = uWidth > 0.0 ? clamp(1.0 - abs(p - uTime) / uWidth, 0.0, 1.0) : 0.0;
    fragColor = vec4(min(base.rgb + vec3(s * 0.85), vec3(1.0)), base.a);
}
)";

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

/// Planes (a, b, c, d) of the view volume, pointing inwards.
void FrustumPlanes(const Mat4& m, Vec4 planes[6]) {
    // glm stores columns first, so m[0][0], m[1][0], m[2][0], m[3][0] is the first row. A point is
    // inside when -w <= x <= w, and the same for y and z; each inequality, written as a row sum or
    // difference that must not be negative, is one plane.
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    // With a unit normal, the plane equation yields a distance in metres, which CollectBatches
    // compares with a bounding radius.
    for (int i = 0; i < 6; ++i)
        planes[i] /= glm::length(Vec3(planes[i]));
}

} // namespace

// Asks GL once per name and remembers the answer. A name the linker dropped gives -1, which is
// remembered too; GL ignores uniform calls on location -1.
GLint GlRenderer::Program::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint loc = gl.GetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

// Hands the stored names straight to GL, so the context that made them must be current. GL skips
// the name 0 in these delete calls.
GlRenderer::~GlRenderer() {
    for (auto& [name, m] : m_meshes) {
        gl.DeleteVertexArrays(1, &m.vao);
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
    }
    for (auto& [name, t] : m_textures)
        gl.DeleteTextures(1, &t.id);
    for (Program* p : {&m_standard, &m_sky, &m_simple, &m_shine, &m_depth})
        if (p->id) gl.DeleteProgram(p->id);
    GLuint vaos[2] = {m_emptyVao, m_simpleVao};
    gl.DeleteVertexArrays(2, vaos);
    GLuint buffers[2] = {m_simpleVbo, m_instanceVbo};
    gl.DeleteBuffers(2, buffers);
    gl.DeleteTextures(1, &m_whiteTexture);
    gl.DeleteTextures(2, m_fontTextures);
    DestroyTarget(m_scene);
    DestroyTarget(m_output);
    DestroyTarget(m_capture);
    if (m_shadow.fbo) gl.DeleteFramebuffers(1, &m_shadow.fbo);
    if (m_shadow.depth) gl.DeleteTextures(1, &m_shadow.depth);
}

// Frees what MeshFor and TextureFor uploaded, and the capture target; they come back on the next
// use. Programs, fonts, the shadow map and the frame's own targets stay. GpuMesh pointers held in
// batches die here, so it must not run in the middle of a frame.
void GlRenderer::DropUploads() {
    for (auto& [name, m] : m_meshes) {
        gl.DeleteVertexArrays(1, &m.vao);
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
    }
    m_meshes.clear();
    for (auto& [name, t] : m_textures)
        gl.DeleteTextures(1, &t.id);
    m_textures.clear();
    DestroyTarget(m_capture);
}

namespace {

// GLSL wants #version before any other code, so this goes in front of every stage. GLES also gives
// fragment shaders no default float precision, hence the two precision lines.
const char* Preamble(GlFlavor flavor) {
    return flavor == GlFlavor::Es30 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    : "#version 330 core\n";
}

// Every program the renderer makes, in the order Init fills them.
struct ProgramSource {
    // Becomes the stage name in RendererShaderSources, for example "sky.vert" and "sky.frag".
    const char* name;
    const char* vs;
    const char* fs;
};
// Init pairs these entries with its program list by index. Its static_assert catches a different
// count but not a different order, so both lists must be changed together.
const ProgramSource kPrograms[] = {{"standard", kStandardVs, kStandardFs},
                                   {"sky", kSkyVs, kSkyFs},
                                   {"simple", kSimpleVs, kSimpleFs},
                                   {"shine", kSimpleVs, kShineFs},
                                   {"depth", kDepthVs, kDepthFs}};

} // namespace

// Joins preamble and body into one string per stage, the same text Compile passes to GL in two
// pieces. The flag is true for fragment stages.
std::vector<ShaderStageSource> RendererShaderSources(GlFlavor flavor) {
    std::vector<ShaderStageSource> stages;
    for (const ProgramSource& p : kPrograms) {
        stages.push_back({std::string(p.name) + ".vert", false, std::string(Preamble(flavor)) + p.vs});
        stages.push_back({std::string(p.name) + ".frag", true, std::string(Preamble(flavor)) + p.fs});
    }
    return stages;
}

// Builds both stages and links them into p. On failure it returns false with GL's log in `error`.
// After a failed link p.id stays set, and the destructor deletes that program.
bool GlRenderer::Compile(Program& p, const char* vs, const char* fs, std::string& error) {
    const char* preamble = Preamble(m_flavor);
    auto stage = [&](GLenum type, const char* src) -> GLuint {
        GLuint s = gl.CreateShader(type);
        // GL joins the two strings as if they were one source, so the bodies stay the same for
        // both flavours.
        const char* parts[2] = {preamble, src};
        gl.ShaderSource(s, 2, parts, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("shader does not compile: ") + log;
            gl.DeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint v = stage(GL_VERTEX_SHADER, vs);
    if (!v) return false;
    GLuint f = stage(GL_FRAGMENT_SHADER, fs);
    if (!f) {
        gl.DeleteShader(v);
        return false;
    }
    p.id = gl.CreateProgram();
    gl.AttachShader(p.id, v);
    gl.AttachShader(p.id, f);
    gl.LinkProgram(p.id);
    // An attached shader is only marked for deletion here; GL frees it when the program goes.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader does not link: ") + log;
        return false;
    }
    return true;
}

// Makes everything that does not depend on the scene. False with a reason means the renderer
// cannot be used; a missing font is not such a failure, because text then falls back to boxes.
bool GlRenderer::Init(std::string& error) {
    Program* programs[] = {&m_standard, &m_sky, &m_simple, &m_shine, &m_depth};
    static_assert(std::size(programs) == std::size(kPrograms));
    for (size_t i = 0; i < std::size(programs); ++i)
        if (!Compile(*programs[i], kPrograms[i].vs, kPrograms[i].fs, error)) return false;
    // The lit shader always has a complete depth texture on its shadow unit, even with shadows off.
    if (!EnsureShadowMap(1)) {
        error = "the shadow map's depth texture cannot be made";
        return false;
    }
    // The core profile draws nothing without a bound vertex array, even when the shader reads no
    // attributes; DrawSky binds this empty one.
    gl.GenVertexArrays(1, &m_emptyVao);
    // Has to exist before the first MeshFor call, which records this buffer in each mesh's vertex
    // array.
    gl.GenBuffers(1, &m_instanceVbo);
    gl.GenBuffers(1, &m_simpleVbo);
    gl.GenVertexArrays(1, &m_simpleVao);
    gl.BindVertexArray(m_simpleVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_simpleVbo);
    gl.EnableVertexAttribArray(0);
    // SimpleVertex is nine floats: position at byte 0, uv at 12, colour at 20. PushQuad fills them
    // in that order.
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SimpleVertex), reinterpret_cast<void*>(0));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SimpleVertex), reinterpret_cast<void*>(12));
    gl.EnableVertexAttribArray(7);
    gl.VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(SimpleVertex), reinterpret_cast<void*>(20));
    gl.BindVertexArray(0);

    // Untextured surfaces sample this pixel: multiplying by white leaves the vertex colour as it
    // is, so they need no shader of their own.
    const uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &m_whiteTexture);
    gl.BindTexture(GL_TEXTURE_2D, m_whiteTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The two faces ship in the asset root of the running engine.
    const AssetReader* assets = Engine::HasCurrent() ? Engine::Current().assets().get() : nullptr;
    const char* fonts[2] = {kRegularFont, kBoldFont};
    // The atlas has one byte per pixel, and GL otherwise expects each row to start on a multiple
    // of four bytes. Rows of 512 would meet that as well, but 1 holds for any atlas width. The
    // default is put back after the loop.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 2; ++i) {
        std::string bytes, why;
        if (!assets) {
            Log::Warning(Str("font ", fonts[i], ": no asset root; text is drawn as boxes"));
            continue;
        }
        if (!assets->Read(fonts[i], bytes, why)) {
            Log::Warning(Str("font ", why, "; text is drawn as boxes"));
            continue;
        }
        if (!m_fonts[i].Load(bytes, assets->Describe(fonts[i]))) continue;
        gl.GenTextures(1, &m_fontTextures[i]);
        gl.BindTexture(GL_TEXTURE_2D, m_fontTextures[i]);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED,
                      GL_UNSIGNED_BYTE, m_fonts[i].bitmap().data());
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL keeps an error until it is read, so this single check covers all the calls above, and
    // also an error left unread from before Init.
    if (gl.GetError() != GL_NO_ERROR) {
        error = "GL error while creating the renderer's resources";
        return false;
    }
    return true;
}

// Resetting the struct clears the names and the size, so the next EnsureTarget call builds the
// target afresh.
void GlRenderer::DestroyTarget(Target& t) {
    if (t.fbo) gl.DeleteFramebuffers(1, &t.fbo);
    if (t.color) gl.DeleteRenderbuffers(1, &t.color);
    if (t.depth) gl.DeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

// Gives the shadow map the asked size, clamped to what GL allows: 8192 on a driver limited to 4096
// becomes 4096, so callers must use m_shadow.size and not their own number. Asking for the size it
// already has returns the earlier verdict, so an incomplete map is neither rebuilt nor logged
// every frame. A rebuild leaves framebuffer 0 bound.
bool GlRenderer::EnsureShadowMap(int size) {
    GLint maxSize = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    size = math::Clamp(size, 1, std::max(1, int(maxSize)));
    if (m_shadow.fbo && m_shadow.size == size) return m_shadow.complete;
    if (!m_shadow.depth) gl.GenTextures(1, &m_shadow.depth);
    gl.BindTexture(GL_TEXTURE_2D, m_shadow.depth);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                  nullptr);
    // Comparison on and linear filtering: each lookup is already a 2 x 2 filtered test.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup yields 1 where the reference depth is no farther from the sun than the stored one,
    // which SunShadow adds up as light.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!m_shadow.fbo) gl.GenFramebuffers(1, &m_shadow.fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_shadow.fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadow.depth, 0);
    const GLenum none = GL_NONE;
    gl.DrawBuffers(1, &none); // desktop GL calls a depth-only framebuffer incomplete otherwise
    gl.ReadBuffer(GL_NONE);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    m_shadow.size = size;
    m_shadow.complete = complete;
    if (!complete) {
        Log::Error(Str("shadow map ", size, "x", size, " is incomplete; no shadows"));
        return false;
    }
    return true;
}

// Keeps the target while the size matches and rebuilds it otherwise. It binds t.fbo only when it
// rebuilds, so callers bind the framebuffer themselves. A failed target is reset, and the next
// call tries again.
bool GlRenderer::EnsureTarget(Target& t, int w, int h, bool withDepth) {
    if (t.fbo && t.width == w && t.height == h) return true;
    DestroyTarget(t);
    gl.GenFramebuffers(1, &t.fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl.GenRenderbuffers(1, &t.color);
    gl.BindRenderbuffer(GL_RENDERBUFFER, t.color);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    if (withDepth) {
        gl.GenRenderbuffers(1, &t.depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    t.width = w;
    t.height = h;
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error(Str("render target ", w, "x", h, " is incomplete"));
        DestroyTarget(t);
        return false;
    }
    return true;
}

// insert reports whether the key is new, so a name missing in every frame is logged once. The
// "mesh:" and "tex:" prefixes keep a mesh and a picture of the same name apart.
void GlRenderer::WarnOnce(const std::string& key, const std::string& line) {
    if (m_warned.insert(key).second) Log::Warning(line);
}

// Returns the uploaded mesh, or nullptr for an unknown name. The data goes to the GPU on the first
// call and again when the entry's revision differs; a new revision reuses the same GL names. Every
// position needs a normal, and uvs are either absent or one per position.
GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::string& name) {
    const MeshLibrary::Entry* entry = MeshLibrary::FindEntry(name);
    if (!entry) {
        WarnOnce("mesh:" + name, Str("no mesh named '", name, "'; its renderers draw nothing"));
        return nullptr;
    }
    GpuMesh& m = m_meshes[name];
    if (m.vao && m.revision == entry->revision) return &m;
    const MeshData& data = *entry->mesh;
    std::vector<float> verts;
    // Eight floats per vertex: position, normal, uv. That is the stride of 32 bytes used below,
    // with offsets 0, 12 and 24.
    verts.reserve(data.positions.size() * 8);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const Vec3& p = data.positions[i];
        const Vec3& n = data.normals[i];
        Vec2 uv = data.uvs.empty() ? Vec2(0) : data.uvs[i];
        verts.insert(verts.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    if (!m.vao) {
        gl.GenVertexArrays(1, &m.vao);
        gl.GenBuffers(1, &m.vbo);
        gl.GenBuffers(1, &m.ibo);
    }
    gl.BindVertexArray(m.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    // Each attribute remembers the buffer bound when its pointer is set. The draw loops refill
    // m_instanceVbo under the same name, so this wiring stays valid for every batch.
    gl.BindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    // k = 0 to 3 are the matrix columns at bytes 0, 16, 32 and 48, and k = 4 is the colour at 64.
    // Divisor 1 moves them on once per instance instead of once per vertex.
    for (GLuint k = 0; k < 5; ++k) {
        gl.EnableVertexAttribArray(3 + k);
        gl.VertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * 4,
                               reinterpret_cast<void*>(size_t(k) * 16));
        gl.VertexAttribDivisor(3 + k, 1);
    }
    // The index buffer binding is part of the vertex array, so it has to be made while m.vao is
    // still bound.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * 4), data.indices.data(),
                  GL_STATIC_DRAW);
    gl.BindVertexArray(0);
    m.indexCount = GLsizei(data.indices.size());
    m.revision = entry->revision;
    // Bounding sphere around the box: a box of 2 x 2 x 2 has a diagonal of 3.46 and so a radius of
    // 1.73. Place moves the sphere into the world for culling.
    Vec3 lo, hi;
    data.Bounds(lo, hi);
    m.centre = (lo + hi) * 0.5f;
    m.radius = glm::length(hi - lo) * 0.5f;
    return &m;
}

// Returns a texture that can be drawn with in each case: white for an empty or unknown name, else
// the picture, uploaded when new or changed. An upload binds it to the active unit, so callers
// must have the intended unit active and still bind the result themselves.
GLuint GlRenderer::TextureFor(const std::string& name) {
    if (name.empty()) return m_whiteTexture;
    const TextureLibrary::Entry* entry = TextureLibrary::Find(name);
    if (!entry) {
        WarnOnce("tex:" + name, Str("no picture named '", name, "'; drawn in plain colour"));
        return m_whiteTexture;
    }
    GpuTexture& t = m_textures[name];
    if (t.id && t.revision == entry->revision) return t.id;
    if (!t.id) gl.GenTextures(1, &t.id);
    gl.BindTexture(GL_TEXTURE_2D, t.id);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry->width, entry->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  entry->rgba.data());
    // The minifying filter below reads the smaller levels, so they are made again after each
    // upload.
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = entry->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.revision = entry->revision;
    return t.id;
}

// Draws the sun's depth map, the cameras into m_scene at the quality scale, then stretches that
// into m_output and draws the UI there at full size. With a scale of 0.5, a 1920 x 1080 frame has
// a 960 x 540 scene under a sharp UI. `stats` is reset first and counted up by the draw calls
// through m_stats.
void GlRenderer::DrawFrame(int width, int height, const FrameScene& scene, const RenderEnvironment& env,
                           const UiDrawList* ui, const UiDrawList* overlay, RenderStats& stats) {
    m_stats = &stats;
    stats = RenderStats{};
    const float scale = QualitySettings::sceneRenderScale();
    const int sw = std::max(1, int(std::lround(float(width) * scale)));
    const int sh = std::max(1, int(std::lround(float(height) * scale)));
    if (!EnsureTarget(m_scene, sw, sh, true) || !EnsureTarget(m_output, width, height, true)) return;
    stats.sceneWidth = sw;
    stats.sceneHeight = sh;
    // Comes before the scene's framebuffer is bound, because this pass binds its own and changes
    // the viewport. One map serves all cameras of the frame.
    DrawShadowMap(scene, FindSun(scene));

    gl.BindFramebuffer(GL_FRAMEBUFFER, m_scene.fbo);
    gl.Viewport(0, 0, sw, sh);
    // glClear obeys the scissor box and the write masks, and the previous frame may have left them
    // limited; without these resets part of the old picture could stay.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.ClearDepthf(1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* cam : scene.cameras) {
        DrawCamera(*cam, scene, env, scale);
        stats.cameras++;
    }

    // The blit obeys the scissor too, and the last camera has left its own rectangle there.
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_scene.fbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_output.fbo);
    gl.BlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                       sw == width ? GL_NEAREST : GL_LINEAR);

    gl.BindFramebuffer(GL_FRAMEBUFFER, m_output.fbo);
    gl.Viewport(0, 0, width, height);
    if (ui) DrawUi(*ui, width, height);
    if (overlay) DrawUi(*overlay, width, height);
    gl.Disable(GL_SCISSOR_TEST);
    m_haveOutput = true;
    m_stats = nullptr;
}

// Picks the first directional light that gives any colour. Lights with intensities 0 and 1.2 yield
// the second. When all of them are dark, the last one still sets the direction and the colour
// stays zero, which DrawShadowMap takes as no sun.
GlRenderer::Sun GlRenderer::FindSun(const FrameScene& scene) {
    Sun sun;
    sun.dir = glm::normalize(Vec3(0.3f, -1.0f, 0.4f)); // lights the sky's sun spot when there is no sun
    // A dark directional light (intensity 0) gives way to the next one.
    for (const Light* l : scene.lights)
        if (l->type == LightType::Directional && sun.color == Vec3(0)) {
            sun.dir = l->transform().forward();
            sun.color = Rgb(l->color) * std::max(0.0f, l->intensity);
            sun.light = l;
        }
    return sun;
}

// Fits one orthographic depth map to the main camera's view, draws the casters into it and records
// in m_sunShadow how to read it. The record is cleared first and switched on only at the end, so
// each early return leaves the frame without sun shadows.
void GlRenderer::DrawShadowMap(const FrameScene& scene, const Sun& sun) {
    m_sunShadow = SunShadow{};
    const QualityLevel& quality = QualitySettings::current();
    if (!quality.shadows || !(quality.shadowDistance > 0) || quality.shadowMapSize < 1 || !sun.light ||
        !sun.light->shadows || sun.color == Vec3(0))
        return;
    // The map follows the first camera tagged "MainCamera", or the first in the list when none has
    // the tag.
    const Camera* cam = nullptr;
    for (const Camera* c : scene.cameras)
        if (c->gameObject().CompareTag("MainCamera")) {
            cam = c;
            break;
        }
    if (!cam && !scene.cameras.empty()) cam = scene.cameras.front();
    if (!cam) return;

    // The sphere around the part of the camera's view that gets shadows, so that the map keeps its
    // size and texel grid while the camera turns. Its centre sits on the view axis where the
    // nearest and farthest corners are equally far.
    const float nearD = std::max(0.01f, cam->nearClipPlane);
    const float farD = std::min({quality.shadowDistance, cam->farClipPlane, quality.drawDistance});
    if (!(farD > nearD)) return;
    // The clamp keeps the tangent finite and above zero. tanV and tanH are half the view's height
    // and width at distance 1, so k2 is the squared distance of a corner from the axis there.
    const float tanV = std::tan(math::Clamp(cam->fieldOfView, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad);
    const float tanH = tanV * std::max(0.01f, cam->aspect());
    const float k2 = tanV * tanV + tanH * tanH;
    // Setting (t - n)² + k2·n² equal to (f - t)² + k2·f² gives t = (f + n)(1 + k2) / 2. With n =
    // 1, f = 99 and k2 = 0.5, t is 75 and both corner distances are 74. For wide views t would
    // pass the far end, so it stops there and the far corners set the radius.
    const float t = std::min(farD, (farD + nearD) * (1 + k2) * 0.5f);
    const float radius = std::max(std::sqrt((farD - t) * (farD - t) + k2 * farD * farD),
                                  std::sqrt((t - nearD) * (t - nearD) + k2 * nearD * nearD));
    const Vec3 camPos = cam->transform().position();
    const Vec3 centre = camPos + cam->transform().forward() * t;

    // Light space: z along the light, x and y across the map.
    const Vec3 z = glm::normalize(sun.dir);
    // The cross product below shrinks to nothing when `up` is parallel to the light, so a nearly
    // vertical sun uses the x axis instead.
    const Vec3 up = std::abs(z.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 x = glm::normalize(glm::cross(up, z));
    const Vec3 y = glm::cross(z, x);
    // Runs before the texel size is worked out, because the map may turn out smaller than asked. A
    // radius of 74 on 2048 texels makes a texel 148 / 2048 = 0.072 metres wide.
    if (!EnsureShadowMap(quality.shadowMapSize)) return;
    const float texel = 2 * radius / float(m_shadow.size);
    // Whole-texel steps keep still shadows from crawling while the camera moves.
    const float cx = std::floor(glm::dot(centre, x) / texel) * texel;
    const float cy = std::floor(glm::dot(centre, y) / texel) * texel;
    // Depth is not rounded to texels, since moving along the light shifts nothing sideways in the
    // map.
    const float zc = glm::dot(centre, z);
    const float zFar = zc + radius;
    float zNear = zc - radius;

    // Casters whose bounds reach the map, batched by mesh alone; those between the sun and the
    // covered sphere pull the near plane back so that they still cast.
    std::map<std::string, Batch> batches;
    for (MeshRenderer* r : scene.renderers) {
        // The chosen camera's mask decides the casters for all cameras, as they share the map.
        if (!r->castShadows || !cam->SeesLayer(r->gameObject().layer())) continue;
        Placed placed;
        if (!Place(*r, placed)) continue;
        const float lx = glm::dot(placed.centre, x) - cx, ly = glm::dot(placed.centre, y) - cy,
                    lz = glm::dot(placed.centre, z);
        // Sphere against the square map: a caster of radius 2 still counts when its centre lies up
        // to 2 metres outside the edge. Casters wholly beyond zFar are dropped, as they can only
        // shade what lies farther away still; nothing is dropped for being close to the sun.
        const float reach = radius + placed.radius;
        if (std::abs(lx) > reach || std::abs(ly) > reach || lz - placed.radius > zFar) continue;
        zNear = std::min(zNear, lz - placed.radius);
        Batch& b = batches[*placed.meshName];
        b.mesh = placed.mesh;
        const float* m = glm::value_ptr(*placed.model);
        b.data.insert(b.data.end(), m, m + 16);
        // The depth shader reads no colour, but the mesh's vertex array steps 20 floats per
        // instance, so the four places must be filled.
        b.data.insert(b.data.end(), {0, 0, 0, 0});
    }
    if (batches.empty()) return;
    // Limits how far one distant caster can stretch the depth range, which would cost precision.
    // With zc = 0 and radius 50, a caster at -900 brings zNear to -550 at most; geometry nearer
    // the sun than that is clipped.
    zNear = std::max(zNear, zc - radius - kShadowPullBack);

    const float zRange = zFar - zNear;
    const float s = 1.0f / (2 * radius);
    // World to map: x and y run from 0 to 1 across the sphere's diameter with (cx, cy) at 0.5, and
    // z from 0 at zNear to 1 at zFar. A point one radius to the side of cx lands on x = 1.
    Mat4 toMap(0);
    for (int i = 0; i < 3; ++i) {
        toMap[i][0] = x[i] * s;
        toMap[i][1] = y[i] * s;
        toMap[i][2] = z[i] / zRange;
    }
    toMap[3] = Vec4(0.5f - cx * s, 0.5f - cy * s, -zNear / zRange, 1);
    // Doubles and subtracts 1, turning 0..1 into clip space. The viewport step undoes this for
    // depth, so the stored value equals toMap's z and the lit shader can compare the two directly.
    Mat4 toClip(2.0f);
    toClip[3] = Vec4(-1, -1, -1, 1);
    const Mat4 lightViewProj = toClip * toMap;

    gl.BindFramebuffer(GL_FRAMEBUFFER, m_shadow.fbo);
    gl.Viewport(0, 0, m_shadow.size, m_shadow.size);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE); // open meshes (planes, walls) cast from either side
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    gl.ClearDepthf(1);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    // Slope-scaled offset: surfaces seen at a grazing angle by the sun need the most.
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(1.5f, 2.0f);
    gl.UseProgram(m_depth.id);
    gl.UniformMatrix4fv(m_depth.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    for (auto& [name, b] : batches) {
        const GLsizei count = GLsizei(b.data.size() / kInstanceFloats);
        gl.BindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.data.size() * sizeof(float)), b.data.data(),
                      GL_STREAM_DRAW);
        gl.BindVertexArray(b.mesh->vao);
        gl.DrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        m_stats->drawCalls++;
        m_stats->shadowDrawCalls++;
        m_stats->triangles += int64_t(b.mesh->indexCount / 3) * count;
    }
    gl.BindVertexArray(0);
    // Left on, the offset would also push the scene's own surfaces back.
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.Disable(GL_DEPTH_TEST);

    m_sunShadow.on = true;
    m_sunShadow.worldToMap = toMap;
    m_sunShadow.texelWorld = texel;
    // Metres over metres gives a share of the 0..1 depth. Without pulled-back casters zRange is
    // the diameter, so on a map of 2048 texels the bias is 1/2048.
    m_sunShadow.depthBias = texel / zRange; // one texel's worth of depth
    m_sunShadow.origin = camPos;
    m_sunShadow.distance = farD;
}

// Resolves a renderer to its mesh and world bounds for both the shadow and the camera pass,
// uploading the mesh if needed. False when there is no filter, the mesh is unknown or it has no
// indices. `out` points at the filter's name and the object's matrix without copying, so it has to
// be used before either changes.
bool GlRenderer::Place(const MeshRenderer& r, Placed& out) {
    const MeshFilter* filter = r.gameObject().GetComponent<MeshFilter>();
    if (!filter) return false;
    GpuMesh* mesh = MeshFor(filter->mesh);
    if (!mesh || mesh->indexCount == 0) return false;
    const Mat4& model = r.transform().localToWorldMatrix();
    // The column lengths are the scales along the three axes. Taking the largest keeps the sphere
    // around the mesh under uneven scaling: radius 1.73 with scales 1, 2 and 5 becomes 8.66.
    const float maxScale =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    out.meshName = &filter->mesh;
    out.mesh = mesh;
    out.model = &model;
    out.centre = Vec3(model * Vec4(mesh->centre, 1));
    out.radius = mesh->radius * maxScale;
    return true;
}

// The order matters: the background goes first, opaque meshes fill the depth buffer, and blended
// quads are tested against it. DrawShadowMap must have run for this frame, since DrawOpaque reads
// its result.
void GlRenderer::DrawCamera(Camera& cam, const FrameScene& scene, const RenderEnvironment& env, float scale) {
    SetViewport(cam, scale);
    CameraView v;
    v.viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    v.position = cam.transform().position();
    v.drawDistance = std::min(cam.farClipPlane, QualitySettings::current().drawDistance);
    const Sun sun = FindSun(scene);
    ClearCamera(cam, v, sun.dir, env);
    DrawOpaque(CollectBatches(cam, scene, v), v, sun, NearestLights(cam, scene, v.position), env);
    DrawBlended(cam, scene, v);
}

// Turns the camera's screen rectangle into scaled scene pixels, at least one wide and high: 960,
// 0, 960, 1080 at scale 0.5 becomes 480, 0, 480, 540. The scissor box is needed beside the
// viewport because glClear ignores the viewport and would wipe other cameras' views.
void GlRenderer::SetViewport(const Camera& cam, float scale) {
    const Vec4 pr = cam.pixelRect();
    const int vx = int(std::lround(pr.x * scale)), vy = int(std::lround(pr.y * scale));
    const int vw = std::max(1, int(std::lround(pr.z * scale))),
              vh = std::max(1, int(std::lround(pr.w * scale)));
    gl.Viewport(vx, vy, vw, vh);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(vx, vy, vw, vh);
}

// Chooses the point and spot lights for one camera: lit, on a layer it sees, and closest to the
// camera. The same choice applies to each mesh in the view. Cutting the list to kMaxLights also
// keeps SetLitUniforms within its arrays.
std::vector<const Light*> GlRenderer::NearestLights(const Camera& cam, const FrameScene& scene, const Vec3& camPos) {
    std::vector<const Light*> locals;
    for (const Light* l : scene.lights)
        if (l->type != LightType::Directional && l->intensity > 0 && cam.SeesLayer(l->gameObject().layer()))
            locals.push_back(l);
    std::sort(locals.begin(), locals.end(), [&](const Light* a, const Light* b) {
        return math::SqrMagnitude(a->transform().position() - camPos) <
               math::SqrMagnitude(b->transform().position() - camPos);
    });
    if (locals.size() > size_t(kMaxLights)) locals.resize(kMaxLights);
    return locals;
}

// Prepares the colour and depth that this camera draws over. Depth writes are switched on before
// each clear, because glClear leaves the depth buffer alone while they are off.
void GlRenderer::ClearCamera(const Camera& cam, const CameraView& v, const Vec3& sunDir, const RenderEnvironment& env) {
    switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
        gl.DepthMask(GL_TRUE);
        // Colour needs no clear here, as the sky covers every pixel of the view.
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        DrawSky(v.viewProj, sunDir, env);
        break;
    case CameraClearFlags::SolidColor:
        gl.ClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b,
                      cam.backgroundColor.a);
        gl.DepthMask(GL_TRUE);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Depth:
        gl.DepthMask(GL_TRUE);
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        // Earlier cameras' depth stays, so their surfaces can still hide what this one draws.
        break;
    }
}

// Groups the visible renderers so that each group becomes one instanced draw. Tests run from cheap
// to costly: layer, distance, then the six planes.
GlRenderer::OpaqueBatches GlRenderer::CollectBatches(const Camera& cam, const FrameScene& scene, const CameraView& v) {
    // Opaque meshes, batched by mesh, picture, shading and uv scale.
    OpaqueBatches batches;
    Vec4 planes[6];
    FrustumPlanes(v.viewProj, planes);
    for (MeshRenderer* r : scene.renderers) {
        if (!cam.SeesLayer(r->gameObject().layer())) continue;
        Placed placed;
        if (!Place(*r, placed)) continue;
        const Vec3 centre = placed.centre;
        const float radius = placed.radius;
        // Measures to the nearest point of the bounds: a centre at 510 metres with radius 20
        // counts as 490 and stays within a draw distance of 500.
        if (glm::length(centre - v.position) - radius > v.drawDistance) continue;
        bool outside = false;
        // A sphere is dropped when it lies wholly behind one plane: radius 1.7 at distance -2 is
        // out, at -1 it still reaches in. Spheres near a corner of the volume may pass without
        // being visible, which costs only drawing time.
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) {
                outside = true;
                break;
            }
        if (outside) continue;
        const Material& mat = r->sharedMaterial();
        // Whatever the draw sets once per batch must be in this key. The material's colour is left
        // out because it travels with each instance.
        Batch& b = batches[OpaqueKey{*placed.meshName, mat.texture, mat.shader == "Unlit" ? 1 : 0,
                                     mat.textureScale.x, mat.textureScale.y}];
        b.mesh = placed.mesh;
        const float* m = glm::value_ptr(*placed.model);
        b.data.insert(b.data.end(), m, m + 16);
        b.data.insert(b.data.end(), {mat.color.r, mat.color.g, mat.color.b, mat.color.a});
    }
    return batches;
}

// Sets every uniform that stays the same for all batches of one camera. `locals` may hold at most
// kMaxLights entries, as NearestLights ensures.
void GlRenderer::SetLitUniforms(const CameraView& v, const Sun& sun, const std::vector<const Light*>& locals,
                                const RenderEnvironment& env) {
    Program& p = m_standard;
    gl.UseProgram(p.id);
    gl.UniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    gl.Uniform1i(p.U("uTex"), 0);
    gl.Uniform3f(p.U("uSunDir"), sun.dir.x, sun.dir.y, sun.dir.z);
    gl.Uniform3f(p.U("uSunColor"), sun.color.x, sun.color.y, sun.color.z);
    gl.Uniform3f(p.U("uSkyAmbient"), env.ambientSky.r, env.ambientSky.g, env.ambientSky.b);
    gl.Uniform3f(p.U("uGroundAmbient"), env.ambientGround.r, env.ambientGround.g, env.ambientGround.b);
    gl.Uniform3f(p.U("uCamPos"), v.position.x, v.position.y, v.position.z);
    // Fog takes the sky's horizon colour, so distant meshes melt into the sky behind them.
    gl.Uniform3f(p.U("uFogColor"), env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b);
    // With fog off, density 0 and an end at 1e9 metres make both fog terms zero at normal
    // distances, so the shader needs no switch.
    gl.Uniform1f(p.U("uFogDensity"), env.fog ? env.fogDensity : 0.0f);
    gl.Uniform1f(p.U("uFogEnd"), env.fog ? v.drawDistance : 1e9f);
    Vec4 lp[kMaxLights], lc[kMaxLights], ld[kMaxLights];
    for (size_t i = 0; i < locals.size(); ++i) {
        const Light& l = *locals[i];
        Vec3 pos = l.transform().position(), fwd = l.transform().forward();
        lp[i] = Vec4(pos, std::max(0.01f, l.range));
        lc[i] = Vec4(Rgb(l.color) * l.intensity, 1);
        // A spot of 60 degrees stores cos 30° = 0.866. No cosine is below -1, so -2 can stand for
        // a light that shines all round.
        ld[i] = Vec4(fwd, l.type == LightType::Spot
                              ? std::cos(math::Clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad)
                              : -2.0f);
    }
    // All four slots are uploaded, but the shader stops at this count and does not use the rest.
    gl.Uniform1i(p.U("uLightCount"), GLint(locals.size()));
    gl.Uniform4fv(p.U("uLightPos"), kMaxLights, glm::value_ptr(lp[0]));
    gl.Uniform4fv(p.U("uLightColor"), kMaxLights, glm::value_ptr(lc[0]));
    gl.Uniform4fv(p.U("uLightDir"), kMaxLights, glm::value_ptr(ld[0]));
    const SunShadow& sh = m_sunShadow;
    gl.Uniform1i(p.U("uShadowOn"), sh.on ? 1 : 0);
    // GL refuses to draw when samplers of different types share a unit, so the shadow sampler gets
    // unit 1 even when shadows are off.
    gl.Uniform1i(p.U("uShadowMap"), 1);
    gl.UniformMatrix4fv(p.U("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(sh.worldToMap));
    // One texel in uv, then the step along the normal in metres: 1.5 texels, about 0.11 for a
    // texel of 0.072.
    gl.Uniform3f(p.U("uShadowParams"), 1.0f / float(std::max(1, m_shadow.size)), sh.texelWorld * 1.5f,
                 sh.depthBias);
    gl.Uniform4f(p.U("uShadowFade"), sh.origin.x, sh.origin.y, sh.origin.z, sh.distance);
}

// Draws each batch with one instanced call. It leaves the depth test on and culling off, and
// DrawBlended relies on both.
void GlRenderer::DrawOpaque(const OpaqueBatches& batches, const CameraView& v, const Sun& sun,
                            const std::vector<const Light*>& locals, const RenderEnvironment& env) {
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW); // see MeshData: clockwise from the front in our left-handed world
    gl.Disable(GL_BLEND);
    SetLitUniforms(v, sun, locals, env);
    Program& p = m_standard;
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, m_shadow.depth);
    // Unit 0 has to be active again before the loop: uTex samples it, and both the binds below and
    // uploads in TextureFor go to the active unit.
    gl.ActiveTexture(GL_TEXTURE0);
    for (const auto& [key, b] : batches) {
        gl.BindTexture(GL_TEXTURE_2D, TextureFor(std::get<1>(key)));
        gl.Uniform1i(p.U("uUnlit"), std::get<2>(key));
        gl.Uniform2f(p.U("uUvScale"), std::get<3>(key), std::get<4>(key));
        // 60 floats are three instances; a cube of 36 indices then counts as 12 x 3 = 36
        // triangles.
        const GLsizei count = GLsizei(b.data.size() / kInstanceFloats);
        gl.BindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.data.size() * sizeof(float)), b.data.data(),
                      GL_STREAM_DRAW);
        gl.BindVertexArray(b.mesh->vao);
        gl.DrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        m_stats->drawCalls++;
        m_stats->instances += count;
        m_stats->triangles += int64_t(b.mesh->indexCount / 3) * count;
    }
    gl.BindVertexArray(0);
    gl.Disable(GL_CULL_FACE);
}

// Builds quads for lines, then for particles, and draws each set in one call. The depth test is
// not switched on here but comes from DrawOpaque; it lets meshes in front hide the quads.
void GlRenderer::DrawBlended(const Camera& cam, const FrameScene& scene, const CameraView& v) {
    // Camera-facing bands and spots, blended over the opaque world.
    const Vec3 camRight = cam.transform().right(), camUp = cam.transform().up();
    gl.Enable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: a source alpha of 0.5 over 1 gives
    // 0.5 + 1 x 0.5 = 1. The colour's factors would leave 0.75.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Quads do not write depth, so one transparent quad cannot cut a hole into another drawn after
    // it.
    gl.DepthMask(GL_FALSE);
    m_simpleVerts.clear();
    for (LineRenderer* line : scene.lines) {
        if (!cam.SeesLayer(line->gameObject().layer()) || line->positions.size() < 2) continue;
        const Mat4& model = line->transform().localToWorldMatrix();
        // Each pair of neighbouring points makes one quad, so three points give two. Local points
        // are first moved into the world by the object's matrix.
        for (size_t i = 0; i + 1 < line->positions.size(); ++i) {
            Vec3 a = line->positions[i], b = line->positions[i + 1];
            if (!line->useWorldSpace) {
                a = Vec3(model * Vec4(a, 1));
                b = Vec3(model * Vec4(b, 1));
            }
            // The cross product is perpendicular to both the segment and the line from the eye to
            // its middle, which turns the band's flat side to the camera. It vanishes when the
            // segment has no length or points straight at the eye; such a piece is skipped, as it
            // cannot be normalised.
            Vec3 side = glm::cross(b - a, (a + b) * 0.5f - v.position);
            if (glm::length(side) < 1e-8f) continue;
            side = glm::normalize(side) * (line->width * 0.5f);
            const Vec3 q[4] = {a - side, a + side, b + side, b - side};
            PushQuad(q, {0, 0}, {1, 1}, line->color);
        }
    }
    if (!m_simpleVerts.empty()) DrawSimple(v.viewProj, m_whiteTexture, false);
    m_simpleVerts.clear();
    for (ParticleEffect* fx : scene.particles) {
        if (!cam.SeesLayer(fx->gameObject().layer())) continue;
        for (const ParticleEffect::Particle& pt : fx->particles()) {
            // Half the size along the camera's right and up axes on each side of the centre makes
            // a square that faces the view.
            float half = fx->SizeOf(pt) * 0.5f;
            Vec3 r = camRight * half, u = camUp * half;
            const Vec3 q[4] = {pt.position - r - u, pt.position - r + u, pt.position + r + u,
                               pt.position + r - u};
            PushQuad(q, {0, 0}, {1, 1}, fx->ColorOf(pt));
        }
    }
    if (!m_simpleVerts.empty()) DrawSimple(v.viewProj, TextureFor("particle"), false);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_DEPTH_TEST);
}

// Paints the background without testing or writing depth, so the cleared depth stays and
// everything drawn later covers the sky.
void GlRenderer::DrawSky(const Mat4& viewProj, const Vec3& sunDir, const RenderEnvironment& env) {
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    Program& p = m_sky;
    gl.UseProgram(p.id);
    Mat4 inv = glm::inverse(viewProj);
    gl.UniformMatrix4fv(p.U("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    gl.Uniform3f(p.U("uTop"), env.skyTop.r, env.skyTop.g, env.skyTop.b);
    gl.Uniform3f(p.U("uHorizon"), env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b);
    gl.Uniform3f(p.U("uGround"), env.groundColor.r, env.groundColor.g, env.groundColor.b);
    gl.Uniform3f(p.U("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
    // The spot in the sky has this fixed warm colour; only its direction follows the scene's sun.
    gl.Uniform3f(p.U("uSunColor"), 1.0f, 0.95f, 0.85f);
    gl.BindVertexArray(m_emptyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    m_stats->drawCalls++;
    m_stats->triangles += 1;
    gl.BindVertexArray(0);
    gl.DepthMask(GL_TRUE);
}

// Corners come as bottom-left, top-left, top-right, bottom-right. uv0 belongs to the top-left
// corner and uv1 to the bottom-right one. The quad becomes the triangles 0-1-2 and 0-2-3.
void GlRenderer::PushQuad(const Vec3 c[4], Vec2 uv0, Vec2 uv1, const Color& col) {
    const Vec2 uv[4] = {{uv0.x, uv1.y}, {uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order)
        m_simpleVerts.push_back({c[k].x, c[k].y, c[k].z, uv[k].x, uv[k].y, col.r, col.g, col.b, col.a});
}

// Uploads the collected m_simpleVerts, draws them and empties the list, so the next batch starts
// clean. Without `program` it uses m_simple. It counts into m_stats and so belongs inside
// DrawFrame.
void GlRenderer::DrawSimple(const Mat4& matrix, GLuint texture, bool alphaOnly, Program* program) {
    Program& p = program ? *program : m_simple;
    gl.UseProgram(p.id);
    gl.UniformMatrix4fv(p.U("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    gl.Uniform1i(p.U("uTex"), 0);
    // The shine program has no such uniform.
    if (&p == &m_simple) gl.Uniform1i(p.U("uAlphaOnly"), alphaOnly ? 1 : 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.BindVertexArray(m_simpleVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_simpleVbo);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_simpleVerts.size() * sizeof(SimpleVertex)),
                  m_simpleVerts.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(m_simpleVerts.size()));
    m_stats->drawCalls++;
    m_stats->triangles += int64_t(m_simpleVerts.size() / 3);
    gl.BindVertexArray(0);
    m_simpleVerts.clear();
}

// Draws the commands in list order, later ones on top. Neighbours that share texture, alpha mode
// and clip are gathered into one draw call; a change of any of these draws what has been collected
// so far.
void GlRenderer::DrawUi(const UiDrawList& list, int width, int height) {
    // Pixels, origin bottom-left, to clip space.
    Mat4 ortho(1);
    // At width 1920, x = 0 maps to -1, 960 to 0 and 1920 to 1.
    ortho[0][0] = 2.0f / float(width);
    ortho[1][1] = 2.0f / float(height);
    ortho[3][0] = -1;
    ortho[3][1] = -1;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    GLuint batchTexture = 0;
    bool batchAlphaOnly = false;
    UiRect batchClip;
    // Draws the waiting quads with the current batch state. A clip whose width is not above zero
    // means no clipping.
    auto flush = [&] {
        if (m_simpleVerts.empty()) return;
        if (batchClip.w > 0) {
            gl.Enable(GL_SCISSOR_TEST);
            gl.Scissor(int(std::floor(batchClip.x)), int(std::floor(batchClip.y)),
                       int(std::ceil(batchClip.w)), int(std::ceil(batchClip.h)));
        } else {
            gl.Disable(GL_SCISSOR_TEST);
        }
        DrawSimple(ortho, batchTexture, batchAlphaOnly);
    };
    // Must be called before a quad is pushed: it draws the waiting quads under the old state
    // before taking over the new one.
    auto use = [&](GLuint texture, bool alphaOnly, const UiRect& clip) {
        bool sameClip =
            clip.x == batchClip.x && clip.y == batchClip.y && clip.w == batchClip.w && clip.h == batchClip.h;
        if (texture != batchTexture || alphaOnly != batchAlphaOnly || !sameClip) {
            flush();
            batchTexture = texture;
            batchAlphaOnly = alphaOnly;
            batchClip = clip;
        }
    };
    auto rectQuad = [&](const UiRect& r, float rotation, const Color& c) {
        Vec3 q[4] = {{r.x, r.y, 0}, {r.x, r.y + r.h, 0}, {r.x + r.w, r.y + r.h, 0}, {r.x + r.w, r.y, 0}};
        // Turns the corners about the rectangle's centre, in degrees and counter-clockwise, as y
        // points up: at 90 degrees the offset (1, 0) becomes (0, 1).
        if (rotation != 0) {
            const float a = rotation * math::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
            const Vec3 centre(r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0);
            for (Vec3& v : q) {
                Vec3 d = v - centre;
                v = centre + Vec3(d.x * cs - d.y * sn, d.x * sn + d.y * cs, 0);
            }
        }
        // uv v = 0 is the picture's bottom row (pictures are stored bottom-up).
        PushQuad(q, {0, 1}, {1, 0}, c);
    };

    for (const UiDrawCommand& cmd : list.commands) {
        switch (cmd.kind) {
        case UiDrawCommand::Kind::Rect:
        case UiDrawCommand::Kind::Image: {
            if (cmd.kind == UiDrawCommand::Kind::Image && !cmd.picture.empty()) {
                // An image's name is looked up as a material first and as a picture only when no
                // material has it. The material's colour then multiplies the command's.
                if (const Material* mat = MaterialLibrary::Find(cmd.picture)) {
                    // The batch state is set by hand below instead of through `use`, so quads
                    // waiting under the old state have to go out first.
                    flush();
                    Color c{cmd.color.r * mat->color.r, cmd.color.g * mat->color.g,
                            cmd.color.b * mat->color.b, cmd.color.a * mat->color.a};
                    batchTexture = TextureFor(mat->texture);
                    batchAlphaOnly = false;
                    batchClip = cmd.clip;
                    rectQuad(cmd.rect, cmd.rotation, c);
                    if (mat->shader == "UI/Shine") {
                        // Uniforms are stored in the program, so it must be current while they are
                        // set. DrawSimple selects it again and keeps these values.
                        gl.UseProgram(m_shine.id);
                        gl.Uniform1f(m_shine.U("uWidth"), mat->GetFloat("_Width"));
                        gl.Uniform1f(m_shine.U("uTime"), mat->GetFloat("_TimeController"));
                        // DrawSimple does not touch the scissor, and this path bypasses `flush`,
                        // so the clip is applied here.
                        if (batchClip.w > 0) {
                            gl.Enable(GL_SCISSOR_TEST);
                            gl.Scissor(int(batchClip.x), int(batchClip.y), int(batchClip.w),
                                       int(batchClip.h));
                        } else {
                            gl.Disable(GL_SCISSOR_TEST);
                        }
                        DrawSimple(ortho, batchTexture, false, &m_shine);
                    } else {
                        flush();
                    }
                    // No picture has the name 0, so the next `use` sees a change and sets its own
                    // state.
                    batchTexture = 0;
                    break;
                }
            }
            use(cmd.kind == UiDrawCommand::Kind::Image ? TextureFor(cmd.picture) : m_whiteTexture, false,
                cmd.clip);
            rectQuad(cmd.rect, cmd.rotation, cmd.color);
            break;
        }
        case UiDrawCommand::Kind::Text: {
            m_glyphs.clear();
            // Fills m_glyphs with one quad per glyph, already placed on the screen. Entries marked
            // as boxes are drawn as plain rectangles.
            LayoutText(cmd, &m_fonts[0], &m_fonts[1], m_glyphs);
            for (const GlyphQuad& g : m_glyphs) {
                if (g.box) {
                    use(m_whiteTexture, false, cmd.clip);
                    rectQuad(g.rect, 0, g.color);
                    continue;
                }
                // Bold text falls back to the regular face when the bold one did not load.
                int face = g.bold && m_fonts[1].loaded() ? 1 : 0;
                use(m_fontTextures[face], true, cmd.clip);
                const Vec3 q[4] = {{g.rect.x, g.rect.y, 0},
                                   {g.rect.x, g.rect.y + g.rect.h, 0},
                                   {g.rect.x + g.rect.w, g.rect.y + g.rect.h, 0},
                                   {g.rect.x + g.rect.w, g.rect.y, 0}};
                PushQuad(q, g.uv0, g.uv1, g.color);
            }
            break;
        }
        }
    }
    // The last batch has no later change to push it out.
    flush();
    gl.Disable(GL_BLEND);
    gl.Disable(GL_SCISSOR_TEST);
}

// Copies the last finished frame to framebuffer 0, stretching it when the sizes differ. Before the
// first finished frame it does nothing.
void GlRenderer::BlitToDefault(int width, int height) {
    if (!m_haveOutput) return;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_output.fbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.BlitFramebuffer(0, 0, m_output.width, m_output.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the last frame back as four bytes per pixel, bottom row first as GL delivers it. A factor
// of 0.5 on 1920 x 1080 gives 960 x 540 and 2,073,600 bytes. False before the first frame, when
// the smaller target cannot be made, or on a GL error.
bool GlRenderer::ReadOutput(float factor, std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!m_haveOutput) return false;
    width = std::max(1, int(std::lround(float(m_output.width) * factor)));
    height = std::max(1, int(std::lround(float(m_output.height) * factor)));
    GLuint source = m_output.fbo;
    // glReadPixels cannot scale, so another size goes through a filtered blit into m_capture; at
    // the same size the output is read directly.
    if (width != m_output.width || height != m_output.height) {
        if (!EnsureTarget(m_capture, width, height, false)) return false;
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_output.fbo);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_capture.fbo);
        gl.BlitFramebuffer(0, 0, m_output.width, m_output.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                           GL_LINEAR);
        source = m_capture.fbo;
    }
    rgba.resize(size_t(width) * size_t(height) * 4);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return gl.GetError() == GL_NO_ERROR;
}

} // namespace engine
