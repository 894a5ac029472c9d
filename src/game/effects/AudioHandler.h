#pragma once
#include "platform/scene/DataAsset.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TemplateRef.h"

namespace platform {
class AudioClip;
class AudioSource;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// One shared audio source for every effect that uses this asset. The source is an ordinary scene
// object made from the designer's template on the first effect of a scene, so it goes with its
// scene and the first effect after a scene change makes a new one.
class AudioHandler : public platform::DataAsset {
 public:
  // Describes the designer-set field: sourcePrefab.
  static void Describe(platform::TypeBuilder<AudioHandler>& t);
  // Warns when there is no template, or its object has no audio source (a plain one is used).
  void ValidateFields(platform::ValidationReport& report) const;

  // Plays clip once on the shared source, on top of whatever sounds there, making the source
  // first if there is none. With checkIfPlaying, nothing sounds while the source still plays
  // anything (one-shots included): the effect is dropped, not queued. A null clip plays nothing.
  void Play(platform::AudioClip* clip, bool checkIfPlaying);

  // The live source: null before the first Play and once its scene is gone.
  platform::AudioSource* Source() const { return source.Get(); }

 private:
  // Makes the live source from the template in the active scene.
  void MakeSource();

  platform::TemplateRef sourcePrefab;
  platform::Ref<platform::AudioSource> source;
};

}  // namespace game
