/*
 * Registers both audio components by calling StaticType on each and ignoring what it returns.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes() {
    AudioSource::StaticType();
    AudioListener::StaticType();
}

} // namespace engine
