/*
 * Keeps the master volume and pause in process-wide variables, shared by all engines, and limits
 * the volume to 0..1 on write.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace td {

namespace {
float gVolume = 1;
bool gPause = false;
}  // namespace

float AudioListener::volume() { return gVolume; }
void AudioListener::SetVolume(float v) { gVolume = v >= 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN goes to 0
bool AudioListener::pause() { return gPause; }
void AudioListener::SetPause(bool on) { gPause = on; }

}  // namespace td
