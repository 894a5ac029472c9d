#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Bounds.h"
#include "platform/scene/DataAsset.h"

namespace platform {

// Triangle geometry for the front end: positions, normals, texture coordinates and indices, with
// its bounds. Triangles are wound so that cross(b - a, c - a) points out of the surface.
// Built-in primitives are shared by name; generated meshes are made with the Make* functions.
class Mesh : public Resource {
 public:
  Mesh() = default;

  // A built-in primitive by name: "cube" (1 unit), "sphere" (diameter 1), "cylinder" and
  // "capsule" (height 2, diameter 1, along y), "plane" (10 x 10 in x/z, facing +y), "quad"
  // (1 x 1 in x/y, facing -z). Null for any other name.
  static Mesh* Builtin(std::string_view name);
  // A mesh by name: a built-in one or one added with Add (null if there is none).
  static Mesh* Find(std::string_view name);
  // Keeps a generated mesh for the run under a name, so files and Find can name it; replaces
  // nothing (an existing name keeps its mesh and the new one is dropped). Returns the kept mesh.
  static Mesh* Add(std::string_view name, std::unique_ptr<Mesh> mesh);

  // Generated geometry.
  static std::unique_ptr<Mesh> MakeBox(const Vec3& size);
  static std::unique_ptr<Mesh> MakeSphere(float radius, int longitudeSegments = 24, int latitudeSegments = 16);
  static std::unique_ptr<Mesh> MakeCylinder(float radius, float height, int segments = 24);
  static std::unique_ptr<Mesh> MakeCapsule(float radius, float height, int segments = 24, int rings = 8);
  static std::unique_ptr<Mesh> MakePlane(float width, float depth, int subdivisions = 10);
  static std::unique_ptr<Mesh> MakeQuad(float width, float height);

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  const std::vector<Vec2>& Uvs() const { return uvs_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  // Number of triangles.
  std::size_t TriangleCount() const { return indices_.size() / 3; }

  // Replace the geometry; each bumps Version() so the front end uploads it again. Bounds follow
  // the vertices.
  void SetVertices(std::vector<Vec3> vertices);
  void SetNormals(std::vector<Vec3> normals);
  void SetUvs(std::vector<Vec2> uvs);
  // Indices out of range of the vertices are refused (the mesh keeps its old ones) with an error.
  bool SetIndices(std::vector<std::uint32_t> indices);
  // Normals as the area-weighted average of the faces around each vertex.
  void RecalculateNormals();
  // Recomputes the bounds from the vertices.
  void RecalculateBounds();
  // Box around the vertices in the mesh's own space.
  const Bounds& GetBounds() const { return bounds_; }
  // Changes each time the geometry changes.
  std::uint32_t Version() const { return version_; }

  // A simpler stand-in of the same shape, drawn instead while the mesh covers fewer than
  // `belowPixels` pixels across the screen, so small far things cost fewer triangles (null: none).
  // The built-in round primitives have one that looks the same at that size.
  void SetCoarser(const Mesh* coarser, float belowPixels) {
    coarser_ = coarser;
    coarserBelowPixels_ = belowPixels;
  }
  const Mesh* Coarser() const { return coarser_; }
  float CoarserBelowPixels() const { return coarserBelowPixels_; }

 private:
  // Turns every triangle whose winding disagrees with its vertex normals.
  void OrientToNormals();

  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<std::uint32_t> indices_;
  Bounds bounds_;
  std::uint32_t version_ = 0;
  const Mesh* coarser_ = nullptr;
  float coarserBelowPixels_ = 0;
};

}  // namespace platform
