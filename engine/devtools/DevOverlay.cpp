/*
 * Draws ImGui windows over the game to show frame times and to edit live objects. Attach starts
 * ImGui on the window's GL context and registers two callbacks: HandleEvent, which toggles the
 * overlay and decides whether an event is kept from the game, and Draw, which rebuilds the windows
 * from the current engine on every shown frame. RecordFrame fills a ring buffer independently of
 * drawing, so the graph already has a history when the overlay is opened. The inspector caches no
 * field values: it reads them through reflection and writes back when a widget reports a change.
 */
#include "engine/devtools/DevOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/devtools/ImGuiGlesRenderer.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlGlWindow.h"

#include <SDL.h>
#include <algorithm>
#include <backends/imgui_impl_sdl.h>
#include <cstring>
#include <imgui.h>

namespace engine {
namespace {

// Length of the frame-time ring buffer; at 60 frames per second it covers four seconds.
constexpr size_t kGraphFrames = 240;

// Lists of numbers (vectors, colours, rotations) travel as Value lists.
bool ReadNumbers(const Value& v, float* out, int count) {
    // The list must have exactly `count` numbers. On false, `out` may be partly written, so
    // callers must not use it then.
    if (v.GetKind() != Value::Kind::List || int(v.AsList().size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        if (!v.AsList()[size_t(i)].IsNumber()) return false;
        out[i] = float(v.AsList()[size_t(i)].AsNumber());
    }
    return true;
}

Value MakeNumbers(const float* in, int count) {
    Value::List list;
    for (int i = 0; i < count; ++i)
        list.push_back(Value(in[i]));
    return Value(std::move(list));
}

// The setter may refuse a value. That is logged and not treated as fatal; the row reads the field
// again on the next frame and shows what it really holds.
void Store(const FieldInfo& field, void* owner, const Value& value) {
    std::string error;
    if (!field.set(owner, value, error)) Log::Warning("inspector: " + field.name + ": " + error);
}

// One editable row per field; what has no editor here is shown as text.
void FieldRow(const FieldInfo& field, void* owner) {
    // Read afresh each frame, so changes made by the game show up at once. A value of an
    // unexpected kind falls back to false, 0 or empty text in the simple editors, and nothing is
    // stored until the user edits the row.
    const Value v = field.get(owner);
    const char* label = field.name.c_str();
    switch (field.type->kind) {
    case FieldKind::Bool: {
        bool b = v.GetKind() == Value::Kind::Bool && v.AsBool();
        if (ImGui::Checkbox(label, &b)) Store(field, owner, Value(b));
        break;
    }
    case FieldKind::Int: {
        int i = v.IsNumber() ? int(v.AsNumber()) : 0;
        if (ImGui::InputInt(label, &i)) Store(field, owner, Value(i));
        break;
    }
    case FieldKind::Float: {
        float f = v.IsNumber() ? float(v.AsNumber()) : 0.0f;
        if (ImGui::DragFloat(label, &f, 0.01f)) Store(field, owner, Value(f));
        break;
    }
    case FieldKind::Text: {
        char buffer[256] = {};
        // Copies at most 255 bytes into the zero-filled buffer, so the last byte stays as
        // terminator.
        if (v.GetKind() == Value::Kind::Text) std::strncpy(buffer, v.AsText().c_str(), sizeof buffer - 1);
        if (ImGui::InputText(label, buffer, sizeof buffer)) Store(field, owner, Value(std::string(buffer)));
        break;
    }
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Vec4: {
        // Picks how many of the four floats are in use; the same number must go to the reader, the
        // widget and the writer.
        const int n = field.type->kind == FieldKind::Vec2 ? 2 : field.type->kind == FieldKind::Vec3 ? 3 : 4;
        float f[4] = {};
        if (ReadNumbers(v, f, n)) {
            const bool changed = n == 2   ? ImGui::DragFloat2(label, f, 0.01f)
                                 : n == 3 ? ImGui::DragFloat3(label, f, 0.01f)
                                          : ImGui::DragFloat4(label, f, 0.01f);
            if (changed) Store(field, owner, MakeNumbers(f, n));
        }
        break;
    }
    case FieldKind::Color: {
        float f[4] = {1, 1, 1, 1};
        if (ReadNumbers(v, f, 4) && ImGui::ColorEdit4(label, f)) Store(field, owner, MakeNumbers(f, 4));
        break;
    }
    case FieldKind::Enum: {
        const int current = v.IsNumber() ? int(v.AsNumber()) : 0;
        const EnumEntry* entry = field.type->FindEnum(current);
        // A number that matches no entry shows as "?", and stays in the field until another entry
        // is picked.
        if (ImGui::BeginCombo(label, entry ? entry->name : "?")) {
            for (const EnumEntry& e : field.type->enumEntries)
                if (ImGui::Selectable(e.name, e.value == current)) Store(field, owner, Value(e.value));
            ImGui::EndCombo();
        }
        break;
    }
    default:
        ImGui::LabelText(label, "%s", v.Describe().c_str());
        break;
    }
    if (!field.doc.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", field.doc.c_str());
}

} // namespace

// The history starts at full length and filled with zeros, so RecordFrame can write by index from
// the first frame.
DevOverlay::DevOverlay() : m_renderer(std::make_unique<ImGuiGlesRenderer>()), m_frameMs(kGraphFrames, 0.0f) {}

DevOverlay::~DevOverlay() {
    // Without a successful Attach there is no ImGui context and no callback to remove.
    if (!m_started) return;
    // The shared cell holds null once the window is gone; then there is nothing to unhook and no
    // GL context to free objects in.
    DesktopWindow* window = m_window ? *m_window : nullptr;
    if (window) {
        // Both callbacks capture `this`, so they must be removed before the overlay goes away.
        window->SetEventFilter(nullptr);
        window->RemoveOverlayDraw(m_drawId);
        // The GL objects of the overlay can only be freed with the window's context current.
        if (window->glWindow()) window->glWindow()->MakeCurrent();
        m_renderer->Shutdown();
    }
    // The SDL backend keeps its state in the ImGui context, so it is shut down before the context
    // is destroyed.
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DevOverlay::Attach(DesktopWindow& window) {
    // A repeated call changes nothing, so the callbacks are not registered twice.
    if (m_started) return true;
    // The window's context must be current here, because both the SDL backend and the renderer are
    // set up against it.
    if (!window.isOpen() || !window.glWindow()->MakeCurrent()) {
        Log::Error("developer overlay: the window is not open");
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // no imgui.ini dropped into the working folder
    ImGui::StyleColorsDark();
    const bool es = window.glWindow()->flavor() == GlFlavor::Es30;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), SDL_GL_GetCurrentContext())) {
        Log::Error("developer overlay: ImGui's SDL backend does not start");
        ImGui::DestroyContext();
        return false;
    }
    std::string error;
    if (!m_renderer->Init(es ? GlFlavor::Es30 : GlFlavor::Core33, error)) {
        Log::Error("developer overlay: " + error);
        // Undoes the steps so far in reverse order. m_started stays false, so the destructor will
        // not shut ImGui down a second time.
        m_renderer->Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    // Set once everything has started; the callbacks are registered after this point.
    m_started = true;
    m_window = window.liveness();
    window.SetEventFilter([this](const SDL_Event& e) { return HandleEvent(e); });
    m_drawId = window.AddOverlayDraw([this] { Draw(); });
    return true;
}

void DevOverlay::AddCounter(std::string name, std::function<double()> read) {
    m_counters.push_back({std::move(name), std::move(read)});
}

void DevOverlay::RecordFrame(double seconds) {
    // Overwrites the oldest slot, and the head wraps from 239 to 0. The count stops at 240: after
    // three frames it is 3, after a thousand it is 240. A duration of 0.016 s is stored as 16 ms.
    m_frameMs[m_frameHead] = float(seconds * 1000.0);
    m_frameHead = (m_frameHead + 1) % m_frameMs.size();
    m_frameCount = std::min(m_frameCount + 1, m_frameMs.size());
}

// True means the overlay has used the event and the game should not see it.
bool DevOverlay::HandleEvent(const SDL_Event& e) {
    // Key repeats are ignored, otherwise holding F1 would flicker the overlay. This comes before
    // the visibility test, as the key must also work while the overlay is hidden.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
        m_visible = !m_visible;
        return true;
    }
    if (!m_started || !m_visible) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION:
        // ImGui sees every event while shown, but claims the mouse only when it wants it, so the
        // game can still be played beside the windows.
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

void DevOverlay::Draw() {
    // The windows read Engine::Current(), so a current engine is required. Returning before
    // NewFrame leaves no half-open ImGui frame.
    if (!m_started || !m_visible || !Engine::HasCurrent()) return;
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DrawStats();
    DrawInspector();
    // Render closes the ImGui frame and produces the draw data that the next line sends to GL.
    ImGui::Render();
    m_renderer->Render(ImGui::GetDrawData());
}

void DevOverlay::DrawStats() {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(330, 250), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Frame")) {
        // ImGui needs End after every Begin, even when Begin returns false for a collapsed window.
        ImGui::End();
        return;
    }
    float sum = 0, worst = 0;
    for (float ms : m_frameMs) {
        sum += ms;
        worst = std::max(worst, ms);
    }
    // Slots not yet written hold 0 and add nothing; divide by the frames really recorded.
    const float average = m_frameCount ? sum / float(m_frameCount) : 0.0f;
    // Frames of 10, 20 and 30 ms give an average of 20 ms and 50 fps. With nothing recorded the
    // average is 0, and the test avoids dividing by it.
    ImGui::Text("%.2f ms average (%.0f fps), worst %.2f ms", average, average > 0 ? 1000.0f / average : 0.0f,
                worst);
    // The head is the oldest slot once the buffer is full, so plotting from there runs from old to
    // new. The top of the scale is at least 34 ms, so short frames are not blown up; a worst frame
    // of 50 ms raises it to 55.
    ImGui::PlotLines("##frames", m_frameMs.data(), int(m_frameMs.size()), int(m_frameHead), nullptr, 0.0f,
                     std::max(34.0f, worst * 1.1f), ImVec2(-1, 70));
    if (m_render) {
        const RenderStats& s = m_render->stats();
        ImGui::Text("draw calls %d   triangles %lld", s.drawCalls, static_cast<long long>(s.triangles));
        ImGui::Text("instances %d   cameras %d", s.instances, s.cameras);
    }
    Engine& engine = Engine::Current();
    ImGui::Text("objects %zu (+%zu kept across loads)", engine.activeScene().objectCount(),
                engine.persistentScene().objectCount());
    ImGui::Text("delayed calls %zu   routines %zu", engine.pendingInvokeCount(), engine.routineCount());
    // A counter added without a function shows 0 instead of throwing on the call.
    for (const Counter& c : m_counters)
        ImGui::Text("%s %.0f", c.name.c_str(), c.read ? c.read() : 0.0);
    ImGui::End();
}

void DevOverlay::DrawTree(GameObject& object) {
    const auto& children = object.transform().children();
    // Opening on the arrow leaves a click on the label free for selecting.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (m_selected.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    // The object's address serves as ImGui id, so siblings with equal names keep separate open
    // states.
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&object), flags, "%s", object.name().c_str());
    // Popped before the children are drawn, so each row picks its own colour.
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    // A click that opened or closed the node does not change the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) m_selected = Handle<GameObject>(&object);
    if (open) {
        // The list may change under a field edit; walk a copy.
        const std::vector<Transform*> copy = children;
        for (Transform* child : copy)
            DrawTree(child->gameObject());
        ImGui::TreePop();
    }
}

void DevOverlay::DrawComponents(GameObject& object) {
    bool active = object.activeSelf();
    if (ImGui::Checkbox("active", &active)) object.SetActive(active);
    ImGui::SameLine();
    ImGui::TextDisabled("%s  tag %s  layer %d", object.transform().Path().c_str(), object.tag().c_str(),
                        object.layer());
    Transform& t = object.transform();
    Vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
    // DragFloat3 writes three floats starting at x, which relies on x, y and z lying next to each
    // other in Vec3.
    if (ImGui::DragFloat3("position", &p.x, 0.01f)) t.SetLocalPosition(p);
    if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.SetLocalEulerAngles(e);
    if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.SetLocalScale(s);
    for (const auto& component : object.components()) {
        Component* c = component.get();
        // Keeps widgets apart when two components have the same type or field names; without it
        // they would share ImGui ids.
        ImGui::PushID(c);
        const TypeInfo& type = c->Type();
        if (ImGui::CollapsingHeader(type.Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            bool enabled = c->enabled();
            if (ImGui::Checkbox("enabled", &enabled)) c->SetEnabled(enabled);
            for (const FieldInfo& field : type.Fields().fields) {
                ImGui::PushID(field.name.c_str());
                FieldRow(field, static_cast<void*>(c));
                ImGui::PopID();
            }
        }
        ImGui::PopID();
    }
}

void DevOverlay::DrawInspector() {
    ImGui::SetNextWindowPos(ImVec2(10, 270), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 430), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Inspector")) {
        ImGui::End();
        return;
    }
    Engine& engine = Engine::Current();
    // EndChild is called whatever BeginChild returns, as ImGui requires for child windows.
    if (ImGui::BeginChild("tree", ImVec2(0, 170), true)) {
        for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
            if (ImGui::TreeNodeEx(scene, ImGuiTreeNodeFlags_DefaultOpen, "%s", scene->name().c_str())) {
                const std::vector<GameObject*> roots = scene->roots();
                for (GameObject* root : roots)
                    DrawTree(*root);
                ImGui::TreePop();
            }
        }
    }
    ImGui::EndChild();
    // The selection is a handle and is looked up on each frame; when it yields no object, the hint
    // is shown instead.
    if (GameObject* selected = m_selected.Get())
        DrawComponents(*selected);
    else
        ImGui::TextDisabled("select an object");
    ImGui::End();
}

} // namespace engine
