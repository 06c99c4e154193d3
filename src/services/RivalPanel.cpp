/*
 * Shows the next rival to beat and moves on as the runner's score passes each one. The rivals lie
 * in three parallel lists in Modules (names, scores, avatar addresses) with the next one at the
 * back, so the three must be popped together. CheckAvatarEnemy waits for the lists,
 * UpdateAvatarEnemy fills the panel, and LateUpdate then drives UpdatePanel during play.
 * Modules::totalScoreNow holds the score to beat throughout. The milestone rule for duel wins is
 * also here.
 */
#include "services/RivalPanel.h"

#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "services/AvatarImages.h"
#include "services/RivalParts.h"
#include "services/RunEffectViewEnemy.h"
#include "ui/AllLanguages.h"
#include "world/TerrainController.h"

namespace td {

using namespace rival_parts;

namespace {
RivalPanel* g_main = nullptr;
}  // namespace

std::string UpperName(const std::string& name) {
    // The bytes of a multi-byte UTF-8 character lie outside a to z, so accented letters pass
    // through whole.
    std::string out = name;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

RivalPanel* RivalPanel::Main() { return g_main; }
void RivalPanel::OnEnable() {
    // A panel enabled later does not push out the one already registered.
    if (!g_main) g_main = this;
}
RivalPanel::~RivalPanel() {
    if (g_main == this) g_main = nullptr;
}

void RivalPanel::OnDisable() {
    if (g_main == this) g_main = nullptr;
}

void RivalPanel::LateUpdate() {
    GameObject* panel = Panel();
    if (panel && panel->activeInHierarchy() && Modules::statusGame == StatusGame::play) UpdatePanel();
}

// With maxTime at 5, the first five calls that find no rivals each try again a second later; the
// sixth goes on without them. The counter is reset for the next run.
void RivalPanel::CheckAvatarEnemy() {
    if (Modules::fbNameEnemy.empty()) {
        ++Runtime;
        if (Runtime <= maxTime) {
            Invoke("CheckAvatarEnemy", 1, [this] { CheckAvatarEnemy(); });
            return;
        }
    }
    Runtime = 0;
    UpdateAvatarEnemy();
}

void RivalPanel::UpdateAvatarEnemy() {
    // In a duel the duel view comes up in place of the panel. The panel is filled below all the
    // same, so it is ready when RunEffectViewEnemy::HideEffect turns it on.
    if (Modules::startViewOnline) {
        if (GameObject* view = Modules::panelViewEnemy.Get()) {
            view->SetActive(true);
            if (auto* duel = view->GetComponent<RunEffectViewEnemy>()) duel->ResetView();
        }
    } else if (GameObject* panel = Panel()) {
        panel->SetActive(true);
    }
    Modules::totalScoreNow = Modules::totalScore;
    GameObject* panel = Panel();
    if (Modules::fbNameEnemy.empty()) {
        if (Modules::fbMyAvatar.sprite) {
            ShowAvatar(panel, Modules::fbMyAvatar.sprite);
            ShowName(panel, UpperName(Modules::fbName));
        } else {
            ShowAvatar(panel, Modules::iconAvatarNull.sprite);
            ShowName(panel, HighScoreText());
        }
        return;
    }
    ShowAvatar(panel, Modules::iconAvatarNull.sprite);
    // Not limited: the first picture must load even if another fetch started less than 0.2 s ago.
    LoadImage(Modules::fbAvatarEnemy.back(), false);
    ShowName(panel, UpperName(Modules::fbNameEnemy.back()));
    Modules::totalScoreNow = Modules::fbHighScore.back();
}

void RivalPanel::UpdatePanel() {
    GameObject* panel = Panel();
    // Reaching the score exactly counts as passing it. One rival is handled per call: with 500 and
    // 800 next and a score of 900, the first call passes 500 and the following one 800.
    if (Modules::totalScoreNow <= Modules::scorePlayer) {
        Image* avatar = ChildImage(panel, "Avatar");
        std::shared_ptr<const Sprite> shown = avatar ? avatar->sprite : nullptr;
        if (Modules::fbNameEnemy.empty()) {
            CreateEffectAvatar(shown, HighScoreText());
            if (panel) panel->SetActive(false);
            return;
        }
        // The passed rival's name and picture are taken off the panel before the next rival
        // overwrites them.
        Label* name = ChildLabel(panel, "TextHighScore");
        CreateEffectAvatar(shown, name ? name->text : std::string());
        const size_t n = Modules::fbNameEnemy.size();
        // The lists are popped only at the end, so the next rival is still at n - 2: of three,
        // index 2 was just passed and index 1 comes up.
        if (n > 1) {
            ShowAvatar(panel, Modules::iconAvatarNull.sprite);
            LoadImage(Modules::fbAvatarEnemy[n - 2]);
            ShowName(panel, UpperName(Modules::fbNameEnemy[n - 2]));
            Modules::totalScoreNow = Modules::fbHighScore[n - 2];
        } else if (panel) {
            panel->SetActive(false);
        }
        Modules::fbNameEnemy.pop_back();
        Modules::fbHighScore.pop_back();
        Modules::fbAvatarEnemy.pop_back();
        return;
    }
    // Rounded to a whole number: 1500 to beat with 1320.4 scored shows 180.
    if (Label* l = Modules::textHighScore.Get())
        l->SetText(
            std::to_string(static_cast<long long>(std::nearbyint(Modules::totalScoreNow - Modules::scorePlayer))));
}

void RivalPanel::CreateEffectAvatar(std::shared_ptr<const Sprite> newSprite, const std::string& newName) {
    // A reference, so writing to it below stores the time for the next call. Pop-ups closer than
    // 0.2 s to the last are dropped, not queued.
    float& last = OldTime(*this, true);
    const float now = Time::time();
    if (now - last < 0.2f) return;
    last = now;
    World* w = World::Current();
    GameObject* temp = effectAvatar.Get();
    GameObject* parent = containEffectAvatar.Get();
    if (!w || !temp) return;
    GameObject* pop = w->Instantiate(temp, parent ? &parent->transform() : nullptr);
    pop->SetActive(true);
    ShowAvatar(pop, newSprite ? newSprite : Modules::iconAvatarNull.sprite);
    ShowName(pop, newName);
    w->Destroy(pop, 1);
}

void RivalPanel::LoadImage(const std::string& url, bool limited) {
    float& last = OldTime(*this, false);
    const float now = Time::time();
    if (limited && now - last < 0.2f) return;
    last = now;
    // A picture that never comes leaves the stand-in up.
    FetchAvatar(*this, url, [](std::shared_ptr<const Sprite> s) {
        // The panel is looked up when the picture arrives, as it may be gone by then.
        if (GameObject* panel = Panel()) ShowAvatar(panel, s ? std::move(s) : Modules::iconAvatarNull.sprite);
    });
}

// The stage counts the milestones already settled, and skipped ones are paid along: reaching 10
// wins at stage 0 gives 1000 + 5000 = 6000, at stage 1 only 5000. Outside the ranges, or with the
// stage already reached, no coins are paid and the stage stays.
WinMilestone MilestoneForWin(int totalWinAfter, int bonusWinBefore) {
    WinMilestone m;
    m.bonusWinAfter = bonusWinBefore;
    if (totalWinAfter >= 3 && totalWinAfter <= 9 && bonusWinBefore == 0)
        m = {1000, 3, 1};
    else if (totalWinAfter >= 10 && totalWinAfter <= 29 && bonusWinBefore < 2)
        m = {bonusWinBefore == 0 ? 6000 : 5000, 10, 2};
    else if (totalWinAfter >= 30 && totalWinAfter <= 100 && bonusWinBefore < 3)
        m = {bonusWinBefore == 0 ? 16000 : bonusWinBefore == 1 ? 15000 : 10000, 30, 3};
    return m;
}

}  // namespace td
