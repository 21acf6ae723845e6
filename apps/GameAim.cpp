#include "GameAim.h"

#include "engine/app/FieldAccess.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace sniper {
namespace {

using engine::Quat;
using engine::Vec3;

// The view controller belongs to the game, which this library does not link: its fields are
// reached through its field table, by name.
class ViewFields {
public:
    explicit ViewFields(engine::Component& c) : m_c(c) {}

    float Float(const char* name) const {
        float v = 0;
        std::string error;
        if (const engine::FieldInfo* f = Find(name)) engine::Codec<float>::From(v, f->get(&m_c), error);
        return v;
    }
    Quat Rotation(const char* name) const {
        Quat q = engine::math::Identity();
        std::string error;
        if (const engine::FieldInfo* f = Find(name)) engine::Codec<Quat>::From(q, f->get(&m_c), error);
        return q;
    }
    engine::Object* Ref(const char* name) const {
        const engine::FieldInfo* f = Find(name);
        if (!f) return nullptr;
        engine::ObjectId id;
        std::string error;
        if (!engine::detail::CheckRef(f->get(&m_c), id, error) || id.IsNull()) return nullptr;
        return engine::detail::ResolveRef(id);
    }
    void Set(const char* name, float value) {
        std::string error;
        if (const engine::FieldInfo* f = Find(name)) f->set(&m_c, engine::Value(value), error);
    }

private:
    engine::Component& m_c;
    const engine::FieldInfo* Find(const char* name) const { return m_c.Type().Fields().Find(name); }
};

float YawOf(const Vec3& d) {
    return std::atan2(d.x, d.z) * engine::math::kRad2Deg;
}
float PitchOf(const Vec3& d) {
    return std::asin(engine::math::Clamp(d.y, -1.0f, 1.0f)) * engine::math::kRad2Deg;
}

/// The look rotation the view controller builds from its yaw and pitch (positive pitch raises).
Quat Look(const Quat& original, float yaw, float pitch) {
    return original * engine::math::AngleAxis(yaw, engine::math::Up()) *
           engine::math::AngleAxis(pitch, Vec3(-1, 0, 0));
}

/// Of the yaws that give the same view (a, a ± 360), the one within the limits and the controller's
/// own ±360 range nearest to the current yaw; false when none lies within the limits.
bool PickYaw(float wanted, float current, float lo, float hi, float& out) {
    bool found = false;
    for (float candidate : {wanted - 360.0f, wanted, wanted + 360.0f}) {
        if (candidate <= -360.0f || candidate >= 360.0f || candidate < lo || candidate > hi) continue;
        if (!found || std::fabs(candidate - current) < std::fabs(out - current)) out = candidate;
        found = true;
    }
    if (!found) out = engine::math::Clamp(wanted, lo, hi);
    return found;
}

engine::GameObject* ObjectNamed(engine::GameObject& root, const std::string& name) {
    for (engine::Transform* child : root.transform().children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (engine::GameObject* deeper = ObjectNamed(child->gameObject(), name)) return deeper;
    }
    return nullptr;
}

engine::GameObject* AsGameObject(engine::Object* o) {
    if (auto* g = dynamic_cast<engine::GameObject*>(o)) return g;
    if (auto* c = dynamic_cast<engine::Component*>(o)) return &c->gameObject();
    return nullptr;
}

/// The object an `aim` argument names: a selector, an object path, or a field path ending on an
/// object or component.
engine::GameObject* AimTarget(engine::ScenarioRunner& runner, const engine::Value& arg, std::string& error) {
    engine::Engine& e = engine::Engine::Current();
    if (arg.GetKind() == engine::Value::Kind::Text) {
        const std::string& path = arg.AsText();
        if (engine::GameObject* g = e.activeScene().FindByPath(path)) return g;
        if (engine::GameObject* g = e.persistentScene().FindByPath(path)) return g;
        std::string why;
        if (engine::GameObject* g = AsGameObject(runner.fields().ResolveObject(path, nullptr, why))) return g;
        error = "no object at '" + path + "' (" + why + ")";
        return nullptr;
    }
    const engine::Value::Record& r = arg.AsRecord();
    if (const engine::Value* path = r.Find("path")) {
        engine::GameObject* g = e.activeScene().FindByPath(path->AsText());
        if (!g) g = e.persistentScene().FindByPath(path->AsText());
        if (!g) error = "no object at '" + path->AsText() + "'";
        return g;
    }
    // A type selector: the component it picks, on its own object.
    engine::Component* c = runner.fields().Select(r.Find("type")->AsText(), &arg, error);
    return c ? &c->gameObject() : nullptr;
}

} // namespace

bool AimViewAt(const Vec3& point, std::string& error) {
    engine::Component* view = nullptr;
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find("FPSController")) {
        for (engine::Component* c : engine::Engine::Current().AllComponents())
            if (c->Type().IsA(*type) && c->gameObject().activeInHierarchy() &&
                !c->gameObject().IsDestroying()) {
                view = c;
                break;
            }
    }
    if (!view) return error = "no live view controller (FPSController)", false;
    ViewFields f(*view);

    engine::GameObject* turned = AsGameObject(f.Ref("FPSmain"));
    if (!turned) turned = &view->gameObject();
    auto* camera = dynamic_cast<engine::Camera*>(f.Ref("FPSCamera"));
    if (!camera) camera = view->gameObject().GetComponentInChildren<engine::Camera>();
    if (!camera) return error = "the view controller has no camera", false;
    if (!camera->transform().IsChildOf(turned->transform()))
        return error = "the camera does not turn with the view", false;

    engine::Transform& t = turned->transform();
    const Quat before = t.localRotation();
    // Before its start the controller has not taken its base rotation yet: it will take the local
    // rotation as it is, so the angles are measured from there and the object is left unturned.
    const bool untouched =
        f.Float("rotationX") == 0 && f.Float("rotationY") == 0 && f.Float("rotationXtemp") == 0 &&
        f.Float("rotationYtemp") == 0 && f.Float("stunY") == 0 &&
        engine::math::Angle(f.Rotation("originalRotation"), engine::math::Identity()) < 1e-4f;
    const bool started = !untouched || engine::math::Angle(before, engine::math::Identity()) < 1e-4f;
    const Quat original = started ? f.Rotation("originalRotation") : before;
    const Quat parent = t.parent() ? t.parent()->rotation() : engine::math::Identity();
    const Quat toBase = glm::inverse(parent * original);

    // The camera may sit off the pivot and carry its own roll and bob: solve by refining the angles
    // against the camera's actual pose a few times (each pass shrinks the error by orders).
    float yaw = f.Float("rotationX"), pitch = f.Float("rotationY");
    for (int pass = 0; pass < 8; ++pass) {
        t.SetLocalRotation(Look(original, yaw, pitch));
        const Vec3 from = camera->transform().position();
        if (engine::math::Distance(from, point) < 1e-4f) break;
        const Vec3 want = toBase * engine::math::Normalized(point - from);
        const Vec3 have = toBase * camera->transform().forward();
        yaw += engine::math::DeltaAngle(YawOf(have), YawOf(want));
        pitch += PitchOf(want) - PitchOf(have);
        if (std::fabs(engine::math::DeltaAngle(YawOf(have), YawOf(want))) < 1e-4f &&
            std::fabs(PitchOf(want) - PitchOf(have)) < 1e-4f)
            break;
    }

    bool within = true;
    float pickedYaw = 0;
    within &= PickYaw(engine::math::DeltaAngle(0, yaw), f.Float("rotationX"), f.Float("minimumX"),
                      f.Float("maximumX"), pickedYaw);
    const float lo = f.Float("minimumY"), hi = f.Float("maximumY");
    if (pitch < lo || pitch > hi) within = false;
    pitch = engine::math::Clamp(pitch, lo, hi);

    f.Set("rotationX", pickedYaw);
    f.Set("rotationXtemp", pickedYaw);
    f.Set("rotationY", pitch);
    f.Set("rotationYtemp", pitch);
    f.Set("stunY", 0); // a recoil still settling would lift the view off the point
    t.SetLocalRotation(started ? Look(original, pickedYaw, pitch) : before);
    if (!within) error = "the point lies beyond the view's limits; aimed as far as they allow";
    return within;
}

void RegisterAimVerb(engine::ScenarioRunner& runner) {
    runner.RegisterVerb("aim", [&runner](engine::ScenarioRunner::StepContext& s, std::string& error) {
        const engine::Value* arg = s.Get("aim");
        if (!arg) return error = "aim needs a selector or a path", false;
        engine::GameObject* target = AimTarget(runner, *arg, error);
        if (!target) return false;
        if (const engine::Value* part = s.Get("part")) {
            engine::GameObject* named = ObjectNamed(*target, part->AsText());
            if (!named)
                return error = "'" + target->transform().Path() + "' has no part " + part->AsText(), false;
            target = named;
        }
        return AimViewAt(target->transform().position(), error);
    });
}

} // namespace sniper
