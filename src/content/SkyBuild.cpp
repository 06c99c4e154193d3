#include "content/SkyBuild.h"

#include <cmath>

#include "content/MeshKit.h"
#include "core/Links.h"
#include "engine/core/Random.h"
#include "engine/core/StateDump.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "runner/HeroController.h"
#include "world/ChangeHeightFog.h"
#include "world/CurvedController.h"
#include "world/RotateSkyBox.h"

namespace td {

namespace {

constexpr float kDegToRad = 0.01745329f;

// How far the bend may wander from a set's own: sideways both ways, a
// little more or less of the downhill, and where each starts.
constexpr WorldBend kBendSpread{0.9f, 0.35f, 6.0f, 4.0f};

// The cloud ring follows the sky's turn (the sky material's "_Rotation").
class TurnWithSky : public Component {
    TD_COMPONENT(TurnWithSky)
public:
    MaterialPtr sky;
    void LateUpdate() override {
        if (sky) transform().SetLocalEulerAngles({0, sky->GetFloat("_Rotation"), 0});
    }
};

MaterialPtr Backdrop(const char* name, int queue) {
    auto m = std::make_shared<Material>(Color(1, 1, 1, 1), BlendMode::Alpha);
    m->name = name;
    m->unlit = true;
    m->fog = false;
    m->renderQueue = queue;
    return m;
}

}  // namespace

SkyParts BuildSky(World& w, GameObject* rig, GameObject* camera, GameObject* curved) {
    SkyParts out;
    Rng rng(0x5c1e5);

    // The far city: two rows of towers in the haze, just past the fog's
    // end, so the streamed track never shows its end against empty sky.
    MaterialPtr city = Backdrop("BGFakeCity", -10);
    GameObject* skyline = w.CreateObject("BGFakeCity", &rig->transform());
    skyline->transform().SetLocalPosition({0, 0, 190});
    PropBuilder sb(w, &skyline->transform(), city);
    const Color haze[] = {Color(0.56f, 0.52f, 0.72f, 0.85f), Color(0.45f, 0.42f, 0.62f, 0.95f)};
    for (int row = 0; row < 2; ++row)
        for (float x = -170; x <= 170; x += rng.Range(9.0f, 16.0f)) {
            const float hgt = rng.Range(18.0f, 46.0f) * (row == 0 ? 1.25f : 1.0f);
            const float wd = rng.Range(7.0f, 13.0f);
            sb.Box({x, hgt * 0.5f - 8, 12.0f - 12.0f * static_cast<float>(row)}, {wd, hgt, 4}, haze[row]);
            if (rng.Value() < 0.3f)
                sb.Box({x, hgt - 8 + 4, 12.0f - 12.0f * static_cast<float>(row)}, {0.6f, 8, 0.6f}, haze[row]);
        }
    BatchAndPrune(skyline);

    // Clouds all round, turning with the sky.
    MaterialPtr sky = Backdrop("Sky", -20);
    GameObject* clouds = w.CreateObject("SkyClouds", &rig->transform());
    PropBuilder cb(w, &clouds->transform(), sky, false);
    for (int i = 0; i < 26; ++i) {
        const float a = static_cast<float>(i) * (360.0f / 26.0f) + rng.Range(-5.0f, 5.0f);
        const float r = rng.Range(200.0f, 240.0f), y = rng.Range(55.0f, 85.0f);
        const Vec3 c{std::sin(a * kDegToRad) * r, y, std::cos(a * kDegToRad) * r};
        const Color white(1, 1, 1, 0.8f);
        for (int k = 0; k < 3; ++k)
            cb.Box(c + Vec3{rng.Range(-9.0f, 9.0f), rng.Range(-2.0f, 3.0f), rng.Range(-4.0f, 4.0f)},
                   {rng.Range(14.0f, 24.0f), rng.Range(4.0f, 7.0f), rng.Range(8.0f, 12.0f)}, white, {0, a, 0});
    }
    clouds->AddComponent<TurnWithSky>()->sky = sky;
    auto* turn = clouds->AddComponent<RotateSkyBox>();
    turn->myMatSky = sky;
    turn->speed = 1.5f;

    // The bend wanders while a run is on.
    auto* curve = curved->AddComponent<CurvedController>();
    curve->speedXBias = curve->speedYBias = {-0.1f, 0.1f};
    out.curve = curve;

    // The balloon flight's fog, off until a flight starts.
    auto* fog = camera->AddComponent<ChangeHeightFog>();
    fog->matBGFakeCity = city;
    fog->SetEnabled(false);
    out.fog = fog;
    const ObjectHandle cam = camera;
    Links::enableHeightFog = [cam] {
        if (GameObject* c = cam.Get())
            if (auto* f = c->GetComponent<ChangeHeightFog>()) f->SetEnabled(true);
    };
    Links::resetHeightFog = [cam] {
        if (GameObject* c = cam.Get())
            if (auto* f = c->GetComponent<ChangeHeightFog>()) {
                f->ResetValue();
                f->SetEnabled(false);
            }
    };

    // What the player sees of the sky, for scripts and tests: the fog, the
    // bend, the backdrop's fade and the clouds' turn.
    StateDump::AddSection("sky", [cam, city, sky] {
        const RenderSettings& rs = RenderSettings::Current();
        const GameObject* c = cam.Get();
        const auto* f = c ? c->GetComponent<ChangeHeightFog>() : nullptr;
        return nlohmann::json{{"sky",
                               {{"fogStart", rs.fogStartDistance},
                                {"fogEnd", rs.fogEndDistance},
                                {"bend", {rs.bend.xBend, rs.bend.yBend, rs.bend.xBias, rs.bend.yBias}},
                                {"fakeCityAlpha", city->color.a},
                                {"skyRotation", sky->GetFloat("_Rotation")},
                                {"heightFog", f && f->enabled()}}}};
    });
    return out;
}

void ApplySkyLook(const SkyParts& sky, const SceneryLook& look) {
    if (sky.curve) sky.curve->SetLimits(look.bend, kBendSpread);
    if (sky.fog) {
        sky.fog->fogOrigin = {look.fogStart, look.fogEnd};
        // The set changes at the top of a flight: the closed-in fog stays
        // closed in this very frame, so the new set never shows through.
        if (sky.fog->IsActiveAndEnabled()) sky.fog->FixedUpdate();
    }
}

}  // namespace td
