/*
 * Builds a working player in the constructor and then lets a test drive it frame by frame. The
 * constructor adds the engine systems, loads an empty scene, hangs cameras and rifles under an
 * inactive player, activates it and runs one frame. From then on a test reaches the parts through
 * the public pointers, `gun()` and `anim()`, and moves time on with `Frames` or
 * `FramesUntilState`.
 */
#pragma once
// A small player rig for the rifle tests: a player object with camera, view controller, body,
// input reader and weapon holder, and rifles with the four clips. Frames are 1/16 s and physics
// steps 1/16 s, so that clock sums are exact.
#include "RecordingStore.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/FPSInputController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"

#include <memory>
#include <vector>

namespace game::testing {

constexpr double kFrame = 1.0 / 16.0;

// In seconds. The defaults are whole numbers of 1/16 s frames: shoot 4, idle and bolt 16, reload
// 32.
struct ClipLengths {
    float idle = 1.0f, shoot = 0.25f, reload = 2.0f, bolt = 1.0f;
};

class RifleRig {
public:
    RecordingStore store;
    // Must stay declared above `input`: members are initialised in declaration order, and `input`
    // is bound to a system that this engine creates.
    engine::Engine engine;
    engine::InputSystem& input;
    engine::GameObject* player = nullptr;
    engine::Camera* camera = nullptr;
    engine::Camera* gunView = nullptr;
    FPSController* view = nullptr;
    CharacterMotor* motor = nullptr;
    GunHanddle* holder = nullptr;
    // Non-owning, in creation order, so that index i is the object "Rifle" + i.
    std::vector<Gun*> guns;

    /// `scene` is the build index the rig's scene runs as (2 missions, 3 endless).
    explicit RifleRig(int rifles = 1, ClipLengths clips = {}, int scene = 2)
        : input(engine.AddSystem<engine::InputSystem>()) {
        engine.AddSystem<engine::PhysicsSystem>();
        engine.AddSystem<engine::AnimationSystem>();
        // Every scene loads successfully with nothing in it; only its index and name differ. Index
        // 2 is "Kestrova 1" and 3 is "ENDLESS".
        auto empty = [](engine::Scene&, std::string&) { return true; };
        engine.SetSceneList(
            {{"Menu", empty}, {"Training", empty}, {"Kestrova 1", empty}, {"ENDLESS", empty}});
        engine.LoadSceneNow(scene);
        // 1/16 is a power of two, so the cast from double to float loses nothing.
        engine::Time::SetFixedDeltaTime(float(kFrame));

        player = engine.CreateGameObject("Player");
        player->SetActive(false); // wire everything before the first Awake
        player->AddComponent<engine::CharacterController>();
        motor = player->AddComponent<CharacterMotor>();
        view = player->AddComponent<FPSController>();
        holder = player->AddComponent<GunHanddle>();
        player->AddComponent<FPSInputController>();

        engine::GameObject* camObj = engine.CreateGameObject("Camera", &player->transform());
        camObj->SetTag("MainCamera");
        camera = camObj->AddComponent<engine::Camera>();
        camera->fieldOfView = 60.0f;
        engine::GameObject* gunCamObj = engine.CreateGameObject("GunCamera", &camObj->transform());
        gunView = gunCamObj->AddComponent<engine::Camera>();
        view->FPSCamera = camera;
        view->GunView = gunView;
        holder->FPScamera = camera;

        for (int i = 0; i < rifles; ++i) {
            engine::GameObject* rifle =
                engine.CreateGameObject("Rifle" + std::to_string(i), &player->transform());
            rifle->transform().SetLocalPosition(engine::Vec3(0.3f, -0.2f, 0.5f));
            auto* anim = rifle->AddComponent<engine::Animation>();
            AddClip(*anim, "Idle", clips.idle);
            AddClip(*anim, "Shoot", clips.shoot);
            AddClip(*anim, "Reload", clips.reload);
            AddClip(*anim, "Bolt", clips.bolt);
            Gun* gun = rifle->AddComponent<Gun>();
            // Five values falling from 30 to 5, all below the 60 given to the main camera.
            gun->ZoomFOVLists = {30, 20, 15, 10, 5};
            guns.push_back(gun);
        }
        player->SetActive(true);
        engine.Frame(kFrame); // starts everything
    }

    // `i` must be below the rifle count given to the constructor, as the index is not checked.
    Gun& gun(int i = 0) { return *guns[size_t(i)]; }
    engine::Animation& anim(int i = 0) {
        return *guns[size_t(i)]->gameObject().GetComponent<engine::Animation>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    /// Runs frames until the rifle's state is `state` (at most `limit` frames); the frames run.
    int FramesUntilState(int state, int limit = 200, int rifle = 0) {
        // The frame runs before the check, so a state that already holds still costs one frame and
        // gives 1, not 0. The default limit of 200 frames is 12.5 s; running out gives -1.
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(kFrame);
            if (gun(rifle).gunState == state) return i;
        }
        return -1;
    }

    static void AddClip(engine::Animation& anim, const char* name, float length) {
        auto clip = std::make_shared<engine::AnimationClip>(name, length);
        // The length is passed separately above, so one key at time 0 is enough.
        clip->AddKey("", engine::AnimatedProperty::ScaleX, 0.0f, 1.0f);
        anim.AddClip(clip);
    }
};

} // namespace game::testing
