#pragma once
#include "engine/core/EngineSystem.h"

#include <string>

namespace sniper {

/// Tells the player once, for a few seconds at the bottom of the screen, that progress cannot be
/// saved (engine::GameStore::TakeNotice); play goes on underneath.
class StoreNoticeOverlay : public engine::EngineSystem {
public:
    static constexpr double kSeconds = 6.0; ///< real seconds the notice stays up

    const char* Name() const override { return "StoreNotice"; }
    void LateFrame() override;

private:
    std::string m_text;
    double m_until = -1; ///< real time the notice goes; < 0 before it was taken
};

} // namespace sniper
