/*
 * Registers the engine's sound types, then the three game types that use them.
 */
#include "game/effects/AudioTypes.h"

#include "game/effects/AudioHandler.h"
#include "game/effects/AudioPlayer.h"
#include "game/effects/AudioPlayerRandom.h"
#include "platform/audio/AudioTypes.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RegisterAudioTypes() {
  // The platform:: prefix is required: inside this namespace the bare name would find this very
  // function and recurse without end.
  platform::RegisterAudioTypes();
  platform::Register<AudioHandler>();
  platform::Register<AudioPlayer>();
  platform::Register<AudioPlayerRandom>();
}

}  // namespace game
