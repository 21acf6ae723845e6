/*
 * Creates a marker under Holder for each object passed to AddMarker and binds it to that object
 * and to this component's own, whose position and facing the marker then uses. Start publishes the
 * component through Instance.
 */
#include "game/level/Target_System.h"

#include "engine/core/Engine.h"
#include "game/level/TargetMarker.h"

namespace game {

engine::Handle<Target_System> Target_System::Instance;

ENGINE_DEFINE_COMPONENT(Target_System, engine::Component) {
    b.Field("MarkerTemplate", &Target_System::MarkerTemplate, "marker template");
    b.Field("Holder", &Target_System::Holder, "parent of the markers on the overlay");
    b.Field("mark", &Target_System::mark, "the marker created last");
    b.Method("AddMarker", &Target_System::AddMarker);
}

void Target_System::Start() {
    // The first component to start keeps the slot; another can take it only once the handle is
    // empty.
    if (!Instance) Instance = this;
}

void Target_System::AddMarker(engine::Handle<engine::GameObject> target) {
    if (!MarkerTemplate) return;
    engine::Transform* holder = Holder ? &Holder->transform() : nullptr;
    engine::GameObject* copy = engine::Instantiate(*MarkerTemplate, holder);
    copy->transform().SetLocalScale({1, 1, 1});
    mark = copy->GetComponentInChildren<TargetMarker>(true);
    if (!mark) return;
    mark->Target = target;
    mark->player = &gameObject();
}

} // namespace game
