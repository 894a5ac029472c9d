#include "game/collection/Pickables.h"

#include <algorithm>
#include <cmath>

#include "game/collection/PickablesSettings.h"
#include "game/core/Helper.h"
#include "platform/assets/ValidationReport.h"
#include "platform/events/Delegate.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Time.h"

namespace game {

void Pickables::Describe(platform::TypeBuilder<Pickables>& t) {
  t.Field("settings", &Pickables::settings).Validate(&Pickables::ValidateFields);
}

void Pickables::ValidateFields(platform::ValidationReport& report) const {
  if (!settings) report.Warning("settings", "is not set: the part hops and flies with the default settings");
}

const PickablesSettings& Pickables::DefaultSettings() {
  static const PickablesSettings defaults;
  return defaults;
}

const PickablesSettings& Pickables::Settings() const { return settings ? *settings : DefaultSettings(); }

void Pickables::OnCreate() { renderer = GetComponent<platform::Renderer>(); }

void Pickables::OnEnable() {
  // Deactivation ends frame tasks: a part switched off in mid-flight goes on when it shows again.
  if (collect) StartTask(Home());
}

void Pickables::Collect(platform::Transform& to) {
  // Starting over: the earlier hop and flight must not pull the part as well.
  hop.Kill();
  StopAllTasks();
  collect = false;

  target = &to;
  const PickablesSettings& s = Settings();
  timeToCollect = s.CollectDuration() * 0.5f;
  platform::Transform& self = GetTransform();
  const platform::Vec3 start = self.Position();
  // The settings' check keeps the durations above 0, so this never divides by zero.
  collectionAcceleration = glm::distance(start, to.Position()) / timeToCollect;
  collectionSpeed = 0;
  const float height = s.JumpPower();
  hop = platform::Tween::Move(self, start + platform::Vec3(0, height, 0), timeToCollect)
            .OnComplete(platform::Delegate<>::Bind<&Pickables::HopDone>(this));
}

void Pickables::SetColor(const platform::Color& color) {
  // Before its creation (an inactive part) the renderer has not been taken yet.
  if (!renderer) renderer = GetComponent<platform::Renderer>();
  if (platform::Renderer* r = renderer.Get()) Helper::SetColor(*r, color);
}

void Pickables::HopDone() {
  hop = {};
  collect = true;
  if (IsActiveAndEnabled()) StartTask(Home());
}

platform::FrameTask Pickables::Home() {
  do {
    co_await platform::NextFrame{};
  } while (!HomingStep());
}

bool Pickables::HomingStep() {
  platform::Transform& self = GetTransform();
  platform::Transform* to = target.Get();
  if (!collect) return true;
  // The vehicle is gone: the part vanishes as if it had arrived rather than hang in the air.
  if (!to) {
    GetObject().SetActive(false);
    return true;
  }
  const platform::Vec3 position = self.Position();
  const platform::Vec3 end = to->Position();  // the vehicle moves: the end follows it
  const platform::Vec3 d = end - position;
  // A squared distance against a square root, as the game has always measured it: with the
  // default 0.1 a part vanishes about 0.56 units from the vehicle.
  if (glm::dot(d, d) < std::sqrt(Settings().PickedOnDistance)) {
    GetObject().SetActive(false);
    return true;
  }
  collectionSpeed += platform::Time::DeltaTime() * collectionAcceleration;
  self.SetPosition(position + d * std::clamp(collectionSpeed, 0.0f, 1.0f));
  return false;
}

}  // namespace game
