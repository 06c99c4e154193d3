// The pick-up pools the flights use: the high coin line laid ahead of a
// jet pack or cable ride at the flying runner's height, and the odd
// power-up beside it. Built once with the game scene; nothing is made
// during a run.
#include "content/HighItemsBuild.h"

#include <string>

#include "content/MeshKit.h"
#include "content/Tuning.h"
#include "content/WorldBuild.h"
#include "content/WorldColliders.h"
#include "content/WorldContent.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "world/HighItemsController.h"
#include "world/ItemInformation.h"
#include "world/MoveToMagnet.h"

namespace td {

namespace {

constexpr int kLineCoins = 24;  // enough for the line from the runner to its far end
const char* const kBesideItems[] = {"magnet", "sneaker", "xpoint", "magnet", "jetpack", "hoverbike"};

GameObject* Pickup(World& w, Transform* parent, TypeItems kind, int layer, float box) {
    GameObject* o = w.CreateObject(std::string("High_") + ToString(kind), parent);
    o->SetTag(kTagItem);
    o->SetLayer(layer);
    auto* info = o->AddComponent<ItemInformation>();
    info->typeItem = kind;
    info->heightItem = true;
    worldbuild::AddTrigger(o, {box, box, box});
    if (kind == TypeItems::coin) MoveToMagnet::Prepare(*o);
    o->transform().ReserveChildren(2);                           // its model and the sparkle played on it as it shows
    GameObject* mesh = w.CreateObject("Mesh", &o->transform());  // first child: the model that spins
    mesh->SetLayer(layer);
    info->meshShow = mesh;
    o->SetActive(false);
    return o;
}

}  // namespace

ObjectHandle BuildHighItemsPool(World& w, const WorldContent& content) {
    GameObject* poolObject = w.CreateObject("PoolOthers");
    auto* pool = poolObject->AddComponent<HighItemsController>();
    // At the flying runner's middle, so the line runs through its body.
    pool->heighItems = tuning::kJumpRocketHeight + tuning::kColliderHeight * 0.5f;
    const int layer = w.NameToLayer(kLayerItem);
    Transform* root = &poolObject->transform();
    for (int i = 0; i < kLineCoins; ++i) {
        GameObject* coin = Pickup(w, root, TypeItems::coin, layer, 1.2f);
        PropBuilder b(w, coin->transform().GetChild(0), content.coinMaterial());
        worldbuild::BuildCoinModel(b);
        BatchAndPrune(coin->transform().GetChild(0)->gameObject());
        pool->listCoins.push_back(coin);
    }
    for (const char* name : kBesideItems) {
        TypeItems kind = TypeItems::coin;
        if (!FromString(name, kind)) continue;
        GameObject* item = Pickup(w, root, kind, layer, 1.6f);
        PropBuilder b(w, item->transform().GetChild(0), content.glowMaterial());
        worldbuild::BuildItemModel(name, b);
        BatchAndPrune(item->transform().GetChild(0)->gameObject());
        pool->listItems.push_back(item);
    }
    Modules::poolOthers = poolObject;
    return poolObject;
}

}  // namespace td
