/*
 * Draws one frame of the scene with OpenGL. Init builds the shader programs, the shared quad and
 * the vertex arrays, and has to succeed before the first Draw. Each Draw collects the visible
 * items into a queue and uploads their matrices and colours as one instance buffer, which the mesh
 * passes index by a batch's first item. The passes then run in a fixed order: opaque meshes, blob
 * shadows, liquids, transparent meshes, lines, particles. Shadow, line and particle vertices are
 * rebuilt on the CPU each frame in reused vectors. A pass that changes culling or blending puts it
 * back, because the next pass relies on it.
 */
#include "platform/frontend/SceneRenderer.h"

#include "platform/frontend/Gl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/frontend/TextureLibrary.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// Meshes: position 0, normal 1, uv 2; per instance a world matrix 3-6 and a colour 7.
const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iWorld;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec3 vNormal;
out vec3 vWorldPosition;
out vec2 vUv;
out vec4 vColor;
out float vLocalY;
void main() {
  vec4 world = iWorld * vec4(aPosition, 1.0);
  mat3 m = mat3(iWorld);
  // The cofactor matrix is the inverse transpose up to scale: squashed and stretched objects
  // keep true normals without a per-instance normal matrix.
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vNormal = cofactor * aNormal * handedness;
  vWorldPosition = world.xyz;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = iColor;
  vLocalY = aPosition.y;
  gl_Position = uViewProjection * world;
}
)";

// Init puts this text in front of both the lit and the liquid fragment body, so its uniforms are
// visible in each. The normal must have unit length. With uWrap 0.5 a surface edge-on to the light
// still gets 0.5 / 1.5 = 0.33 of it, and the light reaches zero at a dot product of -0.5. The
// ambient part runs from the ground colour (n.y = -1) to the sky colour (n.y = 1).
const char* kLightingFunctions = R"(
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uWrap;
vec3 Lighting(vec3 n) {
  // Wrapped diffuse: the shadow side falls off gently instead of going flat.
  float diffuse = max((dot(n, uLightDirection) + uWrap) / (1.0 + uWrap), 0.0);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  return ambient + uLightColor * diffuse;
}
)";

// One program serves the lit, unlit and transparent kinds: uLit blends between the plain and the
// lighted colour. Alpha comes from the instance colour and the texture alone, untouched by light.
const char* kLitFragmentBody = R"(
in vec3 vNormal;
in vec3 vWorldPosition;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTexture;
uniform float uLit;  // 1 lit, 0 unlit
out vec4 fragColor;
void main() {
  vec4 base = vColor * texture(uMainTexture, vUv);
  vec3 n = normalize(vNormal);
  vec3 lit = base.rgb * Lighting(n);
  fragColor = vec4(mix(base.rgb, lit, uLit), base.a);
}
)";

// Relies on culling being off, since the back-face branch is what paints the liquid's surface. It
// also reads uSkyColor and uLightColor, which the lighting text in front declares. The rim grows
// with the cube of the angle term: facing the eye gives 0, a dot product of 0.5 gives 0.125,
// edge-on gives the full fresnel colour.
const char* kLiquidFragmentBody = R"(
in vec3 vNormal;
in vec3 vWorldPosition;
in float vLocalY;
uniform float uSurfaceY;  // the fill level in the mesh's own space
uniform vec4 uLiquidColor;
uniform vec4 uFresnelColor;
uniform vec4 uSurfaceColor;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
  if (vLocalY > uSurfaceY) discard;
  if (!gl_FrontFacing) {
    // Looking into the tank past the cut: the inside of the far wall reads as the flat surface.
    fragColor = vec4(uSurfaceColor.rgb * (uSkyColor + uLightColor), uSurfaceColor.a);
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uEye - vWorldPosition);
  float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0);
  vec3 body = uLiquidColor.rgb * Lighting(n);
  fragColor = vec4(mix(body, uFresnelColor.rgb, rim), uLiquidColor.a);
}
)";

// Blob shadows: a unit quad (corner -0.5..0.5) laid flat at each shadow.
const char* kShadowVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iDisc;  // centre xyz, radius
layout(location = 2) in float iDarkness;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vDarkness;
void main() {
  vCorner = aCorner;
  vDarkness = iDarkness;
  vec3 p = iDisc.xyz + vec3(aCorner.x, 0.0, aCorner.y) * (2.0 * iDisc.w);
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";
// The corner's length is doubled so that 1 falls on the disc's edge: full darkness up to a quarter
// of the radius, then a smooth fall to nothing. The quad's corners lie beyond 1 and stay clear.
const char* kShadowFragment = R"(in vec2 vCorner;
in float vDarkness;
out vec4 fragColor;
void main() {
  float d = length(vCorner) * 2.0;
  fragColor = vec4(0.0, 0.0, 0.0, vDarkness * (1.0 - smoothstep(0.25, 1.0, d)));
}
)";

// Positions arrive in world space already, because DrawLines builds the ribbons on the CPU; only
// the view and projection are left to apply.
const char* kLineVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
const char* kLineFragment = R"(in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Turns the quad to face the camera by spreading its corners along the camera's right and up.
// Corners are at 0.5, so the size is the full width: a particle of size 2 reaches 1 unit to each
// side.
const char* kParticleVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iParticle;  // position xyz, size
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = iColor;
  vec3 p = iParticle.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iParticle.w;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";
// Solid to 0.55 of the radius, then fading to the edge; the quad's corners are discarded, which
// leaves a round dot.
const char* kParticleFragment = R"(in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vCorner) * 2.0;
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// Writes the 20 floats of one instance, so `d` needs room for that many. The matrix goes out
// column by column as glm stores it, which is the order the shader's mat4 at locations 3-6
// expects, with the colour after it for location 7.
void Put(float* d, const Mat4& m, const Color& c) {
  std::memcpy(d, &m[0][0], 16 * sizeof(float));
  d[16] = c.r, d[17] = c.g, d[18] = c.b, d[19] = c.a;
}

void SetColor(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

// A colour from the renderer's block, else the material's properties, else `fallback`.
Color PropertyColor(int id, const MaterialPropertyBlock* block, const Material* m, const Color& fallback) {
  if (block && block->HasColor(id)) return block->GetColor(id);
  if (m && m->Properties().HasColor(id)) return m->Properties().GetColor(id);
  return fallback;
}
// Same order of lookup as PropertyColor. A value counts as set when HasFloat says so, whatever the
// number is, so a block's 0 still beats the material.
float PropertyFloat(int id, const MaterialPropertyBlock* block, const Material* m, float fallback) {
  if (block && block->HasFloat(id)) return block->GetFloat(id);
  if (m && m->Properties().HasFloat(id)) return m->Properties().GetFloat(id);
  return fallback;
}

// Grows a dynamic buffer to hold `bytes` (doubling), orphaning it each frame so the driver never
// waits on last frame's draws, then uploads.
void Stream(GLuint buffer, std::size_t& capacityBytes, const void* data, std::size_t bytes) {
  // The buffer stays bound to GL_ARRAY_BUFFER on return.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Doubling keeps slow growth from resizing every frame: with 1000 bytes held, a need of 1200
  // gives 2000, while a need of 5000 gives 5000 at once.
  if (bytes > capacityBytes) capacityBytes = std::max(bytes, capacityBytes * 2);
  // Replaces the storage but keeps the buffer's name, so the attribute pointers recorded in the
  // vertex arrays by Init remain valid.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacityBytes), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// Needs a current GL context. It stops at the first program that does not build, before any buffer
// or vertex array is created. The texture library is kept by pointer, so it has to outlive the
// renderer's drawing.
bool SceneRenderer::Init(TextureLibrary& textures, std::string& error) {
  textures_ = &textures;
  // The lighting text goes first because GLSL requires a function to be declared before it is
  // called.
  const std::string litFs = std::string(kLightingFunctions) + kLitFragmentBody;
  const std::string liquidFs = std::string(kLightingFunctions) + kLiquidFragmentBody;
  if (!lit_.Build("lit", kMeshVertex, litFs.c_str(), error)) return false;
  if (!liquid_.Build("liquid", kMeshVertex, liquidFs.c_str(), error)) return false;
  if (!shadow_.Build("shadow", kShadowVertex, kShadowFragment, error)) return false;
  if (!line_.Build("line", kLineVertex, kLineFragment, error)) return false;
  if (!particle_.Build("particle", kParticleVertex, kParticleFragment, error)) return false;

  // No vertex array is set up for this buffer here: the mesh passes attach it to each mesh's own
  // array through BindInstances.
  glGenBuffers(1, &instanceBuffer_);
  // Two triangles as six plain corners, shared by shadows and particles, which is why both draw 6
  // vertices per instance.
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenBuffers(1, &quadBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);

  glGenBuffers(1, &shadowBuffer_);
  glGenVertexArrays(1, &shadowArray_);
  glBindVertexArray(shadowArray_);
  // glVertexAttribPointer records whichever buffer is bound at that moment, so each bind has to
  // come just before the attributes that read from it.
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
  glEnableVertexAttribArray(1);
  // Five floats per shadow: centre, radius, darkness. The stride and offsets must match the entry
  // AddShadow writes.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
  // A divisor of 1 moves this attribute on once per instance, while the corner at location 0 moves
  // on per vertex.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);

  glGenBuffers(1, &particleBuffer_);
  glGenVertexArrays(1, &particleArray_);
  glBindVertexArray(particleArray_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glEnableVertexAttribArray(1);
  // Eight floats per particle: position, size, colour. DrawParticles must fill them in this order.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);

  glGenBuffers(1, &lineBuffer_);
  glGenVertexArrays(1, &lineArray_);
  glBindVertexArray(lineArray_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glEnableVertexAttribArray(0);
  // Seven floats per vertex, position then colour, with no divisor: lines are plain triangles and
  // not instanced.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  // Unbinding keeps later attribute calls from altering the line array by accident.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

// Must run while the GL context is still current, as every release here is a GL call.
void SceneRenderer::Shutdown() {
  meshes_.Clear();
  lit_.Destroy();
  liquid_.Destroy();
  shadow_.Destroy();
  line_.Destroy();
  particle_.Destroy();
  const GLuint buffers[] = {instanceBuffer_, quadBuffer_, shadowBuffer_, particleBuffer_, lineBuffer_};
  glDeleteBuffers(5, buffers);
  const GLuint arrays[] = {shadowArray_, particleArray_, lineArray_};
  glDeleteVertexArrays(3, arrays);
  // GL skips the name 0 when deleting, so a repeated call does not delete a name that may since
  // have been given to something else.
  instanceBuffer_ = quadBuffer_ = shadowBuffer_ = particleBuffer_ = lineBuffer_ = 0;
  shadowArray_ = particleArray_ = lineArray_ = 0;
  // The capacities go back to 0 with their buffers, so after a new Init they grow from the real
  // need again.
  instanceBytes_ = shadowBytes_ = particleBytes_ = lineBytes_ = 0;
}

// Matches the shader's name exactly. The kind selects the liquid path and switches lighting off
// for unlit; whether a batch is drawn in the blended pass depends on the batch's own transparent
// flag, not on this result.
SceneRenderer::ShaderKind SceneRenderer::KindOf(const Material* m) {
  if (!m) return ShaderKind::Lit;
  const std::string& s = m->Shader();
  if (s == "unlit") return ShaderKind::Unlit;
  if (s == "transparent") return ShaderKind::Transparent;
  if (s == "liquid") return ShaderKind::Liquid;
  return ShaderKind::Lit;  // "lit" and any shader this front end does not know
}

// The program has to be in use already, since glUniform calls act on the current one. The light's
// direction is the way it travels and must not be zero; the shader wants the way back, so (0, -1,
// 0) becomes (0, 1, 0).
void SceneRenderer::SetLightUniforms(const GlProgram& p) const {
  const Vec3 toLight = -glm::normalize(lighting_.lightDirection);
  glUniform3f(p.Uniform("uLightDirection"), toLight.x, toLight.y, toLight.z);
  const Color& l = lighting_.lightColor;
  const Color& s = lighting_.skyColor;
  const Color& g = lighting_.groundColor;
  glUniform3f(p.Uniform("uLightColor"), l.r, l.g, l.b);
  glUniform3f(p.Uniform("uSkyColor"), s.r, s.g, s.b);
  glUniform3f(p.Uniform("uGroundColor"), g.r, g.g, g.b);
  glUniform1f(p.Uniform("uWrap"), lighting_.wrap);
}

// Call with the program in use. Without a material the white texture, scale 1 and offset 0 leave
// the instance colour as it is.
void SceneRenderer::BindMaterialTexture(const GlProgram& p, const Material* m) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m ? textures_->MainTexture(m->MainTexture()) : textures_->White());
  const Vec2 scale = m ? m->MainTextureScale() : Vec2(1, 1);
  // Offsets grow without bound while a track scrolls: keep only the fraction, which the
  // repeating texture cannot tell apart, so float precision never runs out.
  Vec2 offset = m ? m->MainTextureOffset() : Vec2(0, 0);
  // Taking off the floor also brings negative offsets into 0..1: both 12.75 and -0.25 become 0.75.
  offset -= glm::floor(offset);
  glUniform4f(p.Uniform("uUvTransform"), scale.x, scale.y, offset.x, offset.y);
}

// Item i lands at float i * 20, in queue order, so an item's index in the queue is also its index
// in the buffer. Must run after Collect and before any mesh is drawn.
void SceneRenderer::UploadInstances() {
  const std::vector<RenderItem>& items = queue_.Items();
  instanceData_.resize(items.size() * 20);
  for (std::size_t i = 0; i < items.size(); ++i) Put(&instanceData_[i * 20], items[i].world, items[i].color);
  Stream(instanceBuffer_, instanceBytes_, instanceData_.data(), instanceData_.size() * sizeof(float));
}

// The screen is cleared even when there is no valid view or no current RenderSystem; the frame
// then shows just the clear colour and its statistics stay at zero.
void SceneRenderer::Draw(const SceneView& view, const Vec2i& viewport) {
  stats_ = Stats{};
  glViewport(0, 0, viewport.x, viewport.y);
  glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
  // glClear obeys the depth mask: with depth writing off, the old depth would survive the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  RenderSystem* system = RenderSystem::Current();
  if (!view.valid || !system) return;

  // Matrices apply from right to left: world to camera first, then camera to clip space.
  const Mat4 viewProjection = view.projection * view.view;
  queue_.Collect(*system, RenderView{view.eye, viewProjection, static_cast<float>(viewport.y)});
  UploadInstances();

  // The world's views are left-handed, so faces wound outward turn clockwise on screen.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  DrawBatches(viewProjection, false);

  // Everything see-through after the opaque scene, blended, without writing depth.
  glEnable(GL_BLEND);
  // Alpha has its own factors so the target's alpha stays opaque: drawing 0.5 over 1 gives 0.5 + 1
  // * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawShadows(viewProjection);
  // Liquids write depth, so transparent meshes, lines and particles behind them are hidden.
  glDepthMask(GL_TRUE);
  for (const RenderBatch& b : queue_.Batches()) {
    // Liquids are chosen by shader whatever the batch's transparent flag says. They are drawn item
    // by item because fill level and colours are uniforms that each item's property block can
    // change.
    if (KindOf(b.material) != ShaderKind::Liquid) continue;
    const GlMesh* gpu = meshes_.Get(*b.mesh);
    if (!gpu) continue;
    for (std::size_t i = 0; i < b.count; ++i)
      DrawLiquid(queue_.Items()[b.first + i], *gpu, b.first + i, viewProjection, view.eye);
  }
  // From here on things are tested against depth but do not write it, so see-through objects never
  // cut holes in one another.
  glDepthMask(GL_FALSE);
  DrawBatches(viewProjection, true);
  DrawLines(viewProjection, view.eye);
  DrawParticles(viewProjection, view.view);

  // Puts depth writing, blending, culling and winding back to GL's defaults for whatever draws
  // next.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

// Runs twice a frame, for the opaque and then the transparent batches, with one instanced draw per
// batch. Blending and depth state are the caller's to set. Liquid batches are passed over in both
// runs, as Draw handles them itself.
void SceneRenderer::DrawBatches(const Mat4& viewProjection, bool transparent) {
  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  // Texture unit 0 is the one BindMaterialTexture makes active.
  glUniform1i(lit_.Uniform("uMainTexture"), 0);
  SetLightUniforms(lit_);
  const GLint litLoc = lit_.Uniform("uLit");
  for (const RenderBatch& b : queue_.Batches()) {
    if (b.transparent != transparent) continue;
    const ShaderKind kind = KindOf(b.material);
    if (kind == ShaderKind::Liquid) continue;
    const GlMesh* gpu = meshes_.Get(*b.mesh);
    // A batch without a GPU mesh is left out of the picture and of the statistics.
    if (!gpu) continue;
    glUniform1f(litLoc, kind == ShaderKind::Unlit ? 0.0f : 1.0f);
    BindMaterialTexture(lit_, b.material);
    glBindVertexArray(gpu->vertexArray);
    // An instanced draw counts from instance 0, so the batch's start in the shared buffer is
    // passed here. The mesh's vertex array must be bound first, as it is what stores the attribute
    // set-up.
    GlMeshCache::BindInstances(instanceBuffer_, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
    stats_.instances += b.count;
  }
}

// Draws one item as a single instance; `instance` is its index in the shared buffer. Expects
// blending and culling to be on and turns both on again at the end.
void SceneRenderer::DrawLiquid(const RenderItem& item, const GlMesh& gpu, std::size_t instance,
                               const Mat4& viewProjection, const Vec3& eye) {
  // The ids are looked up once, on the first call, and kept for the run.
  static const int kFill = MaterialPropertyBlock::PropertyToId("FillAmount");
  static const int kLiquid = MaterialPropertyBlock::PropertyToId("LiquidColor");
  static const int kFresnel = MaterialPropertyBlock::PropertyToId("FresnelColor");
  static const int kSurface = MaterialPropertyBlock::PropertyToId("SurfaceColor");
  const Material* m = item.renderer ? item.renderer->SharedMaterial() : nullptr;
  // Without a FillAmount in the block or the material the level is 0 and nothing is drawn.
  const float fill = PropertyFloat(kFill, item.block, m, 0.0f);
  if (fill <= 0) return;  // an empty tank shows nothing
  const Color liquid = PropertyColor(kLiquid, item.block, m, item.color);
  const Color fresnel = PropertyColor(kFresnel, item.block, m, Color::White());
  // Falls back to the liquid colour already resolved above, so setting that alone colours body and
  // surface alike.
  const Color surface = PropertyColor(kSurface, item.block, m, liquid);
  // Heights are in the mesh's own space, like vLocalY, so the surface tilts along with the object.
  // With a mesh from -1 to 1 and a fill of 0.25 the cut is at -1 + 2 * 0.25 = -0.5.
  const float lo = gpu.bounds.Min().y, hi = gpu.bounds.Max().y;
  // Slightly past the top when full, so a brimming tank has no cut at all.
  const float surfaceY = fill >= 1 ? hi + 1.0f : lo + (hi - lo) * fill;

  liquid_.Use();
  glUniformMatrix4fv(liquid_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  glUniform4f(liquid_.Uniform("uUvTransform"), 1, 1, 0, 0);
  SetLightUniforms(liquid_);
  glUniform1f(liquid_.Uniform("uSurfaceY"), surfaceY);
  SetColor(liquid_.Uniform("uLiquidColor"), liquid);
  SetColor(liquid_.Uniform("uFresnelColor"), fresnel);
  SetColor(liquid_.Uniform("uSurfaceColor"), surface);
  glUniform3f(liquid_.Uniform("uEye"), eye.x, eye.y, eye.z);
  glDisable(GL_CULL_FACE);  // the far wall's inside shows the surface
  // The liquid replaces the pixels behind it; its colour's alpha is written but not used to blend.
  glDisable(GL_BLEND);
  glBindVertexArray(gpu.vertexArray);
  GlMeshCache::BindInstances(instanceBuffer_, instance);
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, 1);
  glEnable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  ++stats_.drawCalls;
  ++stats_.instances;
}

void SceneRenderer::AddShadow(const Bounds& wb, float ground, float strength) {
  const float height = wb.Min().y - ground;
  const float radius = std::max(wb.extents.x, wb.extents.z) * 1.15f;
  if (height < -wb.extents.y * 2.0f - 0.01f || radius <= 0) return;  // sunk below the ground
  // Fainter the higher the object floats: gone at four of its own widths up.
  const float fade = 1.0f - std::clamp(std::max(height, 0.0f) / (radius * 4.0f + 0.001f), 0.0f, 1.0f);
  // The product is capped at 1 before fading, so a large strength cannot hold off the fade with
  // height.
  const float darkness = std::min(lighting_.shadowStrength * strength, 1.0f) * fade;
  if (darkness <= 0) return;
  // Lifted by 0.01 so the disc does not flicker against the ground it lies on.
  const float entry[5] = {wb.center.x, ground + 0.01f, wb.center.z, radius, darkness};
  shadowData_.insert(shadowData_.end(), entry, entry + 5);
}

// Casts a ray 100 units straight down and returns the height of the first hit, in the order
// RaycastAll gives them, that does not belong to the body. With no such hit the lighting's ground
// height is used. The hits go into a member that is reused between calls.
float SceneRenderer::GroundUnder(const CharacterBody& body, const Vec3& from) {
  const Transform& own = body.GetTransform();
  const int n = Physics::RaycastAll(from, Vec3(0, -1, 0), 100.0f, Physics::kAllLayers, hits_);
  for (int i = 0; i < n; ++i) {
    const Collider* c = hits_[static_cast<std::size_t>(i)].collider.Get();
    if (!c) continue;
    bool ownPart = false;  // the vehicle's own colliders are not the ground
    // Climbs from the collider through its parents; starting at the collider's own transform also
    // catches one placed on the body itself.
    for (const Transform* t = &c->GetTransform(); t && !ownPart; t = t->Parent()) ownPart = t == &own;
    if (!ownPart) return hits_[static_cast<std::size_t>(i)].point.y;
  }
  return lighting_.groundHeight;
}

// Decides for each item how it casts. A positive value, from the block or else the material, gives
// it a disc of its own on the lighting's ground height. A block value of 0 or less gives none.
// Anything else adds its box to the character body above it, if there is one. All discs then go
// out in one draw.
void SceneRenderer::DrawShadows(const Mat4& viewProjection) {
  static const int kShadow = MaterialPropertyBlock::PropertyToId(kBlobShadowProperty);
  shadowData_.clear();
  bodyCount_ = 0;
  for (const RenderBatch& b : queue_.Batches()) {
    const bool materialCasts = b.material && b.material->Properties().HasFloat(kShadow);
    const float materialValue = materialCasts ? b.material->Properties().GetFloat(kShadow) : 0.0f;
    const GlMesh* gpu = meshes_.Get(*b.mesh);
    if (!gpu) continue;
    for (std::size_t i = 0; i < b.count; ++i) {
      const RenderItem& item = queue_.Items()[b.first + i];
      const bool blockSays = item.block && item.block->HasFloat(kShadow);
      const float value = blockSays ? item.block->GetFloat(kShadow) : materialValue;
      // Only the block can opt an item out like this; a material's 0 still lets the item count
      // towards its body's shadow.
      if (blockSays && value <= 0) continue;
      const Bounds wb = gpu->bounds.Transformed(item.world);
      if (value > 0) {
        AddShadow(wb, lighting_.groundHeight, value);
        continue;
      }
      // Parts of a character body share its one shadow.
      const CharacterBody* body = nullptr;
      // Takes the nearest active body going up from the item itself; a disabled one is passed over
      // and the climb goes on.
      for (const Transform* t = &item.renderer->GetTransform(); t && !body; t = t->Parent()) {
        const CharacterBody* cb = t->GetObject().GetComponent<CharacterBody>();
        if (cb && cb->IsActiveAndEnabled()) body = cb;
      }
      if (!body) continue;
      int k = 0;
      while (k < bodyCount_ && bodies_[k].body != body) ++k;
      if (k == bodyCount_) {
        // Once the table is full, further bodies get no shadow this frame, while those already in
        // it keep growing.
        if (bodyCount_ == kMaxBodyShadows) continue;
        bodies_[bodyCount_++] = BodyShadow{body, wb};
      } else {
        // Two opposite corners are enough to grow one axis-aligned box around another.
        bodies_[k].bounds.Encapsulate(wb.Min());
        bodies_[k].bounds.Encapsulate(wb.Max());
      }
    }
  }
  for (int k = 0; k < bodyCount_; ++k) {
    const Bounds& wb = bodies_[k].bounds;
    // Starting at the top of the joined box lets the ray find ground that reaches above the body's
    // underside.
    const Vec3 from(wb.center.x, wb.Max().y, wb.center.z);
    // Has to wait until all batches are seen, as a body's parts can be spread over several of
    // them.
    AddShadow(wb, GroundUnder(*bodies_[k].body, from), 1.0f);
  }
  const std::size_t count = shadowData_.size() / 5;
  stats_.shadows = count;
  if (!count) return;
  Stream(shadowBuffer_, shadowBytes_, shadowData_.data(), shadowData_.size() * sizeof(float));
  shadow_.Use();
  glUniformMatrix4fv(shadow_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the discs towards the viewer in the depth test only, so they win over the ground at
  // shallow angles too.
  glPolygonOffset(-1.0f, -4.0f);
  glBindVertexArray(shadowArray_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  ++stats_.drawCalls;
}

// Builds each segment as a flat ribbon of two triangles turned to the eye, so the vertices have to
// be remade whenever the view moves. All lines share one draw.
void SceneRenderer::DrawLines(const Mat4& viewProjection, const Vec3& eye) {
  lineData_.clear();
  for (const LineRenderer* line : queue_.Lines()) {
    const int n = line->PositionCount();
    // Four points make 4 segments in a loop, the last one joining point 3 to point 0, and 3 when
    // open. With no points the loop below never runs, so the remainder by `n` is never taken with
    // 0.
    const int segments = line->Loop() ? n : n - 1;
    const Material* m = line->SharedMaterial();
    Color c = line->GetColor();
    if (m) c = Color(c.r * m->Color().r, c.g * m->Color().g, c.b * m->Color().b, c.a * m->Color().a);
    const float half = line->Width() * 0.5f;
    for (int s = 0; s < segments; ++s) {
      const Vec3 a = line->WorldPosition(s), b = line->WorldPosition((s + 1) % n);
      const Vec3 along = b - a;
      // The ribbon's width lies across the segment, facing the eye.
      Vec3 side = glm::cross(along, eye - (a + b) * 0.5f);
      const float len = glm::length(side);
      // The cross product vanishes for a segment with no length or one pointing straight at the
      // eye; skipping it avoids dividing by zero.
      if (len < 1e-8f) continue;
      // Normalises and scales in one step: for a width of 0.2 and a length of 4 the factor is 0.1
      // / 4 = 0.025, leaving `side` 0.1 long.
      side *= half / len;
      const Vec3 quad[6] = {a - side, b - side, b + side, a - side, b + side, a + side};
      for (const Vec3& p : quad) {
        const float v[7] = {p.x, p.y, p.z, c.r, c.g, c.b, c.a};
        lineData_.insert(lineData_.end(), v, v + 7);
      }
      ++stats_.lineSegments;
    }
  }
  if (lineData_.empty()) return;
  Stream(lineBuffer_, lineBytes_, lineData_.data(), lineData_.size() * sizeof(float));
  line_.Use();
  glUniformMatrix4fv(line_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(lineArray_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineData_.size() / 7));
  glEnable(GL_CULL_FACE);
  ++stats_.drawCalls;
}

// Gathers the particles of all systems into one instanced draw. They are blended in the order
// collected, with no sorting by distance here.
void SceneRenderer::DrawParticles(const Mat4& viewProjection, const Mat4& view) {
  particleData_.clear();
  for (const ParticleSystem* ps : queue_.ParticleSystems()) {
    const Material* m = ps->GetMaterial();
    const Color tint = m ? m->Color() : Color::White();
    const auto& particles = ps->Particles();
    for (int i = 0; i < static_cast<int>(particles.size()); ++i) {
      const Particle& p = particles[static_cast<std::size_t>(i)];
      const Vec3 w = ps->ParticleWorldPosition(i);
      // Fade out over the last fifth of a life rather than popping.
      const float life = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
      // With a lifetime of 10 the fade starts at age 8 and is at (1 - 0.9) * 5 = 0.5 by age 9. A
      // lifetime of 0 counts as fully spent, so the particle is invisible.
      const float fade = std::clamp((1.0f - life) * 5.0f, 0.0f, 1.0f);
      const float v[8] = {
          w.x, w.y, w.z, p.size, p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * fade};
      particleData_.insert(particleData_.end(), v, v + 8);
    }
  }
  const std::size_t count = particleData_.size() / 8;
  stats_.particles = count;
  if (!count) return;
  Stream(particleBuffer_, particleBytes_, particleData_.data(), particleData_.size() * sizeof(float));
  particle_.Use();
  glUniformMatrix4fv(particle_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  // The view's first two rows are the camera's right and up in world space.
  glUniform3f(particle_.Uniform("uCameraRight"), view[0][0], view[1][0], view[2][0]);
  // glm indexes the column first, so a fixed second index over three columns reads along a row.
  glUniform3f(particle_.Uniform("uCameraUp"), view[0][1], view[1][1], view[2][1]);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleArray_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
  glEnable(GL_CULL_FACE);
  ++stats_.drawCalls;
}

}  // namespace platform
