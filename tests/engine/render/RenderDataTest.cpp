/*
 * Checks the data that drawing is based on without drawing a pixel: material values, camera
 * matrices and masks, the renderer list, the world bend, fog and static batching. Scene cases
 * build a few objects in their own Engine and read the results back, stepping a frame where a
 * change is published or a destroyed object is cleared during one. RenderSettings::Current() is
 * shared beyond a single engine, so the case that writes to it resets it before and after. The
 * batching cases add parts under a root, combine them, and find the merged children by name.
 */
#include <gtest/gtest.h>

#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"

namespace td {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MaterialTest, NamedFloats) {
    Material m;
    EXPECT_FALSE(m.HasFloat("_Rotation"));
    EXPECT_EQ(m.GetFloat("_Rotation"), 0.0f);
    // The second argument is only a fallback for a missing name; once the value is set, the -1
    // passed further down is ignored.
    EXPECT_EQ(m.GetFloat("_Rotation", 7.5f), 7.5f);
    m.SetFloat("_Rotation", 90);
    // Set between the two writes to _Rotation, so an overwrite that hit the wrong entry would show
    // in the glow value read back below.
    m.SetFloat(kMaterialGlow, 0.4f);
    m.SetFloat("_Rotation", 180);  // overwrites, does not add a second entry
    EXPECT_TRUE(m.HasFloat("_Rotation"));
    EXPECT_EQ(m.GetFloat("_Rotation", -1), 180.0f);
    EXPECT_EQ(m.GetFloat(kMaterialGlow), 0.4f);
    EXPECT_FALSE(m.HasFloat("_rotation"));  // names are exact
}

TEST(MaterialTest, TransparencyFollowsTheBlendMode) {
    EXPECT_FALSE(Material(Color{1, 0, 0}).IsTransparent());
    EXPECT_TRUE(Material(Color{1, 0, 0, 0.5f}, BlendMode::Alpha).IsTransparent());
    // The same colour as in the first check, so the blend mode alone makes the difference.
    EXPECT_TRUE(Material(Color{1, 0, 0}, BlendMode::Additive).IsTransparent());
}

struct CameraTest : ::testing::Test {
    Engine engine;
    // Bound to the engine above, so it has to stay declared after it: members are initialised in
    // order of declaration.
    World& world = engine.world();
    Camera* MakeCamera(Vec3 pos, Vec3 euler) {
        GameObject* o = world.CreateObject("Cam");
        o->transform().SetPosition(pos);
        o->transform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ViewMatrixPutsTheCameraAtTheOriginLookingAlongZ) {
    Camera* cam = MakeCamera({0, 6, -8}, {20, 0, 0});
    cam->gameObject()->transform().SetLocalScale({3, 3, 3});  // scale never reaches the view
    const Mat4 v = cam->ViewMatrix();
    ExpectNear(v.MultiplyPoint({0, 6, -8}), {0, 0, 0});
    const Vec3 ahead = cam->transform().position() + cam->transform().forward() * 10;
    // Forward comes out as +z in view space, not the -z of the usual OpenGL convention; the
    // projection has to expect that.
    ExpectNear(v.MultiplyPoint(ahead), {0, 0, 10});
    const Vec3 right = cam->transform().position() + cam->transform().right() * 2;
    // If the scale of 3 leaked into the view, this would read 2/3 instead of 2.
    ExpectNear(v.MultiplyPoint(right), {2, 0, 0});
}

TEST_F(CameraTest, WorldToScreenPoint) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 90;
    struct Case {
        Vec3 world;
        Vec3 screen;  // pixels from bottom-left, depth
    };
    // 200 x 100 pixels, vertical fov 90: at depth d the screen spans +-d up
    // and +-2d across.
    const Case cases[] = {
        {{0, 0, 10}, {100, 50, 10}},
        {{0, 10, 10}, {100, 100, 10}},
        {{-20, -10, 10}, {0, 0, 10}},
        {{10, 0, 20}, {125, 50, 20}},
    };
    // For {10, 0, 20} the screen spans 40 to each side at depth 20, so x is 100 + 100 * 10 / 40 =
    // 125 and y stays at the middle, 50. The returned z is the distance ahead in world units, not
    // a 0 to 1 depth.
    for (const Case& c : cases) ExpectNear(cam->WorldToScreenPoint(c.world, 200, 100), c.screen, 0.05f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}, 200, 100).z, 0.0f);  // behind
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheDepthRange) {
    Camera* cam = MakeCamera({}, {});
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 200;
    const Mat4 p = cam->ProjectionMatrix(0.5625f);
    // The points are in view space, with z positive ahead. Dividing by w below must give OpenGL's
    // depth range of -1 to 1.
    const Vec4 n = p * Vec4{0, 0, 0.5f, 1}, f = p * Vec4{0, 0, 200, 1};
    EXPECT_NEAR(n.z / n.w, -1.0f, 1e-4f);
    EXPECT_NEAR(f.z / f.w, 1.0f, 1e-4f);
    // A bad aspect does not make a broken matrix.
    const Mat4 q = cam->ProjectionMatrix(0);
    // An aspect of 0 would put a division by zero into the x scale. Only finite values are asked
    // for, not a particular fallback.
    for (float v : q.m) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(CameraTest, CullingMaskByLayerNames) {
    Camera* cam = MakeCamera({}, {});
    const int terrain = world.NameToLayer("ZPL-Terrain");
    const int night = world.NameToLayer("ZPL-Night");
    EXPECT_TRUE(cam->DrawsLayer(terrain));
    cam->cullingMask = world.GetMask({"ZPL-Terrain"});
    EXPECT_TRUE(cam->DrawsLayer(terrain));
    EXPECT_FALSE(cam->DrawsLayer(night));
    // The mask has one bit per layer, and shifting by a negative number or by 40 is undefined for
    // 32 bits, so such layers must be refused before the shift.
    EXPECT_FALSE(cam->DrawsLayer(-1));
    EXPECT_FALSE(cam->DrawsLayer(40));
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheLowestDepth) {
    Camera* a = MakeCamera({}, {});
    a->depth = 5;
    Camera* b = MakeCamera({}, {});
    b->depth = -1;
    // Neither camera is tagged yet, so depth decides: -1 comes before 5. Once a carries the tag it
    // wins despite its higher depth.
    EXPECT_EQ(Camera::main(), b);
    a->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->SetActive(false);  // a hidden camera leaves the list
    EXPECT_EQ(Camera::main(), b);
    world.Destroy(b->gameObject());  // gone for the game at once
    // a is still hidden and b is destroyed, so no candidate is left. Callers have to cope with
    // null.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ClonesAndDestroysKeepTheRendererListExact) {
    GameObject* tmpl = world.CreateObject("Coin");
    tmpl->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box({1, 1, 1})), nullptr);
    auto count = [] { return MeshRenderer::All().size(); };
    // Counted with the template's renderer already in the list; the checks below compare against
    // this number, so they don't depend on what else is listed.
    const size_t base = count();
    GameObject* copy = world.Instantiate(tmpl);
    EXPECT_EQ(count(), base + 1);
    // Shared mesh: a clone draws the same buffers.
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->mesh, tmpl->GetComponent<MeshRenderer>()->mesh);
    copy->GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(count(), base);
    copy->GetComponent<MeshRenderer>()->SetEnabled(true);
    // Switching back on must add exactly one entry, not a duplicate.
    EXPECT_EQ(count(), base + 1);
    world.Destroy(copy);
    engine.Frame(0.016);
    EXPECT_EQ(count(), base);
    // An entry left behind by the destroyed clone would show here.
    for (MeshRenderer* r : MeshRenderer::All()) EXPECT_NE(r->gameObject(), nullptr);
}

TEST(WorldBendTest, StraightBeforeTheBiasThenQuadratic) {
    // In order: x bend, y bend, x bias, y bias. Each axis has its own bias, which is why the case
    // at z 20 moves x but not yet y.
    const WorldBend b{2, -3, 10, 20};
    struct Case {
        float z;
        float dx, dy;
    };
    const Case cases[] = {
        {0, 0, 0},
        {10, 0, 0},
        {20, 2 * WorldBend::kScale * 100, 0},
        {50, 2 * WorldBend::kScale * 1600, -3 * WorldBend::kScale * 900},
        {-5, 0, 0},  // behind the camera: untouched
    };
    // The offset is bend * kScale * (z - bias) squared. At z 50 that is 40 * 40 = 1600 for x and
    // 30 * 30 = 900 for y. Behind the bias the distance must count as 0: at z -5 the bare square
    // would bend x by 225 units of scale.
    for (const Case& c : cases) {
        const Vec3 out = b.Apply({1, 2, c.z});
        EXPECT_NEAR(out.x, 1 + c.dx, 1e-5f) << "z " << c.z;
        EXPECT_NEAR(out.y, 2 + c.dy, 1e-5f) << "z " << c.z;
        // Compared exactly, because the bend shifts points sideways and up or down but leaves
        // their depth alone.
        EXPECT_EQ(out.z, c.z);
    }
    EXPECT_TRUE(WorldBend{}.IsFlat());
    EXPECT_FALSE(b.IsFlat());
}

TEST(RenderSettingsTest, LinearFog) {
    RenderSettings rs;
    rs.fogStartDistance = 70;
    rs.fogEndDistance = 130;
    const std::pair<float, float> cases[] = {{0, 0}, {70, 0}, {100, 0.5f}, {130, 1}, {500, 1}};
    // Halfway is (100 - 70) / (130 - 70) = 0.5; outside the range the factor is held at 0 or 1.
    // This relies on fog being on by default.
    for (auto [d, f] : cases) EXPECT_NEAR(rs.FogFactor(d), f, 1e-5f) << d;
    rs.fogStartDistance = rs.fogEndDistance = 30;  // a collapsed range is a wall, not a division by zero
    EXPECT_EQ(rs.FogFactor(29), 0.0f);
    // The boundary itself already counts as full fog.
    EXPECT_EQ(rs.FogFactor(30), 1.0f);
    rs.fog = false;
    EXPECT_EQ(rs.FogFactor(500), 0.0f);
}

TEST(CurvedWorldTest, ShownBendsHiddenStraightens) {
    // Clears whatever an earlier test left in the shared settings.
    RenderSettings::Reset();
    Engine engine;
    GameObject* o = engine.world().CreateObject("CurvedWorld");
    auto* cw = o->AddComponent<CurvedWorld>();
    cw->xBend = 1.5f;
    cw->yBias = 12;
    engine.Frame(0.02);
    EXPECT_EQ(RenderSettings::Current().bend.xBend, 1.5f);
    EXPECT_EQ(RenderSettings::Current().bend.yBias, 12.0f);
    cw->yBend = -2;  // changed by game code during a frame...
    engine.Frame(0.02);
    EXPECT_EQ(RenderSettings::Current().bend.yBend, -2.0f);  // ...drawn by the end of it
    o->SetActive(false);
    // Hiding takes effect at once, with no frame in between, and so does showing again below. The
    // component keeps its own values meanwhile, so the bend comes back unchanged.
    EXPECT_TRUE(RenderSettings::Current().bend.IsFlat());
    o->SetActive(true);
    EXPECT_EQ(RenderSettings::Current().bend.xBend, 1.5f);
    RenderSettings::Reset();
}

struct StaticBatchTest : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    MeshPtr box = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
    MaterialPtr red = std::make_shared<Material>(Color{1, 0, 0});
    MaterialPtr blue = std::make_shared<Material>(Color{0, 0, 1});
    // Add parents to whatever this points at when called, so a test can start a fresh segment by
    // assigning a new object here.
    GameObject* root = world.CreateObject("Segment");

    MeshRenderer* Add(Vec3 pos, MaterialPtr mat, bool isStatic, int layer = 0) {
        GameObject* o = world.CreateObject("Prop", &root->transform());
        // Local to the root, so expected bounds in the root's space follow from these numbers
        // however the root is placed.
        o->transform().SetLocalPosition(pos);
        o->SetLayer(layer);
        auto* r = o->AddComponent<MeshRenderer>(box, std::move(mat));
        r->isStatic = isStatic;
        return r;
    }
};

TEST_F(StaticBatchTest, MergesByMaterialAndLayerInTheRootsSpace) {
    // The root is moved and turned so that a mesh merged in world space by mistake would miss the
    // bounds expected below.
    root->transform().SetPosition({0, 0, 100});
    root->transform().SetEulerAngles({0, 90, 0});
    MeshRenderer* a = Add({0, 0, 0}, red, true);
    MeshRenderer* b = Add({4, 0, 0}, red, true);
    MeshRenderer* c = Add({0, 0, 8}, red, true);
    MeshRenderer* lone = Add({0, 2, 0}, blue, true);     // one of its kind: left alone
    MeshRenderer* moving = Add({0, 4, 0}, red, false);   // not static
    MeshRenderer* other = Add({0, 6, 0}, red, true, 3);  // another layer: its own batch
    MeshRenderer* other2 = Add({2, 6, 0}, red, true, 3);

    // Two batches: a, b and c on layer 0, and the two on layer 3. Material and layer both have to
    // match, and a group needs at least two parts.
    EXPECT_EQ(StaticBatch::Combine(root), 2);
    // The parts are switched off, not destroyed, so their world bounds can still be read for the
    // comparison below.
    for (MeshRenderer* r : {a, b, c, other, other2}) EXPECT_FALSE(r->enabled());
    EXPECT_TRUE(lone->enabled());
    EXPECT_TRUE(moving->enabled());

    std::vector<MeshRenderer*> batches;
    for (int i = 0; i < root->transform().childCount(); ++i) {
        GameObject* ch = root->transform().GetChild(i)->gameObject();
        if (ch->name() == StaticBatch::kChildName) batches.push_back(ch->GetComponent<MeshRenderer>());
    }
    ASSERT_EQ(batches.size(), 2u);
    // The order in which batches are created is not relied on; the layer tells them apart.
    MeshRenderer* layer0 = batches[0]->gameObject()->layer() == 0 ? batches[0] : batches[1];
    MeshRenderer* layer3 = layer0 == batches[0] ? batches[1] : batches[0];
    EXPECT_EQ(layer3->gameObject()->layer(), 3);
    EXPECT_EQ(layer0->material, red);
    EXPECT_EQ(layer0->mesh->triangleCount(), 3 * box->triangleCount());
    // In the root's space, and drawn where the parts were.
    ExpectNear(layer0->mesh->bounds().min(), {-0.5f, -0.5f, -0.5f});
    // The parts sit at x 0 and 4 and z 0 and 8, and each reaches 0.5 further.
    ExpectNear(layer0->mesh->bounds().max(), {4.5f, 0.5f, 8.5f});
    const Bounds before = Bounds::MinMax(a->worldBounds().min(), a->worldBounds().max());
    Bounds merged = before;
    merged.Encapsulate(b->worldBounds());
    merged.Encapsulate(c->worldBounds());
    // Equality holds because a turn of 90 degrees keeps the boxes aligned to the axes. At a
    // slanted angle, the turned box of the whole could be larger than the union of the parts'
    // boxes.
    ExpectNear(layer0->worldBounds().min(), merged.min());
    ExpectNear(layer0->worldBounds().max(), merged.max());

    // Moving the segment moves the batch with it.
    root->transform().SetPosition({0, 0, 50});
    ExpectNear(layer0->worldBounds().center, merged.center - Vec3{0, 0, 50});

    // The merged parts are disabled now, and no two of the remaining renderers qualify for the
    // same batch.
    EXPECT_EQ(StaticBatch::Combine(root), 0);  // done once: nothing left to merge
}

// Segments are batched on the templates the pool clones, which never show
// themselves: parts count by whether they would show with the root.
TEST_F(StaticBatchTest, AnAsleepOrTemplateRootStillMergesThePartsThatWouldShow) {
    for (bool asTemplate : {false, true}) {
        SCOPED_TRACE(asTemplate ? "template root" : "inactive root");
        root = world.CreateObject(asTemplate ? "Template" : "Asleep");
        MeshRenderer* a = Add({0, 0, 0}, red, true);
        MeshRenderer* b = Add({2, 0, 0}, red, true);
        MeshRenderer* hidden = Add({4, 0, 0}, red, true);
        hidden->gameObject()->SetActive(false);  // an alternative shown later by game code
        GameObject* group = world.CreateObject("Hidden group", &root->transform());
        group->SetActive(false);
        MeshRenderer* under = Add({6, 0, 0}, red, true);
        // Add has put this part directly under the root. It stays active itself and is hidden only
        // by the group, so checking a part's own flag would not be enough.
        under->gameObject()->transform().SetParent(&group->transform(), false);
        // Done after the parts are built. From here on none of them shows, so the merge has to
        // judge them as if the root were showing.
        if (asTemplate)
            root->MarkPrefab(true);
        else
            root->SetActive(false);

        ASSERT_EQ(StaticBatch::Combine(root), 1);
        EXPECT_FALSE(a->enabled());
        EXPECT_FALSE(b->enabled());
        EXPECT_TRUE(hidden->enabled());
        EXPECT_TRUE(under->enabled());
        MeshRenderer* batch = nullptr;
        for (int i = 0; i < root->transform().childCount(); ++i)
            if (GameObject* ch = root->transform().GetChild(i)->gameObject(); ch->name() == StaticBatch::kChildName)
                batch = ch->GetComponent<MeshRenderer>();
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->mesh->triangleCount(), 2 * box->triangleCount());
        // The visible part at x 2 ends at 2.5. Taking in the hidden ones would stretch this to 4.5
        // or 6.5.
        ExpectNear(batch->mesh->bounds().max(), {2.5f, 0.5f, 0.5f});
    }
}

// A long segment cut into slices along z and bands across x: each piece goes
// whole to the slice its centre is in, pieces longer than a slice to their
// own, and every triangle lands in exactly one merged mesh.
TEST_F(StaticBatchTest, SlicesAlongTheRootAndBandsAtTheSides) {
    struct Piece {
        Vec3 pos;
        float length;  // along z
    };
    const Piece pieces[] = {
        {{0, 0, 1}, 1},    {{0, 0, 4}, 1},    {{0, 0, 12}, 1}, {{0, 0, 18}, 1},  // the middle, two slices
        {{-9, 0, 2}, 1},   {{-9, 0, 6}, 1},   {{9, 0, 3}, 1},  {{9, 0, 7}, 1},   // each side apart
        {{0, -1, 10}, 30}, {{0, -2, 10}, 30},                                    // the street's length
    };
    size_t parts = 0;
    for (const Piece& p : pieces) {
        MeshRenderer* r = Add(p.pos, red, true);
        // The box is 1 long, so the z scale is the piece's length.
        r->gameObject()->transform().SetLocalScale({1, 1, p.length});
        parts += box->triangleCount();
    }
    // Slices are 10 long and bands 6 wide. The middle gives two batches (z 1 and 4, z 12 and 18),
    // each side gives one, and the two pieces of length 30 share the fifth.
    EXPECT_EQ(StaticBatch::Combine(root, {10.0f, 6.0f}), 5);
    size_t merged = 0;
    for (int i = 0; i < root->transform().childCount(); ++i) {
        GameObject* ch = root->transform().GetChild(i)->gameObject();
        if (ch->name() != StaticBatch::kChildName) continue;
        const Bounds b = ch->GetComponent<MeshRenderer>()->mesh->bounds();
        merged += ch->GetComponent<MeshRenderer>()->mesh->triangleCount();
        SCOPED_TRACE(testing::Message() << "batch from z " << b.min().z << " to " << b.max().z);
        if (b.size().z > 20) {
            EXPECT_NEAR(b.size().z, 30, 1e-3);  // the long pieces together, stretching no slice
        } else {
            // The widest slice here runs from 11.5 to 18.5. Pieces go in whole by their centre, so
            // one near a border could reach past its slice; these positions avoid that.
            EXPECT_LE(b.size().z, 10.0f);
            EXPECT_LE(b.size().x, 1.0f + 1e-3f) << "one band each";
        }
    }
    // Ten boxes of 12 triangles make 120; a lost or doubled piece would change the sum.
    EXPECT_EQ(merged, parts);
}

// The stand-ins for a camera behind the batch: without the faces turned to
// +z; far away, each part's own far mesh where it has one.
TEST_F(StaticBatchTest, StandInsLeaveOutTheFacesTurnedAwayAndTakeThePartsFarMeshes) {
    auto front = std::make_shared<Mesh>();  // a box's -z face alone
    for (size_t t = 0; t + 2 < box->indices.size(); t += 3)
        if (box->normals[box->indices[t]].z < -0.5f)
            for (size_t k = 0; k < 3; ++k) {
                // Pushed before the position, so the current size is the index of the vertex about
                // to be added.
                front->indices.push_back(static_cast<uint32_t>(front->positions.size()));
                front->positions.push_back(box->positions[box->indices[t + k]]);
                front->normals.push_back(box->normals[box->indices[t + k]]);
            }
    front->MarkChanged();
    Add({0, 0, 0}, red, true);
    Add({3, 0, 0}, red, true)->gameObject()->transform().SetLocalEulerAngles({0, 0, 30});  // turned about z
    Add({0, 3, 0}, red, true)->farMesh = front;
    Add({0, 6, 0}, red, true)->gameObject()->transform().SetLocalEulerAngles({0, 20, 0});  // no face along +z
    ASSERT_EQ(StaticBatch::Combine(root), 1);
    MeshRenderer* batch = nullptr;
    for (int i = 0; i < root->transform().childCount(); ++i)
        if (GameObject* ch = root->transform().GetChild(i)->gameObject(); ch->name() == StaticBatch::kChildName)
            batch = ch->GetComponent<MeshRenderer>();
    ASSERT_NE(batch, nullptr);
    ASSERT_TRUE(batch->aheadMesh && batch->farMesh);
    const size_t faces = box->triangleCount() / 6;
    EXPECT_EQ(batch->mesh->triangleCount(), 4 * box->triangleCount());
    // A face is 2 triangles. The first three parts each have a face along +z to lose: 48 - 6 = 42.
    // The part turned by 20 degrees keeps all 12.
    EXPECT_EQ(batch->aheadMesh->triangleCount(), 4 * box->triangleCount() - 3 * faces);
    // The plain box and the one turned about z give 10 each, the part with its own far mesh gives
    // that mesh's 2, and the slanted one 12: 34 in all.
    EXPECT_EQ(batch->farMesh->triangleCount(), 3 * box->triangleCount() - 2 * faces + faces);
    for (const MeshPtr& m : {batch->aheadMesh, batch->farMesh}) {
        EXPECT_TRUE(m->IsValid());
        // The slanted box keeps a face with n.z of about 0.94, so the limit lies between that and
        // the 1 of a face that should be gone.
        for (const Vec3& n : m->normals) EXPECT_LT(n.z, 0.99f);
    }
    // A material that draws both sides shows the back faces too: no stand-ins.
    root = world.CreateObject("Two-sided");
    auto both = std::make_shared<Material>(Color{1, 1, 1});
    both->cullBack = false;
    Add({0, 0, 0}, both, true);
    Add({2, 0, 0}, both, true);
    // Makes sure there is a batch, as the loop below would pass without checking anything if none
    // was found.
    ASSERT_EQ(StaticBatch::Combine(root), 1);
    for (int i = 0; i < root->transform().childCount(); ++i)
        if (GameObject* ch = root->transform().GetChild(i)->gameObject(); ch->name() == StaticBatch::kChildName) {
            EXPECT_FALSE(ch->GetComponent<MeshRenderer>()->aheadMesh);
            EXPECT_FALSE(ch->GetComponent<MeshRenderer>()->farMesh);
        }
}

}  // namespace
}  // namespace td
