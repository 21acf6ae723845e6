#pragma once
#include "engine/audio/AudioClip.h"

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
    /// nullptr when no clip has this name.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    size_t size() const { return m_clips.size(); }
    /// All names in sorted order.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> m_clips;
};

} // namespace engine
