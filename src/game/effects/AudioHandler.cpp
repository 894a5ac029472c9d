/*
 * Plays one-shot effects through a single audio source that is made on demand. Play calls
 * MakeSource whenever the held reference is empty, and MakeSource stores its result there, so
 * later calls reuse the same source until it is gone.
 */
#include "game/effects/AudioHandler.h"

#include <string>

#include "platform/assets/ValidationReport.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace game {

void AudioHandler::Describe(platform::TypeBuilder<AudioHandler>& t) {
  t.Field("sourcePrefab", &AudioHandler::sourcePrefab).Validate(&AudioHandler::ValidateFields);
}

void AudioHandler::ValidateFields(platform::ValidationReport& report) const {
  if (!sourcePrefab) {
    report.Warning("sourcePrefab", "no template is set: effects play on a plain audio source");
  } else if (!sourcePrefab.prototype->GetComponentInChildren<platform::AudioSource>(true)) {
    report.Warning("sourcePrefab", "template \"" + sourcePrefab.name +
                                       "\" has no audio source: effects play on a plain one added to it");
  }
}

void AudioHandler::MakeSource() {
  platform::World* world = platform::World::CurrentOrNull();
  if (!world) return;
  // Without a template the object is named after the asset: one called "Dig" makes "Dig source".
  platform::SceneObject* made =
      sourcePrefab ? world->Instantiate(*sourcePrefab.prototype)
                   : world->CreateObject((AssetName().empty() ? "AudioHandler" : AssetName()) + " source");
  if (!made) return;
  // A source that could never sound would be kept and never remade: the copy is switched on,
  // and a template without a source gets a plain one.
  made->SetActive(true);
  // The search includes inactive children, so a source that the template keeps switched off is
  // found and enabled below instead of getting a second one beside it.
  platform::AudioSource* s = made->GetComponentInChildren<platform::AudioSource>(true);
  if (!s) s = made->AddComponent<platform::AudioSource>();
  s->GetObject().SetActive(true);
  s->SetEnabled(true);
  source = s;
}

void AudioHandler::Play(platform::AudioClip* clip, bool checkIfPlaying) {
  if (!source) MakeSource();
  platform::AudioSource* s = source.Get();
  // Still null when there is no current world or the object could not be made; the effect is
  // dropped and the next Play tries again.
  if (!s) return;
  if (checkIfPlaying && s->IsPlaying()) return;
  s->PlayOneShot(clip);
}

}  // namespace game
