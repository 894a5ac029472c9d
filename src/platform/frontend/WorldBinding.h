#pragma once
#include <functional>
#include <memory>

namespace platform {

class AudioBackend;
class GameFrontend;
class GlView;
class World;

// What ties a front end to the world it serves, for every front end alike. Attach hands the world
// over: its draw step draws through the front end, its interface texts measure with the front
// end's font, and (when asked) its sound plays through a device backend the front end makes.
// Detach takes back what is still the front end's, so a sound backend the game has put in since
// stays where it is. A world is served by one front end at a time: attaching a second one detaches
// the first. A world destroyed while attached lets go of its own accord (through its draw step).
// While the game is in the background (SetPaused) the world is paused and the sound held, and a
// sound device attached then starts held.
class WorldBinding {
 public:
  // Makes the sound device backend for a newly attached world; null (no device) leaves the
  // world's sound as it is.
  using SoundMaker = std::function<std::unique_ptr<AudioBackend>()>;

  WorldBinding(GameFrontend& frontend, GlView& view, SoundMaker makeSound);
  // Detaches.
  ~WorldBinding();
  WorldBinding(const WorldBinding&) = delete;
  WorldBinding& operator=(const WorldBinding&) = delete;

  // Serves `world` (detaching from any earlier one); `withSound` plugs in a sound device.
  // Attaching the world already served does nothing.
  void Attach(World& world, bool withSound);
  // Stops serving the attached world; its sound goes back to headless if it still plays through
  // the front end's device.
  void Detach();
  // The attached world, or null.
  World* Attached() const { return world_; }
  // The front end's sound device while the attached world plays through it, else null.
  AudioBackend* Sound() const;
  // The world the front end's pause and quit go to: the attached one, else the running one.
  World* Target() const;

  // The game went to the background (true) or came back (false): pauses or resumes the world
  // (World::Pause, which saves) and holds or releases the sound. Nothing happens when it stays.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  // Engine side (the world's draw step): the front end to draw with, and the world going away.
  GameFrontend& Frontend() const { return frontend_; }
  void WorldGone_();

 private:
  GameFrontend& frontend_;
  GlView& view_;
  SoundMaker makeSound_;
  World* world_ = nullptr;
  AudioBackend* sound_ = nullptr;  // owned by the world's audio service
  bool paused_ = false;
};

}  // namespace platform
