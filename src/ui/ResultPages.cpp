/*
 * Switches from one result page to the next and fills the Links hooks that start these pages at
 * the end of a run. A hook is set only if its page is found while connecting.
 */
#include "ui/ResultPages.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "ui/PageHighScore.h"
#include "ui/PageMainGame.h"
#include "ui/PageOpenMysteryBox.h"
#include "ui/RunBanners.h"
#include "ui/RunSupport.h"
#include "world/TerrainController.h"

namespace td {

void run::MovePage(ObjectHandle from, ObjectHandle container, const std::function<void()>& start) {
    // The new page is active before start runs, so its start code does not work on a hidden
    // container.
    if (container.Get() && start) {
        SetActive(container, true);
        SetActive(from, false);
        start();
        return;
    }
    // Neither container is switched on this path; the main page's reset takes over.
    if (PageMainGame* page = PageMainGame::Main()) page->ResetGame();
}

void run::HideRunInterface() {
    if (PageMainGame* page = PageMainGame::Main()) SetActive(page->containUIPlay, false);
}

void ConnectResultPages() {
    // A link only for a page the scene has: an empty one brings the menu back.
    Links::startHighScorePage = nullptr;
    if (run::PageOn<PageHighScore>(Modules::containHighScore))
        Links::startHighScorePage = [] {
            // Looked up again at each call, so no page pointer is held from connect time.
            if (auto* page = run::PageOn<PageHighScore>(Modules::containHighScore)) page->CallStart();
        };
    Links::startOpenBoxPage = nullptr;
    if (run::PageOn<PageOpenMysteryBox>(Modules::containOpenBox))
        Links::startOpenBoxPage = [] {
            if (auto* page = run::PageOn<PageOpenMysteryBox>(Modules::containOpenBox)) page->CallStart();
        };
    Links::showMessageBonusRoad = [](int typeMessage) { ShowMessageBonusRoad(typeMessage); };
}

}  // namespace td
