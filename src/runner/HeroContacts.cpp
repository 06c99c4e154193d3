// Contacts of the runner with solid things: where a contact touched the
// runner (below, left, right, ahead), the landing that ends a fall, and the
// fall that starts when the runner walks off the thing it stands on.
//
// Obstacle descriptions and the answers to side and frontal hits (bounce,
// stumble, hoverboard save, crash) build on this reading; until they are in,
// such contacts only clear the jump flag like every contact does.
#include <cmath>

#include "core/Modules.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "runner/HeroController.h"

namespace td {

void HeroController::OnCollisionEnter(const Collision& c) {
    if (onlyShowMenu > 0 || !c.gameObject) return;
    const int64_t id = static_cast<int64_t>(c.gameObject->id());
    const StatusGame status = Modules::statusGame;
    if (status != StatusGame::play && status != StatusGame::flyScene) {
        checkEnterExitCol = id;
        return;
    }
    doneJumpHero = true;
    // So that the next clip to finish returns to running, even in the air.
    if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;

    typeCollider = TypeCollider::front;
    const Transform& other = c.gameObject->transform();
    Transform* mine = colliderTransform();
    if (c.contactCount > 0 && mine) {
        const Vec3 q = mine->InverseTransformPoint(c.GetContact(c.contactCount - 1).point);
        if (q.y < (isDown ? -0.1f : -0.4f)) {
            typeCollider = TypeCollider::bottom;
        } else if (q.x < -0.05f || q.x > 0.05f) {
            typeCollider = q.x < 0 ? TypeCollider::left : TypeCollider::right;
            // Something standing on the lane being left is hit head on.
            if (std::fabs(other.position().x - oldPointBefore.x) < 1.5f) typeCollider = TypeCollider::front;
        } else if (other.position().z < transform().position().z) {
            typeCollider = TypeCollider::bottom;  // its origin is behind: the runner is on it
        }
    }
    if (typeCollider == TypeCollider::bottom) checkEnterExitCol = id;

    if (FlightActive()) return;  // flights fly over everything
    if (typeCollider == TypeCollider::bottom && checkFalling && status == StatusGame::play) {
        HandleOnTerrain();
        if (!isDown) SetReturnRunBasic(false);
        AutoControlLast();
    }
}

void HeroController::OnCollisionExit(const Collision& c) {
    if (onlyShowMenu > 0 || !c.gameObject || Modules::statusGame != StatusGame::play) return;
    if (checkEnterExitCol != static_cast<int64_t>(c.gameObject->id())) return;
    if (mesStartMove || mesStartJump || mesStartBack) return;
    // Walked off the edge of what the runner stood on.
    SetRigibodyNormal();
    AddForceHero(7);
    if (!isDown && !CheckNearGround(5.5f)) {
        checkFalling = true;
        SetAniFalling();
        if (links.resetTimeFollow) links.resetTimeFollow();
    }
}

}  // namespace td
