// Writes the text of every shader stage the game compiles into a folder, one file per stage named
// <flavor>-<program>.<vert|frag>, for an offline compiler to check:
//   shader_sources OUT_DIR
#include "engine/render/ShaderSources.h"
#ifdef SNIPER_HAVE_DEVTOOLS
#include "engine/devtools/ImGuiGlesRenderer.h"
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>

// Takes each GL flavor in turn, gathers its stages into one list and writes them out. It returns 2
// on wrong usage and 1 at the first file that fails, leaving the files written before it in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shader_sources OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // With an error code the call does not throw; a folder that could not be made shows up below,
    // when the first stage file fails to open.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    int written = 0;
    const struct {
        engine::GlFlavor flavor;
        const char* name;
    } flavors[] = {{engine::GlFlavor::Es30, "es30"}, {engine::GlFlavor::Core33, "core33"}};
    for (const auto& f : flavors) {
        std::vector<engine::ShaderStageSource> stages = engine::RendererShaderSources(f.flavor);
#ifdef SNIPER_HAVE_DEVTOOLS
        for (engine::ShaderStageSource& s : engine::ImGuiGlesRenderer::ShaderSources(f.flavor))
            stages.push_back(std::move(s));
#endif
        for (const engine::ShaderStageSource& s : stages) {
            // The flavor prefix keeps same-named stages apart: "es30-" and "core33-" files share
            // the folder.
            std::ofstream file(out / (std::string(f.name) + "-" + s.name), std::ios::binary);
            file << s.text;
            if (!file) {
                std::fprintf(stderr, "cannot write %s\n", s.name.c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d shader stages written to %s\n", written, out.string().c_str());
    return 0;
}
