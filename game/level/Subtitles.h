#pragma once
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace game {

/// Captions for the sounds that tell the player something (a scream in the crowd, a car's engine,
/// an explosion, a bullet striking), shown at the bottom of the screen for a few seconds while the
/// player's "Subtitles" option is on. It follows every sound the audio service starts: a clip with
/// a caption in the table, heard loudly enough where the player is, puts its caption up (or keeps
/// it up longer when it is already showing). With the option off it shows nothing, and sounds
/// started then are never shown later. The box (anchored at its bottom) is as tall as its captions
/// need at the player's text size, and it moves up out of the way of `Avoid` while that shows.
class Subtitles : public engine::Component {
    ENGINE_COMPONENT(Subtitles)
public:
    engine::Handle<engine::GameObject> Box;  ///< shown while there is a caption (the label's backdrop)
    engine::Handle<engine::Text> Label;      ///< the captions, newest at the bottom
    std::vector<std::string> Clips;          ///< the caption table: clip names...
    std::vector<std::string> Captions;       ///< ...and their captions, entry by entry
    float ShowSeconds = 3.0f;                ///< real seconds a caption stays up after its sound starts
    float MinGain = 0.02f;                   ///< quieter sounds (far away) get no caption
    int MaxLines = 2;                        ///< captions shown at once; the oldest gives way
    float LineHeight = 32;                   ///< canvas units the box grows by per caption (at Normal text)
    float Padding = 16;                      ///< canvas units of box above and below the captions
    engine::Handle<engine::GameObject> Avoid; ///< while this is up (the scope's readout), the box...
    float AvoidRaise = 0;                    ///< ...sits this many canvas units higher

    /// The caption of `clip`, or null when it has none.
    const std::string* CaptionFor(const std::string& clip) const;
    /// Puts `caption` up now, as a captioned sound would (while the option is on).
    void Show(std::string caption);
    /// The captions up now, oldest first.
    std::vector<std::string> Showing() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Line {
        std::string text;
        double until = 0; ///< real time it goes
    };
    std::vector<Line> m_lines;
    uint64_t m_seen = 0; ///< the serial of the last started sound looked at
    bool m_tableChecked = false;
    bool m_on = false;              ///< the option, as read at m_optionsRevision
    uint32_t m_optionsRevision = 0; ///< GameOptions::Revision() when the option was read
    bool m_optionRead = false;

    /// The option, read again only when the options change.
    bool On();

    void FollowSounds(bool on);
    void Refresh();
};

} // namespace game
