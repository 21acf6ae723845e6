/*
 * Keeps finished clips in one map and the makers of deferred ones in another. Both add methods
 * drop the name from the other map, so a name is counted once and the latest add wins. Find moves
 * a deferred clip across: it runs the maker, stores the result and returns that same clip from
 * then on.
 */
#include "engine/audio/AudioClipLibrary.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

bool AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    if (!clip || clip->name().empty()) {
        Log::Warning("audio: refused a clip without a name");
        return false;
    }
    std::string name = clip->name();
    if (auto m = m_makers.find(name); m != m_makers.end()) m_makers.erase(m);
    m_clips[std::move(name)] = std::move(clip);
    return true;
}

bool AudioClipLibrary::AddDeferred(std::string name, std::function<std::shared_ptr<const AudioClip>()> make) {
    if (name.empty() || !make) {
        Log::Warning("audio: refused a deferred clip without a name or a maker");
        return false;
    }
    if (auto c = m_clips.find(name); c != m_clips.end()) m_clips.erase(c);
    m_makers[std::move(name)] = std::move(make);
    return true;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    if (auto it = m_clips.find(name); it != m_clips.end()) return it->second;
    auto m = m_makers.find(name);
    if (m == m_makers.end()) return nullptr;
    // The maker leaves the map before it runs, so looking up the same name from inside it gives
    // nullptr instead of recursing. The key is copied because the erase destroys m->first.
    auto make = std::move(m->second);
    std::string key = m->first;
    m_makers.erase(m);
    std::shared_ptr<const AudioClip> clip = make();
    if (!clip || clip->name() != key) {
        Log::Warning("audio: the clip '" + key + "' could not be made");
        return nullptr;
    }
    m_clips[key] = clip;
    return clip;
}

// True for a deferred clip even if its maker turns out to fail later.
bool AudioClipLibrary::Contains(std::string_view name) const {
    return m_clips.find(name) != m_clips.end() || m_makers.find(name) != m_makers.end();
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (const auto& [name, clip] : m_clips)
        out.push_back(name);
    for (const auto& [name, make] : m_makers)
        out.push_back(name);
    // Each map is in order, but the two joined need not be: a, c and then b.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine
