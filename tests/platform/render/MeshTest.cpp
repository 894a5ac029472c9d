/*
 * Checks the geometry of the built-in meshes, the registry that finds meshes by name, and the
 * editing of mesh data and bounds. One parameterised test runs the same checks over every listed
 * primitive: matching array sizes, indices in range, bounds centred on the origin, and triangles
 * wound to face along their normals. The remaining tests cover name clashes, refused index lists,
 * recalculated normals and the arithmetic of Bounds.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/log/Log.h"
#include "platform/render/Mesh.h"

namespace platform {
namespace {

// One primitive with the size its bounds must have; a flat shape has 0 on its thin axis.
struct BuiltinCase {
  const char* name;
  Vec3 size;  // expected bounds size
};

class BuiltinMeshTest : public ::testing::TestWithParam<BuiltinCase> {};

TEST_P(BuiltinMeshTest, HasConsistentOutwardGeometryAndBounds) {
  const BuiltinCase& c = GetParam();
  Mesh* m = Mesh::Builtin(c.name);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ResourceName(), c.name);
  EXPECT_EQ(Mesh::Builtin(c.name), m) << "built-ins are shared";
  ASSERT_FALSE(m->Vertices().empty());
  EXPECT_EQ(m->Normals().size(), m->Vertices().size());
  EXPECT_EQ(m->Uvs().size(), m->Vertices().size());
  // Each triangle takes three indices, so a remainder would mean a broken list and would send the
  // loop below past its end.
  ASSERT_EQ(m->Indices().size() % 3, 0u);
  ASSERT_GT(m->TriangleCount(), 0u);
  const Bounds& b = m->GetBounds();
  EXPECT_NEAR(b.Size().x, c.size.x, 1e-4f);
  EXPECT_NEAR(b.Size().y, c.size.y, 1e-4f);
  EXPECT_NEAR(b.Size().z, c.size.z, 1e-4f);
  EXPECT_NEAR(glm::length(b.center), 0.0f, 1e-4f);
  const auto& v = m->Vertices();
  const auto& n = m->Normals();
  const auto& idx = m->Indices();
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    ASSERT_LT(idx[t], v.size());
    ASSERT_LT(idx[t + 1], v.size());
    ASSERT_LT(idx[t + 2], v.size());
    // The cross product of two edges points to the side the triangle is wound for, and its length
    // is twice the area, so zero means a collapsed triangle.
    const Vec3 face = glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
    ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
    // On curved shapes the three corner normals differ from the flat face, so the test asks just
    // that their sum points to the same side as the face.
    EXPECT_GT(glm::dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]), 0.0f)
        << c.name << ": triangle " << t / 3 << " is wound against its normals";
  }
  for (const Vec3& normal : n) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Primitives, BuiltinMeshTest,
                         ::testing::Values(BuiltinCase{"cube", {1, 1, 1}}, BuiltinCase{"sphere", {1, 1, 1}},
                                           BuiltinCase{"cylinder", {1, 2, 1}}, BuiltinCase{"capsule", {1, 2, 1}},
                                           BuiltinCase{"plane", {10, 0, 10}}, BuiltinCase{"quad", {1, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, FacingOfFlatPrimitives) {
  EXPECT_EQ(Mesh::Builtin("plane")->Normals()[0], Vec3(0, 1, 0));
  EXPECT_EQ(Mesh::Builtin("quad")->Normals()[0], Vec3(0, 0, -1));  // towards a camera looking along +z
}

TEST(MeshTest, UnknownNamesAreAbsentAndAddedMeshesAreFound) {
  // Names are matched with their case: "cube" exists, "Cube" does not.
  EXPECT_EQ(Mesh::Builtin("Cube"), nullptr);
  EXPECT_EQ(Mesh::Find("brick"), nullptr);
  Mesh* brick = Mesh::Add("brick", Mesh::MakeBox({1, 0.5f, 0.5f}));
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(Mesh::Find("brick"), brick);
  // Builtin() knows the primitives alone; added meshes are reached through Find().
  EXPECT_EQ(Mesh::Builtin("brick"), nullptr);
  // A taken name keeps its mesh.
  EXPECT_EQ(Mesh::Add("brick", Mesh::MakeBox({9, 9, 9})), brick);
  // The names of built-ins are taken too, so the call returns the unit cube and the new box is not
  // used.
  EXPECT_EQ(Mesh::Add("cube", Mesh::MakeBox({9, 9, 9})), Mesh::Builtin("cube"));
  EXPECT_NEAR(brick->GetBounds().Size().y, 0.5f, 1e-6f);
}

TEST(MeshTest, BadIndicesAreRefusedAndTheOldOnesKept) {
  Log::SetMuted(true);
  Log::Clear();
  auto m = Mesh::MakeQuad(1, 1);
  // Held by value, so the later comparison is with the state before the refused calls and not with
  // the mesh itself.
  const auto before = m->Indices();
  const auto version = m->Version();
  // A quad has four vertices, 0 to 3, so index 4 is out of range. The next list fails because two
  // indices make no triangle.
  EXPECT_FALSE(m->SetIndices({0, 1, 4}));
  EXPECT_FALSE(m->SetIndices({0, 1}));
  EXPECT_EQ(m->Indices(), before);
  // A refused list must leave the version alone too, as nothing has changed; the accepted one
  // below raises it.
  EXPECT_EQ(m->Version(), version);
  EXPECT_EQ(Log::Count(LogLevel::Error), 2u);
  EXPECT_TRUE(m->SetIndices({0, 1, 2}));
  EXPECT_GT(m->Version(), version);
}

TEST(MeshTest, RecalculatedNormalsFollowTheWinding) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(m.SetIndices({0, 2, 1}));  // cross(z, x) = +y
  m.RecalculateNormals();
  for (const Vec3& n : m.Normals()) EXPECT_EQ(n, Vec3(0, 1, 0));
  EXPECT_EQ(m.GetBounds().Min(), Vec3(0, 0, 0));
  EXPECT_EQ(m.GetBounds().Max(), Vec3(1, 0, 1));
}

TEST(BoundsTest, TransformedBoxHoldsTheTurnedCorners) {
  const Bounds b{{0, 0, 0}, {1, 0.5f, 0.25f}};
  const Bounds t = b.Transformed(math::TRS({10, 0, 0}, math::Euler({0, 90, 0}), {2, 2, 2}));
  EXPECT_NEAR(t.center.x, 10, 1e-5f);
  // The half size (1, 0.5, 0.25) turned by 90 degrees about y swaps x and z, and the scale of 2
  // makes it (0.5, 1, 2).
  EXPECT_NEAR(t.extents.x, 0.5f, 1e-5f);  // z extent turned onto x, doubled
  EXPECT_NEAR(t.extents.y, 1.0f, 1e-5f);
  EXPECT_NEAR(t.extents.z, 2.0f, 1e-5f);
  Bounds e{{0, 0, 0}, {0, 0, 0}};
  // Growing the point at the origin to take in (1, -2, 3) gives a box from (0, -2, 0) to (1, 0,
  // 3). The first point tested is its centre, and the second lies 0.1 beyond it on x.
  e.Encapsulate({1, -2, 3});
  EXPECT_TRUE(e.Contains({0.5f, -1, 1.5f}));
  EXPECT_FALSE(e.Contains({1.1f, 0, 0}));
}

}  // namespace
}  // namespace platform
