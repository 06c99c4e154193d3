/*
 * Adds up frame time and fires once it passes MAX, while Start schedules the whole object's
 * destruction after kLifeSeconds. With the defaults, shots come just after 0.7, 1.4 and 2.1
 * seconds, so about three fit into 2.5.
 */
#include "runner/GunShooterControl.h"

#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "runner/HeroController.h"

namespace td {

ComponentRef<GunShooterControl> GunShooterControl::instanceGunShooterControl;

void GunShooterControl::Start() {
    instanceGunShooterControl = this;
    gameObject()->world().Destroy(gameObject(), kLifeSeconds);
}

void GunShooterControl::Update() {
    timer += Time::deltaTime();
    if (timer > MAX) {
        Fire();
        timer = 0;
    }
}

GameObject* GunShooterControl::Fire() {
    const GameObject* shot = ProjectileGun.Get();
    const GameObject* muzzle = PositionFire.Get();
    // Without a template or muzzle nothing is counted, yet Update still restarts the timer, so the
    // next try waits another MAX.
    if (!shot || !muzzle) return nullptr;
    GameObject* clone =
        gameObject()->world().Instantiate(shot, muzzle->transform().position(), shot->transform().rotation());
    if (clone) clone->SetActive(true);  // templates rest hidden
    ++shotsFired;
    return clone;
}

}  // namespace td
