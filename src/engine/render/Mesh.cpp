/*
 * Builds simple meshes in code, merges placed ones into a single mesh, and keeps the id, version
 * and bounds that others read in step with the vertex arrays. The box, plane, quad and cylinder
 * sides go through AddQuad, which appends to the arrays without touching version or bounds; the
 * cylinder caps and Combine write the arrays directly. The builders therefore end with
 * MarkChanged, once the positions are final. Code that edits the arrays by hand must follow the
 * same order, or the bounds stay those of the old positions.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cassert>
#include <cmath>

namespace td {

// The counter starts at 1, so 0 is not handed out as an id. Being atomic, it gives meshes built on
// different threads distinct ids.
uint64_t Mesh::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Mesh::Mesh() : id_(NextId()) {}

// version_ is left out, so a copy starts again at 1; the fresh id keeps that from being confused
// with the source's version. The bounds are copied, not recomputed, so edits to the source not yet
// followed by MarkChanged leave the copy's bounds stale too.
Mesh::Mesh(const Mesh& o)
    : positions(o.positions),
      normals(o.normals),
      colors(o.colors),
      uvs(o.uvs),
      indices(o.indices),
      id_(NextId()),
      bounds_(o.bounds_) {}

// Unlike the copy constructor, this keeps the target's id and raises its version, so the change
// shows as new content of the same mesh. Self-assignment leaves the version alone.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    positions = o.positions;
    normals = o.normals;
    colors = o.colors;
    uvs = o.uvs;
    indices = o.indices;
    MarkChanged();
    return *this;
}

void Mesh::MarkChanged() {
    ++version_;
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = Min(lo, p);
        hi = Max(hi, p);
    }
    bounds_ = Bounds::MinMax(lo, hi);
}

// Normals are mandatory, while colours and uvs may be missing altogether but not partly filled. An
// empty mesh passes.
bool Mesh::IsValid() const {
    size_t n = positions.size();
    if (normals.size() != n) return false;
    if (!colors.empty() && colors.size() != n) return false;
    if (!uvs.empty() && uvs.size() != n) return false;
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= n) return false;
    return true;
}

// Sized from the positions, so fill those first. Positions don't change here, so the version is
// raised without recomputing the bounds.
void Mesh::SetColor(Color c) {
    colors.assign(positions.size(), c);
    ++version_;
}

namespace {

// Appends one flat quad. The corners a-b-c-d go clockwise as seen from
// outside (bottom-left, top-left, top-right, bottom-right); the triangles
// are wound the other way, so they read counter-clockwise on screen, which
// is the face GL keeps when culling.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Color col) {
    // Taken before the pushes, so the indices point at this quad's own vertices: with 4 vertices
    // already present, the triangles are 4, 6, 5 and 4, 7, 6.
    auto base = static_cast<uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(col);
    }
    m.uvs.push_back({0, 0});
    m.uvs.push_back({0, 1});
    m.uvs.push_back({1, 1});
    m.uvs.push_back({1, 0});
    for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + i);
}

}  // namespace

Mesh Mesh::Box(Vec3 size, Color color) {
    Mesh m;
    Vec3 h = size * 0.5f;
    float x = h.x, y = h.y, z = h.z;
    // Each face: corners in order, normal.
    AddQuad(m, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}, {0, 0, -1}, color);  // front (-z)
    AddQuad(m, {x, -y, z}, {x, y, z}, {-x, y, z}, {-x, -y, z}, {0, 0, 1}, color);       // back (+z)
    AddQuad(m, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-x, -y, -z}, {-1, 0, 0}, color);  // left
    AddQuad(m, {x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}, {1, 0, 0}, color);       // right
    AddQuad(m, {-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, {0, 1, 0}, color);       // top
    AddQuad(m, {-x, -y, z}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {0, -1, 0}, color);  // bottom
    m.MarkChanged();
    return m;
}

Mesh Mesh::Cylinder(float radius, float height, int segments, Color color) {
    assert(segments >= 3);
    if (segments < 3) segments = 3;
    Mesh m;
    auto ring = [&](int i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return Vec3{std::cos(a) * radius, 0, std::sin(a) * radius};
    };
    Vec3 up{0, height, 0};
    for (int i = 0; i < segments; ++i) {
        Vec3 p0 = ring(i), p1 = ring(i + 1);
        // The middle of the chord lies straight out from the axis, so its direction is the side's
        // normal. With 4 segments and radius 1, (1, 0, 0) and (0, 0, 1) give about (0.71, 0,
        // 0.71).
        Vec3 mid = (p0 + p1) * 0.5f;
        Vec3 n = Vec3{mid.x, 0, mid.z}.Normalized();
        // Seen from outside, p0 is on the left and p1 on the right.
        AddQuad(m, p0, p0 + up, p1 + up, p1, n, color);
    }
    // Caps as fans around a centre vertex.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? height : 0;
        Vec3 n = cap == 0 ? Vec3{0, 1, 0} : Vec3{0, -1, 0};
        // Caps get their own rim vertices because their normals point up or down, not outwards
        // like those of the sides.
        auto centre = static_cast<uint32_t>(m.positions.size());
        m.positions.push_back({0, y, 0});
        m.normals.push_back(n);
        m.colors.push_back(color);
        m.uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            Vec3 p = ring(i);
            m.positions.push_back({p.x, y, p.z});
            m.normals.push_back(n);
            m.colors.push_back(color);
            m.uvs.push_back({0.5f + p.x / (2 * radius), 0.5f + p.z / (2 * radius)});
        }
        for (int i = 0; i < segments; ++i) {
            uint32_t a = centre + 1 + static_cast<uint32_t>(i);
            // The modulo closes the fan: with 12 segments, the last triangle (i = 11) returns to
            // the first rim vertex.
            uint32_t b = centre + 1 + static_cast<uint32_t>((i + 1) % segments);
            // The angle grows counter-clockwise seen from above.
            if (cap == 0) {
                m.indices.insert(m.indices.end(), {centre, a, b});
            } else {
                m.indices.insert(m.indices.end(), {centre, b, a});
            }
        }
    }
    m.MarkChanged();
    return m;
}

Mesh Mesh::Plane(float width, float depth, int divisions, Color color) {
    if (divisions < 1) divisions = 1;
    Mesh m;
    float dx = width / static_cast<float>(divisions), dz = depth / static_cast<float>(divisions);
    float x0 = -width * 0.5f, z0 = -depth * 0.5f;
    for (int iz = 0; iz < divisions; ++iz)
        for (int ix = 0; ix < divisions; ++ix) {
            // Squares share no vertices, so the cost is 4 * divisions * divisions: 10 divisions
            // make 400 vertices and 200 triangles.
            float xa = x0 + dx * static_cast<float>(ix), za = z0 + dz * static_cast<float>(iz);
            AddQuad(m, {xa, 0, za}, {xa, 0, za + dz}, {xa + dx, 0, za + dz}, {xa + dx, 0, za}, {0, 1, 0}, color);
        }
    m.MarkChanged();
    return m;
}

Mesh Mesh::Quad(float width, float height, Color color) {
    Mesh m;
    float x = width * 0.5f, y = height * 0.5f;
    AddQuad(m, {-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}, {0, 0, -1}, color);
    m.MarkChanged();
    return m;
}

Mesh Mesh::Combine(std::span<const Part> parts) {
    Mesh out;
    size_t nv = 0, ni = 0;
    for (const Part& p : parts)
        if (p.mesh) {
            nv += p.mesh->positions.size();
            ni += p.mesh->indices.size();
        }
    out.positions.reserve(nv);
    out.normals.reserve(nv);
    out.colors.reserve(nv);
    out.uvs.reserve(nv);
    out.indices.reserve(ni);
    for (const Part& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        // Indices in a part count from its own first vertex, so they are shifted by the vertices
        // already merged.
        auto base = static_cast<uint32_t>(out.positions.size());
        // Normals go through the inverse transpose so scaled parts stay lit right.
        Mat4 inv = p.transform.Inverse();
        for (size_t i = 0; i < m.positions.size(); ++i) {
            out.positions.push_back(p.transform.MultiplyPoint(m.positions[i]));
            // Missing attributes get defaults, which keeps the output arrays equally long even
            // when parts differ in what they carry.
            Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3{0, 1, 0};
            // Reading inv by columns applies its transpose. Under a scale of 2 along x, normal (1,
            // 1, 0) becomes (0.5, 1, 0) before normalizing.
            Vec3 tn{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                    inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                    inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z};
            out.normals.push_back(tn.Normalized());
            out.colors.push_back(i < m.colors.size() ? m.colors[i] : Color{});
            out.uvs.push_back(i < m.uvs.size() ? m.uvs[i] : Vec2{});
        }
        // A mirroring transform turns faces inside out; swap the winding back.
        Vec3 c0{p.transform.at(0, 0), p.transform.at(1, 0), p.transform.at(2, 0)};
        Vec3 c1{p.transform.at(0, 1), p.transform.at(1, 1), p.transform.at(2, 1)};
        Vec3 c2{p.transform.at(0, 2), p.transform.at(1, 2), p.transform.at(2, 2)};
        // The sign of the determinant: scale (-1, 1, 1) gives -1 and swaps, while (-1, -1, 1)
        // gives +1, a plain half turn that keeps the winding.
        bool mirrored = Dot(Cross(c0, c1), c2) < 0;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            if (mirrored) std::swap(b, c);
            out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
        }
    }
    out.MarkChanged();
    return out;
}

}  // namespace td
