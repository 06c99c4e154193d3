// Renders a row of segments of one scenery set to a PNG, to look at the
// authored world without playing: the first four segments of the set from
// the running camera's place, with the runner in the middle lane.
//
//   SDL_VIDEODRIVER=offscreen TD_VIEW_SET=railyard TD_VIEW_OUT=/tmp/rail.png td-view-world
//
// TD_VIEW_SET   set name or index (default 0)
// TD_VIEW_FROM  code position of the first segment (default 0)
// TD_VIEW_OUT   PNG path (default view.png)
// TD_VIEW_CAM   "run" (default), "high" (a bird's eye), "menu" (the menu view)
// TD_VIEW_HERO  character id to stand on the track ("" none; default the first)
// TD_VIEW_CHASER 1: the chaser runs close behind
// TD_VIEW_CLIP  clip the character plays (default its run clip), TD_VIEW_TIME seconds into it
#include <SDL2/SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "content/CharacterContent.h"
#include "content/Tuning.h"
#include "content/WorldContent.h"
#include "engine/anim/Animation.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/scene/GameObject.h"

using namespace td;

namespace {

std::string Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

}  // namespace

int main() {
    const int width = 540, height = 960;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "td-view-world: no video (" << SDL_GetError() << ")\n";
        return 1;
    }
    GLContext context;
    GLContextConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.hidden = true;
    cfg.vsync = false;
    if (!context.Open(cfg)) return 1;
    Renderer renderer;
    if (!renderer.Init()) return 1;

    Engine engine;
    World& w = engine.world();
    WorldContent content;
    if (!content.loaded()) return 1;

    const std::string which = Env("TD_VIEW_SET", "0");
    int set = -1;
    for (size_t i = 0; i < content.data().sets.size(); ++i)
        if (content.data().sets[i].name == which) set = static_cast<int>(i);
    if (set < 0) set = std::atoi(which.c_str());
    if (set < 0 || set >= static_cast<int>(content.data().sets.size())) {
        std::cerr << "td-view-world: no set " << which << '\n';
        return 1;
    }
    const ScenerySetData& data = content.data().sets[static_cast<size_t>(set)];
    const int from = std::atoi(Env("TD_VIEW_FROM", "0").c_str());

    GameObject* sunObject = w.CreateObject("Sun");
    auto* sun = sunObject->AddComponent<Light>();
    GameObject* bendObject = w.CreateObject("CurvedWorld");
    auto* bend = bendObject->AddComponent<CurvedWorld>();
    ApplySceneryLook(data.look, sun, bend);

    // Segments end to end, the first centred on the runner, as the track lays them.
    float z = 0, lastHalf = 0;
    for (int i = 0; i < tuning::kMaxShowFront + 1; ++i) {
        const std::string& code = data.codes[static_cast<size_t>((from + i) % static_cast<int>(data.codes.size()))];
        GameObject* seg = content.BuildSegment(w, code);
        if (!seg) return 1;
        const float half = content.data().Find(code)->length * 0.5f;
        if (i > 0) z += lastHalf + half;
        seg->transform().SetPosition({0, 0, z - (i == 0 ? 0 : 0)});
        lastHalf = half;
    }

    const std::string heroId = Env("TD_VIEW_HERO", "first");
    if (heroId != "") {
        CharacterContent characters;
        GameObject* hero = nullptr;
        const auto& list = characters.data().characters;
        for (const auto& c : list)
            if (heroId == "first" || c.id == heroId) {
                hero = characters.BuildDisplay(w, c.id);
                break;
            }
        if (hero) {
            hero->transform().SetPosition({0, 0, 0});
            const std::string clip = Env("TD_VIEW_CLIP", "Run");
            if (auto* anim = hero->GetComponent<Animation>()) {
                anim->Play(clip);
                if (AnimationState* st = anim->GetState(clip)) st->time = std::atof(Env("TD_VIEW_TIME", "0.1").c_str());
                anim->Sample();
            }
        }
    }

    if (Env("TD_VIEW_CHASER", "0") == "1") {
        CharacterContent characters;
        if (GameObject* chaser = characters.BuildChaser(w)) {
            chaser->transform().SetPosition({tuning::kChaserPointX, 0, tuning::kChaserPointZNear});
            if (auto* anim = chaser->GetComponent<Animation>()) {
                anim->Play("ChaserRun");
                if (AnimationState* st = anim->GetState("ChaserRun")) st->time = 0.2f;
                anim->Sample();
            }
        }
    }

    const std::string cam = Env("TD_VIEW_CAM", "run");
    GameObject* camObject = w.CreateObject("MainCamera");
    camObject->SetTag("MainCamera");
    auto* camera = camObject->AddComponent<Camera>();
    camera->fieldOfView = tuning::kCameraFieldOfView;
    camera->farClipPlane = 300;
    if (cam == "high") {
        camObject->transform().SetPosition({0, 40, -25});
        camObject->transform().SetEulerAngles({50, 0, 0});
    } else if (cam == "menu") {
        camObject->transform().SetPosition({2.2f, 2.6f, 6.0f});
        camObject->transform().SetEulerAngles({8, 200, 0});
    } else {
        camObject->transform().SetPosition({0, tuning::kCameraOffsetY, tuning::kCameraOffsetZ});
        camObject->transform().SetEulerAngles({tuning::kCameraPitch, 0, 0});
    }

    RenderTarget target;
    if (!target.Create(width, height)) return 1;
    target.Bind();
    renderer.BeginFrame(width, height);
    renderer.RenderWorld(w);
    const std::string out = Env("TD_VIEW_OUT", "view.png");
    const bool ok = WritePng(out, width, height, ReadFramebuffer(width, height));
    RenderTarget::BindDefault();
    std::cout << out << ": " << renderer.stats().drawCalls << " draws, " << renderer.stats().triangles
              << " triangles\n";
    return ok ? 0 : 1;
}
