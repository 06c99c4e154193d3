/*
 * Runs the rankings page: the score and coin figures, the player's character seen through a camera
 * fitted to a UI band, the list tabs, and the two boards built from server replies. CallStart
 * fills the page and starts the score post, PostScoreWaiting holds the board requests back until a
 * status flag lets them go, and BuildBoard turns each reply into rows. The figures and the game
 * status come from Modules, and showScorePlay has to be set before CallStart, which reads it and
 * clears it. The home, play and shop buttons bring the menu controls back before they hide the
 * page. The dump section at the end reports what the page shows.
 */
#include "services/PageAchievement.h"

#include <cmath>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/DumpValue.h"
#include "engine/core/StateDump.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "platform/Services.h"
#include "runner/HeroController.h"
#include "services/AvatarImages.h"
#include "services/LoadListEnemy.h"
#include "services/ServerRequests.h"
#include "ui/AllLanguages.h"
#include "ui/PageMainGame.h"
#include "world/EffectUpScore.h"

namespace td {

// Set by CallStart when empty and cleared in OnDestroy; the dump section reaches the page through
// it.
PageAchievement* PageAchievement::instance = nullptr;
bool PageAchievement::doubleCoinOffered = false;

namespace {

constexpr float kRowStep = 62;  // canvas units from one row to the next

std::string Rounded(float v) { return std::to_string(static_cast<long long>(std::nearbyint(v))); }

void SetLabel(const ComponentRef<Label>& l, const std::string& text) {
    if (Label* label = l.Get()) label->SetText(text);
}

// A label whose object carries an EffectUpScore hands the number to the effect; a label without
// one gets the rounded figure at once.
void CountUp(const ComponentRef<Label>& l, float to) {
    Label* label = l.Get();
    if (!label) return;
    if (auto* effect = label->gameObject()->GetComponent<EffectUpScore>())
        effect->StartEffect(to);
    else
        label->SetText(Rounded(to));
}

// An empty or dead handle is skipped, so callers need not check whether the scene has the object.
void Show(ObjectHandle h, bool on) {
    if (GameObject* o = h.Get()) o->SetActive(on);
}

// A null object, a missing child and a child without a Label all give null, so callers test just
// the result.
Label* ChildLabel(GameObject* o, const char* name) {
    Transform* t = o ? o->transform().Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<Label>() : nullptr;
}

void Click() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// The menu's controls and the run's HUD share the page's canvas and would
// draw through the character's band: they stay hidden while the page is
// open, and the menu's come back when it is left.
void ShowMenuControls(bool on) {
    PageMainGame* main = PageMainGame::Main();
    if (!main) return;
    Show(main->containUIMenu, on);
    // Hiding also takes the run's HUD away; the other direction leaves the HUD as it is.
    if (!on) Show(main->containUIPlay, false);
}

// A name the board gives as blank (the server stores a name that leaves
// nothing as "Null") shows the game's own no-name text.
bool BlankName(const std::string& name) { return name == "Null" || name.find_first_not_of(" \t") == std::string::npos; }

// The order is min x, min y, width, height, not two corners.
nlohmann::json RectJson(const Rect2& r) {
    return {DumpFloat(r.min.x), DumpFloat(r.min.y), DumpFloat(r.width()), DumpFloat(r.height())};
}

}  // namespace

// Component references are passed by their inner object handle. An object reference added to the
// class has to be listed here too, or the visitor does not see it.
void PageAchievement::VisitReferences(ReferenceVisitor& v) {
    for (ObjectHandle* h : {&textKey.object,        &textCoin.object,
                            &textHighScore.object,  &textHighCoin.object,
                            &fbScore.object,        &doubleCoin.object,
                            &ObjectDoubleCoin,      &PanelRewardVideoAds,
                            &listTempCountry,       &listTempMultiplayer,
                            &parentListCountry,     &parentListWorld,
                            &parentListMultiplayer, &parentListFriend,
                            &panelTopCountry,       &panelTopMultiplayer,
                            &panelLoadingB,         &panelLoadingC,
                            &panelLoadingD,         &buttonTopFriend,
                            &buttonTopCountry,      &buttonTopWorld,
                            &buttonTopMultiplayer,  &mainCharacter,
                            &heroCamera.object,     &heroView})
        v(*h);
    for (Caption& c : languageTexts) v(c.label.object);
}

// A caption is one text, or two joined by its middle part when keyEnd is set; without keyEnd the
// middle is ignored. So key, ": " and keyEnd give the first text, a colon and space, then the
// second text.
void PageAchievement::SetLanguageTexts() {
    const int i = Modules::indexLanguage;
    const auto& fonts = AllLanguages::listFontLangA;
    for (const Caption& c : languageTexts)
        if (Label* l = c.label.Get()) {
            std::string text = AllLanguages::Text(c.key, i);
            if (!c.keyEnd.empty()) text += c.middle + AllLanguages::Text(c.keyEnd, i);
            l->SetText(std::move(text));
            // A language index with no entry in the font list leaves the label with the font it
            // has.
            if (i >= 0 && i < static_cast<int>(fonts.size())) l->font = fonts[static_cast<size_t>(i)];
        }
}

// The test is on the whole hierarchy, so a page under a hidden parent counts as closed. The score
// post, the board requests, the avatar downloads and the dump all depend on it.
bool PageAchievement::Shown() const {
    GameObject* page = Modules::containAchievement.Get();
    return page && page->activeInHierarchy();
}

// The Back key takes the same path as the home button, including the click sound and the reset of
// a finished run.
void PageAchievement::Update() {
    Engine* engine = Engine::Current();
    if (engine && engine->input().GetKeyDown(Key::Back)) ButtonGoHomeClick();
}

// Drops the pending Blink and PostScoreWaiting calls, which otherwise keep scheduling themselves.
void PageAchievement::OnDisable() { CancelInvoke(); }

void PageAchievement::OnDestroy() {
    // Another instance may be the registered one, and destroying this one must not unregister it.
    if (instance == this) instance = nullptr;
}

// Placed again every time, so a changed screen size or a moved band needs no notification.
void PageAchievement::LateUpdate() { PlaceHeroCamera(); }

// The camera draws the part of the screen its band covers, wherever the
// screen's shape puts the band.
void PageAchievement::PlaceHeroCamera() {
    Camera* cam = heroCamera.Get();
    GameObject* view = heroView.Get();
    Engine* engine = Engine::Current();
    if (!cam || !view || !engine) return;
    const float sw = static_cast<float>(engine->input().screenWidth());
    const float sh = static_cast<float>(engine->input().screenHeight());
    auto* r = view->GetComponent<UIRect>();
    // Without a usable screen size the division below would fail; the camera then keeps its last
    // rectangle, as it does for an empty band.
    if (!r || sw <= 0 || sh <= 0) return;
    const Rect2 v = r->ScreenBounds();
    if (v.IsEmpty()) return;
    // The camera takes fractions of the screen as x, y, width and height. A band from pixel 100 to
    // 500 on a screen 1000 wide gives x 0.1 and width 0.4. The dump section reverses this to get
    // pixels again.
    cam->rect = {v.min.x / sw, v.min.y / sh, v.width() / sw, v.height() / sh};
}

// The character stands in the middle of its band, or at its left while
// the double-coins offer takes the right.
void PageAchievement::PlaceHeroView() {
    GameObject* view = heroView.Get();
    auto* r = view ? view->GetComponent<UIRect>() : nullptr;
    if (!r) return;
    GameObject* offer = ObjectDoubleCoin.Get();
    // This reads the offer's own switch, so the method has to run after the offer is shown or
    // hidden, as CallStart and RewardVideoDoubleCoin do.
    const float x = offer && offer->activeSelf() ? 0.0f : 0.5f;
    // Anchor and pivot share one fraction: at 0 the band's left edge is tied to its parent's left
    // edge, at 0.5 the two centres are tied together.
    r->anchorMin = r->anchorMax = {x, 0.5f};
    r->pivot = {x, 0.5f};
}

// Replaces the shown character with a clone of the template whose idHero matches
// Modules::codeHeroUse. The clone goes under the page object when there is one.
void PageAchievement::ShowHero(bool afterRun) {
    World* w = World::Current();
    if (!w) return;
    // The old clone goes before the search, so when no template matches the page has no character
    // and an empty handle rather than the previous hero.
    if (GameObject* old = mainCharacter.Get()) w->Destroy(old);
    mainCharacter = ObjectHandle{};
    GameObject* page = Modules::containAchievement.Get();
    for (ObjectHandle templ : Modules::listHeroUse) {
        const GameObject* t = templ.Get();
        const HeroController* info = t ? t->GetComponent<HeroController>() : nullptr;
        if (!info || info->idHero != Modules::codeHeroUse) continue;
        // After a run the character stands dazed, where it has a model for
        // that; otherwise (and without one) it idles as in the menu.
        const GameObject* stun = afterRun ? info->modelIdelStun.Get() : nullptr;
        const GameObject* source = stun ? stun : t;
        GameObject* clone =
            w->Instantiate(source, pointShowHero, Quat::Identity(), page ? &page->transform() : nullptr);
        if (!clone) return;
        clone->SetActive(true);
        clone->transform().SetLocalScale(scaleShowHero);
        clone->transform().SetEulerAngles({0, 180, 0});
        // The dazed model may come without a HeroController; the menu setup and the idle animation
        // are then skipped.
        if (auto* hero = clone->GetComponent<HeroController>()) {
            hero->SetupShowMenu(2);
            hero->CallAniMenu(hero->aniIdleMenu, 1, true);
        }
        mainCharacter = clone;
        return;
    }
}

// Fills the page each time it is opened, after a run or from the menu. The order matters: the run
// flag is read before it is cleared, and the offer is switched before PlaceHeroView looks at it.
void PageAchievement::CallStart() {
    if (!instance) instance = this;
    ShowMenuControls(false);
    SetLanguageTexts();
    // A blink still pending from an earlier opening would otherwise run alongside the one started
    // below.
    CancelInvoke("Blink");
    // A run that earned no coins has nothing to double, so the offer stays hidden even when it was
    // due.
    Show(ObjectDoubleCoin, doubleCoinOffered && Modules::coinPlayer > 0);
    const bool afterRun = Modules::showScorePlay;
    // The large figures show the run just finished, or the totals when the page is opened from the
    // menu. With a run of 120 and a total of 900, the large score heads for 120 while fbScore
    // below reads 900.
    const float bigScore = afterRun ? Modules::scorePlayer : Modules::totalScore;
    const float bigCoin = afterRun ? static_cast<float>(Modules::coinPlayer) : static_cast<float>(Modules::totalCoin);
    if (Button* b = doubleCoin.Get()) {
        b->interactable = afterRun;
        if (auto* img = b->gameObject()->GetComponent<Image>()) img->color = colorBlinkCoinA;
    }
    // The button was just given colour A, so this first call turns it to B at once.
    if (afterRun && doubleCoinOffered) Blink();
    SetLabel(textKey, std::to_string(Modules::totalKey));
    SetLabel(textCoin, std::to_string(Modules::totalCoin));
    CountUp(textHighScore, bigScore);
    CountUp(textHighCoin, bigCoin);
    SetLabel(fbScore, Rounded(Modules::totalScore));
    ShowHero(afterRun);
    PlaceHeroView();
    // The flag counts for one opening; unless it is set again, the next one shows the totals.
    Modules::showScorePlay = false;
    // The country list is the default when no list is active; otherwise the tab left open last
    // time stays.
    if (OpenTab().empty()) ShowList(parentListCountry);
    MarkTabs();

    Show(panelLoadingB, true);  // no request fills the world tab
    // A board from an earlier visit stays visible while its replacement is fetched, so the loading
    // panel appears just where there is none yet.
    Show(panelLoadingC, !panelTopCountry.Get());
    Show(panelLoadingD, !panelTopMultiplayer.Get());

    if (Shown()) {
        // With this device id no score is posted, and statusPost is set so that the boards are
        // requested without waiting.
        if (Services::Device().DeviceId() == "Null") {
            statusPost = true;
        } else {
            // A refused post is sent again a few times, further apart each
            // time; the boards load once it is in or given up on.
            postSettled = false;
            PostWithRetry(*this, ScorePostRequest, Modules::requestTime, Modules::maxTime,
                          LoadListEnemy::ScorePostAccepted, [this](bool accepted) {
                              // The result may be a refusal. postSettled is set in that case as
                              // well, and it is what ends the waiting when accepted is false.
                              statusPost = accepted;
                              postSettled = true;
                          });
        }
    }
    PostScoreWaiting();
}

// Checks once a second, by scheduling itself, until the post is accepted or settled, then asks for
// both boards. The two replies are independent and may arrive in either order.
void PageAchievement::PostScoreWaiting() {
    if (!statusPost && !postSettled) {
        Invoke("PostScoreWaiting", 1, [this] { PostScoreWaiting(); });
        return;
    }
    // The page may have been closed during the wait; the boards are then not requested.
    if (!Shown()) return;
    SendAndWait(*this, CountryBoardRequest(), Modules::requestTime, Modules::maxTime,
                [this](std::optional<std::string> reply) { BuildBoard(true, reply); });
    SendAndWait(*this, MultiplayerBoardRequest(), Modules::requestTime, Modules::maxTime,
                [this](std::optional<std::string> reply) { BuildBoard(false, reply); });
}

// Serves both boards: the flag picks the template, the parent, the avatar list, the handle and the
// position. Without a reply it returns before touching the board built earlier, which stays in
// place.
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
    // Slots are numbered from 0 for each build, so the pictures of the previous board have to go
    // first.
    avatars.clear();
    ObjectHandle& built = country ? panelTopCountry : panelTopMultiplayer;
    if (GameObject* old = built.Get()) w->Destroy(old);
    GameObject* board = w->Instantiate(temp, &parent->transform());
    board->SetActive(true);
    board->transform().SetLocalPosition(country ? pointListCountry : pointListMultiplayer);
    // Stored before the rows are looked up, so a board whose template lacks "Content" or "Item" is
    // still found and destroyed by the next build.
    built = board;
    // "Content" may sit inside a viewport of the board.
    Transform* content = board->transform().FindDeep("Content");
    Transform* item = content ? content->Find("Item") : nullptr;
    if (!item) return;
    const std::vector<BoardLine> lines = ParseBoard(*reply);
    int rows = 0;
    for (const BoardLine& line : lines) {
        // The first line fills the template row itself and the others fill clones of it, so clones
        // start with whatever the first row was given. That is why the settings below are written
        // for both outcomes.
        GameObject* row = line.index == 0 ? item->gameObject() : w->Instantiate(item->gameObject(), content);
        row->SetActive(true);
        if (auto* rect = row->GetComponent<UIRect>()) {
            rect->anchoredPosition = item->gameObject()->GetComponent<UIRect>()->anchoredPosition;
            // Rows are placed by the line's own index, not by their order in the reply: index 3
            // lies 3 * 62 = 186 units below the template. For index 0 the offset is zero, so the
            // template does not move.
            rect->anchoredPosition.y -= kRowStep * static_cast<float>(line.index);
        }
        // Every second row is tinted, starting with rank 2. The others keep the template's colour.
        if (line.index % 2 == 1)
            if (auto* bg = row->GetComponent<Image>()) bg->color = Modules::colorListLine;
        if (Label* l = ChildLabel(row, "Name")) {
            const bool blank = BlankName(line.name);
            l->SetText(blank ? AllLanguages::Text("topNoName", Modules::indexLanguage) : line.name);
            l->color = blank ? colorNoName : colorName;
        }
        if (Label* l = ChildLabel(row, "Score")) l->SetText(line.score);
        // The index counts from 0, the rank shown from 1.
        if (Label* l = ChildLabel(row, "Index")) l->SetText(std::to_string(line.index + 1));
        if (Transform* mark = row->transform().FindDeep("Verified")) mark->gameObject()->SetActive(line.verified);
        // Taken before the list grows, so it is the position of the entry added next. The callback
        // keeps this number rather than a pointer, because the vector may move its entries as more
        // rows are added.
        const size_t slot = avatars.size();
        avatars.emplace_back();
        Transform* avatarT = row->transform().Find("Avatar");
        ComponentRef<Image> avatarImage = avatarT ? avatarT->gameObject()->GetComponent<Image>() : nullptr;
        // While the picture downloads the row shows the spinner over an
        // empty frame; the spinner hides itself once the frame has a
        // picture: the player's, or the stand-in when the fetch fails.
        // A row with no address shows the stand-in (rows are cloned from
        // the first, which may be waiting for its own picture).
        const bool fetching =
            Shown() &&
            FetchAvatar(*this, line.avatar, [this, country, slot, avatarImage](std::shared_ptr<const Sprite> s) {
                Image* img = avatarImage.Get();
                // The row may be gone by the time the picture arrives, for example after the board
                // was rebuilt. Leaving here also keeps a late picture out of the new board's list.
                if (!img) return;
                auto& list = country ? listAvatarCountry : listAvatarMultiPlayer;
                if (s && slot < list.size()) list[slot] = s;
                img->sprite = s ? s : Modules::iconAvatarNull.sprite;
                img->color = {1, 1, 1, 1};
            });
        if (Image* img = avatarImage.Get()) {
            // No empty white square under the spinner.
            img->sprite = fetching ? nullptr : Modules::iconAvatarNull.sprite;
            img->color = {1, 1, 1, fetching ? 0.0f : 1.0f};
            if (Transform* spinner = img->transform().Find("Loading")) spinner->gameObject()->SetActive(fetching);
        }
        // Takes the highest index plus one, not the number of lines, so a gap still gets its
        // space: indexes 0, 1 and 4 give 5.
        rows = std::max(rows, line.index + 1);
    }
    // The first line may have been empty: the row template then stays hidden.
    if (lines.empty() || lines.front().index != 0) item->gameObject()->SetActive(false);
    // The scrolled area grows to fit the rows and is not shrunk: 20 rows need 20 * 62 + 8 = 1248
    // units, while a short list keeps the present height.
    if (auto* rect = content->gameObject()->GetComponent<UIRect>())
        rect->sizeDelta.y = std::max(rect->sizeDelta.y, kRowStep * static_cast<float>(rows) + 8);
    Show(country ? panelLoadingC : panelLoadingD, false);
}

// Switches the double-coins button between its two colour pairs and schedules itself again after
// half a second, so a full cycle takes one second. It goes on until "Blink" is cancelled.
void PageAchievement::Blink() {
    Button* b = doubleCoin.Get();
    if (!b) return;
    auto* img = b->gameObject()->GetComponent<Image>();
    Label* text = nullptr;
    if (b->gameObject()->transform().childCount() > 0)
        text = b->gameObject()->transform().GetChild(0)->gameObject()->GetComponent<Label>();
    // The button's colour is itself the state. The exact comparison works because the colour is
    // assigned from these same constants; a button without an image keeps the A text colour.
    const bool toB = img && img->color == colorBlinkCoinA;
    if (img) img->color = toB ? colorBlinkCoinB : colorBlinkCoinA;
    if (text) text->color = toB ? colorBlinkTextB : colorBlinkTextA;
    Invoke("Blink", 0.5f, [this] { Blink(); });
}

// Notes which bonus the video is for and opens the video panel. The coins are not added here but
// in RewardVideoDoubleCoin.
void PageAchievement::DoubleCoins() {
    Click();
    Modules::itemBonusViewAds = "DoubleCoins";
    Show(PanelRewardVideoAds, true);
}

// Adds the run's coins to the total once more. With coinPlayer 50 and totalCoin 500 the total
// becomes 550 and the run's figure counts to 100. Each call adds them again, so it must run once
// per reward.
void PageAchievement::RewardVideoDoubleCoin() {
    Modules::totalCoin += Modules::coinPlayer;
    // Saved at once: a player who leaves the game now keeps the coins.
    Modules::SaveCoin();
    SetLabel(textCoin, std::to_string(Modules::totalCoin));
    CountUp(textHighCoin, 2.0f * static_cast<float>(Modules::coinPlayer));
    // A pending blink would recolour the button after it is reset below.
    CancelInvoke("Blink");
    if (Button* b = doubleCoin.Get()) {
        b->interactable = false;
        if (auto* img = b->gameObject()->GetComponent<Image>()) img->color = colorBlinkCoinA;
    }
    // Hidden before PlaceHeroView runs, so that the character's band moves back to the middle.
    Show(ObjectDoubleCoin, false);
    PlaceHeroView();
}

// Each tab shows its own list and hides the other three, so two lists never
// lie over each other whatever order the tabs are tapped in.
void PageAchievement::ShowList(const ObjectHandle& list) {
    // The comparison is between the objects behind the handles. When the requested list has no
    // object, the others are still hidden.
    for (const ObjectHandle* l : {&parentListFriend, &parentListCountry, &parentListWorld, &parentListMultiplayer})
        Show(*l, l->Get() == list.Get());
}

// The open tab is not stored but read from the lists. Their own switch is tested, not the
// hierarchy, so the answer also holds while the page is hidden. An empty result means no list is
// active, which CallStart uses to pick the default.
std::string PageAchievement::OpenTab() const {
    struct Named {
        const ObjectHandle* list;
        const char* name;
    };
    for (const Named& n : {Named{&parentListFriend, "friend"}, Named{&parentListCountry, "country"},
                           Named{&parentListWorld, "world"}, Named{&parentListMultiplayer, "multiplayer"}})
        if (GameObject* o = n.list->Get(); o && o->activeSelf()) return n.name;
    return "";
}

// Works from OpenTab, so it has to run after ShowList; called earlier it would mark the previous
// tab.
void PageAchievement::MarkTabs() {
    const std::string open = OpenTab();
    struct Tab {
        const ObjectHandle* button;
        const char* name;
    };
    for (const Tab& t : {Tab{&buttonTopFriend, "friend"}, Tab{&buttonTopCountry, "country"},
                         Tab{&buttonTopWorld, "world"}, Tab{&buttonTopMultiplayer, "multiplayer"}}) {
        GameObject* b = t.button->Get();
        if (!b) continue;
        const bool on = open == t.name;
        if (auto* img = b->GetComponent<Image>()) img->color = on ? colorTabOn : colorTabOff;
        if (Label* caption = ChildLabel(b, "Caption")) {
            caption->color = on ? colorTabTextOn : colorTabTextOff;
            caption->outline = !on;  // dark on gold needs no outline
        }
        // The open tab's marker under its caption.
        if (Transform* mark = b->transform().Find("Mark")) mark->gameObject()->SetActive(on);
    }
}

void PageAchievement::ButtonTopFacebookClick() {
    Click();
    ShowList(parentListFriend);
    MarkTabs();
}
void PageAchievement::ButtonTopCountryClick() {
    Click();
    ShowList(parentListCountry);
    MarkTabs();
}
void PageAchievement::ButtonTopWorldClick() {
    Click();
    ShowList(parentListWorld);
    MarkTabs();
}
void PageAchievement::ButtonTopMultiplayerClick() {
    Click();
    ShowList(parentListMultiplayer);
    MarkTabs();
}

void PageAchievement::ButtonLoginFacebook() { Click(); }

void PageAchievement::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    // Raised before either call into the main page below, so it is already set whichever branch
    // runs.
    Modules::autoTapPlay = true;
    ShowMenuControls(true);
    Show(Modules::containMainGame, true);
    Show(Modules::containAchievement, false);
    PageMainGame* main = PageMainGame::Main();
    if (!main) return;
    // A finished run has to be reset first; otherwise the main page goes straight to its tap
    // check.
    if (Modules::statusGame == StatusGame::over)
        main->ResetGame();
    else
        main->CheckTapNow();
}

void PageAchievement::ButtonGoHomeClick() {
    Click();
    ShowMenuControls(true);
    Show(Modules::containMainGame, true);
    Show(Modules::containAchievement, false);
    // A game that is not over needs no reset, and the menu simply comes back.
    if (Modules::statusGame == StatusGame::over)
        if (PageMainGame* main = PageMainGame::Main()) main->ResetGame();
}

void PageAchievement::ButtonShopClick() {
    Click();
    // Checked before anything changes: without a shop object the page stays open instead of
    // closing onto nothing.
    if (!Modules::containShopItem.Get()) return;
    ShowMenuControls(true);  // under the shop, for when it goes back to the menu
    Show(Modules::containShopItem, true);
    Show(Modules::containAchievement, false);
    // Called once the shop is active and the page hidden; the hook may be unset.
    if (Links::startShopPage) Links::startShopPage();
}

void PageAchievement::AddDumpSection() {
    StateDump::AddSection("rankings", [] {
        using nlohmann::json;
        // Looked up at each dump, so the section can be registered before a page exists. A missing
        // or closed page reports null.
        PageAchievement* p = instance;
        if (!p || !p->Shown()) return json{{"rankings", nullptr}};
        json out;
        out["tab"] = p->OpenTab();
        // Which tab buttons are lit, as their colour shows.
        json lit = json::array();
        // Taken from the buttons, not from OpenTab, so a dump shows when the marking and the open
        // list disagree.
        for (const auto& [name, button] : {std::pair<const char*, ObjectHandle>{"friend", p->buttonTopFriend},
                                           {"country", p->buttonTopCountry},
                                           {"world", p->buttonTopWorld},
                                           {"multiplayer", p->buttonTopMultiplayer}})
            if (GameObject* b = button.Get())
                if (auto* img = b->GetComponent<Image>(); img && img->color == p->colorTabOn) lit.push_back(name);
        out["litTabs"] = lit;
        auto on = [](const ObjectHandle& o) { return o.Get() && o.Get()->activeInHierarchy(); };
        out["loading"] = {
            {"world", on(p->panelLoadingB)}, {"country", on(p->panelLoadingC)}, {"multiplayer", on(p->panelLoadingD)}};
        // The character: the screen box of its meshes as the page's camera
        // draws them, and the box the camera draws into.
        json hero = nullptr;
        Camera* cam = p->heroCamera.Get();
        Engine* engine = Engine::Current();
        GameObject* h = p->mainCharacter.Get();
        if (h && cam && engine && h->activeInHierarchy()) {
            const float sw = static_cast<float>(engine->input().screenWidth());
            const float sh = static_cast<float>(engine->input().screenHeight());
            // Turns the camera's fractions back into pixel corners; z and w hold width and height.
            // A rectangle with x 0.1 and width 0.4 on a 1000 pixel screen runs from 100 to 500.
            const Rect2 view{{cam->rect.x * sw, cam->rect.y * sh},
                             {(cam->rect.x + cam->rect.z) * sw, (cam->rect.y + cam->rect.w) * sh}};
            // Starts inside out, so the first corner replaces both ends. It is reported just when
            // at least one mesh was counted.
            Rect2 box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
            int meshes = 0;
            std::vector<MeshRenderer*> renderers;
            h->GetComponentsInChildren<MeshRenderer>(renderers);
            for (MeshRenderer* r : renderers) {
                if (!r->mesh || !r->gameObject()->activeInHierarchy()) continue;
                const Bounds b = r->mesh->bounds().Transformed(r->gameObject()->transform().localToWorldMatrix());
                ++meshes;
                // The three bits of k choose min or max per axis: k = 5 takes max x, min y and max
                // z. Boxes are measured, not vertices, so the result can be larger than the
                // visible shape.
                for (int k = 0; k < 8; ++k) {
                    const Vec3 c{k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                                 k & 4 ? b.max().z : b.min().z};
                    const Vec3 s =
                        cam->WorldToScreenPoint(c, static_cast<int>(view.width()), static_cast<int>(view.height()));
                    // The point was computed for a screen the size of the view, so the view's
                    // corner is added to place it on the whole screen.
                    const Vec2 at{view.min.x + s.x, view.min.y + s.y};
                    box.min = {std::min(box.min.x, at.x), std::min(box.min.y, at.y)};
                    box.max = {std::max(box.max.x, at.x), std::max(box.max.y, at.y)};
                }
            }
            const HeroController* info = h->GetComponent<HeroController>();
            hero = {{"id", info ? info->idHero : std::string()},
                    {"meshes", meshes},
                    {"rect", meshes > 0 ? RectJson(box) : json(nullptr)},
                    {"view", RectJson(view)}};
        }
        out["hero"] = hero;
        // Each built board's rows: the name as shown (cut or not), its size
        // and where it lies, and whether the board's frame shows it.
        json boards = json::object();
        for (const auto& [name, handle] : {std::pair<const char*, ObjectHandle>{"country", p->panelTopCountry},
                                           {"multiplayer", p->panelTopMultiplayer}}) {
            GameObject* board = handle.Get();
            Transform* content = board ? board->transform().FindDeep("Content") : nullptr;
            if (!content) continue;
            Transform* viewport = content->parent();
            // Without a UIRect on the parent of "Content" the frame is empty, and every row is
            // then reported as not shown.
            const Rect2 frame = viewport && viewport->gameObject()->GetComponent<UIRect>()
                                    ? viewport->gameObject()->GetComponent<UIRect>()->ScreenBounds()
                                    : Rect2{};
            json rows = json::array();
            for (int i = 0; i < content->childCount(); ++i) {
                GameObject* row = content->GetChild(i)->gameObject();
                // Leaves out the template row when BuildBoard has hidden it.
                if (!row->activeSelf()) continue;
                Label* n = ChildLabel(row, "Name");
                Label* rank = ChildLabel(row, "Index");
                Label* score = ChildLabel(row, "Score");
                auto* rr = row->GetComponent<UIRect>();
                if (!n || !rr) continue;
                const Rect2 nameRect = n->gameObject()->GetComponent<UIRect>()->ScreenBounds();
                // A row counts as shown when its height inside the frame falls short by at most
                // half a pixel: a row 62 high needs 61.5. Cutting at the sides is not considered.
                const Rect2 shown = frame.Intersect(rr->ScreenBounds());
                // The row's picture: the downloaded one, the stand-in, or
                // none yet (with the spinner over it while it downloads).
                const Transform* avatarT = row->transform().Find("Avatar");
                const Image* avatar = avatarT ? avatarT->gameObject()->GetComponent<Image>() : nullptr;
                const Transform* spinner = avatarT ? avatarT->Find("Loading") : nullptr;
                std::string picture = "none";
                if (avatar && avatar->sprite)
                    picture = avatar->sprite == Modules::iconAvatarNull.sprite ? "stand-in" : "downloaded";
                rows.push_back({{"index", rank ? rank->text : std::string()},
                                {"avatar", picture},
                                {"avatarLoading", spinner && spinner->gameObject()->activeInHierarchy()},
                                {"name", n->shownText()},
                                {"fontSize", DumpFloat(n->shownFontSize())},
                                {"nameRect", RectJson(nameRect)},
                                {"textWidth", DumpFloat(n->layout().width)},
                                {"score", score ? score->text : std::string()},
                                {"verified",
                                 [&] {
                                     Transform* m = row->transform().FindDeep("Verified");
                                     return m && m->gameObject()->activeInHierarchy();
                                 }()},
                                {"rect", RectJson(rr->ScreenBounds())},
                                {"shown", !frame.IsEmpty() && shown.height() >= rr->ScreenBounds().height() - 0.5f}});
            }
            boards[name] = rows;
        }
        out["boards"] = boards;
        return json{{"rankings", out}};
    });
}

}  // namespace td
