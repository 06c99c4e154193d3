/*
 * Checks the mesh builders and what is done to meshes afterwards: change tracking, validation,
 * merging and turning bounds. The primitive shapes run through one parameterised test, where each
 * case's factory builds the mesh and the body compares it with the expected counts and bounds. The
 * helpers index the arrays without range checks, so a test asserts IsValid before walking the
 * triangles of a mesh. The winding helper also serves the merge test, since merged parts must keep
 * facing the same way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Mesh.h"

namespace td {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Every triangle is wound counter-clockwise on screen when seen from the
// side its normals point to. In this left-handed world that means the
// cross product of its edges points against the normal.
void ExpectWindingMatchesNormals(const Mesh& m) {
    // Written as t + 2 < size because size() - 2 would wrap round for an empty mesh. An empty
    // index list therefore passes with nothing checked, and callers compare the counts separately.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const Vec3 n = m.normals[m.indices[t]];
        // For a face with normal {0, 0, -1}, edges {1, 0, 0} and {0, 1, 0} cross to {0, 0, 1},
        // giving -1. The strict comparison also rejects triangles without area, whose product is
        // 0.
        EXPECT_LT(Dot(Cross(b - a, c - a), n), 0.0f) << "triangle " << t / 3;
    }
}

struct PrimitiveCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    std::string name;
    std::function<Mesh()> make;
    size_t vertices, triangles;
    Vec3 boundsMin, boundsMax;
    bool closed;  // normals point away from the centre of the bounds
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, CountsBoundsNormalsAndWinding) {
    const PrimitiveCase& pc = GetParam();
    // Must equal kGold below, which the factories pass in; changing only one of them fails the
    // colour loop.
    const Color gold = Color::Hex(0xffc21a);
    Mesh m = pc.make();
    ASSERT_TRUE(m.IsValid());
    EXPECT_EQ(m.vertexCount(), pc.vertices);
    EXPECT_EQ(m.triangleCount(), pc.triangles);
    ExpectNear(m.bounds().min(), pc.boundsMin);
    ExpectNear(m.bounds().max(), pc.boundsMax);
    for (const Vec3& n : m.normals) EXPECT_NEAR(n.Length(), 1.0f, 1e-5f);
    for (const Color& c : m.colors) EXPECT_EQ(c, gold);
    ASSERT_EQ(m.uvs.size(), m.vertexCount());
    for (const Vec2& uv : m.uvs) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
    ExpectWindingMatchesNormals(m);
    // A flat shape has its centre in its own plane, so mid - centre is perpendicular to the normal
    // and the strict test below would fail on 0.
    if (pc.closed) {
        const Vec3 centre = m.bounds().center;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Vec3 mid =
                (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
            EXPECT_GT(Dot(m.normals[m.indices[t]], mid - centre), 0.0f) << "triangle " << t / 3 << " faces inward";
        }
    }
}

const Color kGold = Color::Hex(0xffc21a);

// Box faces share no vertices, because each corner needs one normal per face: 6 * 4 = 24. The
// cylinder has 32 side and 18 cap vertices, and 16 + 16 triangles; it stands on y 0 instead of
// being centred. Unequal sizes along the axes make a swapped axis show in the bounds.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"Box",
                      [] {
                          return Mesh::Box({2, 4, 6}, kGold);
                      },
                      24,
                      12,
                      {-1, -2, -3},
                      {1, 2, 3},
                      true},
        PrimitiveCase{"Cylinder8",
                      [] { return Mesh::Cylinder(1.5f, 3, 8, kGold); },
                      8 * 4 + 2 * 9,
                      8 * 2 + 2 * 8,
                      {-1.5f, 0, -1.5f},
                      {1.5f, 3, 1.5f},
                      true},
        PrimitiveCase{
            "Plane3", [] { return Mesh::Plane(6, 9, 3, kGold); }, 9 * 4, 9 * 2, {-3, 0, -4.5f}, {3, 0, 4.5f}, false},
        PrimitiveCase{"Quad", [] { return Mesh::Quad(2, 1, kGold); }, 4, 2, {-1, -0.5f, 0}, {1, 0.5f, 0}, false}),
    [](const auto& info) { return info.param.name; });

TEST(MeshTest, PlaneAndQuadFaceTheirDocumentedWay) {
    // The temporary mesh lives through the loop because normals is a plain member of it.
    for (const Vec3& n : Mesh::Plane(1, 1, 2).normals) ExpectNear(n, {0, 1, 0});
    for (const Vec3& n : Mesh::Quad(1, 1).normals) ExpectNear(n, {0, 0, -1});
}

TEST(MeshTest, VersionAndIdentity) {
    Mesh a = Mesh::Box({1, 1, 1});
    const uint32_t v = a.version();
    a.positions[0] = {5, 5, 5};
    // positions is written directly, so the mesh has to be told before its version and bounds can
    // follow.
    a.MarkChanged();
    EXPECT_GT(a.version(), v);
    EXPECT_FLOAT_EQ(a.bounds().max().x, 5);  // bounds follow the change

    Mesh b = a;
    EXPECT_NE(b.id(), a.id());  // a copy is uploaded on its own
    EXPECT_EQ(b.positions, a.positions);

    const uint32_t vc = a.version();
    a.SetColor(Color{1, 0, 0});
    EXPECT_GT(a.version(), vc);
    EXPECT_EQ(a.colors.size(), a.positions.size());
}

TEST(MeshTest, IsValidCatchesBadArrays) {
    Mesh m = Mesh::Box({1, 1, 1});
    ASSERT_TRUE(m.IsValid());
    Mesh badIndex = m;
    // The first index out of range: a box has 24 vertices, so 23 is the last good one.
    badIndex.indices[5] = static_cast<uint32_t>(badIndex.positions.size());
    EXPECT_FALSE(badIndex.IsValid());
    Mesh badNormals = m;
    badNormals.normals.pop_back();
    EXPECT_FALSE(badNormals.IsValid());
    Mesh partialTriangle = m;
    partialTriangle.indices.pop_back();
    EXPECT_FALSE(partialTriangle.IsValid());
    Mesh noColours = m;
    noColours.colors.clear();  // empty colours read as white: fine
    EXPECT_TRUE(noColours.IsValid());
}

TEST(MeshTest, CombinePlacesPartsAndOffsetsIndices) {
    const Mesh box = Mesh::Box({2, 2, 2}, Color{1, 0, 0});
    const Mesh plane = Mesh::Plane(4, 4, 1, Color{0, 1, 0});
    const Mesh::Part parts[] = {
        {&box, Mat4::Translate({10, 0, 0})},
        {&plane, Mat4::TRS({0, -1, 0}, Quat::Identity(), {1, 1, 3})},
        {nullptr, Mat4::Identity()},  // skipped
    };
    Mesh m = Mesh::Combine(parts);
    ASSERT_TRUE(m.IsValid());
    EXPECT_EQ(m.vertexCount(), box.vertexCount() + plane.vertexCount());
    EXPECT_EQ(m.triangleCount(), box.triangleCount() + plane.triangleCount());
    // The box covers x 9 to 11, and y and z -1 to 1. The plane covers x -2 to 2 at y -1, with z
    // stretched from 2 to 6 either way. The expected corners are the union of both.
    ExpectNear(m.bounds().min(), {-2, -1, -6});
    ExpectNear(m.bounds().max(), {11, 1, 6});
    // The second part's indices point at its own vertices, after the box's.
    const size_t firstPlaneIndex = box.indices.size();
    // IsValid cannot notice a missing offset, since the plane's own small indices would still be
    // in range but point at box vertices.
    for (size_t i = firstPlaneIndex; i < m.indices.size(); ++i) EXPECT_GE(m.indices[i], box.vertexCount());
    // Colours travel with their part.
    EXPECT_EQ(m.colors.front(), (Color{1, 0, 0}));
    EXPECT_EQ(m.colors.back(), (Color{0, 1, 0}));
    ExpectWindingMatchesNormals(m);
}

TEST(MeshTest, CombineKeepsNormalsRightUnderScaleRotationAndMirror) {
    const Mesh box = Mesh::Box({1, 1, 1});
    struct Case {
        const char* name;
        Mat4 transform;
    };
    // Scaling alone would leave some normals 4 or 0.25 long, so they need normalising again. Both
    // mirrors have a negative determinant, which reverses the winding unless the merge turns it
    // back.
    const Case cases[] = {
        {"squashed", Mat4::ScaleM({4, 0.25f, 1})},
        {"turned", Mat4::TRS({}, Quat::Euler({0, 90, 0}), Vec3::One())},
        {"mirrored", Mat4::ScaleM({-1, 1, 1})},
        {"mirrored and squashed", Mat4::TRS({3, 0, 0}, Quat::Euler({30, 0, 0}), {2, -0.5f, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh::Part part{&box, c.transform};
        Mesh m = Mesh::Combine(std::span(&part, 1));
        ASSERT_TRUE(m.IsValid());
        const Vec3 centre = m.bounds().center;
        for (const Vec3& n : m.normals) EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                       cc = m.positions[m.indices[t + 2]];
            const Vec3 n = m.normals[m.indices[t]];
            // Still outward, still perpendicular to its face, still wound to face out.
            EXPECT_GT(Dot(n, (a + b + cc) / 3.0f - centre), 0.0f);
            // The edge is normalised so that the tolerance measures the angle and does not grow
            // with the scale.
            EXPECT_NEAR(Dot(n, (b - a).Normalized()), 0.0f, 1e-4f);
            EXPECT_LT(Dot(Cross(b - a, cc - a), n), 0.0f);
        }
    }
}

TEST(BoundsTest, TransformedHoldsTheTurnedBox) {
    const Bounds b{{1, 0, 0}, {2, 2, 2}};  // half size 1
    const Bounds t = b.Transformed(Mat4::TRS({0, 0, 5}, Quat::Euler({0, 45, 0}), Vec3::One()));
    const float r = std::sqrt(2.0f);
    // At 45 degrees each horizontal half size is cos 45 + sin 45 = 1.414, while y stays 1. The
    // centre swings about the origin, not about the box itself.
    ExpectNear(t.extents, {r, 1, r});
    ExpectNear(t.center, Quat::Euler({0, 45, 0}) * Vec3{1, 0, 0} + Vec3{0, 0, 5});
}

}  // namespace
}  // namespace td
