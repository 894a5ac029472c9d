/*
 * Switches an engine sound between an idle and a driving loop by cross-fading on one audio source.
 * OnCreate finds the source and the movement controller, OnFirstFrame starts the idle clip, and
 * OnFrame then compares the current input with the driving flag and acts only on a change.
 */
#include "game/player/DrivingAudio.h"

#include "game/player/InputHandler.h"
#include "game/player/MovementController.h"
#include "platform/assets/ValidationReport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void DrivingAudio::Describe(platform::TypeBuilder<DrivingAudio>& t) {
  t.Field("input", &DrivingAudio::input)
      .Field("idleClip", &DrivingAudio::idleClip)
      .Field("drivingClip", &DrivingAudio::drivingClip)
      .Field("crossFade", &DrivingAudio::crossFade)
      .Validate(&DrivingAudio::ValidateFields);
}

void DrivingAudio::ValidateFields(platform::ValidationReport& report) const {
  if (!input) report.Warning("input", "is not set: the engine sound never leaves idle");
  if (!idleClip) report.Warning("idleClip", "is not set: the engine is silent while standing");
  if (!drivingClip) report.Warning("drivingClip", "is not set: the engine is silent while driving");
  // Written as a negated comparison so that NaN, which fails every comparison, is reported as
  // well.
  if (!(crossFade >= 0)) report.Warning("crossFade", "is negative: the loops change with a cut");
}

void DrivingAudio::OnCreate() {
  platform::AudioSource* s = GetComponent<platform::AudioSource>();
  if (!s) {
    // An engine sound runs for as long as its state lasts, so the source this adds loops.
    s = GetObject().AddComponent<platform::AudioSource>();
    // Only a source added here is set to loop; one already on the object keeps its own setting.
    s->SetLoop(true);
  }
  source = s;
  // May be null: without a controller on this object or above it, the input alone decides in
  // OnFrame.
  vehicle = GetObject().GetComponentInParent<MovementController>();
}

void DrivingAudio::OnFirstFrame() {
  // Must agree with the clip started here, since OnFrame switches only when the flag differs.
  driving = false;
  if (platform::AudioSource* s = source.Get()) s->CrossFade(idleClip, crossFade);
}

void DrivingAudio::OnFrame() {
  const MovementController* v = vehicle.Get();
  // A vehicle whose controller is off counts as standing, so input meant for another controller
  // does not rev its engine. Switching the controller off while driving also brings the idle clip
  // back.
  const bool moving = input && !platform::math::IsZero(input->RawInput) && (!v || v->IsActiveAndEnabled());
  // Without this return the fade would be started again on every frame.
  if (moving == driving) return;
  driving = moving;
  if (platform::AudioSource* s = source.Get()) s->CrossFade(driving ? drivingClip : idleClip, crossFade);
}

}  // namespace game
