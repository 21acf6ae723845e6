/*
 * Keeps a screen image over the projected position of a followed object and removes the image once
 * that object is gone. Each frame Update refreshes the palette look if the options changed,
 * projects the target through the main camera and hands the result to Place, which leaves the
 * final centre in pos. When the target or camera is missing, Update instead schedules Timed, with
 * once shared between them as the pending flag.
 */
#include "game/level/TargetMarker.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/MarkerPalettes.h"
#include "game/state/GameOptions.h"

namespace game {

ENGINE_DEFINE_COMPONENT(TargetMarker, engine::Component) {
    b.Field("img", &TargetMarker::img, "the marker image");
    b.Field("Target", &TargetMarker::Target, "the target followed");
    b.Field("player", &TargetMarker::player, "reference point for the behind test");
    b.Field("minX", &TargetMarker::minX, "pixels");
    b.Field("maxX", &TargetMarker::maxX, "pixels");
    b.Field("minY", &TargetMarker::minY, "pixels");
    b.Field("maxY", &TargetMarker::maxY, "pixels");
    b.Field("pos", &TargetMarker::pos, "marker centre, pixels");
    b.Field("once", &TargetMarker::once, "a removal check is pending");
    b.Method("Timed", &TargetMarker::Timed);
}

void TargetMarker::Start() {
    img = gameObject().GetComponent<engine::Image>();
    ApplyPalette();
}

void TargetMarker::ApplyPalette() {
    m_paletteRevision = GameOptions::Revision();
    engine::Image* image = img.Get();
    if (!image) return;
    // Captured a single time, before the first SetPicture; a later capture would store a palette's
    // look as the template's.
    if (!m_haveTemplateLook) {
        m_haveTemplateLook = true;
        m_templatePicture = image->picture();
        m_templateColor = image->color();
    }
    const MarkerLook& look = MarkerLookFor(GameOptions::As<MarkerPalette>(Option::MarkerPalette));
    image->SetPicture(look.picture ? std::string(look.picture) : m_templatePicture);
    image->SetColor(look.picture ? look.tint : m_templateColor);
}

engine::Vec2 TargetMarker::Place(engine::Vec2 projected, const engine::Vec3& targetPos,
                                 const engine::Vec3& playerPos, const engine::Vec3& playerForward,
                                 int screenWidth, int screenHeight, engine::Vec2 markerSize) {
    minX = markerSize.x / 2;
    maxX = float(screenWidth) - minX;
    minY = markerSize.y / 2;
    maxY = float(screenHeight) - minY;
    pos = projected;
    // The projection of a point behind the camera is mirrored: pin it to the opposite side.
    if (engine::math::Dot(targetPos - playerPos, playerForward) < 0) {
        // With a 1920-pixel screen and a 64-pixel marker, minX is 32 and maxX 1888, so a mirrored
        // x of 500 goes to 1888.
        if (pos.x < float(screenWidth / 2))
            pos.x = maxX;
        else
            pos.x = minX;
    }
    pos.x = engine::math::Clamp(pos.x, minX, maxX);
    pos.y = engine::math::Clamp(pos.y, minY, maxY);
    return pos;
}

void TargetMarker::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (!Target || !camera) {
        // Without this flag every frame of the wait would queue another Timed.
        if (!once) {
            once = true;
            Invoke(ENGINE_METHOD(Timed), 0.5f);
        }
        return;
    }
    // Tested after the removal branch, so a marker without an image is still removed with its
    // target.
    if (!img) return;
    if (m_paletteRevision != GameOptions::Revision()) ApplyPalette();
    engine::Transform& self = player ? player->transform() : transform();
    const engine::Vec3 target = Target->transform().position();
    const engine::Vec3 projected = camera->WorldToScreenPoint(target);
    const engine::UiRect& rect = img->screenRect();
    Place({projected.x, projected.y}, target, self.position(), self.forward(), engine::Screen::width(),
          engine::Screen::height(), {rect.w, rect.h});
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) rt->SetScreenPosition(pos);
}

void TargetMarker::Timed() {
    // A missing camera also leads here; if the target still exists the marker stays, and clearing
    // once lets Update schedule a new check.
    if (!Target)
        engine::Destroy(&gameObject());
    else
        once = false;
}

} // namespace game
