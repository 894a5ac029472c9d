#include "game/collection/Pickable.h"

#include <algorithm>

#include "game/collection/CollectableLayer.h"
#include "game/collection/Sucker.h"
#include "game/core/Helper.h"
#include "game/core/Inventory.h"
#include "game/effects/IAudio.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Time.h"

namespace game {

void Pickable::Describe(platform::TypeBuilder<Pickable>& t) {
  t.Field("collider", &Pickable::collider).Field("inventory", &Pickable::inventory).Validate(&Pickable::ValidateFields);
}

void Pickable::ValidateFields(platform::ValidationReport& report) const {
  if (!collider) report.Error("collider", "is not set: the chunk could never be captured");
  if (!inventory) report.Error("inventory", "is not set: the chunk could never be counted");
}

void Pickable::Init(CollectableLayer& owner) {
  pickable = &GetTransform();
  if (platform::Collider* c = collider.Get()) {
    c->SetIsTrigger(true);
    c->SetEnabled(false);
  }
  layer = &owner;
  meshRend = GetComponent<platform::MeshRenderer>();
  target = nullptr;
  current = 0;
  startPosition = pickable->Position();
  state = State::Prepared;
  GetObject().SetActive(false);
}

void Pickable::EnablePickable() {
  if (state != State::Prepared) return;
  state = State::Released;
  if (platform::Collider* c = collider.Get()) c->SetEnabled(true);
  if (platform::MeshRenderer* r = meshRend.Get()) r->SetEnabled(true);
  if (auto* audio = GetComponent<IAudio>()) audio->Play();
}

void Pickable::OnEnable() {
  // Deactivation ends frame tasks; a chunk hidden in mid-flight goes on when it shows again.
  if (state == State::Flying) StartTask(Fly());
}

void Pickable::OnTriggerEnter(platform::Collider& other) {
  if (state != State::Released) return;
  platform::SceneObject& entering = other.GetObject();
  if (!entering.CompareTag(SUCKER)) return;
  // A full load captures nothing; the capacity is tested here only, so chunks already in flight
  // still arrive and count.
  if (!inventory || inventory->Collected() >= inventory->Capacity()) return;
  Sucker* s = entering.GetComponent<Sucker>();
  // A sucker without a point to fly to would strand the chunk in the air: leave it lying.
  if (!s || !s->SuckPoint) return;
  sucker = s;
  if (platform::Collider* c = collider.Get()) c->SetEnabled(false);
  target = s->SuckPoint;
  state = State::Flying;
  StartTask(Fly());
}

platform::FrameTask Pickable::Fly() {
  do {
    co_await platform::NextFrame{};
  } while (!FlightStep());
}

bool Pickable::FlightStep() {
  platform::Transform* to = target.Get();
  const Sucker* s = sucker.Get();
  platform::Transform* self = pickable.Get();
  if (state != State::Flying || !to || !s || !self) return true;
  current += platform::Time::DeltaTime() * s->SuckSpeed;
  const float f = std::clamp(s->SuckingCurve.Evaluate(current), 0.0f, 1.0f);
  const platform::Vec3 end = to->Position();  // the vehicle moves: the end follows it
  const platform::Vec3 position = startPosition + (end - startPosition) * f;
  self->SetPosition(position);
  if (!Helper::InRange(position, end, s->SUCK_DISTANCE)) return false;
  Arrive();
  return true;
}

void Pickable::Arrive() {
  target = nullptr;
  state = State::Arrived;
  if (platform::MeshRenderer* r = meshRend.Get()) r->SetEnabled(false);
  // The layer first: its last chunk opens the next layer before the load's change is announced.
  if (CollectableLayer* l = layer.Get()) l->Collected();
  if (inventory) inventory->SetCollected(inventory->Collected() + 1);
}

}  // namespace game
