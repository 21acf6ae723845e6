// navbake: bakes a navigation mesh file from a JSON geometry description.
//
//   navbake <geometry.json> <out.nav>
//
// Exit status 0 on success, 1 when the input or the bake fails, 2 on wrong usage.
#include "engine/nav/NavMesh.h"
#include "tools/navbake/NavGeometryFile.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: navbake <geometry.json> <out.nav>\n");
        return 2;
    }
    engine::NavGeometry geometry;
    engine::NavBakeSettings settings;
    std::string error;
    if (!navbake::NavGeometryFile::ReadFile(argv[1], geometry, settings, error)) {
        std::fprintf(stderr, "navbake: %s\n", error.c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> blob;
    if (!engine::NavMeshBaker::Bake(geometry, settings, blob, error)) {
        std::fprintf(stderr, "navbake: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Read back what was baked, so a file that would be refused in the game is never shipped.
    auto mesh = engine::NavMesh::LoadMemory(blob, error);
    if (!mesh) {
        std::fprintf(stderr, "navbake: the baked mesh does not load: %s\n", error.c_str());
        return 1;
    }
    if (!engine::NavMeshBaker::WriteFile(argv[2], blob, error)) {
        std::fprintf(stderr, "navbake: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d triangles -> %d tiles, %d polygons, %zu bytes in %.2f s\n", argv[2],
                geometry.triangleCount(), mesh->tileCount(), mesh->polygonCount(), blob.size(), seconds);
    return 0;
}
