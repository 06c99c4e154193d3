// Placeholder until the sound module lands.
#include "engine/audio/AudioSource.h"

namespace td {
void AudioSource::Play() {}
void AudioSource::Stop() {}
bool AudioSource::isPlaying() const { return false; }
}  // namespace td
