#include "services/PageAchievement.h"

#include <cmath>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "platform/Services.h"
#include "services/AvatarImages.h"
#include "services/LoadListEnemy.h"
#include "services/ServerRequests.h"
#include "ui/AllLanguages.h"
#include "ui/PageMainGame.h"
#include "world/EffectUpScore.h"

namespace td {

PageAchievement* PageAchievement::instance = nullptr;
bool PageAchievement::doubleCoinOffered = false;

namespace {

constexpr float kRowStep = 62;  // canvas units from one row to the next

std::string Rounded(float v) { return std::to_string(static_cast<long long>(std::nearbyint(v))); }

void SetLabel(const ComponentRef<Label>& l, const std::string& text) {
    if (Label* label = l.Get()) label->SetText(text);
}

void CountUp(const ComponentRef<Label>& l, float to) {
    Label* label = l.Get();
    if (!label) return;
    if (auto* effect = label->gameObject()->GetComponent<EffectUpScore>())
        effect->StartEffect(to);
    else
        label->SetText(Rounded(to));
}

void Show(ObjectHandle h, bool on) {
    if (GameObject* o = h.Get()) o->SetActive(on);
}

Label* ChildLabel(GameObject* o, const char* name) {
    Transform* t = o ? o->transform().Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<Label>() : nullptr;
}

void Click() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

}  // namespace

void PageAchievement::VisitReferences(ReferenceVisitor& v) {
    for (ObjectHandle* h :
         {&textKey.object, &textCoin.object, &textHighScore.object, &textHighCoin.object, &fbScore.object,
          &doubleCoin.object, &ObjectDoubleCoin, &PanelRewardVideoAds, &listTempCountry, &listTempMultiplayer,
          &parentListCountry, &parentListWorld, &parentListMultiplayer, &parentListFriend, &panelTopCountry,
          &panelTopMultiplayer, &panelLoadingB, &panelLoadingC, &panelLoadingD})
        v(*h);
    for (Caption& c : languageTexts) v(c.label.object);
}

void PageAchievement::SetLanguageTexts() {
    const int i = Modules::indexLanguage;
    const auto& fonts = AllLanguages::listFontLangA;
    for (const Caption& c : languageTexts)
        if (Label* l = c.label.Get()) {
            l->SetText(AllLanguages::Text(c.key, i));
            if (i >= 0 && i < static_cast<int>(fonts.size())) l->font = fonts[static_cast<size_t>(i)];
        }
}

bool PageAchievement::Shown() const {
    GameObject* page = Modules::containAchievement.Get();
    return page && page->activeInHierarchy();
}

void PageAchievement::Update() {
    Engine* engine = Engine::Current();
    if (engine && engine->input().GetKeyDown(Key::Back)) ButtonGoHomeClick();
}

void PageAchievement::OnDisable() { CancelInvoke(); }

void PageAchievement::CallStart() {
    if (!instance) instance = this;
    SetLanguageTexts();
    CancelInvoke("Blink");
    Show(ObjectDoubleCoin, doubleCoinOffered && Modules::coinPlayer > 0);
    const bool afterRun = Modules::showScorePlay;
    const float bigScore = afterRun ? Modules::scorePlayer : Modules::totalScore;
    const float bigCoin = afterRun ? static_cast<float>(Modules::coinPlayer) : static_cast<float>(Modules::totalCoin);
    if (Button* b = doubleCoin.Get()) {
        b->interactable = afterRun;
        if (auto* img = b->gameObject()->GetComponent<Image>()) img->color = colorBlinkCoinA;
    }
    if (afterRun && doubleCoinOffered) Blink();
    SetLabel(textKey, std::to_string(Modules::totalKey));
    SetLabel(textCoin, std::to_string(Modules::totalCoin));
    CountUp(textHighScore, bigScore);
    CountUp(textHighCoin, bigCoin);
    SetLabel(fbScore, Rounded(Modules::totalScore));
    Modules::showScorePlay = false;

    Show(panelLoadingB, true);  // no request fills the world tab
    Show(panelLoadingC, !panelTopCountry.Get());
    Show(panelLoadingD, !panelTopMultiplayer.Get());

    if (Shown()) {
        if (Services::Device().DeviceId() == "Null") {
            statusPost = true;
        } else {
            // A refused post is sent again a few times, further apart each
            // time; the boards load once it is in or given up on.
            postSettled = false;
            PostWithRetry(*this, ScorePostRequest, Modules::requestTime, Modules::maxTime,
                          LoadListEnemy::ScorePostAccepted, [this](bool accepted) {
                              statusPost = accepted;
                              postSettled = true;
                          });
        }
    }
    PostScoreWaiting();
}

void PageAchievement::PostScoreWaiting() {
    if (!statusPost && !postSettled) {
        Invoke("PostScoreWaiting", 1, [this] { PostScoreWaiting(); });
        return;
    }
    if (!Shown()) return;
    SendAndWait(*this, CountryBoardRequest(), Modules::requestTime, Modules::maxTime,
                [this](std::optional<std::string> reply) { BuildBoard(true, reply); });
    SendAndWait(*this, MultiplayerBoardRequest(), Modules::requestTime, Modules::maxTime,
                [this](std::optional<std::string> reply) { BuildBoard(false, reply); });
}

void PageAchievement::BuildBoard(bool country, const std::optional<std::string>& reply) {
    if (!reply) {
        if (country) Show(panelLoadingC, true);
        return;
    }
    World* w = World::Current();
    GameObject* temp = (country ? listTempCountry : listTempMultiplayer).Get();
    GameObject* parent = (country ? parentListCountry : parentListMultiplayer).Get();
    if (!w || !temp || !parent) return;
    auto& avatars = country ? listAvatarCountry : listAvatarMultiPlayer;
    avatars.clear();
    ObjectHandle& built = country ? panelTopCountry : panelTopMultiplayer;
    if (GameObject* old = built.Get()) w->Destroy(old);
    GameObject* board = w->Instantiate(temp, &parent->transform());
    board->SetActive(true);
    board->transform().SetLocalPosition(country ? pointListCountry : pointListMultiplayer);
    built = board;
    // "Content" may sit inside a viewport of the board.
    Transform* content = board->transform().FindDeep("Content");
    Transform* item = content ? content->Find("Item") : nullptr;
    if (!item) return;
    const std::vector<BoardLine> lines = ParseBoard(*reply);
    int rows = 0;
    for (const BoardLine& line : lines) {
        GameObject* row = line.index == 0 ? item->gameObject() : w->Instantiate(item->gameObject(), content);
        row->SetActive(true);
        if (auto* rect = row->GetComponent<UIRect>()) {
            rect->anchoredPosition = item->gameObject()->GetComponent<UIRect>()->anchoredPosition;
            rect->anchoredPosition.y -= kRowStep * static_cast<float>(line.index);
        }
        if (line.index % 2 == 1)
            if (auto* bg = row->GetComponent<Image>()) bg->color = Modules::colorListLine;
        if (Label* l = ChildLabel(row, "Name")) l->SetText(line.name);
        if (Label* l = ChildLabel(row, "Score")) l->SetText(line.score);
        if (Label* l = ChildLabel(row, "Index")) l->SetText(std::to_string(line.index + 1));
        const size_t slot = avatars.size();
        avatars.emplace_back();
        Transform* avatarT = row->transform().Find("Avatar");
        ComponentRef<Image> avatarImage = avatarT ? avatarT->gameObject()->GetComponent<Image>() : nullptr;
        if (Shown())
            FetchAvatar(*this, line.avatar, [this, country, slot, avatarImage](std::shared_ptr<const Sprite> s) {
                Image* img = avatarImage.Get();
                if (!img) return;
                auto& list = country ? listAvatarCountry : listAvatarMultiPlayer;
                if (slot < list.size()) list[slot] = s;
                img->sprite = s;
                img->color = {1, 1, 1, 1};
            });
        rows = std::max(rows, line.index + 1);
    }
    // The first line may have been empty: the row template then stays hidden.
    if (lines.empty() || lines.front().index != 0) item->gameObject()->SetActive(false);
    if (auto* rect = content->gameObject()->GetComponent<UIRect>())
        rect->sizeDelta.y = std::max(rect->sizeDelta.y, kRowStep * static_cast<float>(rows) + 8);
    Show(country ? panelLoadingC : panelLoadingD, false);
}

void PageAchievement::Blink() {
    Button* b = doubleCoin.Get();
    if (!b) return;
    auto* img = b->gameObject()->GetComponent<Image>();
    Label* text = nullptr;
    if (b->gameObject()->transform().childCount() > 0)
        text = b->gameObject()->transform().GetChild(0)->gameObject()->GetComponent<Label>();
    const bool toB = img && img->color == colorBlinkCoinA;
    if (img) img->color = toB ? colorBlinkCoinB : colorBlinkCoinA;
    if (text) text->color = toB ? colorBlinkTextB : colorBlinkTextA;
    Invoke("Blink", 0.5f, [this] { Blink(); });
}

void PageAchievement::DoubleCoins() {
    Click();
    Modules::itemBonusViewAds = "DoubleCoins";
    Show(PanelRewardVideoAds, true);
}

void PageAchievement::RewardVideoDoubleCoin() {
    Modules::totalCoin += Modules::coinPlayer;
    // Saved at once: a player who leaves the game now keeps the coins.
    Modules::SaveCoin();
    SetLabel(textCoin, std::to_string(Modules::totalCoin));
    CountUp(textHighCoin, 2.0f * static_cast<float>(Modules::coinPlayer));
    CancelInvoke("Blink");
    if (Button* b = doubleCoin.Get()) {
        b->interactable = false;
        if (auto* img = b->gameObject()->GetComponent<Image>()) img->color = colorBlinkCoinA;
    }
    Show(ObjectDoubleCoin, false);
}

void PageAchievement::ButtonTopFacebookClick() {
    Click();
    Show(parentListFriend, true), Show(parentListCountry, false), Show(parentListMultiplayer, false);
}
void PageAchievement::ButtonTopCountryClick() {
    Click();
    Show(parentListFriend, false), Show(parentListCountry, true), Show(parentListMultiplayer, false);
}
void PageAchievement::ButtonTopWorldClick() {
    Click();
    Show(parentListFriend, false), Show(parentListCountry, false), Show(parentListWorld, true);
}
void PageAchievement::ButtonTopMultiplayerClick() {
    Click();
    Show(parentListFriend, false), Show(parentListCountry, false), Show(parentListMultiplayer, true);
}

void PageAchievement::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::autoTapPlay = true;
    Show(Modules::containMainGame, true);
    Show(Modules::containAchievement, false);
    PageMainGame* main = PageMainGame::Main();
    if (!main) return;
    if (Modules::statusGame == StatusGame::over)
        main->ResetGame();
    else
        main->CheckTapNow();
}

void PageAchievement::ButtonGoHomeClick() {
    Click();
    Show(Modules::containMainGame, true);
    Show(Modules::containAchievement, false);
    if (Modules::statusGame == StatusGame::over)
        if (PageMainGame* main = PageMainGame::Main()) main->ResetGame();
}

void PageAchievement::ButtonShopClick() {
    Click();
    if (!Modules::containShopItem.Get()) return;
    Show(Modules::containShopItem, true);
    Show(Modules::containAchievement, false);
    if (Links::startShopPage) Links::startShopPage();
}

}  // namespace td
