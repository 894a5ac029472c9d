/*
 * Turns meshes into interleaved GPU buffers on demand and keeps them, keyed by the mesh's address.
 * Get compares version numbers to decide whether Upload must run, and Upload records the vertex
 * layout in the mesh's own vertex array. The instance attributes are only switched on there;
 * BindInstances must give them a buffer and offset before an instanced draw.
 */
#include "platform/frontend/GlMeshCache.h"

#include "platform/frontend/Gl.h"

#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

const GlMesh* GlMeshCache::Get(const Mesh& mesh) {
  auto it = meshes_.find(&mesh);
  if (it == meshes_.end()) {
    // An empty mesh seen for the first time gets no entry, so no GL objects are made for it.
    if (mesh.Indices().empty() || mesh.Vertices().empty()) return nullptr;
    it = meshes_.emplace(&mesh, GlMesh{}).first;
    Upload(mesh, it->second);
  } else if (it->second.version != mesh.Version()) {
    Upload(mesh, it->second);
  }
  // A mesh emptied after its first upload keeps its entry but has indexCount 0, so callers get
  // null until it is filled again.
  return it->second.indexCount > 0 ? &it->second : nullptr;
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& gpu) {
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& uv = mesh.Uvs();
  scratch_.resize(v.size() * 8);
  for (std::size_t i = 0; i < v.size(); ++i) {
    float* d = &scratch_[i * 8];
    // Normals missing from a short array point up, and missing texture coordinates are 0,0.
    const Vec3 nn = i < n.size() ? n[i] : Vec3(0, 1, 0);
    const Vec2 tt = i < uv.size() ? uv[i] : Vec2(0, 0);
    d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z;
    d[3] = nn.x, d[4] = nn.y, d[5] = nn.z;
    d[6] = tt.x, d[7] = tt.y;
  }
  if (!gpu.vertexArray) {
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
  }
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  for (GLuint a = 3; a <= 7; ++a) {
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  const auto& idx = mesh.Indices();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  // Unbound only after the index buffer is bound, because the vertex array remembers its element
  // buffer.
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(idx.size());
  gpu.version = mesh.Version();
  gpu.bounds = mesh.GetBounds();
}

void GlMeshCache::BindInstances(GLuint instanceBuffer, std::size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Instance 3 starts at byte 3 * 80 = 240: its matrix columns lie at 240, 256, 272 and 288, its
  // colour at 304.
  const std::size_t base = firstInstance * kInstanceBytes;
  const GLsizei stride = static_cast<GLsizei>(kInstanceBytes);
  for (GLuint col = 0; col < 4; ++col) {
    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + col * 4 * sizeof(float)));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + 16 * sizeof(float)));
}

void GlMeshCache::Clear() {
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
  }
  meshes_.clear();
}

}  // namespace platform
