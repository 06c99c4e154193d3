// The rankings page: the score and coins of the run just ended (or the best
// score and the coin total), the country and multiplayer boards with their
// avatars, and the ways back to the menu or into a run.
//
// A board is a template holding "Content" with one row "Item" (children
// "Avatar", "Name", "Score", "Index"); each reply rebuilds the tab's board
// from it. The page posts the best score first and asks for the boards
// only once the post is in and while the page is shown. The double-coins
// offer waits for the rewarded videos: its button stays hidden until then.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace td {

struct Sprite;

class PageAchievement : public Component {
    TD_COMPONENT(PageAchievement)
public:
    static PageAchievement* instance;

    ComponentRef<Label> textKey, textCoin;
    ComponentRef<Label> textHighScore, textHighCoin;  // count up (EffectUpScore on the same object)
    ComponentRef<Label> fbScore;
    ComponentRef<Button> doubleCoin;
    ObjectHandle ObjectDoubleCoin;
    ObjectHandle PanelRewardVideoAds;
    ObjectHandle listTempCountry, listTempMultiplayer;
    ObjectHandle parentListCountry, parentListWorld, parentListMultiplayer, parentListFriend;
    Vec3 pointListCountry{}, pointListMultiplayer{};
    ObjectHandle panelTopCountry, panelTopMultiplayer;
    ObjectHandle panelLoadingB, panelLoadingC, panelLoadingD;
    std::vector<std::shared_ptr<const Sprite>> listAvatarCountry, listAvatarMultiPlayer;
    Color colorBlinkCoinA{1, 1, 1, 1}, colorBlinkCoinB{0, 1, 0, 1};
    Color colorBlinkTextA{0, 0, 0, 1}, colorBlinkTextB{1, 1, 1, 1};
    // The page's captions by their language-table keys, written in the
    // player's language (its first face) each time the page opens.
    struct Caption {
        ComponentRef<Label> label;
        std::string key;
    };
    std::vector<Caption> languageTexts;
    bool statusPost = false;
    bool postSettled = false;  // the score post was accepted or given up on
    // Whether the rewarded videos exist yet; without them the offer is not shown.
    static bool doubleCoinOffered;

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;
    void OnDisable() override;

    void CallStart();
    void SetLanguageTexts();
    void RewardVideoDoubleCoin();
    void DoubleCoins();
    void ButtonTopCountryClick();
    void ButtonTopWorldClick();
    void ButtonTopMultiplayerClick();
    void ButtonTopFacebookClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonShopClick();

    // Builds a tab's board from a reply ("Country" or "Multiplayer").
    void BuildBoard(bool country, const std::optional<std::string>& reply);

private:
    void PostScoreWaiting();
    void Blink();
    bool Shown() const;
};

}  // namespace td
