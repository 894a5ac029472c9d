#pragma once
#include <algorithm>

#include "game/core/Inventory.h"
#include "platform/tasks/FrameTask.h"

namespace game {

// How a station drains the load: how much one step takes, and the steps themselves.
class DrainRate {
 public:
  DrainRate() = delete;

  // How much of the load one step of a draining station takes, fixed when the draining starts: a
  // load of at least `productionDivider` units drains in fewer than 2 × productionDivider steps
  // whatever its size, a smaller one one unit per step. load ÷ productionDivider in single
  // precision, truncated, and at least 1. A divider below 1 (which no file may set) counts as 1.
  static int ProductionPerFrame(int load, int productionDivider);

  // The draining of one visit, one step per frame from the first one at once: while the load lasts
  // and `goOn()` holds, `step()` does the station's work (a brick, bundles on the pile) and
  // `perStep` units of the load go (never below 0). `stopped()` runs when it ends by itself; a
  // station that stops the task (StopAllTasks) ends it without. Start it with StartTask.
  template <class GoOn, class Step, class Stopped>
  static platform::FrameTask Drain(Inventory& inventory, int perStep, GoOn goOn, Step step, Stopped stopped) {
    for (;;) {
      if (!goOn() || inventory.Collected() <= 0) {
        stopped();
        co_return;
      }
      step();
      inventory.SetCollected(std::max(0, inventory.Collected() - perStep));
      // One step per frame: the step made when the vehicle drives in comes before this frame's end,
      // so the next one waits for the end of the frame after.
      co_await platform::EndOfFrame{}.AfterThisFrame();
    }
  }
};

}  // namespace game
