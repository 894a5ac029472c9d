/*
 * Wraps one world in replaced process-wide state: the constructor quiets and clears the log, seeds
 * the random generator and swaps in its own save store before the world exists. Tests then advance
 * time only through StepFrames or Simulate. The destructor puts the earlier store back, so nested
 * instances must end in reverse order.
 */
#include "support/TestWorld.h"

#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace testing_support {

TestWorld::TestWorld(float frameSeconds, std::uint64_t seed) : frameSeconds_(frameSeconds) {
  platform::Log::SetMuted(true);
  platform::Log::Clear();
  platform::Random::InitState(seed);
  previousStore_ = platform::SaveStore::Active();
  platform::SaveStore::SetActive(&store_);
  world_ = std::make_unique<platform::World>();
}

TestWorld::~TestWorld() {
  world_.reset();  // the last scene's teardown may still save
  platform::SaveStore::SetActive(previousStore_);
}

platform::SceneObject* TestWorld::Create(std::string_view name, platform::Transform* parent) {
  return world_->CreateObject(name, parent);
}

void TestWorld::StepFrames(int n) {
  for (int i = 0; i < n; ++i) world_->Frame(frameSeconds_);
}

void TestWorld::Simulate(float seconds) {
  // Adding 0.5 rounds to the nearest frame: at 0.02 s, 0.5 s gives 25 frames and 0.005 s gives
  // none.
  const int frames = static_cast<int>(seconds / frameSeconds_ + 0.5f);
  StepFrames(frames);
}

void TestWorld::AddScene(std::string_view name, std::function<void(platform::Scene&)> build) {
  world_->Scenes().Register(name, [build](platform::Scene& s, std::string&) {
    build(s);
    return true;
  });
}

void TestWorld::LoadScene(std::string_view name, std::function<void(platform::Scene&)> build) {
  AddScene(name, std::move(build));
  world_->LoadSceneNow(name);
}

}  // namespace testing_support
