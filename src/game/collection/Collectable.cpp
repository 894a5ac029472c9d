/*
 * Takes one diggable piece from solid to broken open. Init gathers the piece's collider,
 * particles, looks and chunk through TakeParts and tints the particles; PrepareChunk hands the
 * chunk its layer, and Activate opens the piece for digging. From then on a trigger contact with
 * the vehicle leads to Break, which hides the looks, plays the particles and releases the chunk.
 * Init has to come first, because the later steps pass silently over references it has not filled.
 */
#include "game/collection/Collectable.h"

#include "game/collection/CollectableLayer.h"
#include "game/collection/Diamond.h"
#include "game/collection/PartKinds.h"
#include "game/collection/Pickable.h"
#include "game/core/GameManager.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/CachedCast.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {
namespace {

// True when the object or one of its descendants that are switched on carries a chunk.
bool HasChunk(const platform::SceneObject& object) {
  if (object.GetComponent<game::Pickable>()) return true;
  for (const platform::Transform* child : object.GetTransform().Children()) {
    const platform::SceneObject& o = child->GetObject();
    if (o.ActiveSelf() && HasChunk(o)) return true;
  }
  return false;
}

}  // namespace

void Collectable::Describe(platform::TypeBuilder<Collectable>& t) { t.Validate(&Collectable::ValidateFields); }

void Collectable::ValidateFields(platform::ValidationReport& report) const {
  if (!HasChunk(GetObject())) {
    report.Error("", "the piece has no chunk (a Pickable on it or below it): its layer could never be cleared");
  }
}

void Collectable::Init(const platform::Color& color) {
  platform::SceneObject& self = GetObject();
  collider = self.GetComponent<platform::Collider>();
  // Emptied first, so a repeated Init does not list parts twice; open and broken keep their
  // values.
  particles.clear();
  meshRenderers.clear();
  pickable = nullptr;
  // As GetComponentsInChildren would find them: nothing below a piece that is switched off.
  if (!self.GetScene() || self.ActiveInHierarchy()) TakeParts(self);

  GameManager* manager = GameManager::Instance();
  platform::Transform* killer = manager ? manager->CollectableParticleKiller.Get() : nullptr;
  for (const auto& ref : particles) {
    platform::ParticleSystem* p = ref.Get();
    if (!p) continue;
    p->SetStartColor(color);
    if (p->CollisionEnabled() && killer) p->AddPlane(*killer);
  }
}

void Collectable::TakeParts(const platform::SceneObject& object) {
  // The chunk and the diamond have looks of their own that must not go off with the piece's: an
  // object's looks are kept aside until its last component is seen.
  constexpr std::size_t kLooksAside = 4;
  // Left unset: entries are read only below lookCount, and only when that is at most 4.
  platform::Component* looks[kLooksAside];
  std::size_t lookCount = 0;
  bool ownLooks = true;
  for (const auto& c : object.Components()) {
    if (!c->IsAlive()) continue;
    const unsigned kinds = PartKinds::Of(*c);
    if (kinds & PartKinds::kParticles) particles.emplace_back(platform::CachedCast<platform::ParticleSystem>(c.get()));
    if ((kinds & PartKinds::kLook) && lookCount < kLooksAside) looks[lookCount] = c.get();
    // Counts on past the array, which is how an overflow shows: with 6 looks the array holds 4,
    // lookCount ends at 6, and the components are walked a second time instead.
    if (kinds & PartKinds::kLook) ++lookCount;
    if (kinds & (PartKinds::kChunk | PartKinds::kDiamond)) ownLooks = false;
    // The first chunk found wins, an object's own before those of its children.
    if ((kinds & PartKinds::kChunk) && !pickable) pickable = platform::CachedCast<game::Pickable>(c.get());
  }
  if (ownLooks && lookCount <= kLooksAside) {
    for (std::size_t i = 0; i < lookCount; ++i) {
      meshRenderers.emplace_back(platform::CachedCast<platform::MeshRenderer>(looks[i]));
    }
  } else if (ownLooks) {
    for (const auto& c : object.Components()) {
      if (c->IsAlive() && (PartKinds::Of(*c) & PartKinds::kLook)) {
        meshRenderers.emplace_back(platform::CachedCast<platform::MeshRenderer>(c.get()));
      }
    }
  }
  // ownLooks is judged afresh for each object, so a renderer on a plain child of the chunk's
  // object still counts among the piece's looks.
  for (const platform::Transform* child : object.GetTransform().Children()) {
    const platform::SceneObject& o = child->GetObject();
    if (o.ActiveSelf()) TakeParts(o);
  }
}

void Collectable::PrepareChunk(CollectableLayer& collectableLayer) {
  if (game::Pickable* chunk = pickable.Get()) chunk->Init(collectableLayer);
}

void Collectable::Activate() {
  open = true;
  if (platform::Collider* c = collider.Get()) c->SetIsTrigger(true);
  // A chunk below the piece must be switched on while Init runs, or TakeParts passes it by and
  // there is nothing to switch on here.
  if (game::Pickable* chunk = pickable.Get()) chunk->GetObject().SetActive(true);
}

void Collectable::OnTriggerEnter(platform::Collider& other) {
  // Only an open piece can be dug: the vehicle's own trigger also reports touching the solid
  // pieces of the next layer.
  if (!open || broken || !other.GetObject().CompareTag(LOADER)) return;
  Break();
}

void Collectable::Break() {
  broken = true;
  if (platform::Collider* c = collider.Get()) c->SetEnabled(false);
  // Only the renderers go off, not the object: the particles and the chunk sit on it or below it
  // and still have work to do.
  for (const auto& r : meshRenderers) {
    if (platform::MeshRenderer* m = r.Get()) m->SetEnabled(false);
  }
  for (const auto& p : particles) {
    if (platform::ParticleSystem* ps = p.Get()) ps->Play();
  }
  if (game::Pickable* chunk = pickable.Get()) chunk->EnablePickable();
  if (game::Diamond* diamond = Diamond.Get()) diamond->Collect();
}

}  // namespace game
