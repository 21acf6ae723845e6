#include "GameServices.h"

#include "BackKey.h"

#include "AdvertOverlay.h"
#include "GameAim.h"
#include "PlatformStandIns.h"
#include "StoreNoticeOverlay.h"

#include "engine/assets/AssetReader.h"
#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/app/FieldAccess.h"
#include "engine/app/GameStore.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SystemRegistry.h"
#include "engine/core/Time.h"
#include "engine/data/SceneList.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/LoadingScreen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/PictureFiles.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"
#include "game/content/TownAreas.h"
#include "game/content/PersonArt.h"
#include "game/content/ProceduralArt.h"
#include "game/content/StockClips.h"

#include <algorithm>

namespace sniper {
namespace {

/// Puts a service's picture (boxes and labels) into the frame's immediate-mode overlay.
void AppendToOverlay(engine::UiSystem& ui, const engine::UiDrawList& list) {
    // Text becomes one label per run, and an image with a picture name becomes a picture. Anything
    // else, including an image whose picture name is empty, falls through to a plain box in the
    // command's colour.
    for (const engine::UiDrawCommand& c : list.commands) {
        if (c.kind == engine::UiDrawCommand::Kind::Text) {
            for (const engine::TextRun& run : c.runs)
                ui.OverlayLabel(c.rect, run.text, c.fontSize, run.color, c.align);
        } else if (c.kind == engine::UiDrawCommand::Kind::Image && !c.picture.empty()) {
            ui.OverlayPicture(c.rect, c.picture, c.color);
        } else {
            ui.OverlayBox(c.rect, c.color);
        }
    }
}

/// The loading screen over the frame in which a load is asked for, and its presenter for the
/// frames drawn while the next scene is built.
class LoadingOverlay : public engine::EngineSystem {
public:
    explicit LoadingOverlay(engine::LocalLoadingScreen& loading) : m_loading(loading) {}
    const char* Name() const override { return "LoadingOverlay"; }
    void LateFrame() override {
        auto* ui = engine::Engine::Current().GetSystem<engine::UiSystem>();
        // Outside a load nothing is appended, so the overlay costs nothing in ordinary frames.
        if (!ui || !m_loading.isLoading()) return;
        m_list.Clear();
        m_loading.AppendDrawCommands(m_list, float(engine::Screen::width()), float(engine::Screen::height()));
        AppendToOverlay(*ui, m_list);
    }

private:
    engine::LocalLoadingScreen& m_loading;
    engine::UiDrawList m_list;
};

// Resolves the field path given as the verb's own argument, with the step's optional "on" passed
// along, and casts the result to the wanted control. Null means the error is already set: no text
// path, nothing resolved, or an object of another type. Callers can therefore just return false.
template <class T>
T* ControlAt(engine::ScenarioRunner& runner, engine::ScenarioRunner::StepContext& s, const char* verb,
             std::string& error) {
    const engine::Value* path = s.Get(verb);
    if (!path || path->GetKind() != engine::Value::Kind::Text) {
        error = std::string(verb) + " needs a field path";
        return nullptr;
    }
    engine::Object* o = runner.fields().ResolveObject(path->AsText(), s.Get("on"), error);
    if (!o) return nullptr;
    auto* control = dynamic_cast<T*>(o);
    if (!control) error = path->AsText() + " is not a " + T::StaticType().Name();
    return control;
}

/// Lets go of every scripted hold whose time has come: released once the frame that ends at or
/// after the hold time has run. `Release` has `at`, in unscaled seconds.
template <class Release, class Let>
void ReleaseDue(std::vector<Release>& holds, Let letGo) {
    // A due hold is overwritten by the last one and the vector shortened, so the index stays put
    // to look at the hold moved in. With holds A, B, C and only A due, C lands at index 0 and is
    // checked next. The order of the holds is not kept, so nothing may rely on it.
    for (size_t i = 0; i < holds.size();) {
        // The small margin keeps rounding in the summed times from delaying a release by a frame.
        // A hold of 0.5 s begun at 2.0 is due at 2.5: a frame at 2.49 leaves it, one at 2.5 lets
        // it go.
        if (engine::Time::unscaledTime() + 1e-9 >= holds[i].at) {
            letGo(holds[i]);
            holds[i] = holds.back();
            holds.pop_back();
        } else {
            ++i;
        }
    }
}

/// Keys held by scripted steps, released after their real hold time.
class ScriptedKeys : public engine::EngineSystem {
public:
    const char* Name() const override { return "ScriptedKeys"; }
    // Queues the key down at once and its release either at once or after the given seconds. Zero
    // and negative holds never enter the list.
    void Hold(engine::KeyCode key, double seconds) {
        auto* input = engine::Input::System();
        if (!input) return;
        input->QueueKey(key, true);
        if (seconds <= 0) {
            input->QueueKey(key, false); // down and up between two frames: held for one frame
            return;
        }
        // Unscaled time is used so that a paused or slowed game does not stretch the hold.
        m_releases.push_back({key, engine::Time::unscaledTime() + seconds});
    }
    void EndFrame() override {
        auto* input = engine::Input::System();
        // The input system is tested inside the callback, so a due hold leaves the list even when
        // there is nothing to send its release to.
        ReleaseDue(m_releases, [input](const auto& r) {
            if (input) input->QueueKey(r.key, false);
        });
    }

private:
    struct Release {
        engine::KeyCode key;
        double at;
    };
    std::vector<Release> m_releases;
};

/// The game controller of scripted steps: buttons held for their real hold time, axes moved and,
/// with a hold time, let back to rest after it.
class ScriptedController : public engine::EngineSystem {
public:
    const char* Name() const override { return "ScriptedController"; }
    void Press(engine::ControllerButton button, double seconds) {
        auto* input = engine::Input::System();
        if (!input) return;
        input->QueueControllerButton(button, true);
        if (seconds <= 0) {
            input->QueueControllerButton(button, false); // held for one frame
            return;
        }
        // Buttons and axes share one list and their numbers can coincide, so the flag tells which
        // kind the index belongs to.
        m_releases.push_back({int(button), true, engine::Time::unscaledTime() + seconds});
    }
    void Move(engine::ControllerAxis axis, float value, double seconds) {
        auto* input = engine::Input::System();
        if (!input) return;
        input->QueueControllerAxis(axis, value);
        // A later step on the same axis replaces an earlier return to rest.
        std::erase_if(m_releases, [axis](const Release& r) { return !r.button && r.index == int(axis); });
        // Without a hold time the axis stays at its value until a later step moves it. Since the
        // earlier return was erased above, moving an axis for 1 s and then again at 0.5 s with no
        // hold leaves it at the second value.
        if (seconds > 0) m_releases.push_back({int(axis), false, engine::Time::unscaledTime() + seconds});
    }
    void EndFrame() override {
        auto* input = engine::Input::System();
        ReleaseDue(m_releases, [input](const auto& r) {
            if (!input) return;
            if (r.button) input->QueueControllerButton(engine::ControllerButton(r.index), false);
            else input->QueueControllerAxis(engine::ControllerAxis(r.index), 0.0f);
        });
    }

private:
    // The index is a button's or an axis's enum value, depending on the flag, and is cast back
    // when the hold ends. A button is let up, an axis goes to 0.
    struct Release {
        int index;
        bool button;
        double at;
    };
    std::vector<Release> m_releases;
};

// Accepts a list of exactly two numbers. The output is written only on success, so a caller's
// default survives a missing or malformed value.
bool ReadVec2(const engine::Value* v, engine::Vec2& out) {
    if (!v || v->GetKind() != engine::Value::Kind::List || v->AsList().size() != 2) return false;
    if (!v->AsList()[0].IsNumber() || !v->AsList()[1].IsNumber()) return false;
    out = {float(v->AsList()[0].AsNumber()), float(v->AsList()[1].AsNumber())};
    return true;
}

/// One touch of a `touch` step: began, moved, stationary, ended or canceled at a position.
bool QueueScriptedTouch(engine::InputSystem& input, const engine::Value& t, std::string& error) {
    const engine::Value::Record& r = t.AsRecord();
    const engine::Value* id = r.Find("id");
    const engine::Value* phase = r.Find("phase");
    // A missing "delta" stays zero and is no error, while one that is present must be well formed.
    engine::Vec2 pos{0}, delta{0};
    if (!id || id->GetKind() != engine::Value::Kind::Int)
        return error = "a touch needs an integer \"id\"", false;
    if (!phase || phase->GetKind() != engine::Value::Kind::Text)
        return error = "a touch needs a \"phase\"", false;
    if (!ReadVec2(r.Find("pos"), pos)) return error = "a touch needs \"pos\": [x, y]", false;
    if (r.Find("delta") && !ReadVec2(r.Find("delta"), delta))
        return error = "\"delta\" must be [dx, dy]", false;
    const int finger = int(id->AsInt());
    const std::string& p = phase->AsText();
    bool down = false;
    // Whether the finger is already down is read from the touches Input reports now. It decides if
    // a move or a stationary touch has to put the finger down first.
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.fingerId == finger) down = true;
    if (p == "began") {
        input.QueueTouchDown(finger, pos);
    } else if (p == "moved") {
        // A finger not yet down goes down where the move starts; the move follows in the next frame.
        if (!down) input.QueueTouchDown(finger, pos - delta);
        // With "pos" [100, 200] and "delta" [10, 0], a finger not yet down is put down at [90,
        // 200] and then moved to [100, 200]. Without a delta it goes down at the position itself.
        input.QueueTouchMove(finger, pos);
    } else if (p == "stationary") {
        // A finger that is already down needs no event to stay where it is.
        if (!down) input.QueueTouchDown(finger, pos);
    } else if (p == "ended") {
        input.QueueTouchUp(finger, pos);
    } else if (p == "canceled") {
        input.QueueTouchCancel(finger);
    } else {
        return error = "unknown touch phase " + p, false;
    }
    return true;
}

// Leaves the output alone when the value is missing or not a number, so callers can set a default
// first and ignore the result.
bool Number(const engine::Value* v, double& out) {
    if (!v || !v->IsNumber()) return false;
    out = v->AsNumber();
    return true;
}

/// The input device's keys of a session's `devices`: whether there is a gyroscope, its attitude and
/// the acceleration the device reads.
void DeclareDeviceKeys(engine::ScenarioRunner& runner) {
    using Section = engine::ScenarioRunner::Section;
    runner.DeclareKey(Section::Devices, "gyroscope", [](const engine::Value& v, std::string& error) {
        if (v.GetKind() != engine::Value::Kind::Bool) return error = "expected true or false", false;
        if (auto* input = engine::Input::System()) input->SetGyroscopeSupported(v.AsBool());
        return true;
    });
    runner.DeclareKey(Section::Devices, "attitude", [](const engine::Value& v, std::string& error) {
        float q[4] = {0, 0, 0, 1};
        if (!engine::detail::ReadNumberList(v, q, 4, error)) return false;
        if (auto* input = engine::Input::System())
            input->SetGyroscope(engine::Quat(q[3], q[0], q[1], q[2]), engine::Vec3(0));
        return true;
    });
    runner.DeclareKey(Section::Devices, "controller", [](const engine::Value& v, std::string& error) {
        if (v.GetKind() != engine::Value::Kind::Bool) return error = "expected true or false", false;
        if (auto* input = engine::Input::System()) input->QueueControllerConnected(v.AsBool());
        return true;
    });
    runner.DeclareKey(Section::Devices, "insets", [](const engine::Value& v, std::string& error) {
        if (v.GetKind() != engine::Value::Kind::Record)
            return error = "expected {\"left\", \"right\", \"top\", \"bottom\"} in pixels", false;
        engine::SafeInsets insets;
        const std::pair<const char*, float*> sides[] = {
            {"left", &insets.left}, {"right", &insets.right}, {"top", &insets.top}, {"bottom", &insets.bottom}};
        const engine::Value::Record& r = v.AsRecord();
        for (const std::string& key : r.keys)
            if (std::none_of(std::begin(sides), std::end(sides), [&key](const auto& s) { return key == s.first; }))
                return error = "unknown side " + key, false;
        for (const auto& [name, value] : sides) {
            const engine::Value* side = r.Find(name);
            if (!side) continue;
            if (!side->IsNumber() || side->AsNumber() < 0)
                return error = std::string(name) + " must be a number of pixels, 0 or more", false;
            *value = float(side->AsNumber());
        }
        auto* ui = engine::Engine::Current().GetSystem<engine::UiSystem>();
        if (!ui) return error = "no UI system", false;
        if (!ui->SetSafeInsets(insets)) return error = "the insets leave less than half the screen", false;
        return true;
    });
    runner.DeclareKey(Section::Devices, "acceleration", [](const engine::Value& v, std::string& error) {
        float a[3] = {0, 0, 0};
        if (!engine::detail::ReadNumberList(v, a, 3, error)) return false;
        if (auto* input = engine::Input::System()) input->SetAcceleration({a[0], a[1], a[2]});
        return true;
    });
}

} // namespace

// Runs before the engine is built in MakeGameEngine. A caller that uses InstallServices directly
// has to call it itself, as that function registers no component types.
void RegisterEngineTypes() {
    engine::RegisterPhysicsTypes();
    engine::RegisterNavTypes();
    engine::RegisterAnimTypes();
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    engine::RegisterRenderTypes();
    // How the widgets read in scenario results: a label or field as its text, a slider as its
    // value, a button as whether it is there and can be pressed.
    engine::FieldAccess::RegisterReadForm("Text", {"text"});
    engine::FieldAccess::RegisterReadForm("InputField", {"text"});
    engine::FieldAccess::RegisterReadForm("Slider", {"value"});
    engine::FieldAccess::RegisterReadForm("Button", {"active", "interactable"});
}

void LoadAnimations(const engine::AssetReader* assets) {
    if (!assets) return;
    for (const std::string& file : assets->List("animations", ".json")) {
        std::string text, error;
        if (!assets->Read(file, text, error) || !engine::AnimationLibrary::LoadJson(text, error))
            engine::Log::Error("animations " + assets->Describe(file) + ": " + error);
    }
}

void InstallServices(engine::Engine& engine, const ServiceOptions& options,
                     std::unique_ptr<engine::GlContext> windowContext) {
    // Every asset below (clips, pictures, the area table; the renderer's fonts, the scenes' meshes
    // of navigation) comes from this one root.
    std::shared_ptr<const engine::AssetReader> assets = options.assets;
    if (!assets && !options.assetFolder.empty()) {
        std::string error;
        assets = engine::AssetReader::Open(options.assetFolder, error);
        if (!assets) engine::Log::Error("assets: " + error);
    }
    if (assets) engine.SetAssets(assets);
    const engine::AssetReader* root = engine.assets().get();
    std::unique_ptr<engine::GlContext> context = std::move(windowContext);
    const bool window = context != nullptr;
    if (!context && options.render) {
        std::string error;
        context = engine::CreateHeadlessGlContext(options.width, options.height, error);
        if (!context) engine::Log::Warning("no headless rendering: " + error);
    }
    if (context) {
        // The pictures and meshes go into this engine's libraries, only where something is drawn.
        game::RegisterProceduralArt();
    } else {
        // The people's clips and controller drive the game's rules (a clip named "Attack" arms a
        // shooter), so they are there with or without drawing.
        game::RegisterPersonAnimations();
    }
    // The scenes' own clips come last, so that they win over any stock clip of the same name.
    LoadAnimations(root);
    // Pictures drawn ahead of time (the menu's mission cards), where something is drawn.
    if (context && root) engine::LoadPictureFolder(*root, "pictures");
    engine::Screen::SetSize(options.width, options.height);
    auto& input = engine.AddSystem<engine::InputSystem>();
    input.SetScreenSize(options.width, options.height);
    engine.AddSystem<ScriptedKeys>();
    engine.AddSystem<ScriptedController>();
    engine.AddSystem<engine::UiSystem>();
    // Esc and the back button, once the frame's keys are in and the UI has taken its fingers.
    engine.AddSystem<BackKey>();
    // The game's own systems (the controller's menu navigation) come after the UI, whose layout
    // of the frame they read.
    engine::SystemRegistry::InstallAll(engine);
    // After the game's systems (the level pauses when the app is sent away), before the sound and
    // the renderer: the paused game's saved state is committed first.
    engine.AddSystem<engine::GameStoreKeeper>();
    auto& physics = engine.AddSystem<engine::PhysicsSystem>();
    // The game's kinds of ground and what a metre over each costs the people and cars planning a way.
    game::TownAreas::Install(engine.AddSystem<engine::NavigationSystem>(), root);
    auto& animation = engine.AddSystem<engine::AnimationSystem>();
    // People far away or out of sight are posed less often; a ray or a shot's prediction poses
    // those near its path first, so that it meets their hit zones where they stand.
    physics.SetQueryListener([&animation](const engine::Vec3& from, const engine::Vec3& to, bool everywhere) {
        if (everywhere)
            animation.PoseAll();
        else
            animation.PoseNear(from, to, 0.5f);
    });
    engine.SetDetailViewSource([](engine::DetailView& view) {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera || !camera->gameObject().activeInHierarchy()) return false;
        const engine::Transform& t = camera->transform();
        view.position = t.position();
        view.forward = t.forward();
        view.right = t.right();
        view.up = t.up();
        view.tanHalfFov = std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
        view.aspect = camera->aspect();
        return std::isfinite(view.tanHalfFov) && view.aspect > 0;
    });
    game::StockClips::AddTo(engine
                                .AddSystem<engine::AudioSystem>(options.sound
                                                                    ? engine::AudioSystem::Output::Device
                                                                    : engine::AudioSystem::Output::Silent)
                                .clips());
    InstallAdvertising(engine);
    engine.AddSystem<StoreNoticeOverlay>();
    auto& loading = engine.AddSystem<engine::LocalLoadingScreen>("SNIPER");
    loading.SetBackdrop("menu_backdrop_dim");
    engine.ProvideService<engine::LoadingScreen>(loading);
    engine.AddSystem<LoadingOverlay>(loading);
    InstallOnlineAndSharing(engine);
    auto& render = engine.AddSystem<engine::RenderSystem>(std::move(context));
    render.SetDrawEveryFrame(window || options.drawEveryFrame);
    if (auto* ui = engine.GetSystem<engine::UiSystem>())
        render.SetUiLists(&ui->DrawList(), &ui->OverlayList());
    // Runs that draw every frame draw the loading frames too; headless runs that only draw the
    // frames they capture skip them.
    if (render.hasContext() && (window || options.drawEveryFrame))
        loading.SetPresenter([&render, &loading](float progress) {
            engine::UiDrawList list;
            loading.AppendScreen(list, float(engine::Screen::width()), float(engine::Screen::height()),
                                 progress);
            render.DrawOverlayFrame(list);
        });
}

std::unique_ptr<engine::Engine> MakeGameEngine(const ServiceOptions& options, std::string& error) {
    RegisterEngineTypes();
    auto engine = std::make_unique<engine::Engine>();
    InstallServices(*engine, options);
    std::vector<engine::SceneEntry> scenes;
    if (!engine->assets()) {
        error = "no asset root (ServiceOptions::assetFolder or assets)";
        return nullptr;
    }
    if (!engine::LoadSceneList(engine->assets(), "scenes.json", scenes, error)) return nullptr;
    engine->SetSceneList(std::move(scenes));
    return engine;
}

// The handlers that need the runner capture it by reference, so it must outlive their use. Systems
// are looked up when a step runs, not here, so the verbs can be wired before an engine exists.
void WireScenarioVerbs(engine::ScenarioRunner& runner) {
    using Step = engine::ScenarioRunner::StepContext;

    runner.RegisterVerb("press", [&runner](Step& s, std::string& error) {
        auto* button = ControlAt<engine::Button>(runner, s, "press", error);
        if (!button) return false;
        // Resolving the control is not enough: the button itself may refuse the press, and the
        // step then fails instead of passing unnoticed.
        if (!button->Press()) return error = "the button is not active and interactable", false;
        return true;
    });
    runner.RegisterVerb("slide", [&runner](Step& s, std::string& error) {
        auto* slider = ControlAt<engine::Slider>(runner, s, "slide", error);
        // Left unset on purpose of order: it is read only after Number has succeeded and filled
        // it.
        double v;
        if (!slider) return false;
        if (!Number(s.Get("value"), v)) return error = "slide needs a numeric \"value\"", false;
        if (!slider->Slide(float(v))) return error = "the slider is not active and interactable", false;
        return true;
    });
    runner.RegisterVerb("type", [&runner](Step& s, std::string& error) {
        auto* field = ControlAt<engine::InputField>(runner, s, "type", error);
        const engine::Value* text = s.Get("text");
        if (!field) return false;
        if (!text || text->GetKind() != engine::Value::Kind::Text)
            return error = "type needs a \"text\"", false;
        if (!field->TypeText(text->AsText()))
            return error = "the text field is not active and interactable", false;
        return true;
    });
    runner.RegisterVerb("key", [](Step& s, std::string& error) {
        const engine::Value* name = s.Get("key");
        if (!name || name->GetKind() != engine::Value::Kind::Text)
            return error = "key needs a key name", false;
        engine::KeyCode key = engine::KeyCodeFromName(name->AsText());
        if (key == engine::KeyCode::None) return error = "unknown key " + name->AsText(), false;
        double hold = 0;
        // A missing or non-numeric "hold" leaves 0, which means a press of one frame.
        Number(s.Get("hold"), hold);
        auto* keys = engine::Engine::Current().GetSystem<ScriptedKeys>();
        if (!keys || !engine::Input::System()) return error = "no input system", false;
        keys->Hold(key, hold);
        return true;
    });
    runner.RegisterVerb("controller", [](Step& s, std::string& error) {
        const engine::Value* name = s.Get("controller");
        if (!name || name->GetKind() != engine::Value::Kind::Text)
            return error = "controller needs a button, an axis, \"connect\" or \"disconnect\"", false;
        auto* input = engine::Input::System();
        auto* pad = engine::Engine::Current().GetSystem<ScriptedController>();
        if (!input || !pad) return error = "no input system", false;
        const std::string& what = name->AsText();
        const engine::Value* value = s.Get("value");
        double hold = 0;
        if (s.Get("hold") && !Number(s.Get("hold"), hold)) return error = "\"hold\" must be a number", false;
        // Handled before the connection check, since "connect" has to work while no controller is
        // there.
        if (what == "connect" || what == "disconnect") {
            input->QueueControllerConnected(what == "connect");
            return true;
        }
        // Asks for the queued state because connecting is itself only queued. A press that follows
        // a "connect" is thus accepted before the connection has been processed.
        if (!input->controllerQueuedConnected()) return error = "no controller is connected", false;
        // The name is tried as a button first and then as an axis, with Count as the answer for an
        // unknown name. So "value" is refused for a button but required for an axis.
        if (const auto button = engine::ControllerButtonFromName(what); button != engine::ControllerButton::Count) {
            if (value) return error = "a button takes no \"value\"", false;
            pad->Press(button, hold);
            return true;
        }
        const auto axis = engine::ControllerAxisFromName(what);
        if (axis == engine::ControllerAxis::Count) return error = "unknown controller control " + what, false;
        double v = 0;
        if (!Number(value, v)) return error = "an axis needs a numeric \"value\"", false;
        pad->Move(axis, float(v), hold);
        return true;
    });
    runner.RegisterVerb("touch", [](Step& s, std::string& error) {
        const engine::Value* list = s.Get("touch");
        auto* input = engine::Input::System();
        if (!input) return error = "no input system", false;
        if (!list || list->GetKind() != engine::Value::Kind::List) return error = "touch needs a list", false;
        // Touches are queued one at a time, so when a later entry is malformed the step fails but
        // the ones before it remain queued.
        for (const engine::Value& t : list->AsList()) {
            if (t.GetKind() != engine::Value::Kind::Record) return error = "each touch is an object", false;
            if (!QueueScriptedTouch(*input, t, error)) return false;
        }
        return true;
    });
    runner.RegisterVerb("screenshot", [&runner](Step& s, std::string& error) {
        const engine::Value* path = s.Get("screenshot");
        if (!path || path->GetKind() != engine::Value::Kind::Text)
            return error = "screenshot needs a path", false;
        auto* render = engine::Engine::Current().GetSystem<engine::RenderSystem>();
        if (!render || !render->hasContext()) return error = "no rendering on this machine", false;
        double factor = 1;
        // Without a numeric "size" the factor stays 1.
        Number(s.Get("size"), factor);
        // The capture is only requested here and taken after the frame, so success of the step
        // does not mean the picture has been written.
        render->CaptureAfterFrame(runner.DataPath(path->AsText()), float(factor));
        return true;
    });
    RegisterAimVerb(runner);
    DeclareDeviceKeys(runner);
    DeclareAdvertisingKeys(runner);
    DeclareOnlineAndSharingKeys(runner);
}

} // namespace sniper
