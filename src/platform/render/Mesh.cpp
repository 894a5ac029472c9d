/*
 * Builds primitive shapes, keeps named meshes for the whole run and edits mesh data. The Make
 * functions collect vertices and triangles in a Builder, whose Finish() passes them through the
 * public setters into a new Mesh. Find() looks among the built-in shapes first, which are made on
 * the first look-up, and then among those given to Add(). The library owns its meshes and hands
 * out plain pointers. The data setters raise version_ when they accept a change, and indices are
 * checked against the vertices present at that moment, so vertices have to be set first.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <map>
#include <string>

#include "platform/log/Log.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Entries are never erased and each mesh has its own allocation, so pointers handed out stay valid
// as the maps grow. The std::less<> comparator lets a string_view be looked up without building a
// string.
struct Library {
  std::map<std::string, std::unique_ptr<Mesh>, std::less<>> builtins;
  std::map<std::string, std::unique_ptr<Mesh>, std::less<>> added;
  std::vector<std::unique_ptr<Mesh>> standIns;
};

// The round primitives' stand-ins have 16 sides instead of 24: below 32 pixels across, their
// outline strays from the full mesh's by a third of a pixel (1 - cos 11.25 degrees of the radius)
// and their shading by a few levels on a handful of pixels.
constexpr int kCoarseSegments = 16;
constexpr float kCoarseBelowPixels = 32.0f;

Library& Lib() {
  static Library lib;
  return lib;
}

// Accumulates geometry before it is handed to a mesh.
struct Builder {
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> idx;

  std::uint32_t Vertex(const Vec3& p, const Vec3& normal, const Vec2& t) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<std::uint32_t>(v.size() - 1);
  }
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    idx.push_back(a);
    idx.push_back(b);
    idx.push_back(c);
  }
  // Takes the corners in order around the edge and splits along the diagonal from a to c, so both
  // triangles wind the same way.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // Vertices go in before indices because SetIndices() rejects any index past the current
  // vertices. The arrays are moved out, so a builder is good for one mesh.
  std::unique_ptr<Mesh> Finish() {
    auto m = std::make_unique<Mesh>();
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUvs(std::move(uv));
    m->SetIndices(std::move(idx));
    return m;
  }
};

// A latitude/longitude sphere, optionally pulled apart at the equator into a capsule: the upper
// half moves up and the lower half down by `halfGap`, with a straight band between them.
std::unique_ptr<Mesh> SphereLike(float radius, float halfGap, int segments, int rings) {
  if (segments < 3) segments = 3;
  if (rings < 2) rings = 2;
  // An odd count is rounded up, for example 5 to 6, so that rings / 2 is exactly the equator.
  if (rings % 2) ++rings;  // an equator ring splits the two halves
  Builder b;
  const int cols = segments + 1;  // the seam is doubled so texture coordinates wrap cleanly
  std::vector<int> rowStart;
  // Rows from the top pole to the bottom one; a capsule repeats the equator row.
  std::vector<std::pair<float, float>> rows;  // (theta, y offset)
  for (int i = 0; i <= rings; ++i) {
    const float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
    // With 4 rings a capsule gets six rows, the equator twice: offsets +gap three times, then -gap
    // three times. The band between the two equator rows is the straight side.
    if (halfGap > 0 && i == rings / 2) {
      rows.emplace_back(theta, halfGap);
      rows.emplace_back(theta, -halfGap);
    } else {
      rows.emplace_back(theta, i < rings / 2 ? halfGap : -halfGap);
    }
  }
  const float totalHeight = 2 * (radius + halfGap);
  for (const auto& [theta, offset] : rows) {
    rowStart.push_back(static_cast<int>(b.v.size()));
    for (int j = 0; j < cols; ++j) {
      const float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      const Vec3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      const Vec3 p = dir * radius + Vec3(0, offset, 0);
      // The direction from the centre serves as the normal even on a capsule, since the offset
      // only shifts each half. The second texture coordinate runs from 0 at the bottom to 1 at the
      // top by height, not by angle.
      b.Vertex(p, dir,
               Vec2(static_cast<float>(j) / static_cast<float>(segments),
                    totalHeight > 0 ? (p.y + totalHeight * 0.5f) / totalHeight : 0.5f));
    }
  }
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    const bool topPole = r == 0;
    const bool bottomPole = r + 2 == rows.size();
    for (int j = 0; j < segments; ++j) {
      const auto a = static_cast<std::uint32_t>(rowStart[r] + j), c = a + 1;
      const auto d = static_cast<std::uint32_t>(rowStart[r + 1] + j), e = d + 1;
      if (topPole) {
        b.Tri(a, e, d);  // the pole row is one point: skip the empty half of the quad
      } else if (bottomPole) {
        b.Tri(a, c, d);
      } else {
        b.Tri(a, c, e);
        b.Tri(a, e, d);
      }
    }
  }
  return b.Finish();
}

}  // namespace

Mesh* Mesh::Builtin(std::string_view name) {
  Library& lib = Lib();
  if (lib.builtins.empty()) {
    auto add = [&](const char* n, std::unique_ptr<Mesh> m) {
      m->SetResourceName(n);
      lib.builtins.emplace(n, std::move(m));
    };
    auto standIn = [&](const char* n, std::unique_ptr<Mesh> coarse) {
      coarse->SetResourceName(std::string(n) + " (far)");
      // The full mesh must already be in builtins, as operator[] would otherwise insert a null
      // entry. SetCoarser() is given a plain pointer, so standIns takes ownership to keep the
      // coarse mesh alive.
      lib.builtins[n]->SetCoarser(coarse.get(), kCoarseBelowPixels);
      lib.standIns.push_back(std::move(coarse));
    };
    add("cube", MakeBox(Vec3(1, 1, 1)));
    add("sphere", MakeSphere(0.5f));
    add("cylinder", MakeCylinder(0.5f, 2.0f));
    add("capsule", MakeCapsule(0.5f, 2.0f));
    // Integer division gives 16 * 2 / 3 = 10 rings here, and 16 / 3 = 5 per half for the capsule,
    // which is also 10 in all.
    standIn("sphere", MakeSphere(0.5f, kCoarseSegments, kCoarseSegments * 2 / 3));
    standIn("cylinder", MakeCylinder(0.5f, 2.0f, kCoarseSegments));
    standIn("capsule", MakeCapsule(0.5f, 2.0f, kCoarseSegments, kCoarseSegments / 3));
    add("plane", MakePlane(10, 10, 10));
    add("quad", MakeQuad(1, 1));
  }
  auto it = lib.builtins.find(name);
  return it == lib.builtins.end() ? nullptr : it->second.get();
}

Mesh* Mesh::Find(std::string_view name) {
  if (Mesh* m = Builtin(name)) return m;
  Library& lib = Lib();
  auto it = lib.added.find(name);
  return it == lib.added.end() ? nullptr : it->second.get();
}

Mesh* Mesh::Add(std::string_view name, std::unique_ptr<Mesh> mesh) {
  // The first mesh under a name wins, built-in names included. The one passed in is then destroyed
  // on return, so callers must go on with the returned pointer.
  if (Mesh* existing = Find(name)) return existing;
  if (!mesh) return nullptr;
  mesh->SetResourceName(name);
  Mesh* raw = mesh.get();
  Lib().added.emplace(std::string(name), std::move(mesh));
  return raw;
}

std::unique_ptr<Mesh> Mesh::MakeBox(const Vec3& size) {
  Builder b;
  const Vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes u, v with u x v = normal.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    const Vec3 n = f[0], u = f[1], v = f[2];
    // Multiplies per component: for size (2, 4, 6) the first corner of the +x face is (1, -1, 1) *
    // (1, 2, 3) = (1, -2, 3). Faces share no vertices, which keeps a separate flat normal for
    // each.
    auto corner = [&](float su, float sv) { return (n + u * su + v * sv) * h; };
    const auto a = b.Vertex(corner(-1, -1), n, {0, 0});
    const auto c = b.Vertex(corner(1, -1), n, {1, 0});
    const auto d = b.Vertex(corner(1, 1), n, {1, 1});
    const auto e = b.Vertex(corner(-1, 1), n, {0, 1});
    b.Quad(a, c, d, e);
  }
  return b.Finish();
}

std::unique_ptr<Mesh> Mesh::MakeSphere(float radius, int longitudeSegments, int latitudeSegments) {
  return SphereLike(radius, 0, longitudeSegments, latitudeSegments);
}

std::unique_ptr<Mesh> Mesh::MakeCapsule(float radius, float height, int segments, int rings) {
  // The height includes both round ends: radius 0.5 and height 2 leave a gap of 0.5 each way. A
  // height below two radii gives a plain sphere of that radius.
  const float halfGap = std::max(0.0f, height * 0.5f - radius);
  return SphereLike(radius, halfGap, segments, rings * 2);
}

std::unique_ptr<Mesh> Mesh::MakeCylinder(float radius, float height, int segments) {
  if (segments < 3) segments = 3;
  Builder b;
  const float hy = height * 0.5f;
  // Side: two rings with outward normals (seam doubled for texture coordinates).
  const auto side = static_cast<std::uint32_t>(b.v.size());
  for (int j = 0; j <= segments; ++j) {
    const float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
    const Vec3 dir(std::cos(phi), 0, std::sin(phi));
    const float u = static_cast<float>(j) / static_cast<float>(segments);
    b.Vertex(dir * radius + Vec3(0, hy, 0), dir, {u, 1});
    b.Vertex(dir * radius - Vec3(0, hy, 0), dir, {u, 0});
  }
  for (int j = 0; j < segments; ++j) {
    // Each column adds a top and then a bottom vertex, so for j = 1 the quad uses 2 and 3 from its
    // own column and 4 and 5 from the next.
    const auto top = side + static_cast<std::uint32_t>(2 * j);
    b.Quad(top, top + 2, top + 3, top + 1);
  }
  // Caps: a centre and a ring each, facing up and down.
  for (const float sy : {1.0f, -1.0f}) {
    const Vec3 n(0, sy, 0);
    // The caps need vertices of their own because their normals point along y while the side's
    // point outwards.
    const auto centre = b.Vertex(Vec3(0, hy * sy, 0), n, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
      const float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      const Vec3 dir(std::cos(phi), 0, std::sin(phi));
      b.Vertex(dir * radius + Vec3(0, hy * sy, 0), n, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
    }
    for (int j = 0; j < segments; ++j) {
      const auto r = centre + 1 + static_cast<std::uint32_t>(j);
      b.Tri(centre, r, r + 1);
    }
  }
  auto m = b.Finish();
  // Both caps were wound alike, which leaves the upper one's triangles facing down until they are
  // flipped here.
  m->OrientToNormals();
  return m;
}

std::unique_ptr<Mesh> Mesh::MakePlane(float width, float depth, int subdivisions) {
  if (subdivisions < 1) subdivisions = 1;
  Builder b;
  const int n = subdivisions;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(n), v = static_cast<float>(i) / static_cast<float>(n);
      b.Vertex(Vec3((u - 0.5f) * width, 0, (v - 0.5f) * depth), Vec3(0, 1, 0), {u, v});
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // Rows hold n + 1 vertices: with n = 10, cell (1, 2) starts at vertex 13 and the one a row
      // further is 24.
      const auto a = static_cast<std::uint32_t>(i * (n + 1) + j);
      const auto up = a + static_cast<std::uint32_t>(n + 1);
      b.Quad(a, up, up + 1, a + 1);  // (z) x (x) = +y
    }
  }
  return b.Finish();
}

std::unique_ptr<Mesh> Mesh::MakeQuad(float width, float height) {
  Builder b;
  // Facing -z turns the quad towards a camera that looks along +z.
  const Vec3 n(0, 0, -1);
  const float hx = width * 0.5f, hy = height * 0.5f;
  const auto a = b.Vertex({-hx, -hy, 0}, n, {0, 0});
  const auto c = b.Vertex({hx, -hy, 0}, n, {1, 0});
  const auto d = b.Vertex({hx, hy, 0}, n, {1, 1});
  const auto e = b.Vertex({-hx, hy, 0}, n, {0, 1});
  b.Quad(a, e, d, c);  // (y) x (x) = -z
  return b.Finish();
}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
  vertices_ = std::move(vertices);
  // Only the bounds follow new vertices; normals, texture coordinates and indices stay as they
  // were, so a shorter array needs new indices after it.
  RecalculateBounds();
  ++version_;
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
  normals_ = std::move(normals);
  ++version_;
}

void Mesh::SetUvs(std::vector<Vec2> uvs) {
  uvs_ = std::move(uvs);
  ++version_;
}

bool Mesh::SetIndices(std::vector<std::uint32_t> indices) {
  // Both checks run before anything is stored, so a rejected list leaves the old triangles and
  // version in place. An empty list passes and clears them.
  if (indices.size() % 3 != 0) {
    Log::Error("mesh \"" + ResourceName() + "\": index count is not a multiple of 3");
    return false;
  }
  for (std::uint32_t i : indices) {
    if (i >= vertices_.size()) {
      Log::Error("mesh \"" + ResourceName() + "\": index " + std::to_string(i) + " is past the last vertex");
      return false;
    }
  }
  indices_ = std::move(indices);
  ++version_;
  return true;
}

void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vec3(0, 0, 0));
  for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    const Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);  // length = 2 x area
    // The cross product is added unnormalised, so larger faces weigh more: an area of 2 counts
    // four times as much as one of 0.5. Faces that share a vertex blend there, while doubled
    // vertices keep a hard edge.
    normals_[a] += face;
    normals_[b] += face;
    normals_[c] += face;
  }
  for (Vec3& n : normals_) {
    const float len = glm::length(n);
    // A vertex used by no triangle, or only by flat ones without area, gets an upward normal
    // instead of a division by zero.
    n = len > 0 ? n / len : Vec3(0, 1, 0);
  }
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds{};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (const Vec3& p : vertices_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::OrientToNormals() {
  if (normals_.size() != vertices_.size()) return;
  for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    const Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // A negative dot product means the winding disagrees with the summed vertex normals; swapping
    // two corners reverses it. A triangle without area gives 0 and is left alone.
    if (glm::dot(face, normals_[a] + normals_[b] + normals_[c]) < 0) std::swap(indices_[t + 1], indices_[t + 2]);
  }
}

}  // namespace platform
