// The profile's save operations for stock, worn models, upgrades, unlocks,
// flags, missions and online names, and the stored date-times. Each one
// writes its field at once through the enciphered store and commits; there
// is no batching and nothing is written at exit.
#include <string>
#include <string_view>

#include "core/Modules.h"
#include "core/Profile.h"
#include "core/SaveLoadData.h"
#include "engine/core/Log.h"
#include "platform/Services.h"

namespace td {

namespace {

void Save(std::string_view key, const std::string& value) {
    if (!SaveLoadData::SaveData(std::string(key), value, true))
        TD_LOG_WARN("profile", "could not store '%.*s'", static_cast<int>(key.size()), key.data());
}

void SaveInteger(std::string_view key, int value) { Save(key, ProfileFormat::Integer(value)); }

// The six parts of a stored date-time, in writing order.
constexpr const char* kDateParts[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};

}  // namespace

// ---- stock (counters)
void Modules::SaveSkis() { Save(ProfileKeys::SaveSkis, ProfileFormat::Counter(totalSkis)); }
void Modules::SaveHeadStart() { Save(ProfileKeys::SaveHeadStart, ProfileFormat::Counter(totalHeadStart)); }
void Modules::SaveScoreBooster() { Save(ProfileKeys::SaveScoreBooster, ProfileFormat::Counter(totalScoreBooster)); }

// ---- worn models (texts)
void Modules::SaveBodyHero() { Save(ProfileKeys::SaveBodyHero, codeHeroUse); }
void Modules::SaveBodyPet() { Save(ProfileKeys::SaveBodyPet, codePetUse); }
void Modules::SaveSkisHero() { Save(ProfileKeys::SaveSkisHero, codeSkisUse); }

// ---- upgrade levels (integers)
void Modules::SaveLevelRocket() { SaveInteger(ProfileKeys::SaveLevelRocket, levelUpgradeRocket); }
void Modules::SaveLevelPower() { SaveInteger(ProfileKeys::SaveLevelPower, levelUpgradePower); }
void Modules::SaveLevelMagnet() { SaveInteger(ProfileKeys::SaveLevelMagnet, levelUpgradeMagnet); }
void Modules::SaveLevelXPoint() { SaveInteger(ProfileKeys::SaveLevelXPoint, levelUpgradeXPoint); }
void Modules::SaveLevelCable() { SaveInteger(ProfileKeys::SaveLevelCable, levelUpgradeCable); }
void Modules::SaveLevelSkis() { SaveInteger(ProfileKeys::SaveLevelSkis, levelUpgradeSkis); }

// ---- unlocks (code lists)
void Modules::SaveListHeroUnlock() { Save(ProfileKeys::SaveHeroUnlock, ProfileFormat::CodeList(listHeroUnlock)); }
void Modules::SaveListPetUnlock() { Save(ProfileKeys::SavePetUnlock, ProfileFormat::CodeList(listPetUnlock)); }

// ---- flags and data (texts)
void Modules::SaveBonusFacebook() { Save(ProfileKeys::SaveBonusFacebook, bonusFacebook); }
void Modules::SaveGameGuide() { Save(ProfileKeys::SaveGameGuide, gameGuide); }
void Modules::SaveDataMissions() { Save(ProfileKeys::SaveDataMissions, dataMissionsUse); }
void Modules::SaveDataChallenge() { Save(ProfileKeys::SaveDataChallenge, dataChallengeUse); }
void Modules::SaveDataMissionsOld() { Save(ProfileKeys::SaveDataMissionsOld, dataMissionsOld); }
void Modules::SaveDataChallengeOld() { Save(ProfileKeys::SaveDataChallengeOld, dataChallengeOld); }
// A name holding a blank or any other character outside the store's
// alphabet is written all the same but reads back as missing, so the next
// start makes a new one; SaveData logs it.
void Modules::SaveNetworkNamePlay() { Save(ProfileKeys::NetworkNamePlay, namePlayOnline); }
void Modules::SaveNetworkNameRoom() { Save(ProfileKeys::NetworkNameRoom, nameRoomOnline); }

// ---- integers
void Modules::SaveCheckLanguage() { SaveInteger(ProfileKeys::SaveCheckLanguage, autoCheckLang); }
void Modules::SaveCheckInviteFB() { SaveInteger(ProfileKeys::SaveCheckInviteFB, coinMaxInvite); }
void Modules::SaveRateGame() { SaveInteger(ProfileKeys::SaveRateGame, clickRate); }

// ---- stored date-times (plain ints)

void Modules::SaveNewDateTime(std::string_view firstSave) {
    const LocalDateTime now = Services::Device().Now();
    const int parts[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    PreferenceStore& store = Services::Preferences();
    const std::string prefix(firstSave);
    for (int i = 0; i < 6; ++i) store.SetInt(prefix + kDateParts[i], parts[i]);
    if (!store.Save()) TD_LOG_WARN("profile", "could not store the time '%s'", prefix.c_str());
}

LocalDateTime Modules::LoadOldDateTime(std::string_view firstSave) {
    const LocalDateTime now = Services::Device().Now();
    const int defaults[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    const PreferenceStore& store = Services::Preferences();
    const std::string prefix(firstSave);
    int parts[6];
    for (int i = 0; i < 6; ++i) parts[i] = store.GetInt(prefix + kDateParts[i], defaults[i]);
    LocalDateTime t;
    t.year = parts[0];
    t.month = parts[1];
    t.day = parts[2];
    t.hour = parts[3];
    t.minute = parts[4];
    t.second = parts[5];
    t.millisecond = 0;
    // An edited store, or a part filled in from today next to stored ones,
    // can name a day that does not exist; the count-downs then start now
    // rather than from nowhere.
    if (!t.IsValid()) {
        TD_LOG_WARN("profile", "stored time '%s' is not a date; using now", prefix.c_str());
        t = now;
        t.millisecond = 0;
    }
    return t;
}

}  // namespace td
