#pragma once

namespace engine {

/// Makes the audio components known by name (AudioSource, AudioListener) to scene files and scripts.
void RegisterAudioTypes();

} // namespace engine
