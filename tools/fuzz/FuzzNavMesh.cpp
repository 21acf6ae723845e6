// libFuzzer target: navigation-mesh file bytes loaded, and a few queries on what loads.
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::unique_ptr<engine::NavMesh> mesh = engine::NavMesh::LoadMemory(std::vector<uint8_t>(data, data + size), error);
    // Refused bytes are an ordinary outcome for a fuzz input, so the run just ends here.
    if (!mesh) return 0;
    engine::NavMeshHit hit;
    // Each x gives the point (x, 0, x / 2), for example (2.5, 0, 1.25); 1e6 asks far from the
    // origin, and -3 on its negative side.
    for (float x : {0.0f, 2.5f, 7.0f, -3.0f, 1e6f})
        mesh->FindNearest(engine::Vec3(x, 0.0f, x * 0.5f), engine::Vec3(2.0f, 4.0f, 2.0f), 0xffff, hit);
    mesh->SamplePosition(engine::Vec3(1.0f, 0.0f, 1.0f), 3.0f, 0xffff, hit);
    return 0;
}
