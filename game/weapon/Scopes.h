#pragma once
#include "engine/core/Component.h"

namespace game {

/// Marks the object on a rifle model whose children, in order, are the scope variants 0, 1, 2, …
/// of that rifle (all inactive in scene data; the loadout shows the saved one).
class Scopes : public engine::Component {
    ENGINE_COMPONENT(Scopes)
};

} // namespace game
