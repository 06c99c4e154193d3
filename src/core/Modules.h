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
#include <string>
#include <string_view>

#include "core/GameEnums.h"
#include "core/ModulesFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "platform/DeviceInfo.h"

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

    // ---- track position (core/Links.cpp, asking the track through its
    // link; core/Profile.cpp)

    // Captures where the track stands now as the resume point and stores it;
    // leaves the stored one when no segment there lets the menu stand.
    static void UpdateIndexRunTerrain();
    static void SaveIndexTypeTerrain();
    static void SaveIndexRunTerrain();
    static void SavePointRunTerrain();
    static void SavePointHeroTerrain();
    static void SaveCodeRunTerrain();

    // ---- the run lifecycle (core/RunLifecycle.cpp: the pages, the runner
    // and the track are reached through core/Links.h)

    // The only way statusGame changes (logged at debug level).
    static void SetStatusGame(StatusGame status);
    // Keys the next second chance costs: 1, 2, 4 ... by the chances taken.
    static int SaveMePrice();
    // The run state back to the menu's (called by the menu reset).
    static void ResetGame();
    // Banks the run (the status is already over) and opens the next page.
    static void HandleGameOver();
    // Pays for a second chance: false (and nothing changed) without enough keys.
    static bool HandleReborn();
    // The run state for a second chance.
    static void RebornGame();
    // The one-time bonus at the first declined second chance.
    static void ShowBonusFirst();

    // The banners (ui/RunBanners.h), the missions' progress
    // (ui/MissionProgress.h), the rewards (ui/Rewards.h), the ads
    // (services/AdServiceController.h), the touch
    // sensitivity (ui/PageMainGame.h), the worn power-up models
    // (runner/WornItems.h), the profile's load (ui/ProfileLoad.h) and the
    // sharing (services/ShareFacebook.h) are operations of the layers that
    // own them.

    // The reward panel's pop, played from its start at each reward.
    static constexpr const char* kBonusPanelState = "PanelBonusRun";

    // ---- wallet and records saves (core/ProfileRun.cpp)
    static void SaveCoin();
    static void SaveScore();
    static void SaveKey();
    static void SaveListSkisUnlock();
    static void SaveBonusWinFirst();

    // ---- item buttons and use panels (core/Links.cpp: passed up to the
    // interface through its links)

    // Locks (false) or unlocks the head-start button.
    static void SetAllowHoverbike(bool valueSet);

    // Opens the timed panel of a power-up, or restarts the one already open.
    static void SetPanelShowItem(TypeItems codeItem, const ImageRef& icon);

    // ---- the rest of the profile (core/ProfileSaves.cpp)

    static void SaveSkis();
    static void SaveHeadStart();
    static void SaveScoreBooster();
    static void SaveBodyHero();
    static void SaveBodyPet();
    static void SaveSkisHero();
    static void SaveLevelRocket();
    static void SaveLevelPower();
    static void SaveLevelMagnet();
    static void SaveLevelXPoint();
    static void SaveLevelCable();
    static void SaveLevelSkis();
    static void SaveListHeroUnlock();
    static void SaveListPetUnlock();
    static void SaveBonusFacebook();
    static void SaveGameGuide();
    static void SaveDataMissions();
    static void SaveDataChallenge();
    static void SaveDataMissionsOld();
    static void SaveDataChallengeOld();
    static void SaveNetworkNamePlay();
    static void SaveNetworkNameRoom();
    static void SaveCheckLanguage();
    static void SaveCheckInviteFB();
    static void SaveRateGame();
    // The local date-time now as six plain ints under firstSave + "Year",
    // "Month", "Day", "Hour", "Minute", "Second"; then commits.
    static void SaveNewDateTime(std::string_view firstSave);
    // Those six ints back; each missing part is the current one. Parts that
    // make no date (a 31 February edited in) give the current date-time.
    static LocalDateTime LoadOldDateTime(std::string_view firstSave);
};

// Every field's start-of-program value, from the field table: what a reset
// of part of the record goes back to, typed once.
struct ModulesDefaults {
    ModulesDefaults() = delete;
#define TD_MODULES_DEFAULT(type, name, ...) \
    static type name() { return type{__VA_ARGS__}; }
    TD_MODULES_FIELDS(TD_MODULES_DEFAULT)
#undef TD_MODULES_DEFAULT
};

}  // namespace td
