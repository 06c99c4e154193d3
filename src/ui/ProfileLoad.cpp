// LoadDataSave: the whole profile, read once at start-up in a fixed order,
// and SaveSettingValue, which writes every setting.
//
// A value that is missing, empty or fails its check copy reads as the
// default beside it; the other keys are not affected.
#include "ui/ProfileLoad.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "core/Profile.h"
#include "core/SaveLoadData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "platform/DeviceInfo.h"
#include "platform/Services.h"
#include "ui/AllLanguages.h"

namespace td {

namespace {

// The enciphered value of a key, or `fallback` when there is none.
std::string Read(std::string_view key, std::string_view fallback = "") {
    std::string v = SaveLoadData::LoadData(std::string(key), true);
    return v.empty() ? std::string(fallback) : v;
}

int ReadInt(std::string_view key, std::string_view fallback) { return Modules::IntParseFast(Read(key, fallback)); }

int IndexOf(const std::vector<std::string>& list, const std::string& code) {
    const auto it = std::find(list.begin(), list.end(), code);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool Supported(int index) {
    return index >= 0 && index < static_cast<int>(AllLanguages::listSupport.size()) &&
           AllLanguages::listSupport[static_cast<size_t>(index)];
}

// The language choice. Answers whether the device's language was adopted
// (its settings still have to be written, once they are loaded).
bool ChooseLanguage() {
    if (Modules::autoCheckLang == 1) {
        const int index =
            IndexOf(AllLanguages::listLangShort, LanguageCountryCode(Services::Device().SystemLanguage()));
        if (index >= 0 && Supported(index)) {
            Modules::indexLanguage = index;
            Modules::autoCheckLang = 0;
            Modules::SaveCheckLanguage();
            return true;
        }
    }
    const int index = IndexOf(AllLanguages::listLangShort, Read(ProfileKeys::SaveSetLanguage, "EN"));
    if (index >= 0) {
        if (Supported(index)) Modules::indexLanguage = index;
    } else if (Supported(0)) {
        Modules::indexLanguage = 0;
    }
    return false;
}

void CheckVersion() {
    PreferenceStore& store = Services::Preferences();
    if (store.GetInt(std::string(ProfileKeys::SaveVersionCode), 0) == Modules::versionCode) return;
    // The stored track position belongs to another build's segment sets.
    // The ground height stays: it does not depend on the sets. Deleted
    // before the new version is stored, so an interrupted start deletes
    // again next time rather than keeping a stale position.
    for (std::string_view key : {ProfileKeys::SaveIndexTypeTerrain, ProfileKeys::SaveIndexRunTerrain,
                                 ProfileKeys::SavePointRunTerrain, ProfileKeys::SaveCodeRunTerrain})
        SaveLoadData::DeleteVar(std::string(key));
    store.SetInt(std::string(ProfileKeys::SaveVersionCode), Modules::versionCode);
    if (!store.Save()) TD_LOG_WARN("profile", "could not store the version code");
}

// Splits a stored "a;b;c" into ints. A value with fewer parts (an edited
// store) leaves the missing ones at 0; the caller decides what that means.
std::vector<int> ParseTriple(const std::string& text, bool& complete) {
    const std::vector<std::string> parts = ProfileFormat::SplitCodeList(text);
    complete = parts.size() >= 3;
    std::vector<int> out(3, 0);
    for (size_t i = 0; i < 3 && i < parts.size(); ++i) out[i] = Modules::IntParseFast(parts[i]);
    return out;
}

void CheckNewDay() {
    bool complete = false;
    const std::vector<int> old = ParseTriple(Read(ProfileKeys::SaveOldDay, "1;1;2000"), complete);
    const LocalDateTime now = Services::Device().Now();
    if (complete && old[0] == now.day && old[1] == now.month && old[2] == now.year) {
        Modules::newMissions = false;
        Modules::newChallenge = false;
        return;
    }
    Modules::newMissions = true;
    Modules::newChallenge = true;
    const std::string today = ProfileFormat::Integer(now.day) + ";" + ProfileFormat::Integer(now.month) + ";" +
                              ProfileFormat::Integer(now.year);
    if (!SaveLoadData::SaveData(std::string(ProfileKeys::SaveOldDay), today, true))
        TD_LOG_WARN("profile", "could not store the day of this start");
    Modules::coinMaxInvite = 5000;
    Modules::SaveCheckInviteFB();
}

std::string NetworkName(std::string_view key, const char* prefix) {
    std::string name = Read(key);
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (name.empty()) name = prefix + std::to_string(Random::Range(0, 1000));  // not stored
    return name;
}

}  // namespace

// The first five characters of the device id (all of it when shorter).
std::string KeyFromDeviceId(const std::string& id) {
    const std::u16string units = Utf8ToUtf16(id);
    if (units.size() < 5) TD_LOG_WARN("profile", "device id shorter than five characters; its whole text is the key");
    return Utf16ToUtf8(units.substr(0, std::min<size_t>(units.size(), 5)));
}

std::string LanguageCountryCode(std::string_view language) {
    // The device reports the language by its English name.
    static constexpr struct {
        const char* language;
        const char* country;
    } kCountries[] = {
        {"Russian", "RU"},
        {"French", "FR"},
        {"German", "DE"},
        {"Spanish", "ES"},
        {"Portuguese", "PT"},
        {"Arabic", "SA"},
        {"Japanese", "JP"},
        {"Korean", "KR"},
        {"Chinese", "CN"},
        {"ChineseSimplified", "CN"},
        {"ChineseTraditional", "CN"},
        {"Vietnamese", "VN"},
    };
    for (const auto& c : kCountries)
        if (language == c.language) return c.country;
    return "US";
}

void SaveSettingValue() {
    const auto& codes = AllLanguages::listLangShort;
    std::string code = "EN";
    if (Modules::indexLanguage >= 0 && Modules::indexLanguage < static_cast<int>(codes.size()))
        code = codes[static_cast<size_t>(Modules::indexLanguage)];
    else
        TD_LOG_WARN("profile", "language index %d has no code; stored as EN", Modules::indexLanguage);
    const struct {
        std::string_view key;
        std::string value;
    } values[] = {
        {ProfileKeys::SaveSetLanguage, code},
        {ProfileKeys::SaveSetVolumeBG, ProfileFormat::Integer(Modules::volumeBackground)},
        {ProfileKeys::SaveSetVolumeAT, ProfileFormat::Integer(Modules::volumeAction)},
        {ProfileKeys::SaveReducedEffect, ProfileFormat::Integer(Modules::reducedEffect)},
        {ProfileKeys::SaveSkyEffect, ProfileFormat::Integer(Modules::skyEffect)},
        {ProfileKeys::SaveSensitivity, ProfileFormat::Integer(Modules::valueSensitivity)},
        {ProfileKeys::SaveCountryEnemy, ProfileFormat::Integer(Modules::countryEnemy)},
        {ProfileKeys::SaveCurvedWorld, ProfileFormat::Integer(Modules::curvedWorld)},
    };
    for (const auto& v : values)
        if (!SaveLoadData::SaveData(std::string(v.key), v.value, true))
            TD_LOG_WARN("profile", "could not store '%.*s'", static_cast<int>(v.key.size()), v.key.data());
}

std::string SettleDeviceId() {
    DeviceInfo& device = Services::Device();
    PreferenceStore& store = Services::Preferences();
    const std::string key(ProfileKeys::SaveDeviceId);
    const std::string id = device.DeviceId();
    const std::string remembered = store.GetString(key);
    if (remembered == id) return id;
    if (IsDeviceIdText(remembered) && device.IdOrigin() == DeviceIdOrigin::New && device.RestoreDeviceId(remembered)) {
        TD_LOG_WARN("profile", "the device id was lost or damaged; restored the one this profile was written with");
        return device.DeviceId();
    }
    if (!remembered.empty()) {
        const std::string copy = store.KeepCopy("from-another-device");
        if (copy.empty())
            TD_LOG_WARN("profile", "this profile was written on another device and no copy of it could be kept");
        else
            TD_LOG_WARN("profile", "this profile was written on another device; its values are kept in %s",
                        copy.c_str());
    }
    store.SetString(key, id);
    if (!store.Save()) TD_LOG_WARN("profile", "could not store the device id");
    return id;
}

void LoadDataSave() {
    // 1. Values are checked with this device's own key.
    SaveLoadData::khoaBiMat = KeyFromDeviceId(SettleDeviceId());

    // 2-3. Records and stock.
    Modules::totalScore =
        static_cast<float>(ReadInt(ProfileKeys::SaveScore, ProfileFormat::Counter(Modules::totalScore)));
    Modules::totalCoin = ReadInt(ProfileKeys::SaveCoin, "0");
    Modules::totalKey = ReadInt(ProfileKeys::SaveKey, "0");
    Modules::totalSkis = ReadInt(ProfileKeys::SaveSkis, "5");
    Modules::totalHeadStart = ReadInt(ProfileKeys::SaveHeadStart, "3");
    Modules::totalScoreBooster = ReadInt(ProfileKeys::SaveScoreBooster, "0");

    // 4. Worn models.
    Modules::codeHeroUse = Read(ProfileKeys::SaveBodyHero, "001");
    Modules::codePetUse = Read(ProfileKeys::SaveBodyPet, "0");
    Modules::codeSkisUse = Read(ProfileKeys::SaveSkisHero, "001");

    // 5. Upgrades.
    Modules::levelUpgradeRocket = ReadInt(ProfileKeys::SaveLevelRocket, "0");
    Modules::levelUpgradePower = ReadInt(ProfileKeys::SaveLevelPower, "0");
    Modules::levelUpgradeMagnet = ReadInt(ProfileKeys::SaveLevelMagnet, "0");
    Modules::levelUpgradeXPoint = ReadInt(ProfileKeys::SaveLevelXPoint, "0");
    Modules::levelUpgradeCable = ReadInt(ProfileKeys::SaveLevelCable, "0");
    Modules::levelUpgradeSkis = ReadInt(ProfileKeys::SaveLevelSkis, "0");

    // 6. Unlocks: each field gets a new list.
    Modules::listHeroUnlock = ProfileFormat::SplitCodeList(Read(ProfileKeys::SaveHeroUnlock, "001"));
    Modules::listPetUnlock = ProfileFormat::SplitCodeList(Read(ProfileKeys::SavePetUnlock, "0"));
    Modules::listSkisUnlock = ProfileFormat::SplitCodeList(Read(ProfileKeys::SaveSkisUnlock, "001"));

    // 7-10. Flags and the language.
    Modules::bonusFacebook = Read(ProfileKeys::SaveBonusFacebook, "No");
    Modules::autoCheckLang = ReadInt(ProfileKeys::SaveCheckLanguage, "1");
    const bool adopted = ChooseLanguage();
    if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
    if (Modules::fbName == "Null") Modules::fbName = AllLanguages::Text("topNoName", Modules::indexLanguage);

    // 11. Settings. The sky effect is read too: every settings save writes
    // it, so a value never read would be overwritten by the default.
    Modules::volumeBackground = ReadInt(ProfileKeys::SaveSetVolumeBG, "1");
    Modules::volumeAction = ReadInt(ProfileKeys::SaveSetVolumeAT, "1");
    Modules::reducedEffect = ReadInt(ProfileKeys::SaveReducedEffect, "0");
    Modules::skyEffect = ReadInt(ProfileKeys::SaveSkyEffect, ProfileFormat::Integer(Modules::skyEffect));
    Modules::valueSensitivity = ReadInt(ProfileKeys::SaveSensitivity, "60");
    Modules::countryEnemy = ReadInt(ProfileKeys::SaveCountryEnemy, "1");
    Modules::curvedWorld = ReadInt(ProfileKeys::SaveCurvedWorld, "1");
    Modules::clickRate = ReadInt(ProfileKeys::SaveRateGame, "0");
    Modules::coinMaxInvite = ReadInt(ProfileKeys::SaveCheckInviteFB, "5000");
    // An adopted language is stored with the settings just read, not with
    // the defaults they had before: the player's volumes stay as they were.
    if (adopted) SaveSettingValue();

    // 12-13. The track position, unless it belongs to another version.
    CheckVersion();
    Modules::indexTypeTerrain = ReadInt(ProfileKeys::SaveIndexTypeTerrain, "0");
    Modules::indexRunTerrain = ReadInt(ProfileKeys::SaveIndexRunTerrain, "0");
    Modules::pointRunTerrain = ProfileFormat::ParseThousandths(Read(ProfileKeys::SavePointRunTerrain, "0"));
    Modules::pointHeroTerrain = ProfileFormat::ParseThousandths(Read(ProfileKeys::SavePointHeroTerrain, "0"));
    Modules::listCodeTerrain = Read(ProfileKeys::SaveCodeRunTerrain);

    // 14. The tutorial.
    Modules::gameGuide = Read(ProfileKeys::SaveGameGuide, "YES");

    // 15. A new day: new missions and challenges, a fresh invitation allowance.
    CheckNewDay();

    // 16. Missions and challenges.
    Modules::dataMissionsUse = Read(ProfileKeys::SaveDataMissions);
    Modules::dataChallengeUse = Read(ProfileKeys::SaveDataChallenge);
    Modules::dataMissionsOld = Read(ProfileKeys::SaveDataMissionsOld);
    Modules::dataChallengeOld = Read(ProfileKeys::SaveDataChallengeOld);

    // 17. Online names.
    Modules::namePlayOnline = NetworkName(ProfileKeys::NetworkNamePlay, "Play");
    Modules::nameRoomOnline = NetworkName(ProfileKeys::NetworkNameRoom, "Room");

    // 18. The first-play bonus and the duel record.
    bool complete = false;
    const std::vector<int> bonus = ParseTriple(Read(ProfileKeys::SaveBonusWinFirst, "0;0;0"), complete);
    if (!complete) TD_LOG_WARN("profile", "first-play bonus record has fewer than three parts; the rest read as 0");
    Modules::bonusFirst = bonus[0];
    Modules::bonusWin = bonus[1];
    Modules::totalWin = bonus[2];
}

}  // namespace td
