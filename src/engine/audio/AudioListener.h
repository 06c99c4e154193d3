// The listener: one global volume and one global pause over every source.
//
// The game's sound is not positional (a phone speaker, a runner that stays
// at one depth), so the listener has no place in the scene; it is only the
// master controls. The front door pauses it while the app is in the
// background; the game's own pause menu pauses sources one by one instead.
#pragma once

namespace td {

class AudioListener {
public:
    // 0..1, multiplied into every source's volume.
    static float volume();
    static void SetVolume(float v);
    // While paused no source advances and the backend holds every voice;
    // sources still read as playing.
    static bool pause();
    static void SetPause(bool on);
};

}  // namespace td
