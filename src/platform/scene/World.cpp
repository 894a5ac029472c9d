/*
 * Runs a scene's life from loading to teardown: components are created, enabled, updated, disabled
 * and destroyed here, and subtrees are copied. Frame drives a pending scene switch, then hooks and
 * systems in a fixed order, and EndFrame does the freeing. Destroying only marks things dead, so
 * pointers held by running loops stay valid until EndFrame. Passes over components share scratch_
 * as a stack: each notes its start, appends, loops by index and cuts back to the start, so hooks
 * may start passes of their own. A component that goes live waits in firstFramePending_ for its
 * first frame and then joins the frame and physics lists.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <atomic>
#include <typeindex>

#include "platform/log/Log.h"
#include "platform/scene/Calls.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"
#include "platform/scene/TypeInfo.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// Live worlds, newest last: the newest is the current one, whatever order they end in.
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}
// Kept equal to the last entry of LiveWorlds(), or null when no world is alive.
World* gCurrent = nullptr;

// Maps objects of a copied subtree to their copies.
struct CloneMap {
  // A reference, so the list's memory belongs to InstantiateImpl and can be used again by the next
  // copy.
  std::vector<std::pair<const Referenceable*, Referenceable*>>& pairs;
  void Add(const Referenceable* from, Referenceable* to) { pairs.emplace_back(from, to); }
  // Find does a binary search, so this must run after the last Add and before the first Find.
  void Seal() { std::sort(pairs.begin(), pairs.end()); }
  Referenceable* Find(const Referenceable* from) const {
    // The key is paired with null so that the search lands on the first entry for this original,
    // whatever its copy's address.
    auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(from, static_cast<Referenceable*>(nullptr)));
    return it != pairs.end() && it->first == from ? it->second : nullptr;
  }
};

// Redirects references within a freshly copied field value. A target inside the copied subtree is
// replaced by its copy; a target outside it is not in the map and stays shared with the original.
// Lists and records recurse, so a list of records holding references is handled too.
void RemapValue(const ValueType* t, void* addr, const CloneMap& map) {
  switch (t->kind) {
    case ValueKind::Ref:
      if (Referenceable* target = t->getTarget(addr)) {
        if (Referenceable* copy = map.Find(target)) t->setTarget(addr, copy);
      }
      break;
    case ValueKind::List: {
      const std::size_t n = t->size(addr);
      for (std::size_t i = 0; i < n; ++i) RemapValue(t->element, t->at(addr, i), map);
      break;
    }
    case ValueKind::Record:
      for (const FieldInfo& f : t->record->fields) RemapValue(f.type, f.address(addr), map);
      break;
    case ValueKind::Calls:
      for (auto& e : static_cast<CallsBase*>(addr)->MutableEntries()) {
        if (Referenceable* target = e.target.Target()) {
          if (Referenceable* copy = map.Find(target)) e.target.AssignObject(copy);
        }
      }
      break;
    // Nothing in the other kinds points into the subtree through the map, so the copied value
    // stands as it is.
    default:
      break;
  }
}

// Copies the objects, poses and components of a subtree, but not the components' described fields:
// those may refer to objects further on, so InstantiateImpl fills them once every copy exists. The
// root is returned and the descendants go to staged, which owns them until the scene adopts them.
// Dead children and components are left out.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& src, CloneMap& map,
                                       std::vector<std::pair<const Component*, Component*>>& comps,
                                       std::vector<std::unique_ptr<SceneObject>>& staged) {
  auto copy = std::make_unique<SceneObject>(src.Name());
  copy->ReserveComponents(src.Components().size());
  copy->GetTransform().ReserveChildren(src.GetTransform().ChildCount());
  copy->SetTag(src.Tag());
  copy->SetLayer(src.Layer());
  copy->SetActive(src.ActiveSelf());
  const Transform& st = src.GetTransform();
  Transform& ct = copy->GetTransform();
  ct.SetLocalPosition(st.LocalPosition());
  ct.SetLocalRotation(st.LocalRotation());
  ct.SetLocalScale(st.LocalScale());
  map.Add(&src, copy.get());
  map.Add(&st, &ct);
  for (const auto& c : src.Components()) {
    if (!c->IsAlive()) continue;
    const TypeInfo* type = c->Type() ? c->Type() : TypeRegistry::Get().TypeOf(*c);
    if (!type || !type->create) {
      Log::Warning("copy of \"" + src.Name() + "\" leaves out a component of an undescribed type");
      continue;
    }
    // The new component holds default values here; map records it for references and comps for the
    // later field copy.
    std::unique_ptr<Referenceable> made = type->create();
    auto* nc = static_cast<Component*>(made.release());
    nc->SetType_(type);
    nc->SetEnabledRaw_(c->Enabled());
    copy->AttachComponent(std::unique_ptr<Component>(nc));
    map.Add(c.get(), nc);
    comps.emplace_back(c.get(), nc);
  }
  for (Transform* child : st.Children()) {
    if (!child->GetObject().IsAlive()) continue;
    std::unique_ptr<SceneObject> cc = CloneTree(child->GetObject(), map, comps, staged);
    cc->GetTransform().SetParent(&ct, false);
    staged.push_back(std::move(cc));
  }
  return copy;
}

}  // namespace

// The counter is static, so all worlds draw from one sequence starting at 0; being atomic, it
// gives two threads different numbers.
std::size_t World::NextSystemId() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

World::World() : scene_(std::make_unique<Scene>("")), templates_(std::make_unique<Scene>("templates")) {
  LiveWorlds().push_back(this);
  gCurrent = this;
  // The empty first scene is live from the start, so objects made before any load get their hooks.
  // The templates scene is not made live here, which keeps hooks from running on its objects.
  scene_->SetLive(true);
  Time::Reset();
}

World::~World() {
  // Hooks still run for the last scene, so everything that saves on teardown saves.
  TearDown(*scene_);
  tasks_.Clear();
  scene_.reset();
  templates_.reset();
  // Systems go after both scenes, so they still exist while the scenes' objects are being freed.
  systems_.clear();
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // Ending an older world leaves the newest one current; ending the newest hands over to the one
  // made before it.
  gCurrent = live.empty() ? nullptr : live.back();
}

// Needs a live world; where there may be none, use CurrentOrNull.
World& World::Current() { return *gCurrent; }
World* World::CurrentOrNull() { return gCurrent; }

const std::string& World::ActiveSceneName() const { return scene_->Name(); }

bool World::LoadScene(std::string_view name) {
  if (!catalog_.Contains(name)) {
    Log::Error("no scene named \"" + std::string(name) + "\" in the scene index");
    return false;
  }
  // Only notes the request. The switch waits for the start of the next Frame, so the hook that
  // asked can finish in its own scene; a second request before then replaces the first.
  pendingScene_ = name;
  return true;
}

// Switches at once instead of at the next Frame. Call it outside hooks: the old scene's components
// are freed before it returns, including one whose hook would still be running.
bool World::LoadSceneNow(std::string_view name) {
  if (!LoadScene(name)) return false;
  SwitchScene();
  EndFrame();
  return scene_->Name() == name;
}

void World::SwitchScene() {
  const std::string name = std::move(pendingScene_);
  // Cleared before any hook runs, so a scene requested by a hook during this switch is kept for
  // the next Frame.
  pendingScene_.clear();
  auto next = std::make_unique<Scene>(name);
  std::string error;
  const SceneBuilder* builder = catalog_.Find(name);
  // The new scene is built completely while the old one is still untouched, which is what lets a
  // failed load return without harm to the running scene.
  if (!builder || !(*builder)(*next, error)) {
    Log::Error("scene \"" + name + "\" could not be loaded: " + error);
    SortSystems();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneLoadFailed(name, error);
    return;  // the current scene goes on
  }
  TearDown(*scene_);
  EachSystem(&FrameSystem::OnSceneUnloaded);
  EndFrame();  // free the old scene's objects before the new one starts
  scene_ = std::move(next);
  // Runs after scene_ is replaced, so objects that the new components create in their hooks land
  // in the new scene.
  GoLive(*scene_);
  EachSystem(&FrameSystem::OnSceneLoaded);
}

// Appends components to scratch_, parents before children. With onlyActive, an inactive object
// cuts off its whole subtree. The caller must have noted the size of scratch_ beforehand and must
// cut it back afterwards.
void World::CollectPreOrder(SceneObject& o, bool onlyActive) {
  if (!o.IsAlive() || (onlyActive && !o.ActiveInHierarchy())) return;
  for (const auto& c : o.Components()) {
    if (c->IsAlive()) scratch_.push_back(c.get());
  }
  for (Transform* child : o.GetTransform().Children()) CollectPreOrder(child->GetObject(), onlyActive);
}

// Handles the entries of scratch_ from the given index to the end, then removes them. Each
// component gets OnCreate once in its life, followed directly by its enable hook, before the next
// component's turn.
void World::RunCreateEnable(std::size_t from) {
  const std::size_t end = scratch_.size();
  // Lower execution orders first; hierarchy order within one order. An in-place insertion sort:
  // stable, allocation free (a pooled good's activation must not allocate), and the lists are
  // almost always in order already.
  auto order = [](const Component* c) { return c->Type() ? c->Type()->executionOrder : 0; };
  // Orders 0, 5, 0, -1 become -1, 0, 0, 5, and the two zeros keep their hierarchy order because
  // only strictly greater orders are moved.
  for (std::size_t i = from + 1; i < end; ++i) {
    Component* c = scratch_[i];
    const int o = order(c);
    std::size_t j = i;
    while (j > from && order(scratch_[j - 1]) > o) {
      scratch_[j] = scratch_[j - 1];
      --j;
    }
    scratch_[j] = c;
  }
  // Room for all of them at once: a level going live would grow the list a dozen times.
  const std::size_t pending = firstFramePending_.size() + (end - from);
  if (firstFramePending_.capacity() < pending) {
    // At least doubles, so many small activations in a row do not each reallocate: with capacity
    // 100 and 101 needed, it reserves 200.
    firstFramePending_.reserve(std::max(pending, 2 * firstFramePending_.capacity()));
  }
  for (std::size_t i = from; i < end; ++i) {
    Component* c = scratch_[i];
    // Hooks of earlier components in this pass may have destroyed or switched off this one, so its
    // state is read again here.
    if (!c->IsAlive() || c->Life_().destroying) continue;
    SceneObject& o = c->GetObject();
    if (!o.IsAlive() || !o.ActiveInHierarchy()) continue;
    Component::LifeState& life = c->Life_();
    if (!life.created) {
      // Set before the hook, so that a change of the enabled state inside OnCreate is not ignored
      // by OnEnabledChanged.
      life.created = true;
      c->OnCreate();
    }
    // OnCreate may have destroyed, disabled or already enabled the component; testing live keeps
    // the enable hook from running twice.
    if (c->IsAlive() && c->Enabled() && o.ActiveInHierarchy() && !life.live) {
      life.live = true;
      GoneLive(*c);
      c->Enable_();
    }
  }
  scratch_.resize(from);
}

void World::GoLive(Scene& scene) {
  // Live before any hook runs, so components attached by those hooks are started at once by
  // OnComponentAttached.
  scene.SetLive(true);
  const std::size_t from = scratch_.size();
  // Room for every component at once: a level's tens of thousands would grow the list a dozen times.
  scratch_.reserve(from + attached_);
  const std::vector<SceneObject*> roots = scene.Roots();
  for (SceneObject* r : roots) {
    r->RefreshActiveInHierarchy();
    CollectPreOrder(*r, true);
  }
  RunCreateEnable(from);
}

void World::ActivateSubtree(SceneObject& root) {
  const std::size_t from = scratch_.size();
  CollectPreOrder(root, true);
  RunCreateEnable(from);
}

void World::DeactivateSubtree(SceneObject& root) {
  const std::size_t from = scratch_.size();
  // Inactive objects are collected too, since the subtree is already inactive when this is called.
  CollectPreOrder(root, false);
  const std::size_t end = scratch_.size();
  for (std::size_t i = from; i < end; ++i) {
    Component* c = scratch_[i];
    if (!c->IsAlive()) continue;
    // Frame tasks end with their object's activity, as they would with the object.
    tasks_.StopAll(c);
    // An earlier hook in this loop may have switched the object on again, in which case the
    // component stays live.
    if (c->Life_().live && !c->IsActiveAndEnabled()) {
      c->Life_().live = false;
      c->Disable_();
    }
  }
  scratch_.resize(from);
}

void World::OnComponentAttached(Component* c) {
  Component::LifeState& life = c->Life_();
  // Serials only grow, so the hook lists, which sort by them, run components in the order they
  // were attached.
  life.serial = nextSerial_++;
  if (!c->Type()) c->SetType_(TypeRegistry::Get().TypeOf(*c));
  // A described type tells up front which hooks it has; others find out on the first call.
  if (const TypeInfo* type = c->Type(); type && type->type == std::type_index(typeid(*c))) {
    life.wantsFrame = type->hasFrame;
    life.wantsPhysics = type->hasPhysicsStep;
  }
  frameList_.Expect(*c);
  physicsList_.Expect(*c);
  ++attached_;
  SceneObject& o = c->GetObject();
  // In a scene that is not live, or on an inactive object, nothing runs yet; GoLive or
  // ActivateSubtree starts the component later.
  if (o.GetScene() && o.GetScene()->IsLive() && o.ActiveInHierarchy()) {
    const std::size_t from = scratch_.size();
    scratch_.push_back(c);
    RunCreateEnable(from);
  }
}

// Compares the state in the hierarchy, not the object's own switch: turning on a child of an
// inactive parent changes nothing here.
void World::OnActiveChanged(SceneObject& o, bool wasActiveInHierarchy) {
  if (o.ActiveInHierarchy() && !wasActiveInHierarchy) {
    ActivateSubtree(o);
  } else if (!o.ActiveInHierarchy() && wasActiveInHierarchy) {
    DeactivateSubtree(o);
  }
}

void World::OnEnabledChanged(Component& c) {
  Component::LifeState& life = c.Life_();
  // Before OnCreate the switch needs no action, because RunCreateEnable reads it when the
  // component's turn comes.
  if (!life.created || life.destroying) return;
  if (c.IsActiveAndEnabled() && !life.live) {
    life.live = true;
    GoneLive(c);
    c.Enable_();
  } else if (!c.IsActiveAndEnabled() && life.live) {
    life.live = false;
    c.Disable_();
  }
}

SceneObject* World::CreateObject(std::string_view name, Transform* parent) {
  return scene_->CreateObject(name, parent);
}

void World::Destroy(Referenceable* target) {
  if (!target || !target->IsAlive()) return;
  if (auto* o = dynamic_cast<SceneObject*>(target)) {
    DestroyObject(*o);
  } else if (auto* t = dynamic_cast<Transform*>(target)) {
    // A transform cannot go alone: its whole object is destroyed with it.
    DestroyObject(t->GetObject());
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    DestroyComponent(*c, true);
  }
}

void World::DestroyComponent(Component& c, bool detachTasks) {
  Component::LifeState& life = c.Life_();
  if (life.destroying || !c.IsAlive()) return;
  // Set before the hooks, so a component that destroys itself in OnDisable or OnDestroy comes back
  // here and returns at once.
  life.destroying = true;
  if (detachTasks) tasks_.StopAll(&c);
  if (life.live) {
    life.live = false;
    c.Disable_();
  }
  // A component that never went through OnCreate gets no OnDestroy either.
  if (life.created) c.OnDestroy();
  frameList_.Forget(c);
  physicsList_.Forget(c);
  if (attached_ > 0) --attached_;
  c.MarkDestroyed_();
  anyDead_ = true;
}

void World::DestroyObject(SceneObject& root) {
  if (root.destroying_ || !root.IsAlive()) return;
  // Disable hooks for the whole subtree first, then destroy hooks: a component's OnDisable may
  // still use its neighbours.
  std::vector<SceneObject*> objects;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->destroying_ || !o->IsAlive()) continue;
    o->destroying_ = true;
    objects.push_back(o);
    const auto& kids = o->GetTransform().Children();
    // Pushed in reverse so that they are popped in order: for A with children B and C, C then B is
    // pushed and the objects list becomes A, B, C.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->GetObject());
  }
  // Objects of a scene that is not live, such as templates, are marked dead without any hooks.
  const bool live = root.GetScene() && root.GetScene()->IsLive();
  std::vector<Component*> comps;
  for (SceneObject* o : objects) {
    for (const auto& c : o->Components()) {
      if (c->IsAlive() && !c->Life_().destroying) comps.push_back(c.get());
    }
  }
  for (Component* c : comps) {
    tasks_.StopAll(c);
    if (live && c->Life_().live) {
      c->Life_().live = false;
      c->Disable_();
    }
  }
  for (Component* c : comps) {
    // An OnDisable above or an earlier OnDestroy may have destroyed this component already; its
    // hooks and counts must not be done twice.
    if (c->Life_().destroying) continue;
    c->Life_().destroying = true;
    if (live && c->Life_().created) c->OnDestroy();
    frameList_.Forget(*c);
    physicsList_.Forget(*c);
    if (attached_ > 0) --attached_;
    c->MarkDestroyed_();
  }
  for (SceneObject* o : objects) {
    o->GetTransform().MarkDestroyedTransform();
    o->MarkDestroyed();
  }
  // Only the root is unhooked, since its descendants die along with it.
  root.GetTransform().DetachFromHierarchy();
  anyDead_ = true;
}

void World::TearDown(Scene& scene) {
  // A copy of the list, because ClearRoots runs before the roots are destroyed.
  const std::vector<SceneObject*> roots = scene.Roots();
  // Whole scene: every OnDisable first (the game manager saves there), then every OnDestroy.
  const std::size_t from = scratch_.size();
  for (SceneObject* r : roots) CollectPreOrder(*r, false);
  const std::size_t end = scratch_.size();
  for (std::size_t i = from; i < end; ++i) {
    Component* c = scratch_[i];
    tasks_.StopAll(c);
    if (c->IsAlive() && c->Life_().live) {
      c->Life_().live = false;
      c->Disable_();
    }
  }
  scratch_.resize(from);
  scene.ClearRoots();  // the whole scene goes: no root needs unhooking one by one
  for (SceneObject* r : roots) DestroyObject(*r);
}

// Called on each change to live. The first time it queues the component for OnFirstFrame, and
// pendingFirstFrame prevents a second entry when it is switched off and on before that; later it
// rejoins the hook lists directly.
void World::GoneLive(Component& c) {
  Component::LifeState& life = c.Life_();
  if (life.firstFrameDone) {
    Enlist(c);
  } else if (!life.pendingFirstFrame) {
    life.pendingFirstFrame = true;
    firstFramePending_.push_back(&c);
  }
}

void World::Enlist(Component& c) {
  // Most components have neither hook: a level's thousands of pieces ask here once each.
  const Component::LifeState& life = c.Life_();
  if (life.wantsFrame) frameList_.Enlist(c);
  if (life.wantsPhysics) physicsList_.Enlist(c);
}

// Returns the flag itself, so one HookList type serves both hooks and Listed can be assigned
// through.
bool& World::HookList::Wants(Component& c) const {
  return hook == Hook::Frame ? c.Life_().wantsFrame : c.Life_().wantsPhysics;
}

bool& World::HookList::Listed(Component& c) const {
  return hook == Hook::Frame ? c.Life_().inFrameList : c.Life_().inPhysicsList;
}

// Reserves room as components are attached, so that Enlist can insert later, even in the middle of
// a frame, without growing the list.
void World::HookList::Expect(Component& c) {
  if (!Wants(c)) return;
  ++expected;
  if (entries.capacity() < expected) entries.reserve(std::max(expected, 2 * entries.capacity()));
}

// Lowers only the count of room needed; the entry itself stays in the list until Prune, as the
// list may be running.
void World::HookList::Forget(Component& c) {
  if (Wants(c) && expected > 0) --expected;
}

void World::HookList::Enlist(Component& c) {
  if (!Wants(c) || Listed(c)) return;
  Listed(c) = true;
  auto bySerial = [](const Component* a, const Component* b) { return a->Life_().serial < b->Life_().serial; };
  // Inserting by serial puts a component that was switched off and on again back in its old place.
  const auto at = std::upper_bound(entries.begin(), entries.end(), &c, bySerial);
  const auto index = static_cast<std::size_t>(at - entries.begin());
  entries.insert(at, &c);
  // Listed while the list runs: one made before the running one has had its turn this time and
  // keeps the loop on the same component; one made after gets its turn.
  if (running) {
    // With serials 1, 3, 5 and next at 1 (serial 3), adding serial 2 lands at index 1 and next
    // moves to 2, still serial 3. Adding serial 4 lands at index 2, so next stays and serial 4
    // runs in this pass.
    if (index <= next) ++next;
    ++end;
  }
}

void World::HookList::Prune() {
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](Component* c) {
                                 if (c->IsAlive() && c->Life_().live && Wants(*c)) return false;
                                 // The mark must be cleared along with the entry, or Enlist would
                                 // take the component for listed and never add it again.
                                 if (c->IsAlive()) Listed(*c) = false;
                                 return true;
                               }),
                entries.end());
}

// Walks by index with next and end as members, because Enlist may insert, and so shift entries,
// while a hook runs. Entries that die or are switched off meanwhile are skipped, not removed.
void World::HookList::Run() {
  running = true;
  end = entries.size();
  for (next = 0; next < end; ++next) {
    Component* c = entries[next];
    if (!c->IsAlive() || !Wants(*c) || !c->IsActiveAndEnabled()) continue;
    if (hook == Hook::Frame) {
      c->OnFrame();
    } else {
      c->OnPhysicsStep();
    }
  }
  running = false;
}

void World::RunFirstFrames() {
  // Only those waiting at the start are handled; a component that goes live during this pass waits
  // for the next one.
  const std::size_t n = firstFramePending_.size();
  std::size_t w = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = firstFramePending_[i];
    if (!c->IsAlive()) continue;
    Component::LifeState& life = c->Life_();
    life.pendingFirstFrame = false;
    // Switched off before its first frame: it queues again when it comes back, so waiting
    // components cost nothing per frame.
    if (!c->IsActiveAndEnabled() || life.firstFrameDone) continue;
    life.firstFrameDone = true;
    c->OnFirstFrame();
    // The component joins its lists only after OnFirstFrame, so neither OnFrame nor OnPhysicsStep
    // can come before it.
    if (c->IsAlive()) Enlist(*c);
  }
  // Keep those added while this ran.
  const std::size_t total = firstFramePending_.size();
  // With 5 waiting at the start and 7 at the end, entries 5 and 6 move to 0 and 1 and the list
  // shrinks to 2.
  for (std::size_t i = n; i < total; ++i) firstFramePending_[w++] = firstFramePending_[i];
  firstFramePending_.resize(w);
}

// Turns uneven frame times into equal steps and carries the rest over. With a step of 0.02 and a
// frame of 0.05, two steps run and 0.01 is left for the next frame.
void World::RunPhysics() {
  const float fixed = Time::FixedDeltaTime();
  physicsAccumulator_ += Time::DeltaTime();
  // Never more than the longest frame's worth of steps: a stall must not snowball.
  const float cap = Time::MaximumDeltaTime();
  if (physicsAccumulator_ > cap) physicsAccumulator_ = cap;
  // The small tolerance lets a step run when rounding leaves the sum a hair short of it. That can
  // leave a tiny negative rest, which is set to zero after the loop.
  while (physicsAccumulator_ >= fixed - 1e-6f) {
    physicsAccumulator_ -= fixed;
    Time::SetInFixedStep(true);
    physicsList_.Run();
    // Sorted again in each step, since a component's OnPhysicsStep may have made a new system.
    SortSystems();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhysicsStep(fixed);  // may grow: by index
    Time::SetInFixedStep(false);
  }
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
}

void World::RunFrame() { frameList_.Run(); }

void World::EndFrame() {
  // Drop dead and switched-off components and those without per-frame work from the lists (they
  // come back when they go live again), then free memory.
  frameList_.Prune();
  // Both lists, and the pending list below, must lose their dead entries before FreeDead, since
  // they hold plain pointers that would otherwise dangle.
  physicsList_.Prune();
  if (!anyDead_) return;
  firstFramePending_.erase(
      std::remove_if(firstFramePending_.begin(), firstFramePending_.end(), [](Component* c) { return !c->IsAlive(); }),
      firstFramePending_.end());
  scene_->FreeDead();
  templates_->FreeDead();
  anyDead_ = false;
}

// Calls one hook on all systems in rising StepOrder; a system added by a hook during the loop is
// reached in the same pass.
void World::EachSystem(void (FrameSystem::*hook)()) {
  // By index: a hook may make a new service (the first tween or sound of a run).
  SortSystems();
  for (std::size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*hook)();
}

void World::SortSystems() {
  if (systemsSorted_) return;
  // Insertion sort: stable, in place (no allocation), and the list is nearly sorted.
  for (std::size_t i = 1; i < systems_.size(); ++i) {
    for (std::size_t j = i; j > 0 && systems_[j - 1]->StepOrder() > systems_[j]->StepOrder(); --j) {
      std::swap(systems_[j - 1], systems_[j]);
    }
  }
  systemsSorted_ = true;
}

// The order of the steps matters. First frames run before physics and again after it, so a
// component that goes live in a physics step still gets OnFirstFrame before this frame's OnFrame.
// Freeing comes last, when no hook list is running.
void World::Frame(float seconds) {
  ++frameIndex_;
  if (!pendingScene_.empty()) SwitchScene();  // 1
  Time::BeginFrame(seconds);                  // 2
  EachSystem(&FrameSystem::OnInput);          // 3
  RunFirstFrames();                           // 4
  RunPhysics();                               // 5
  RunFirstFrames();                           // 6
  RunFrame();
  tasks_.RunDue();                        // 7
  EachSystem(&FrameSystem::OnTweens);     // 8
  EachSystem(&FrameSystem::OnLateFrame);  // 9
  EachSystem(&FrameSystem::OnDraw);
  tasks_.RunEndOfFrame();  // 10
  EndFrame();
}

void World::Pause(bool paused) {
  const std::size_t from = scratch_.size();
  for (SceneObject* r : std::vector<SceneObject*>(scene_->Roots())) CollectPreOrder(*r, true);
  const std::size_t end = scratch_.size();
  for (std::size_t i = from; i < end; ++i) {
    Component* c = scratch_[i];
    // Tested at each component's turn, as an earlier pause hook may have destroyed or disabled it.
    if (c->IsAlive() && c->Life_().created && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
  }
  scratch_.resize(from);
}

void World::Quit() {
  const std::size_t from = scratch_.size();
  for (SceneObject* r : std::vector<SceneObject*>(scene_->Roots())) CollectPreOrder(*r, true);
  const std::size_t end = scratch_.size();
  for (std::size_t i = from; i < end; ++i) {
    Component* c = scratch_[i];
    if (c->IsAlive() && c->Life_().created && c->IsActiveAndEnabled()) c->OnApplicationQuit();
  }
  scratch_.resize(from);
  // Quit hooks have all run by now, on a scene that is still whole; only then do the disable and
  // destroy hooks follow.
  TearDown(*scene_);
  EachSystem(&FrameSystem::OnSceneUnloaded);
  EndFrame();
  quitRequested_ = true;
}

// Keeps the original's local position and rotation, now relative to the new parent, whereas the
// overload with a pose takes world values.
SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
  const Transform& t = original.GetTransform();
  return InstantiateImpl(original, parent, false, t.LocalPosition(), t.LocalRotation());
}

SceneObject* World::Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  return InstantiateImpl(original, parent, true, position, rotation);
}

SceneObject* World::Instantiate(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  if (!templ.prototype) {
    Log::Error("copy of an empty template" + (templ.name.empty() ? std::string() : " \"" + templ.name + "\""));
    return nullptr;
  }
  return Instantiate(*templ.prototype, position, rotation, parent);
}

SceneObject* World::InstantiateImpl(const SceneObject& original, Transform* parent, bool worldPose,
                                    const Vec3& position, const Quat& rotation) {
  if (!original.IsAlive()) return nullptr;
  // The lists of the last copy, emptied: a pool made ready copies one template hundreds of times.
  // Taken, not shared: a copy's hooks may copy something in turn.
  std::vector<std::pair<const Referenceable*, Referenceable*>> pairs = std::move(clonePairs_);
  std::vector<std::pair<const Component*, Component*>> comps = std::move(cloneComponents_);
  std::vector<std::unique_ptr<SceneObject>> staged = std::move(cloneStaged_);
  pairs.clear();
  comps.clear();
  staged.clear();
  CloneMap map{pairs};
  std::unique_ptr<SceneObject> root = CloneTree(original, map, comps, staged);
  map.Seal();
  for (auto& [src, dst] : comps) {
    const TypeInfo* type = dst->Type();
    for (const FieldInfo& f : type->fields) {
      // Cast to Referenceable first because address takes a void pointer made from that type; one
      // made from another base could hold a different address.
      void* d = f.address(static_cast<Referenceable*>(dst));
      const void* s = f.address(const_cast<Referenceable*>(static_cast<const Referenceable*>(src)));
      // The plain copy still refers to the original's objects, so the remap must follow it, and
      // both need the finished, sorted map.
      f.type->copy(d, s);
      RemapValue(f.type, d, map);
    }
  }
  SceneObject* raw = scene_->Adopt(std::move(root));
  for (auto& o : staged) scene_->Adopt(std::move(o));
  staged.clear();
  // Handed back before any hook runs, so copies made by the new components can use this memory.
  clonePairs_ = std::move(pairs);
  cloneComponents_ = std::move(comps);
  cloneStaged_ = std::move(staged);
  Transform& rt = raw->GetTransform();
  // Parent first, pose second: the world pose can only be turned into a local one once the parent
  // is known.
  if (parent) rt.SetParent(parent, false);
  if (worldPose) {
    rt.SetPosition(position);
    rt.SetRotation(rotation);
  } else {
    rt.SetLocalPosition(position);
    rt.SetLocalRotation(rotation);
  }
  raw->RefreshActiveInHierarchy();
  // Last of all, so OnCreate and OnEnable see the copied fields, the final parent and the final
  // pose.
  if (scene_->IsLive() && raw->ActiveInHierarchy()) ActivateSubtree(*raw);
  return raw;
}

}  // namespace platform
