// The rankings page: the score and coins of the run just ended (or the best
// score and the coin total), the country and multiplayer boards with their
// avatars, and the ways back to the menu or into a run.
//
// A board is a template holding "Content" with one row "Item" (children
// "Avatar", "Name", "Score", "Index"); each reply rebuilds the tab's board
// from it. The page posts the best score first and asks for the boards
// only once the post is in and while the page is shown. The double-coins
// offer waits for the rewarded videos: its button stays hidden until then.
//
// Four tabs (friends, country, world, multiplayer) each show one list; the
// open tab's button is lit. The player's character stands on a small stage
// of its own, drawn by the page's camera into the band kept for it.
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
class Camera;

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
    // The tab buttons, lit (colorTabOn, caption colorTabTextOn) while their
    // list is the one shown.
    ObjectHandle buttonTopFriend, buttonTopCountry, buttonTopWorld, buttonTopMultiplayer;
    Color colorTabOn{1, 0.76f, 0.1f, 1}, colorTabOff{0.48f, 0.31f, 0.79f, 1};
    Color colorTabTextOn{0.16f, 0.08f, 0.03f, 1}, colorTabTextOff{1, 1, 1, 1};
    // The player's character, and the camera drawing it into heroView.
    Vec3 pointShowHero{}, scaleShowHero{1, 1, 1};
    ObjectHandle mainCharacter;
    ComponentRef<Camera> heroCamera;
    ObjectHandle heroView;
    // Row names in colorName; a blank one shows the no-name text in colorNoName.
    Color colorName{1, 1, 1, 1}, colorNoName{0.79f, 0.72f, 0.87f, 1};
    Vec3 pointListCountry{}, pointListMultiplayer{};
    ObjectHandle panelTopCountry, panelTopMultiplayer;
    ObjectHandle panelLoadingB, panelLoadingC, panelLoadingD;
    std::vector<std::shared_ptr<const Sprite>> listAvatarCountry, listAvatarMultiPlayer;
    Color colorBlinkCoinA{1, 1, 1, 1}, colorBlinkCoinB{0, 1, 0, 1};
    Color colorBlinkTextA{0, 0, 0, 1}, colorBlinkTextB{1, 1, 1, 1};
    // The page's captions by their language-table keys, written in the
    // player's language (its first face) each time the page opens.
    // A caption may be two texts around a fixed middle ("GET 10000 COINS").
    struct Caption {
        ComponentRef<Label> label;
        std::string key;
        std::string middle = {}, keyEnd = {};
    };
    std::vector<Caption> languageTexts;
    bool statusPost = false;
    bool postSettled = false;  // the score post was accepted or given up on
    // Whether the rewarded videos exist yet; without them the offer is not shown.
    static bool doubleCoinOffered;

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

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
    void ButtonLoginFacebook();  // sign-in is not offered yet: the click sound only

    // Builds a tab's board from a reply ("Country" or "Multiplayer").
    void BuildBoard(bool country, const std::optional<std::string>& reply);

    // Which list is shown: "friend", "country", "world", "multiplayer", or
    // "" when none is.
    std::string OpenTab() const;
    // The dump's "rankings" section: the open tab, the character as the
    // screen shows it, and each built board's rows as laid out.
    static void AddDumpSection();

private:
    void ShowList(const ObjectHandle& list);
    void MarkTabs();
    void ShowHero(bool afterRun);
    void PlaceHeroView();
    void PlaceHeroCamera();
    void PostScoreWaiting();
    void Blink();
    bool Shown() const;
};

}  // namespace td
