// The shared record: all state more than one system needs, reached as
// Modules::field from anywhere on the main thread, plus the few operations
// everybody calls (effect sounds, looping music, physics-step counting, the
// fast digit parse and the floating "+N" label).
//
// The fields are declared from the one table in ModulesFields.h. There are no
// accessors and no change notifications: components read and write directly.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/GameEnums.h"
#include "core/ModulesFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"

namespace td {

struct Modules {
    Modules() = delete;  // never instantiated: everything is static

#define TD_MODULES_DECLARE(type, name, ...) static type name;
    TD_MODULES_FIELDS(TD_MODULES_DECLARE)
#undef TD_MODULES_DECLARE

    // Number of fields in the table.
    static const int kFieldCount;

    // Every field back to its start-of-program value (tests, and the headless
    // front door before each scripted session).
    static void ResetToDefaults();
    // One key per field, by its own name: numbers as numbers (floats in the
    // shortest text that reads back as the same 32-bit value), flags as
    // booleans, texts as strings, lists as arrays, 2D vectors and colours as
    // arrays of numbers, enumerations as their ints, and scene references,
    // templates, clips and pictures as the referenced object's name or null.
    static nlohmann::json DumpJson();

    // ---- shared operations

    // A one-shot effect on the first idle source of the pool `audioSource`
    // (the first of the list when all are busy). typeCoin marks the coin
    // sound: at most one per 0.1 s of game time, its pitch climbing from
    // minPitchCoin by numChangePith per coin up to maxPitchCoin while coins
    // follow within 0.5 s. Silent when the clip is absent or effects are off.
    static void PlayAudioClipFree(const AudioClipRef& audio, bool typeCoin);

    // Looping music on the object `tran` (a source is added when it has
    // none) at volume volumeBackground, restarted from the top.
    static void PlayAudioClipLoop(const AudioClipRef& audio, ObjectHandle tran);

    // Fixed physics steps that make up `seconds` of game time, rounded up
    // (a count-down of N seconds counts this many steps). Never negative.
    static int SecondsToTimePerFrame(int seconds);

    // Digits to int with no checks: each 16-bit unit c of the text gives
    // value = value * 10 + (c - '0'). No sign; other characters give
    // meaningless values; "" gives 0; overflow wraps around 32 bits.
    static int IntParseFast(std::string_view value);

    // Clones panelEffectAddPoint at `location`, puts it under `parent`
    // keeping its local placement, writes "+pointAdd" into its child label
    // "TextXPoint" and destroys the clone after timeDestroy seconds.
    // Returns the clone (absent when the template or parent is missing).
    static ObjectHandle ShowPanelEffectAddPoint(int pointAdd, Vec3 location, ObjectHandle parent, float timeDestroy);
};

}  // namespace td
