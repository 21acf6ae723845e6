#pragma once
// Systems that a library linked into the program brings along, added to an engine by whoever sets
// the engine up (the program's services), so that the set-up code need not know the library. The
// game registers this way what works across all its scenes without being part of any of them.
#include <functional>
#include <string>

namespace engine {

class Engine;

class SystemRegistry {
public:
    using Install = std::function<void(Engine&)>;
    /// Called from a static initialiser (ENGINE_REGISTER_SYSTEM). A second registration under the
    /// same name replaces the first.
    static void Register(const std::string& name, Install install);
    /// Adds every registered system to `engine`, by name order (so the order does not depend on
    /// the order the linker ran the initialisers in).
    static void InstallAll(Engine& engine);
    static size_t count();
};

} // namespace engine

/// Registers system T (default-constructible) to be added by SystemRegistry::InstallAll.
#define ENGINE_REGISTER_SYSTEM(T)                                                                            \
    [[maybe_unused]] static const bool s_engineSystemRegistered_##T = [] {                                   \
        ::engine::SystemRegistry::Register(#T, [](::engine::Engine& e) { e.AddSystem<T>(); });                \
        return true;                                                                                         \
    }()
