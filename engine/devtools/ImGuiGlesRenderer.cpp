/*
 * Draws ImGui's geometry with GL functions looked up at run time rather than called by name. Init
 * fills the table of pointers, then builds one program, one vertex array with its two buffers and
 * the font texture. Render reads the GL state, uploads and draws one command list after another,
 * then writes the state back; it does nothing while there is no program. ShaderSources hands out
 * the same shader text that Init compiles. A handle of 0 means there is nothing to free, which is
 * what lets Shutdown clean up a half-finished Init.
 */
#include "engine/devtools/ImGuiGlesRenderer.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <imgui.h>

// Keeps the header from declaring the GL functions themselves, since calls go through the Gl
// table. It has to come before the include to take effect.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace engine {

// The entry points the overlay uses, all in both GLES 3.0 and GL 3.3 core.
#define IMGUI_GLES_FUNCTIONS(X)                                                                              \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                     \
    X(PFNGLISENABLEDPROC, IsEnabled)                                                                         \
    X(PFNGLENABLEPROC, Enable)                                                                               \
    X(PFNGLDISABLEPROC, Disable)                                                                             \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                           \
    X(PFNGLSCISSORPROC, Scissor)                                                                             \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                                                                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                         \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                       \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                       \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                       \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                       \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                             \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                     \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                       \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                         \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                           \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                     \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                               \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                 \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                       \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                 \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                     \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)

// One pointer for each function in the list above, null until Init loads it. The same list drives
// the loading, so a new GL call needs one new line there.
struct ImGuiGlesRenderer::Gl {
#define IMGUI_GLES_MEMBER(type, name) type name = nullptr;
    IMGUI_GLES_FUNCTIONS(IMGUI_GLES_MEMBER)
#undef IMGUI_GLES_MEMBER
};

namespace {

// Carries no #version line because Preamble supplies it. Init sets up the vertex attributes by the
// numbers 0, 1 and 2, so the locations here and the calls there must change together.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// GLSL ES has no default float precision in fragment shaders, so the ES text declares one. Any
// flavor other than Es30 gets the desktop header.
const char* Preamble(GlFlavor flavor) {
    return flavor == GlFlavor::Es30 ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
}

// The state Render changes, read before and put back after.
struct SavedState {
    GLint program = 0, texture = 0, activeTexture = 0, arrayBuffer = 0, vertexArray = 0;
    GLint viewport[4] = {}, scissor[4] = {};
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0, blendEquation = 0;
    GLboolean blend = 0, cull = 0, depth = 0, stencil = 0, scissorTest = 0;
};

} // namespace

ImGuiGlesRenderer::ImGuiGlesRenderer() : m_gl(std::make_unique<Gl>()) {}

// Defined here because unique_ptr needs the complete Gl to delete it. It makes no GL calls: the GL
// objects stay alive unless Shutdown ran first.
ImGuiGlesRenderer::~ImGuiGlesRenderer() = default;

// Joins preamble and body into the text GL sees when Init passes them as two parts. The flag is
// false for the vertex stage and true for the fragment stage.
std::vector<ShaderStageSource> ImGuiGlesRenderer::ShaderSources(GlFlavor flavor) {
    return {{"imgui.vert", false, std::string(Preamble(flavor)) + kVertex},
            {"imgui.frag", true, std::string(Preamble(flavor)) + kFragment}};
}

bool ImGuiGlesRenderer::Init(GlFlavor flavor, std::string& error) {
    Gl& gl = *m_gl;
// Expands once per listed function: GetIntegerv becomes a lookup of "glGetIntegerv" stored in
// gl.GetIntegerv. The first lookup that gives null ends Init with that name in the error.
#define IMGUI_GLES_LOAD(type, name)                                                                          \
    gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                     \
    if (!gl.name) {                                                                                          \
        error = "GL entry point missing: gl" #name;                                                          \
        return false;                                                                                        \
    }
    IMGUI_GLES_FUNCTIONS(IMGUI_GLES_LOAD)
#undef IMGUI_GLES_LOAD

    auto stage = [&](GLenum type, const char* body) -> GLuint {
        const GLuint s = gl.CreateShader(type);
        const char* parts[2] = {Preamble(flavor), body};
        gl.ShaderSource(s, 2, parts, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("overlay shader does not compile: ") + log;
            gl.DeleteShader(s);
            return 0;
        }
        return s;
    };
    const GLuint vs = stage(GL_VERTEX_SHADER, kVertex);
    // Skipped when the vertex stage failed, so that stage's message stays in error.
    const GLuint fs = vs ? stage(GL_FRAGMENT_SHADER, kFragment) : 0;
    if (!fs) {
        if (vs) gl.DeleteShader(vs);
        return false;
    }
    m_program = gl.CreateProgram();
    gl.AttachShader(m_program, vs);
    gl.AttachShader(m_program, fs);
    gl.LinkProgram(m_program);
    // An attached shader is only marked for deletion, so the program keeps working and the shaders
    // go when it is deleted.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint linked = 0;
    gl.GetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        gl.GetProgramInfoLog(m_program, sizeof log, nullptr, log);
        error = std::string("overlay shader does not link: ") + log;
        // Deletes the program and resets m_program to 0, which Render takes as not ready. The log
        // has to be read before this.
        Shutdown();
        return false;
    }
    m_projection = gl.GetUniformLocation(m_program, "uProjection");
    m_texture = gl.GetUniformLocation(m_program, "uTexture");

    GLint lastTexture = 0, lastArrayBuffer = 0, lastVertexArray = 0;
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArrayBuffer);
    gl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVertexArray);

    // One vertex array with ImGui's vertex layout; the index buffer is part of its state.
    gl.GenVertexArrays(1, &m_vao);
    gl.GenBuffers(1, &m_vbo);
    gl.GenBuffers(1, &m_ibo);
    // The vertex array is bound first: the element buffer binding and the attributes below are
    // recorded in whichever array is bound, and would otherwise land in the caller's.
    gl.BindVertexArray(m_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_vbo);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    gl.EnableVertexAttribArray(0);
    gl.EnableVertexAttribArray(1);
    gl.EnableVertexAttribArray(2);
    // Each of these calls records the buffer bound to GL_ARRAY_BUFFER at that moment, so m_vbo
    // must already be bound. Later uploads to m_vbo need no new setup.
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                           reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                           reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    // GL_TRUE maps the colour bytes from 0..255 to 0..1, so 255 reaches the shader as 1.0.
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                           reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));

    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    gl.GenTextures(1, &m_font);
    gl.BindTexture(GL_TEXTURE_2D, m_font);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete and the text would not show properly.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The id is the GL texture name itself, widened to pointer size. Render casts it back, so any
    // other texture given to ImGui must be encoded the same way.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(m_font)));
    io.BackendRendererName = "sniper_gles3";

    gl.BindTexture(GL_TEXTURE_2D, GLuint(lastTexture));
    // Binding the caller's array also brings back its element buffer, and m_ibo stays recorded in
    // m_vao.
    gl.BindVertexArray(GLuint(lastVertexArray));
    gl.BindBuffer(GL_ARRAY_BUFFER, GLuint(lastArrayBuffer));
    return true;
}

// Can run before Init, after a failed one or twice: each handle is tested first, so the null
// pointers of an unloaded table aren't called, and the handles are zeroed at the end.
void ImGuiGlesRenderer::Shutdown() {
    Gl& gl = *m_gl;
    if (m_font) {
        gl.DeleteTextures(1, &m_font);
        // The atlas can outlive the texture, so its id is cleared to keep later draw data from
        // naming a deleted one.
        if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(ImTextureID{});
    }
    if (m_vbo) gl.DeleteBuffers(1, &m_vbo);
    if (m_ibo) gl.DeleteBuffers(1, &m_ibo);
    if (m_vao) gl.DeleteVertexArrays(1, &m_vao);
    if (m_program) gl.DeleteProgram(m_program);
    m_font = m_vbo = m_ibo = m_vao = m_program = 0;
}

void ImGuiGlesRenderer::Render(const ImDrawData* data) {
    if (!m_program || !data || !data->Valid) return;
    // ImGui works in display units and the viewport in pixels: a display of 640 x 360 with a scale
    // of 2 gives 1280 x 720. A minimised window can give 0, and returning then also avoids a
    // division by zero in the projection.
    const float scaleX = data->FramebufferScale.x, scaleY = data->FramebufferScale.y;
    const int fbWidth = int(data->DisplaySize.x * scaleX), fbHeight = int(data->DisplaySize.y * scaleY);
    if (fbWidth <= 0 || fbHeight <= 0) return;
    Gl& gl = *m_gl;

    SavedState saved;
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &saved.program);
    gl.GetIntegerv(GL_ACTIVE_TEXTURE, &saved.activeTexture);
    // Unit 0 must be active before its texture binding is read, and the caller's unit must be read
    // before that, or the wrong values are saved.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &saved.texture);
    gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &saved.arrayBuffer);
    gl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &saved.vertexArray);
    gl.GetIntegerv(GL_VIEWPORT, saved.viewport);
    gl.GetIntegerv(GL_SCISSOR_BOX, saved.scissor);
    gl.GetIntegerv(GL_BLEND_SRC_RGB, &saved.blendSrcRgb);
    gl.GetIntegerv(GL_BLEND_DST_RGB, &saved.blendDstRgb);
    gl.GetIntegerv(GL_BLEND_SRC_ALPHA, &saved.blendSrcAlpha);
    gl.GetIntegerv(GL_BLEND_DST_ALPHA, &saved.blendDstAlpha);
    gl.GetIntegerv(GL_BLEND_EQUATION_RGB, &saved.blendEquation);
    saved.blend = gl.IsEnabled(GL_BLEND);
    saved.cull = gl.IsEnabled(GL_CULL_FACE);
    saved.depth = gl.IsEnabled(GL_DEPTH_TEST);
    saved.stencil = gl.IsEnabled(GL_STENCIL_TEST);
    saved.scissorTest = gl.IsEnabled(GL_SCISSOR_TEST);

    gl.Enable(GL_BLEND);
    gl.BlendEquation(GL_FUNC_ADD);
    // Colour is ordinary alpha blending. The source factor for alpha is one, so an opaque target
    // stays opaque: source alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_STENCIL_TEST);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, fbWidth, fbHeight);

    // ImGui's coordinates: the display's top-left is DisplayPos, y down.
    const float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
    const float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
    // An orthographic projection, column by column. For a display at 0,0 of 1280 x 720 the scales
    // are 2/1280 and -2/720 and the offsets -1 and 1, so 0,0 maps to -1,1 and 1280,720 to 1,-1.
    // The negative y scale turns ImGui's y down into GL's y up.
    const float projection[16] = {2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                                  (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    gl.UseProgram(m_program);
    gl.UniformMatrix4fv(m_projection, 1, GL_FALSE, projection);
    gl.Uniform1i(m_texture, 0);
    // Brings the attribute layout and m_ibo with it. The array buffer binding isn't part of a
    // vertex array, so m_vbo is bound separately for the uploads.
    gl.BindVertexArray(m_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_vbo);

    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Each list replaces the contents of both buffers, so its commands must be drawn before
        // the next list is uploaded.
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert)),
                      list->VtxBuffer.Data, GL_STREAM_DRAW);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size) * GLsizeiptr(sizeof(ImDrawIdx)),
                      list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                // The reset request needs nothing here: the state above holds for the whole list.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // Removing the display origin and scaling turns the clip rectangle into pixels. With a
            // scale of 2, an origin of 0,0 and a framebuffer 720 high, a clip from 10,20 to 110,70
            // becomes 20,40 to 220,140, and the scissor box starts at y = 720 - 140 = 580, 200
            // wide and 100 high.
            const float x0 = (cmd.ClipRect.x - l) * scaleX, y0 = (cmd.ClipRect.y - t) * scaleY;
            const float x1 = (cmd.ClipRect.z - l) * scaleX, y1 = (cmd.ClipRect.w - t) * scaleY;
            // An empty clip shows nothing, and a negative width or height would be a GL error.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL's scissor box counts from the bottom-left.
            gl.Scissor(GLint(x0), GLint(float(fbHeight) - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
            gl.BindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices while GL wants bytes into the bound element buffer: offset
            // 6 with 16-bit indices is byte 12.
            gl.DrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), indexType,
                            reinterpret_cast<const void*>(size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
        }
    }

    gl.UseProgram(GLuint(saved.program));
    // Unit 0 is still active here, so the saved binding returns to the unit it was read from. Only
    // then is the caller's unit selected again.
    gl.BindTexture(GL_TEXTURE_2D, GLuint(saved.texture));
    gl.ActiveTexture(GLenum(saved.activeTexture));
    gl.BindVertexArray(GLuint(saved.vertexArray));
    gl.BindBuffer(GL_ARRAY_BUFFER, GLuint(saved.arrayBuffer));
    gl.BlendEquation(GLenum(saved.blendEquation));
    gl.BlendFuncSeparate(GLenum(saved.blendSrcRgb), GLenum(saved.blendDstRgb), GLenum(saved.blendSrcAlpha),
                         GLenum(saved.blendDstAlpha));
    auto restore = [&](GLenum cap, GLboolean on) { on ? gl.Enable(cap) : gl.Disable(cap); };
    restore(GL_BLEND, saved.blend);
    restore(GL_CULL_FACE, saved.cull);
    restore(GL_DEPTH_TEST, saved.depth);
    restore(GL_STENCIL_TEST, saved.stencil);
    restore(GL_SCISSOR_TEST, saved.scissorTest);
    gl.Viewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    gl.Scissor(saved.scissor[0], saved.scissor[1], saved.scissor[2], saved.scissor[3]);
}

} // namespace engine
