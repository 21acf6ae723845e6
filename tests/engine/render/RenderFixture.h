/*
 * Gives render tests a base class that places cameras and meshes, draws a frame and samples single
 * pixels of it. SetUp has to get a GL context first; without one the test is skipped and render
 * stays null. Draw refills pixels, width and height, and At reads from them, so a scene is built,
 * then drawn, then sampled, and a change to it needs another Draw before At can show it.
 */
#pragma once
// A fresh engine with one empty live scene and a headless renderer of 320 x 240 pixels.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace rendertest {

struct Rgba {
    int r, g, b, a;
};

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 240;
    engine::Engine engine;
    engine::RenderSystem* render = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;

    void SetUp() override {
        engine.SetSceneList({{"Empty", [](engine::Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
        std::string error;
        auto context = engine::CreateHeadlessGlContext(kWidth, kHeight, error);
        // The skip returns from this SetUp only, so a derived SetUp must test render before using
        // it.
        if (!context) GTEST_SKIP() << "no headless GL (EGL surfaceless on Mesa) here: " << error;
        render = &engine.AddSystem<engine::RenderSystem>(std::move(context));
        if (!render->hasContext()) GTEST_SKIP() << "the renderer could not start on this GL";
    }

    engine::Camera* AddCamera(const engine::Vec3& pos, const engine::Vec3& euler, float depth = 0) {
        engine::GameObject* g = engine.CreateGameObject("Camera");
        g->transform().SetPosition(pos);
        g->transform().SetEulerAngles(euler);
        auto* cam = g->AddComponent<engine::Camera>();
        cam->depth = depth;
        return cam;
    }

    engine::MeshRenderer* AddMesh(const std::string& mesh, const engine::Vec3& pos, const engine::Vec3& scale,
                                  engine::Color color, int layer = 0) {
        engine::GameObject* g = engine.CreateGameObject(mesh);
        g->SetLayer(layer);
        g->transform().SetPosition(pos);
        g->transform().SetLocalScale(scale);
        g->AddComponent<engine::MeshFilter>()->mesh = mesh;
        auto* r = g->AddComponent<engine::MeshRenderer>();
        r->color = color;
        return r;
    }

    /// Draws one frame and reads it back.
    void Draw() {
        engine.Frame(1.0 / 60.0);
        ASSERT_TRUE(render->ReadPixels(pixels, width, height));
    }
    /// Screen coordinates: origin bottom-left.
    Rgba At(int x, int y) const {
        // Rows are packed with four bytes a pixel: At(5, 5) in a 320-wide picture starts at byte
        // (5 * 320 + 5) * 4 = 6420. Nothing checks the range here, so x and y must lie inside
        // width and height.
        const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

} // namespace rendertest
