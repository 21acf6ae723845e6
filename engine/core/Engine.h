#pragma once
#include "engine/core/DetailView.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

/// Builds a scene's objects into an empty, not yet live scene. Returns false with a reason when the
/// scene cannot be built; the engine then keeps the scene it had.
using SceneBuilder = std::function<bool(Scene& into, std::string& error)>;

class AssetReader;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

/// The running game world: the current scene, the persistent scene, time, delayed calls, routines,
/// removals, scene switching and the services that the frame loop drives.
///
/// One Engine is current at a time (tests make their own); the static helpers below act on it.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // --- frame ---
    /// Runs one frame that lasted `realSeconds` of real time.
    void Frame(double realSeconds);

    // --- scenes ---
    void SetSceneList(std::vector<SceneEntry> scenes);
    const std::vector<SceneEntry>& sceneList() const { return m_sceneList; }
    int FindSceneIndex(std::string_view name) const;
    /// Asks for a scene to replace the current one at the end of this frame. An unknown index or
    /// name is logged and refused (false).
    bool LoadScene(int index);
    bool LoadScene(std::string_view name);
    /// Loads at once, outside a frame (start-up). False with a log line if it fails.
    bool LoadSceneNow(int index);
    /// Told how far the build of the next scene has come, 0 to 1, at each stage LoadSceneNow and
    /// the scene builder finish (a loading screen draws a frame per stage). Empty: nobody is told.
    using BuildProgressListener = std::function<void(float fraction)>;
    void SetBuildProgressListener(BuildProgressListener listener) { m_buildProgress = std::move(listener); }
    /// Scene builders call this after each stage of a build; outside a build it does nothing.
    void ReportBuildProgress(float fraction);
    /// A scene is being built by LoadSceneNow.
    bool isBuildingScene() const { return m_building; }
    Scene& activeScene() { return *m_scene; }
    Scene& persistentScene() { return *m_persistent; }
    /// The store that templates load into: never live, never updated.
    Scene& templateStore() { return *m_templates; }

    // --- objects ---
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    /// Copies a template (or any object) with its subtree, components and field values into the
    /// active scene; references inside the copied tree point into the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    /// Marks now, removes at the end of the frame (with its subtree).
    void Destroy(GameObject* object);
    /// Removes after `delay` seconds of game time; the earliest scheduled removal wins.
    void Destroy(GameObject* object, float delay);
    void Destroy(Component* component);

    /// First active object with this name, searching the current scene, then the persistent one.
    /// A name with '/' is a path from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) {
        for (Component* c : ComponentsOfType(typeid(T), &IsA<T>))
            if (IsCandidate(c, includeInactive)) return dynamic_cast<T*>(c);
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Component* c : ComponentsOfType(typeid(T), &IsA<T>))
            if (IsCandidate(c, includeInactive)) out.push_back(dynamic_cast<T*>(c));
        return out;
    }
    /// Every component of the current and the persistent scene in hierarchy order.
    std::vector<Component*> AllComponents();

    // --- services ---
    template <class S, class... A> S& AddSystem(A&&... args) {
        auto s = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *s;
        m_systemsByType[std::type_index(typeid(S))] = s.get();
        m_systems.push_back(std::move(s));
        return ref;
    }
    template <class S> S* GetSystem() const {
        auto it = m_systemsByType.find(std::type_index(typeid(S)));
        return it == m_systemsByType.end() ? nullptr : static_cast<S*>(it->second);
    }
    /// Makes `system` (one of this engine's systems, which it owns) answer for the interface
    /// `I`: GetService<I>() finds it for as long as this engine lives.
    template <class I, class S> void ProvideService(S& system) {
        m_services[std::type_index(typeid(I))] = static_cast<I*>(&system);
    }
    /// The system that answers for `I` in this engine; nullptr when none was provided.
    template <class I> I* GetService() const {
        auto it = m_services.find(std::type_index(typeid(I)));
        return it == m_services.end() ? nullptr : static_cast<I*>(it->second);
    }

    // --- assets ---
    /// The asset root this engine's scenes, templates, clips, pictures, fonts and navigation meshes
    /// are read from (engine/assets/AssetReader.h); null until the program sets one.
    void SetAssets(std::shared_ptr<const AssetReader> assets) { m_assets = std::move(assets); }
    const std::shared_ptr<const AssetReader>& assets() const { return m_assets; }

    // --- level of detail ---
    /// Where the player's view is, for systems that do less for what looks small or is out of
    /// sight. The source is asked once a frame; without one, or when it answers false, there is
    /// no view and everything gets its full detail.
    using DetailViewSource = std::function<bool(DetailView& view)>;
    void SetDetailViewSource(DetailViewSource source) {
        m_detailSource = std::move(source);
        m_detailFrame = -1;
    }
    /// This frame's view; nullptr when there is none.
    const DetailView* detailView();

    // --- state of the modules above the core ---
    /// This engine's `T`, made on first use and destroyed with the engine, after its scenes and
    /// systems. The mesh, picture, material and animation libraries, the screen's size and the
    /// saved-state hookup live here, so that two engines in one process never share them and
    /// nothing outlives the engine it was made for.
    template <class T> T& Local() {
        std::shared_ptr<void>& slot = m_locals[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    /// The current engine's `T`; nullptr when no engine runs.
    template <class T> static T* CurrentLocal() { return HasCurrent() ? &Current().Local<T>() : nullptr; }

    // --- the app's life ---
    /// Tells every system, in the order they were added, what the operating system did to the
    /// app (AppLifecycle.h), with a log line. Call between frames. An event that repeats the
    /// state (a second enter-background while hidden) is still passed on: systems take each part
    /// once.
    void PostAppEvent(AppEvent event);
    const AppLifecycleState& appState() const { return m_appState; }

    // --- counters ---
    size_t pendingInvokeCount() const { return m_invokeLive; }
    size_t routineCount() const { return m_routines.size(); }
    int lastFixedSteps() const { return m_lastFixedSteps; }
    /// Cap on physics steps in one frame.
    void SetMaxFixedStepsPerFrame(int steps) { m_maxFixedSteps = steps < 1 ? 1 : steps; }
    int maxFixedStepsPerFrame() const { return m_maxFixedSteps; }

private:
    friend class Component;
    friend class GameObject;
    friend class Time;

    /// First of the members, so the last destroyed: see Local.
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_locals;

    struct Clock {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float timeScale = 1.0f, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
        double accumulator = 0;
        int64_t frameCount = 0;
        bool inFixedStep = false;
    } m_clock;

    struct InvokeEntry {
        ObjectId owner;
        std::string method;
        double due = 0;
        float rate = 0;
        uint64_t seq = 0;
        bool live = false;
    };
    struct HeapItem {
        double due;
        uint64_t seq;
        uint32_t slot;
        bool operator>(const HeapItem& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    std::vector<InvokeEntry> m_invokes;
    std::vector<uint32_t> m_invokeFree;
    std::priority_queue<HeapItem, std::vector<HeapItem>, std::greater<HeapItem>> m_invokeHeap;
    std::unordered_map<ObjectId, std::vector<uint32_t>, ObjectIdHash> m_invokesByOwner;
    uint64_t m_invokeSeq = 0;
    size_t m_invokeLive = 0;
    size_t m_invokeDead = 0; ///< cancelled entries still waiting in the heap

    struct RoutineEntry {
        RoutineHandle id;
        ObjectId owner;
        ObjectId ownerObject;
        Routine::Handle handle;
        int64_t setFrame = 0;
        bool stopped = false;
    };
    std::vector<RoutineEntry> m_routines;
    RoutineHandle m_nextRoutine = 1;
    bool m_runningRoutines = false;

    struct DelayedRemoval {
        double due;
        ObjectId object;
        bool operator>(const DelayedRemoval& o) const { return due > o.due; }
    };
    std::priority_queue<DelayedRemoval, std::vector<DelayedRemoval>, std::greater<DelayedRemoval>>
        m_delayedRemovals;
    std::unordered_map<ObjectId, double, ObjectIdHash> m_removalDue;

    std::vector<ObjectId> m_removals;          ///< objects marked this frame
    std::vector<ObjectId> m_componentRemovals; ///< components marked this frame
    std::vector<ObjectId> m_pendingStarts;

    /// The components of both scenes that are a `type`, in hierarchy order, active or not; kept
    /// until either scene's structure changes, so the finds above walk only their own type.
    const std::vector<Component*>& ComponentsOfType(std::type_index type, bool (*is)(const Component*));
    template <class T> static bool IsA(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }
    struct TypedComponents {
        uint64_t scene = 0, persistent = 0; ///< the scenes' order versions the list was made from
        std::vector<Component*> list;
    };
    std::unordered_map<std::type_index, TypedComponents> m_typed;

    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Scene> m_templates;
    std::vector<SceneEntry> m_sceneList;
    int m_requestedScene = -1;
    BuildProgressListener m_buildProgress;
    bool m_building = false;

    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    AppLifecycleState m_appState;
    std::unordered_map<std::type_index, EngineSystem*> m_systemsByType;
    std::shared_ptr<const AssetReader> m_assets;
    std::unordered_map<std::type_index, void*> m_services; ///< interface -> a system of m_systems
    /// The frame loop's calls. Each phase walks the components of both scenes, in hierarchy order,
    /// whose type does something in it; a list is made again when either scene's structure changes
    /// or a type is found to do nothing, and only at the start of its phase, so that what runs in a
    /// phase can create and remove objects without touching the list being walked.
    static constexpr int kFixedUpdatePhase = 0, kUpdatePhase = 1, kLateUpdatePhase = 2, kPhases = 3;
    struct PhaseList {
        uint64_t scene = 0, persistent = 0, idle = 0; ///< the versions the list was made from
        std::vector<Component*> list;
    };
    PhaseList m_phaseLists[kPhases];
    /// Per C++ type, a bit per phase whose call that type leaves as the base class has it (empty).
    std::unordered_map<std::type_index, uint8_t> m_idlePhases;
    uint64_t m_idleVersion = 1;
    const std::vector<Component*>& PhaseComponents(int phase);
    void RunPhase(int phase);
    /// Told by the base class's empty per-frame calls: `component`'s type has nothing to do there.
    void NoteNothingToCall(const Component& component, int phase);
    DetailViewSource m_detailSource;
    DetailView m_detailView;
    int64_t m_detailFrame = -1; ///< the frame m_detailView was asked for
    bool m_hasDetailView = false;
    int m_lastFixedSteps = 0;
    int m_maxFixedSteps = 16;

    static bool IsCandidate(const Component* c, bool includeInactive);

    // lifecycle plumbing used by GameObject and Component
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void ScheduleStart(Component& c);
    void RunPendingStarts();

    void ScheduleInvoke(Component& owner, const std::string& method, float delay, float rate);
    void CancelInvokes(ObjectId owner, const std::string* method);
    bool HasInvoke(ObjectId owner, const std::string& method) const;
    void RunDueInvokes();
    void DropInvokesOf(ObjectId owner);
    /// Rebuilds the heap without cancelled entries once they outnumber the live ones.
    void CompactInvokes();

    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle id);
    void StopRoutinesOf(ObjectId owner);
    void StopRoutinesOfObject(ObjectId object);
    void ResumeRoutines(bool endOfFrame);
    /// Resumes one routine; false when it has finished or was stopped.
    bool ResumeRoutine(RoutineEntry& entry);
    void ArmWait(RoutineEntry& entry);
    void CompactRoutines();

    /// The copy behind both Instantiate forms; with `pose` the root is placed in the world first.
    GameObject* CopyInto(const GameObject& original, Transform* parent, const std::pair<Vec3, Quat>* pose);
    void RunRemovals();
    void RemoveObjectNow(GameObject* object);
    void SwitchSceneIfRequested();
    void UnloadCurrentScene();
    void MakeLive(Scene& scene);
};

/// Shorthands on the current engine.
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, const Vec3& p, const Quat& q,
                               Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, p, q, parent);
}
inline void Destroy(GameObject* object) {
    Engine::Current().Destroy(object);
}
inline void Destroy(GameObject* object, float delay) {
    Engine::Current().Destroy(object, delay);
}
inline void Destroy(Component* component) {
    Engine::Current().Destroy(component);
}

} // namespace engine
