/*
 * Fills, switches and leaves the shop page. CallStart is the entry: it writes the captions, the
 * coin and key totals and the row data, rebuilds the pet list, then shows the panel that was open
 * last. ShowPanel and LoadPets share open_, so the list must be built before the panel is shown.
 * Purchases are left to the row components; the page gives them their data and wires the pet
 * buttons at run time. Both ways back to the main game go through Leave, and RegisterShopDump
 * reads the same rows back for the state dump.
 */
#include "ui/PageShopItems.h"

#include <string>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/StateDump.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "platform/Services.h"
#include "ui/AllLanguages.h"
#include "ui/ButtonPetFlyItem.h"
#include "ui/BuyItemController.h"
#include "ui/PageConstructHero.h"
#include "ui/PageMainGame.h"
#include "ui/PageOpenMysteryBox.h"
#include "ui/ResultPages.h"
#include "ui/RunSupport.h"
#include "ui/ShopRows.h"
#include "ui/UpgradesController.h"
#include "world/EffectUpScore.h"

namespace td {

using namespace shop_rows;

// Looks the page up on each call instead of keeping a pointer. The result can be null, so callers
// check it, as the dump below does.
PageShopItems* PageShopItems::Main() { return run::PageOn<PageShopItems>(Modules::containShopItem); }

// Passes each handle and label field of the page to the visitor. A reference field added to the
// header must be added here too, or the visitor never sees it.
void PageShopItems::VisitReferences(ReferenceVisitor& v) {
    for (LabelRef* l : {&textKey,
                        &textCoin,
                        &textHighScore,
                        &textBuyItemA,
                        &textBuyItemB,
                        &textUpgradeA,
                        &textUpgradeB,
                        &textSingleUse,
                        &textPlay,
                        &textHoverboard,
                        &textHoverboardNote,
                        &textChestBox,
                        &textChestBoxNote,
                        &textHeadStart,
                        &textHeadStartNote,
                        &textScoreBooster,
                        &textScoreBoosterNote,
                        &textJetpack,
                        &textJetpackNote,
                        &textSuperSneaker,
                        &textSuperSneakerNote,
                        &textMagnet,
                        &textMagnetNote,
                        &textMultiplier,
                        &textMultiplierNote,
                        &textHoverbike,
                        &textHoverbikeNote,
                        &textHoverboardU,
                        &textHoverboardUNote})
        v(l->object);
    // These two are lists of any length, so they are walked by element and need no change here
    // when the scene gets more rows.
    for (LabelRef& l : textBuy) v(l.object);
    for (ObjectHandle& h : listSingleItems) v(h);
    for (ObjectHandle* h : {&panelBuyItem, &panelUpgrades, &panelPetFly, &contentPet, &itemTempPet, &textNoPet,
                            &tabBuyItem, &tabUpgrades, &tabPetFly})
        v(*h);
}

// Run on opening the shop. The totals and rows are read again each time, because the page keeps no
// copy of the record itself.
void PageShopItems::CallStart() {
    run::HideRunInterface();
    ChangeAllLanguage();
    UpdateCoins();
    UpdateKeys();
    if (Label* l = textHighScore.Get())
        if (auto* effect = l->gameObject()->GetComponent<EffectUpScore>()) effect->StartEffect(Modules::totalScore);
    // The rows show what the record holds now (a run or the box page may
    // have changed it since).
    GameObject* root = gameObject()->transform().parent() ? gameObject()->transform().parent()->gameObject() : nullptr;
    // The page sits on a child of the shop container, so the search for upgrade rows starts one
    // level up. Without a parent the upgrade rows keep what they showed before.
    if (root) {
        std::vector<UpgradesController*> rows;
        root->GetComponentsInChildren<UpgradesController>(rows, true);
        for (UpgradesController* c : rows) c->LoadDataNow();
    }
    // Must come before ShowPanel: with an empty catalogue LoadPets moves open_ from 2 to 0, and
    // ShowPanel then opens the items instead of a panel whose tab is hidden.
    LoadPets();
    ShowPanel(open_);
}

void PageShopItems::UpdateCoins() { ShowCoins(textCoin); }
void PageShopItems::UpdateKeys() { run::SetText(textKey, std::to_string(Modules::totalKey)); }

// Rewrites the page's captions for the current language. It also reloads the single-use rows at
// the end, which is why CallStart loads only the upgrade rows itself.
void PageShopItems::ChangeAllLanguage() {
    run::SetLanguageText(textBuyItemA, "shopBuyItem");
    run::SetLanguageText(textBuyItemB, "shopBuyItem");
    run::SetLanguageText(textUpgradeA, "shopUpgrades");
    run::SetLanguageText(textUpgradeB, "shopUpgrades");
    run::SetLanguageText(textSingleUse, "shopSingleUse");
    run::SetLanguageText(textPlay, "menuPlay");
    for (const LabelRef& l : textBuy) run::SetLanguageText(l, "shopButtonBuy");
    const std::pair<LabelRef*, const char*> captions[] = {
        {&textHoverboard, "shopHoverboard"}, {&textChestBox, "shopChestBox"},
        {&textHeadStart, "shopHeadStart"},   {&textScoreBooster, "shopScoreBooster"},
        {&textJetpack, "shopJetpack"},       {&textSuperSneaker, "shopSneaker"},
        {&textMagnet, "shopCoinMagnet"},     {&textMultiplier, "shop2xMultiplier"},
        {&textHoverbike, "shopHoverbike"},   {&textHoverboardU, "shopHoverboard"}};
    for (const auto& [label, key] : captions) run::SetLanguageText(*label, key);
    const std::pair<LabelRef*, const char*> notes[] = {{&textHoverboardNote, "shopDetailHoverboard"},
                                                       {&textChestBoxNote, "shopDetailChestbox"},
                                                       {&textHeadStartNote, "shopDetailHeadstart"},
                                                       {&textScoreBoosterNote, "shopDetailScoreBooster"}};
    for (const auto& [label, key] : notes) run::SetLanguageText(*label, key, true);
    // The six upgrade notes share one sentence, fetched once, and each adds a space and its own
    // item name. The name uses the same key as the row's caption, so the two stay in step in every
    // language.
    const std::string more = run::LanguageText("shopDetailUpgrades");
    const std::pair<LabelRef*, const char*> upgradeNotes[] = {
        {&textJetpackNote, "shopJetpack"},     {&textSuperSneakerNote, "shopSneaker"},
        {&textMagnetNote, "shopCoinMagnet"},   {&textMultiplierNote, "shop2xMultiplier"},
        {&textHoverbikeNote, "shopHoverbike"}, {&textHoverboardUNote, "shopHoverboard"}};
    for (const auto& [label, key] : upgradeNotes) {
        run::SetText(*label, more + " " + run::LanguageText(key));
        SetFont(*label, true);
    }
    // Entries whose object is gone or that carry no BuyItemController are skipped, so the list may
    // hold other rows as well.
    for (ObjectHandle row : listSingleItems)
        if (GameObject* o = row.Get())
            if (auto* c = o->GetComponent<BuyItemController>()) c->LoadDataNow();
}

// Takes 0 for items, 1 for upgrades and 2 for pets; any other value would hide all three panels
// and light no tab. The choice stays in open_, so the next CallStart returns to it.
void PageShopItems::ShowPanel(int which) {
    open_ = which;
    run::SetActive(panelBuyItem, which == 0);
    run::SetActive(panelUpgrades, which == 1);
    run::SetActive(panelPetFly, which == 2);
    const ObjectHandle tabs[] = {tabBuyItem, tabUpgrades, tabPetFly};
    // The index in tabs must match the panel number: with which = 1 only tabUpgrades gets the lit
    // colour and the other two get the plain one.
    for (int i = 0; i < 3; ++i)
        if (GameObject* t = tabs[i].Get())
            if (auto* img = t->GetComponent<Image>())
                img->color = i == which ? Color::Hex(0xffc21a) : Color::Hex(0x7b4fc9);
}

void PageShopItems::ButtonBuyItemClick() {
    ClickSound();
    ShowPanel(0);
}

void PageShopItems::ButtonUpgradesClick() {
    ClickSound();
    ShowPanel(1);
}

void PageShopItems::ButtonBuyPetFlyClick() {
    ClickSound();
    ShowPanel(2);
}

// One row per pet of the catalogue, made from the row template.
void PageShopItems::LoadPets() {
    // Without the list holder or the row template nothing is touched, not even the pet tab, so the
    // panel stays as the scene set it up.
    GameObject* content = contentPet.Get();
    GameObject* templ = itemTempPet.Get();
    if (!content || !templ) return;
    Transform& t = content->transform();
    // Counts down because detaching a row shortens the child list; counting up would skip every
    // second row. Detaching also takes the old row out of the list before the new ones are added.
    // Everything under the content goes, so the row template has to live somewhere else.
    for (int i = t.childCount() - 1; i >= 0; --i) {
        GameObject* c = t.GetChild(i)->gameObject();
        c->SetActive(false);
        c->transform().SetParent(nullptr, false);
        c->world().Destroy(c);
    }
    const std::vector<CatalogueEntry> pets = PageConstructHero::Pets();
    // No pet to sell: no pet tab.
    run::SetActive(tabPetFly, !pets.empty());
    // Only the remembered panel is corrected here, nothing is shown yet. The ShowPanel call that
    // follows in CallStart makes it visible.
    if (pets.empty() && open_ == 2) open_ = 0;
    for (size_t i = 0; i < pets.size(); ++i) {
        GameObject* row = templ->world().Instantiate(templ, &t);
        row->SetActive(true);
        row->SetName("PetRow_" + pets[i].code);
        if (Transform* name = row->transform().FindDeep("TextName"))
            if (auto* l = name->gameObject()->GetComponent<Label>())
                l->SetText(AllLanguages::Text("heroInfoHoverboard", pets[i].note, Modules::indexLanguage));
        Transform* b = row->transform().FindDeep("ButtonBuyPet");
        auto* button = b ? b->gameObject()->GetComponent<ButtonPetFlyItem>() : nullptr;
        // A row without a usable buy button still shows its name but cannot be bought from.
        if (!button) continue;
        // The button knows its pet only by position, so the rows must follow the order of
        // PageConstructHero::Pets(): the third row carries index 2.
        button->codeIndexPet = static_cast<int>(i);
        button->textCoin = textCoin;
        if (Transform* cost = b->FindDeep("TextCost")) button->textCost = cost->gameObject()->GetComponent<Label>();
        if (auto* click = b->gameObject()->GetComponent<Button>()) {
            // The listener keeps a handle and not the raw pointer, since the rows are destroyed
            // and made again on every opening. A click that arrives after its row is gone then
            // finds null and does nothing.
            const ObjectHandle self = b->gameObject();
            click->onClick.AddListener([self] {
                if (GameObject* o = self.Get())
                    if (auto* p = o->GetComponent<ButtonPetFlyItem>()) p->ButtonBuyPetClick();
            });
        }
        // Comes last, once the index and the labels are set, so that the button refreshes itself
        // for the right pet.
        button->Refresh();
    }
}

// Swaps the two containers and nothing more; whether the run is reset or started is up to the
// caller.
void PageShopItems::Leave() {
    run::SetActive(Modules::containMainGame, true);
    run::SetActive(Modules::containShopItem, false);
}

// Leaves the shop straight into a run. autoTapPlay is set before ResetGame or CheckTapNow is
// called, so either can already see it. A finished run has to be reset first, any other state goes
// on with the tap check.
void PageShopItems::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::autoTapPlay = true;
    Leave();
    PageMainGame* main = PageMainGame::Main();
    if (!main) return;
    if (Modules::statusGame == StatusGame::over)
        main->ResetGame();
    else
        main->CheckTapNow();
}

// Goes back without asking for a run: autoTapPlay is left alone, and the main page is reset only
// when the last run is over. The back key ends up here too.
void PageShopItems::ButtonGoHomeClick() {
    ClickSound();
    Leave();
    if (Modules::statusGame == StatusGame::over)
        if (PageMainGame* main = PageMainGame::Main()) main->ResetGame();
}

// Without an achievement page the player stays in the shop, because the check comes before either
// container is switched.
void PageShopItems::ButtonRankClick() {
    ClickSound();
    if (!Modules::containAchievement.Get()) return;
    run::SetActive(Modules::containAchievement, true);
    run::SetActive(Modules::containShopItem, false);
    // The page is started through a hook that may be unset; the containers have been swapped by
    // then in either case.
    if (Links::startAchievementPage) Links::startAchievementPage();
}

// The dump's "shop" section: each row as a player reads it (its stock or
// error line and whether that shows in the error colour, its price, the
// level bar's fill), while the shop is open.
void RegisterShopDump() {
    // While the shop is closed the section is still written, with an empty list, so a reader of
    // the dump can count on the key being there.
    StateDump::AddSection("shop", [] {
        nlohmann::json rows = nlohmann::json::array();
        PageShopItems* page = PageShopItems::Main();
        if (!page || !run::IsActive(Modules::containShopItem)) return nlohmann::json{{"shop", rows}};
        auto text = [](const LabelRef& l) { return LabelText(l); };
        // Tests for a reddish colour by range, not for one exact value: (1, 0.2, 0.2) counts as
        // red, while white (1, 1, 1) fails on green and blue.
        auto red = [](const LabelRef& l) {
            const Label* x = l.Get();
            return x && x->color.r > 0.9f && x->color.g < 0.4f && x->color.b < 0.4f;
        };
        for (ObjectHandle h : page->listSingleItems) {
            GameObject* row = h.Get();
            auto* c = row ? row->GetComponent<BuyItemController>() : nullptr;
            if (!c) continue;
            std::string price;
            if (Transform* cost = row->transform().FindDeep("TextCost"))
                if (auto* l = cost->gameObject()->GetComponent<Label>()) price = l->text;
            rows.push_back({{"name", row->name()},
                            {"line", text(c->textTotal)},
                            {"lineRed", red(c->textTotal)},
                            {"price", price}});
        }
        // Upgrade rows are found by searching from the container, as the page has no list of them.
        // They are added after the single-use rows and have a "fill" that those lack.
        std::vector<UpgradesController*> ups;
        if (GameObject* root = Modules::containShopItem.Get())
            root->GetComponentsInChildren<UpgradesController>(ups, true);
        for (UpgradesController* u : ups) {
            float fill = 0;
            if (GameObject* p = u->progressBox.Get())
                if (auto* img = p->GetComponent<Image>()) fill = img->fillAmount;
            const Label* note = u->textNote.Get();
            // A hidden note may still hold old text, so its line is reported as empty and not red
            // unless the label is really on screen.
            const bool showing = note && note->gameObject()->activeInHierarchy();
            rows.push_back({{"name", u->gameObject()->name()},
                            {"price", text(u->textCost)},
                            {"fill", fill},
                            {"line", showing ? note->text : std::string()},
                            {"lineRed", showing && red(u->textNote)}});
        }
        return nlohmann::json{{"shop", rows}};
    });
}

void PageShopItems::Update() {
    Engine* engine = Engine::Current();
    if (engine && engine->input().GetKeyDown(Key::Back)) ButtonGoHomeClick();
}

}  // namespace td
