// The stored profile: key names and value formats of the preference store.
//
// Each Save* operation of Modules writes one field under its key, through
// the enciphered store, right after the game changed it. The formats here
// are the profile's external form; the save operations and the start-up
// load both go through them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SplitText.h"

namespace td {

struct ProfileKeys {
    // Track position: the resume point of the track (core/Profile.cpp).
    static constexpr std::string_view SaveIndexTypeTerrain = "SaveIndexTypeTerrain";
    static constexpr std::string_view SaveIndexRunTerrain = "SaveIndexRunTerrain";
    static constexpr std::string_view SavePointRunTerrain = "SavePointRunTerrain";
    static constexpr std::string_view SavePointHeroTerrain = "SavePointHeroTerrain";
    static constexpr std::string_view SaveCodeRunTerrain = "SaveCodeRunTerrain";
    // Wallet and records, written at the end of a run (core/ProfileRun.cpp).
    static constexpr std::string_view SaveScore = "SaveScore";
    static constexpr std::string_view SaveCoin = "SaveCoin";
    static constexpr std::string_view SaveKey = "SaveKey";
    static constexpr std::string_view SaveSkisUnlock = "SaveSkisUnlock";
    static constexpr std::string_view SaveBonusWinFirst = "SaveBonusWinFirst";
    // Stock, worn models, upgrades and unlocks (core/ProfileSaves.cpp).
    static constexpr std::string_view SaveSkis = "SaveSkis";
    static constexpr std::string_view SaveHeadStart = "SaveHeadStart";
    static constexpr std::string_view SaveScoreBooster = "SaveScoreBooster";
    static constexpr std::string_view SaveBodyHero = "SaveBodyHero";
    static constexpr std::string_view SaveBodyPet = "SaveBodyPet";
    static constexpr std::string_view SaveSkisHero = "SaveSkisHero";
    static constexpr std::string_view SaveLevelRocket = "SaveLevelRocket";
    static constexpr std::string_view SaveLevelPower = "SaveLevelPower";
    static constexpr std::string_view SaveLevelMagnet = "SaveLevelMagnet";
    static constexpr std::string_view SaveLevelXPoint = "SaveLevelXPoint";
    static constexpr std::string_view SaveLevelCable = "SaveLevelCable";
    static constexpr std::string_view SaveLevelSkis = "SaveLevelSkis";
    static constexpr std::string_view SaveHeroUnlock = "SaveHeroUnlock";
    static constexpr std::string_view SavePetUnlock = "SavePetUnlock";
    static constexpr std::string_view SaveBonusFacebook = "SaveBonusFacebook";
    static constexpr std::string_view SaveGameGuide = "SaveGameGuide";
    static constexpr std::string_view SaveRateGame = "SaveRateGame";
    static constexpr std::string_view SaveCheckInviteFB = "SaveCheckInviteFB";
    static constexpr std::string_view SaveOldDay = "SaveOldDay";
    // Settings (written together by SaveSettingValue).
    static constexpr std::string_view SaveCheckLanguage = "SaveCheckLanguage";
    static constexpr std::string_view SaveSetLanguage = "SaveSetLanguage";
    static constexpr std::string_view SaveSetVolumeBG = "SaveSetVolumeBG";
    static constexpr std::string_view SaveSetVolumeAT = "SaveSetVolumeAT";
    static constexpr std::string_view SaveReducedEffect = "SaveReducedEffect";
    static constexpr std::string_view SaveSkyEffect = "SaveSkyEffect";
    static constexpr std::string_view SaveSensitivity = "SaveSensitivity";
    static constexpr std::string_view SaveCountryEnemy = "SaveCountryEnemy";
    static constexpr std::string_view SaveCurvedWorld = "SaveCurvedWorld";
    // Missions and challenges.
    static constexpr std::string_view SaveDataMissions = "SaveDataMissions";
    static constexpr std::string_view SaveDataChallenge = "SaveDataChallenge";
    static constexpr std::string_view SaveDataMissionsOld = "SaveDataMissionsOld";
    static constexpr std::string_view SaveDataChallengeOld = "SaveDataChallengeOld";
    // Online names and the country of the score requests.
    static constexpr std::string_view NetworkNamePlay = "NetworkNamePlay";
    static constexpr std::string_view NetworkNameRoom = "NetworkNameRoom";
    static constexpr std::string_view CodeCountry = "CodeCountry";

    // Plain preference entries (no check copy).
    static constexpr std::string_view SaveVersionCode = "SaveVersionCode";
    static constexpr std::string_view SaveTotalUseGame = "SaveTotalUseGame";
    // The device id the profile was written with: the enciphered values
    // only read back under it, so a lost id file can be put back from here.
    static constexpr std::string_view SaveDeviceId = "SaveDeviceId";
    // Date-time prefixes: the six parts go under prefix + "Year" ... "Second".
    static constexpr std::string_view GetSkis = "GetSkis";
    static constexpr std::string_view GetKey = "GetKey";
};

struct ProfileFormat {
    // Decimal digits with a leading "-" when negative, no grouping.
    static std::string Integer(int value);
    // value x 1000 rounded to the nearest int (halves to even), as an
    // integer; clamped to the int range.
    static std::string Thousandths(float value);
    // Back from Thousandths: every "-" dropped, the digits parsed
    // (IntParseFast), divided by 1000, negated when the text began with "-".
    static float ParseThousandths(std::string_view text);
    // A float or int rounded to the nearest int (halves to even), as an
    // integer. Values beyond the int range cannot be a real count: they
    // store as 0 (and a line goes to the log).
    static std::string Counter(double value);
    // The texts joined with ";", none after the last; an empty list is "".
    static std::string CodeList(const std::vector<std::string>& list);
    // Back from CodeList: the parts between the ";" in order ("" gives one
    // empty part, as does every ";;").
    static std::vector<std::string> SplitCodeList(std::string_view text) { return SplitFields(text, ';'); }
};

}  // namespace td
