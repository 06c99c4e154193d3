// What the main menu asks of pages and dialogs that come with later parts
// of the game: the characters and shop pages' starts, the free-hoverboard
// and free-key offers, and the mission and challenge texts. Each is empty
// until its owner connects it; an empty link does nothing, and the menu
// button that needs it stays hidden while its page or dialog is missing.
#pragma once

#include <functional>

namespace td {

class GameObject;

struct MenuLinks {
    MenuLinks() = delete;

    // Start the characters / shop page once its container is shown.
    static std::function<void()> startHeroPage;
    static std::function<void()> startShopPage;
    // Fill the free-hoverboard / free-key offer before it opens.
    static std::function<void(GameObject& box)> showFreeSkis;
    static std::function<void(GameObject& box)> showFreeKey;
    // The mission and challenge dialogs' texts, before they open.
    static std::function<void()> updateMissionsLanguage;
    static std::function<void()> updateChallengeLanguage;
    // The progress panels' values, before they show in a run.
    static std::function<void()> updateValueMissions;
    static std::function<void()> updateValueChallenge;

    // Every link empty again (tests).
    static void Clear();
};

// Connects the menu's side of the run and the language list: the progress
// panels at a run start, the page's captions after a language change.
void ConnectMainMenu();

}  // namespace td
