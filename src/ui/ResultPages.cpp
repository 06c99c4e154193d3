/*
 * Swaps one page container for another and fills the RunLinks hooks that lead from a run's end to
 * the high-score and box pages. ConnectResultPages looks the pages up through Modules, so their
 * containers must be registered before it runs.
 */
#include "ui/ResultPages.h"

#include "core/Modules.h"
#include "core/RunLinks.h"
#include "ui/PageHighScore.h"
#include "ui/PageMainGame.h"
#include "ui/PageOpenMysteryBox.h"
#include "ui/RunSupport.h"
#include "world/TerrainController.h"

namespace td {

void run::MovePage(ObjectHandle from, ObjectHandle container, const std::function<void()>& start) {
    // Both are tested before anything is hidden, so a move that cannot start leaves `from` as it
    // was and goes to the menu reset.
    if (container.Get() && start) {
        SetActive(container, true);
        SetActive(from, false);
        start();
        return;
    }
    if (PageMainGame* page = PageMainGame::Main()) page->ResetGame();
}

void run::HideRunInterface() {
    if (PageMainGame* page = PageMainGame::Main()) SetActive(page->containUIPlay, false);
}

void ConnectResultPages() {
    // A link only for a page the scene has: an empty one brings the menu back.
    RunLinks::startHighScorePage = nullptr;
    if (run::PageOn<PageHighScore>(Modules::containHighScore))
        RunLinks::startHighScorePage = [] {
            // Looked up again at each call, so a page gone since connecting is skipped.
            if (auto* page = run::PageOn<PageHighScore>(Modules::containHighScore)) page->CallStart();
        };
    RunLinks::startOpenBoxPage = nullptr;
    if (run::PageOn<PageOpenMysteryBox>(Modules::containOpenBox))
        RunLinks::startOpenBoxPage = [] {
            if (auto* page = run::PageOn<PageOpenMysteryBox>(Modules::containOpenBox)) page->CallStart();
        };
    TerrainController::showMessageBonusRoad = [](int typeMessage) { Modules::ShowMessageBonusRoad(typeMessage); };
}

}  // namespace td
