// The shared record's mission and challenge operations: the counters of the
// accepted records, the HUD progress panels and the reward.
#include <algorithm>
#include <string>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/MissionProgress.h"
#include "ui/OfferRecords.h"

namespace td {

// Splits UTF-8 text into its characters, so that an accented letter fills one place in the word:
// the bytes 4E C3 A9 give two letters, the second made of C3 A9.
std::vector<std::string> WordLetters(std::string_view word) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < word.size()) {
        const auto c = static_cast<unsigned char>(word[i]);
        // The lead byte tells the length of the sequence. A stray continuation byte or an invalid
        // lead counts as 1, so the loop moves on with every pass.
        size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        // A cut-off sequence still counts as one letter, so nothing is lost.
        len = std::min(len, word.size() - i);
        // Takes continuation bytes only: C3 followed by 41 yields C3 alone, and 41 starts the next
        // letter.
        size_t k = 1;
        while (k < len && (static_cast<unsigned char>(word[i + k]) & 0xC0) == 0x80) ++k;
        out.emplace_back(word.substr(i, k));
        i += k;
    }
    return out;
}

namespace {

// A null parent gives null back, so lookups can be nested and checked once at the end.
GameObject* Child(GameObject* o, const char* name) {
    if (!o) return nullptr;
    Transform* t = o->transform().Find(name);
    return t ? t->gameObject() : nullptr;
}

Label* LabelOf(GameObject* o) { return o ? o->GetComponent<Label>() : nullptr; }

}  // namespace

void ResetMissions() {
    // Without an accepted record the counters keep their earlier values; they are not cleared.
    if (Modules::dataMissionsUse.empty()) return;
    const std::vector<std::string> f = SplitRecordFields(Modules::dataMissionsUse);
    if (f.size() != kMissionRecordFields) return;  // only whole records are ever accepted
    Modules::indexItemMissions = Modules::IntParseFast(f[2]);
    Modules::totalItemMissions = Modules::IntParseFast(f[3]);
    Modules::indexBonusMissions = Modules::IntParseFast(f[4]);
    Modules::totalBonusMissions = Modules::IntParseFast(f[5]);
    Modules::runItemMissions = 0;
}

void ResetChallenge() {
    if (Modules::dataChallengeUse.empty()) return;
    const std::vector<std::string> f = SplitRecordFields(Modules::dataChallengeUse);
    if (f.size() != kChallengeRecordFields) return;
    Modules::listTextRequire = WordLetters(f[2]);
    Modules::listTextColect.clear();
    Modules::indexBonusChallenge = Modules::IntParseFast(f[3]);
    const size_t comma = f[4].find(',');
    // The field holds a range or a single amount. "100,500" draws between 100 and 500; "300" has
    // no comma, so the whole field is read and both ends are 300. A reversed range such as
    // "500,100" is not drawn from and pays its first number, 500.
    const int lo = Modules::IntParseFast(std::string_view(f[4]).substr(0, comma));
    const int hi = comma == std::string::npos ? lo : Modules::IntParseFast(std::string_view(f[4]).substr(comma + 1));
    Modules::totalBonusChallenge = hi > lo ? Random::Range(lo, hi) : lo;
}

void UpdateValueMissions() {
    GameObject* panel = Modules::panelMissions.Get();
    if (!panel) return;
    if (GameObject* icon = Child(panel, "IconMissions"))
        if (auto* image = icon->GetComponent<Image>()) {
            const int i = Modules::indexItemMissions;
            // An index outside the list leaves the picture as it was.
            if (i >= 0 && i < static_cast<int>(Modules::listMissions.size()))
                image->sprite = Modules::listMissions[static_cast<size_t>(i)].icon.sprite;
        }
    // The label sits on a child that has the same name as its parent, hence the double lookup.
    // With 3 of 10 items it reads 3/10.
    if (Label* l = LabelOf(Child(Child(panel, "TextMissions"), "TextMissions")))
        l->SetText(std::to_string(Modules::runItemMissions) + "/" + std::to_string(Modules::totalItemMissions));
}

void UpdateValueChallenge() {
    GameObject* content = Child(Modules::panelChallenge.Get(), "Content");
    if (!content) return;
    Transform& ct = content->transform();
    GameObject* first = nullptr;
    // Runs backwards because detaching a child shifts the ones after it; a forward loop would skip
    // some.
    for (int i = ct.childCount() - 1; i >= 0; --i) {
        GameObject* c = ct.GetChild(i)->gameObject();
        if (c->name() == "Text") {
            first = c;
            continue;
        }
        // Gone from the layout now; the object itself at the end of the frame.
        c->SetActive(false);
        c->transform().SetParent(nullptr, false);
        c->world().Destroy(c);
    }
    // The object named Text is both the first letter and the template for the others, so nothing
    // can be drawn without it.
    if (!first) return;
    constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
    constexpr Color kDark{0, 40.0f / 255, 70.0f / 255, 1};
    const size_t collected = Modules::listTextColect.size();
    // Only the number of collected letters counts, not which ones: with two collected, the first
    // two letters of the word turn yellow. An empty word leaves the template with its former text.
    for (size_t i = 0; i < Modules::listTextRequire.size(); ++i) {
        GameObject* o = first;
        if (i > 0) {
            o = content->world().Instantiate(first, &ct);
            // Only the template keeps its name, so the next refresh clears the copies.
            o->SetName("TextLetter");
        }
        o->SetActive(true);
        // Set for each letter, because a copy is cloned from the template after that has received
        // the first letter's text and colour.
        if (Label* l = LabelOf(o)) {
            l->SetText(Modules::listTextRequire[i]);
            l->color = i < collected ? kYellow : kDark;
        }
    }
}

}  // namespace td
