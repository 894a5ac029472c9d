#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "support/TestWorld.h"

// Counts heap allocations while a test asks for it (this replaces the binary's operator new).
namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

  gAllocations = 0;
  gCounting = true;
  for (int frame = 0; frame < 200; ++frame) {
    if (frame % 50 == 0) source->Play();
    source->PlayOneShot(&ding, 0.5f);  // more one-shots than a source holds: the oldest give way
    source->SetVolume(frame % 2 ? 0.5f : 1.0f);
    (void)source->IsPlaying();
    service.OnInput();
  }
  source->SetClip(&ding);
  source->Stop();
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
}

}  // namespace
}  // namespace audio_test
