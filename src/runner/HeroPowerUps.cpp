// What the runner picks up and the power-ups it runs under: the pick-up
// handler, the effect of each kind, the worn models, the hoverboard's double
// tap, the running styles as power-ups come and go, the missions and the
// challenge letters, and the roof check that locks the head-start button.
//
// Timed power-ups keep their timer in their use panel (ui/PanelShowUseItem):
// the runner opens the panel, and the panel ends the power-up as it closes.
#include <algorithm>
#include <string>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"
#include "runner/PlaySparksSkis.h"
#include "runner/WornItems.h"
#include "world/HighItemsController.h"
#include "world/ItemInformation.h"
#include "world/MoveToMagnet.h"

namespace td {

namespace {

bool Tutorial() { return Modules::gameGuide == "YES"; }

// An index past the end of the icon list gives an empty image reference, so a short list costs the
// icon and not an out-of-range read.
ImageRef IconItem(size_t i) { return i < Modules::listIconItem.size() ? Modules::listIconItem[i] : ImageRef{}; }

void ShowObject(ObjectHandle h, bool on) {
    if (GameObject* o = h.Get()) o->SetActive(on);
}

void SetLabel(const LabelRef& label, const std::string& text) {
    if (Label* l = label.Get()) l->SetText(text);
}

// Hands the reward to the linked service; with none connected nothing is paid and only a debug
// line is left.
void Reward(int kind, int amount) {
    if (Links::bonusMissionsChallenge) {
        Links::bonusMissionsChallenge(kind, "", amount);
    } else {
        TD_LOG_DEBUG("runner", "no reward service; reward %d x %d not paid", kind, amount);
    }
}

}  // namespace

// With overwrite false only empty links are filled, so a handler installed earlier stays in place;
// with true all six are replaced. The lambdas capture nothing and get the runner as an argument,
// so connecting does not depend on a runner existing yet and no link holds on to an old one.
void ConnectPowerUps(bool overwrite) {
    const bool all = overwrite;
    if (all || !Links::useSkis) Links::useSkis = [](HeroController& h) { h.UseSkisNow(); };
    if (all || !Links::checkCeintBlock) Links::checkCeintBlock = [](HeroController& h) { h.CheckCeintBlock(); };
    if (all || !Links::setDownBonusRoad)
        Links::setDownBonusRoad = [](HeroController& h, int t) { h.SetDownBonusRoad(t); };
    if (all || !Links::removeProgress)
        Links::removeProgress = [](HeroController& h, TypeItems k) { h.RemoveProgress(k); };
    if (all || !Links::landBalloon)
        Links::landBalloon = [](HeroController& h, GameObject& ground) { h.LandBalloon(&ground); };
    if (all || !Links::playSparksSkis)
        Links::playSparksSkis = [](GameObject& board, bool leftSide) {
            if (auto* sparks = board.GetComponentInChildren<PlaySparksSkis>(true)) sparks->PlayParticle(leftSide);
        };
}

// Sorts a touched item into three paths: the balloon, gates and tunnel marks are dealt with here
// and return early, a coin must pass its own test first, and the rest go through the effect, the
// reset and RunFunctionItem. The item is looked for on the collider's parents too, so the collider
// may sit on a child of the object that carries ItemInformation.
void HeroController::OnTriggerEnter(Collider* other) {
    if (onlyShowMenu > 0 || !other || Modules::statusGame != StatusGame::play) return;
    GameObject* o = other->gameObject();
    ItemInformation* item = o ? o->GetComponentInParent<ItemInformation>() : nullptr;
    if (!item || !item->enabled()) return;
    GameObject* pick = item->gameObject();
    const TypeItems k = item->typeItem;
    // A copy taken before ResetItem and SetActive, so the effect and the lane choice use the place
    // where the item was touched.
    const Vec3 at = pick->transform().position();
    if (k == TypeItems::trampoline || k == TypeItems::roadBonus) transform().SetPosition(at);

    switch (k) {
        case TypeItems::balloon: {
            transform().SetPosition(at);
            // The old balloon has to go before myHotAirBalloon is overwritten, since the handle to
            // it is lost on the next line.
            DestroyBalloon();  // one still carried or waiting on the track
            myHotAirBalloon = CarryBalloon(*pick, at);
            item->ResetItem();
            pick->SetActive(false);
            RunFunctionItem(k, at.x, false);
            return;
        }
        case TypeItems::challenge:
            // RunFunctionItem is given only the kind, the x and the buying flag, so the letter and
            // its place in the word travel through these two fields.
            valueChallenge = item->valueText;
            indexChallenge = item->indexText;
            break;
        case TypeItems::nextGate:
            // The camera follows the gate's point for two seconds and then returns to the main
            // character. A gate without such a point is passed with no effect at all.
            if (GameObject* point = item->pointFllow.Get()) {
                itemCamera = pick;
                pick->transform().SetParent(nullptr, true);  // it stops moving with the track
                if (CameraController* cam = CameraController::Main()) {
                    cam->SetObjectFollow(point);
                    cam->SetTimeFollow(0.5f);
                }
                // itemCamera carries the gate over to this delayed call. Having been taken off the
                // track, the gate is destroyed here, and the handle is looked up again in case it
                // has gone in the meantime.
                Invoke("SetBackObjectFollow", 2, [this] {
                    if (CameraController* cam = CameraController::Main()) {
                        cam->ResetTimeFollow();
                        cam->SetObjectFollow(Modules::mainCharacter);
                    }
                    if (GameObject* gate = itemCamera.Get()) gate->world().Destroy(gate);
                    itemCamera = ObjectHandle{};
                });
            }
            return;
        // Tunnel marks only lock and unlock the hoverbike. They return before the code that resets
        // and hides an item, so they stay as they are.
        case TypeItems::startTunner:
            Modules::SetAllowHoverbike(false);
            return;
        case TypeItems::endTunner:
            Modules::SetAllowHoverbike(true);
            return;
        default:
            break;
    }

    HighItemsController* pool = HighItemsController::Main();
    if (k == TypeItems::coin) {
        // A coin on its way to a magnet, or still out of sight, is not there.
        if (MoveToMagnet::Pulled(*pick) || !item->ModelShown()) return;
        if (pool) pool->PlayEffectEatCoins(at);
    } else if (pool) {
        pool->PlayEffectEatItems(at);
    }
    item->ResetItem();
    // The trampoline and the bonus road stay in view after the touch; the other kinds that get
    // this far disappear.
    if (k != TypeItems::trampoline && k != TypeItems::roadBonus) pick->SetActive(false);
    RunFunctionItem(k, at.x, false);
}

// Applies the effect of one kind. For the timed kinds the model is put on only when the power-up
// is not already running, while the use panel is called up on each pick-up, so a second one never
// adds a second model. useBuy matters to the score booster alone.
void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    const ObjectHandle self = gameObject();
    auto attach = [&](ObjectHandle model, const char* name) { SetModelUseItem(self, codeBody, model, name, true); };
    auto addPoint = [&](int n) {
        Modules::ShowPanelEffectAddPoint(n, {0, 0, 0}, Modules::containEffectAddPoint, 0.3f);
        // The multiplier has already changed by now; its label waits the same 0.3 that is given to
        // the effect panel.
        Invoke("UpdateXPoint", 0.3f, [this] { UpdateXPoint(); });
    };
    switch (codeItem) {
        case TypeItems::coin:
            Modules::coinPlayer += 1;
            SetLabel(Modules::textCoinPlay, std::to_string(Modules::coinPlayer));
            break;
        case TypeItems::key:
            Modules::totalKey += 1;
            break;
        case TypeItems::sneaker:
            if (!Modules::usePower) {
                attach(Modules::itemShoeLeft, "ShoeLeft");
                attach(Modules::itemShoeRight, "ShoeRight");
                Modules::usePower = true;
            }
            Modules::SetPanelShowItem(TypeItems::sneaker, IconItem(1));
            break;
        case TypeItems::magnet: {
            // Remembered before the flag is set: a second magnet calls up the panel again but must
            // not change the style or restart the run clip.
            const bool wasOn = Modules::useMagnet;
            if (!wasOn) {
                attach(Modules::itemMagnet, "Magnet");
                Modules::useMagnet = true;
            }
            Modules::SetPanelShowItem(TypeItems::magnet, IconItem(2));
            if (!wasOn) SetAniAddMagnet();
            break;
        }
        case TypeItems::jetpack:
            // Lane, flight effect, clip and jump belong to the start of a flight. A jet pack taken
            // while one is already in use calls up its panel and leaves the ride undisturbed.
            if (!Modules::useRocket) {
                attach(Modules::itemRocket, "Rocket");
                SetLaneFollowItem(pointXItems);
                Modules::distanceEnemy = 2;
                Modules::useRocket = true;
                Modules::SetPanelShowItem(TypeItems::jetpack, IconItem(3));
                CreateEffectItemFly(1);
                SetAniAddRocket();
                JumpHero();
            } else {
                Modules::SetPanelShowItem(TypeItems::jetpack, IconItem(3));
            }
            break;
        case TypeItems::trampoline:
            // No check for a bounce already going on: each touch starts a new one. There is no
            // panel here, unlike with the other two flights.
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useJumper = true;
            // The style change ends a jet pack or cable ride, and with it their
            // flight effect; the trampoline's own comes after it.
            SetAniAddJumper();
            CreateEffectItemFly(0.75f);
            JumpHero();
            break;
        case TypeItems::xpoint:
            // Doubles the multiplier and remembers the amount added. With 3, numberXpoint becomes
            // 3 and the total 6; a booster bought meanwhile makes it 7, and RemoveXPointItem takes
            // off 3 to leave 4, so the booster survives. The test keeps a second pick-up from
            // doubling 6 to 12.
            if (!Modules::useXPoint) {
                Modules::numberXpoint = Modules::xPointPlayer;
                Modules::xPointPlayer += Modules::numberXpoint;
                addPoint(Modules::numberXpoint);
            }
            Modules::useXPoint = true;
            Modules::SetPanelShowItem(TypeItems::xpoint, IconItem(4));
            break;
        case TypeItems::hoverboard:
            Modules::totalSkis = std::min(Modules::totalSkis + 1, Modules::maxHoverboard);
            break;
        case TypeItems::scoreBooster:
            // A bought booster works at once and raises the multiplier by 1; one picked up on the
            // track goes into the stock, up to its limit.
            if (useBuy) {
                Modules::xPointPlayer += 1;
                addPoint(1);
            } else {
                Modules::totalScoreBooster = std::min(Modules::totalScoreBooster + 1, Modules::maxScorebooster);
            }
            break;
        case TypeItems::headStart:
            Modules::totalHeadStart = std::min(Modules::totalHeadStart + 1, Modules::maxHeadstart);
            break;
        case TypeItems::mysteryBox:
            Modules::totalMysteryBox += 1;
            break;
        case TypeItems::hoverbike:
            if (!Modules::useCable) {
                attach(Modules::itemCable, "Cable");
                SetLaneFollowItem(pointXItems);
                Modules::distanceEnemy = 2;
                Modules::useCable = true;
                Modules::SetPanelShowItem(TypeItems::hoverbike, IconItem(5));
                CreateEffectItemFly(1);
                SetAniAddCable();
                JumpHero();
            } else {
                Modules::SetPanelShowItem(TypeItems::hoverbike, IconItem(5));
            }
            break;
        case TypeItems::balloon:
            SetLaneFollowItem(pointXItems);
            // The balloon can interrupt a jet pack, cable or trampoline flight. SetAniAddBalloon
            // clears only their flags and models, so the extra speed and the widened collider have
            // to be undone here.
            RemoveEffectItemFly();
            ResetStatus();
            Modules::distanceEnemy = 2;
            // Outside the play status OnTriggerEnter ignores items and the swipes do nothing, and
            // RunMoveHero drops a lane change still under way.
            Modules::SetStatusGame(StatusGame::flyScene);
            SetAniAddBalloon();
            if (CameraController* cam = CameraController::Main()) cam->UpdateDeltaPoint({0, 3, 0});
            if (HighItemsController* pool = HighItemsController::Main()) pool->ResetAllItems();
            break;
        case TypeItems::missions:
            Modules::runItemMissions += 1;
            // The finished set is copied to the old data and saved before the current one is
            // cleared. Any item picked up after that fails both tests, because the count has
            // passed the total and the data is empty, so the reward is paid once.
            if (Modules::runItemMissions == Modules::totalItemMissions) {
                Modules::newMissions = false;
                Modules::dataMissionsOld = Modules::dataMissionsUse;
                Modules::SaveDataMissionsOld();
                Modules::dataMissionsUse.clear();
                Modules::SaveDataMissions();
                ShowObject(Modules::panelMissions, false);
                Reward(Modules::indexBonusMissions, Modules::totalBonusMissions);
            } else if (!Modules::dataMissionsUse.empty()) {
                if (Links::updateValueMissions) Links::updateValueMissions();
                ShowObject(Modules::panelMissions, true);
            }
            break;
        case TypeItems::challenge:
            // Letters count only in the word's order.
            if (indexChallenge != static_cast<int>(Modules::listTextColect.size())) break;
            // Getting here means the letter's index equals the number already held. With two
            // letters collected only index 2 passes; a repeat of 1 or an early 3 has been dropped
            // without touching the word.
            Modules::listTextColect.push_back(valueChallenge);
            if (Modules::listTextColect.size() == Modules::listTextRequire.size()) {
                Modules::newChallenge = false;
                Modules::dataChallengeOld = Modules::dataChallengeUse;
                Modules::SaveDataChallengeOld();
                Modules::dataChallengeUse.clear();
                Modules::SaveDataChallenge();
                ShowObject(Modules::panelChallenge, false);
                Reward(Modules::indexBonusChallenge, Modules::totalBonusChallenge);
            } else if (!Modules::dataChallengeUse.empty()) {
                if (Links::updateValueChallenge) Links::updateValueChallenge();
                ShowObject(Modules::panelChallenge, true);
                // The letters panel shows for two seconds after each new letter, whereas the
                // missions panel above stays up until the set is complete.
                Invoke("AudoHideChallenge", 2, [this] { AudoHideChallenge(); });
            }
            break;
        case TypeItems::roadBonus:
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useBonus = true;
            // The head start is locked for the road, and CheckCeintBlock leaves that lock alone as
            // long as useBonus is true.
            Modules::SetAllowHoverbike(false);
            Modules::SetStatusGame(StatusGame::bonusEffect);
            Modules::runAffterDownBonus = false;
            SetAniAddBonus();
            JumpHero();
            break;
        case TypeItems::boxBonus: {
            if (!Modules::useBonus) break;
            Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
            static constexpr int kAmount[] = {15, 15, 10, 7};
            // r is both the reward kind and, less one, the place in the table: 3 pays kAmount[2],
            // that is 10 of kind 3. The bounds and the length of the table have to change
            // together.
            const int r = Random::Range(1, 5);
            Reward(r, kAmount[r - 1]);
            SetDownBonusRoad(2);
            break;
        }
        case TypeItems::nextGate:
        case TypeItems::startTunner:
        case TypeItems::endTunner:
            break;
    }
}

void HeroController::UpdateXPoint() { SetLabel(Modules::textXPointPlay, "x" + std::to_string(Modules::xPointPlayer)); }

void HeroController::AudoHideChallenge() { ShowObject(Modules::panelChallenge, false); }

// Puts the runner straight into the lane of an item. Both lane numbers are set alike, so a lane
// change still running finds itself at its target and ends on the next RunMoveHero instead of
// pulling the runner away.
void HeroController::SetLaneFollowItem(float pointItems) {
    // The input is a world x, not a lane number. 1.6 rounds to 2 and gives lane 1, -1.6 gives -1,
    // while 1.4 rounds to 1 and still counts as the middle lane, because the test below asks for
    // more than 1.
    const float r = std::nearbyint(pointItems);
    const int lane = r < -1 ? -1 : (r > 1 ? 1 : 0);
    numberLaneOld = numberLaneNew = lane;
    const Vec3 p{moveLeftRight * static_cast<float>(lane), transform().position().y, 0};
    transform().SetPosition(p);
    oldPointBefore = p;
}

// Starts the flight effect: the speed factor, the particles and a collider twice as wide.
// speedMore scales the flight speed, 1 for the jet pack and the cable and 0.75 for the trampoline.
void HeroController::CreateEffectItemFly(float speedMore) {
    Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
    if (GameObject* par = Modules::parSpeedFly.Get())
        if (auto* ps = par->GetComponent<ParticleSystem>()) ps->Play();
    if (Transform* t = colliderTransform()) {
        Vec3 s = t->localScale();
        // Worked out from the original width and not the present one, so a second call in
        // mid-flight leaves it at double instead of four times.
        s.x = originScaleX * 2;
        t->SetLocalScale(s);
    }
}

// Undoes CreateEffectItemFly by writing fixed values, so calling it again, or with no flight
// effect on, changes nothing in the speed or the width.
void HeroController::RemoveEffectItemFly() {
    Modules::speedAddMoreUse = 1;
    if (GameObject* par = Modules::parSpeedFly.Get())
        if (auto* ps = par->GetComponent<ParticleSystem>()) ps->Stop();
    if (Transform* t = colliderTransform()) {
        Vec3 s = t->localScale();
        s.x = originScaleX;
        t->SetLocalScale(s);
    }
}

// Looks at the state and not at any clip: a board may be called only when none is out and no
// flight is going on.
bool HeroController::CheckAniAllowSkis() const { return !Modules::useSkis && !FlightActive(); }

// The work behind the double tap. It checks that a board may be used, lets the tutorial have its
// say, then spends one board, puts it on and changes the style. All refusals come before the count
// goes down, so a refused tap costs nothing.
void HeroController::UseSkisNow() {
    if (Modules::statusGame != StatusGame::play || Modules::useBonus || !CheckAniAllowSkis() || Modules::totalSkis <= 0)
        return;
    if (Tutorial()) {
        // Step 4 is where the tutorial waits for the board. What follows depends on the stock of
        // head starts: with none the tutorial ends here, otherwise it goes on to show the
        // hoverbike button.
        if (Modules::stepGuide == 4) {
            Modules::stepGuide = 5;
            GameObject* panel = Modules::panelGameGuide.Get();
            Transform* text = panel ? panel->transform().Find("TextGuide") : nullptr;
            Label* label = text ? text->gameObject()->GetComponent<Label>() : nullptr;
            auto say = [&](const char* key) {
                std::string words = Links::languageText ? Links::languageText(key) : std::string{};
                if (label && !words.empty()) label->SetText(std::move(words));
            };
            if (Modules::totalHeadStart <= 0) {
                say("playBeginMove");
                Modules::gameGuide = "NO";
                Modules::SaveGameGuide();
                // The guide is removed a second later, which leaves the closing text up for that
                // long.
                Invoke("RemoveGuide", 1, [] {
                    if (Links::removeGuide) Links::removeGuide();
                });
            } else {
                Modules::SetAllowHoverbike(true);
                say("playUseHoverbike");
                if (Transform* icon = panel ? panel->transform().Find("IconItemBuy") : nullptr)
                    if (auto* image = icon->gameObject()->GetComponent<Image>()) image->SetEnabled(true);
            }
        }
        // Tutorial() is asked again on purpose, since the block above may just have ended it. With
        // the tutorial over, or at step 5, the board comes out; at an earlier step the tap is
        // ignored.
        if (Tutorial() && Modules::stepGuide != 5) return;
    }
    Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
    Modules::SetPanelShowItem(TypeItems::hoverboard, IconItem(0));
    Modules::useSkis = true;
    Modules::totalSkis -= 1;
    Modules::SaveSkis();
    // skisNow keeps the board that is being worn; RemoveSkisItem clears it again.
    skisNow = SetModelUseItem(gameObject(), codeBody, mySkis, "Skis", true);

    // The style takes on the board before any clip plays. callSkis is passed only as the state of
    // the calling clip, so typeAniRun already names the run that belongs after it.
    if (typeAniRun == TypeAniRun::runNormal)
        typeAniRun = TypeAniRun::runSkis;
    else if (typeAniRun == TypeAniRun::runMagnet)
        typeAniRun = TypeAniRun::runSkisMagnet;
    Animation* a = player();
    // The empty test has to come first, because front() on an empty list is undefined. If the
    // player lacks the calling clip, the run clip with the board starts at once.
    if (!aniCallSkis.empty() && a && a->GetState(aniCallSkis.names.front())) {
        CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1, 0, -1);
    } else {
        RemoveSpeedSlow();
        CallAniNew(RunClipOf(typeAniRun), typeAniRun, false, 1, 0, -1);
    }
    ResetDown(false, false);
}

// setAni is false when the caller sets a style and clip of its own straight afterwards, as
// SetAniAddBonus does; the run clip would otherwise start only to be replaced. RemoveMagnetItem
// uses it the same way.
void HeroController::RemoveSkisItem(bool setAni) {
    Modules::useSkis = false;
    RemoveModelUseItem(gameObject(), "Skis");
    skisNow = ObjectHandle{};
    if (setAni) SetAniRemoveSkis();
}

void HeroController::RemovePowerItem() {
    Modules::usePower = false;
    RemoveModelUseItem(gameObject(), "ShoeLeft");
    RemoveModelUseItem(gameObject(), "ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
    Modules::useMagnet = false;
    RemoveModelUseItem(gameObject(), "Magnet");
    if (setAni) SetAniRemoveMagnet();
}

// With setAni the fall clip plays and the style returns to the ground. Without it the style still
// names the flight, and the caller has to set a new one. The speed, particles and collider width
// go back in both cases.
void HeroController::RemoveRocketItem(bool setAni) {
    Modules::useRocket = false;
    RemoveModelUseItem(gameObject(), "Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

// Unlike the jet pack and the cable, the trampoline puts no model on the runner, so there is none
// to take off.
void HeroController::RemoveJumperItem(bool setAni) {
    Modules::useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
    Modules::useCable = false;
    RemoveModelUseItem(gameObject(), "Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveXPointItem() {
    // The flag guards the subtraction: a second call finds it false and leaves the multiplier
    // alone.
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        UpdateXPoint();
    }
    Modules::useXPoint = false;
}

// Takes the models off by name without asking the flags, so one that is still on while its flag is
// already false goes too.
void HeroController::ResetItemUse() {
    for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"})
        RemoveModelUseItem(gameObject(), name);
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        UpdateXPoint();
    }
}

// Asks the panels of this kind to close. As closing ends the power-up, callers have to expect its
// flag and model to be gone afterwards.
void HeroController::RemoveProgress(TypeItems codeItem) {
    if (Links::closeItemPanels) Links::closeItemPanels(codeItem);
}

// True when the flag of a jet pack or cable and its open panel agree. A trampoline flight never
// counts, and without the link the answer is false.
bool HeroController::FlightPanelOpen() const {
    if (!Links::flightPanelOpen) return false;
    return (Modules::useRocket && Links::flightPanelOpen(TypeItems::jetpack)) ||
           (Modules::useCable && Links::flightPanelOpen(TypeItems::hoverbike));
}

// Moves the style to its twin with the magnet. On the trampoline or the bonus road the style stays
// as it is; after a bounce SetAniAfterFall reads useMagnet and brings the magnet in then.
void HeroController::SetAniAddMagnet() {
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            typeAniRun = TypeAniRun::runMagnet;
            break;
        case TypeAniRun::runSkis:
            typeAniRun = TypeAniRun::runSkisMagnet;
            break;
        case TypeAniRun::runRocket:
            typeAniRun = TypeAniRun::runRocketMagnet;
            break;
        case TypeAniRun::runCable:
            typeAniRun = TypeAniRun::runCableMagnet;
            break;
        default:
            break;
    }
    PlayRunStyle();
    ResetDown(false, false);
}

void HeroController::SetAniRemoveMagnet() {
    // The style is changed before the balloon check further down, so that the landing finds it
    // without the magnet even though no clip plays now.
    switch (typeAniRun) {
        case TypeAniRun::runMagnet:
            typeAniRun = TypeAniRun::runNormal;
            break;
        case TypeAniRun::runSkisMagnet:
            typeAniRun = TypeAniRun::runSkis;
            break;
        case TypeAniRun::runRocketMagnet:
            typeAniRun = TypeAniRun::runRocket;
            break;
        case TypeAniRun::runCableMagnet:
            typeAniRun = TypeAniRun::runCable;
            break;
        default:
            break;
    }
    // In the balloon its own clips run until the landing, which plays the
    // style: a run clip now would cut the pick-up clip whose end starts the
    // flight, and the runner would hang there for good.
    if (Modules::statusGame == StatusGame::flyScene) return;
    PlayRunStyle();
    ResetDown(false, false);
}

void HeroController::SetAniRemoveSkis() {
    // A flight style does not name the board, so in flight neither branch applies. RemoveSkisItem
    // has cleared useSkis by then, and SetAniAfterFall picks a style without the board on the way
    // down.
    if (typeAniRun == TypeAniRun::runSkisMagnet)
        typeAniRun = TypeAniRun::runMagnet;
    else if (typeAniRun == TypeAniRun::runSkis)
        typeAniRun = TypeAniRun::runNormal;
    if (Modules::statusGame == StatusGame::flyScene) return;  // as above: the balloon's clips run on
    PlayRunStyle();
    ResetDown(false, false);
}

void HeroController::SetAniAddRocket() {
    RemoveProgress(TypeItems::hoverbike);
    // The board is hidden and not removed: useSkis stays true through the flight, and
    // SetAniAfterFall goes back to a board style if it still is.
    skisHide = HideModelUseItem(gameObject(), "Skis");
    // Done by hand and not through RemoveCableItem, which also calls RemoveEffectItemFly and would
    // end the flight effect that RunFunctionItem has just started for the jet pack.
    if (Modules::useCable) {
        Modules::useCable = false;
        RemoveModelUseItem(gameObject(), "Cable");
    }
    Modules::useJumper = false;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
    PlayRunStyle();
}

// The mirror of SetAniAddRocket: the jet pack gives way to the cable, and its flag and model are
// cleared by hand for the same reason.
void HeroController::SetAniAddCable() {
    RemoveProgress(TypeItems::jetpack);
    skisHide = HideModelUseItem(gameObject(), "Skis");
    if (Modules::useRocket) {
        Modules::useRocket = false;
        RemoveModelUseItem(gameObject(), "Rocket");
    }
    Modules::useJumper = false;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
    PlayRunStyle();
}

void HeroController::SetAniAddJumper() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    skisHide = HideModelUseItem(gameObject(), "Skis");
    // Here the full removal is right, because RunFunctionItem starts the trampoline's effect only
    // after this method returns. false keeps the fall clips from playing just before the
    // trampoline's own.
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    typeAniRun = TypeAniRun::runJumper;
    CallAniNew(aniRunJumper, TypeAniRun::runJumper, false, 1, 0, -1);
    ResetDown(false, false);
}

void HeroController::SetAniAddBalloon() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    skisHide = HideModelUseItem(gameObject(), "Skis");
    Modules::useCable = false;
    RemoveModelUseItem(gameObject(), "Cable");
    Modules::useRocket = false;
    RemoveModelUseItem(gameObject(), "Rocket");
    Modules::useJumper = false;
    // Chooses the ground style for the landing from the board and magnet flags. The clip below
    // gets balloonUp only as its state, so that choice is kept during the ride.
    SetAniAfterFall();
    CallAniNew(aniMoveUp, TypeAniRun::balloonUp, false, 1, 0, -1);
}

// The bonus road is run with no power-ups. The panels are closed first and the leftovers removed
// after, each behind its own flag, since a closing panel may already have ended its power-up.
void HeroController::SetAniAddBonus() {
    for (TypeItems k : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                        TypeItems::jetpack, TypeItems::hoverbike})
        RemoveProgress(k);
    if (Modules::useSkis) RemoveSkisItem(false);
    if (Modules::usePower) RemovePowerItem();
    if (Modules::useMagnet) RemoveMagnetItem(false);
    if (Modules::useXPoint) RemoveXPointItem();
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    // With board and magnet both gone the plain style is the one that fits; runBonus is passed
    // only as the state of the clip.
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, 1, 0, -1);
}

// Chooses the fall clip from the flight style that is being left. From a ground style, or with an
// empty clip field, no fall clip plays and only the style is worked out anew.
void HeroController::SetAniRemoveJumperRocketCable() {
    switch (typeAniRun) {
        case TypeAniRun::runRocket:
        case TypeAniRun::runRocketMagnet:
            if (!aniFallRocket.empty()) CallAniNew(aniFallRocket, TypeAniRun::fallRocket, false, 1, 0, -1);
            break;
        case TypeAniRun::runJumper:
            if (!aniFallJumper.empty()) CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false, 1, 0, -1);
            break;
        case TypeAniRun::runCable:
        case TypeAniRun::runCableMagnet:
            if (!aniFallCable.empty()) CallAniNew(aniFallCable, TypeAniRun::fallCable, false, 1, 0, -1);
            break;
        default:
            break;
    }
    // Has to come last, as it overwrites the typeAniRun that the switch reads.
    SetAniAfterFall();
}

// Works out the ground style from the flags and not from the earlier style, so a magnet picked up
// or lost in flight is taken into account. With board and magnet both on it gives runSkisMagnet.
// The flags must be settled before the call.
void HeroController::SetAniAfterFall() {
    if (Modules::useSkis) {
        typeAniRun = Modules::useMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    } else {
        typeAniRun = Modules::useMagnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
    }
}

// Looks straight up from the runner for a roof. The tutorial and the bonus road set the hoverbike
// lock themselves, so the check keeps out of both.
void HeroController::CheckCeintBlock() {
    if (Modules::statusGame != StatusGame::play || Tutorial() || Modules::useBonus) return;
    GameObject* p = pointCheckRay.Get();
    // Without a ray point of its own the check starts from the runner's position.
    const Vec3 from = p ? p->transform().position() : transform().position();
    RaycastHit hit;
    if (!Physics::Raycast(from, Vec3::Up(), hit)) {
        Modules::SetAllowHoverbike(true);
        return;
    }
    GameObject* o = hit.gameObject();
    World* world = World::Current();
    // Layer 0 stands in when there is no world or it does not know the name, which shows as a
    // negative index.
    const int defaultLayer = world ? world->LayerIndex("Default") : 0;
    // Three outcomes: nothing overhead unlocks the hoverbike, a hit on another layer locks it, and
    // a hit on the default layer leaves the setting as it was.
    if (o && o->layer() != (defaultLayer < 0 ? 0 : defaultLayer)) Modules::SetAllowHoverbike(false);
}

}  // namespace td
