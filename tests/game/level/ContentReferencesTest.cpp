// Every committed scene and template, loaded the way the game loads them, and every name in them
// resolved: sound clips, pictures, meshes, animation clips and controllers, the triggers the game
// fires at those controllers, each UI listener's method with its number of arguments, and each
// navigation agent's areas in the game's table of its ground. Object paths and template files are
// resolved by loading (a dangling one is a load error). A typo in content fails here instead of
// failing silently in play.
//
// Also: every corpse a damage manager leaves lies, all of it, on the layer the bullet-time
// camera's obstacle test looks through.
#include "ScenarioHarness.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/assets/AssetReader.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/PictureFiles.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/Slider.h"
#include "game/content/ProceduralArt.h"
#include "game/content/TownAreas.h"
#include "game/weapon/DamageManager.h"
#include "game/weapon/KR_ActionCamera.h"

#include <filesystem>
#include <functional>
#include <set>

namespace {

// The order matters: KindName uses the value as an index into its list of words. A new kind needs
// a word at the same position there and a case in Exists.
enum class Kind { Sound, Picture, Mesh, Clip, Controller };

/// The fields that name an asset, by component type (subclasses included) and field.
struct NameField {
    // Type and field must be spelt as the reflection registry has them. A type it does not know
    // matches no component, so its row is passed over without a report.
    const char* type;
    const char* field;
    Kind kind;
};
// Has one row for each field, so a component with several asset fields appears several times.
// Fields that hold a list, such as those with several sounds, need no special row, because Name
// goes through lists by itself.
const NameField kNameFields[] = {
    {"AudioSource", "clip", Kind::Sound},        {"KR_BulletHiter", "Sounds", Kind::Sound},
    {"KR_SoundOnHit", "Sounds", Kind::Sound},    {"ShellDrop", "Sounds", Kind::Sound},
    {"Gun", "SoundGunFire", Kind::Sound},        {"Gun", "SoundBoltStart", Kind::Sound},
    {"Gun", "SoundBoltEnd", Kind::Sound},        {"Gun", "SoundReloadStart", Kind::Sound},
    {"Gun", "SoundReloadEnd", Kind::Sound},      {"Image", "m_picture", Kind::Picture},
    {"Button", "m_normalPicture", Kind::Picture}, {"Button", "m_pressedPicture", Kind::Picture},
    {"Button", "m_disabledPicture", Kind::Picture}, {"CanvasControls", "Scopes", Kind::Picture},
    {"BadgeReward", "badgesImages", Kind::Picture}, {"MainMenuManager", "MissionImages", Kind::Picture},
    {"MeshRenderer", "texture", Kind::Picture},  {"Gun", "CrosshairImg", Kind::Picture},
    {"Gun", "CrosshairZoom", Kind::Picture},     {"MeshFilter", "mesh", Kind::Mesh},
    {"Animation", "clip", Kind::Clip},           {"Animation", "clips", Kind::Clip},
    {"Animator", "controller", Kind::Controller},
};

/// The triggers the game's components fire at the Animator a field of theirs points to.
struct TriggerUse {
    // The named field must hold a reference to an Animator. The triggers are then looked up in the
    // controller that this Animator names, so the same component type can be checked against
    // different controllers.
    const char* type;
    const char* field;
    std::vector<std::string> triggers;
};
const TriggerUse kTriggerUses[] = {
    {"PedistrinSystem", "m_Anim", {"Walk", "Run", "Idle", "Death"}},
    {"SpecailAI", "Anim", {"Idle", "Run"}},
    {"reimporter", "Anim", {"Death"}},
};

// Gathers findings instead of failing at the first, so one run lists every bad name. Object is the
// way in: it walks a tree and hands each component to the checks. Layers are only collected on the
// way, because a corpse may be met before the camera whose layer it has to match.
class Checker {
public:
    // Keeps references to both arguments, so the audio system and the area table must outlive the
    // checker.
    Checker(const engine::AudioClipLibrary& sounds, const game::TownAreas& areas)
        : m_sounds(sounds), m_areas(areas) {}
    std::vector<std::string> problems;
    // Being a set, it holds one entry however many cameras share a layer; a second entry means
    // that two cameras disagree.
    std::set<int> cameraIgnoreLayers;                      ///< of every action camera seen
    std::vector<std::pair<std::string, int>> corpseLayers; ///< every object of every corpse template

    // Goes depth first and passes `where` down unchanged, since Path works out the full path anew
    // for each object.
    void Object(engine::GameObject& o, const std::string& where) {
        for (engine::Component* c : o.GetComponents<engine::Component>())
            Component(*c, where + " " + Path(o));
        for (engine::Transform* child : o.transform().children())
            Object(child->gameObject(), where);
    }

private:
    const engine::AudioClipLibrary& m_sounds;
    const game::TownAreas& m_areas;

    // Records the whole tree and not just its root, because each object has a layer of its own. A
    // template used by several damage managers is recorded once for each use.
    void CorpseLayers(const engine::GameObject& o, const std::string& where) {
        corpseLayers.emplace_back(where + " " + Path(o), o.layer());
        for (const engine::Transform* child : o.transform().children())
            CorpseLayers(child->gameObject(), where);
    }

    // Climbs from the object to its root and puts each parent's name in front: Hand under Arm
    // under Body gives "Body/Arm/Hand".
    static std::string Path(const engine::GameObject& o) {
        std::string path = o.name();
        for (const engine::Transform* p = o.transform().parent(); p; p = p->parent())
            path = p->gameObject().name() + "/" + path;
        return path;
    }
    static bool IsA(const engine::Component& c, const char* type) {
        const engine::TypeInfo* t = engine::TypeRegistry::Find(type);
        return t && c.Type().IsA(*t);
    }
    // The getter is handed the object as a pointer to the Component base, whatever its real type.
    // A field that is not found yields a default Value instead of an error.
    static engine::Value Read(const engine::Component& c, const char* field) {
        const engine::FieldInfo* f = c.Type().Fields().Find(field);
        return f ? f->get(static_cast<const engine::Component*>(&c)) : engine::Value();
    }

    bool Exists(Kind kind, const std::string& name) const {
        switch (kind) {
        case Kind::Sound: return m_sounds.Contains(name);
        case Kind::Picture: return engine::TextureLibrary::Find(name) != nullptr;
        case Kind::Mesh: return engine::MeshLibrary::Find(name) != nullptr;
        case Kind::Clip: return engine::AnimationLibrary::FindClip(name) != nullptr;
        case Kind::Controller: return engine::AnimationLibrary::FindController(name) != nullptr;
        }
        // Reached only by a value outside the enum. The switch has no default, so a compiler that
        // warns about unhandled enumerators can point out a new kind.
        return false;
    }
    static const char* KindName(Kind kind) {
        const char* names[] = {"sound clip", "picture", "mesh", "animation clip", "animator controller"};
        return names[int(kind)];
    }

    // A list is taken item by item and may be nested. An empty text means that no asset was chosen
    // and is not a problem, so a list of "a", "" and "b" has only "a" and "b" looked up.
    void Name(Kind kind, const engine::Value& v, const std::string& where) {
        if (v.GetKind() == engine::Value::Kind::List) {
            for (const engine::Value& item : v.AsList())
                Name(kind, item, where);
            return;
        }
        if (v.GetKind() != engine::Value::Kind::Text || v.AsText().empty()) return; // none named
        if (!Exists(kind, v.AsText()))
            problems.push_back(where + ": no " + KindName(kind) + " \"" + v.AsText() + "\"");
    }

    // Checks each listener in order: target, then method, then argument count. Each step needs the
    // one before it, so a failed one reports and moves on to the next listener.
    void Listeners(const std::vector<engine::UiListener>& listeners, bool eventHasValue, const std::string& where) {
        for (const engine::UiListener& l : listeners) {
            engine::Component* target = l.target.Get();
            if (!target) {
                problems.push_back(where + ": listener " + l.method + " has no target");
                continue;
            }
            const engine::MethodInfo* m = target->Type().FindMethod(l.method);
            if (!m) {
                problems.push_back(where + ": " + target->Type().Name() + " has no method " + l.method);
                continue;
            }
            // A listener with a fixed argument passes one and a None listener passes none. A
            // Dynamic one passes the event's own value, so it needs a method with one argument on
            // a slider and a method without arguments on a button.
            int given = l.argument == engine::UiArgument::None ? 0 : 1;
            if (l.argument == engine::UiArgument::Dynamic) given = eventHasValue ? 1 : 0;
            if (m->arity != given)
                problems.push_back(where + ": " + target->Type().Name() + "." + l.method + " takes " +
                                   std::to_string(m->arity) + " argument(s), the listener passes " +
                                   std::to_string(given));
        }
    }

    void Component(engine::Component& c, const std::string& where) {
        const std::string at = where + " (" + c.Type().Name() + ")";
        for (const NameField& f : kNameFields)
            if (IsA(c, f.type)) Name(f.kind, Read(c, f.field), at + "." + f.field);
        for (const TriggerUse& use : kTriggerUses) {
            if (!IsA(c, use.type)) continue;
            const engine::Value ref = Read(c, use.field);
            // A field holding no reference is skipped here, and so is a reference that does not
            // resolve to an Animator: there is then no controller to compare with.
            if (ref.GetKind() != engine::Value::Kind::Ref) continue;
            auto* animator = dynamic_cast<engine::Animator*>(engine::Object::Resolve(ref.AsRef().id));
            if (!animator) continue;
            auto controller = engine::AnimationLibrary::FindController(animator->controller);
            if (!controller) continue; // reported with the Animator's own fields
            for (const std::string& trigger : use.triggers)
                if (controller->FindParameter(trigger) < 0)
                    problems.push_back(at + "." + use.field + ": controller \"" + animator->controller +
                                       "\" has no trigger \"" + trigger + "\"");
        }
        if (auto* agent = dynamic_cast<engine::NavMeshAgent*>(&c))
            for (engine::NavArea a : agent->areas)
                if (!m_areas.ByNumber(a))
                    problems.push_back(at + ".areas: area " + std::to_string(a) + " is not in " +
                                       game::TownAreas::kFile);
        if (auto* camera = dynamic_cast<game::KR_ActionCamera*>(&c))
            cameraIgnoreLayers.insert(camera->IgnoreCameraLayer);
        // Corpses are reached through the damage manager's list, and empty entries in it are
        // skipped. Only their layers are recorded here; the names inside them are checked where
        // the templates themselves are walked.
        if (auto* damage = dynamic_cast<game::DamageManager*>(&c))
            for (const auto& corpse : damage->deadbody)
                if (corpse) CorpseLayers(*corpse, at + ".deadbody:");
        if (auto* b = dynamic_cast<engine::Button*>(&c)) Listeners(b->m_onClick, false, at + ".m_onClick");
        // The flag says whether the event carries a value: a slider and an input field send one,
        // while button clicks and pointer events send none.
        if (auto* s = dynamic_cast<engine::Slider*>(&c)) Listeners(s->m_onValueChanged, true, at + ".m_onValueChanged");
        if (auto* f = dynamic_cast<engine::InputField*>(&c)) {
            Listeners(f->m_onValueChanged, true, at + ".m_onValueChanged");
            Listeners(f->m_onEndEdit, true, at + ".m_onEndEdit");
        }
        if (auto* p = dynamic_cast<engine::PointerArea*>(&c)) {
            Listeners(p->m_onPointerEnter, false, at + ".m_onPointerEnter");
            Listeners(p->m_onPointerExit, false, at + ".m_onPointerExit");
            Listeners(p->m_onPointerDown, false, at + ".m_onPointerDown");
            Listeners(p->m_onPointerUp, false, at + ".m_onPointerUp");
        }
    }
};

} // namespace

TEST(ContentReferences, EveryNameInEveryCommittedSceneAndTemplateResolves) {
    sniper::ServiceOptions options;
    options.render = false;
    options.sound = false;
    options.assetFolder = SNIPER_SOURCE_DIR "/assets";
    std::string error;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    auto engine = sniper::MakeGameEngine(options, error);
    ASSERT_TRUE(engine) << error;
    game::RegisterProceduralArt(); // the meshes, pictures and clips the game makes at start
    // and the pictures drawn ahead of time (the menu's mission cards), which a drawing game loads
    EXPECT_GT(engine::LoadPictureFolder(*engine->assets(), "pictures"), 0);
    auto* audio = engine->GetSystem<engine::AudioSystem>();
    ASSERT_TRUE(audio);
    game::TownAreas areas;
    ASSERT_TRUE(game::TownAreas::Load(options.assetFolder + "/" + game::TownAreas::kFile, areas, error)) << error;
    Checker check(audio->clips(), areas);

    // Every scene of the list, loaded whole (object paths and templates resolve or the load fails).
    ASSERT_EQ(engine->sceneList().size(), 4u);
    for (int i = 0; i < int(engine->sceneList().size()); ++i) {
        const std::string name = engine->sceneList()[size_t(i)].name;
        ASSERT_TRUE(engine->LoadSceneNow(i)) << "scene " << name;
        for (engine::GameObject* root : engine->activeScene().roots())
            check.Object(*root, "scene " + name + ":");
    }
    // Every template file the asset index lists, whether or not a scene uses it.
    engine::SceneLoader loader(engine->assets());
    int templates = 0;
    for (const std::string& rel : engine->assets()->index()) {
        if (rel.rfind("templates/", 0) != 0 || rel.size() < 5 || rel.compare(rel.size() - 5, 5, ".json") != 0) continue;
        engine::GameObject* root = loader.LoadTemplate(rel, error);
        EXPECT_TRUE(root) << rel << ": " << error;
        if (root) check.Object(*root, rel + ":");
        ++templates;
    }
    EXPECT_GT(templates, 5);
    std::string list;
    for (const std::string& p : check.problems)
        list += "\n  " + p;
    EXPECT_TRUE(check.problems.empty()) << check.problems.size() << " unresolved name(s):" << list;

    // The town's people and the range's dummies leave corpses, and the range has the action camera.
    ASSERT_EQ(check.cameraIgnoreLayers.size(), 1u) << "one layer the action camera looks through";
    const int ignore = *check.cameraIgnoreLayers.begin();
    EXPECT_GT(check.corpseLayers.size(), 30u);
    std::string off;
    for (const auto& [where, layer] : check.corpseLayers)
        if (layer != ignore) off += "\n  " + where + " (layer " + std::to_string(layer) + ")";
    EXPECT_TRUE(off.empty()) << "corpse parts off layer " << ignore << ":" << off;
}
