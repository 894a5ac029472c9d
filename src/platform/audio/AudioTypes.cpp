#include "platform/audio/AudioTypes.h"

#include <memory>
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ResourceLoaders.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipIndex.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {
namespace {

// Clips of the run's assets folder, listed once per folder.
std::unique_ptr<Resource> LoadClip(std::string_view name, std::string& error) {
  static AudioClipIndex index;
  const AssetDatabase& db = AssetDatabase::Get();
  if (!index.Built() || index.Root() != db.Root()) index.Build(db.Root(), db.DisplayRoot());
  const std::string* path = index.Find(name);
  if (!path) {
    error = "no sound \"" + std::string(name) + "\" in " + index.DisplayDir();
    return nullptr;
  }
  std::string reason;
  std::unique_ptr<AudioClip> clip = AudioClip::LoadWav(*path, reason);
  if (!clip) {
    // The reason names the file on disk; messages name it as the designers know it.
    const std::string prefix = *path + ": ";
    if (reason.compare(0, prefix.size(), prefix) == 0) reason.erase(0, prefix.size());
    error = index.Display(name) + ": " + reason;
    return nullptr;
  }
  return clip;
}

}  // namespace

void RegisterAudioTypes() {
  Register<AudioClip>();
  Register<AudioSource>();
  ResourceLoaders::Get().RegisterMaker("AudioClip", &LoadClip);
}

}  // namespace platform
