#pragma once
#include "engine/audio/AudioClip.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The clips a game knows, by name. Scene data and components name clips; this resolves them.
class AudioClipLibrary {
public:
    /// Adds a clip, replacing one of the same name. A null or unnamed clip is logged and refused.
    bool Add(std::shared_ptr<const AudioClip> clip);
    /// Adds a clip that is made the first time it is found, replacing one of the same name: a
    /// synthesised sound that a run never plays is never made. A maker that gives no clip (or one
    /// of another name) is logged and the name is forgotten.
    bool AddDeferred(std::string name, std::function<std::shared_ptr<const AudioClip>()> make);
    /// nullptr when no clip has this name. A deferred clip is made now.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    /// Whether a clip of this name is known (a deferred one is not made for this).
    bool Contains(std::string_view name) const;
    size_t size() const { return m_clips.size() + m_makers.size(); }
    /// All names in sorted order.
    std::vector<std::string> Names() const;

private:
    mutable std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> m_clips;
    mutable std::map<std::string, std::function<std::shared_ptr<const AudioClip>()>, std::less<>> m_makers;
};

} // namespace engine
