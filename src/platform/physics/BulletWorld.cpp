#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/ColliderProxy.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

using bullet::FromBt;
using bullet::ToBt;

// Filter groups. Statics accept only moving colliders and queries, so two statics never pair.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kMovingGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kQueryGroup = 1 << 6;
constexpr int kStaticMask = kMovingGroup | kQueryGroup;
constexpr int kMovingMask = kStaticGroup | kMovingGroup | kQueryGroup;
constexpr int kQueryMask = kStaticGroup | kMovingGroup;

// Rays longer than this are cut: float precision along the ray would be worse than a millimetre.
constexpr float kMaxRayLength = 10000.0f;

btDefaultCollisionConstructionInfo SmallPools() {
  // Only queries and our own exact tests run: no contact manifolds are kept, so the pools stay small.
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 64;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
  return info;
}

btTransform At(const Vec3& p) {
  btTransform t;
  t.setIdentity();
  t.setOrigin(ToBt(p));
  return t;
}

// True when two transforms lie on one branch of the hierarchy (one is the other or above it).
bool Related(const Transform& a, const Transform& b) { return a.IsChildOf(b) || b.IsChildOf(a); }

bool Solid(const ColliderProxy& p) { return p.enabled && !p.Owner().IsTrigger(); }

bool OnLayers(const ColliderProxy& p, std::uint32_t mask) {
  const int layer = p.Owner().GetObject().Layer();
  return ((mask >> layer) & 1u) != 0;
}

// Signed distance between two convex shapes (negative: they overlap by that much).
bool ClosestPoints(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                   btPointCollector& out) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(a, b, &simplex, &epa);
  btGjkPairDetector::ClosestPointInput in;
  in.m_transformA = ta;
  in.m_transformB = tb;
  gjk.getClosestPoints(in, out, nullptr);
  return out.m_hasResult;
}

// True when two convex shapes overlap. Bullet's shapes are a core grown by a margin (a sphere is
// a point grown by its radius): the distance of the cores, against the margins, decides, with no
// penetration depth to compute.
bool ShapesOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
  btGjkEpaSolver2::sResults r;
  const btVector3 guess = tb.getOrigin() - ta.getOrigin();
  if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) return r.distance < a->getMargin() + b->getMargin();
  if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  btPointCollector out;  // a degenerate case for the fast test: the full one decides
  return ClosestPoints(a, ta, b, tb, out) && out.m_distance < 0;
}

bool AabbsOverlap(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
  return a->m_aabbMin.x() <= b->m_aabbMax.x() && b->m_aabbMin.x() <= a->m_aabbMax.x() &&
         a->m_aabbMin.y() <= b->m_aabbMax.y() && b->m_aabbMin.y() <= a->m_aabbMax.y() &&
         a->m_aabbMin.z() <= b->m_aabbMax.z() && b->m_aabbMin.z() <= a->m_aabbMax.z();
}

// Adds a pair for every proxy whose box meets the given one; the pair cache applies the filters.
struct PairAdder : btBroadphaseAabbCallback {
  btBroadphaseProxy* self = nullptr;
  btOverlappingPairCache* cache = nullptr;
  bool process(const btBroadphaseProxy* other) override {
    if (other != self) cache->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
    return true;
  }
};

// The ray callbacks see only enabled solid colliders on the mask's layers.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, std::uint32_t layerMask)
      : ClosestRayResultCallback(from, to), layers(layerMask) {
    m_collisionFilterGroup = kQueryGroup;
    m_collisionFilterMask = kQueryMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const ColliderProxy& p = *ColliderProxy::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return Solid(p) && OnLayers(p, layers);
  }
  std::uint32_t layers;
};

struct AllRay : btCollisionWorld::RayResultCallback {
  AllRay(std::uint32_t layerMask, std::vector<BulletWorld::RayHit>& found) : layers(layerMask), hits(found) {
    m_collisionFilterGroup = kQueryGroup;
    m_collisionFilterMask = kQueryMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    const ColliderProxy& p = *ColliderProxy::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return Solid(p) && OnLayers(p, layers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Collider& c = ColliderProxy::Of(r.m_collisionObject)->Owner();
    hits.push_back(BulletWorld::RayHit{r.m_hitFraction, c.Life_().serial, FromBt(n), &c});
    return m_closestHitFraction;  // keep looking at everything along the ray
  }
  std::uint32_t layers;
  std::vector<BulletWorld::RayHit>& hits;
};

struct CapsuleSweep : btCollisionWorld::ClosestConvexResultCallback {
  CapsuleSweep(const btVector3& from, const btVector3& to, const Transform& body)
      : ClosestConvexResultCallback(from, to), self(body) {
    m_collisionFilterGroup = kQueryGroup;
    m_collisionFilterMask = kQueryMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    const ColliderProxy& p = *ColliderProxy::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return Solid(p) && !Related(p.Owner().GetTransform(), self);
  }
  const Transform& self;
};

struct SurfaceRay : btCollisionWorld::ClosestRayResultCallback {
  SurfaceRay(const btVector3& from, const btVector3& to, const Transform& body)
      : ClosestRayResultCallback(from, to), self(body) {
    m_collisionFilterGroup = kQueryGroup;
    m_collisionFilterMask = kQueryMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const ColliderProxy& p = *ColliderProxy::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return Solid(p) && !Related(p.Owner().GetTransform(), self);
  }
  const Transform& self;
};

// Collects the solid colliders whose boxes meet the query box.
struct SolidsInBox : btBroadphaseAabbCallback {
  explicit SolidsInBox(const Transform& body) : self(body) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if ((proxy->m_collisionFilterMask & kQueryGroup) == 0) return true;
    ColliderProxy* p = ColliderProxy::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!Solid(*p) || Related(p->Owner().GetTransform(), self)) return true;
    if (count < kMax) found[count++] = p;
    return true;
  }
  static constexpr int kMax = 32;
  const Transform& self;
  ColliderProxy* found[kMax] = {};
  int count = 0;
};

}  // namespace

BulletWorld::BulletWorld()
    : config_(SmallPools()), dispatcher_(&config_), broadphase_(), world_(&dispatcher_, &broadphase_, &config_) {
  // We never call the world's per-step pass, but keep it from touching every object if anyone does.
  world_.setForceUpdateAllAabbs(false);
  broadphase_.m_dupdates = 0;
  broadphase_.m_fupdates = 0;
}

BulletWorld::~BulletWorld() {
  for (ColliderProxy* p : all_) {
    world_.removeCollisionObject(&p->Object());
    p->world = nullptr;
    p->enabled = false;
    p->moving = false;
    p->movingIndex = -1;
    p->allIndex = -1;
  }
}

void BulletWorld::SetFilter(ColliderProxy& p, bool enabled, bool moving) {
  btBroadphaseProxy* bp = p.Object().getBroadphaseHandle();
  bp->m_collisionFilterGroup = !enabled ? 0 : (moving ? kMovingGroup : kStaticGroup);
  bp->m_collisionFilterMask = !enabled ? 0 : (moving ? kMovingMask : kStaticMask);
}

void BulletWorld::AddMoving(ColliderProxy& p) {
  if (p.movingIndex >= 0) return;
  p.movingIndex = static_cast<int>(moving_.size());
  moving_.push_back(&p);
}

void BulletWorld::RemoveMoving(ColliderProxy& p) {
  if (p.movingIndex < 0) return;
  ColliderProxy* last = moving_.back();
  moving_[static_cast<std::size_t>(p.movingIndex)] = last;
  last->movingIndex = p.movingIndex;
  moving_.pop_back();
  p.movingIndex = -1;
}

void BulletWorld::Add(ColliderProxy& p) {
  if (p.world) return;
  p.TakePose();
  p.enabled = false;
  world_.addCollisionObject(&p.Object(), 0, 0);
  p.world = this;
  p.allIndex = static_cast<int>(all_.size());
  all_.push_back(&p);
}

void BulletWorld::Enable(ColliderProxy& p, bool moving, const Component* body) {
  Add(p);
  p.TakePose();
  p.enabled = true;
  p.moving = moving;
  p.body = moving ? body : nullptr;
  SetFilter(p, true, moving);
  UpdateBounds(p);
  AddPairs(p);
  if (moving) AddMoving(p);
}

void BulletWorld::Disable(ColliderProxy& p) {
  if (!p.world || !p.enabled) return;
  p.enabled = false;
  SetFilter(p, false, false);
  DropPairs(p);
  RemoveMoving(p);
  p.moving = false;
  p.body = nullptr;
}

void BulletWorld::Remove(ColliderProxy& p) {
  if (!p.world) return;
  Disable(p);
  world_.removeCollisionObject(&p.Object());
  ColliderProxy* last = all_.back();
  all_[static_cast<std::size_t>(p.allIndex)] = last;
  last->allIndex = p.allIndex;
  all_.pop_back();
  p.allIndex = -1;
  p.world = nullptr;
}

void BulletWorld::SetMotion(ColliderProxy& p, bool moving, const Component* body) {
  if (!p.world || !p.enabled) return;
  p.body = moving ? body : nullptr;
  if (p.moving == moving) return;
  p.moving = moving;
  DropPairs(p);
  SetFilter(p, true, moving);
  p.TakePose();
  UpdateBounds(p);
  AddPairs(p);
  if (moving) {
    AddMoving(p);
  } else {
    RemoveMoving(p);
  }
}

void BulletWorld::Refresh(ColliderProxy& p) {
  if (!p.world || !p.enabled) return;
  p.TakePose();
  UpdateBounds(p);
}

void BulletWorld::UpdateBounds(ColliderProxy& p) {
  btVector3 lo, hi;
  p.Shape()->getAabb(p.Object().getWorldTransform(), lo, hi);
  // A changed box is re-inserted and meets its new neighbours at once (pairs are added here).
  broadphase_.setAabb(p.Object().getBroadphaseHandle(), lo, hi, &dispatcher_);
}

void BulletWorld::AddPairs(ColliderProxy& p) {
  auto* bp = static_cast<btDbvtProxy*>(p.Object().getBroadphaseHandle());
  PairAdder adder;
  adder.self = bp;
  adder.cache = broadphase_.getOverlappingPairCache();
  broadphase_.aabbTest(bp->leaf->volume.Mins(), bp->leaf->volume.Maxs(), adder);
}

void BulletWorld::DropPairs(ColliderProxy& p) {
  broadphase_.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(p.Object().getBroadphaseHandle(),
                                                                               &dispatcher_);
}

void BulletWorld::StepMoving() {
  for (ColliderProxy* p : moving_) {
    p->TakePose();
    UpdateBounds(*p);
  }
}

void BulletWorld::CollectOverlaps(std::vector<TriggerTracker::Pair>& out) {
  btOverlappingPairCache* cache = broadphase_.getOverlappingPairCache();
  btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
  // Backwards: removing a pair moves the last one (already seen) into its place.
  for (int i = pairs.size() - 1; i >= 0; --i) {
    btBroadphasePair& pair = pairs[i];
    auto* pa = static_cast<btDbvtProxy*>(pair.m_pProxy0);
    auto* pb = static_cast<btDbvtProxy*>(pair.m_pProxy1);
    if (!Intersect(pa->leaf->volume, pb->leaf->volume)) {
      cache->removeOverlappingPair(pa, pb, &dispatcher_);
      continue;
    }
    ColliderProxy& a = *ColliderProxy::Of(static_cast<btCollisionObject*>(pa->m_clientObject));
    ColliderProxy& b = *ColliderProxy::Of(static_cast<btCollisionObject*>(pb->m_clientObject));
    if (!a.enabled || !b.enabled) continue;
    if (!a.Owner().IsTrigger() && !b.Owner().IsTrigger()) continue;
    if (a.body && a.body == b.body) continue;  // parts of one body never meet
    if (!AabbsOverlap(pa, pb)) continue;
    if (!ShapesOverlap(a.Shape(), a.Object().getWorldTransform(), b.Shape(), b.Object().getWorldTransform())) continue;
    out.push_back(TriggerTracker::MakePair(a.Owner(), b.Owner()));
  }
}

std::size_t BulletWorld::PairCount() {
  return static_cast<std::size_t>(broadphase_.getOverlappingPairCache()->getNumOverlappingPairs());
}

bool BulletWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                          RaycastHit& hit) {
  const float len2 = glm::dot(direction, direction);
  if (!(len2 > 0) || !(maxDistance > 0)) return false;
  const Vec3 dir = direction / std::sqrt(len2);
  const float length = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  ClosestRay cb(from, to, layerMask);
  world_.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit.distance = cb.m_closestHitFraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  hit.collider = &ColliderProxy::Of(cb.m_collisionObject)->Owner();
  return true;
}

int BulletWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                            std::vector<RaycastHit>& hits) {
  hits.clear();
  const float len2 = glm::dot(direction, direction);
  if (!(len2 > 0) || !(maxDistance > 0)) return 0;
  const Vec3 dir = direction / std::sqrt(len2);
  const float length = std::min(maxDistance, kMaxRayLength);
  rayHits_.clear();
  AllRay cb(layerMask, rayHits_);
  world_.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
  // Nearest first; equal distances in creation order, so the result never depends on the tree.
  std::sort(rayHits_.begin(), rayHits_.end(), [](const RayHit& x, const RayHit& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.serial < y.serial;
  });
  for (const RayHit& r : rayHits_) {
    RaycastHit& h = hits.emplace_back();
    h.distance = r.fraction * length;
    h.point = origin + dir * h.distance;
    h.normal = glm::normalize(r.normal);
    h.collider = r.collider;
  }
  rayHits_.clear();
  return static_cast<int>(hits.size());
}

BulletWorld::SweepHit BulletWorld::SweepCapsule(const btCapsuleShape& capsule, const Vec3& from, const Vec3& to,
                                                const Transform& self) {
  SweepHit result;
  const btVector3 f = ToBt(from), t = ToBt(to);
  if ((t - f).length2() < 1e-12f) return result;
  CapsuleSweep cb(f, t, self);
  world_.convexSweepTest(&capsule, At(from), At(to), cb);
  if (!cb.hasHit()) return result;
  result.hit = true;
  result.fraction = cb.m_closestHitFraction;
  result.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  result.point = FromBt(cb.m_hitPointWorld);
  return result;
}

bool BulletWorld::SurfaceBelow(const Vec3& origin, float length, const Transform& self, Vec3& normal) {
  const btVector3 from = ToBt(origin), to = ToBt(origin - Vec3(0, length, 0));
  SurfaceRay cb(from, to, self);
  world_.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  return true;
}

bool BulletWorld::Penetration(const btCapsuleShape& capsule, const Vec3& center, const Transform& self, Vec3& push) {
  const btTransform at = At(center);
  btVector3 lo, hi;
  capsule.getAabb(at, lo, hi);
  SolidsInBox box(self);
  broadphase_.aabbTest(lo, hi, box);
  float deepest = 0;
  for (int i = 0; i < box.count; ++i) {
    const ColliderProxy& p = *box.found[i];
    if (!ShapesOverlap(&capsule, at, p.Shape(), p.Object().getWorldTransform())) continue;
    btPointCollector result;
    if (!ClosestPoints(&capsule, at, p.Shape(), p.Object().getWorldTransform(), result)) continue;
    if (result.m_distance < deepest) {
      deepest = result.m_distance;
      push = FromBt(result.m_normalOnBInWorld) * -result.m_distance;
    }
  }
  return deepest < 0;
}

}  // namespace platform
