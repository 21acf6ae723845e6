/*
 * Drives the game: one Frame call advances the clock, steps physics, runs component callbacks,
 * delayed calls and routines, renders, then removes objects and switches scenes. The component
 * lists are cached against the order versions of the current and persistent scenes and rebuilt on
 * the next use after a change. Destroy and LoadScene only mark or queue; the work is done at the
 * end of the frame, which keeps the raw pointers in a running phase list valid. Delayed calls,
 * routines and pending starts hold ids instead and resolve them before use.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine()
    : m_scene(std::make_unique<Scene>("", -1)),
      m_persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      m_templates(std::make_unique<Scene>("Templates", -1)) {
    assert(!g_current && "only one engine at a time");
    g_current = this;
    // Only these two scenes are made live. m_templates takes no part in the frame, whose component
    // lists come from m_scene and m_persistent.
    m_persistent->m_live = true;
    m_scene->m_live = true;
}

Engine::~Engine() {
    // Components may still reach for the engine while they are torn down.
    for (auto& s : m_systems)
        s->SceneUnloading(*m_scene);
    // The handles are gathered first because destroying a routine runs the destructors of its
    // locals, which may call back into the engine while m_routines is being walked.
    for (Routine::Handle h : [&] {
             std::vector<Routine::Handle> hs;
             for (auto& r : m_routines)
                 hs.push_back(r.handle);
             return hs;
         }())
        h.destroy();
    m_routines.clear();
    // Scenes go before the systems and g_current is cleared last, so that components being torn
    // down can still reach both.
    m_scene.reset();
    m_persistent.reset();
    m_templates.reset();
    m_systems.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------

void Engine::Frame(double realSeconds) {
    // The negated test also catches NaN, so a bad reading adds no time.
    if (!(realSeconds >= 0)) realSeconds = 0;
    Clock& c = m_clock;
    c.unscaledDeltaTime = float(realSeconds);
    c.unscaledTime += realSeconds;
    // The cap comes before the scale and applies to game time only: a 0.5 s frame with a maximum
    // of 0.1 and a time scale of 2 gives a deltaTime of 0.2, while unscaledTime still gains 0.5.
    c.deltaTime = float(std::min(realSeconds, double(c.maximumDeltaTime)) * c.timeScale);
    c.time += c.deltaTime;
    c.frameCount++;

    // 1. Input and other device reads.
    for (auto& s : m_systems)
        s->BeginFrame();

    // 2. Components enabled since the last frame start before any per-frame or per-step call.
    RunPendingStarts();

    // 3. Physics steps: as many as the accumulated scaled time needs, capped.
    c.accumulator += c.deltaTime;
    m_lastFixedSteps = 0;
    // The 1e-9 absorbs rounding, so an accumulator a hair short of one step still runs it. With a
    // step of 0.02, 0.05 accumulated and a cap of at least two, two steps run and 0.01 stays for
    // the next frame.
    while (c.accumulator + 1e-9 >= c.fixedDeltaTime && m_lastFixedSteps < m_maxFixedSteps) {
        c.inFixedStep = true;
        c.fixedTime += c.fixedDeltaTime;
        RunPhase(kFixedUpdatePhase);
        for (auto& s : m_systems)
            s->FixedStep(c.fixedDeltaTime);
        c.inFixedStep = false;
        c.accumulator -= c.fixedDeltaTime;
        m_lastFixedSteps++;
    }
    // A frame too long for the cap drops the backlog rather than catching up forever.
    if (m_lastFixedSteps == m_maxFixedSteps)
        c.accumulator = std::min(c.accumulator, double(c.fixedDeltaTime));

    // 4. Components created during the physics steps.
    RunPendingStarts();

    // 5. Per-frame calls.
    RunPhase(kUpdatePhase);

    // 6. Delayed calls and routines that are due.
    RunDueInvokes();
    ResumeRoutines(false);

    // 7. Animation, navigation.
    for (auto& s : m_systems)
        s->AfterUpdate();

    // 8. Late per-frame calls.
    RunPhase(kLateUpdatePhase);
    for (auto& s : m_systems)
        s->LateFrame();

    // 9. Rendering: cameras, UI, overlay.
    for (auto& s : m_systems)
        s->Render();

    // 10. End-of-frame routines.
    ResumeRoutines(true);

    // 11. Removals: delayed ones that are due, then everything marked.
    while (!m_delayedRemovals.empty() && m_delayedRemovals.top().due <= c.time) {
        DelayedRemoval r = m_delayedRemovals.top();
        m_delayedRemovals.pop();
        // m_removalDue holds the earliest due time of an object, while the heap may hold several
        // items for it. If removal is set for 5 and then for 3, the item for 3 matches and is
        // used; the one for 5 later finds no entry and is skipped.
        auto it = m_removalDue.find(r.object);
        if (it == m_removalDue.end() || it->second != r.due) continue; // superseded by an earlier one
        m_removalDue.erase(it);
        if (auto* g = dynamic_cast<GameObject*>(Object::Resolve(r.object))) Destroy(g);
    }
    // Comes after rendering and the end-of-frame routines, so an object destroyed in Update still
    // exists for the rest of that frame.
    RunRemovals();
    for (auto& s : m_systems)
        s->EndFrame();

    // 12. Scene switch.
    SwitchSceneIfRequested();
}

// The list is held by reference for the whole loop. A callback that creates or destroys components
// changes versions and flags, not this vector, which is rebuilt at a later PhaseComponents call.
// The flags are tested for each entry because an earlier callback in the same phase may have
// disabled or destroyed it.
void Engine::RunPhase(int phase) {
    const std::vector<Component*>& list = PhaseComponents(phase);
    for (Component* comp : list) {
        // Started, not being removed, enabled and on an active object (isActiveAndEnabled inline).
        if (!comp->m_started || comp->m_destroyed || !comp->m_enabled) continue;
        const GameObject* object = comp->m_gameObject;
        if (object->m_destroying || !object->m_activeInHierarchy) continue;
        switch (phase) {
        case kFixedUpdatePhase:
            comp->FixedUpdate();
            break;
        case kUpdatePhase:
            comp->Update();
            break;
        default:
            comp->LateUpdate();
            break;
        }
    }
}

// The list is reused while both scene versions and m_idleVersion are those it was built with.
// Components of the current scene come before the persistent ones.
const std::vector<Component*>& Engine::PhaseComponents(int phase) {
    PhaseList& wanted = m_phaseLists[phase];
    const std::vector<Component*>& scene = m_scene->ComponentsInOrder();
    const std::vector<Component*>& persistent = m_persistent->ComponentsInOrder();
    const uint64_t sceneVersion = m_scene->orderVersion(), persistentVersion = m_persistent->orderVersion();
    if (wanted.scene == sceneVersion && wanted.persistent == persistentVersion && wanted.idle == m_idleVersion)
        return wanted.list;
    // One pass makes every phase's list: a structure change makes them all stale at once.
    for (PhaseList& p : m_phaseLists)
        p.list.clear();
    std::type_index lastType = typeid(void);
    uint8_t lastIdle = 0;
    for (const std::vector<Component*>* part : {&scene, &persistent})
        for (Component* c : *part) {
            const std::type_index type = typeid(*c);
            // The map is searched only when the type differs from the previous component's, so a
            // run of one type costs one lookup. typeid(void) matches no component, which makes the
            // first one look up.
            if (type != lastType) {
                auto it = m_idlePhases.find(type);
                lastType = type;
                lastIdle = it == m_idlePhases.end() ? 0 : it->second;
            }
            for (int p = 0; p < kPhases; ++p)
                if (!(lastIdle & (1u << p))) m_phaseLists[p].list.push_back(c);
        }
    for (PhaseList& p : m_phaseLists) {
        p.scene = sceneVersion;
        p.persistent = persistentVersion;
        p.idle = m_idleVersion;
    }
    return wanted.list;
}

// Files the phase under the component's most derived type, one bit per phase: phase 1 sets the
// value 2. A loop that is already running keeps its list, so other components of the type may
// still be called until that phase ends.
void Engine::NoteNothingToCall(const Component& component, int phase) {
    if (phase < 0 || phase >= kPhases) return;
    uint8_t& idle = m_idlePhases[std::type_index(typeid(component))];
    const uint8_t bit = uint8_t(1u << phase);
    // Returning here keeps repeated reports from bumping the version and forcing a rebuild each
    // time.
    if (idle & bit) return;
    idle |= bit;
    m_idleVersion++;
}

// Asks the source at most once per frame number and remembers a refusal as well. The pointer leads
// to a member that a later frame overwrites, so it should not be kept.
const DetailView* Engine::detailView() {
    if (m_detailFrame != m_clock.frameCount) {
        m_detailFrame = m_clock.frameCount;
        m_hasDetailView = m_detailSource && m_detailSource(m_detailView);
    }
    return m_hasDetailView ? &m_detailView : nullptr;
}

bool Engine::IsCandidate(const Component* c, bool includeInactive) {
    if (c->m_destroyed) return false;
    return includeInactive || c->m_gameObject->activeInHierarchy();
}

// The test runs only when the list is rebuilt, so the same type key must come with the same test.
// Active and destroyed flags are not looked at here; IsCandidate does that.
const std::vector<Component*>& Engine::ComponentsOfType(std::type_index type, bool (*is)(const Component*)) {
    const std::vector<Component*>& scene = m_scene->ComponentsInOrder();
    const std::vector<Component*>& persistent = m_persistent->ComponentsInOrder();
    TypedComponents& typed = m_typed[type];
    if (typed.scene != m_scene->orderVersion() || typed.persistent != m_persistent->orderVersion()) {
        typed.list.clear();
        for (const std::vector<Component*>* part : {&scene, &persistent})
            for (Component* c : *part)
                if (is(c)) typed.list.push_back(c);
        typed.scene = m_scene->orderVersion();
        typed.persistent = m_persistent->orderVersion();
    }
    return typed.list;
}

std::vector<Component*> Engine::AllComponents() {
    std::vector<Component*> out = m_scene->ComponentsInOrder();
    const auto& p = m_persistent->ComponentsInOrder();
    out.insert(out.end(), p.begin(), p.end());
    return out;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------

void Engine::ActivateComponent(Component& c) {
    if (c.m_destroyed) return;
    if (!c.m_awoken) {
        // Set before the call, so that an activation caused by Awake itself cannot run it a second
        // time. The object's state is read afterwards because Awake may have switched it off.
        c.m_awoken = true;
        c.Awake();
    }
    if (c.m_gameObject->m_activeInHierarchy) c.SyncEnabledState();
}

void Engine::DeactivateComponent(Component& c) {
    // A component that has not woken has had no OnEnable, so there is nothing to undo.
    if (c.m_awoken) c.SyncEnabledState();
}

void Engine::ScheduleStart(Component& c) {
    // A component switched off and on before its Start is queued twice; the m_started test in
    // RunPendingStarts drops the second entry.
    m_pendingStarts.push_back(c.Id());
}

void Engine::RunPendingStarts() {
    // A Start may enable or create more components; they start in the same pass.
    for (int guard = 0; !m_pendingStarts.empty() && guard < 64; ++guard) {
        std::vector<ObjectId> pending;
        // The swap leaves an empty queue for components enabled by the Start calls below. They are
        // taken in the next round, and whatever is left after 64 rounds waits for the next call.
        pending.swap(m_pendingStarts);
        for (ObjectId id : pending) {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            // A component that is disabled by now is dropped rather than kept, since its next
            // OnEnable queues it again.
            if (!c || c->m_started || !c->isActiveAndEnabled() || c->m_gameObject->m_destroying) continue;
            c->m_started = true;
            c->Start();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Delayed calls
// ---------------------------------------------------------------------------------------------

void Engine::ScheduleInvoke(Component& owner, const std::string& method, float delay, float rate) {
    if (!owner.Type().FindMethod(method)) {
        Log::Warning(Str(owner.Type().Name(), " has no operation ", method, " to call later"));
        return;
    }
    uint32_t slot;
    // Slots are recycled, so a slot number alone does not identify a call; a heap item belongs to
    // an entry only while their seq values are equal.
    if (!m_invokeFree.empty()) {
        slot = m_invokeFree.back();
        m_invokeFree.pop_back();
    } else {
        slot = uint32_t(m_invokes.size());
        m_invokes.emplace_back();
    }
    InvokeEntry& e = m_invokes[slot];
    e.owner = owner.Id();
    e.method = method;
    // A negative or NaN delay counts as 0. Scheduled from Update, such a call runs later in the
    // same frame, because delayed calls come after that phase.
    e.due = m_clock.time + std::max(0.0f, delay);
    e.rate = rate;
    e.seq = ++m_invokeSeq;
    e.live = true;
    m_invokeLive++;
    m_invokeHeap.push({e.due, e.seq, slot});
    m_invokesByOwner[e.owner].push_back(slot);
}

void Engine::CancelInvokes(ObjectId owner, const std::string* method) {
    auto it = m_invokesByOwner.find(owner);
    if (it == m_invokesByOwner.end()) return;
    auto& slots = it->second;
    for (size_t i = 0; i < slots.size();) {
        InvokeEntry& e = m_invokes[slots[i]];
        if (!method || e.method == *method) {
            // The slot stays reserved until its heap item comes up, so it is not reused early.
            e.live = false;
            m_invokeLive--;
            m_invokeDead++;
            // The last slot takes the place of the removed one, so i does not advance: the slot
            // moved here has not been tested yet. The order within the list carries no meaning.
            slots[i] = slots.back();
            slots.pop_back();
        } else {
            ++i;
        }
    }
    if (slots.empty()) m_invokesByOwner.erase(it);
    // Compaction waits until cancelled items pass 1024 and outnumber the live ones, so its cost is
    // spread over many cancellations: 1100 dead with 900 live triggers it, 1100 dead with 5000
    // live does not.
    if (m_invokeDead > 1024 && m_invokeDead > m_invokeLive) CompactInvokes();
}

// Drains the heap, keeps the live items and gives cancelled slots back to the free list. No dead
// item is left in the heap afterwards, hence the count of 0.
void Engine::CompactInvokes() {
    std::vector<HeapItem> keep;
    keep.reserve(m_invokeLive);
    while (!m_invokeHeap.empty()) {
        HeapItem item = m_invokeHeap.top();
        m_invokeHeap.pop();
        InvokeEntry& e = m_invokes[item.slot];
        if (e.seq != item.seq) continue; // a stale item of a re-armed repeating call
        if (e.live)
            keep.push_back(item);
        else
            m_invokeFree.push_back(item.slot);
    }
    m_invokeHeap = decltype(m_invokeHeap)(std::greater<HeapItem>(), std::move(keep));
    m_invokeDead = 0;
}

// A one-time call has left its owner's list before it runs, so a method asking about itself gets
// false, whereas a repeating call gets true.
bool Engine::HasInvoke(ObjectId owner, const std::string& method) const {
    auto it = m_invokesByOwner.find(owner);
    if (it == m_invokesByOwner.end()) return false;
    for (uint32_t slot : it->second)
        if (m_invokes[slot].method == method) return true;
    return false;
}

void Engine::DropInvokesOf(ObjectId owner) {
    CancelInvokes(owner, nullptr);
}

void Engine::RunDueInvokes() {
    const uint64_t lastSeq = m_invokeSeq; // calls scheduled while running wait for the next frame
    while (!m_invokeHeap.empty() && m_invokeHeap.top().due <= m_clock.time) {
        HeapItem item = m_invokeHeap.top();
        // A re-armed call has a newer number too, so a repeating call runs at most once per frame.
        // With a rate of 0.1 and a frame of 0.3 s, the overdue turns are made up one per frame.
        if (item.seq > lastSeq) break;
        m_invokeHeap.pop();
        InvokeEntry& e = m_invokes[item.slot];
        if (e.seq != item.seq || !e.live) {
            if (e.seq == item.seq) { // cancelled: free the slot now
                m_invokeFree.push_back(item.slot);
                m_invokeDead--;
            }
            continue;
        }
        // Copied out because the method called below may schedule others, which can reuse this
        // slot or grow m_invokes and leave e dangling.
        ObjectId owner = e.owner;
        std::string method = e.method;
        if (e.rate > 0) {
            // Re-arm before the call so that the call can cancel itself.
            e.due += e.rate;
            e.seq = ++m_invokeSeq;
            m_invokeHeap.push({e.due, e.seq, item.slot});
        } else {
            // A one-time call is released completely before it runs, so the method can schedule
            // itself again, even into the same slot.
            e.live = false;
            m_invokeLive--;
            auto it = m_invokesByOwner.find(owner);
            if (it != m_invokesByOwner.end()) {
                auto& slots = it->second;
                slots.erase(std::remove(slots.begin(), slots.end(), item.slot), slots.end());
                if (slots.empty()) m_invokesByOwner.erase(it);
            }
            m_invokeFree.push_back(item.slot);
        }
        auto* c = static_cast<Component*>(Object::Resolve(owner));
        if (c && !c->m_destroyed) c->CallMethod(method);
    }
}

// ---------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // From here the engine owns the routine's frame and must destroy it. A result of 0 means
    // nothing is left to stop: the routine was empty, or it finished before its first wait.
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineEntry entry{m_nextRoutine++, owner.Id(), owner.gameObject().Id(), h, m_clock.frameCount, false};
    RoutineHandle id = entry.id;
    // Runs at once up to its first wait.
    if (!ResumeRoutine(entry)) {
        h.destroy();
        return 0;
    }
    m_routines.push_back(std::move(entry));
    return id;
}

// Returns false when the routine has ended, and leaves it to the caller to destroy or mark it.
// Otherwise the wait it has just reached is armed.
bool Engine::ResumeRoutine(RoutineEntry& entry) {
    entry.handle.resume();
    if (entry.handle.done() || entry.stopped) return false;
    ArmWait(entry);
    return true;
}

// Timed waits count from the moment they are reached, not from when the previous one was due: a
// 0.5 s wait reached at 2.51 ends at 3.01.
void Engine::ArmWait(RoutineEntry& entry) {
    RoutineWait& w = entry.handle.promise().wait;
    entry.setFrame = m_clock.frameCount;
    if (w.kind == RoutineWait::Kind::GameSeconds) w.until = m_clock.time + w.seconds;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.until = m_clock.unscaledTime + w.seconds;
}

void Engine::StopRoutine(RoutineHandle id) {
    for (auto& r : m_routines)
        if (r.id == id) r.stopped = true;
    // While ResumeRoutines is running, only the flag is set. Destroying the routine that is
    // executing would be undefined behaviour, and erasing entries would shift the indexes of that
    // loop.
    if (!m_runningRoutines) CompactRoutines();
}

void Engine::StopRoutinesOf(ObjectId owner) {
    for (auto& r : m_routines)
        if (r.owner == owner) r.stopped = true;
    if (!m_runningRoutines) CompactRoutines();
}

void Engine::StopRoutinesOfObject(ObjectId object) {
    for (auto& r : m_routines)
        if (r.ownerObject == object) r.stopped = true;
    if (!m_runningRoutines) CompactRoutines();
}

void Engine::CompactRoutines() {
    for (auto& r : m_routines)
        if (r.stopped && r.handle) {
            r.handle.destroy();
            // The emptied handle is what marks the entry for the erase below.
            r.handle = {};
        }
    m_routines.erase(
        std::remove_if(m_routines.begin(), m_routines.end(), [](const RoutineEntry& r) { return !r.handle; }),
        m_routines.end());
}

void Engine::ResumeRoutines(bool endOfFrame) {
    m_runningRoutines = true;
    size_t count = m_routines.size(); // routines started now wait for their next turn
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& r = m_routines[i];
        if (r.stopped || !r.handle) continue;
        // A routine does not outlive its component: once the owner's id no longer resolves, it is
        // ended instead of resumed.
        if (!Object::Resolve(r.owner)) {
            r.stopped = true;
            continue;
        }
        RoutineWait& w = r.handle.promise().wait;
        bool due = false;
        switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            // A next-frame wait set during Update of frame 10 is passed over in that frame's own
            // turn, as 10 > 10 is false, and resumes in frame 11.
            due = !endOfFrame && m_clock.frameCount > r.setFrame;
            break;
        case RoutineWait::Kind::EndOfFrame:
            due = endOfFrame;
            break;
        case RoutineWait::Kind::GameSeconds:
            due = !endOfFrame && m_clock.time >= w.until;
            break;
        case RoutineWait::Kind::RealSeconds:
            due = !endOfFrame && m_clock.unscaledTime >= w.until;
            break;
        case RoutineWait::Kind::Condition:
            // Polled once per frame, after the Update calls; an empty condition counts as met.
            due = !endOfFrame && (!w.condition || w.condition());
            break;
        }
        if (!due) continue;
        // Copy out: resuming may start routines and grow the list.
        RoutineEntry entry = r;
        bool alive = ResumeRoutine(entry);
        // Fetched again by index, since r may dangle once the list has grown. The wait needs no
        // copying back because it lives in the promise both entries share. The stopped flag is
        // only ever raised, so a stop requested by the routine itself survives.
        RoutineEntry& slot = m_routines[i];
        slot.setFrame = entry.setFrame;
        if (!alive) slot.stopped = true;
    }
    m_runningRoutines = false;
    CompactRoutines();
}

// ---------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    // A child joins its parent's scene, so an object created under a persistent one is persistent
    // too.
    Scene* scene = parent ? parent->gameObject().scene() : m_scene.get();
    return scene->CreateObject(std::move(name), parent);
}

namespace {
// Carries the results of CopyTree to the second pass: old to new ids for objects and components,
// and the component pairs whose fields are still to be copied.
struct CopyMap {
    std::unordered_map<ObjectId, ObjectId, ObjectIdHash> ids;
    std::vector<std::pair<const Component*, Component*>> components;
};

// Redirects references that point into the copied tree, descending into lists and records. A
// reference to anything outside the tree has no entry in the map and stays as it is, so original
// and copy share that target.
void Remap(Value& v, const CopyMap& map) {
    switch (v.GetKind()) {
    case Value::Kind::Ref: {
        auto it = map.ids.find(v.AsRef().id);
        if (it != map.ids.end()) v = Value(RefValue{it->second});
        break;
    }
    case Value::Kind::List:
        for (Value& e : v.AsList())
            Remap(e, map);
        break;
    case Value::Kind::Record:
        for (Value& e : v.AsRecord().values)
            Remap(e, map);
        break;
    default:
        break;
    }
}

// Creates the hierarchy and the components but leaves the component fields to CopyInto, because a
// field may refer to an object further on in the tree that has no copy yet.
GameObject* CopyTree(const GameObject& src, Scene& scene, Transform* parent, CopyMap& map) {
    // Built inactive, so nothing wakes before every field is in place.
    GameObject* dst = scene.CreateObject(src.name(), parent);
    dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    dst->SetActive(src.activeSelf()); // only the flag: nothing wakes in the scratch scene
    map.ids[src.Id()] = dst->Id();
    dst->transform().SetLocalPosition(src.transform().localPosition());
    dst->transform().SetLocalRotation(src.transform().localRotation());
    dst->transform().SetLocalScale(src.transform().localScale());
    for (auto& c : src.components()) {
        std::unique_ptr<Component> copy = c->Type().Create();
        // A type that cannot create an instance is left out of the copy, and references to that
        // component keep pointing at the original.
        if (!copy) continue;
        map.ids[c->Id()] = copy->Id();
        map.components.emplace_back(c.get(), copy.get());
        dst->AddComponent(std::move(copy));
    }
    for (Transform* child : src.transform().children())
        CopyTree(child->gameObject(), scene, &dst->transform(), map);
    return dst;
}
} // namespace

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    return CopyInto(original, parent, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    const std::pair<Vec3, Quat> pose{position, rotation};
    return CopyInto(original, parent, &pose);
}

GameObject* Engine::CopyInto(const GameObject& original, Transform* parent,
                             const std::pair<Vec3, Quat>* pose) {
    Scene& scene = parent ? *parent->gameObject().scene() : *m_scene;
    // Build in a scratch scene that is not live, then move the tree into place and wake it.
    Scene scratch("scratch", -1);
    CopyMap map;
    GameObject* root = CopyTree(original, scratch, nullptr, map);
    for (auto& [from, to] : map.components) {
        for (const FieldInfo& f : from->Type().Fields().fields) {
            if (f.name == "enabled") {
                // Written straight to the flag, past the property's setter. Nothing has woken yet,
                // so no OnEnable or OnDisable is due.
                to->m_enabled = from->m_enabled;
                continue;
            }
            Value v = f.get(from);
            Remap(v, map);
            std::string error;
            // A field that cannot be set is logged and keeps the new component's own value; the
            // remaining fields are still copied.
            if (!f.set(to, v, error))
                Log::Warning(
                    Str("copy of ", original.name(), ": ", from->Type().Name(), ".", f.name, ": ", error));
        }
    }
    // Only a copy of a parentless original gets the suffix: Enemy becomes Enemy(Clone), while a
    // copied child keeps its name.
    if (original.transform().parent() == nullptr) root->SetName(original.name() + "(Clone)");
    root->MoveToScene(&scene);
    if (parent) {
        // The parent link is made by hand in both directions. If the tree also stayed among the
        // roots, searches such as Find would walk it twice.
        scene.RemoveRoot(root);
        root->transform().m_parent = parent;
        parent->m_children.push_back(&root->transform());
        root->transform().Invalidate();
        scene.MarkStructureChanged();
    }
    // Placed before it wakes, so that Awake sees the final pose.
    if (pose) root->transform().SetPositionAndRotation(pose->first, pose->second);
    root->RefreshActive();
    return root;
}

// The whole subtree is marked at once, so its components get no further per-frame calls or Start.
// Only the top id is queued, as RemoveObjectNow collects the descendants. A later Destroy of one
// of them returns early because it is already marked.
void Engine::Destroy(GameObject* object) {
    if (!object || object->m_destroying) return;
    object->m_destroying = true;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->m_destroying = true;
        for (Transform* c : g->transform().children())
            stack.push_back(&c->gameObject());
    }
    m_removals.push_back(object->Id());
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object) return;
    // Zero, negative and NaN delays all mean removal without waiting.
    if (!(delay > 0)) {
        Destroy(object);
        return;
    }
    double due = m_clock.time + delay;
    auto it = m_removalDue.find(object->Id());
    // The earlier time stands. A shorter delay replaces the map entry and leaves the old heap item
    // behind for Frame to skip.
    if (it != m_removalDue.end() && it->second <= due) return; // an earlier removal is already set
    m_removalDue[object->Id()] = due;
    m_delayedRemovals.push({due, object->Id()});
}

void Engine::Destroy(Component* component) {
    if (!component || component->m_destroyed) return;
    // From here the component counts as inactive, but its OnDisable and OnDestroy wait for
    // RunRemovals.
    component->m_destroyed = true;
    m_componentRemovals.push_back(component->Id());
}

void Engine::RemoveObjectNow(GameObject* object) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Parents enter the list before their children; the release at the end relies on this
        // order.
        subtree.push_back(g);
        for (Transform* c : g->transform().children())
            stack.push_back(&c->gameObject());
    }
    // Handles instead of pointers, so that a component that disappears during the callbacks is
    // passed over.
    std::vector<Handle<Component>> comps;
    for (GameObject* g : subtree)
        for (auto& c : g->m_components)
            comps.emplace_back(c.get());
    // Every OnDisable in the subtree runs before the first OnDestroy, so no component is still
    // enabled when its neighbours are being destroyed.
    for (auto& h : comps)
        if (Component* c = h.Get(); c && c->m_enabledCalled) {
            c->m_enabledCalled = false;
            c->OnDisable();
        }
    for (auto& h : comps)
        if (Component* c = h.Get()) {
            // Set first, so that a Destroy of this component from its own OnDestroy is ignored.
            // Calls and routines are dropped afterwards, which also covers those OnDestroy has
            // scheduled.
            c->m_destroyed = true;
            if (c->m_awoken) c->OnDestroy();
            DropInvokesOf(c->Id());
            StopRoutinesOf(c->Id());
        }
    // Without its entry here, a delayed removal still in the heap is skipped when it comes due.
    for (GameObject* g : subtree)
        m_removalDue.erase(g->Id());
    Scene* scene = object->scene();
    object->transform().DetachFromParentList();
    object->transform().m_parent = nullptr;
    if (scene) {
        // Walked backwards, so that children are freed before their parents.
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
            (*it)->transform().m_children.clear();
            scene->Release(*it).reset();
        }
        scene->MarkStructureChanged();
    }
}

void Engine::RunRemovals() {
    // Callbacks may destroy more objects; these land in the emptied queues and are handled in the
    // next round. The limit of 64 keeps callbacks that always add more from hanging the frame, and
    // the rest waits for the next call.
    for (int guard = 0; (!m_removals.empty() || !m_componentRemovals.empty()) && guard < 64; ++guard) {
        std::vector<ObjectId> comps;
        comps.swap(m_componentRemovals);
        for (ObjectId id : comps) {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            if (!c) continue;
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                c->OnDisable();
            }
            if (c->m_awoken) c->OnDestroy();
            DropInvokesOf(id);
            StopRoutinesOf(id);
            GameObject* g = c->m_gameObject;
            auto& list = g->m_components;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                // Moved out of the list before it is destroyed, so its destructor runs when the
                // object no longer lists it.
                std::unique_ptr<Component> doomed = std::move(*it);
                list.erase(it);
            }
            g->MarkStructureChanged();
        }
        std::vector<ObjectId> objs;
        objs.swap(m_removals);
        for (ObjectId id : objs)
            if (auto* g = static_cast<GameObject*>(Object::Resolve(id))) RemoveObjectNow(g);
    }
}

// Searches depth first in hierarchy order, the current scene before the persistent one. Roots and
// children are pushed in reverse so that the first is popped first, and an inactive object hides
// everything below it.
GameObject* Engine::Find(std::string_view nameOrPath) const {
    for (Scene* s : {m_scene.get(), m_persistent.get()}) {
        if (nameOrPath.find('/') != std::string_view::npos) {
            // Just the one object the path leads to is considered; if it is inactive, the search
            // moves on to the next scene.
            if (GameObject* g = s->FindByPath(nameOrPath); g && g->activeInHierarchy()) return g;
            continue;
        }
        std::vector<GameObject*> stack(s->roots().rbegin(), s->roots().rend());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (!g->activeInHierarchy()) continue;
            if (g->name() == nameOrPath) return g;
            auto& ch = g->transform().children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it)
                stack.push_back(&(*it)->gameObject());
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (Scene* s : {m_scene.get(), m_persistent.get()}) {
        std::vector<GameObject*> stack(s->roots().rbegin(), s->roots().rend());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (!g->activeInHierarchy()) continue;
            // A match does not end the descent, so tagged objects below a tagged parent are found
            // too.
            if (g->tag() == tag) out.push_back(g);
            auto& ch = g->transform().children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it)
                stack.push_back(&(*it)->gameObject());
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------

void Engine::SetSceneList(std::vector<SceneEntry> scenes) {
    m_sceneList = std::move(scenes);
}

// The first entry wins when two scenes share a name.
int Engine::FindSceneIndex(std::string_view name) const {
    for (size_t i = 0; i < m_sceneList.size(); ++i)
        if (m_sceneList[i].name == name) return int(i);
    return -1;
}

bool Engine::LoadScene(int index) {
    if (index < 0 || index >= int(m_sceneList.size())) {
        Log::Error(Str("there is no scene ", index));
        return false;
    }
    // Only recorded here; Frame switches at its end, and a later request in the same frame
    // replaces this one. The result true says that the index exists, not that the scene will
    // build.
    m_requestedScene = index;
    return true;
}

bool Engine::LoadScene(std::string_view name) {
    int index = FindSceneIndex(name);
    if (index < 0) {
        Log::Error(Str("there is no scene named ", name));
        return false;
    }
    return LoadScene(index);
}

void Engine::SwitchSceneIfRequested() {
    if (m_requestedScene < 0) return;
    int index = m_requestedScene;
    // Cleared before loading, so that a LoadScene made while the new scene wakes is kept for the
    // next switch.
    m_requestedScene = -1;
    LoadSceneNow(index);
}

void Engine::UnloadCurrentScene() {
    for (auto& s : m_systems)
        s->SceneUnloading(*m_scene);
    // A copy, because moving and removing roots changes the scene's own list during the loop.
    std::vector<GameObject*> roots = m_scene->roots();
    for (GameObject* root : roots) {
        if (root->m_survivesLoad) {
            root->MoveToScene(m_persistent.get());
            continue;
        }
        Destroy(root);
    }
    RunRemovals();
    m_pendingStarts.clear();
}

void Engine::MakeLive(Scene& scene) {
    scene.m_live = true;
    // Copied because objects that wake may create or move roots.
    std::vector<GameObject*> roots = scene.roots();
    for (GameObject* root : roots)
        root->RefreshActive();
}

// The next scene is built completely before the current one is touched, so a failed build returns
// false and the old scene plays on. After a good build, the old scene's removal callbacks run
// before the new scene wakes.
bool Engine::LoadSceneNow(int index) {
    if (index < 0 || index >= int(m_sceneList.size())) {
        Log::Error(Str("there is no scene ", index));
        return false;
    }
    const SceneEntry& entry = m_sceneList[size_t(index)];
    auto next = std::make_unique<Scene>(entry.name, index);
    std::string error;
    m_building = true;
    ReportBuildProgress(0.0f);
    const bool built = entry.build && entry.build(*next, error);
    if (!built) {
        m_building = false;
        Log::Error(Str("scene ", entry.name, " could not be loaded: ", error));
        return false;
    }
    ReportBuildProgress(0.85f);
    UnloadCurrentScene();
    m_scene = std::move(next);
    ReportBuildProgress(0.9f);
    // Woken only once m_scene points at it, so that Find and CreateGameObject called from an Awake
    // work on the new scene.
    MakeLive(*m_scene);
    ReportBuildProgress(1.0f);
    m_building = false;
    return true;
}

void Engine::ReportBuildProgress(float fraction) {
    // Reports outside a scene build are ignored. Negative and NaN values are passed on as 0, and
    // values above 1 as 1.
    if (!m_building || !m_buildProgress) return;
    if (!(fraction >= 0.0f)) fraction = 0.0f;
    m_buildProgress(fraction > 1.0f ? 1.0f : fraction);
}

void Engine::PostAppEvent(AppEvent event) {
    Log::Info(Str("app: ", AppEventName(event)));
    // Noted before the systems are told, so they already see the new state when they react.
    m_appState.Note(event);
    for (size_t i = 0; i < m_systems.size(); ++i) // by index: a system may add another
        m_systems[i]->AppStateChanged(event);
}

} // namespace engine
