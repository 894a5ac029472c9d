#pragma once
#include <memory>
#include <string>

#include "platform/frontend/FrontendOptions.h"

namespace platform {

// What the game's runner needs of a front end: a window (or a browser's canvas) that draws the
// running world, feeds its devices and plays its sound. The desktop front end (Frontend) is one;
// a web front end is another. No SDL or GL type shows here, so the runner builds without them.
//
// A runner's frame is  PumpEvents(); world.Frame(dt); Present();  and, in a loop of its own,
// WaitForEvents while Paused() so that a game in the background does not spin the processor.
class GameFrontend {
 public:
  virtual ~GameFrontend() = default;

  // Opens the window and attaches to the running world; false with LastError() set.
  virtual bool Open(const FrontendOptions& options) = 0;
  // True between a successful Open and Close.
  virtual bool IsOpen() const = 0;
  // Why the last Open (or screenshot) failed (empty when it did not).
  virtual const std::string& LastError() const = 0;
  // True when the last Open failed because the machine cannot show a window at all.
  virtual bool DisplayUnavailable() const = 0;
  // Closes everything. Safe to call twice.
  virtual void Close() = 0;

  // Handles pending window and device events (input goes to the world's InputDevices).
  virtual void PumpEvents() = 0;
  // True while the game is in the background or minimised (the world is paused).
  virtual bool Paused() const = 0;
  // Waits until an event arrives or `seconds` have passed.
  virtual void WaitForEvents(double seconds) = 0;
  // Shows the drawn frame (drawing it first if the world's draw step did not).
  virtual void Present() = 0;
  // Writes the drawn frame as a PNG; false with LastError().
  virtual bool SaveScreenshot(const std::string& path) = 0;
  // From now on each Present shows `text` (lines split at '\n') on a plain background instead of
  // the world: the game cannot go on (a level that does not load) and says why. Empty: the world again.
  virtual void ShowMessage(const std::string& text) = 0;

  // Draws the attached world's scene and interface now (the world's frame step 9 calls it).
  virtual void Draw() = 0;
};

// The front end this build plays in: the desktop's SDL window, or the browser's canvas in the
// web build (each build links its own). Null where there is none.
std::unique_ptr<GameFrontend> MakeFrontend();

}  // namespace platform
