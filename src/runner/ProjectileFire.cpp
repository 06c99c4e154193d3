#include "runner/ProjectileFire.h"

#include "core/Modules.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "runner/HeroController.h"

namespace td {

void ProjectileFire::Start() {
    startPoint = transform().position();
    gameObject()->world().Destroy(gameObject(), kLifeSeconds);
}

void ProjectileFire::Update() {
    if (Modules::statusGame == StatusGame::over) {
        gameObject()->world().Destroy(gameObject());
        return;
    }
    if (auto* body = gameObject()->GetComponent<Rigidbody>())
        body->SetVelocity(transform().rotation() * kLocalVelocity);
}

void ProjectileFire::OnTriggerEnter(Collider* other) {
    GameObject* touched = other ? other->gameObject() : nullptr;
    if (!touched || !touched->CompareTag("Player") || fire.Get()) return;
    // Only a shot that reaches a runner still in the run ends it: a crash
    // in the same step has already ended the run, and banking it twice
    // would pay its coins twice.
    if (Modules::statusGame != StatusGame::play) return;
    World& w = gameObject()->world();
    if (const GameObject* effect = EffectFire.Get())
        if (GameObject* burst = w.Instantiate(effect, transform().position(), Quat{})) {
            burst->SetActive(true);
            fire = burst;
        }
    if (auto* body = gameObject()->GetComponent<Rigidbody>()) body->SetVelocity({});
    w.Destroy(gameObject(), 0.1f);
    if (fire.Get()) w.Destroy(fire, 0.2f);
    Transform* parent = touched->transform().parent();
    HeroController* hero = parent ? parent->gameObject()->GetComponent<HeroController>() : nullptr;
    ++hits;
    if (hero) hero->CallGameOverFromGun();
}

}  // namespace td
