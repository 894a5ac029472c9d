#pragma once

namespace game {

// The publisher's advertising, analytics, consent and rating services. This build ships none;
// the boot scene still calls the set-up at the moment the publisher's code expects it.
class PublisherServices {
 public:
  PublisherServices() = delete;

  // Sets the services up, once per run, when the boot scene starts.
  static void Setup();
  // Number of Setup calls so far in this run.
  static int SetupCount() { return setupCount; }

 private:
  static int setupCount;
};

}  // namespace game
