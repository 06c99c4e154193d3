// The game's sounds: every effect and both music beds are synthesised here,
// at 44.1 kHz mono, from oscillators, filtered noise and envelopes. No sample
// files ship with the game.
//
// Effects are short and bright and peak at 0.85 of full scale, so a few at
// once stay clean. The loops (jet pack, magnet, the two music beds) are built
// so that their last sample runs on into their first: they play seamlessly
// with AudioSource::loop. Music peaks lower (0.55) to sit under the effects.
//
// Clip names follow the clip fields of the shared record without the
// "audio" prefix (audioButton is "Button"); the coin is "EatCoin", the name
// the pick-up effects test to apply the climbing coin pitch. Every build is
// deterministic: the same samples on every machine and every run.
#pragma once

#include <span>
#include <string_view>

#include "engine/audio/AudioSource.h"

namespace td {

class GameSounds {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kEffectPeak = 0.85f;
    static constexpr float kMusicPeak = 0.55f;

    // The clip of that name, synthesised on first use and kept for the life
    // of the program; nullptr and a log line for an unknown name.
    static AudioClipRef Get(std::string_view name);
    // Builds every clip now; the loading scene calls it so that no run
    // stutters on its first coin.
    static void Preload();

    // Every clip name, effects first, then the loops.
    static std::span<const std::string_view> Names();
    // Meant to play with loop on (jet pack, magnet, music).
    static bool IsLoop(std::string_view name);

    // A fresh synthesis, bypassing the cache; nullptr for an unknown name.
    static AudioClipRef Synthesize(std::string_view name);
};

}  // namespace td
