#pragma once

namespace platform {

// Registers the sound types (AudioClip, AudioSource) and the "AudioClip" resource loader, which
// finds clips by name among the current assets folder's audio/<name>.wav files.
void RegisterAudioTypes();

}  // namespace platform
