#pragma once
// Draws Dear ImGui's draw data with the calls that OpenGL ES 3.0 and desktop GL 3.3 core share, so the
// developer overlay runs on a phone's context as well as on the desktop's. (ImGui's own GL backend,
// as Debian builds it, asks desktop-only state of an ES context.) Needs the window's context current.
#include "engine/render/GlFlavor.h"
#include "engine/render/ShaderSources.h"

#include <memory>
#include <string>
#include <vector>

struct ImDrawData;

namespace engine {

class ImGuiGlesRenderer {
public:
    ImGuiGlesRenderer();
    ~ImGuiGlesRenderer();
    ImGuiGlesRenderer(const ImGuiGlesRenderer&) = delete;
    ImGuiGlesRenderer& operator=(const ImGuiGlesRenderer&) = delete;

    /// Loads the entry points through SDL, compiles the program and uploads ImGui's font atlas (the
    /// ImGui context must exist). False with `error` if any of it fails.
    bool Init(GlFlavor flavor, std::string& error);
    /// Frees the GL objects; the context they were made in must be current.
    void Shutdown();
    /// Draws over whatever the framebuffer holds and puts back the GL state it changed.
    void Render(const ImDrawData* data);

    /// The program's two stages as a context of `flavor` compiles them.
    static std::vector<ShaderStageSource> ShaderSources(GlFlavor flavor);

private:
    struct Gl;
    std::unique_ptr<Gl> m_gl;
    unsigned m_program = 0, m_vao = 0, m_vbo = 0, m_ibo = 0, m_font = 0;
    int m_projection = -1, m_texture = -1;
};

} // namespace engine
