#pragma once
#include "engine/core/Component.h"

#include <string>

namespace game {

/// The share button's work: captures the screen to "screenshot.png" in the data folder at twice
/// the screen size and hands it, with a recommendation of the game, to the platform's share
/// chooser; further presses are ignored until the game has the focus back.
class NativeShareScript : public engine::Component {
    ENGINE_COMPONENT(NativeShareScript)
public:
    bool isProcessing = false; ///< a share is under way
    bool isFocus = true;       ///< the application has the input focus (last value reported)
    static engine::Handle<NativeShareScript> Instance; ///< the first live instance

    static constexpr const char* kFileName = "screenshot.png";
    static constexpr const char* kChooserTitle = "Share your Game On Social Networks";
    static constexpr const char* kMediaType = "image/png";

    void ShareBtnPress();
    /// The platform's focus notification.
    void OnApplicationFocus(bool focus);
    /// "Check Out This Game ", a line break, then the game's store page.
    std::string ShareText() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ShareRoutine();
    int m_focusToken = 0;
    std::string m_destination; ///< full path of the screenshot file
};

} // namespace game
