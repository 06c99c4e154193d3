/*
 * Loads runner, chaser and menu camera data from JSON files and turns it into game objects.
 * CharacterLibrary::Load reads and checks the files once, when CharacterContent is constructed,
 * and the Build methods then work from that library without touching the disk. One Build routine
 * makes both playable runners and display models, and the chaser has a routine of its own. Runner
 * and chaser templates are inactive prefabs kept behind handles, reused while the handle still
 * resolves and rebuilt when it does not. Bad data is logged and skipped where possible, so the
 * game can go on with what remains.
 */
#include "content/CharacterContent.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/CharacterModel.h"
#include "content/Tuning.h"
#include "content/WorldContent.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/JsonField.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "runner/CameraController.h"
#include "runner/EnemyController.h"
#include "runner/HeroController.h"
#include "world/ShadowFixed.h"

namespace td {

namespace {

using nlohmann::json;

// Data files are small; a larger one is a mistake, not a character.
constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;
// Body measures, in metres: a giant or a needle is a typo.
constexpr double kMaxMeasure = 10;

// The checks run from cheap to costly: file kind and size first, then opening, then parsing. With
// an error code, file_size returns the largest possible value on failure, so an unreadable size
// also fails the limit. Use out only after a true result, since a failed parse has already
// overwritten it.
bool ReadJson(const std::string& path, json& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        TD_LOG_WARN("characters", "cannot use %s (missing, not a regular file, or over %ju bytes)", path.c_str(),
                    kMaxFileBytes);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        TD_LOG_WARN("characters", "cannot open %s", path.c_str());
        return false;
    }
    // With exceptions turned off, broken text yields a discarded value instead of a throw, which
    // is why the next test asks for that first.
    out = json::parse(in, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        TD_LOG_WARN("characters", "%s is not a JSON object", path.c_str());
        return false;
    }
    return true;
}

// Takes six hex digits with or without a leading '#', in either case; short forms such as "#fff"
// are refused. Whatever is refused returns the fallback, and the reason is recorded when faults is
// given.
Color ParseColor(const json& j, Color fallback, const char* key, JsonFaults* faults) {
    if (!j.is_string()) {
        if (faults) faults->Add(key, std::string("must be a colour text, is a ") + j.type_name());
        return fallback;
    }
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        if (faults) faults->Add(key, "is not a colour \"#rrggbb\"");
        return fallback;
    }
    // The digits were checked above, so stoul cannot throw and the value fits in 32 bits. For
    // example, "#ff8000" becomes 0xff8000.
    return Color::Hex(static_cast<uint32_t>(std::stoul(s, nullptr, 16)));
}

// One name or a list of names.
std::vector<std::string> Names(const json& j, const char* key, JsonFaults* faults) {
    std::vector<std::string> out;
    // A null value means the member was left out, which is allowed: Member returns null for an
    // absent key, so optional lists come out empty without a fault.
    if (j.is_null()) return out;
    if (j.is_string()) {
        out.push_back(j.get<std::string>());
    } else if (j.is_array() && j.size() <= 1000) {
        // Entries that are not text are reported and passed over, while the names around them are
        // kept in their order.
        for (const json& e : j) {
            if (e.is_string())
                out.push_back(e.get<std::string>());
            else if (faults)
                faults->Add(key, std::string("holds a ") + e.type_name() + " where a name belongs");
        }
    } else if (faults) {
        faults->Add(key, "must be a name or a list of at most 1000 names");
    }
    return out;
}

// Returns a reference in every case, so nothing is copied. The static null stands for an absent
// key or a parent that is not an object. A found member lives only as long as j does.
const json& Member(const json& j, const char* key) {
    static const json none;
    if (!j.is_object()) return none;
    auto it = j.find(key);
    return it == j.end() ? none : *it;
}

// Starts from the default look and overwrites only what the data gives, so an absent body or
// measure keeps its default. Used for runners and for the chaser alike.
BodyLook ParseLook(const json& j, JsonFaults* faults) {
    BodyLook l;
    if (auto b = j.find("body"); b != j.end() && b->is_object()) {
        BodyShape& s = l.shape;
        s.legLength = JsonField(*b, "legLength", s.legLength, faults, 0, kMaxMeasure);
        s.legWidth = JsonField(*b, "legWidth", s.legWidth, faults, 0, kMaxMeasure);
        if (auto t = b->find("torso"); t != b->end()) {
            // All three numbers must pass before any is stored, so the torso is never half
            // replaced. The array and length test comes first because the loop indexes without
            // checking. [0.4, 0.6, 0.3] is taken; [0.4, 0.6] or a value of 11 leaves the default.
            bool good = t->is_array() && t->size() == 3;
            for (size_t i = 0; good && i < 3; ++i)
                good = (*t)[i].is_number() && (*t)[i].get<double>() >= 0 && (*t)[i].get<double>() <= kMaxMeasure;
            if (good)
                s.torso = {(*t)[0].get<float>(), (*t)[1].get<float>(), (*t)[2].get<float>()};
            else if (faults)
                faults->Add("torso", "must be a list of three measures within 0..10");
        }
        s.head = JsonField(*b, "head", s.head, faults, 0, kMaxMeasure);
        s.armLength = JsonField(*b, "armLength", s.armLength, faults, 0, kMaxMeasure);
        s.armWidth = JsonField(*b, "armWidth", s.armWidth, faults, 0, kMaxMeasure);
    } else if (b != j.end() && faults) {
        faults->Add("body", std::string("must be an object, is a ") + b->type_name());
    }
    if (auto c = j.find("colors"); c != j.end() && c->is_object())
        for (auto it = c->begin(); it != c->end(); ++it)
            l.colors[it.key()] = ParseColor(*it, Color{}, it.key().c_str(), faults);
    l.accessories = Names(Member(j, "accessories"), "accessories", faults);
    l.menuProps = Names(Member(j, "menuProps"), "menuProps", faults);
    return l;
}

// Zero covers both an unreadable file and one that gave no clips, and the callers treat the two
// alike.
int LoadClips(AnimationLibrary& lib, const std::string& path) {
    json j;
    if (!ReadJson(path, j)) return 0;
    return lib.LoadJson(j);
}

// The runner's clip fields by name.
using ClipMember = ClipField HeroController::*;
struct ClipEntry {
    const char* name;
    ClipMember member;
};
// Each name in TD_HERO_CLIPS is used twice: as text and as a pointer to the member of that name.
// The keys under clipFields in the data must therefore match the C++ field names, and renaming a
// field changes the key that is looked up. Further macro arguments are ignored here.
#define TD_CONTENT_CLIP_ENTRY(name, ...) {#name, &HeroController::name},
const ClipEntry kClipEntries[] = {TD_HERO_CLIPS(TD_CONTENT_CLIP_ENTRY)};
#undef TD_CONTENT_CLIP_ENTRY

// Several fields may name the same clip, so one already present is not added again. A name the
// library does not know is passed over without a message.
void AddAllClips(Animation& anim, const AnimationLibrary& lib, const std::vector<std::string>& names) {
    for (const std::string& n : names)
        if (!anim.GetClip(n)) {
            if (AnimationClipRef c = lib.Find(n)) anim.AddClip(c);
        }
}

}  // namespace

Color BodyLook::Get(const std::string& key, uint32_t fallback) const {
    auto it = colors.find(key);
    return it == colors.end() ? Color::Hex(fallback) : it->second;
}

// A file that cannot be read clears ok but does not stop the load, so the other parts are still
// filled in. The result also needs at least one accepted character. Characters are appended to the
// list, so a second call on the same library would add to it.
bool CharacterLibrary::Load(const std::string& assetsDir) {
    const std::string chars = assetsDir + "/characters/", anim = assetsDir + "/anim/";
    bool ok = true;
    json runners;
    if (ReadJson(chars + "runners.json", runners)) {
        JsonFaults top{chars + "runners.json", "", {}, "characters"};
        const std::string clipFile = JsonField(runners, "clips", "runner.json", &top);
        // Clip files are plain names inside the animation folder.
        if (clipFile.empty() || clipFile.find('/') != std::string::npos || clipFile.find("..") != std::string::npos)
            top.Add("clips", "must name a file in the animation folder");
        else if (LoadClips(runnerClips, anim + clipFile) == 0)
            ok = false;
        // Clip fields at the top of the file are defaults for all characters; each entry below
        // starts from a copy of them.
        std::map<std::string, std::vector<std::string>> shared;
        if (auto f = runners.find("clipFields"); f != runners.end() && f->is_object())
            for (auto it = f->begin(); it != f->end(); ++it) shared[it.key()] = Names(*it, it.key().c_str(), &top);
        const json& list = Member(runners, "characters");
        if (!list.is_null() && !list.is_array()) top.Add("characters", "must be a list of characters");
        // A missing list reads as null, so the loop does not run and the empty character list
        // makes the final result false. Testing is_array in the condition keeps the index from
        // being used on another type.
        for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
            const json& c = list[i];
            JsonFaults faults{chars + "runners.json", "character " + std::to_string(i + 1), {}, "characters"};
            if (!c.is_object()) {
                faults.Add("characters", std::string("holds a ") + c.type_name() + " where a character belongs");
                continue;
            }
            CharacterData d;
            d.id = JsonField(c, "id", std::string(), &faults);
            // Until an id is known, messages name the entry by its place, counted from one. From
            // here on they use the id, so it is read before the other fields.
            if (!d.id.empty()) faults.entry = "character \"" + d.id + "\"";
            // The id is the default name, which is another reason to read it first.
            d.name = JsonField(c, "name", d.id, &faults);
            d.codeBody = JsonField(c, "codeBody", "N01", &faults);
            d.cost = JsonField(c, "cost", 0.0f, &faults, 0, 1e7);
            d.note = JsonField(c, "note", 0, &faults, 0, 1000);
            d.look = ParseLook(c, &faults);
            // An entry's own field replaces the shared list as a whole; the two are not merged. If
            // the file gives aniIdleMenu as ["a", "b"] and the entry gives "c", the result is just
            // "c".
            d.clipFields = shared;
            if (auto f = c.find("clipFields"); f != c.end() && f->is_object())
                for (auto it = f->begin(); it != f->end(); ++it)
                    d.clipFields[it.key()] = Names(*it, it.key().c_str(), &faults);
            if (d.id.empty()) faults.Add("id", "is missing");
            // One fault of any kind drops the whole entry, so no character reaches the list with a
            // value silently replaced by a default. The others are not affected.
            if (!faults.Empty()) {
                TD_LOG_WARN("characters", "%s: %s skipped", faults.file.c_str(), faults.entry.c_str());
                continue;
            }
            characters.push_back(std::move(d));
        }
    } else {
        ok = false;
    }
    json chaserJson;
    if (ReadJson(chars + "chaser.json", chaserJson)) {
        JsonFaults faults{chars + "chaser.json", "chaser", {}, "characters"};
        // Unlike a runner, the chaser is not dropped for a fault: there is only one, so it is kept
        // with whatever could be read, and defaults fill the rest.
        const std::string clipFile = JsonField(chaserJson, "clips", "chaser.json", &faults);
        if (clipFile.empty() || clipFile.find('/') != std::string::npos || clipFile.find("..") != std::string::npos)
            faults.Add("clips", "must name a file in the animation folder");
        else if (LoadClips(chaserClips, anim + clipFile) == 0)
            ok = false;
        chaser.name = JsonField(chaserJson, "name", "Chaser", &faults);
        chaser.look = ParseLook(chaserJson, &faults);
        if (auto f = chaserJson.find("clipNames"); f != chaserJson.end() && f->is_object())
            for (auto it = f->begin(); it != f->end(); ++it)
                if (it->is_string()) chaser.clipNames[it.key()] = it->get<std::string>();
    } else {
        ok = false;
    }
    json camera;
    // The camera is judged by the resulting pointer, so an unreadable file and a controller that
    // could not be made both clear ok.
    if (ReadJson(anim + "camera_menu.json", camera)) menuCamera = AnimatorController::FromJson(camera, nullptr);
    if (!menuCamera) ok = false;
    return ok && !characters.empty();
}

// A linear search in file order: if two entries share an id, the first one wins. The pointer goes
// into the vector, so it holds only while the list is unchanged.
const CharacterData* CharacterLibrary::Find(const std::string& id) const {
    for (const CharacterData& c : characters)
        if (c.id == id) return &c;
    return nullptr;
}

CharacterContent::CharacterContent() : CharacterContent(TD_ASSETS_DIR) {}

// An incomplete load is only a warning. The object stays usable, and asking for a character that
// was not loaded gives null from BuildRunner and BuildDisplay.
CharacterContent::CharacterContent(const std::string& assetsDir) {
    if (!lib_.Load(assetsDir)) TD_LOG_WARN("characters", "character content incomplete in %s", assetsDir.c_str());
}

// Makes the part both kinds share, body and clips, and then splits: without a controller it adds a
// plain shadow and returns early; with one it goes on to collider, physics and HeroController.
// Anything added after that return is missing from display models.
GameObject* CharacterContent::Build(World& w, const CharacterData& c, Transform* parent, bool withController) {
    const int layer = w.NameToLayer(kLayerHero);
    GameObject* root = w.CreateObject("Hero_" + c.id, parent);
    root->SetLayer(layer);
    charbuild::RigParts rig = charbuild::BuildBody(w, &root->transform(), c.look, layer);

    auto* anim = root->AddComponent<Animation>();
    // Clips must be added before the idle clip is looked up below, because GetClip searches this
    // component and not the library.
    for (const auto& [field, names] : c.clipFields) AddAllClips(*anim, lib_.runnerClips, names);
    // At rest a model stands in its own idle pose.
    if (auto idle = c.clipFields.find("aniIdleMenu"); idle != c.clipFields.end() && !idle->second.empty())
        anim->clip = anim->GetClip(idle->second.front());
    anim->playAutomatically = false;

    if (!withController) {
        // A model that never leaves the ground carries its shadow at its feet.
        GameObject* shadow = w.CreateObject("Shadow", &root->transform());
        shadow->transform().SetLocalPosition({0, 0.05f, 0});
        shadow->AddComponent<BlobShadow>()->size = 1.9f;
        return root;
    }

    // The collision child: a unit box scaled to the runner, its centre at
    // half height, so the roll can halve its scale and height.
    GameObject* col = w.CreateObject("Collider", &root->transform());
    col->SetLayer(layer);
    col->SetTag("Player");  // what the boss's shots look for
    col->transform().SetLocalPosition({0, tuning::kColliderHeight * 0.5f, 0});
    col->transform().SetLocalScale({tuning::kColliderWidth, tuning::kColliderHeight, tuning::kColliderDepth});
    col->AddComponent<BoxCollider>();
    // This point serves two components: the shadow casts from it, and the hero gets it as
    // pointCheckRay. Moving it affects both.
    GameObject* ray = w.CreateObject("PointCheckRay", &root->transform());
    ray->transform().SetLocalPosition({0, tuning::kPointCheckRayY, 0});
    GameObject* show = w.CreateObject("PointShowHero", &root->transform());
    show->transform().SetLocalPosition({0, 0, tuning::kPointShowHeroZ});

    // The runner's shadow stays on whatever is under it while it jumps and flies.
    if (!shadowTemplate_.Get()) {
        // One hidden blob serves every runner this object builds. Only a handle is kept, so when
        // the blob has gone with its world, the next Build makes a new one.
        GameObject* blob = w.CreateObject("ShadowRunner");
        blob->AddComponent<BlobShadow>()->size = 1.9f;
        blob->MarkPrefab(true);
        shadowTemplate_ = blob;
    }
    auto* shadow = root->AddComponent<ShadowFixed>();
    shadow->fakeShadow = shadowTemplate_;
    shadow->pointRaycast = ray;
    // The mask holds terrain and barriers only. The runner's collider is on the hero layer, so the
    // shadow cannot settle on the runner itself.
    shadow->colliderAllow = w.GetMask({kLayerTerrain, kLayerBarrier});

    auto* body = root->AddComponent<Rigidbody>();
    body->mass = 1;
    body->useGravity = true;
    body->interpolation = RigidbodyInterpolation::Interpolate;
    // Upright always, and never pushed off z = 0 by a slope.
    body->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ;

    auto* hero = root->AddComponent<HeroController>();
    hero->idHero = c.id;
    hero->codeBody = c.codeBody;
    hero->costHero = c.cost;
    hero->noteHero = c.note;
    // The hero gets the menu props as the objects to hide. Display models returned earlier and
    // have no such list, so theirs stay as built.
    for (ObjectHandle h : rig.menuProps) hero->listObjectHide.push_back(h);
    hero->aniHero = anim;
    // The table drives this loop, not the data, so a field the character lacks is noticed and
    // logged; it then keeps the default that HeroController gave it.
    for (const ClipEntry& e : kClipEntries) {
        auto it = c.clipFields.find(e.name);
        if (it == c.clipFields.end() || it->second.empty()) {
            TD_LOG_WARN("characters", "%s has no clip for %s", c.id.c_str(), e.name);
            continue;
        }
        ClipField& f = hero->*e.member;
        // The field's own default says whether it takes a list or a single clip. For a single one,
        // ["a", "b"] gives a warning and uses "a".
        if (f.list) {
            f = ClipField::List(it->second);
        } else {
            if (it->second.size() > 1) TD_LOG_WARN("characters", "%s: %s takes one clip", c.id.c_str(), e.name);
            f = ClipField::One(it->second.front());
        }
    }
    // Movement values come from the tuning constants and are the same for every character; the
    // data only sets looks, clips, cost, note and codes.
    hero->numSpeedAni = tuning::kNumSpeedAni;
    hero->numSpeedAct = tuning::kNumSpeedAct;
    hero->speedPetFly = tuning::kSpeedPetFly;
    hero->pointCheckRay = ray;
    hero->pointShowHero = show;
    hero->moveLeftRight = tuning::kMoveLeftRight;
    hero->speedMoveLeftRight = tuning::kSpeedMoveLeftRight;
    hero->speedMoveBack = tuning::kSpeedMoveBack;
    hero->jumpNormalHeight = tuning::kJumpNormalHeight;
    hero->speedJumpNormal = tuning::kSpeedJumpNormal;
    hero->jumpPowerHeight = tuning::kJumpPowerHeight;
    hero->speedJumpPower = tuning::kSpeedJumpPower;
    hero->jumpRocketHeight = tuning::kJumpRocketHeight;
    hero->speedJumpRocket = tuning::kSpeedJumpRocket;
    hero->jumpJumperHeight = tuning::kJumpJumperHeight;
    hero->speedJumpJumper = tuning::kSpeedJumpJumper;
    hero->jumpCableHeight = tuning::kJumpCableHeight;
    hero->speedJumpCable = tuning::kSpeedJumpCable;
    hero->jumpBonusHeight = tuning::kJumpBonusHeight;
    hero->speedJumpBonus = tuning::kSpeedJumpBonus;
    hero->balloonHeight = tuning::kBalloonHeight;
    hero->speedBalloonFly = tuning::kSpeedBalloonFly;
    hero->myCollider = col;
    return root;
}

// The first call builds all runners under one inactive root, and later calls return the same
// handles while that root exists. Templates follow the order of the library's characters, so an
// index into one fits the other.
std::vector<ObjectHandle> CharacterContent::BuildRunnerTemplates(World& w) {
    if (templatesRoot_.Get()) return templates_;
    GameObject* root = w.CreateObject("CharacterTemplates");
    root->MarkPrefab(true);
    // Handles left from a world that is gone would otherwise stay in front of the new ones and
    // shift every index.
    templates_.clear();
    for (const CharacterData& c : lib_.characters) templates_.push_back(Build(w, c, &root->transform(), true));
    // Hiding the root last hides all the templates under it together, so they need no switch of
    // their own.
    root->SetActive(false);
    templatesRoot_ = root;
    return templates_;
}

// Builds a separate, complete runner, not a copy of a template. An unknown id gives null, so
// callers must check.
GameObject* CharacterContent::BuildRunner(World& w, const std::string& id, Transform* parent) {
    const CharacterData* c = lib_.Find(id);
    return c ? Build(w, *c, parent, true) : nullptr;
}

GameObject* CharacterContent::BuildDisplay(World& w, const std::string& id, Transform* parent) {
    const CharacterData* c = lib_.Find(id);
    return c ? Build(w, *c, parent, false) : nullptr;
}

// Simpler than a runner: no collider, rigid body or ray point is added here, and the body goes on
// layer 0. Shared by the template and by chasers placed directly in a scene.
GameObject* CharacterContent::BuildChaserObject(World& w, Transform* parent) {
    GameObject* root = w.CreateObject("Chaser", parent);
    charbuild::BuildBody(w, &root->transform(), lib_.chaser.look, 0);
    auto* anim = root->AddComponent<Animation>();
    std::vector<std::string> names;
    // In clipNames the key is the controller's field and the value is the clip, so only the values
    // are collected for loading.
    for (const auto& [field, clip] : lib_.chaser.clipNames) names.push_back(clip);
    AddAllClips(*anim, lib_.chaserClips, names);
    anim->playAutomatically = false;
    GameObject* shadow = w.CreateObject("Shadow", &root->transform());
    shadow->transform().SetLocalPosition({0, 0.05f, 0});
    shadow->AddComponent<BlobShadow>()->size = 2.1f;

    auto* e = root->AddComponent<EnemyController>();
    e->aniEnemy = anim;
    // A field absent from the data gives an empty name and no warning, unlike the runner's clips.
    auto clipOf = [&](const char* field) {
        auto it = lib_.chaser.clipNames.find(field);
        return it == lib_.chaser.clipNames.end() ? std::string() : it->second;
    };
    e->aniRun = clipOf("aniRun");
    e->aniJump = clipOf("aniJump");
    e->aniFall = clipOf("aniFall");
    e->aniStan = clipOf("aniStan");
    e->aniAttack = clipOf("aniAttack");
    e->aniIdleStart = clipOf("aniIdleStart");
    e->numEditSpeed = tuning::kChaserNumEditSpeed;
    e->timeDelayFollow = tuning::kChaserTimeDelayFollow;
    e->speedMoveNearFar = tuning::kChaserSpeedMoveNearFar;
    e->pointZNear = tuning::kChaserPointZNear;
    e->pointZFar = tuning::kChaserPointZFar;
    e->pointX = tuning::kChaserPointX;
    return root;
}

// Kept in the same way as the runner templates: made on the first call, hidden, and built again
// only when the handle no longer resolves.
ObjectHandle CharacterContent::BuildChaserTemplate(World& w) {
    if (chaserTemplate_.Get()) return chaserTemplate_;
    GameObject* o = BuildChaserObject(w, nullptr);
    o->MarkPrefab(true);
    o->SetActive(false);
    chaserTemplate_ = o;
    return o;
}

GameObject* CharacterContent::BuildChaser(World& w, Transform* parent) { return BuildChaserObject(w, parent); }

// Reuses an Animator that is already there, so calling this again does not stack components. If
// the camera data failed to load, the controller assigned is null. A camera without a
// CameraController still gets its animation.
void CharacterContent::SetupMenuCamera(GameObject* camera) const {
    if (!camera) return;
    auto* animator = camera->GetComponent<Animator>();
    if (!animator) animator = camera->AddComponent<Animator>();
    animator->runtimeAnimatorController = lib_.menuCamera;
    if (auto* cc = camera->GetComponent<CameraController>()) ApplyCameraTuning(*cc);
}

// Only writes the fields and moves nothing itself. The zero x offset and the zero yaw and roll
// keep the view centred behind the track.
void ApplyCameraTuning(CameraController& camera) {
    camera.timeFollow = tuning::kCameraTimeFollow;
    camera.originPoint = {0, tuning::kCameraOffsetY, tuning::kCameraOffsetZ};
    camera.originAngle = {tuning::kCameraPitch, 0, 0};
}

}  // namespace td
