#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/physics/Collider.h"
#include "platform/physics/ColliderProxy.h"
#include "platform/physics/ShapeOverlap.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

using bullet::FromBt;
using bullet::ToBt;

// Rays longer than this are cut: float precision along the ray would be worse than a millimetre.
constexpr float kMaxRayLength = 10000.0f;

btTransform At(const Vec3& p) {
  btTransform t;
  t.setIdentity();
  t.setOrigin(ToBt(p));
  return t;
}

// True when two transforms lie on one branch of the hierarchy (one is the other or above it).
bool Related(const Transform& a, const Transform& b) { return a.IsChildOf(b) || b.IsChildOf(a); }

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

struct AllRay : btCollisionWorld::RayResultCallback {
  explicit AllRay(std::vector<BulletWorld::RayHit>& found) : hits(found) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Collider& c = ColliderProxy::Of(r.m_collisionObject)->Owner();
    hits.push_back(BulletWorld::RayHit{r.m_hitFraction, c.Life_().serial, FromBt(n), &c});
    return m_closestHitFraction;  // keep looking at everything along the ray
  }
  std::vector<BulletWorld::RayHit>& hits;
};

// Closed-form where the answer is sure; the exact general test decides the thin band between two
// boxes' inner and outer extents (see VolumesOverlap).
bool Overlap(const ShapeVolume& va, const ShapeVolume& vb, ColliderProxy& a, ColliderProxy& b) {
  const Overlapping answer = VolumesOverlap(va, vb);
  if (answer != Overlapping::Unsure) return answer == Overlapping::Yes;
  return ShapesOverlap(a.Shape(), a.Object().getWorldTransform(), b.Shape(), b.Object().getWorldTransform());
}

// Collects the enabled colliders at the leaves a tree query meets.
struct Collect : btDbvt::ICollide {
  explicit Collect(std::vector<ColliderProxy*>& into) : found(into) {}
  void Process(const btDbvtNode* leaf) override {
    auto* p = static_cast<ColliderProxy*>(leaf->data);
    if (p->enabled) found.push_back(p);
  }
  std::vector<ColliderProxy*>& found;
};

btDbvtVolume BoxOf(ColliderProxy& p) {
  btVector3 lo, hi;
  p.Shape()->getAabb(p.Object().getWorldTransform(), lo, hi);
  return btDbvtVolume::FromMM(lo, hi);
}

// Where a switched-off collider's leaf waits, far below anything a query reaches: moving a leaf
// within its tree allocates nothing, taking it out and putting it back in would. Parked leaves
// keep their place across, so that the tree stays balanced however many of them there are.
btDbvtVolume Parked(const btDbvtVolume& box) {
  const btVector3 c = box.Center();
  return btDbvtVolume::FromCR(btVector3(c.x(), -1e7f, c.z()), 0.5f);
}

bool SameBox(const btDbvtVolume& a, const btDbvtVolume& b) { return a.Mins() == b.Mins() && a.Maxs() == b.Maxs(); }

// Waiting colliders at least this many, and at least this share of their tree, rebuild it balanced.
constexpr std::size_t kRebuildAtLeast = 32;
constexpr std::size_t kRebuildShare = 4;  // one in four leaves new

}  // namespace

BulletWorld::~BulletWorld() {
  for (ColliderProxy* p : all_) {
    p->world = nullptr;
    p->enabled = false;
    p->moving = false;
    p->movingIndex = -1;
    p->allIndex = -1;
    p->set = -1;
    p->leaf = nullptr;
    p->waiting = false;
    p->waitingIndex = -1;
  }
}

void BulletWorld::Touch(ColliderProxy& p) {
  p.changedAfter = passes_;
  if (!p.moving) staticsChanged_ = passes_;
}

void BulletWorld::TakePose(ColliderProxy& p) {
  const btTransform before = p.Object().getWorldTransform();
  if (p.TakePose() || !(before == p.Object().getWorldTransform())) Touch(p);
}

int BulletWorld::SetOf(const ColliderProxy& p) {
  const bool trigger = p.Owner().IsTrigger();
  if (p.moving) return trigger ? kMovingTriggers : kMovingSolids;
  return trigger ? kTriggers : kSolids;
}

void BulletWorld::File(ColliderProxy& p) {
  Touch(p);
  const int set = SetOf(p);
  p.waiting = false;  // a static still waiting from an earlier filing goes in as filed now
  if (p.leaf && p.set != set) {
    trees_[p.set].remove(p.leaf);
    p.leaf = nullptr;
  }
  p.set = set;
  if (p.leaf) {
    btDbvtVolume box = BoxOf(p);
    trees_[set].update(p.leaf, box);
  } else {
    p.waiting = true;
    if (p.waitingIndex < 0) {
      p.waitingIndex = static_cast<int>(waiting_.size());
      waiting_.push_back(&p);
    }
  }
}

void BulletWorld::Park(ColliderProxy& p) {
  Touch(p);
  p.waiting = false;
  if (!p.leaf) return;
  btDbvtVolume parked = Parked(p.leaf->volume);
  trees_[p.set].update(p.leaf, parked);
}

void BulletWorld::Flush() {
  if (waiting_.empty()) return;
  std::size_t added[kSetCount] = {};
  for (ColliderProxy* p : waiting_) {
    if (!p) continue;  // removed while it waited
    p->waitingIndex = -1;
    if (NeedsLeaf(*p)) ++added[p->set];
  }
  for (int s = 0; s < kSetCount; ++s) {
    if (added[s] == 0) continue;
    const std::size_t leaves = static_cast<std::size_t>(trees_[s].m_leaves) + added[s];
    if (added[s] >= kRebuildAtLeast && added[s] * kRebuildShare >= leaves) {
      Rebuild(s);
      continue;
    }
    for (ColliderProxy* p : waiting_) {
      if (p && p->set == s && NeedsLeaf(*p)) GiveLeaf(*p, nullptr);
    }
  }
  waiting_.clear();
}

bool BulletWorld::NeedsLeaf(const ColliderProxy& p) {
  // A moving one switched off before it had a leaf goes in parked: a pooled good made ready before
  // play must only move its leaf when it is switched on in play.
  return p.waiting || (!p.leaf && (p.set == kMovingSolids || p.set == kMovingTriggers));
}

void BulletWorld::GiveLeaf(ColliderProxy& p, btDbvtNode* node) {
  if (p.waiting) {
    p.waiting = false;
    Touch(p);
    if (node) {
      node->volume = BoxOf(p);
    } else {
      p.leaf = trees_[p.set].insert(BoxOf(p), &p);
    }
  } else if (node) {
    node->volume = Parked(BoxOf(p));
  } else {
    p.leaf = trees_[p.set].insert(Parked(BoxOf(p)), &p);
  }
  if (node) {
    node->data = &p;
    p.leaf = node;
  }
}

void BulletWorld::Rebuild(int set) {
  btDbvt& tree = trees_[set];
  // Every leaf of the tree and every waiting collider's new one, at their boxes' centres; the tree's
  // inner nodes are used again, as many new ones are made as there are new leaves.
  buildLeaves_.clear();
  spareNodes_.clear();
  if (tree.m_root) spareNodes_.push_back(tree.m_root);
  for (std::size_t i = 0; i < spareNodes_.size();) {
    btDbvtNode* node = spareNodes_[i];
    if (node->isinternal()) {
      spareNodes_.push_back(node->childs[0]);
      spareNodes_.push_back(node->childs[1]);
      ++i;
    } else {
      buildLeaves_.push_back(node);
      spareNodes_[i] = spareNodes_.back();
      spareNodes_.pop_back();
    }
  }
  for (ColliderProxy* p : waiting_) {
    if (!p || p->set != set || !NeedsLeaf(*p)) continue;
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    GiveLeaf(*p, node);
    buildLeaves_.push_back(node);
  }
  tree.m_root = buildLeaves_.empty() ? nullptr : BuildRange(0, buildLeaves_.size(), nullptr);
  tree.m_leaves = static_cast<int>(buildLeaves_.size());
  for (btDbvtNode* left : spareNodes_) btAlignedFree(left);
  spareNodes_.clear();
  buildLeaves_.clear();
}

btDbvtNode* BulletWorld::BuildRange(std::size_t first, std::size_t last, btDbvtNode* parent) {
  if (last - first == 1) {
    btDbvtNode* leaf = buildLeaves_[first];
    leaf->parent = parent;
    return leaf;
  }
  // Split at the middle of the box centres' span, along the axis that halves them most evenly (a
  // level's two visible layers part first, then its rows): the halves never share a place, so their
  // boxes overlap as little as the layout allows. Boxes that all share one centre (a money pile's
  // bundles before they are handed out) are halved by count. Centres are taken doubled (the sum of a
  // box's bounds).
  auto twiceCentre = [](const btDbvtNode* n) { return n->volume.Mins() + n->volume.Maxs(); };
  btVector3 lo = twiceCentre(buildLeaves_[first]), hi = lo;
  for (std::size_t i = first + 1; i < last; ++i) {
    const btVector3 c = twiceCentre(buildLeaves_[i]);
    lo.setMin(c);
    hi.setMax(c);
  }
  const btVector3 middle = (lo + hi) * btScalar(0.5);
  std::size_t above[3] = {0, 0, 0};
  for (std::size_t i = first; i < last; ++i) {
    const btVector3 c = twiceCentre(buildLeaves_[i]);
    for (int a = 0; a < 3; ++a) above[a] += c[a] > middle[a] ? 1 : 0;
  }
  const std::size_t count = last - first;
  int axis = -1;
  std::size_t bestImbalance = count;
  for (int a = 0; a < 3; ++a) {
    if (above[a] == 0 || above[a] == count) continue;  // no span along it
    const std::size_t below = count - above[a];
    const std::size_t imbalance = below > above[a] ? below - above[a] : above[a] - below;
    if (imbalance < bestImbalance) {
      axis = a;
      bestImbalance = imbalance;
    }
  }
  std::size_t mid = first + count / 2;
  if (axis >= 0) {
    const auto begin = buildLeaves_.begin();
    const btScalar at = middle[axis];
    mid = static_cast<std::size_t>(std::partition(begin + static_cast<std::ptrdiff_t>(first),
                                                  begin + static_cast<std::ptrdiff_t>(last),
                                                  [&](const btDbvtNode* n) { return !(twiceCentre(n)[axis] > at); }) -
                                   begin);
  }
  btDbvtNode* node;
  if (spareNodes_.empty()) {
    node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
  } else {
    node = spareNodes_.back();
    spareNodes_.pop_back();
  }
  node->parent = parent;
  node->childs[0] = BuildRange(first, mid, node);
  node->childs[1] = BuildRange(mid, last, node);
  Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
  return node;
}

void BulletWorld::AddMoving(ColliderProxy& p) {
  if (p.movingIndex >= 0) return;
  Touch(p);
  p.movingIndex = static_cast<int>(moving_.size());
  moving_.push_back(&p);
}

void BulletWorld::RemoveMoving(ColliderProxy& p) {
  if (p.movingIndex < 0) return;
  // The last one takes its place: it now meets the others the other way round.
  ColliderProxy* last = moving_.back();
  Touch(p);
  Touch(*last);
  moving_[static_cast<std::size_t>(p.movingIndex)] = last;
  last->movingIndex = p.movingIndex;
  moving_.pop_back();
  p.movingIndex = -1;
}

void BulletWorld::Add(ColliderProxy& p) {
  if (p.world) return;
  Touch(p);
  p.enabled = false;
  p.world = this;
  p.allIndex = static_cast<int>(all_.size());
  all_.push_back(&p);
  // A query finds at most every collider, and a tree built again holds at most every one: room for
  // that many as they come, so that no query and no layer opening in play grows the lists.
  if (found_.capacity() < all_.capacity()) {
    found_.reserve(all_.capacity());
    buildLeaves_.reserve(all_.capacity());
    spareNodes_.reserve(2 * all_.capacity());
  }
}

void BulletWorld::Enable(ColliderProxy& p, bool moving, const Component* body) {
  Add(p);
  p.TakePose();
  Touch(p);  // changed whether or not the pose moved
  p.enabled = true;
  p.moving = moving;
  p.body = moving ? body : nullptr;
  File(p);
  if (moving) AddMoving(p);
}

void BulletWorld::Disable(ColliderProxy& p) {
  if (!p.world || !p.enabled) return;
  Touch(p);
  p.enabled = false;
  Park(p);
  RemoveMoving(p);
  p.moving = false;
  p.body = nullptr;
}

void BulletWorld::Remove(ColliderProxy& p) {
  if (!p.world) return;
  Disable(p);
  if (p.leaf) trees_[p.set].remove(p.leaf);
  if (p.waitingIndex >= 0) waiting_[static_cast<std::size_t>(p.waitingIndex)] = nullptr;
  p.leaf = nullptr;
  p.waitingIndex = -1;
  p.set = -1;
  ColliderProxy* last = all_.back();
  all_[static_cast<std::size_t>(p.allIndex)] = last;
  last->allIndex = p.allIndex;
  all_.pop_back();
  p.allIndex = -1;
  p.world = nullptr;
}

void BulletWorld::SetMotion(ColliderProxy& p, bool moving, const Component* body) {
  if (!p.world || !p.enabled) return;
  Touch(p);
  p.body = moving ? body : nullptr;
  if (p.moving == moving) return;
  p.moving = moving;
  TakePose(p);
  File(p);
  if (moving) {
    AddMoving(p);
  } else {
    RemoveMoving(p);
  }
}

void BulletWorld::Refresh(ColliderProxy& p) {
  if (!p.world || !p.enabled) return;
  TakePose(p);
  Touch(p);
  if (!p.leaf) return;  // waiting: it takes its box when it goes in
  btDbvtVolume box = BoxOf(p);
  if (!SameBox(box, p.leaf->volume)) trees_[p.set].update(p.leaf, box);
}

void BulletWorld::TriggerChanged(ColliderProxy& p) {
  if (!p.world || !p.enabled || p.set == SetOf(p)) return;
  File(p);
}

void BulletWorld::StepMoving() {
  Flush();
  for (ColliderProxy* p : moving_) {
    TakePose(*p);
    btDbvtVolume box = BoxOf(*p);
    if (!SameBox(box, p->leaf->volume)) trees_[p->set].update(p->leaf, box);
  }
}

void BulletWorld::SortFound() {
  // Creation order, so that ties between equally near colliders never depend on the trees.
  std::sort(found_.begin(), found_.end(), [](const ColliderProxy* a, const ColliderProxy* b) {
    return a->Owner().Life_().serial < b->Owner().Life_().serial;
  });
}

void BulletWorld::Overlapping(int set, const btDbvtVolume& box) {
  Collect collect(found_);
  trees_[set].collideTVNoStackAlloc(trees_[set].m_root, box, stack_, collect);
}

void BulletWorld::Along(int set, const btVector3& from, const btVector3& to, const btVector3& boxMin,
                        const btVector3& boxMax) {
  const btDbvt& tree = trees_[set];
  if (!tree.m_root) return;
  btVector3 dir = to - from;
  dir.normalize();
  btVector3 inverse;
  for (int i = 0; i < 3; ++i) inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
  unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
  Collect collect(found_);
  tree.rayTestInternal(tree.m_root, from, to, inverse, signs, dir.dot(to - from), boxMin, boxMax, stack_, collect);
}

void BulletWorld::CollectOverlaps(TriggerTracker& tracker) {
  Flush();
  pairs_ = 0;
  std::vector<TriggerTracker::Pair>& out = tracker.Found();
  // The tracker's overlaps are the last pass's answers unless it forgot them since.
  const bool known = passes_ > 0 && tracker.Continues();
  const bool staticsKnown = known && staticsChanged_ < passes_;
  auto still = [&](const ColliderProxy& p) { return known && p.moving && p.changedAfter < passes_; };
  auto rests = [&](const ColliderProxy& p) { return staticsKnown && still(p); };
  if (known) {
    // Two movers at rest overlap if they did; a mover at rest among unchanged statics overlaps the
    // ones it overlapped. In the tracker's order, which stays sorted.
    for (const TriggerTracker::Pair& pair : tracker.Current()) {
      const ColliderProxy* a = pair.a->Proxy_();
      const ColliderProxy* b = pair.b->Proxy_();
      if (!a || !b) continue;
      const bool kept = a->moving && b->moving ? still(*a) && still(*b) : a->moving ? rests(*a) : rests(*b);
      if (kept) out.push_back(pair);
    }
  }
  tracker.FoundSortedSoFar();
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    ColliderProxy& m = *moving_[i];
    const bool trigger = m.Owner().IsTrigger();
    found_.clear();
    // A moving trigger meets statics of both kinds, a moving solid only static triggers; other
    // moving colliders are met by the one of the two that comes first in the list.
    if (rests(m)) {
      pairs_ += static_cast<std::size_t>(m.staticsMet);
    } else {
      if (trigger) Overlapping(kSolids, m.leaf->volume);
      Overlapping(kTriggers, m.leaf->volume);
      m.staticsMet = static_cast<int>(found_.size());
    }
    for (std::size_t j = i + 1; j < moving_.size(); ++j) {
      ColliderProxy& o = *moving_[j];
      if ((trigger || o.Owner().IsTrigger()) && Intersect(m.leaf->volume, o.leaf->volume)) found_.push_back(&o);
    }
    if (found_.empty()) continue;
    const bool mKnown = known && m.changedAfter < passes_;
    const bool mStill = still(m);
    ShapeVolume mv;
    bool mvTaken = false;
    for (ColliderProxy* o : found_) {
      if (m.body && m.body == o->body) continue;  // parts of one body never meet
      ++pairs_;
      if (mStill && o->moving && still(*o)) continue;  // kept above
      const TriggerTracker::Pair pair = TriggerTracker::MakePair(m.Owner(), o->Owner());
      bool overlap;
      if (mKnown && o->changedAfter < passes_) {
        overlap = tracker.Overlapped(pair);
      } else {
        if (!mvTaken) {
          mv = m.Volume();
          mvTaken = true;
        }
        overlap = Overlap(mv, o->Volume(), m, *o);
      }
      if (overlap) out.push_back(pair);
    }
  }
  found_.clear();
  ++passes_;
}

bool BulletWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                          RaycastHit& hit) {
  const float len2 = glm::dot(direction, direction);
  if (!(len2 > 0) || !(maxDistance > 0)) return false;
  Flush();
  const Vec3 dir = direction / std::sqrt(len2);
  const float length = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  found_.clear();
  Along(kSolids, from, to, btVector3(0, 0, 0), btVector3(0, 0, 0));
  Along(kMovingSolids, from, to, btVector3(0, 0, 0), btVector3(0, 0, 0));
  SortFound();
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  const btTransform tf = At(origin), tt = At(origin + dir * length);
  for (ColliderProxy* p : found_) {
    if (!OnLayers(*p, layerMask)) continue;
    btCollisionWorld::rayTestSingle(tf, tt, &p->Object(), p->Shape(), p->Object().getWorldTransform(), cb);
  }
  found_.clear();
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
  Flush();
  const Vec3 dir = direction / std::sqrt(len2);
  const float length = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  found_.clear();
  Along(kSolids, from, to, btVector3(0, 0, 0), btVector3(0, 0, 0));
  Along(kMovingSolids, from, to, btVector3(0, 0, 0), btVector3(0, 0, 0));
  rayHits_.clear();
  AllRay cb(rayHits_);
  const btTransform tf = At(origin), tt = At(origin + dir * length);
  for (ColliderProxy* p : found_) {
    if (!OnLayers(*p, layerMask)) continue;
    btCollisionWorld::rayTestSingle(tf, tt, &p->Object(), p->Shape(), p->Object().getWorldTransform(), cb);
  }
  found_.clear();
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
  Flush();
  btVector3 lo, hi;
  capsule.getAabb(btTransform::getIdentity(), lo, hi);
  found_.clear();
  Along(kSolids, f, t, lo, hi);
  Along(kMovingSolids, f, t, lo, hi);
  SortFound();
  btCollisionWorld::ClosestConvexResultCallback cb(f, t);
  const btTransform tf = At(from), tt = At(to);
  for (ColliderProxy* p : found_) {
    if (Related(p->Owner().GetTransform(), self)) continue;
    btCollisionWorld::objectQuerySingle(&capsule, tf, tt, &p->Object(), p->Shape(), p->Object().getWorldTransform(), cb,
                                        0);
  }
  found_.clear();
  if (!cb.hasHit()) return result;
  result.hit = true;
  result.fraction = cb.m_closestHitFraction;
  result.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  result.point = FromBt(cb.m_hitPointWorld);
  return result;
}

bool BulletWorld::SurfaceBelow(const Vec3& origin, float length, const Transform& self, Vec3& normal) {
  Flush();
  const btVector3 from = ToBt(origin), to = ToBt(origin - Vec3(0, length, 0));
  found_.clear();
  Along(kSolids, from, to, btVector3(0, 0, 0), btVector3(0, 0, 0));
  Along(kMovingSolids, from, to, btVector3(0, 0, 0), btVector3(0, 0, 0));
  SortFound();
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  const btTransform tf = At(origin), tt = At(origin - Vec3(0, length, 0));
  for (ColliderProxy* p : found_) {
    if (Related(p->Owner().GetTransform(), self)) continue;
    btCollisionWorld::rayTestSingle(tf, tt, &p->Object(), p->Shape(), p->Object().getWorldTransform(), cb);
  }
  found_.clear();
  if (!cb.hasHit()) return false;
  normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  return true;
}

bool BulletWorld::Penetration(const btCapsuleShape& capsule, const Vec3& center, const Transform& self, Vec3& push) {
  Flush();
  const btTransform at = At(center);
  btVector3 lo, hi;
  capsule.getAabb(at, lo, hi);
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  found_.clear();
  Overlapping(kSolids, box);
  Overlapping(kMovingSolids, box);
  SortFound();
  float deepest = 0;
  for (ColliderProxy* p : found_) {
    if (Related(p->Owner().GetTransform(), self)) continue;
    if (!ShapesOverlap(&capsule, at, p->Shape(), p->Object().getWorldTransform())) continue;
    btPointCollector result;
    if (!ClosestPoints(&capsule, at, p->Shape(), p->Object().getWorldTransform(), result)) continue;
    if (result.m_distance < deepest) {
      deepest = result.m_distance;
      push = FromBt(result.m_normalOnBInWorld) * -result.m_distance;
    }
  }
  found_.clear();
  return deepest < 0;
}

}  // namespace platform
