// Renders the whole catalogue of runners or boards side by side to a PNG,
// to compare their silhouettes and colours at a glance.
//
//   SDL_VIDEODRIVER=offscreen TD_LINEUP=boards TD_VIEW_OUT=docs/boards.png td-view-lineup
//
// TD_LINEUP    "characters" (default): every runner in its menu pose, in
//              catalogue order; "boards": every board in two rows of five
// TD_VIEW_OUT  PNG path (default lineup.png)
// TD_CLIP      runners: the clip field each one plays, its own clip for it
//              (default aniIdleMenu; aniActionMenu, aniRunNormal, aniJumpNormal,
//              aniDownNormal, aniRunBonus...)
// TD_CLIP_TIME runners: the moment of that clip shown, in seconds (default 0.3)
#include <SDL2/SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "content/CharacterContent.h"
#include "content/WornModels.h"
#include "engine/anim/Animation.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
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
    const bool boards = Env("TD_LINEUP", "characters") == "boards";
    const int width = 1600, height = boards ? 700 : 600;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "td-view-lineup: no video (" << SDL_GetError() << ")\n";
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
    w.CreateObject("Sun")->AddComponent<Light>();
    CharacterContent characters;
    const auto& list = characters.data().characters;

    GameObject* camObject = w.CreateObject("MainCamera");
    auto* camera = camObject->AddComponent<Camera>();
    camera->fieldOfView = 30;
    camera->farClipPlane = 100;
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color::Hex(0x2a1b3d);

    if (boards) {
        const WornModelTemplates worn = BuildWornModels(w, list);
        for (size_t i = 0; i < worn.boards.size(); ++i) {
            const GameObject* t = worn.boards[i].Get();
            GameObject* b = w.Instantiate(t, nullptr);
            b->SetActive(true);
            const float x = (static_cast<float>(i % 5) - 2) * 2.6f, y = i < 5 ? 1.6f : -1.4f;
            b->transform().SetPosition({x, y, 0});
            b->transform().SetEulerAngles({55, 200, -10});
        }
        camObject->transform().SetPosition({0, 0.1f, -14});
    } else {
        const std::string field = Env("TD_CLIP", "aniIdleMenu");
        const float clipTime = std::strtof(Env("TD_CLIP_TIME", "0.3").c_str(), nullptr);
        const float step = 2.0f;
        for (size_t i = 0; i < list.size(); ++i) {
            GameObject* hero = characters.BuildDisplay(w, list[i].id);
            if (!hero) return 1;
            const float x = (static_cast<float>(i) - static_cast<float>(list.size() - 1) / 2) * step;
            hero->transform().SetPosition({x, 0, 0});
            hero->transform().SetEulerAngles({0, 180, 0});
            auto names = list[i].clipFields.find(field);
            auto* anim = hero->GetComponent<Animation>();
            if (anim && names != list[i].clipFields.end() && !names->second.empty()) {
                const std::string& clip = names->second.front();
                anim->Play(clip);
                if (AnimationState* st = anim->GetState(clip)) st->time = clipTime;
                anim->Sample();
            }
        }
        camObject->transform().SetPosition({0, 1.5f, -12.5f});
    }
    camObject->transform().SetEulerAngles({0, 0, 0});

    RenderTarget target;
    if (!target.Create(width, height)) return 1;
    target.Bind();
    renderer.BeginFrame(width, height);
    renderer.RenderWorld(w);
    const std::string out = Env("TD_VIEW_OUT", "lineup.png");
    const bool ok = WritePng(out, width, height, ReadFramebuffer(width, height));
    RenderTarget::BindDefault();
    std::cout << out << ": " << renderer.stats().drawCalls << " draws\n";
    return ok ? 0 : 1;
}
