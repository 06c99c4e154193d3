// The saves of the end of a run: coins, best score, keys, the unlocked
// boards and the first-play bonus triple. Each writes its field at once
// through the enciphered store.
#include <string>

#include "core/Modules.h"
#include "core/Profile.h"
#include "core/SaveLoadData.h"
#include "engine/core/Log.h"

namespace td {

namespace {

void Save(std::string_view key, const std::string& value) {
    if (!SaveLoadData::SaveData(std::string(key), value, true))
        TD_LOG_WARN("profile", "could not store '%.*s'", static_cast<int>(key.size()), key.data());
}

}  // namespace

void Modules::SaveCoin() { Save(ProfileKeys::SaveCoin, ProfileFormat::Counter(totalCoin)); }
void Modules::SaveScore() { Save(ProfileKeys::SaveScore, ProfileFormat::Counter(totalScore)); }
void Modules::SaveKey() { Save(ProfileKeys::SaveKey, ProfileFormat::Counter(totalKey)); }
void Modules::SaveListSkisUnlock() { Save(ProfileKeys::SaveSkisUnlock, ProfileFormat::CodeList(listSkisUnlock)); }
void Modules::SaveBonusWinFirst() {
    Save(ProfileKeys::SaveBonusWinFirst, ProfileFormat::Integer(bonusFirst) + ";" + ProfileFormat::Integer(bonusWin) +
                                             ";" + ProfileFormat::Integer(totalWin));
}

}  // namespace td
