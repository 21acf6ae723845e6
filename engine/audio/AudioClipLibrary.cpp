#include "engine/audio/AudioClipLibrary.h"

#include "engine/core/Log.h"

namespace engine {

bool AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    if (!clip || clip->name().empty()) {
        Log::Warning("audio: refused a clip without a name");
        return false;
    }
    std::string name = clip->name();
    m_clips[std::move(name)] = std::move(clip);
    return true;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> out;
    out.reserve(m_clips.size());
    for (const auto& [name, clip] : m_clips)
        out.push_back(name);
    return out;
}

} // namespace engine
