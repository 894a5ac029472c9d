#pragma once
// The headless test world: fixed step, seeded random, an in-memory save store, frames on demand.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/save/MemorySaveStore.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace testing_support {

class TestWorld {
 public:
  // A world with the given frame time (seconds) and random seed.
  explicit TestWorld(float frameSeconds = 0.02f, std::uint64_t seed = 1);
  ~TestWorld();

  platform::World& World() { return *world_; }
  platform::Scene& Scene() { return world_->ActiveScene(); }
  // The in-memory save store, set as the active store while the world lives.
  platform::MemorySaveStore& Store() { return store_; }
  // Makes an object in the active scene.
  platform::SceneObject* Create(std::string_view name, platform::Transform* parent = nullptr);
  // Runs n frames.
  void StepFrames(int n = 1);
  // Runs frames until `seconds` of real time have passed.
  void Simulate(float seconds);
  float FrameSeconds() const { return frameSeconds_; }

  // Registers a scene built by code under a name.
  void AddScene(std::string_view name, std::function<void(platform::Scene&)> build);
  // Registers and loads a scene built by code, at once.
  void LoadScene(std::string_view name, std::function<void(platform::Scene&)> build);

 private:
  float frameSeconds_;
  platform::MemorySaveStore store_;
  platform::SaveStore* previousStore_ = nullptr;
  std::unique_ptr<platform::World> world_;
};

}  // namespace testing_support
