/*
 * Turns scenery set data into game objects: a segment's look, ground, walls, coins, pick-ups,
 * obstacles and markers, and the links between them. The constructor loads the data and makes the
 * shared materials. BuildTemplates runs Build for each segment under one hidden root and keeps the
 * handles in templates_, which Template searches and FillPool hands to the pool, so it has to run
 * before them. BuildSegment makes a single segment outside that list. FillPool, FillTrack and Look
 * share one numbering, a set's place in data_.sets. ApplySceneryLook writes a look to the global
 * render settings, the sun and the bend.
 */
#include "content/WorldContent.h"

#include <map>

#include "content/Sounds.h"
#include "content/Tuning.h"
#include "content/WorldBuild.h"
#include "content/WorldColliders.h"
#include "core/GameEnums.h"
#include "engine/core/Log.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "world/BarrierController.h"
#include "world/BonusRoadDown.h"
#include "world/CreatePoolTerrains.h"
#include "world/ItemInformation.h"
#include "world/MoveToMagnet.h"
#include "world/RotateQuads.h"
#include "world/TerrainController.h"
#include "world/TerrainInformation.h"

namespace td {

using namespace worldbuild;

namespace {

// A segment's scenery in slices of ten metres, and the street's two sides
// apart from the track between them, so the camera draws only the pieces
// of it that are in view.
constexpr StaticBatch::Slicing kTrackSlices{10.0f, 6.0f};

// A kind not named here keeps the defaults: a normal barrier, a backward fall, no board support. A
// new or misspelt kind therefore gets them without a warning.
ObstacleDescription DescriptionOf(const std::string& kind) {
    ObstacleDescription d;
    if (kind == "barrierLow") d.typeFalling = TypeFalling::front;  // trips over it
    if (kind == "ramp") d.typeBarrier = TypeBarrier::neverFall;    // running into it climbs it
    if (kind == "train" || kind == "block") d.supportSkis = true;  // a board rides along their sides
    if (kind == "boxes") d.typeBarrier = TypeBarrier::slowSpeed;   // ploughs through, slowed
    if (kind == "fence") d.typeBarrier = TypeBarrier::alwaysFall;  // any touch is a crash
    return d;
}

GameObject* AddBox(World& w, Transform* parent, const char* name, const ColliderBox& box, int layer) {
    return AddBoxCollider(w, parent, name, box.center, box.size, box.euler, layer);
}

GameObject* Group(World& w, Transform* parent, const char* name) {
    GameObject* o = w.CreateObject(name, parent);
    return o;
}

// Segment data measures z from the near end, 0 to length, while the segment's origin is its
// centre. In a 50 long segment z = 0 becomes -25 and z = 50 becomes 25.
float CentreZ(const SegmentData& seg, float z) { return z - seg.length * 0.5f; }

TypeItems ItemType(const std::string& name) {
    // Coin is the fallback: an unknown name is logged and the build goes on.
    TypeItems t = TypeItems::coin;
    if (!FromString(name, t)) TD_LOG_WARN("world", "unknown pick-up \"%s\"", name.c_str());
    return t;
}

}  // namespace

WorldContent::WorldContent() : WorldContent(WorldData::DefaultDir()) {}

WorldContent::WorldContent(const std::string& dir) {
    // Neither a failed load nor a reported problem stops construction. With no sets loaded,
    // BuildTemplates makes an empty root and Look returns its default.
    if (!data_.Load(dir)) TD_LOG_WARN("world", "no scenery sets in %s", dir.c_str());
    for (const std::string& p : data_.Problems(tuning::kMaxShowFront)) TD_LOG_WARN("world", "%s", p.c_str());
    // These materials are shared by all segments built from this object, so changing one later
    // changes the look of everything that uses it. Colours that differ between sets come through
    // SetStyle, not through separate materials.
    scenery_ = std::make_shared<Material>();
    scenery_->name = "Scenery";
    coin_ = std::make_shared<Material>();
    coin_->name = "Coin";
    coin_->SetFloat(kMaterialGlow, 0.3f);
    glow_ = std::make_shared<Material>();
    glow_->name = "Glow";
    glow_->SetFloat(kMaterialGlow, 0.55f);
    beam_ = std::make_shared<Material>(Color(1, 1, 1, 1), BlendMode::Additive);
    beam_->name = "Beam";
    beam_->unlit = true;
}

// Skips handles whose object is gone and returns an empty handle when no template has the code,
// which is also the answer before BuildTemplates has run.
ObjectHandle WorldContent::Template(const std::string& code) const {
    for (ObjectHandle h : templates_) {
        GameObject* o = h.Get();
        if (!o) continue;
        if (auto* info = o->GetComponent<TerrainInformation>(); info && info->codeTerrain == code) return h;
    }
    return {};
}

GameObject* WorldContent::BuildTemplates(World& world) {
    // While the root lives, a further call returns it and builds nothing. Once it has been
    // destroyed, the next call starts again, and clearing templates_ drops the dead handles.
    if (GameObject* r = root_.Get()) return r;
    GameObject* root = world.CreateObject("SegmentTemplates");
    root->MarkPrefab(true);
    templates_.clear();
    for (const ScenerySetData& set : data_.sets)
        for (const SegmentData& seg : set.segments) templates_.push_back(Build(world, set, seg, &root->transform()));
    // Hides the templates through their parent alone. Their own active flags stay on, so a
    // template's flag does not have to be switched on for a copy placed elsewhere.
    root->SetActive(false);
    root_ = root;
    return root;
}

// Makes a new segment at each call and does not enter it in templates_, so Template and FillPool
// do not know of it. Returns null, with a warning, for an unknown code.
GameObject* WorldContent::BuildSegment(World& world, const std::string& code, Transform* parent) {
    const int s = data_.SetIndexOfCode(code);
    const SegmentData* seg = data_.Find(code);
    if (s < 0 || !seg) {
        TD_LOG_WARN("world", "no segment %s", code.c_str());
        return nullptr;
    }
    return Build(world, data_.sets[static_cast<size_t>(s)], *seg, parent);
}

GameObject* WorldContent::Build(World& w, const ScenerySetData& set, const SegmentData& seg, Transform* parent) {
    namespace sp = segment_parts;
    const int terrain = w.NameToLayer(kLayerTerrain);
    const int barrier = w.NameToLayer(kLayerBarrier);
    const int item = w.NameToLayer(kLayerItem);
    const SetStyle style{set, scenery_, glow_};
    // Seeded from the code, then handed in turn to the surface, sides, landmark and props. They
    // draw from one sequence, so reordering those calls, or adding a draw to an early one, changes
    // the look of what follows.
    Rng rng(SeedOf(seg.code));

    GameObject* root = w.CreateObject(seg.code, parent);
    Transform* rt = &root->transform();
    // Filled in as the build goes on: the plain values here, the groups once they exist. Template
    // finds a segment by the codeTerrain set here.
    auto* info = root->AddComponent<TerrainInformation>();
    info->codeTerrain = seg.code;
    info->lengthTerrain = seg.length;
    info->listTerrainRan = seg.alternatives;
    info->percentRan = seg.percentRan;
    info->supportMenu = seg.supportMenu;

    // The look: surface, sides and landmark, merged into a few meshes.
    GameObject* track = Group(w, rt, sp::kTrack);
    PropBuilder pb(w, &track->transform(), scenery_);
    BuildTrackSurface(style, seg, pb, rng);
    BuildSides(style, seg, pb, rng);
    BuildLandmark(style, seg, pb, rng);
    // Merges what the three builders put under the track, so it has to come after the last of
    // them.
    BatchAndPrune(track, kTrackSlices);

    // What the runner stands on and bumps into at the edges.
    if (seg.traps.empty()) {
        // One unit thick and centred at -0.5, so its top is the road at y = 0.
        AddBox(w, rt, sp::kGround, {{0, -0.5f, 0}, {16.0f, 1.0f, seg.length}, {}}, terrain);
    } else {
        // Lane by lane around the trap pieces, which carry their own ground.
        for (int lane = -1; lane <= 1; ++lane) {
            // The middle lane covers -2.5 to 2.5. The outer ones run on to 8, under the side
            // walls, whose inner faces are at 7.6, so no gap opens at the edge.
            const float x0 = lane < 0 ? -8.0f : lane > 0 ? 2.5f : -2.5f, x1 = lane < 0 ? -2.5f : lane > 0 ? 8.0f : 2.5f;
            // For a 50 long segment with a trap of length 10 at z = 20, that lane gets the spans 0
            // to 20 and 30 to 50. The first becomes a box 20 long centred at -15; the other lanes
            // get one box over the full length.
            for (auto [zNear, zFar] : FirmSpans(seg, lane))
                AddBox(
                    w, rt, sp::kGround,
                    {{(x0 + x1) * 0.5f, -0.5f, CentreZ(seg, (zNear + zFar) * 0.5f)}, {x1 - x0, 1.0f, zFar - zNear}, {}},
                    terrain);
        }
        for (const TrapData& t : seg.traps) {
            // The piece moves as a whole; its top is ground until it drops.
            GameObject* piece = Group(w, rt, "TrapPiece");
            // t.z is the near end of the trap, so half its length is added to reach the centre: 20
            // with length 10 gives 25.
            piece->transform().SetLocalPosition({LaneX(t.lane), 0, CentreZ(seg, t.z + t.length * 0.5f)});
            GameObject* model = Group(w, &piece->transform(), "Model");
            PropBuilder tb(w, &model->transform(), scenery_);
            BuildTrapPiece(style, tb, t.length);
            BatchAndPrune(model);
            // Slightly narrower than the 5 wide lane, leaving 0.05 free on either side, so the box
            // does not touch the ground of a neighbouring lane.
            GameObject* top =
                AddBox(w, &piece->transform(), "TrapTop", {{0, -0.5f, 0}, {4.9f, 1.0f, t.length}, {}}, terrain);
            // The component sits on the collider but is given the whole piece, so that model and
            // ground go down together.
            top->AddComponent<BonusRoadDown>()->parentTran = piece;
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        GameObject* wall = AddBox(w, rt, side < 0 ? sp::kWallLeft : sp::kWallRight,
                                  {{side * kWallX, 1.5f, 0}, {0.6f, 3.0f, seg.length}, {}}, barrier);
        ObstacleDescription d;
        d.isWallLeft = side < 0;
        d.isWallRight = side > 0;
        d.neverDestroy = true;
        d.supportSkis = true;
        // A wall has no obstacle object above it, so it is passed as its own parent.
        Describe(wall, wall, d);
    }

    // Kept and merged apart from the track, because objectTwoSide refers to these decorations as a
    // group of their own.
    GameObject* twoSide = Group(w, rt, sp::kTwoSide);
    PropBuilder props(w, &twoSide->transform(), scenery_);
    BuildProps(style, seg, props, rng);
    BatchAndPrune(twoSide, kTrackSlices);
    info->objectTwoSide = twoSide;

    GameObject* displays = Group(w, rt, sp::kDisplays);
    GameObject* insteads = Group(w, rt, sp::kInsteads);
    GameObject* coinDisplays = Group(w, rt, sp::kCoinDisplays);
    GameObject* coinInsteads = Group(w, rt, sp::kCoinInsteads);
    info->containDisplays = displays;
    info->containInsteads = insteads;
    info->coinDisplays = coinDisplays;
    info->coinInsteads = coinInsteads;

    auto makeCoin = [&](Transform* row, Vec3 p, int percentShow) {
        GameObject* coin = w.CreateObject("Coin", row);
        coin->SetTag(kTagItem);
        coin->SetLayer(item);
        coin->transform().SetLocalPosition(p);
        auto* ii = coin->AddComponent<ItemInformation>();
        ii->typeItem = TypeItems::coin;
        ii->percentShow = percentShow;
        AddTrigger(coin, {1.2f, 1.2f, 1.2f});
        MoveToMagnet::Prepare(*coin);
        coin->transform().ReserveChildren(2);  // its model and the sparkle played on it as it shows
        GameObject* mesh = w.CreateObject("Mesh", &coin->transform());  // first child: the model that spins
        mesh->SetLayer(item);
        PropBuilder cb(w, &mesh->transform(), coin_);
        BuildCoinModel(cb);
        BatchAndPrune(mesh);
    };
    auto makeRow = [&](Transform* parentT, const CoinRowData& c, const char* name) {
        GameObject* row = w.CreateObject(name, parentT);
        for (int i = 0; i < c.count; ++i) {
            // Runs from 0 at the first coin to 1 at the last. A single coin gets 0, which avoids
            // dividing by zero.
            const float t = c.count > 1 ? static_cast<float>(i) / static_cast<float>(c.count - 1) : 0.0f;
            // A negative y2 means no end height was given, and the row stays level.
            const float y2 = c.y2 < 0 ? c.y : c.y2;
            // A straight slope plus a parabola that is 0 at both ends and `arc` in the middle.
            // Five coins with y = y2 = 1 and arc 2 stand at 1, 2.5, 3, 2.5 and 1.
            const float y = c.y + (y2 - c.y) * t + c.arc * 4.0f * t * (1.0f - t);
            makeCoin(&row->transform(), {LaneX(c.lane), y, CentreZ(seg, c.z + c.spacing * static_cast<float>(i))},
                     c.percentShow);
        }
        return row;
    };

    // Obstacles and pick-ups: a root carrying the placement, a merged model,
    // and for obstacles the colliders with their descriptions.
    auto makeObject = [&](Transform* parentT, const ObjectData& o) -> GameObject* {
        // Pick-ups take this branch and return from it; the code after it is for obstacles alone.
        if (o.kind == "item") {
            GameObject* it = w.CreateObject("Item_" + o.item, parentT);
            it->SetTag(kTagItem);
            it->SetLayer(item);
            // o.z is the centre of a pick-up, unlike an obstacle, where it is the near end. A
            // height of 0 or less means the usual 1.3.
            it->transform().SetLocalPosition({LaneX(o.lane), o.y > 0 ? o.y : 1.3f, CentreZ(seg, o.z)});
            auto* ii = it->AddComponent<ItemInformation>();
            ii->typeItem = ItemType(o.item);
            ii->percentShow = o.percentShow;
            AddTrigger(it, {1.6f, 1.6f, 1.6f});
            it->transform().ReserveChildren(2);  // its model and the sparkle played on it as it shows
            GameObject* mesh = w.CreateObject("Mesh", &it->transform());
            mesh->SetLayer(item);
            PropBuilder ib(w, &mesh->transform(), glow_);
            BuildItemModel(o.item, ib);
            BatchAndPrune(mesh);
            // A turning halo behind a power-up, so it reads from far down the track.
            GameObject* halo = w.CreateObject("Halo", &mesh->transform());
            // Made after the mesh was merged, so the halo remains an object of its own that can
            // turn by itself.
            halo->SetLayer(item);
            halo->transform().SetLocalPosition({0, 0, 0.5f});
            PropBuilder(w, &halo->transform(), glow_, false)
                .Box({}, {1.4f, 1.4f, 0.03f}, Color::Hex(0xfff0a0), {0, 0, 45});
            halo->AddComponent<RotateQuads>()->speedRotate = 90;
            // The list also takes in the halo and may still hold renderers that the merge disabled
            // or destroyed. Those are passed over, and the loop stops at the first live one, so a
            // single blob shadow is cast.
            std::vector<MeshRenderer*> drawn;
            mesh->GetComponentsInChildren<MeshRenderer>(drawn);
            for (MeshRenderer* r : drawn)
                if (r->enabled() && !r->gameObject()->IsDestroyed()) {
                    r->castsBlobShadow = true;  // the one merged model
                    break;
                }
            return it;
        }
        // A length of 0 or less in the data stands for the kind's default.
        const float length = o.length > 0 ? o.length : DefaultObstacleLength(o.kind);
        GameObject* ob = w.CreateObject(o.kind, parentT);
        ob->SetTag(kTagObstacle);
        // o.z is the near end, so data can line obstacles up by where the runner meets them. At z
        // = 20 with length 10 the centre is 25, which is 0 in a 50 long segment.
        ob->transform().SetLocalPosition({LaneX(o.lane), 0, CentreZ(seg, o.z + length * 0.5f)});
        auto* bc = ob->AddComponent<BarrierController>();
        bc->lengthBarrier = length;
        bc->percentShow = o.percentShow;
        GameObject* model = w.CreateObject("Model", &ob->transform());
        PropBuilder mb(w, &model->transform(), scenery_);
        BuildObstacleModel(style, o.kind, length, mb);
        // Added before the merge so that the front frame becomes part of the train's one model.
        if (o.speed < 0) BuildDrivingTrainLook(mb, length);
        BatchAndPrune(model);
        if (o.speed < 0) {
            // A train that drives at the runner: it honks and lights up when
            // it finds the runner in its lane.
            bc->speedMove = o.speed;
            bc->audioHorn = GameSounds::Get("Horn");
            // The lamps are a separate object with their own material, not part of the merged
            // model, so they can be switched without touching the train.
            GameObject* lights = w.CreateObject("Lights", &ob->transform());
            PropBuilder lb(w, &lights->transform(), beam_);
            BuildTrainLights(lb, length);
            BatchAndPrune(lights);
            bc->listLights = lights;
        }
        ColliderBox boxes[2];
        // Returns how many of the two boxes it filled in; the loop must not read past that.
        const int n = ObstacleColliders(o.kind, length, boxes);
        for (int i = 0; i < n; ++i) {
            GameObject* col = AddBox(w, &ob->transform(), "Collider", boxes[i], barrier);
            // The obstacle is passed as parent, so a contact with one of its boxes can be traced
            // back to the object that holds the BarrierController.
            Describe(col, ob, DescriptionOf(o.kind));
        }
        return ob;
    };

    // Track markers: wide triggers across every lane, with no model of
    // their own (the gate and the tunnel are scenery).
    auto makeMarker = [&](TypeItems type, float z, const char* name) {
        GameObject* m = w.CreateObject(name, &displays->transform());
        m->SetTag(kTagItem);
        m->SetLayer(item);
        // With a height of 6 around y = 1.5 the trigger reaches from -1.5 to 4.5. It catches a
        // runner on the ground or on a train roof (3.6), but lies well below the flight height of
        // 20.
        m->transform().SetLocalPosition({0, 1.5f, CentreZ(seg, z)});
        auto* ii = m->AddComponent<ItemInformation>();
        ii->typeItem = type;
        AddTrigger(m, {16.0f, 6.0f, 1.0f});
        m->transform().ReserveChildren(1);  // the sparkle played on it as it shows
        return ii;
    };
    // A negative gateZ means no gate; 0 is a valid place, right at the segment's near end.
    if (seg.gateZ >= 0) {
        GameObject* arch = Group(w, rt, "Gate");
        arch->transform().SetLocalPosition({0, 0, CentreZ(seg, seg.gateZ)});
        PropBuilder ab(w, &arch->transform(), scenery_);
        BuildGateArch(ab);
        BatchAndPrune(arch);
        // Running through it swings the camera up and out to the side for a
        // moment, for a wide look at the street ahead.
        ItemInformation* gate = makeMarker(TypeItems::nextGate, seg.gateZ, "Item_nextGate");
        GameObject* point = w.CreateObject("PointFollow", &gate->transform());
        // A little to the side, well up and back: the runner stays in view
        // on a narrow screen, lane changes and all (the point keeps to the
        // runner's lane while the camera follows it).
        point->transform().SetLocalPosition({-1.5f, 3.5f, -5.0f});
        // The point is a child of the marker, so it travels with the segment as the track moves.
        gate->pointFllow = point;
    }
    if (seg.tunnelLength > 0) {
        GameObject* tunnel = Group(w, rt, "Tunnel");
        // No half length is added here, because BuildTunnel starts at the mouth. A tunnel at z =
        // 10 with length 30 has its markers at 10 and 40.
        tunnel->transform().SetLocalPosition({0, 0, CentreZ(seg, seg.tunnelZ)});
        PropBuilder tb(w, &tunnel->transform(), scenery_);
        BuildTunnel(style, tb, seg.tunnelLength);
        BatchAndPrune(tunnel);
        makeMarker(TypeItems::startTunner, seg.tunnelZ, "Item_startTunner");
        makeMarker(TypeItems::endTunner, seg.tunnelZ + seg.tunnelLength, "Item_endTunner");
    }

    std::map<std::string, ObjectHandle> ids;
    // Keeps pointers into seg's own lists, which stay valid because the segment data is const and
    // outlives this call.
    std::vector<std::pair<GameObject*, const ObjectData*>> made;
    for (const ObjectData& o : seg.insteads) {
        GameObject* g = makeObject(&insteads->transform(), o);
        ids[o.id] = g;
        made.push_back({g, &o});
    }
    for (const CoinRowData& c : seg.coinInsteads) ids[c.id] = makeRow(&coinInsteads->transform(), c, "Row");
    for (const ObjectData& o : seg.objects) made.push_back({makeObject(&displays->transform(), o), &o});
    for (const CoinRowData& c : seg.coins) makeRow(&coinDisplays->transform(), c, "Row");
    for (auto& [g, o] : made) {
        if (o->other.empty()) continue;
        auto it = ids.find(o->other);
        if (it == ids.end()) continue;  // reported by the data check
        if (auto* bc = g->GetComponent<BarrierController>()) bc->objectOther = it->second;
        if (auto* ii = g->GetComponent<ItemInformation>()) ii->objectOther = it->second;
    }
    return root;
}

// Call after BuildTemplates, or the pool gets an empty template list. Entry i of listSceneTerrain
// holds the codes of set i, so the loop must keep the order of data_.sets.
void WorldContent::FillPool(CreatePoolTerrains& pool) const {
    pool.listTypeTerrain = templates_;
    pool.listSceneTerrain.clear();
    for (const ScenerySetData& set : data_.sets) pool.listSceneTerrain.emplace_back(set.codes);
}

void WorldContent::FillTrack(TerrainController& track) const {
    // Cleared first, so filling the same track again does not double the entries. For sets that
    // are normal, bonus, normal, the lists become 0, 2 and 1.
    track.listIndexScenesNormal.clear();
    track.listIndexScenesBonus.clear();
    for (size_t i = 0; i < data_.sets.size(); ++i)
        (data_.sets[i].bonus ? track.listIndexScenesBonus : track.listIndexScenesNormal).push_back(static_cast<int>(i));
    track.maxShowTerrainFront = tuning::kMaxShowFront;
    track.maxShowTerrainBack = tuning::kMaxShowFront;
    track.numEditSpeed = tuning::kNumEditSpeed;
    track.pointBySpeed = tuning::kPointBySpeed;
    track.timeChangeSpeed = tuning::kTimeChangeSpeed;
    track.stepSpeedMove = tuning::kStepSpeedMove;
    track.destanShowMore = tuning::kDestanShowMore;
}

// An index outside the sets gets a default look instead of failing. Otherwise the reference points
// into data_, so it must not be kept longer than this object.
const SceneryLook& WorldContent::Look(int indexScene) const {
    static const SceneryLook kDefault;
    if (indexScene < 0 || indexScene >= static_cast<int>(data_.sets.size())) return kDefault;
    return data_.sets[static_cast<size_t>(indexScene)].look;
}

// Sets the values at once, with no easing from the previous look. Both pointers may be null:
// without a sun the light is left alone, and without a bend object the look's own bend is used.
void ApplySceneryLook(const SceneryLook& look, Light* sun, CurvedWorld* bend) {
    RenderSettings& rs = RenderSettings::Current();
    rs.skyTopColor = look.skyTop;
    rs.skyHorizonColor = look.skyHorizon;
    rs.fogColor = look.skyHorizon;  // the track's end melts into the sky
    rs.fogStartDistance = look.fogStart;
    rs.fogEndDistance = look.fogEnd;
    rs.ambientLight = look.ambient;
    // With the curved world switched off (its object hidden) the world stays flat.
    rs.bend = !bend || bend->gameObject()->activeInHierarchy() ? look.bend : WorldBend{};
    if (sun) {
        sun->color = look.light;
        sun->intensity = look.lightIntensity;
        sun->transform().SetEulerAngles(look.lightAngles);
    }
    // The component gets the look's values even while it is hidden and the world drawn flat, so it
    // holds the current set's bend when it is switched on again.
    if (bend) {
        bend->xBend = look.bend.xBend;
        bend->yBend = look.bend.yBend;
        bend->xBias = look.bend.xBias;
        bend->yBias = look.bend.yBias;
    }
}

}  // namespace td
