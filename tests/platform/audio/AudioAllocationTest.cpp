#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "support/TestWorld.h"
#include "support/alloc/CountingAllocator.h"

namespace audio_test {
namespace {

// Sounds on the frame path allocate nothing: playing, layering, asking and the service's step.
TEST(AudioAllocation, PlayingSoundsAllocatesNothingAfterWarmUp) {
  platform::RegisterAudioTypes();
  testing_support::TestWorld world(0.02f);
  auto* source = world.Create("Speaker")->AddComponent<platform::AudioSource>();
  platform::AudioClip engine(1, 1000, std::vector<std::int16_t>(1000));
  platform::AudioClip ding(1, 1000, std::vector<std::int16_t>(100));
  platform::AudioService& service = world.World().GetSystem<platform::AudioService>();
  source->SetClip(&engine);
  source->SetLoop(true);
  world.StepFrames(2);  // warm-up

  testing_support::AllocationScope allocations;
  for (int frame = 0; frame < 200; ++frame) {
    if (frame % 50 == 0) source->Play();
    source->PlayOneShot(&ding, 0.5f);  // more one-shots than a source holds: the oldest give way
    source->SetVolume(frame % 2 ? 0.5f : 1.0f);
    (void)source->IsPlaying();
    service.OnInput();
  }
  source->SetClip(&ding);
  source->Stop();
  const std::size_t allocated = allocations.Count();
  EXPECT_EQ(allocated, 0u);
}

}  // namespace
}  // namespace audio_test
