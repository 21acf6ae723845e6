#pragma once
// A fresh engine with input and UI, a canvas at 1:1 scale over a 1280 x 720 screen, and helpers to
// place widgets by pixel rectangles and to move fingers frame by frame.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

struct UiFixture {
    engine::Engine engine;
    engine::InputSystem* input = nullptr;
    engine::UiSystem* ui = nullptr;
    engine::GameObject* canvas = nullptr;

    UiFixture() {
        engine.SetSceneList({{"Ui", [](engine::Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
        input = &engine.AddSystem<engine::InputSystem>();
        ui = &engine.AddSystem<engine::UiSystem>();
        canvas = engine.CreateGameObject("Canvas");
        auto* c = canvas->AddComponent<engine::Canvas>();
        c->m_scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        canvas->AddComponent<engine::RectTransform>();
    }

    /// An object under `parent` (default: the canvas) whose rectangle is x, y, w, h pixels from the
    /// parent's bottom-left corner.
    engine::GameObject* Widget(const char* name, float x, float y, float w, float h,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* g = engine.CreateGameObject(name, &(parent ? parent : canvas)->transform());
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->m_anchorMin = rt->m_anchorMax = {0, 0};
        rt->m_pivot = {0, 0};
        rt->m_anchoredPosition = {x, y};
        rt->m_sizeDelta = {w, h};
        return g;
    }

    void Frame() { engine.Frame(1.0 / 60); }
    void Down(int id, engine::Vec2 p) { input->QueueTouchDown(id, p), Frame(); }
    void Move(int id, engine::Vec2 p) { input->QueueTouchMove(id, p), Frame(); }
    void Up(int id, engine::Vec2 p) { input->QueueTouchUp(id, p), Frame(); }
    const engine::Touch& TouchOf(int id) const { return *input->FindTouch(id); }
};

} // namespace uitest
