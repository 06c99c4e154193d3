// The links' storage, and the shared record's operations that only pass a
// request up to the layer that owns it.
#include "core/RunLinks.h"

#include "core/Modules.h"

namespace td {

std::function<void()> RunLinks::resetMissions;
std::function<void()> RunLinks::resetChallenge;
std::function<void()> RunLinks::refreshMissionButtons;
std::function<void()> RunLinks::showMissionsChallenge;
std::function<void()> RunLinks::loadListEnemy;
std::function<void()> RunLinks::checkAvatarEnemy;
std::function<void()> RunLinks::checkShowAds;
std::function<void()> RunLinks::requestBanner;
std::function<void(ObjectHandle)> RunLinks::setStatusButShareVideo;
std::function<void()> RunLinks::resetAllItems;
std::function<void(ItemInformation&)> RunLinks::resetItem;
std::function<bool(Collider&)> RunLinks::clearBarrier;
std::function<void(bool)> RunLinks::setAllowHoverbike;
std::function<std::string(const GameObject&)> RunLinks::skisCode;
std::function<void(GameObject&)> RunLinks::chaserIdle;
std::function<std::optional<Vec3>(GameObject&)> RunLinks::chaserStartRun;
std::function<void(GameObject&)> RunLinks::chaserReStart;
std::function<void()> RunLinks::cameraCallStart;
std::function<void()> RunLinks::resetHeightFog;
std::function<void()> RunLinks::createButtonItemBuys;
std::function<void()> RunLinks::showRateBox;
std::function<void()> RunLinks::startHighScorePage;
std::function<void()> RunLinks::startAchievementPage;
std::function<void()> RunLinks::startOpenBoxPage;
std::function<void()> RunLinks::startShopPage;
std::function<void(TypeItems, const ImageRef&)> RunLinks::setPanelShowItem;

// A link added to the struct must be added here by hand as well, or a handler from one test stays
// connected in the next. Each chain groups links of one signature, because the empty function
// assigned on the right is then copied leftwards.
void RunLinks::Clear() {
    resetMissions = resetChallenge = refreshMissionButtons = showMissionsChallenge = nullptr;
    loadListEnemy = checkAvatarEnemy = checkShowAds = requestBanner = nullptr;
    setStatusButShareVideo = nullptr;
    resetAllItems = nullptr;
    resetItem = nullptr;
    clearBarrier = nullptr;
    setAllowHoverbike = nullptr;
    skisCode = nullptr;
    chaserIdle = chaserReStart = nullptr;
    // Kept out of the chaser chain above because this link returns an optional place while the
    // other two return nothing.
    chaserStartRun = nullptr;
    cameraCallStart = resetHeightFog = createButtonItemBuys = showRateBox = nullptr;
    startHighScorePage = startAchievementPage = startOpenBoxPage = startShopPage = nullptr;
    setPanelShowItem = nullptr;
}

// A connected handler takes over completely: the flag is written here only while the link is
// empty, so a handler that wants allowUseHoverbike to change has to write it itself. The test also
// matters because calling an empty std::function throws std::bad_function_call.
void Modules::SetAllowHoverbike(bool valueSet) {
    if (RunLinks::setAllowHoverbike)
        RunLinks::setAllowHoverbike(valueSet);
    else
        allowUseHoverbike = valueSet;
}

// There is no fallback state as in SetAllowHoverbike; with the link empty the request is dropped
// and nothing remembers it for a later connection.
void Modules::SetPanelShowItem(TypeItems codeItem, const ImageRef& icon) {
    if (RunLinks::setPanelShowItem) RunLinks::setPanelShowItem(codeItem, icon);
}

}  // namespace td
