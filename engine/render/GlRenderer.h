#pragma once
// The GL side of the render system: programs, uploaded meshes and pictures, framebuffers, the
// instanced scene pass, particles, lines and the interface pass. Internal to engine/render.
#include "engine/render/FontAtlas.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLayout.h"

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleEffect;
class LineRenderer;
struct UiDrawList;
struct UiDrawCommand;
struct MeshData;

/// What one frame draws, gathered by the render system from the scene.
struct FrameScene {
    std::vector<Camera*> cameras; ///< sorted by depth
    std::vector<Light*> lights;   ///< enabled, on active objects
    std::vector<MeshRenderer*> renderers;
    std::vector<ParticleEffect*> particles;
    std::vector<LineRenderer*> lines;
};

class GlRenderer {
public:
    /// The interface's faces, read from the running engine's asset root when the renderer starts.
    static constexpr const char* kRegularFont = "fonts/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "fonts/DejaVuSans-Bold.ttf";

    explicit GlRenderer(GlFlavor flavor) : m_flavor(flavor) {}
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Init(std::string& error);
    /// Draws the scene and the interface into the output framebuffer of `width` x `height`.
    void DrawFrame(int width, int height, const FrameScene& scene, const RenderEnvironment& env,
                   const UiDrawList* ui, const UiDrawList* overlay, RenderStats& stats);
    /// Copies the output to the window's framebuffer 0.
    void BlitToDefault(int width, int height);
    /// Deletes the uploaded meshes and pictures and the capture target; what is drawn next is
    /// uploaded again from the libraries. Between frames only.
    void DropUploads();
    /// Reads the output scaled by `factor`, rows bottom-up. False when there is no output yet.
    bool ReadOutput(float factor, std::vector<uint8_t>& rgba, int& width, int& height);

private:
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        GLint U(const char* name);
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        uint64_t revision = 0;
        Vec3 centre{0};
        float radius = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint64_t revision = 0;
    };
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    /// The sun's depth map: a depth texture with comparison on, so that the lit shader filters it.
    struct ShadowMap {
        GLuint fbo = 0, depth = 0;
        int size = 0;
        bool complete = false;
    };
    /// How this frame's lit pass reads the shadow map.
    struct SunShadow {
        bool on = false;
        Mat4 worldToMap{1};   ///< world to shadow-map uv (xy) and depth (z), all 0..1
        float texelWorld = 0; ///< metres covered by one texel
        float depthBias = 0;  ///< in map depth units
        Vec3 origin{0};       ///< position of the camera the map was fitted to
        float distance = 0;   ///< metres from `origin` where shadows have faded out
    };
    struct Sun {
        Vec3 dir{0, -1, 0}; ///< direction the light travels
        Vec3 color{0};
        const Light* light = nullptr;
    };
    struct Batch {
        GpuMesh* mesh = nullptr;
        std::vector<float> data; ///< kInstanceFloats per instance
    };
    /// A renderer's mesh and world bounds.
    struct Placed {
        const std::string* meshName = nullptr;
        GpuMesh* mesh = nullptr;
        const Mat4* model = nullptr;
        Vec3 centre{0};
        float radius = 0;
    };
    struct SimpleVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    /// What a camera's passes share: its matrix, where it stands and how far it draws.
    struct CameraView {
        Mat4 viewProj{1};
        Vec3 position{0};
        float drawDistance = 0;
    };
    /// Opaque batches by mesh, picture, shading (1 unlit) and uv scale.
    using OpaqueKey = std::tuple<std::string, std::string, int, float, float>;
    using OpaqueBatches = std::map<OpaqueKey, Batch>;

    GlFlavor m_flavor;
    Program m_standard, m_sky, m_simple, m_shine, m_depth;
    GLuint m_emptyVao = 0, m_simpleVao = 0, m_simpleVbo = 0, m_instanceVbo = 0;
    GLuint m_whiteTexture = 0;
    GLuint m_fontTextures[2] = {0, 0};
    FontAtlas m_fonts[2];
    std::unordered_map<std::string, GpuMesh> m_meshes;
    std::unordered_map<std::string, GpuTexture> m_textures;
    std::unordered_set<std::string> m_warned;
    Target m_scene, m_output, m_capture;
    ShadowMap m_shadow;
    SunShadow m_sunShadow;
    bool m_haveOutput = false;
    RenderStats* m_stats = nullptr;

    // per-frame scratch, kept to reuse its memory
    std::vector<float> m_instanceData;
    std::vector<SimpleVertex> m_simpleVerts;
    std::vector<GlyphQuad> m_glyphs;

    bool Compile(Program& p, const char* vs, const char* fs, std::string& error);
    bool EnsureTarget(Target& t, int w, int h, bool withDepth);
    void DestroyTarget(Target& t);
    bool EnsureShadowMap(int size);
    GpuMesh* MeshFor(const std::string& name);
    GLuint TextureFor(const std::string& name);
    void WarnOnce(const std::string& key, const std::string& line);

    /// False when the renderer has no drawable mesh.
    bool Place(const MeshRenderer& r, Placed& out);
    static Sun FindSun(const FrameScene& scene);
    /// Renders the casters into the shadow map and sets m_sunShadow; off when nothing asks for it.
    void DrawShadowMap(const FrameScene& scene, const Sun& sun);
    /// One camera's picture: viewport, clear, opaque world, then the blended bands and particles.
    void DrawCamera(Camera& cam, const FrameScene& scene, const RenderEnvironment& env, float scale);
    void SetViewport(const Camera& cam, float scale);
    /// The local lights the camera sees, nearest first, at most the shader's count.
    static std::vector<const Light*> NearestLights(const Camera& cam, const FrameScene& scene, const Vec3& camPos);
    void ClearCamera(const Camera& cam, const CameraView& v, const Vec3& sunDir, const RenderEnvironment& env);
    /// The opaque renderers in the camera's layers, draw distance and frustum.
    OpaqueBatches CollectBatches(const Camera& cam, const FrameScene& scene, const CameraView& v);
    void SetLitUniforms(const CameraView& v, const Sun& sun, const std::vector<const Light*>& locals,
                        const RenderEnvironment& env);
    void DrawOpaque(const OpaqueBatches& batches, const CameraView& v, const Sun& sun,
                    const std::vector<const Light*>& locals, const RenderEnvironment& env);
    void DrawBlended(const Camera& cam, const FrameScene& scene, const CameraView& v);
    void DrawSky(const Mat4& viewProj, const Vec3& sunDir, const RenderEnvironment& env);
    void DrawSimple(const Mat4& matrix, GLuint texture, bool alphaOnly, Program* program = nullptr);
    void DrawUi(const UiDrawList& list, int width, int height);
    void PushQuad(const Vec3 corners[4], Vec2 uv0, Vec2 uv1, const Color& c);
};

} // namespace engine
